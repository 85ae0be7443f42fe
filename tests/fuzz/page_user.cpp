#include "fuzz/page_user.h"

#include <initializer_list>
#include <string>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

constexpr int any_tab = -1;
constexpr int backspace = 8;
constexpr int first_printable = 0x20;

// Digits, a point, backspace, a letter and Enter: keys every filter has to decide on.
constexpr std::array<int, 10> keys{'0', '1', '2', '3', '5', '6', '.', backspace, 'a', '\r'};

const std::array<const char*, 7> setup_values{
    "", "230", "0.5", "12.5.1", "10000000000000000000000000000000000000000", "abc", "."};

// Octets and ports in and out of range, digits that overflow, host names: long, with a typed
// "\0", with a letter that is not ASCII.
const std::array<const char*, 15> network_texts{"",
                                                "0",
                                                "1",
                                                "192",
                                                "254",
                                                "255",
                                                "256",
                                                "502",
                                                "65536",
                                                "99999999999999999999",
                                                "PQM-2",
                                                "NEW\\0tail",
                                                "caf\xC3\xA9",
                                                "ABCDEFGHIJKLMNOPQRS",
                                                "a b"};

const std::array<const char*, 4> passwords{typed_passwords[0], typed_passwords[1], "48261", "4x"};

constexpr std::array<TextBox MainWindow::*, 12> octet_boxes{
    &MainWindow::ip_address_byte_1,      &MainWindow::ip_address_byte_2,
    &MainWindow::ip_address_byte_3,      &MainWindow::ip_address_byte_4,
    &MainWindow::subnet_mask_byte_1,     &MainWindow::subnet_mask_byte_2,
    &MainWindow::subnet_mask_byte_3,     &MainWindow::subnet_mask_byte_4,
    &MainWindow::default_gateway_byte_1, &MainWindow::default_gateway_byte_2,
    &MainWindow::default_gateway_byte_3, &MainWindow::default_gateway_byte_4};
// The IP address octets lie on the page; the other boxes are in the frame.
constexpr std::size_t octets_on_page = 4;

// The control is on the tab shown (any_tab: a small window or the connection bar), and it and
// every frame holding it, listed first, are shown and enabled.
bool reachable(const MainWindow& w, int tab, std::initializer_list<const Control*> path) {
    if (tab != any_tab && w.SSTab1.tab() != tab) return false;
    for (const Control* control : path) {
        if (!control->visible() || !control->enabled()) return false;
    }
    return true;
}

// As the line edit types: the filter sees every key, a read-only box's too, and what it lets
// through goes into a box that may be edited, up to its length limit.
void type_key(TextBox& box, int key) {
    const int typed = box.key_press(key);
    if (typed == 0 || box.locked()) return;
    const std::string text = box.text();
    if (typed == backspace) {
        if (!text.empty()) box.set_text(text.substr(0, text.size() - 1));
        return;
    }
    if (typed < first_printable) return;
    if (box.max_length() > 0 && text.size() >= static_cast<std::size_t>(box.max_length())) return;
    box.set_text(text + static_cast<char>(typed));
}

// A paste: a read-only box takes none, and the length limit cuts it.
void paste(TextBox& box, const std::string& text) {
    if (box.locked()) return;
    const bool limited = box.max_length() > 0;
    box.set_text(limited ? text.substr(0, static_cast<std::size_t>(box.max_length())) : text);
}

// Box `index` of the fourteen network parameter boxes, or nullptr when the user cannot reach it.
TextBox* network_box(MainWindow& w, std::size_t index) {
    if (index < octets_on_page) {
        TextBox& box = w.*octet_boxes[index];
        return reachable(w, tab_search_devices, {&box}) ? &box : nullptr;
    }
    TextBox& box = index < octet_boxes.size()    ? w.*octet_boxes[index]
                   : index == octet_boxes.size() ? w.server_port
                                                 : w.hostname;
    return reachable(w, tab_search_devices, {&w.network_parameter_window, &box}) ? &box : nullptr;
}

// The boxes with a key filter: the value box, the octets and the server port, the password box
// and the connection bar's two; nullptr when the user cannot reach the one chosen.
TextBox* key_box(MainWindow& w, std::uint8_t choice) {
    constexpr std::size_t box_count = 1 + octet_boxes.size() + 4;
    const std::size_t index = choice % box_count;
    if (index == 0) {
        const bool shown = reachable(w, tab_read_write_4x, {&w.Frame1, &w.enter_4x_value});
        return shown ? &w.enter_4x_value : nullptr;
    }
    if (index <= octet_boxes.size() + 1) return network_box(w, index - 1);
    PasswordWindow& form3 = w.Form3;
    switch (index - octet_boxes.size() - 2) {
        case 0:
            return reachable(w, any_tab, {&form3.form, &form3.Frame1, &form3.form3_password})
                       ? &form3.form3_password
                       : nullptr;
        case 1:
            return reachable(w, any_tab, {&w.txtHost}) ? &w.txtHost : nullptr;
        default:
            return reachable(w, any_tab, {&w.txtPort}) ? &w.txtPort : nullptr;
    }
}

}  // namespace

void choose_setup_parameter(MainWindow& w, std::uint8_t choice) {
    if (!reachable(w, tab_read_write_4x, {&w.Combo1}) || w.Combo1.item_count() == 0) return;
    w.Combo1.set_list_index(choice % w.Combo1.item_count());
}

void choose_read_or_write(MainWindow& w, std::uint8_t choice) {
    OptionButton& option = choice % 2 == 0 ? w.read_select : w.write_select;
    if (reachable(w, tab_read_write_4x, {&w.Frame2, &option})) option.set_value(true);
}

void paste_setup_value(MainWindow& w, std::uint8_t choice) {
    if (!reachable(w, tab_read_write_4x, {&w.Frame1, &w.enter_4x_value})) return;
    paste(w.enter_4x_value, setup_values[choice % setup_values.size()]);
}

void press_key(MainWindow& w, std::uint8_t box, std::uint8_t key) {
    if (TextBox* target = key_box(w, box)) type_key(*target, keys[key % keys.size()]);
}

void press_button(MainWindow& w, std::uint8_t button) {
    PasswordWindow& form3 = w.Form3;
    AuthenticationInfoWindow& form4 = w.Form4;
    DeviceStatusWindow& form6 = w.Form6;
    switch (button % 11) {
        case 0:
            if (reachable(w, tab_read_write_4x, {&w.Frame1, &w.SEND})) w.SEND.click();
            break;
        case 1:
            if (reachable(w, tab_search_devices, {&w.Command7})) w.Command7.click();
            break;
        case 2:
            if (reachable(w, tab_search_devices, {&w.network_parameter_window, &w.update})) {
                w.update.click();
            }
            break;
        case 3:
            if (reachable(w, tab_user_assignable_mapping, {&w.Frame3, &w.read})) w.read.click();
            break;
        case 4:
            if (reachable(w, tab_user_assignable_mapping, {&w.Frame3, &w.write})) w.write.click();
            break;
        case 5:
            if (reachable(w, any_tab, {&form3.form, &form3.Frame1, &form3.form3_password_ok})) {
                form3.form3_password_ok.click();
            }
            break;
        case 6:
            if (reachable(w, any_tab, {&form3.form})) form3.unload();
            break;
        case 7:
            if (reachable(w, any_tab, {&form4.form, &form4.Command1})) form4.Command1.click();
            break;
        case 8:
            if (reachable(w, any_tab, {&form4.form})) form4.unload();
            break;
        case 9:
            if (reachable(w, any_tab, {&form6.form, &form6.Command1})) form6.Command1.click();
            break;
        default:
            if (reachable(w, any_tab, {&form6.form})) form6.form.set_visible(false);
            break;
    }
}

void click_device_row(MainWindow& w, std::uint8_t row) {
    const auto rows = static_cast<int>(w.ListView2.row_count());
    if (rows == 0 || !reachable(w, tab_search_devices, {&w.ListView2})) return;
    w.ListView2.item_click(row % rows + 1);
}

void paste_network_box(MainWindow& w, std::uint8_t box, std::uint8_t text) {
    if (TextBox* target = network_box(w, box % (octet_boxes.size() + 2))) {
        paste(*target, network_texts[text % network_texts.size()]);
    }
}

void type_password(MainWindow& w, std::uint8_t choice) {
    PasswordWindow& form3 = w.Form3;
    for (const char key : std::string(passwords[choice % passwords.size()])) {
        if (!reachable(w, any_tab, {&form3.form, &form3.Frame1, &form3.form3_password})) return;
        type_key(form3.form3_password, key);
    }
}

void click_row_check(MainWindow& w, std::uint8_t row) {
    CheckBox& check = row_check_box(w, row % mapping_row_count + 1);
    if (!reachable(w, tab_user_assignable_mapping, {&w.Frame3, &check})) return;
    check.set_value(check.value() == 0 ? 1 : 0);
}

void choose_row_entry(MainWindow& w, std::uint8_t row, std::uint16_t entry) {
    ComboBox& selector = row_selector(w, row % mapping_row_count + 1);
    if (!reachable(w, tab_user_assignable_mapping, {&w.Frame3, &selector})) return;
    if (selector.item_count() > 0) selector.set_list_index(entry % selector.item_count());
}

}  // namespace tarvik::fuzzing
