/*
 * Builds the main window's fixed layout. The constructor binds the ports, gives SSTab1 its eight
 * page captions and creates seven timers on the shared scheduler, each with its own interval and
 * the third argument false. Only after every member exists does the body run the two layout
 * helpers, which set captions, colours, fonts and rectangles in twips. It then enables Timer7, the
 * one timer this file turns on.
 */
#include "window/main_window.h"

namespace tarvik {

namespace {

// Colours are red, green and blue parts from 0 to 255; grey is the face of cmdConnect.
const Rgb grey{224, 224, 224};
const Rgb white{255, 255, 255};
const Rgb active_title_bar{0, 0, 128};
const Font ms_sans_serif_12{"MS Sans Serif", 12, false};
// Windows' default system scroll-bar colour.
const Rgb system_scroll_bar{200, 200, 200};

// Arguments keep the order of set_rect: left, top, width, height. So place(w.Label1, 240, 120,
// 1335, 375) puts the label 240 twips from the left edge and makes it 375 tall.
void place(Control& control, double left, double top, double width, double height) {
    control.set_rect({left, top, width, height});
}

// The bar runs left to right along top 120. Label3 is the exception, a 135 square at top 240. The
// time row and the hidden polling options sit lower, at 480 and 600, and the Location label and
// box start hidden.
void design_connection_bar(MainWindow& w) {
    w.Label1.set_caption(" IP Address");
    w.Label1.set_back_color({255, 128, 128});
    w.Label1.set_font({"Microsoft Sans Serif", 11.25, false});
    place(w.Label1, 240, 120, 1335, 375);

    w.txtHost.set_back_color({255, 255, 0});
    place(w.txtHost, 1680, 120, 2055, 375);

    w.Label2.set_caption(" Port ");
    w.Label2.set_back_color({255, 128, 255});
    w.Label2.set_font(ms_sans_serif_12);
    place(w.Label2, 3960, 120, 615, 375);

    // 502 is the standard Modbus TCP port; it is only the starting text, and the user can
    // overwrite it.
    w.txtPort.set_text("502");
    w.txtPort.set_back_color({128, 255, 255});
    place(w.txtPort, 4920, 120, 615, 375);

    w.cmdConnect.set_caption("&CONNECT");
    w.cmdConnect.set_back_color(grey);
    place(w.cmdConnect, 5640, 120, 1695, 375);

    w.Label3.set_back_color(white);
    place(w.Label3, 7560, 240, 135, 135);

    w.excel_label.set_caption("Location:");
    w.excel_label.set_visible(false);
    w.excel_label.set_font(ms_sans_serif_12);
    place(w.excel_label, 7920, 120, 1095, 375);

    w.excel_address.set_visible(false);
    place(w.excel_address, 9120, 120, 5895, 375);

    w.Label36.set_caption("Date:");
    place(w.Label36, 15240, 120, 615, 255);
    w.lbldate.set_alignment(Alignment::centre);
    place(w.lbldate, 15960, 120, 1095, 255);
    w.Label37.set_caption("Time:");
    place(w.Label37, 15240, 480, 615, 255);
    w.lbltime.set_alignment(Alignment::centre);
    place(w.lbltime, 15960, 480, 1095, 255);

    w.normal_data.set_caption("Normal data");
    w.normal_data.set_visible(false);
    place(w.normal_data, 10680, 600, 1575, 255);
    w.mapped_data.set_caption("Mapped data");
    w.mapped_data.set_visible(false);
    place(w.mapped_data, 12720, 600, 1575, 255);
}

// ListView1, 3, 4 and 5 share one rectangle, and ListView6 sits 120 further right. ListView1 alone
// uses Microsoft Sans Serif; the other four use MS Sans Serif.
void design_pages(MainWindow& w) {
    place(w.SSTab1, 120, 960, 19065, 8895);
    for (ReportList* list : {&w.ListView1, &w.ListView3, &w.ListView4, &w.ListView5}) {
        place(*list, 120, 600, 18435, 7935);
    }
    place(w.ListView6, 240, 600, 18435, 7935);
    w.ListView1.set_font({"Microsoft Sans Serif", 9.75, true});
    for (ReportList* list : {&w.ListView3, &w.ListView4, &w.ListView5, &w.ListView6}) {
        list->set_font({"MS Sans Serif", 9.75, true});
    }
    w.ListView3.set_back_color(system_scroll_bar);
    w.ListView6.set_back_color(system_scroll_bar);

    // Locked, so the status text shown here cannot be edited by the user.
    w.ipaddress_check_for_3x.set_locked(true);
    w.ipaddress_check_for_3x.set_back_color(white);
    w.ipaddress_check_for_3x.set_fore_color(active_title_bar);
    w.ipaddress_check_for_3x.set_font({"MS Sans Serif", 13.5, false});
    place(w.ipaddress_check_for_3x, 5640, 4725, 6615, 615);
}

}  // namespace

MainWindow::MainWindow(const MainWindowPorts& ports)
    : scheduler(ports.scheduler),
      clock(ports.clock),
      dialogs(ports.dialogs),
      sockMain(ports.socket),
      screen(ports.screen),
      log_folder(ports.log_folder),
      fallback_log_folder(ports.fallback_log_folder),
      SSTab1({"Read/Write (4x)", "Read Only (3x)", "Search Devices", "User Assignable Mapping",
              "Sag/Swell/Overcurrent", "TOD Summary Data", "TOD Zonewise Data",
              "User Assigned Register"},
             tab_user_assigned_register),
      Timer1(ports.scheduler, 100, false),
      Timer2(ports.scheduler, 150, false),
      Timer3(ports.scheduler, 1100, false),
      Timer4(ports.scheduler, 13000, false),
      Timer5(ports.scheduler, 50, false),
      Timer6(ports.scheduler, 10, false),
      Timer7(ports.scheduler, 1000, false) {
    design_connection_bar(*this);
    design_pages(*this);
    // Timer7, with interval 1000, runs from construction on, while the other six keep the state
    // they were created with.
    Timer7.set_enabled(true);
}

MainWindow::~MainWindow() = default;

}  // namespace tarvik
