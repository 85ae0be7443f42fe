"""Prints a log workbook as xlrd reads it, for the log tests.

    read_log.py FILE

One line per worksheet, in workbook order:  sheet <TAB> name <TAB> rows
and one per cell that is not empty:         cell <TAB> sheet <TAB> address <TAB> kind <TAB>
                                            bold 0/1 <TAB> font height in twips <TAB> value
Kinds: text, number, date (YYYY-MM-DD), time (HH:MM:SS), blank.
"""
import sys

import xlrd


def kind_and_value(book, cell):
    if cell.ctype == xlrd.XL_CELL_DATE:
        year, month, day, hour, minute, second = xlrd.xldate_as_tuple(cell.value, book.datemode)
        if cell.value < 1:
            return "time", "%02d:%02d:%02d" % (hour, minute, second)
        return "date", "%04d-%02d-%02d" % (year, month, day)
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return "number", repr(cell.value)
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return "text", cell.value
    if cell.ctype == xlrd.XL_CELL_BLANK:
        return "blank", ""
    return "other", repr(cell.value)


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    out = sys.stdout
    out.reconfigure(encoding="utf-8")
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        out.write("sheet\t%s\t%d\n" % (sheet.name, sheet.nrows))
        for row in range(sheet.nrows):
            for column, cell in enumerate(sheet.row(row)):
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                kind, value = kind_and_value(book, cell)
                out.write("cell\t%d\t%s\t%s\t%d\t%d\t%s\n" % (
                    index, xlrd.cellname(row, column), kind, font.bold, font.height, value))


main()
