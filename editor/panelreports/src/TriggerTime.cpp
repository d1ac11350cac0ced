/*
 * Formats a trigger time as HH:MM and edits it at a caret position in that text, by a spin step or
 * a typed digit. Both edits bring hours and minutes back into range before they return.
 */
#include "panelreports/TriggerTime.h"

#include <cstdio>

int TriggerHourLimit(int type) { return type == 0 ? 99 : 23; }

std::string FormatTriggerTime(const TriggerTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hours, time.minutes);
    return text;
}

TriggerTime SpinTriggerTime(TriggerTime time, int caret, bool up, int type) {
    WORD& value = caret <= 2 ? time.hours : time.minutes;
    // A step down from 0 wraps the WORD to 65535, which the upper limits below catch.
    value = static_cast<WORD>(up ? value + 1 : value - 1);
    if (time.hours > TriggerHourLimit(type)) time.hours = 1;
    if (time.minutes > 59) time.minutes = 0;
    // A spin doesn't return 00:00: it becomes 00:01.
    if (time.hours == 0 && time.minutes == 0) time.minutes = 1;
    return time;
}

TriggerTime TypeTriggerTime(TriggerTime time, int caret, int digit, int type) {
    switch (caret) {
        // Typing 2 over 07 gives 27; under a limit of 23 the hour ends as 1.
        case 1: time.hours = static_cast<WORD>(time.hours % 10 + 10 * digit); break;
        case 2: time.hours = static_cast<WORD>(time.hours - time.hours % 10 + digit); break;
        case 4: time.minutes = static_cast<WORD>(time.minutes % 10 + 10 * digit); break;
        case 5: time.minutes = static_cast<WORD>(time.minutes - time.minutes % 10 + digit); break;
        default: break;
    }
    const int limit = TriggerHourLimit(type);
    if (time.hours < 1) time.hours = static_cast<WORD>(limit);
    if (time.hours > limit) time.hours = 1;
    if (time.minutes > 59) time.minutes = 0;
    return time;
}
