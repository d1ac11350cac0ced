// The parameter dialogs of the display-text and trend commands, installed
// by the editor's dialog library as the other parameter dialogs are. With
// nothing installed every edit counts as cancelled.
#pragma once

#include <string>

#include "pavimoservices_export.h"
#include "win32/types.h"

namespace model {

struct DisplayTextParameters {
    int row = 1;
    int column = 1;
    // The multi-language text in its normalized form.
    std::string normalized;
};

struct TrendWindowParameters {
    int action = 0;
    int number = 1;
    DWORD value = 0;
};

// Each operation runs one modal dialog on the values given; true on OK with
// the values replaced by the dialog's, false on Cancel with them untouched.
class TextTrendDialogs {
public:
    virtual ~TextTrendDialogs() = default;
    virtual bool EditDisplayText(HWND parent, DisplayTextParameters& parameters) = 0;
    virtual bool EditTrendBuffer(HWND parent, int context, LONG& bufferId) = 0;
    virtual bool EditTrendWindow(HWND parent, int context, TrendWindowParameters& parameters) = 0;
};

PAVIMOSERVICES_EXPORT TextTrendDialogs* CurrentTextTrendDialogs();
PAVIMOSERVICES_EXPORT void SetCurrentTextTrendDialogs(TextTrendDialogs* dialogs);

}  // namespace model
