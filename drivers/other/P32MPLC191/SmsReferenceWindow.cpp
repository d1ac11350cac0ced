// The "Reference" window of the SMS GSM setup dialog: it hosts the field page
// of the other controller of a double-protocol project, through that
// controller's own plug-in loaded for the purpose, and on OK stores the
// chosen address in one of the four reference slots: the other plug-in's
// address member and the neutral address it converts it to.
//
// The window belongs to a thread of its own while the setup dialog waits
// for it; the window layer carries the window itself over to the GUI thread,
// so the waiting dialog keeps the GUI thread's messages moving.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "Sms.h"
#include "SmsProject.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ProtocolNumbers.h"
#include "plcframework/ReferencePage.h"
#include "sNETNODEREC.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/thread.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

namespace plc::sms {
namespace {

constexpr const char* kWindowClass = "DatalogicWndClass";
constexpr const char* kWindowTitle = "Reference";
constexpr int kWindowWidth = 420, kWindowHeight = 210;
constexpr int kOkButton = 23251, kCancelButton = 23252;
constexpr int kPageX = 8, kPageY = 8, kPageWidth = 400, kPageHeight = 142;
constexpr DWORD kWaitStep = 50;
constexpr DWORD kHostedUsage = 0x11300000;
constexpr std::size_t kAddressBytes = 22, kNeutralAt = 32, kBitAt = 47;

using AttachProc = int (*)(_tagDEFIELD*, PageCreateCallback, void*, DWORD);
using InitProc = BOOL (*)(HWND, _tagDEFIELD*, int);
using ConvertProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);

// What the setup dialog's thread and the window's thread share; one
// Reference window exists at a time.
struct ReferenceState {
    std::size_t slot = 0;
    std::atomic<bool> done{true};
    VADDR project = 0;
    HMODULE other = nullptr;
    DLGPROC pageProcedure = nullptr;
    HWND window = nullptr;
    HWND page = nullptr;
    DWORD threadId = 0;
    HGLOBAL field = 0;
    _tagDEFIELD context{};
    uPLCSETUP otherSetup{};
};
ReferenceState g_state;

tagFIELDREC* hostedField() { return win32::resolveAs<tagFIELDREC>(g_state.field); }

template <typename Proc>
Proc otherExport(const char* name) {
    return g_state.other ? reinterpret_cast<Proc>(GetProcAddress(g_state.other, name)) : nullptr;
}

// "p32mplc000.dll" with the driver number over the zeros, from the program
// folder only.
std::string PluginFileName(WORD driver) {
    char name[32];
    std::snprintf(name, sizeof name, "p32mplc%03u.dll", static_cast<unsigned>(driver % 1000));
    return name;
}

HMODULE loadOther(WORD driver) {
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileName(nullptr, program, sizeof program);
    std::string folder(program, length);
    const std::size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return LoadLibrary((folder + PluginFileName(driver)).c_str());
}

INT_PTR CALLBACK hostedPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_state.page = page;
        MoveWindow(page, kPageX, kPageY, kPageWidth, kPageHeight, TRUE);
    }
    return g_state.pageProcedure ? g_state.pageProcedure(page, message, wParam, lParam) : FALSE;
}

int createHostedPage(HINSTANCE module, LPCSTR templateName, HWND, DLGPROC procedure, LPARAM parameter, DWORD) {
    g_state.pageProcedure = procedure;
    HWND page = CreateDialogParam(module, templateName, g_state.window, hostedPageProc, parameter);
    if (page == nullptr) return 0;
    if (const auto init = otherExport<InitProc>("ExpInitFieldControls")) init(page, &g_state.context, 0);
    return 1;
}

HWND addButton(HWND window, const char* text, DWORD style, int x, int id) {
    return CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, 152, 80, 23, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PluginModule(), nullptr);
}

// A field of a controller network belongs to one of its nodes: one the list
// lacks becomes the first node.
void keepNodeInList(tagFIELDREC& field) {
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_state.otherSetup);
    if ((g_state.otherSetup.common.flags & kPlcSetupMultipleControllers) == 0) return;
    sNETNODEREC node;
    if (!ExpGetNetNodeData(&root, TRUE, field.address.record.nodeKey, &node) &&
        ExpGetNetNodeData(&root, FALSE, 0, &node))
        field.address.record.nodeKey = node.nodeId;
}

// Builds the window's contents; the window stays with no page when the
// other plug-in is missing or lacks an export the window needs.
bool buildWindow(HWND window) {
    g_state.window = window;
    const auto other = OtherControllerOf(g_state.project);
    g_state.field = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    tagFIELDREC* field = hostedField();
    if (field == nullptr) return false;
    field->fieldClass = 2;
    field->width = 1;
    std::memcpy(field->address.bytes, state().slots[g_state.slot].data(), kAddressBytes);
    g_state.context = {};
    g_state.context.version = kDeFieldVersion;
    g_state.context.field = g_state.field;
    g_state.context.kindFlags = kHostedUsage;
    if (other) g_state.otherSetup = other->setup;
    g_state.context.nodeSetup = g_state.otherSetup;

    addButton(window, "OK", BS_DEFPUSHBUTTON, 10, kOkButton);
    addButton(window, "Cancel", BS_PUSHBUTTON, 100, kCancelButton);
    if (!other || other->driver == kNoDriver) return true;
    keepNodeInList(*field);
    g_state.other = loadOther(other->driver);
    const auto attach = otherExport<AttachProc>("AttachPLCFieldDialog");
    const bool complete = attach && otherExport<InitProc>("ExpInitFieldControls") &&
                          otherExport<ConvertProc>("ExpConvertAddressProject2PLC");
    if (!complete) return true;
    attach(&g_state.context, createHostedPage, reinterpret_cast<void*>(&TagCheckFunction), 0);
    if (g_state.page) {
        const WPARAM font = static_cast<WPARAM>(SendMessage(g_state.page, WM_GETFONT, 0, 0));
        for (const int id : {kOkButton, kCancelButton})
            if (HWND control = GetDlgItem(window, id)) SendMessage(control, WM_SETFONT, font, TRUE);
    }
    return true;
}

// OK: the page's address and its neutral form into the slot; without the
// other plug-in's page the slot stays.
void confirm() {
    tagFIELDREC* field = hostedField();
    const auto convert = otherExport<ConvertProc>("ExpConvertAddressProject2PLC");
    if (field == nullptr || convert == nullptr || g_state.page == nullptr) return;
    auto& slot = state().slots[g_state.slot];
    std::array<BYTE, kSlotSize> fresh{};
    std::memcpy(fresh.data(), field->address.bytes, kAddressBytes);
    uPLCADR address = field->address;
    BYTE neutral[kBitAt - kNeutralAt] = {};
    convert(neutral, &address, &g_state.otherSetup, fresh.data() + kBitAt, 0, 1);
    std::memcpy(fresh.data() + kNeutralAt, neutral, sizeof neutral);
    slot = fresh;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!buildWindow(window)) {
            g_state.done = true;
            return -1;
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOkButton) confirm();
        if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == kCancelButton) {
            g_state.done = true;
            DestroyWindow(window);
        }
        return 0;
    case WM_CLOSE:
        g_state.done = true;
        DestroyWindow(window);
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
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
    HWND window = CreateWindowEx(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, x, y, kWindowWidth,
                                 kWindowHeight, nullptr, nullptr, PluginModule(), nullptr);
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

}  // namespace

void OpenReference(HWND, const PlcSetupDlgRecord& record, std::size_t slot) {
    if (!g_state.done || slot >= kSlotCount) return;  // one Reference window at a time
    g_state.slot = slot;
    g_state.done = false;
    g_state.project = record.projectValue;
    g_state.page = nullptr;
    g_state.other = nullptr;
    HANDLE thread = CreateThread(nullptr, 0, windowThread, nullptr, 0, &g_state.threadId);
    if (thread == nullptr) {
        g_state.done = true;
        return;
    }
    const auto pump = [] {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    };
    while (!g_state.done) {
        pump();
        if (!g_state.done) Sleep(kWaitStep);
    }
    while (WaitForSingleObject(thread, kWaitStep) == WAIT_TIMEOUT) pump();
    CloseHandle(thread);
    if (g_state.other) FreeLibrary(g_state.other);
    g_state.other = nullptr;
    if (g_state.field) GlobalFree(g_state.field);
    g_state.field = 0;
}

}  // namespace plc::sms
