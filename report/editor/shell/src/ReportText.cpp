#include "reportshell/ReportText.h"

#include "afxui/ResourceChain.h"

CString LoadReportText(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}
