// Stands in for the project editor: a top-level window of its frame's class
// that waits for the font editor's notice. It writes the file named by its
// first argument once the window exists, and ends with 0 when WM_MIRAKFONT
// arrived with both parameters 0, 3 when the parameters differ, and 1 when
// nothing came within the time the second argument gives in seconds.
#include <cstdlib>
#include <fstream>

#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

UINT fontSaved = 0;
int result = 1;

LRESULT listener(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == fontSaved && fontSaved != 0) {
        result = wParam == 0 && lParam == 0 ? 0 : 3;
        PostQuitMessage(result);
        return 0;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = listener;
    windowClass.lpszClassName = "QENMirMain";
    if (!RegisterClass(&windowClass)) return 2;
    fontSaved = RegisterWindowMessage("WM_MIRAKFONT");
    HWND window = CreateWindow("QENMirMain", "Pavimo", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    if (!window) return 2;
    SetTimer(window, 1, static_cast<UINT>(std::atoi(argv[2]) * 1000), nullptr);
    std::ofstream(argv[1]) << "ready\n";
    MSG message{};
    while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
    DestroyWindow(window);
    return result;
}
