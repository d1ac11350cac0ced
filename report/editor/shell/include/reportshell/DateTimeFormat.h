// Dates and times in the report items' styles: the C library's formatting in
// the C locale, with "#" standing for the item's separator.
#pragma once
#include <ctime>
#include "reportshell_export.h"
#include "afx/CString.h"

// Date styles 0 to 11, time styles 0 to 3; any other style, or a record with
// a field outside its C range, gives the empty text.
REPORTSHELL_EXPORT CString FormatDateRecord(const std::tm& record, int style, const CString& separator);
REPORTSHELL_EXPORT CString FormatTimeRecord(const std::tm& record, int style, const CString& separator);

// The same for a time value, taken as local time.
REPORTSHELL_EXPORT CString FormatDate(std::time_t value, int style, const CString& separator);
REPORTSHELL_EXPORT CString FormatTime(std::time_t value, int style, const CString& separator);

// The current local time broken down.
REPORTSHELL_EXPORT std::tm CurrentLocalTime();
