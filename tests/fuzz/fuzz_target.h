#pragma once

#include <cstddef>
#include <cstdint>

// libFuzzer's entry point: runs one input through the reply path; aborts on a broken invariant.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
