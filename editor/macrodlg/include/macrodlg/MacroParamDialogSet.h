// The parameter dialogs as the data model's commands open them.
#pragma once

#include "pavimomacrodlg_export.h"
#include "modelservices/MacroParamDialogs.h"

namespace macrodlg {

// The dialogs as the data model's commands open them.
class PAVIMOMACRODLG_EXPORT MacroParamDialogSet : public model::MacroParamDialogs {
public:
    bool EditNumber(HWND parent, int opcode, int& value) override;
    bool EditFieldSelect(HWND parent, int& opcode) override;
    bool EditEnableDisable(HWND parent, SHORT& opcode) override;
    bool EditPasswords(HWND parent, int opcode, BYTE& mask) override;
    bool EditPrintToggle(HWND parent, SHORT& opcode) override;
    bool EditReport(HWND parent, SHORT opcode, int& reportNumber) override;
    bool EditLed(HWND parent, SHORT& opcode, UINT& led) override;
    bool EditPortAssignment(HWND parent, int opcode, int& port, int& action, int& module) override;
    bool EditRecipeControl(HWND parent, SHORT& opcode, UINT& page, UINT& set) override;
    bool EditRecipeMenu(HWND parent, int opcode, SHORT& menuPage, SHORT& recipePage) override;
    bool EditAttribute(HWND parent, int opcode, model::AttributeParameters& parameters) override;
};

// Installs the dialogs for the commands' EditParameters (once per process).
PAVIMOMACRODLG_EXPORT void InstallMacroParamDialogs();

}  // namespace macrodlg
