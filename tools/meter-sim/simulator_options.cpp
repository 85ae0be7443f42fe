#include "simulator_options.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "register_layout.h"

namespace meter_sim {

const std::string_view usage_text =
    "usage: meter-sim [--port N] [--delay-ms N] [--drop-every N] [--password-state 0|1]\n"
    "                 [--exception OFFSET:CODE]... [--value OFFSET=FLOAT]...\n"
    "  --port N                  TCP port on 127.0.0.1 (0: any free port; default 502)\n"
    "  --delay-ms N              delay every reply by N milliseconds\n"
    "  --drop-every N            leave every Nth request unanswered\n"
    "  --password-state 0|1      0: the meter asks for a password; 1 (default): it does not\n"
    "  --exception OFFSET:CODE   answer reads starting at OFFSET with exception CODE (1-6)\n"
    "  --value OFFSET=FLOAT      input register float at OFFSET\n"
    "Offsets are decimal or 0x-prefixed hexadecimal.\n";

namespace {

constexpr unsigned long max_delay_ms = 3'600'000;

unsigned long parse_unsigned(std::string_view text, unsigned long max, std::string_view what) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) {
        throw UsageError("invalid " + std::string(what) + ": '" + std::string(text) + "'");
    }
    return value;
}

float parse_float(std::string_view text) {
    float value = 0.0F;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError("invalid float: '" + std::string(text) + "'");
    }
    return value;
}

std::pair<std::string_view, std::string_view> split_at(std::string_view text, char separator) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) {
        throw UsageError("expected '" + std::string(1, separator) + "' in '" + std::string(text) +
                         "'");
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

void set_port(SimulatorOptions& options, std::string_view value) {
    options.port = static_cast<std::uint16_t>(parse_unsigned(value, 0xFFFF, "port"));
}

void set_delay(SimulatorOptions& options, std::string_view value) {
    options.reply_delay = std::chrono::milliseconds(parse_unsigned(value, max_delay_ms, "delay"));
}

void set_drop_every(SimulatorOptions& options, std::string_view value) {
    options.drop_every = static_cast<unsigned>(parse_unsigned(value, 1'000'000, "count"));
    if (options.drop_every == 0) {
        throw UsageError("--drop-every needs a count of at least 1");
    }
}

void set_password_state(SimulatorOptions& options, std::string_view value) {
    options.asks_for_password = parse_unsigned(value, 1, "password state") == 0;
}

void add_exception(SimulatorOptions& options, std::string_view value) {
    const auto [offset, code] = split_at(value, ':');
    const auto exception_code = parse_unsigned(code, 6, "exception code");
    if (exception_code == 0) {
        throw UsageError("exception code must be 1 to 6");
    }
    options.exception_by_read_offset[static_cast<std::uint16_t>(
        parse_unsigned(offset, 0xFFFF, "offset"))] = static_cast<std::uint8_t>(exception_code);
}

void add_value(SimulatorOptions& options, std::string_view value) {
    const auto [offset, number] = split_at(value, '=');
    const auto float_offset = parse_unsigned(offset, measurement_floats.end() - 2, "float offset");
    options.value_overrides.push_back(
        {static_cast<std::uint16_t>(float_offset), parse_float(number)});
}

using OptionSetter = void (*)(SimulatorOptions&, std::string_view);

constexpr std::array<std::pair<std::string_view, OptionSetter>, 6> option_setters{{
    {"--port", set_port},
    {"--delay-ms", set_delay},
    {"--drop-every", set_drop_every},
    {"--password-state", set_password_state},
    {"--exception", add_exception},
    {"--value", add_value},
}};

OptionSetter setter_for(std::string_view option) {
    for (const auto& [name, setter] : option_setters) {
        if (name == option) {
            return setter;
        }
    }
    throw UsageError("unknown option: '" + std::string(option) + "'");
}

}  // namespace

SimulatorOptions parse_options(std::span<const char* const> arguments) {
    SimulatorOptions options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        const OptionSetter set = setter_for(option);
        if (i + 1 == arguments.size()) {
            throw UsageError("missing value for " + std::string(option));
        }
        set(options, arguments[i + 1]);
    }
    return options;
}

}  // namespace meter_sim
