// A frame holding one grid of the grid library, for the real-input tests:
// its first cell is current and has the focus; when the frame is closed it
// writes the cells' values, one line each, to the file named on its command
// line, so a test that types through the X server can tell what the cells took.
#include <cstdio>
#include <string>

#include "grid/CGXGridWnd.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

constexpr int kGridId = 10;

CGXGridWnd grid;
std::string logPath;

void writeCells() {
    FILE* file = std::fopen(logPath.c_str(), "w");
    if (!file) return;
    for (ROWCOL row = 1; row <= grid.GetRowCount(); ++row)
        std::fprintf(file, "cell %u,1 %s\n", static_cast<unsigned>(row), grid.GetValueRowCol(row, 1).GetString());
    std::fclose(file);
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (grid.m_hWnd) ::MoveWindow(grid.m_hWnd, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (grid.m_hWnd) ::SetFocus(grid.m_hWnd);
        return 0;
    case WM_CLOSE:
        writeCells();
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    logPath = argv[1];
    GXInit();
    WNDCLASS frameClass{};
    frameClass.lpfnWndProc = frameProcedure;
    frameClass.lpszClassName = "GridProbeFrame";
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&frameClass);
    HWND frame = CreateWindowEx(0, "GridProbeFrame", "Grid Probe", WS_OVERLAPPEDWINDOW, 40, 40, 400, 240, nullptr,
                                nullptr, nullptr, nullptr);
    if (!frame) return 1;
    RECT client{};
    GetClientRect(frame, &client);
    if (!grid.CreateEx(0, GX_GRID_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, client.right, client.bottom),
                       CWnd::FromHandle(frame), kGridId))
        return 1;
    grid.SetRowCount(3);
    grid.SetColCount(2);
    grid.SetCurrentCell(1, 1);
    ShowWindow(frame, SW_SHOW);
    ::SetFocus(grid.m_hWnd);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    grid.m_hWnd = nullptr;
    return 0;
}
