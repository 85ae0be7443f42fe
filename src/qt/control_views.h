#pragma once

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QTreeView;

namespace tarvik {
class Label;
class TextBox;
class CommandButton;
class OptionButton;
class CheckBox;
class ComboBox;
class Frame;
class ReportList;
}  // namespace tarvik

namespace tarvik::qt {

// Each function builds the widget that shows one control model inside `parent`, keeps the
// widget in step with the model and routes the user's input back into the model. `top_shift`
// is subtracted from the model's top, in pixels, where the parent's origin lies below the
// container the model's position counts from (a tab page below its tab row).
QLabel* show_label(Label& model, QWidget* parent, int top_shift = 0);
QLineEdit* show_text_box(TextBox& model, QWidget* parent, int top_shift = 0);
QPushButton* show_command_button(CommandButton& model, QWidget* parent, int top_shift = 0);
QRadioButton* show_option_button(OptionButton& model, QWidget* parent, int top_shift = 0);
QCheckBox* show_check_box(CheckBox& model, QWidget* parent, int top_shift = 0);
QComboBox* show_combo_box(ComboBox& model, QWidget* parent, int top_shift = 0);
QGroupBox* show_frame(Frame& model, QWidget* parent, int top_shift = 0);
QTreeView* show_report_list(ReportList& model, QWidget* parent, int top_shift = 0);

}  // namespace tarvik::qt
