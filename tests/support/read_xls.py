"""Prints an .xls workbook as xlrd reads it, one tab-separated line per sheet and per cell.

    read_xls.py FILE [EDGE_ROWS]

With EDGE_ROWS, only the first and the last EDGE_ROWS rows of each sheet are printed.
Lines:
    warning <anything xlrd logged>
    sheet   <index> <name> <rows> <columns>
    cell    <sheet index> <address> <kind> <bold 0/1> <font height in twips> <value>
Kinds are text, number, date (YYYY-MM-DD, with " HH:MM:SS" when it has a time part), time (a
time of day alone, HH:MM:SS) and blank.
"""
import io
import sys

import xlrd


def date_kind_and_text(value, datemode):
    year, month, day, hour, minute, second = xlrd.xldate_as_tuple(value, datemode)
    time = "%02d:%02d:%02d" % (hour, minute, second)
    if year == 0:
        return "time", time
    date = "%04d-%02d-%02d" % (year, month, day)
    return "date", date if value == int(value) else date + " " + time


def kind_and_text(book, cell):
    if cell.ctype == xlrd.XL_CELL_DATE:
        return date_kind_and_text(cell.value, book.datemode)
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return "number", repr(cell.value)
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return "text", cell.value
    if cell.ctype == xlrd.XL_CELL_BLANK:
        return "blank", ""
    return "other", repr(cell.value)


def main():
    path = sys.argv[1]
    edge_rows = int(sys.argv[2]) if len(sys.argv) > 2 else None
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    out = io.TextIOWrapper(sys.stdout.buffer, encoding="utf-8", newline="\n")
    for line in log.getvalue().splitlines():
        if line.strip():
            out.write("warning\t%s\n" % line)
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        out.write("sheet\t%d\t%s\t%d\t%d\n" % (index, sheet.name, sheet.nrows, sheet.ncols))
        rows = range(sheet.nrows)
        if edge_rows is not None:
            rows = sorted(set(rows[:edge_rows]) | set(rows[-edge_rows:]))
        for row in rows:
            for column, cell in enumerate(sheet.row(row)):
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                kind, value = kind_and_text(book, cell)
                out.write("cell\t%d\t%s\t%s\t%d\t%d\t%s\n" % (
                    index, xlrd.cellname(row, column), kind, font.bold, font.height, value))
    out.flush()


main()
