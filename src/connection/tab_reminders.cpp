/*
 * Supplies the warning box shown on entering each measurement tab. It holds a title and a
 * CRLF-joined text naming the TOU Data & Energy Type value to write on tab 0. Each reminder is
 * built once, on the first call, and returned by reference for the rest of the run.
 */
#include "connection/tab_reminders.h"

#include <initializer_list>
#include <stdexcept>

#include "window/main_window.h"

namespace tarvik {

namespace {

// Puts CRLF between parts, none before the first or after the last: {"a", "b"} gives "a\r\nb".
std::string lines(std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* part : parts) {
        if (!text.empty()) text += "\r\n";
        text += part;
    }
    return text;
}

// Shared, with zero_note, by the Read Only, Sag/Swell and User Assigned Register reminders.
const char* const confirm_zero =
    "Please confirm 0 is written at TOU Data & Energy Type on Read/Write (4X) Tab";
const char* const zero_note =
    "Note: If value other than Zero is written you will be receiving TOD Data.";

}  // namespace

const TabReminder& tab_reminder(int tab) {
    // Function-local statics are built on the first call, so a returned reference stays valid.
    static const TabReminder read_only_3x{
        "Read Only (3X)", lines({"You have selected Read Only (3X)", confirm_zero, zero_note})};
    static const TabReminder sag_swell{
        "Sag/Swell/Overcurrent Data",
        lines({"You have selected Sag/Swell/Overcurrent Data", confirm_zero, zero_note})};
    static const TabReminder tod_summary{
        "TOD Summary Data",
        lines({"You have selected TOD Summary Data!",
               "Please confirm 1 is written at TOU Data & Energy Type on Read/Write (4X) Tab",
               "Note:TOD data will be viewed for 5 minutes after writing at TOU Data & Energy "
               "Type on Read/Write (4X) Tab, later normal 3x data is shown.",
               "If value other than One is written you will be receiving data other than TOD "
               "Summary."})};
    static const TabReminder tod_zonewise{
        "TOD Zonewise Data",
        lines({"You have selected TOD Zonewise Data!",
               "Please write:", "2 for Active Import Energy", "3 for Active Export Energy",
               "4 for Reactive Import Energy", "5 for Reactive Export Energy",
               "6 for Apparent Energy", "at TOU Data & Energy Type on Read/Write (4X) Tab.",
               "Note: TOD data will be viewed for 5 minutes after writing at TOU Data & Energy "
               "Type on Read/Write (4X) Tab, later normal 3x data is shown."})};
    static const TabReminder user_assigned_register{
        "User Assigned Register",
        lines({"You have selected User Assigned Register,", confirm_zero, zero_note})};
    switch (tab) {
        case tab_read_only_3x:
            return read_only_3x;
        case tab_sag_swell:
            return sag_swell;
        case tab_tod_summary:
            return tod_summary;
        case tab_tod_zonewise:
            return tod_zonewise;
        case tab_user_assigned_register:
            return user_assigned_register;
        default:
            // A tab with no reminder, such as 0, 2 or 3, throws instead of returning.
            throw std::invalid_argument("no reminder for tab " + std::to_string(tab));
    }
}

}  // namespace tarvik
