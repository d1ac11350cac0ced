// Texts of the report editor's string table, by number.
#pragma once
#include "reportshell_export.h"
#include "afx/CString.h"
#include "win32/types.h"

// Empty when no module of the resource chain has the string.
REPORTSHELL_EXPORT CString LoadReportText(UINT id);
