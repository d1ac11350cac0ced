// Dialog 1650 "Change/View Panel Key Assignment" around the key strip.
#include <algorithm>
#include <string>

#include "macrodlg/MacroEditorIds.h"
#include "macrodlg/KeySelect.h"
#include "model/project/ModelStrings.h"
#include "modelservices/PanelDisplayProperties.h"
#include "win32/module.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"

namespace {

// Stands for "no key" in both directions: on entry no key is assigned yet, on return the user
// pressed Delete.
constexpr SHORT kNoKey = -1;
constexpr SHORT kFirstFunctionKey = 33;
// Its address is what counts: RunKeySelectDialog passes it to find the module that holds the
// dialog template.
const int kModuleAnchor = 0;

// The key chosen in the last run, offered again when no key is assigned.
SHORT lastChosenKey = 0;

// The dialog's parameter block; the strip writes the chosen key into it.
sKEYSELECTPARAM* BlockOf(HWND dialog) {
    return reinterpret_cast<sKEYSELECTPARAM*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

// At the mouse, moved so that the whole dialog stays on the screen.
void PlaceAtMouse(HWND dialog) {
    POINT mouse{};
    GetCursorPos(&mouse);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The inner max keeps the upper bound from falling below 0 when the dialog is wider than the
    // screen, since std::clamp needs low <= high. With a 1920 pixel screen, a 400 pixel dialog and
    // the mouse at 1800, x becomes 1520.
    const int x = std::clamp(static_cast<int>(mouse.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int y = std::clamp(static_cast<int>(mouse.y), 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL Start(HWND dialog, sKEYSELECTPARAM* block) {
    if (!block) return FALSE;
    // Until this runs BlockOf returns null, which is why the command handlers test the pointer.
    SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(block));
    PlaceAtMouse(dialog);
    const SHORT displayValue = model::CurrentPanelDisplayProperties().keyDialogValue;
    if (block->entryKey == kNoKey || displayValue == 0 || displayValue == 2)
        ShowWindow(GetDlgItem(dialog, IDC_KEY_DELETE), SW_HIDE);
    SHORT start = block->entryKey;
    if (start == kNoKey) {
        char title[256] = {};
        GetWindowText(dialog, title, sizeof title);
        const std::string titled = std::string(title) + model::LoadModelString(IDS_NO_KEY_ASSIGNED);
        SetWindowText(dialog, titled.c_str());
        // Zero means no key has been confirmed yet, so the first run offers key 33.
        start = lastChosenKey ? lastChosenKey : kFirstFunctionKey;
    }
    // Set before the strip is created, because the strip gets this field's address; OK without a
    // click then returns the start key.
    block->chosenKey = start;
    return macrodlg::CreateKeySelectWindow(dialog, GetDlgItem(dialog, IDC_KEY_STRIP_PLACE), IDC_KEY_STRIP,
                                           block->interactive, start, FALSE,
                                           reinterpret_cast<WORD*>(&block->chosenKey));
}

}  // namespace

WIN32_EXPORT INT_PTR KeySelectDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (!Start(dialog, reinterpret_cast<sKEYSELECTPARAM*>(lParam))) EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND: {
        sKEYSELECTPARAM* block = BlockOf(dialog);
        switch (LOWORD(wParam)) {
        case IDOK:
            if (block) lastChosenKey = block->chosenKey;
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_KEY_DELETE:
            // Delete also ends with 1, so the caller tells it from OK by chosenKey. lastChosenKey
            // keeps its value and is offered next time.
            if (block) block->chosenKey = kNoKey;
            EndDialog(dialog, 1);
            return TRUE;
        default: return FALSE;
        }
    }
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

namespace macrodlg {

// The call is modal, so the block outlives the dialog that points to it. Returns 1 for OK or
// Delete, 0 for Cancel or a failed start, and -1 when Windows cannot create the dialog. After 0
// chosenKey may already have changed.
INT_PTR RunKeySelectDialog(HWND parent, sKEYSELECTPARAM& block) {
    return DialogBoxParam(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDD_KEY_SELECT), parent,
                          &KeySelectDlg, reinterpret_cast<LPARAM>(&block));
}

}  // namespace macrodlg
