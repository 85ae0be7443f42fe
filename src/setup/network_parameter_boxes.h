#pragma once

#include "setup/network_parameter_block.h"

namespace tarvik {

struct MainWindow;

// Places the frame "Internet Protocol (TCP/IP) properties" of tab 2 with its boxes, captions
// and UPDATE.
void design_network_parameter_window(MainWindow& w);

// The key filter and the range check of the twelve octet boxes and the port box.
void bind_network_parameter_boxes(MainWindow& w);

// The fourteen entry boxes' texts as they stand.
NetworkParameterTexts network_parameter_texts(const MainWindow& w);

// Writes the meter's values into the boxes as they are, with no range check and no message.
void show_network_parameters(MainWindow& w, const NetworkParameterTexts& texts);

void empty_network_parameter_boxes(MainWindow& w);

inline constexpr const char* network_parameters_caption = "Network Parameters";

}  // namespace tarvik
