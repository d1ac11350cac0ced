/*
 * Breaks the panel's count of seconds into calendar fields and prints them, and reads big-endian
 * numbers from raw bytes. The time of day comes from plain divisions; the date is found by taking
 * off whole four-year cycles, then years, then months. The text routine formats what the date
 * routine returns.
 */
#include "PanelTime.h"

#include <cstdio>

namespace {

constexpr int kFourYearHours = 35064;  // 1995 to 1998, one leap year
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Enough for this range: 2000 is a leap year and 2100 is never reached.
bool isLeap(int year) { return year % 4 == 0; }

// Month and day of a 1-based day of the year; day 60 of a leap year is
// 29 February and the later days of a leap year move back by one.
void setMonthAndDay(PanelDateTime& date, int dayOfYear) {
    if (isLeap(date.year)) {
        if (dayOfYear == 60) {
            date.month = 2;
            date.day = 29;
            return;
        }
        // Day 61 of a leap year becomes 60, which the table resolves as 1 March (60 - 31 - 28).
        if (dayOfYear > 60) --dayOfYear;
    }
    int month = 0;
    while (month < 11 && dayOfYear > kMonthDays[month]) dayOfYear -= kMonthDays[month++];
    date.month = month + 1;
    date.day = dayOfYear;
}

}  // namespace

PanelDateTime PanelTimeToDate(std::uint32_t seconds) {
    const std::int64_t total = seconds >= 0x80000000u ? 0 : seconds;
    PanelDateTime date;
    date.second = int(total % 60);
    date.minute = int(total / 60 % 60);
    int hours = int(total / 3600);
    date.year = 1995 + 4 * (hours / kFourYearHours);
    hours %= kFourYearHours;
    // The remainder is below one cycle, so this stops in its fourth year at the latest; 8760 hours
    // give 1 January 1996.
    for (int yearHours = 8760; hours >= (yearHours = isLeap(date.year) ? 8784 : 8760);) {
        hours -= yearHours;
        ++date.year;
    }
    date.hour = hours % 24;
    setMonthAndDay(date, hours / 24 + 1);
    return date;
}

std::string PanelTimeText(std::uint32_t seconds) {
    const PanelDateTime date = PanelTimeToDate(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return text;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

std::uint16_t BigEndian16(const unsigned char* bytes) { return std::uint16_t(bytes[0] << 8 | bytes[1]); }
