#pragma once

namespace tarvik {

struct MainWindow;

// "Connection Established Timing" with the start date and time: three bold rows.
void write_connection_start_block(MainWindow& w);

// A blank row, "Connection Termination Timing" with the stop date and time, a blank row.
void write_connection_end_block(MainWindow& w);

// The four rows that open a scan header: address, query and response numbers, a blank row.
void write_query_rows(MainWindow& w);

// The column headings of a scan: "Parameter ", "Value", "Date", "Time", bold.
void write_column_headings(MainWindow& w);

}  // namespace tarvik
