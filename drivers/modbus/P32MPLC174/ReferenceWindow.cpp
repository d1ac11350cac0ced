// The fast data transfer's "Reference" window: it hosts the reference page of
// the controller that takes the data (the destination) or of the scanner
// itself (the source), and on OK stores the chosen address, in the
// destination plug-in's own form and as its panel address record, in the
// transfer block of the project.
//
// The window belongs to a thread of its own, as the setup dialog waits for it;
// the window layer carries the window itself over to the GUI thread, so the
// setup dialog keeps the GUI thread's messages moving while it waits.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "Datalogic.h"
#include "TransferProject.h"
#include "mec/PlcSetupDlgRecord.h"
#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ProtocolNumbers.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/thread.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

namespace plc::datalogic {
namespace {

constexpr const char* kWindowClass = "DatalogicWndClass";
constexpr const char* kWindowTitle = "Reference";
constexpr int kWindowWidth = 420, kWindowHeight = 230;
constexpr int kOkButton = 23251, kCancelButton = 23252, kSlaveList = 23253, kSlaveLabel = 23254;
constexpr int kPageX = 8, kPageY = 8, kPageWidth = 400, kPageHeight = 150;
constexpr DWORD kWaitStep = 50;
constexpr int kChoiceDialog = 101, kChooseInternal = 1000, kChooseExternal = 1002, kCurrentDestination = 534;
constexpr const char* kInternalText = "Internal controler, dORO";
constexpr const char* kExternalText = "External controler";
// Usage bits of the hosted page's context.
constexpr DWORD kHostedUsage = 1u << 20 | 1u << 21 | 1u << 24 | 1u << 28;
constexpr std::size_t kPanelRecordBytes = 15, kAddressBytes = 22;

using AttachProc = int (*)(_tagDEFIELD*, PageCreateCallback, void*, DWORD);
using InitProc = BOOL (*)(HWND, _tagDEFIELD*, int);
using ConvertProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);

// The state the setup dialog's thread and the window's thread share; one
// Reference window exists at a time.
struct ReferenceState {
    TransferEntry entry = TransferEntry::Destination;
    std::atomic<bool> done{true};
    VADDR project = 0;
    const PlcSetupDlgRecord* record = nullptr;
    HMODULE destination = nullptr;
    DLGPROC pageProcedure = nullptr;
    HWND window = nullptr;
    HWND page = nullptr;
    DWORD threadId = 0;
    HGLOBAL field = 0;
    _tagDEFIELD context{};
    uPLCSETUP destinationSetup{};
    bool internal = false;
    bool second = false;
};
ReferenceState g_state;

tagFIELDREC* hostedField() { return win32::resolveAs<tagFIELDREC>(g_state.field); }

template <typename Proc>
Proc destinationExport(const char* name) {
    return g_state.destination ? reinterpret_cast<Proc>(GetProcAddress(g_state.destination, name)) : nullptr;
}

// --- the destination choice ----------------------------------------------------------

INT_PTR CALLBACK choiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto project = TransferProject::Of(g_state.project);
        // A block whose destination was never confirmed names none yet.
        const auto chosen = [](const sFASTTRANSFER* b) { return b != nullptr && b->destinationProtocol != 0 ? b : nullptr; };
        const sFASTTRANSFER* block = project ? chosen(project->signedBlock(false)) : nullptr;
        if (block == nullptr && project) block = chosen(project->signedBlock(true));
        std::string text = "Current Destination: ";
        if (block == nullptr) {
            text += "Not yet set";
        } else {
            const bool internal = block->destinationInternal == 1;
            text += internal ? kInternalText : kExternalText;
            const int chosen = internal ? kChooseInternal : kChooseExternal;
            SendDlgItemMessage(dialog, chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            SetFocus(GetDlgItem(dialog, chosen));
        }
        SetDlgItemText(dialog, kCurrentDestination, text.c_str());
        return block == nullptr ? TRUE : FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kChooseInternal) EndDialog(dialog, 1);
        else if (LOWORD(wParam) == kChooseExternal) EndDialog(dialog, 2);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
        return TRUE;
    default:
        return FALSE;
    }
}

// --- choosing the controller ----------------------------------------------------------

// The hosted page's controller: its setup and driver file number; false
// when the project offers none.
bool chooseController(const TransferProject& project, const PlcSetupDlgRecord& record, WORD& driver) {
    if (g_state.entry == TransferEntry::Source) {
        g_state.destinationSetup = *reinterpret_cast<const uPLCSETUP*>(record.plcSetup);
        driver = kScannerDriver;
        return true;
    }
    const auto second = project.secondProtocol();
    const auto internal = project.internalControllerEnabled() ? project.internalController() : std::nullopt;
    const bool secondOther = second && second->protocol != kScannerProtocol;
    bool takeInternal = false;
    if (internal && second) takeInternal = DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kChoiceDialog), nullptr, choiceProc, 0) == 1;
    else takeInternal = internal.has_value();
    if (takeInternal) {
        g_state.internal = true;
        g_state.destinationSetup = *internal->setup;
        driver = internal->driver;
    } else if (secondOther) {
        g_state.second = true;
        g_state.destinationSetup = *second->setup;
        driver = second->driver;
    } else {
        g_state.destinationSetup = *project.firstSetup();
        driver = TransferDriverNumber(project.firstProtocol());
    }
    return driver != kNoDriver;
}

// The destination plug-in, from the program folder only.
HMODULE loadDestination(WORD driver) {
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileName(nullptr, program, sizeof program);
    std::string folder(program, length);
    const std::size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    char name[32];
    std::snprintf(name, sizeof name, "p32mplc%03u.dll", static_cast<unsigned>(driver));
    return LoadLibrary((folder + name).c_str());
}

// --- the hosted page --------------------------------------------------------------------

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
    if (const auto init = destinationExport<InitProc>("ExpInitFieldControls")) init(page, &g_state.context, 0);
    return 1;
}

// --- the slave list --------------------------------------------------------------------

void fillSlaveList(HWND window) {
    HWND list = GetDlgItem(window, kSlaveList);
    if (list == nullptr) return;
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_state.destinationSetup);
    tagFIELDREC* field = hostedField();
    const bool multiple = (g_state.destinationSetup.common.flags & kPlcSetupMultipleControllers) != 0;
    sNETNODEREC node;
    if (!multiple || field == nullptr || !ExpGetNetNodeData(&root, FALSE, 0, &node)) {
        EnableWindow(list, FALSE);
        return;
    }
    for (DWORD index = 0; ExpGetNetNodeData(&root, FALSE, index, &node); ++index) {
        const WORD id = reinterpret_cast<const uPLCSETUP*>(&node)->common.nodeId;
        char text[16];
        std::snprintf(text, sizeof text, id < 10 ? "0%u" : "%u", static_cast<unsigned>(id));
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), node.nodeId);
    }
    if (!ExpGetNetNodeData(&root, TRUE, field->address.record.nodeKey, &node) && ExpGetNetNodeData(&root, FALSE, 0, &node))
        field->address.record.nodeKey = node.nodeId;
    SelectCBItem(list, field->address.record.nodeKey);
}

void slaveChosen(HWND window) {
    HWND list = GetDlgItem(window, kSlaveList);
    tagFIELDREC* field = hostedField();
    if (field == nullptr) return;
    const LONG key = GetCBSelectionData(list);
    sNETNODEREC node;
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_state.destinationSetup);
    if (key >= 0 && ExpGetNetNodeData(&root, TRUE, static_cast<DWORD>(key), &node)) {
        field->address.record.nodeKey = static_cast<WORD>(key);
        if (const auto init = destinationExport<InitProc>("ExpInitFieldControls"))
            init(g_state.page, &g_state.context, 0);
    } else {
        SelectCBItem(list, field->address.record.nodeKey);
    }
}

// --- the window -------------------------------------------------------------------------

HWND addControl(HWND window, const char* type, const char* text, DWORD style, int x, int y, int width, int height,
                int id) {
    return CreateWindowEx(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PluginModule(), nullptr);
}

// Builds the window's contents; false closes it with the block unchanged.
bool buildWindow(HWND window) {
    g_state.window = window;
    const auto project = TransferProject::Of(g_state.project);
    const PlcSetupDlgRecord* record = g_state.record;
    if (!project || record == nullptr) return false;
    bool repaired = false;
    sFASTTRANSFER* block = project->block(repaired);
    if (block == nullptr) return false;
    if (repaired) MessageBox(window, "Incompatible data found in the additional file", "Datalogic", MB_OK | MB_ICONEXCLAMATION);

    g_state.field = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    tagFIELDREC* field = hostedField();
    if (field == nullptr) return false;
    field->fieldClass = 2;
    field->width = 1;
    field->display.numerator = field->display.denominator = 1;
    const BYTE* entry = g_state.entry == TransferEntry::Source ? block->source : block->destination;
    std::memcpy(field->address.bytes, entry, kAddressBytes);
    g_state.context = {};
    g_state.context.version = kDeFieldVersion;
    g_state.context.field = g_state.field;
    g_state.context.kindFlags = kHostedUsage;

    WORD driver = kNoDriver;
    if (!chooseController(*project, *record, driver)) return false;
    g_state.context.nodeSetup = g_state.destinationSetup;

    addControl(window, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 170, 80, 23, kOkButton);
    addControl(window, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, 170, 80, 23, kCancelButton);
    if (!g_state.internal) {
        addControl(window, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 300, 170, 100, 100, kSlaveList);
        addControl(window, "Static", "Slave:", SS_RIGHT, 240, 174, 50, 30, kSlaveLabel);
        fillSlaveList(window);
    }
    g_state.destination = loadDestination(driver);
    const auto attach = destinationExport<AttachProc>("AttachPLCFieldDialog");
    const bool complete = attach && destinationExport<InitProc>("ExpInitFieldControls") &&
                          destinationExport<ConvertProc>("ExpConvertAddressProject2PLC");
    if (!complete) return false;
    attach(&g_state.context, createHostedPage, reinterpret_cast<void*>(&TagCheckFunction), 0);
    if (g_state.page) {
        const WPARAM font = static_cast<WPARAM>(SendMessage(g_state.page, WM_GETFONT, 0, 0));
        for (const int id : {kOkButton, kCancelButton, kSlaveList, kSlaveLabel})
            if (HWND control = GetDlgItem(window, id)) SendMessage(control, WM_SETFONT, font, TRUE);
    }
    return true;
}

// OK: the page's address into the entry, in both forms.
void confirm() {
    const auto project = TransferProject::Of(g_state.project);
    tagFIELDREC* field = hostedField();
    const auto convert = destinationExport<ConvertProc>("ExpConvertAddressProject2PLC");
    bool repaired = false;
    sFASTTRANSFER* block = project ? project->block(repaired) : nullptr;
    if (block == nullptr || field == nullptr || convert == nullptr) return;
    const bool source = g_state.entry == TransferEntry::Source;
    BYTE panel[32] = {};
    BYTE bit = 0;
    uPLCADR address = field->address;
    convert(panel, &address, &g_state.destinationSetup, &bit, 0, 1);
    std::memcpy(source ? block->source : block->destination, field->address.bytes, kAddressBytes);
    std::memcpy(source ? block->sourcePanel : block->destinationPanel, panel, kPanelRecordBytes);
    (source ? block->sourceBit : block->destinationBit) = bit;
    if (!source) {
        block->destinationProtocol = g_state.second ? 1 : 2;
        block->destinationInternal = g_state.internal ? 1 : 0;
    }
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
        switch (LOWORD(wParam)) {
        case kOkButton:
            confirm();
            g_state.done = true;
            DestroyWindow(window);
            return 0;
        case kCancelButton:
            g_state.done = true;
            DestroyWindow(window);
            return 0;
        case kSlaveList:
            if (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_SELENDOK) slaveChosen(window);
            return 0;
        default:
            return 0;
        }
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
    HWND window = CreateWindowEx(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, x, y, kWindowWidth, kWindowHeight,
                                 nullptr, nullptr, PluginModule(), nullptr);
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

bool DestinationOffered(HWND dialog, const PlcSetupDlgRecord& record) {
    const auto project = TransferProject::Of(record.projectValue);
    if (project && (project->secondProtocol() || project->internalControllerEnabled())) return true;
    MessageBox(dialog,
               "The panel is not configured to support the 'destination' yet!\n\rYou might find it neccessary to exit "
               "the Controller Setup (by clicking OK buttons)\n\rand/or to setup and save the project for settings to "
               "take efect.\n\rThen you can return and try again",
               "Problem found", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void ChooseTransferAddress(HWND, PlcSetupDlgRecord& record, TransferEntry entry) {
    if (!g_state.done) return;  // one Reference window at a time
    g_state.entry = entry;
    g_state.done = false;
    g_state.project = record.projectValue;
    g_state.record = &record;
    g_state.internal = g_state.second = false;
    g_state.page = nullptr;
    HANDLE thread = CreateThread(nullptr, 0, windowThread, nullptr, 0, &g_state.threadId);
    if (thread == nullptr) {
        g_state.done = true;
        return;
    }
    // The window lives on the GUI thread: keep its messages moving while
    // waiting, and until the window's thread has ended too, as its last calls
    // (showing a window that OK already closed) are carried out on this thread.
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
    if (g_state.destination) FreeLibrary(g_state.destination);
    g_state.destination = nullptr;
    if (g_state.field) GlobalFree(g_state.field);
    g_state.field = 0;
}

}  // namespace plc::datalogic
