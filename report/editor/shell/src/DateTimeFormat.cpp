#include "reportshell/DateTimeFormat.h"

#include <locale.h>

#include <array>
#include <string>
#include "win32/time.h"

namespace {

constexpr std::array<const char*, 12> kDateFormats = {
    "%d#%m#%Y", "%m#%d#%Y", "%m#%Y", "%Y#%m#%d", "%d#%m#%y", "%A, %B %d, %Y",
    "%B %d, %Y", "%d#%b#%y", "%b. %d, %y", "%d %B, %Y", "%B, %y", "%b#%y"};
constexpr std::array<const char*, 4> kTimeFormats = {"%H#%M#%S", "%H#%M", "%I#%M#%S %p", "%I#%M %p"};

constexpr size_t kMaxFormatted = 512;

// Records come from templates: the formatting indexes its month and day
// name tables with them, so a field out of range is never handed over.
bool inRange(const std::tm& r) {
    return r.tm_sec >= 0 && r.tm_sec <= 60 && r.tm_min >= 0 && r.tm_min <= 59 && r.tm_hour >= 0 && r.tm_hour <= 23 &&
           r.tm_mday >= 1 && r.tm_mday <= 31 && r.tm_mon >= 0 && r.tm_mon <= 11 && r.tm_wday >= 0 && r.tm_wday <= 6 &&
           r.tm_yday >= 0 && r.tm_yday <= 365;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

template <size_t N>
CString format(const std::tm& record, int style, const std::array<const char*, N>& formats, const CString& separator) {
    if (style < 0 || style >= static_cast<int>(N) || !inRange(record)) return CString();
    char text[kMaxFormatted] = {};
    strftime_l(text, sizeof text, formats[static_cast<size_t>(style)], &record, cLocale());
    std::string result;
    for (const char* c = text; *c; ++c) {
        if (*c == '#') result += separator.GetString();
        else result += *c;
    }
    return result.c_str();
}

std::tm localTime(std::time_t value) {
    std::tm record{};
    localtime_r(&value, &record);
    return record;
}

}  // namespace

CString FormatDateRecord(const std::tm& record, int style, const CString& separator) {
    return format(record, style, kDateFormats, separator);
}

CString FormatTimeRecord(const std::tm& record, int style, const CString& separator) {
    return format(record, style, kTimeFormats, separator);
}

CString FormatDate(std::time_t value, int style, const CString& separator) {
    return FormatDateRecord(localTime(value), style, separator);
}

CString FormatTime(std::time_t value, int style, const CString& separator) {
    return FormatTimeRecord(localTime(value), style, separator);
}

std::tm CurrentLocalTime() { return localTime(win32::currentTime()); }
