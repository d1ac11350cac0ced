// The rules of the macro editor that do not depend on its window: which
// command tool bars a context offers, which of their commands the project
// cannot use, and how a command is inserted into or edited in a macro.
#pragma once

#include <set>
#include <vector>

#include "win32/types.h"
#include "pavimomodel_export.h"

class CPrimitiveData;
class CPrimitiveDataVector;

// Tool-bar resources of the macro editor.
#define IDR_MACRO_TB_PAGES_1 287
#define IDR_MACRO_TB_PAGES_2 154
#define IDR_MACRO_TB_PAGES_3 477
#define IDR_MACRO_TB_DATA_ENTRY 158
#define IDR_MACRO_TB_COMMAND_MENU 160
#define IDR_MACRO_TB_TIME_DATE 162
#define IDR_MACRO_TB_ALARM_PAGE 157
#define IDR_MACRO_TB_EVENT_PAGE 156
#define IDR_MACRO_TB_TOGGLE_KEY 159
#define IDR_MACRO_TB_POWER_UP_1 541
#define IDR_MACRO_TB_POWER_UP_2 542
#define IDR_MACRO_TB_TOUCH_KEY 493
#define IDR_MACRO_TB_EDIT 618

// Editor commands the rules name.
#define ID_MACRO_ATTRIBUTE 32783
#define ID_MACRO_SELECT_LANGUAGE 32822
#define ID_MACRO_DATA_ENTRY_POPUP 32889
#define ID_MACRO_DISPLAY_TEXT 32891
#define ID_MACRO_DECREMENT_BRIGHTNESS 32896
#define ID_MACRO_INCREMENT_BRIGHTNESS 32899
#define ID_MACRO_SET_TOGGLE_KEY 32915
#define ID_MACRO_TREND_BUFFER_PRINT 33011
#define ID_MACRO_PORT_ASSIGNMENT 33014
#define ID_MACRO_TREND_WINDOW 33016
#define ID_MACRO_SEND_COMMAND 33100
#define ID_MACRO_DISPLAY_OBJECT 33107
#define ID_MACRO_HIDE_OBJECT 33108
#define ID_MACRO_INCREMENT_CONTRAST 33120
#define ID_MACRO_DECREMENT_CONTRAST 33121
#define ID_MACRO_ENTER_PASSWORD_IF_NEEDED 33235
#define ID_MACRO_DIMMER_BRIGHTNESS 33236
#define ID_MACRO_SELECT_BY_OBJECT_ID 33239
#define ID_MACRO_SET_REFERENCE_MODE 33289
#define ID_MACRO_GENERIC_TOGGLE_RELAY 33297
#define ID_MACRO_WRITE_ONLY_DATA 33298
#define ID_MACRO_FIRST_COMMAND 32783
#define ID_MACRO_LAST_COMMAND 33298
#define ID_MACRO_DELETE 33283
#define ID_MACRO_MOVE_UP 33284
#define ID_MACRO_MOVE_DOWN 33285
// The "More" buttons, always hidden.
#define ID_MACRO_MORE_1 32885
#define ID_MACRO_MORE_2 32894
#define ID_MACRO_MORE_3 33109

namespace model {

// What the editor knows of the project and its panel when the macro editor
// opens; the editor fills it, tests set it directly.
struct MacroEditorFacts {
    // Flag word at 48 of the panel's display properties, bit 0x80: the panel
    // shows pixel-graphics objects.
    bool pixelObjects = false;
    // Byte 34 bit 3 of the display properties, and its int16 at 40.
    bool popupSupport = false;
    int keyDialogValue = 0;
    // The controller drivers' capability word (both protocols ORed).
    DWORD driverCapability = 0;
    // Bit 0 contrast, bit 1 brightness.
    int displayControls = 1;
    // A panel model file is open and gives a nonzero "DimmingBrightness".
    bool dimmingBrightness = false;
    bool hasTrendBuffer = false;
    // Bit 3 of the flags word at 116 of the panel display record.
    bool trendSupport = false;
    bool oldControllerProtocol = false;
    bool hasTrendWindow = false;
    bool internalController = false;
    // Major × 100 + minor of the panel display record.
    int firmware = 0;
    bool genericToggleSupport = false;
    bool selectionViaObjectId = false;
    bool hasPasswords = false;
};

// The facts as the installed services and the current panel tell them.
PAVIMOMODEL_EXPORT MacroEditorFacts GatherMacroEditorFacts();

// The tool-bar resources of the editor, in the order of its group boxes.
PAVIMOMODEL_EXPORT std::vector<int> MacroToolBars(bool touchKeyMode, int context, int eventType);
// The commands the editor hides in that context (the "More" buttons always).
PAVIMOMODEL_EXPORT std::set<int> HiddenMacroCommands(const MacroEditorFacts& facts, int context, int eventType);

// What inserting a command did.
enum class MacroInsertResult {
    Ignored,         // the language selector: nothing
    ToggleKeyTwice,  // a set-toggle key into a macro with actions: string 9044
    NoPasswords,     // a password command without passwords: string 2029
    Cancelled,       // the parameter dialog was cancelled
    Inserted
};

// Tells the step, step-data-entry, trend and object commands the macro's
// event type or context, as the editor does before it opens their dialogs.
PAVIMOMODEL_EXPORT void PrepareMacroCommand(CPrimitiveData& primitive, int context, int eventType);
// Creates the command's primitive, runs its parameter dialog and appends it
// to the macro; a cancelled dialog leaves the macro as it was.
PAVIMOMODEL_EXPORT MacroInsertResult InsertMacroCommand(CPrimitiveDataVector& macro, DWORD commandId, int context,
                                                        int eventType, bool hasPasswords, HWND parent);

}  // namespace model
