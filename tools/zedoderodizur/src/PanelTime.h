// Panel time: seconds since 1995-01-01 00:00:00, no time zone. The panel
// keeps the count as an unsigned 32-bit number, but a value of 2^31 or more
// counts as 0, so the latest time lies in 2063 and every fourth year from
// 1996 is a leap year.
#pragma once

#include <cstdint>
#include <string>

struct PanelDateTime {
    int year = 1995;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

PanelDateTime PanelTimeToDate(std::uint32_t seconds);
// "YYYY-MM-DD hh:mm:ss".
std::string PanelTimeText(std::uint32_t seconds);
// The big-endian numbers of the panel's data.
std::uint32_t BigEndian32(const unsigned char* bytes);
std::uint16_t BigEndian16(const unsigned char* bytes);
