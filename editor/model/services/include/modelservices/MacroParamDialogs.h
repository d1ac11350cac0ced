// The parameter dialogs of the panel commands. The data model links no
// window code: the editor's dialog library installs these interfaces, and a
// command's EditParameters opens its dialog through them. With nothing
// installed every edit counts as cancelled.
#pragma once

#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

namespace model {

// The rectangle and attribute bits of an attribute command.
struct AttributeParameters {
    BYTE row = 0;
    BYTE column = 0;
    BYTE width = 0;
    BYTE height = 0;
    BYTE attributes = 0;
};

// Each operation runs one modal dialog on the values given; true on OK with
// the values replaced by the dialog's, false on Cancel with them untouched.
class MacroParamDialogs {
public:
    virtual ~MacroParamDialogs() = default;

    // Number entry (go to page, select field, scroll to line, wait, scroll
    // recipe menu): the opcode picks caption, prompt and range.
    virtual bool EditNumber(HWND parent, int opcode, int& value) = 0;
    // Automatic scrolling of the field-movement commands: the opcode of the
    // pair that the check box chooses.
    virtual bool EditFieldSelect(HWND parent, int& opcode) = 0;
    // Enable or disable (pass-through mode, data entry pop-up).
    virtual bool EditEnableDisable(HWND parent, SHORT& opcode) = 0;
    virtual bool EditPasswords(HWND parent, int opcode, BYTE& mask) = 0;
    virtual bool EditPrintToggle(HWND parent, SHORT& opcode) = 0;
    virtual bool EditReport(HWND parent, SHORT opcode, int& reportNumber) = 0;
    virtual bool EditLed(HWND parent, SHORT& opcode, UINT& led) = 0;
    virtual bool EditPortAssignment(HWND parent, int opcode, int& port, int& action, int& module) = 0;
    virtual bool EditRecipeControl(HWND parent, SHORT& opcode, UINT& page, UINT& set) = 0;
    virtual bool EditRecipeMenu(HWND parent, int opcode, SHORT& menuPage, SHORT& recipePage) = 0;
    virtual bool EditAttribute(HWND parent, int opcode, AttributeParameters& parameters) = 0;
};

MacroParamDialogs* CurrentMacroParamDialogs();
PAVIMOSERVICES_EXPORT void SetCurrentMacroParamDialogs(MacroParamDialogs* dialogs);

// The page editor's object pickers: the show/hide object dialog (owner page
// 0: the current page) and the select-field-by-object dialog. True on OK
// with the chosen object's id.
class ObjectSelectDialogs {
public:
    virtual ~ObjectSelectDialogs() = default;
    virtual bool SelectShowHideObject(HWND parent, int opcode, int ownerPage, DWORD& objectId) = 0;
    virtual bool SelectFieldByObject(HWND parent, int opcode, DWORD& objectId) = 0;
};

PAVIMOSERVICES_EXPORT ObjectSelectDialogs* CurrentObjectSelectDialogs();
PAVIMOSERVICES_EXPORT void SetCurrentObjectSelectDialogs(ObjectSelectDialogs* dialogs);

}  // namespace model
