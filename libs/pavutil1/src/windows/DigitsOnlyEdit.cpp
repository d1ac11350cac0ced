// The digits-only edit: letters, blanks, signs and punctuation are refused
// with a beep; with the property "RET" set, Tab and Enter go to the parent
// instead of the dialog.
#include <cctype>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"

namespace {

constexpr const char* kReturnProperty = "RET";

bool reportsReturn(HWND edit) { return GetProp(edit, kReturnProperty) != nullptr; }

LRESULT character(HWND edit, WPARAM wParam, LPARAM lParam) {
    const auto typed = static_cast<unsigned char>(wParam);
    if (typed == '\t' || typed == '\r') {
        if (!reportsReturn(edit))
            return pavutil1::forwardTo(pavutil1::systemEditProcedure(), edit, WM_CHAR, wParam, lParam);
        SendMessage(GetParent(edit), kEditReturnMessage, reinterpret_cast<WPARAM>(edit), 0);
        return 0;
    }
    if (!std::isdigit(typed)) {
        MessageBeep(0);
        return 0;
    }
    return pavutil1::forwardTo(pavutil1::systemEditProcedure(), edit, WM_CHAR, wParam, lParam);
}

}  // namespace

extern "C" LRESULT DlgNoAlphaEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC base = pavutil1::systemEditProcedure();
    switch (message) {
    case WM_CHAR: return character(edit, wParam, lParam);
    case WM_GETDLGCODE: {
        const LRESULT own = pavutil1::forwardTo(base, edit, message, wParam, lParam);
        return reportsReturn(edit) ? own | DLGC_WANTALLKEYS : own;
    }
    case WM_DESTROY: RemoveProp(edit, kReturnProperty); break;
    default: break;
    }
    return pavutil1::forwardTo(base, edit, message, wParam, lParam);
}
