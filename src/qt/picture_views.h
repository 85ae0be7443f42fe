#pragma once

class QWidget;

namespace tarvik {
class PictureBox;
}

namespace tarvik::qt {

// The fixed pictures of the picture boxes, drawn at the model's place inside `parent`.
// Tab 0's picture: a computer linked by Ethernet to three devices.
QWidget* show_network_picture(PictureBox& model, QWidget* parent, int top_shift = 0);
// The sign of a refusal: a red disc with a white cross.
QWidget* show_error_sign(PictureBox& model, QWidget* parent, int top_shift = 0);

}  // namespace tarvik::qt
