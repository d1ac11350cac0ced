#include "plcframework/HostedReference.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/thread.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"

namespace plc::hosted {
namespace {

constexpr const char* kWindowClass = "DatalogicWndClass";
constexpr const char* kWindowTitle = "Reference";
constexpr DWORD kWaitStep = 50;

using AttachProc = int (*)(_tagDEFIELD*, PageCreateCallback, void*, DWORD);
using InitProc = BOOL (*)(HWND, _tagDEFIELD*, int);
using ConvertProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);

// What the setup dialog's thread and the window's thread share.
struct State {
    const Window* window = nullptr;
    std::atomic<bool> done{true};
    HMODULE plugin = nullptr;
    DLGPROC pageProcedure = nullptr;
    HWND frame = nullptr;
    HWND page = nullptr;
    DWORD threadId = 0;
    HGLOBAL field = 0;
    _tagDEFIELD context{};
    std::vector<int> controls;  // the window's own controls
};
State g_state;

template <typename Proc>
Proc pluginExport(const char* name) {
    return g_state.plugin ? reinterpret_cast<Proc>(GetProcAddress(g_state.plugin, name)) : nullptr;
}

// "p32mplc000.dll" with the driver number over the zeros, from the program
// folder only.
HMODULE loadPlugin(WORD driver) {
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileName(nullptr, program, sizeof program);
    std::string folder(program, length);
    const std::size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    char name[32];
    std::snprintf(name, sizeof name, "p32mplc%03u.dll", static_cast<unsigned>(driver % 1000));
    return LoadLibrary((folder + name).c_str());
}

INT_PTR CALLBACK hostedPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const WindowLayout& l = g_state.window->layout;
        g_state.page = page;
        MoveWindow(page, l.pageX, l.pageY, l.pageWidth, l.pageHeight, TRUE);
    }
    return g_state.pageProcedure ? g_state.pageProcedure(page, message, wParam, lParam) : FALSE;
}

int createHostedPage(HINSTANCE module, LPCSTR templateName, HWND, DLGPROC procedure, LPARAM parameter, DWORD) {
    g_state.pageProcedure = procedure;
    HWND page = CreateDialogParam(module, templateName, g_state.frame, hostedPageProc, parameter);
    if (page == nullptr) return 0;
    RefreshPage();
    return 1;
}

bool prepareField() {
    g_state.field = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    tagFIELDREC* field = Field();
    if (field == nullptr) return false;
    field->fieldClass = 2;
    field->width = 1;
    g_state.context = {};
    g_state.context.version = kDeFieldVersion;
    g_state.context.field = g_state.field;
    g_state.context.kindFlags = g_state.window->usage;
    return true;
}

void close(HWND window) {
    g_state.done = true;
    DestroyWindow(window);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        g_state.frame = window;
        if (!prepareField() || !g_state.window->build(window)) {
            g_state.done = true;
            return -1;
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOkButton) {
            if (g_state.window->confirm) g_state.window->confirm();
            close(window);
        } else if (LOWORD(wParam) == kCancelButton) {
            close(window);
        } else if (g_state.window->command) {
            g_state.window->command(window, LOWORD(wParam), HIWORD(wParam));
        }
        return 0;
    case WM_CLOSE:
        close(window);
        return 0;
    case WM_DESTROY:
        g_state.done = true;
        PostThreadMessage(g_state.threadId, WM_QUIT, 0, 0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

DWORD WINAPI windowThread(LPVOID) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = PluginModule();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClass(&windowClass);
    const WindowLayout& l = g_state.window->layout;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - l.width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - l.height) / 2;
    HWND window = CreateWindowEx(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, x, y, l.width, l.height, nullptr,
                                 nullptr, PluginModule(), nullptr);
    if (window == nullptr) {
        g_state.done = true;
        return 0;
    }
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return 0;
}

void pump() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

}  // namespace

bool IsOpen() { return !g_state.done; }

tagFIELDREC* Field() { return win32::resolveAs<tagFIELDREC>(g_state.field); }
_tagDEFIELD& Context() { return g_state.context; }
HWND Page() { return g_state.page; }

void RefreshPage() {
    if (const auto init = pluginExport<InitProc>("ExpInitFieldControls"); init && g_state.page)
        init(g_state.page, &g_state.context, 0);
}

bool HostPage(HWND window, WORD driver) {
    g_state.plugin = loadPlugin(driver);
    const auto attach = pluginExport<AttachProc>("AttachPLCFieldDialog");
    const bool complete = attach && pluginExport<InitProc>("ExpInitFieldControls") &&
                          pluginExport<ConvertProc>("ExpConvertAddressProject2PLC");
    if (!complete) return false;
    attach(&g_state.context, createHostedPage, reinterpret_cast<void*>(&TagCheckFunction), 0);
    UseThePagesFont(window);
    return true;
}

bool ConvertToPanel(BYTE* panel, BYTE* bit, const uPLCSETUP& setup) {
    tagFIELDREC* field = Field();
    const auto convert = pluginExport<ConvertProc>("ExpConvertAddressProject2PLC");
    if (field == nullptr || convert == nullptr) return false;
    uPLCADR address = field->address;
    uPLCSETUP copy = setup;
    convert(panel, &address, &copy, bit, 0, 1);
    return true;
}

HWND AddControl(HWND window, const char* type, const char* text, DWORD style, int x, int y, int width, int height,
                int id) {
    g_state.controls.push_back(id);
    return CreateWindowEx(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PluginModule(), nullptr);
}

void AddButtons(HWND window, int y) {
    AddControl(window, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, y, 80, 23, kOkButton);
    AddControl(window, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, y, 80, 23, kCancelButton);
}

void UseThePagesFont(HWND window) {
    if (g_state.page == nullptr) return;
    const WPARAM font = static_cast<WPARAM>(SendMessage(g_state.page, WM_GETFONT, 0, 0));
    for (const int id : g_state.controls)
        if (HWND control = GetDlgItem(window, id)) SendMessage(control, WM_SETFONT, font, TRUE);
}

void Run(const Window& window) {
    if (!g_state.done || window.build == nullptr) return;
    g_state.window = &window;
    g_state.done = false;
    g_state.page = nullptr;
    g_state.plugin = nullptr;
    g_state.controls.clear();
    HANDLE thread = CreateThread(nullptr, 0, windowThread, nullptr, 0, &g_state.threadId);
    if (thread == nullptr) {
        g_state.done = true;
        return;
    }
    // Until the window's thread has ended too: its last calls (showing a
    // window that OK already closed) are carried out on this thread.
    while (!g_state.done) {
        pump();
        if (!g_state.done) Sleep(kWaitStep);
    }
    while (WaitForSingleObject(thread, kWaitStep) == WAIT_TIMEOUT) pump();
    CloseHandle(thread);
    if (g_state.plugin) FreeLibrary(g_state.plugin);
    g_state.plugin = nullptr;
    if (g_state.field) GlobalFree(g_state.field);
    g_state.field = 0;
}

}  // namespace plc::hosted
