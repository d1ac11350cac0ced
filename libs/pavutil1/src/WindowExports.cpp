// The window exports of the library. Importers bind them here, by ordinal or
// by name; each one forwards to the same function of the window part, which is
// bound at the first call (see WindowPart.h). Without a window part a call
// answers 0 (or nothing, for a function without a result).
#include "CommParameters.h"
#include "CustomControls.h"
#include "DialogWindowPlacement.h"
#include "HierDraw.h"
#include "LanguageListBox.h"
#include "ListComboHelpers.h"
#include "MatrixEditor.h"
#include "PasswordDialog.h"
#include "TagFolder.h"
#include "WindowPart.h"

namespace {

// Looks the name up in the window part and gives the address the caller's function type. The cast
// checks nothing, so Function must be the exact type of the export with that name; the macro below
// takes it from decltype(&Name), which ties it to the forwarding function itself. A null address
// stays null through the cast, so the caller can test the result to learn that there is nothing to
// forward to.
template <class Function>
Function boundWindowExport(const char* name) {
    // Unless loading this library has already attached the window part, the first request does so
    // under std::call_once, and that call pays for loading the module and registering its classes.
    // Later requests only look up a name in the module already bound. Null comes back in two cases
    // that look alike from here: the part could not be attached, or it has no export of this name.
    // Just the first case is reported on the error output.
    return reinterpret_cast<Function>(pavutil1::windowExport(name));
}

}  // namespace

// Parameters and Arguments are parenthesised lists, so their commas do not split the macro's
// arguments; Arguments must repeat the parameter names in the same order. Each export has its own
// static target, looked up once at its first call, and C++ makes that initialisation thread-safe.
// A null target is kept as well, so a failed lookup is not tried again. Result() is FALSE, 0 or,
// for void, an empty expression, which lets one conditional serve functions with and without a
// result. SelectCBItem, for example, looks up "SelectCBItem" and passes (box, code) on.
#define PAVUTIL1_WINDOW_EXPORT(Result, Name, Parameters, Arguments)                            \
    extern "C" Result Name Parameters {                                                        \
        static const auto target = boundWindowExport<decltype(&Name)>(#Name);                  \
        return target ? target Arguments : Result();                                           \
    }

// Shorthand for the four-parameter shape that window and dialog procedures share. Result stays a
// parameter because the two kinds differ: SpinControlProc returns LRESULT, ComPCMsgProc returns
// INT_PTR. Without a target the 0 also means different things: from a dialog procedure it says the
// message was not handled, from a window procedure it is the answer to the message itself, as no
// default procedure is called here.
#define PAVUTIL1_WINDOW_PROCEDURE(Result, Name)                                                \
    PAVUTIL1_WINDOW_EXPORT(Result, Name, (HWND window, UINT message, WPARAM wParam, LPARAM lParam), \
                           (window, message, wParam, lParam))

// Custom controls.
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, SpinControlProc)
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, XORMeterWndFn)
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, DlgNoAlphaEditProc)
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, CheckBoxOnlyProc)
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, QuenButtonProc)
PAVUTIL1_WINDOW_PROCEDURE(LRESULT, StaticBmpFrameProc)

// Communication parameter dialogs.
PAVUTIL1_WINDOW_EXPORT(BOOL, ExecCommParameters, (HWND parent, sCOMMPARAMS* params), (parent, params))
PAVUTIL1_WINDOW_EXPORT(BOOL, StartPCSetupDlg, (HWND parent, sPORTSETUP* setup), (parent, setup))
PAVUTIL1_WINDOW_PROCEDURE(INT_PTR, ComPCMsgProc)
PAVUTIL1_WINDOW_EXPORT(DWORD, CheckPortSelection, (HWND dialog, sPORTSETUP* setup), (dialog, setup))
PAVUTIL1_WINDOW_EXPORT(BOOL, SetComPort, (HWND dialog, sPORTSETUP* setup), (dialog, setup))

// Dialog placement.
PAVUTIL1_WINDOW_EXPORT(BOOL, CenterDialogBox, (HWND window), (window))
PAVUTIL1_WINDOW_EXPORT(BOOL, XDialogFold, (HWND dialog, int markerId, BOOL horizontal, BOOL folded, HWND button),
                       (dialog, markerId, horizontal, folded, button))

// List and combo boxes.
PAVUTIL1_WINDOW_EXPORT(BOOL, SetCBStrings, (HWND box, UINT baseId, const LONG* table), (box, baseId, table))
PAVUTIL1_WINDOW_EXPORT(BOOL, SetLBStrings, (HWND box, UINT baseId, const LONG* table), (box, baseId, table))
PAVUTIL1_WINDOW_EXPORT(BOOL, CheckCBStrings, (HWND box, UINT baseId, const LONG* table), (box, baseId, table))
PAVUTIL1_WINDOW_EXPORT(LONG, GetCBSelectionData, (HWND box), (box))
PAVUTIL1_WINDOW_EXPORT(LONG, GetLBSelectionData, (HWND box), (box))
PAVUTIL1_WINDOW_EXPORT(BOOL, SelectCBItem, (HWND box, UINT code), (box, code))
PAVUTIL1_WINDOW_EXPORT(BOOL, SelectLBItem, (HWND box, UINT code), (box, code))
PAVUTIL1_WINDOW_EXPORT(BOOL, GetCBStringForSelectionData, (HWND box, UINT code, LPSTR text), (box, code, text))
PAVUTIL1_WINDOW_EXPORT(BOOL, GetLBStringForSelectionData, (HWND box, UINT code, LPSTR text), (box, code, text))
PAVUTIL1_WINDOW_EXPORT(LRESULT, ClearEditBox, (HWND dialog, int id), (dialog, id))
PAVUTIL1_WINDOW_EXPORT(void, InitLangListBox, (DWORD unused, HWND list, sPROJECT* project, int displayLanguage),
                       (unused, list, project, displayLanguage))

// The tree list box.
PAVUTIL1_WINDOW_EXPORT(BOOL, HierDraw_DrawInit,
                       (HINSTANCE instance, int bitmapId, int rows, int columns, BOOL lines, sHIERDRAW* draw,
                        BOOL initialise),
                       (instance, bitmapId, rows, columns, lines, draw, initialise))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_DrawSetTextHeight, (HWND list, HFONT font, sHIERDRAW* draw), (list, font, draw))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_OnMeasureItem, (HWND window, MEASUREITEMSTRUCT* measure, sHIERDRAW* draw),
                       (window, measure, draw))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_OnDrawItem,
                       (HWND window, const DRAWITEMSTRUCT* item, int level, DWORD connect, LPCSTR text, int row,
                        int column, sHIERDRAW* draw),
                       (window, item, level, connect, text, row, column, draw))
PAVUTIL1_WINDOW_EXPORT(BOOL, HierDraw_IsOpened, (const sHIERDRAW* draw, DWORD value), (draw, value))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_OpenItem, (sHIERDRAW* draw, DWORD value), (draw, value))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_CloseItem, (sHIERDRAW* draw, DWORD value), (draw, value))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_ShowKids, (const sHIERDRAW* draw, HWND list, int line, int children),
                       (draw, list, line, children))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_DrawCloseAll, (sHIERDRAW* draw), (draw))
PAVUTIL1_WINDOW_EXPORT(void, HierDraw_DrawTerm, (sHIERDRAW* draw), (draw))

// The panel password dialog.
PAVUTIL1_WINDOW_EXPORT(BOOL, StartPasswordDlg, (HWND parent, sPASSWORDDLG* record), (parent, record))
PAVUTIL1_WINDOW_PROCEDURE(INT_PTR, PasswordProc)

// The tag selection dialog.
PAVUTIL1_WINDOW_EXPORT(int, ExecTagSelDlg, (HWND parent, sTAGSELECT* record), (parent, record))
PAVUTIL1_WINDOW_PROCEDURE(INT_PTR, TagSelProc)
PAVUTIL1_WINDOW_EXPORT(BOOL, PreInitTagList, (HINSTANCE unused, sHIERDRAW* draw), (unused, draw))
PAVUTIL1_WINDOW_EXPORT(BOOL, InitTagListBox, (HWND dialog, HWND list, HWND edit, sTAGSELECT* record),
                       (dialog, list, edit, record))
PAVUTIL1_WINDOW_EXPORT(void, TagActionItem,
                       (HWND dialog, HWND list, HWND edit, DWORD itemData, int line, int command, sHIERDRAW* draw,
                        sTAGSELECT* record, BOOL expand),
                       (dialog, list, edit, itemData, line, command, draw, record, expand))
PAVUTIL1_WINDOW_EXPORT(void, TagListDrawItem, (HWND dialog, sHIERDRAW* draw, sTAGSELECT* record, const DRAWITEMSTRUCT* item),
                       (dialog, draw, record, item))

// The recipe matrix editor.
PAVUTIL1_WINDOW_EXPORT(BOOL, StartMatrixEd, (HWND parent, sMATRIXED* record), (parent, record))
PAVUTIL1_WINDOW_PROCEDURE(INT_PTR, MatrixEdProc)
