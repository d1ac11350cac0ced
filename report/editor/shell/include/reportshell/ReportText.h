// Texts of the report editor's string table, by number.
#pragma once
#include "afx/CString.h"
#include "win32/types.h"

// Empty when no module of the resource chain has the string.
CString LoadReportText(UINT id);
