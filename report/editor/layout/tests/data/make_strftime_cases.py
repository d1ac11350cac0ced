#!/usr/bin/env python3
"""Writes the expected texts of the date and time item styles, as Python's
time.strftime gives them in the C locale, with every "#" replaced by the
separator. The item tests compare our formatting with this table, so the
judge is the C library as another program calls it, not our own code.

Usage: make_strftime_cases.py OUTPUT.inc   (run once; the output is kept)
"""
import datetime
import locale
import sys
import time

DATE_FORMATS = ["%d#%m#%Y", "%m#%d#%Y", "%m#%Y", "%Y#%m#%d", "%d#%m#%y", "%A, %B %d, %Y",
                "%B %d, %Y", "%d#%b#%y", "%b. %d, %y", "%d %B, %Y", "%B, %y", "%b#%y"]
TIME_FORMATS = ["%H#%M#%S", "%H#%M", "%I#%M#%S %p", "%I#%M %p"]

# Each month and weekday once at least, both halves of the day and their
# edges, a leap second, the turn of the century, and separators of no, one
# and several characters (the date's, then the time's).
MOMENTS = [
    ((2004, 3, 2, 14, 5, 9), ".", "-"),
    ((2004, 3, 15, 0, 30, 0), ".", ":"),
    ((1999, 12, 31, 12, 0, 59), "-", "."),
    ((2000, 1, 1, 0, 0, 0), "/", ":"),
    ((2024, 2, 29, 23, 59, 60), "", ""),
    ((2024, 3, 25, 14, 5, 9), " - ", ":"),
    ((1970, 4, 5, 11, 59, 59), ":", " "),
    ((2013, 5, 18, 12, 1, 2), ".", "h"),
    ((1987, 6, 7, 1, 2, 3), "#", "#"),
    ((2038, 7, 19, 3, 14, 8), "/", ":"),
    ((2061, 8, 9, 10, 11, 12), ".", "-"),
    ((1905, 9, 30, 21, 45, 0), "-", ":"),
    ((2010, 10, 10, 10, 10, 10), "/", "."),
    ((2099, 11, 27, 13, 0, 0), ".", ":"),
]


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def row(moment, date_separator, time_separator):
    year, month, day, hour, minute, second = moment
    date = datetime.date(year, month, day)
    # struct_time counts weekdays from Monday and year days from 1.
    stamp = time.struct_time((year, month, day, hour, minute, second, date.weekday(),
                              date.timetuple().tm_yday, 0))
    dates = [time.strftime(f, stamp).replace("#", date_separator) for f in DATE_FORMATS]
    times = [time.strftime(f, stamp).replace("#", time_separator) for f in TIME_FORMATS]
    # The C record counts weekdays from Sunday and year days from 0.
    weekday = (date.weekday() + 1) % 7
    yearday = date.timetuple().tm_yday - 1
    fields = ", ".join(str(v) for v in (year, month, day, hour, minute, second, weekday, yearday))
    return "    {{{}, {}, {}, {{{}}}, {{{}}}}},\n".format(fields, quoted(date_separator), quoted(time_separator),
                                                     ", ".join(map(quoted, dates)), ", ".join(map(quoted, times)))


def main():
    locale.setlocale(locale.LC_ALL, "C")
    with open(sys.argv[1], "w") as out:
        out.write("// Written by make_strftime_cases.py: year, month, day, hour, minute, second,\n")
        out.write("// weekday (0 Sunday), year day (from 0), date separator, time separator,\n")
        out.write("// the twelve date styles, the four time styles.\n")
        for moment, date_separator, time_separator in MOMENTS:
            out.write(row(moment, date_separator, time_separator))


if __name__ == "__main__":
    main()
