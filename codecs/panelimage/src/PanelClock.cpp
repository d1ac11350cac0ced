/*
 * Splits a count of seconds into calendar or duration fields. Whole four-year blocks are divided
 * out first, so the year loop advances at most three times.
 */
#include "PanelClock.h"

namespace saveget {
namespace {

constexpr DWORD kFourYearSeconds = 1461 * 86400;
constexpr DWORD kFourYearHours = 1461 * 24;
constexpr BYTE kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The panel's calendar has a leap day in every fourth year, 1996 first.
bool isLeap(DWORD year) { return year % 4 == 0; }

}  // namespace

BYTE SecondsToDateTime(DWORD seconds, PanelDateRecord& out) {
    out[0] = static_cast<BYTE>(seconds % 60);
    out[1] = static_cast<BYTE>(seconds / 60 % 60);
    const DWORD blocks = seconds / kFourYearSeconds;
    DWORD year = 95 + 4 * blocks;  // counted from 1900
    DWORD hours = seconds / 3600 % kFourYearHours;
    DWORD daysBefore = 1461 * blocks;
    // With 31536000 seconds the hours are 8760, one plain year: the year becomes 96, no hours
    // remain and daysBefore is 365.
    for (DWORD yearHours; hours >= (yearHours = isLeap(year) ? 8784 : 8760); ++year) {
        hours -= yearHours;
        daysBefore += yearHours / 24;
    }
    out[2] = static_cast<BYTE>(hours % 24);
    DWORD day = hours / 24;
    // Day 0 gives 0, returned as 7, since 1995-01-01 was a Sunday.
    const BYTE weekday = static_cast<BYTE>((day + daysBefore + 7) % 7);
    // Taking off 100 keeps the remainder by four, so the leap tests below still hold.
    if (year > 99) year -= 100;
    BYTE month = 0;
    // Day 59 of a leap year is 29 February, which the month table lacks; later days move back by
    // one to fit it.
    if (isLeap(year) && day == 59) {
        month = 1;
        day = 28;
    } else {
        if (isLeap(year) && day > 59) --day;
        while (month < 11 && day >= kMonthDays[month]) day -= kMonthDays[month++];
    }
    out[3] = static_cast<BYTE>(day + 1);
    out[4] = static_cast<BYTE>(month + 1);
    const DWORD fullYear = year < 95 ? year + 2000 : year + 1900;
    out[5] = static_cast<BYTE>(fullYear);
    out[6] = static_cast<BYTE>(fullYear >> 8);
    return weekday == 0 ? 7 : weekday;
}

void SecondsToTime(DWORD seconds, PanelTimeRecord& out) {
    out[0] = static_cast<BYTE>(seconds % 60);
    out[1] = static_cast<BYTE>(seconds / 60 % 60);
    out[2] = static_cast<BYTE>(seconds / 3600);
}

}  // namespace saveget
