// The display-text and trend dialogs behind the data model's interface.
#pragma once

#include "modelservices/TextTrendDialogs.h"

namespace macrodlg {

class TextTrendDialogSet : public model::TextTrendDialogs {
public:
    bool EditDisplayText(HWND parent, model::DisplayTextParameters& parameters) override;
    bool EditTrendBuffer(HWND parent, int context, LONG& bufferId) override;
    bool EditTrendWindow(HWND parent, int context, model::TrendWindowParameters& parameters) override;
};

void InstallTextTrendDialogs();

}  // namespace macrodlg
