#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

struct MainWindow;

// Data arrival on sockMain. TCP bytes are framed into Modbus replies across segments; a reply is
// taken only when it answers the request outstanding; one with nothing outstanding, or one that
// echoes an earlier request's transaction identifier (a repeated or late reply), is dropped;
// anything else fails the request. A datagram (the device search) is read as text; `sender` is
// the address it came from.
void sockMain_DataArrival(MainWindow& w, std::span<const std::uint8_t> bytes,
                          const std::string& sender);

}  // namespace tarvik
