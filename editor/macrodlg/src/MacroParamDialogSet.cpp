/*
 * Lets the user edit the parameters of macro commands, one modal dialog per kind of command. Each
 * edit method copies the caller's values into the dialog's members, runs it, and copies the
 * results back after IDOK. Any other result returns false before the first write, so the caller's
 * parameters stay as they were. Parameters passed by value are input for the dialog, while
 * references also carry its choice back. InstallMacroParamDialogs registers the set with the model
 * and must run before commands can reach these dialogs through it.
 */
#include "macrodlg/CMacroDlgAttribute.h"
#include "macrodlg/CMacroDlgFieldSelect.h"
#include "macrodlg/CMacroDlgGotoRecipeMenu.h"
#include "macrodlg/CMacroDlgLedStates.h"
#include "macrodlg/CMacroDlgNumberEntry.h"
#include "macrodlg/CMacroDlgPanelPassthrough.h"
#include "macrodlg/CMacroDlgPasswordProtect.h"
#include "macrodlg/CMacroDlgPortAssignment.h"
#include "macrodlg/CMacroDlgPrintOut.h"
#include "macrodlg/CMacroDlgPrintReport.h"
#include "macrodlg/CMacroDlgRecipeControl.h"
#include "macrodlg/ControllerMacroDialogSet.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "macrodlg/TextTrendDialogSet.h"

namespace macrodlg {
namespace {

// A null handle gives a dialog without an explicit parent instead of a wrapper around nothing.
CWnd* Parent(HWND window) { return window ? CWnd::FromHandle(window) : nullptr; }

}  // namespace

bool MacroParamDialogSet::EditNumber(HWND parent, int opcode, int& value) {
    CMacroDlgNumberEntry dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nValue = value;
    if (dialog.DoModal() != IDOK) return false;
    value = dialog.m_nValue;
    return true;
}

// The opcode is itself the parameter here: the chosen variant of the command comes back as another
// opcode.
bool MacroParamDialogSet::EditFieldSelect(HWND parent, int& opcode) {
    CMacroDlgFieldSelect dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    if (dialog.DoModal() != IDOK) return false;
    opcode = dialog.m_nOpcode;
    return true;
}

bool MacroParamDialogSet::EditEnableDisable(HWND parent, SHORT& opcode) {
    CMacroDlgPanelPassthrough dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    if (dialog.DoModal() != IDOK) return false;
    opcode = dialog.m_nOpcode;
    return true;
}

bool MacroParamDialogSet::EditPasswords(HWND parent, int opcode, BYTE& mask) {
    CMacroDlgPasswordProtect dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nMask = mask;
    if (dialog.DoModal() != IDOK) return false;
    // The dialog's member is converted to the record's byte, so just the low eight bits survive:
    // 0x1FF would come back as 0xFF.
    mask = static_cast<BYTE>(dialog.m_nMask);
    return true;
}

bool MacroParamDialogSet::EditPrintToggle(HWND parent, SHORT& opcode) {
    CMacroDlgPrintOut dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    if (dialog.DoModal() != IDOK) return false;
    opcode = dialog.m_nOpcode;
    return true;
}

bool MacroParamDialogSet::EditReport(HWND parent, SHORT opcode, int& reportNumber) {
    CMacroDlgPrintReport dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nReport = reportNumber;
    if (dialog.DoModal() != IDOK) return false;
    reportNumber = dialog.m_nReport;
    return true;
}

// Two results belong together: the opcode carries the chosen state and led the chosen number, and
// both are written after OK or neither is.
bool MacroParamDialogSet::EditLed(HWND parent, SHORT& opcode, UINT& led) {
    CMacroDlgLedStates dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nLed = led;
    if (dialog.DoModal() != IDOK) return false;
    opcode = dialog.m_nOpcode;
    led = dialog.m_nLed;
    return true;
}

// The opcode goes in by value and cannot change here; port, action and module come back together.
bool MacroParamDialogSet::EditPortAssignment(HWND parent, int opcode, int& port, int& action, int& module) {
    CMacroDlgPortAssignment dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nPort = port;
    dialog.m_nAction = action;
    dialog.m_nModule = module;
    if (dialog.DoModal() != IDOK) return false;
    port = dialog.m_nPort;
    action = dialog.m_nAction;
    module = dialog.m_nModule;
    return true;
}

bool MacroParamDialogSet::EditRecipeControl(HWND parent, SHORT& opcode, UINT& page, UINT& set) {
    CMacroDlgRecipeControl dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nPage = page;
    dialog.m_nSet = set;
    if (dialog.DoModal() != IDOK) return false;
    opcode = dialog.m_nOpcode;
    page = dialog.m_nPage;
    set = dialog.m_nSet;
    return true;
}

// Unlike EditRecipeControl, this leaves the opcode alone and returns the two page numbers.
bool MacroParamDialogSet::EditRecipeMenu(HWND parent, int opcode, SHORT& menuPage, SHORT& recipePage) {
    CMacroDlgGotoRecipeMenu dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nMenuPage = menuPage;
    dialog.m_nRecipePage = recipePage;
    if (dialog.DoModal() != IDOK) return false;
    menuPage = dialog.m_nMenuPage;
    recipePage = dialog.m_nRecipePage;
    return true;
}

bool MacroParamDialogSet::EditAttribute(HWND parent, int opcode, model::AttributeParameters& parameters) {
    CMacroDlgAttribute dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_nRow = parameters.row;
    dialog.m_nColumn = parameters.column;
    dialog.m_nWidth = parameters.width;
    dialog.m_nHeight = parameters.height;
    dialog.m_nAttributes = parameters.attributes;
    if (dialog.DoModal() != IDOK) return false;
    // Aggregate initialisation goes by position, so this list must follow the member order of
    // AttributeParameters; swapping two members of the same type there would still compile and mix
    // up the values.
    parameters = {dialog.m_nRow, dialog.m_nColumn, dialog.m_nWidth, dialog.m_nHeight, dialog.m_nAttributes};
    return true;
}

void InstallMacroParamDialogs() {
    // Static because the model keeps the pointer after this function returns. A second call
    // registers the same object again.
    static MacroParamDialogSet dialogs;
    model::SetCurrentMacroParamDialogs(&dialogs);
    InstallControllerMacroDialogs();
    InstallTextTrendDialogs();
}

}  // namespace macrodlg
