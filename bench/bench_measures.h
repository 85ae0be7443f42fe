#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvik::bench {

// Measured values such as "230.5123", from a fixed pseudo-random sequence.
class ValueTexts {
  public:
    std::string next() {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        char text[16];
        std::snprintf(text, sizeof text, "%.4f",
                      200 + static_cast<double>(state_ >> 40) / (1u << 24) * 60);
        return text;
    }

  private:
    std::uint64_t state_ = 1;
};

// The most memory the process has held so far.
inline double peak_rss_megabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace tarvik::bench
