#include "panelreportdialogs/CenterOnScreen.h"

void CenterOnScreen(HWND window) {
    RECT frame{};
    if (window == nullptr || !GetWindowRect(window, &frame)) return;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int left = ((GetSystemMetrics(SM_CXSCREEN) - width) / 2 + 4) & ~7;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}
