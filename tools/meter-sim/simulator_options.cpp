/*
 * Turns the command-line arguments into SimulatorOptions and renders the matching help text.
 * parse_options looks up each argument in known_options, takes the next argument as its value when
 * the option has one, and calls the option's setter. Each setter checks the value and throws
 * UsageError on anything malformed or out of range. Options apply left to right, so a repeated
 * single-valued option keeps its last value, while --value, --assign, --exception, --delay, --drop
 * and --close-after each append a rule.
 */
#include "simulator_options.h"

#include <arpa/inet.h>
#include <modbus.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

#include "register_layout.h"

namespace meter_sim {

namespace {

// One hour, that is 3,600,000 ms.
constexpr unsigned long max_delay_ms = 3'600'000;
constexpr unsigned long max_clients = 16;
// 15 characters leave at least one zero byte in the record's 16-byte host name field.
constexpr std::size_t max_host_name_length = 15;
constexpr std::size_t max_mac_length = 40;
constexpr std::string_view probe_target = "probe";

unsigned long parse_unsigned(std::string_view text, unsigned long max, std::string_view what) {
    // A 0x or 0X prefix selects base 16 and anything else base 10, so "0x2200" gives 8704 and "12"
    // gives 12.
    const std::string_view number =
        text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
    const int base = number.size() == text.size() ? 10 : 16;
    unsigned long value = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, base);
    // Refuses an empty number as in "0x" and trailing characters as in "12a". It also refuses a
    // sign or a leading space, which from_chars does not take for unsigned values, and any value
    // that overflows or exceeds max.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() ||
        value > max) {
        throw UsageError("invalid " + std::string(what) + ": '" + std::string(text) + "'");
    }
    return value;
}

float parse_float(std::string_view text) {
    float value = 0.0F;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also parses inf and nan, which isfinite then refuses; a trailing character, as in
    // "1.5x", is refused too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw UsageError("invalid float: '" + std::string(text) + "'");
    }
    return value;
}

std::chrono::milliseconds parse_delay(std::string_view text) {
    return std::chrono::milliseconds(parse_unsigned(text, max_delay_ms, "delay"));
}

std::pair<std::string_view, std::string_view> split_at(std::string_view text, char separator) {
    // Splits at the last separator, so "3/0x46:2" gives "3/0x46" and "2". A text without the
    // separator is refused.
    const auto at = text.rfind(separator);
    if (at == std::string_view::npos) {
        throw UsageError("expected '" + std::string(1, separator) + "' in '" + std::string(text) +
                         "'");
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

std::string checked_text(std::string_view text, std::size_t max_length, std::string_view what) {
    // Only printable ASCII from 0x20 to 0x7E passes. Where char is signed, bytes from 0x80 up are
    // negative and fail the first test.
    const bool printable = std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; });
    if (text.empty() || text.size() > max_length || !printable) {
        throw UsageError(std::string(what) + " must be 1 to " + std::to_string(max_length) +
                         " printable characters: '" + std::string(text) + "'");
    }
    return std::string(text);
}

RequestTarget parse_target(std::string_view text) {
    RequestTarget target;
    // "16/0x46" sets function 16 and address 0x46; without a slash, only the address is set.
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto function = parse_unsigned(text.substr(0, slash), 0xFF, "function");
        // The function is first read as any byte, so "0x10/0x46" is accepted as function 16.
        if (function != MODBUS_FC_READ_HOLDING_REGISTERS &&
            function != MODBUS_FC_READ_INPUT_REGISTERS &&
            function != MODBUS_FC_WRITE_MULTIPLE_REGISTERS) {
            throw UsageError("function must be 3, 4 or 16: '" + std::string(text) + "'");
        }
        target.function = static_cast<std::uint8_t>(function);
        text.remove_prefix(slash + 1);
    }
    target.address = static_cast<std::uint16_t>(parse_unsigned(text, 0xFFFF, "address"));
    return target;
}

std::uint16_t parse_port(std::string_view text) {
    return static_cast<std::uint16_t>(parse_unsigned(text, 0xFFFF, "port"));
}

void set_bind_address(SimulatorOptions& options, std::string_view value) {
    in_addr address{};
    const std::string text(value);
    // inet_pton returns 1 only for a dotted IPv4 address; the text is kept as given.
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1) {
        throw UsageError("invalid IPv4 address: '" + text + "'");
    }
    options.bind_address = text;
}

void set_port(SimulatorOptions& options, std::string_view value) {
    options.port = parse_port(value);
}

void set_clients(SimulatorOptions& options, std::string_view value) {
    options.clients = static_cast<unsigned>(parse_unsigned(value, max_clients, "client count"));
    // The parse allows 0 to 16, and 0 is refused here, so the count ends up 1 to 16.
    if (options.clients == 0) {
        throw UsageError("--clients needs a count of at least 1");
    }
}

void set_discovery_port(SimulatorOptions& options, std::string_view value) {
    options.discovery_port = parse_port(value);
}

void disable_discovery(SimulatorOptions& options, std::string_view) {
    options.discovery_port.reset();
}

void set_host_name(SimulatorOptions& options, std::string_view value) {
    options.host_name = checked_text(value, max_host_name_length, "host name");
}

void set_mac_address(SimulatorOptions& options, std::string_view value) {
    options.mac_address = checked_text(value, max_mac_length, "MAC address");
}

void set_reply_unit(SimulatorOptions& options, std::string_view value) {
    options.reply_unit = static_cast<std::uint8_t>(parse_unsigned(value, 0xFF, "unit"));
}

void set_password_state(SimulatorOptions& options, std::string_view value) {
    // The value must be 0 or 1. A 0 sets asks_for_password, which MeterRegisters shows as a
    // Password state of 0.0.
    options.asks_for_password = parse_unsigned(value, 1, "password state") == 0;
}

void set_password(SimulatorOptions& options, std::string_view value) {
    options.password = parse_float(value);
}

void add_value(SimulatorOptions& options, std::string_view value) {
    const auto [offset, number] = split_at(value, '=');
    // The highest offset is 0x3FE, so the float's second register, 0x3FF, stays in the measurement
    // block; "0x10=230.5" sets input registers 0x10 and 0x11.
    const auto float_offset = parse_unsigned(offset, measurement_floats.end() - 2, "float offset");
    options.value_overrides.push_back(
        {static_cast<std::uint16_t>(float_offset), parse_float(number)});
}

void add_assignment(SimulatorOptions& options, std::string_view value) {
    const auto [word, offset] = split_at(value, '=');
    // The word is 0 to 19 and the offset any 16-bit value. An offset outside the measurement
    // floats shows as zeros in the mapped values.
    options.assignments.push_back(
        {static_cast<std::uint16_t>(parse_unsigned(word, assignment_words.count - 1, "word")),
         static_cast<std::uint16_t>(parse_unsigned(offset, 0xFFFF, "offset"))});
}

void set_reply_delay(SimulatorOptions& options, std::string_view value) {
    options.faults.reply_delay = parse_delay(value);
}

void set_drop_every(SimulatorOptions& options, std::string_view value) {
    // The count is 1 to 1,000,000: 0 passes the parse and is refused here.
    options.faults.drop_every = static_cast<unsigned>(parse_unsigned(value, 1'000'000, "count"));
    if (options.faults.drop_every == 0) {
        throw UsageError("--drop-every needs a count of at least 1");
    }
}

void set_repeat(SimulatorOptions& options, std::string_view value) {
    options.faults.repeat_after = parse_delay(value);
}

void answer_with_transaction_id_zero(SimulatorOptions& options, std::string_view) {
    options.faults.zero_transaction_id = true;
}

void report_requests(SimulatorOptions& options, std::string_view) {
    options.report_requests = true;
}

void add_exception(SimulatorOptions& options, std::string_view value) {
    // "4/0x0000:2" answers function 4 requests at address 0 with exception 2.
    const auto [target, code] = split_at(value, ':');
    const auto exception_code = parse_unsigned(code, 0xFF, "exception code");
    if (exception_code == 0) {
        throw UsageError("exception code must be 1 to 255");
    }
    options.faults.exceptions.push_back(
        {parse_target(target), static_cast<std::uint8_t>(exception_code)});
}

void add_delay(SimulatorOptions& options, std::string_view value) {
    const auto [target, delay] = split_at(value, '=');
    // "probe=250" delays the discovery answer by 250 ms instead of adding a request rule.
    if (target == probe_target) {
        options.faults.probe_delay = parse_delay(delay);
    } else {
        options.faults.delays.push_back({parse_target(target), parse_delay(delay)});
    }
}

void add_drop(SimulatorOptions& options, std::string_view value) {
    // "probe" sets drop_probes; anything else is parsed as a target.
    if (value == probe_target) {
        options.faults.drop_probes = true;
    } else {
        options.faults.drops.push_back(parse_target(value));
    }
}

void add_close(SimulatorOptions& options, std::string_view value) {
    // Splits at the first '='. Without one, the whole text is the target and the delay is 0, which
    // ends the connection right after the reply is sent.
    const auto equals = value.find('=');
    const std::string_view target = value.substr(0, equals);
    const auto delay = equals == std::string_view::npos ? std::chrono::milliseconds(0)
                                                        : parse_delay(value.substr(equals + 1));
    options.faults.closes.push_back({parse_target(target), delay});
}

struct KnownOption {
    std::string_view name;
    std::string_view argument;  // empty: the option takes none
    std::string_view help;
    // Called with an empty value for options that take none.
    void (*set)(SimulatorOptions&, std::string_view);
};

// The order here is the order of the help text, and a '\n' in help starts a continuation line.
constexpr std::array known_options{
    KnownOption{"--bind", "ADDRESS",
                "IPv4 address of the Modbus listener and the discovery responder\n"
                "(default 127.0.0.1; 0.0.0.0: every interface)",
                set_bind_address},
    KnownOption{"--port", "N", "Modbus TCP port (0: any free port; default 502)", set_port},
    KnownOption{"--clients", "N",
                "serve up to N Modbus TCP clients at once (1 to 16; default 1,\n"
                "as the meter: a further client waits until one closes)",
                set_clients},
    KnownOption{"--discovery-port", "N",
                "UDP port of the discovery responder\n(0: any free port; default 30303)",
                set_discovery_port},
    KnownOption{"--no-discovery", "", "run no discovery responder", disable_discovery},
    KnownOption{"--host-name", "NAME",
                "host name in the network parameters and the discovery answer\n"
                "(1 to 15 characters; default TARVIK-SIM)",
                set_host_name},
    KnownOption{"--mac", "TEXT", "MAC address in the discovery answer (default 02:00:00:00:00:01)",
                set_mac_address},
    KnownOption{"--reply-unit", "N", "answer with unit identifier N, whatever the request's",
                set_reply_unit},
    KnownOption{"--password-state", "0|1",
                "Password register: 0 the meter asks for a password,\n"
                "1 (default) it does not",
                set_password_state},
    KnownOption{"--password", "NUMBER",
                "the password a write of the Password register must carry\n"
                "(default 1234); any other write of it gets exception 3",
                set_password},
    KnownOption{"--value", "OFFSET=FLOAT",
                "input register float at OFFSET (default 30001 + OFFSET)", add_value},
    KnownOption{"--assign", "K=OFFSET",
                "assignment word K (0 to 19) points at input register OFFSET (default 2K)",
                add_assignment},
    KnownOption{"--delay-ms", "N", "delay every Modbus reply by N milliseconds", set_reply_delay},
    KnownOption{"--drop-every", "N", "leave every Nth Modbus request unanswered", set_drop_every},
    KnownOption{"--exception", "TARGET:CODE",
                "answer requests of TARGET with exception CODE (1-255)", add_exception},
    KnownOption{"--delay", "TARGET=MS",
                "delay replies to requests of TARGET by MS milliseconds\n"
                "(probe=MS: the discovery answer)",
                add_delay},
    KnownOption{"--drop", "TARGET", "leave requests of TARGET unanswered (probe: discovery probes)",
                add_drop},
    KnownOption{"--close-after", "TARGET[=MS]",
                "close the connection once a request of TARGET is answered\n"
                "(MS milliseconds later; default at once), as some gateways do",
                add_close},
    KnownOption{"--repeat", "MS",
                "send every Modbus reply a second time MS milliseconds after the first",
                set_repeat},
    KnownOption{"--zero-transaction-id", "",
                "answer every Modbus request with transaction identifier 0",
                answer_with_transaction_id_zero},
    KnownOption{"--report-requests", "",
                "report on standard error what became of each Modbus request, once\n"
                "its reply has been sent: 'answered', 'refused' (an exception) or\n"
                "'unsent' (the client's connection took no reply); or 'dropped';\n"
                "then FUNCTION/ADDRESS xCOUNT",
                report_requests},
};

const KnownOption& known_option(std::string_view option) {
    // Names must match exactly, so "--port=502" is an unknown option.
    const auto found = std::ranges::find(known_options, option, &KnownOption::name);
    if (found == known_options.end()) {
        throw UsageError("unknown option: '" + std::string(option) + "'");
    }
    return *found;
}

}  // namespace

SimulatorOptions parse_options(std::span<const char* const> arguments) {
    SimulatorOptions options;
    // Every element is read as an option or an option's value, so the span must not hold the
    // program name.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const KnownOption& known = known_option(arguments[i]);
        if (known.argument.empty()) {
            known.set(options, {});
            continue;
        }
        // The next argument is taken as the value whatever it looks like, so "--host-name --port"
        // sets the host name to "--port".
        if (++i == arguments.size()) {
            throw UsageError("missing value for " + std::string(known.name));
        }
        known.set(options, arguments[i]);
    }
    return options;
}

std::string usage_text() {
    // Help starts at column 28, so "  --port N" is padded to 28 characters. "  --close-after
    // TARGET[=MS]" is 27 long and gets two spaces, so its help starts at column 29.
    constexpr std::size_t help_column = 28;
    std::string text = "usage: meter-sim [OPTION]...\n";
    for (const KnownOption& known : known_options) {
        std::string line = "  " + std::string(known.name);
        if (!known.argument.empty()) {
            line += " " + std::string(known.argument);
        }
        line.resize(std::max(line.size() + 2, help_column), ' ');
        std::string_view help = known.help;
        for (auto newline = help.find('\n'); newline != std::string_view::npos;
             newline = help.find('\n')) {
            // Each continuation line is indented by help_column spaces, so it lines up at column
            // 28 even when the first line's help starts later.
            line += std::string(help.substr(0, newline)) + "\n" + std::string(help_column, ' ');
            help.remove_prefix(newline + 1);
        }
        text += line + std::string(help) + "\n";
    }
    text +=
        "TARGET is [FUNCTION/]ADDRESS: the requests of function 3, 4 or 16 (any when left out)\n"
        "that start at ADDRESS. Later rules for the same request win over earlier ones.\n"
        "Numbers are decimal or 0x-prefixed hexadecimal.\n"
        "The first line on standard output tells the ports: listening on N[, discovery on N].\n";
    return text;
}

}  // namespace meter_sim
