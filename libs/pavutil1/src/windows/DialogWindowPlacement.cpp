/*
 * Centres dialogs on the primary screen and folds them to the edge of a marker control. Both
 * exports measure the window, have centredDialogOrigin work out the corner and then move it;
 * folding also sets a new width or height first and turns the arrows on the button.
 */
#include "DialogWindowPlacement.h"

#include <array>

#include "DialogPlacement.h"
#include "win32ui/dialog.h"

namespace {

constexpr int kButtonTextSize = 61;  // at most 60 characters are read

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

pavutil1::DialogOrigin centredOrigin(int width, int height) {
    return pavutil1::centredDialogOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height);
}

}  // namespace

namespace pavutil1 {

std::string foldButtonText(const std::string& text, bool folded) {
    // "More>>" with folded set becomes "More<<". Text made up of arrows alone keeps nothing but
    // the new pair.
    const std::size_t start = text.find_first_not_of("<>");
    std::string kept;
    if (start != std::string::npos) kept = text.substr(start, text.find_first_of("<>", start) - start);
    return kept + (folded ? "<<" : ">>");
}

}  // namespace pavutil1

extern "C" BOOL CenterDialogBox(HWND window) {
    const RECT rect = windowRect(window);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const auto origin = centredOrigin(width, height);
    return MoveWindow(window, origin.x, origin.y, width, height, FALSE);
}

extern "C" BOOL XDialogFold(HWND dialog, int markerId, BOOL horizontal, BOOL folded, HWND button) {
    const HWND marker = GetDlgItem(dialog, markerId);
    if (!marker) return FALSE;
    RECT rect = windowRect(dialog);
    const RECT edge = windowRect(marker);
    // Only one side moves: the marker's far edge plus four dialog frame widths becomes the
    // dialog's new edge.
    if (horizontal)
        rect.right = edge.right + 4 * GetSystemMetrics(SM_CXDLGFRAME);
    else
        rect.bottom = edge.bottom + 4 * GetSystemMetrics(SM_CYDLGFRAME);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const auto origin = centredOrigin(width, height);
    SetWindowPos(dialog, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (button) {
        std::array<char, kButtonTextSize> text{};
        // A button without text is left as it is.
        if (GetWindowText(button, text.data(), kButtonTextSize) > 0)
            SetWindowText(button, pavutil1::foldButtonText(text.data(), folded).c_str());
    }
    return TRUE;
}
