#pragma once

class QAbstractButton;
class QLabel;

namespace tarvik::qt {

// The window was designed for a narrower sans font than the one this system has: a caption
// that its designed place cannot hold widens the widget, from the side the caption is anchored
// to (a centred caption on both sides), just enough to show it whole. Called after each change
// of the widget's place or caption.
void fit_caption(QLabel* label);
void fit_caption(QAbstractButton* button);

}  // namespace tarvik::qt
