// A small program of the window layer for the real-input tests: a frame with
// a canvas that tracks a drag with the capture in its own message loop, a
// subclassed edit, a tree view and a list view, an accelerator, a message
// box and a modal dialog with a plain and a subclassed edit, which opens a
// second one; a centred dialog; a question and a progress window that two
// other threads show at once, as the card program's operation and its
// progress thread do; a dialog that the dialog keys move through; and two
// pads that pass every click to the default procedure, one of a class that
// asks for double clicks and one of a class that does not. It
// writes what its windows received, one line each, to the log file
// named on its command line, so a test that drives it through the X server
// can tell what reached which window and how often.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "win32ui/accelerators.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/input.h"
#include "win32ui/windows.h"

#include "probe_ids.h"

namespace {

constexpr int kCanvasId = 10;
constexpr int kEditId = 11;
constexpr int kTreeId = 12;
constexpr int kListId = 13;
constexpr int kAskId = 14;
constexpr int kSettingsId = 15;
constexpr int kListBoxId = 16;
constexpr WORD kShortcutCommand = 100;
constexpr WORD kCentredCommand = 101;
constexpr WORD kThreadsCommand = 102;
constexpr WORD kKeysCommand = 103;
constexpr WORD kTipCommand = 104;
constexpr WORD kPlacedTipCommand = 105;
constexpr LPARAM kAskedByWorker = 1;

FILE* logFile = nullptr;
HWND frame = nullptr;
HWND canvas = nullptr;
HWND edit = nullptr;
HWND tree = nullptr;
HWND list = nullptr;
HWND listBox = nullptr;
HWND tip = nullptr;
HWND plainPad = nullptr;
HWND doublePad = nullptr;
WNDPROC editProcedure = nullptr;
WNDPROC dialogEditProcedure = nullptr;
int canvasPaints = 0;
std::mutex logMutex;
std::atomic<bool> workerAsked = false;
std::atomic<HWND> progressWindow = nullptr;

// Other threads note too.
void note(const std::string& line) {
    std::lock_guard lock(logMutex);
    if (!logFile) return;
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

std::string number(long value) { return std::to_string(value); }

// The tracking loop a drag runs, as the trackers of the suite do: it waits
// in GetMessage for the moves and the release, with the capture held.
void trackDrag(HWND window, LPARAM start) {
    SetCapture(window);
    int moves = 0;
    POINT last{GET_X_LPARAM(start), GET_Y_LPARAM(start)};
    MSG message;
    bool ended = false;
    while (!ended && GetMessage(&message, nullptr, 0, 0)) {
        switch (message.message) {
        case WM_MOUSEMOVE:
            ++moves;
            last = POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            break;
        case WM_LBUTTONUP:
            last = POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            ended = true;
            break;
        default: DispatchMessage(&message); break;
        }
    }
    const bool held = GetCapture() == window;
    ReleaseCapture();
    note("drag from " + number(GET_X_LPARAM(start)) + "," + number(GET_Y_LPARAM(start)) + " to " + number(last.x) +
         "," + number(last.y) + " moves " + std::string(moves > 0 ? "seen" : "none") + " capture " +
         (held ? "held" : "lost"));
}

LRESULT CALLBACK canvasProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(window);
        trackDrag(window, lParam);
        return 0;
    case WM_CAPTURECHANGED: note("capture changed"); return 0;
    case WM_KEYDOWN: note("canvas keydown " + number(static_cast<long>(wParam))); return 0;
    case WM_CHAR: note("canvas char " + number(static_cast<long>(wParam))); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const HBRUSH brush = CreateSolidBrush(RGB(200, 220, 255));
        FillRect(dc, &client, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        EndPaint(window, &paint);
        note("canvas paint " + number(++canvasPaints));
        return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

std::string nameOf(HWND window) {
    if (window == edit) return "edit";
    if (window == tree) return "tree";
    if (window == list) return "list";
    if (window == listBox) return "listbox";
    if (window == canvas) return "canvas";
    return "other";
}

// The pads note their left button's messages and leave them, as most
// windows do, to the default procedure.
LRESULT CALLBACK padProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* pad = window == plainPad ? "plainpad " : "doublepad ";
    if (message == WM_LBUTTONDOWN) note(std::string(pad) + "down");
    if (message == WM_LBUTTONUP) note(std::string(pad) + "up");
    if (message == WM_LBUTTONDBLCLK) note(std::string(pad) + "dblclk");
    return DefWindowProc(window, message, wParam, lParam);
}

// A menu request: whose it is (wParam) and whether it came from the keyboard
// (-1,-1) or the pointer (a point on the screen).
std::string contextMenuOf(WPARAM wParam, LPARAM lParam) {
    const bool keyboard = GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1;
    return nameOf(reinterpret_cast<HWND>(wParam)) + (keyboard ? " keyboard" : " pointer");
}

// The edit's subclass lets every key through and notes the characters and
// the menu requests that reach the edit.
LRESULT CALLBACK editSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) note("edit char " + number(static_cast<long>(wParam)));
    if (message == WM_CONTEXTMENU) note("edit sees contextmenu " + contextMenuOf(wParam, lParam));
    return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

std::string windowText(HWND window) {
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string enabled(HWND window) { return IsWindowEnabled(window) ? "enabled" : "disabled"; }

// Where the middle of a dialog's button lies in the dialog's client area.
void noteButton(const std::string& name, HWND dialog, int id) {
    RECT button{};
    GetWindowRect(GetDlgItem(dialog, id), &button);
    POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ScreenToClient(dialog, &middle);
    note("where " + name + " " + number(middle.x) + "," + number(middle.y));
}

// The question, from the settings dialog or from a worker thread: where its
// OK button lies, and what its owners are like while it runs.
INT_PTR CALLBACK questionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        if (lParam == kAskedByWorker) {
            SetWindowText(dialog, "Probe Worker Question");
            workerAsked = true;
            return TRUE;
        }
        noteButton("question-ok", dialog, IDOK);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (const HWND owner = GetWindow(dialog, GW_OWNER))
                note("question answered frame " + enabled(frame) + " settings " + enabled(owner));
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK plainProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return FALSE;
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

INT_PTR CALLBACK progressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) progressWindow = dialog;
    return plainProcedure(dialog, message, wParam, lParam);
}

// As the card program runs a download: the operation's thread asks its
// question while the progress thread shows its window, each modal on its
// own thread; the operation ends the progress window when it is done.
void askFromThreads() {
    workerAsked = false;
    progressWindow = nullptr;
    static std::atomic<bool> progressEnded;
    progressEnded = false;
    std::thread([] {
        while (!workerAsked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_PROGRESS), nullptr, &progressProcedure, 0);
        progressEnded = true;
        note("progress ended");
    }).detach();
    std::thread([] {
        const INT_PTR answer = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_QUESTION), nullptr,
                                              &questionProcedure, kAskedByWorker);
        note("worker answer " + number(static_cast<long>(answer)));
        while (!progressEnded) {
            if (const HWND window = progressWindow) PostMessage(window, WM_COMMAND, IDOK, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        note("worker done");
    }).detach();
}

// The dialog's offset edit is subclassed as the suite's masked edits are:
// it sees every character before the edit takes it.
LRESULT CALLBACK dialogEditSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) note("dialog offset char " + number(static_cast<long>(wParam)));
    return CallWindowProc(dialogEditProcedure, window, message, wParam, lParam);
}

INT_PTR CALLBACK settingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        const HWND offset = GetDlgItem(dialog, IDC_PROBE_OFFSET);
        dialogEditProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(offset, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&dialogEditSubclass)));
        // The template's position (10,10) in pixels, which the dialog keeps
        // from its owner's client area.
        RECT position{10, 10, 0, 0};
        MapDialogRect(dialog, &position);
        note("where settings-offset " + number(position.left) + "," + number(position.top));
        noteButton("settings-ok", dialog, IDOK);
        noteButton("settings-more", dialog, IDC_PROBE_MORE);
        return TRUE;  // the first edit takes the focus
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PROBE_MORE) {
            const INT_PTR answer = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_QUESTION), dialog,
                                                  &questionProcedure, 0);
            note("question answer " + number(static_cast<long>(answer)) + " frame " + enabled(frame) +
                 " settings " + enabled(dialog));
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            note("dialog ok name=" + windowText(GetDlgItem(dialog, IDC_PROBE_NAME)) +
                 " offset=" + windowText(GetDlgItem(dialog, IDC_PROBE_OFFSET)));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            note("dialog cancel");
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// The keys dialog's texts in one line; a line break of the notes shows as '|'.
std::string keysDialogState(HWND dialog) {
    std::string notes;
    for (char c : windowText(GetDlgItem(dialog, IDC_KEYS_NOTES)))
        if (c != '\r') notes += c == '\n' ? '|' : c;
    const char* colour = IsDlgButtonChecked(dialog, IDC_KEYS_RED)     ? "red"
                         : IsDlgButtonChecked(dialog, IDC_KEYS_GREEN) ? "green"
                         : IsDlgButtonChecked(dialog, IDC_KEYS_BLUE)  ? "blue"
                                                                      : "none";
    return "first=" + windowText(GetDlgItem(dialog, IDC_KEYS_FIRST)) +
           " unstopped=" + windowText(GetDlgItem(dialog, IDC_KEYS_UNSTOPPED)) +
           " disabled=" + windowText(GetDlgItem(dialog, IDC_KEYS_DISABLED)) +
           " second=" + windowText(GetDlgItem(dialog, IDC_KEYS_SECOND)) + " colour=" + colour + " notes=" + notes;
}

// Each of its buttons ends the dialog with its own id and notes the texts.
INT_PTR CALLBACK keysProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_KEYS_FIRST, "one");
        SetDlgItemText(dialog, IDC_KEYS_UNSTOPPED, "skip");
        SetDlgItemText(dialog, IDC_KEYS_DISABLED, "off");
        SetDlgItemText(dialog, IDC_KEYS_SECOND, "two");
        CheckRadioButton(dialog, IDC_KEYS_RED, IDC_KEYS_BLUE, IDC_KEYS_RED);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) != BN_CLICKED || (id != IDOK && id != IDCANCEL && id != IDC_KEYS_APPLY)) return FALSE;
        note("keys end " + number(id) + " " + keysDialogState(dialog));
        EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

std::string itemText(HTREEITEM item) {
    char text[64] = {};
    TVITEM data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = sizeof text;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

std::string selectedTreeText() {
    const auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return item ? itemText(item) : "(none)";
}

LRESULT onNotify(const NMHDR& header) {
    const std::string from = header.idFrom == kTreeId ? "tree" : header.idFrom == kListId ? "list" : "other";
    switch (header.code) {
    case NM_DBLCLK:
        note(from + " dblclk " + (header.idFrom == kTreeId ? selectedTreeText()
                                                           : number(static_cast<long>(SendMessage(
                                                                 list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                                 LVNI_SELECTED)))));
        return 0;
    case NM_RCLICK: note(from + " rclick"); return 0;
    case NM_RETURN: note(from + " return"); return 0;
    case TVN_BEGINLABELEDIT: note("tree begin label edit"); return TRUE;  // refused: the test only counts it
    case TVN_ITEMEXPANDED: {
        const auto& change = reinterpret_cast<const NMTREEVIEW&>(header);
        note(std::string("tree ") + (change.action == TVE_EXPAND ? "expanded " : "collapsed ") +
             itemText(change.itemNew.hItem));
        return 0;
    }
    default: return 0;
    }
}

HTREEITEM addTreeItem(HTREEITEM parent, const char* name) {
    TVINSERTSTRUCT item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT;
    item.item.pszText = const_cast<char*>(name);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

HTREEITEM betaItem = nullptr;

// Beta has a child, so a double click on it opens it.
void fillTree() {
    addTreeItem(TVI_ROOT, "Alpha");
    betaItem = addTreeItem(TVI_ROOT, "Beta");
    addTreeItem(betaItem, "Beta child");
    addTreeItem(TVI_ROOT, "Gamma");
}

// Where a row lies depends on the style's fonts: the probe tells the test
// the middle of a row's text in the frame's client coordinates.
void noteWhere(const std::string& name, HWND control, RECT rect) {
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MapWindowPoints(control, frame, &middle, 1);
    note("where " + name + " " + number(middle.x) + "," + number(middle.y));
}

void noteRows() {
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = betaItem;
    if (SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) noteWhere("Beta", tree, rect);
    RECT row{};
    row.left = LVIR_LABEL;
    if (SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row))) noteWhere("Two", list, row);
    RECT line{};
    if (SendMessage(listBox, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line)) != LB_ERR) noteWhere("South", listBox, line);
}

void fillList() {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<char*>("Name");
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (const char* name : {"One", "Two", "Three"}) {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = row++;
        item.pszText = const_cast<char*>(name);
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void createChildren(HWND window) {
    const HINSTANCE instance = nullptr;
    canvas = CreateWindowEx(0, "ProbeCanvas", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 280, 200, window,
                            reinterpret_cast<HMENU>(kCanvasId), instance, nullptr);
    edit = CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 220,
                          280, 24, window, reinterpret_cast<HMENU>(kEditId), instance, nullptr);
    editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editSubclass)));
    tree = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                          WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                          300, 10, 280, 150, window, reinterpret_cast<HMENU>(kTreeId), instance, nullptr);
    fillTree();
    list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 300,
                          170, 280, 120, window, reinterpret_cast<HMENU>(kListId), instance, nullptr);
    fillList();
    listBox = CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 190,
                             250, 100, 40, window, reinterpret_cast<HMENU>(kListBoxId), instance, nullptr);
    for (const char* name : {"North", "South"})
        SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    CreateWindowEx(0, "BUTTON", "Ask", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 260, 80, 28, window,
                   reinterpret_cast<HMENU>(kAskId), instance, nullptr);
    CreateWindowEx(0, "BUTTON", "Settings", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 260, 80, 28, window,
                   reinterpret_cast<HMENU>(kSettingsId), instance, nullptr);
    plainPad = CreateWindowEx(0, "ProbePlainPad", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 300, 130, 40, window,
                              nullptr, instance, nullptr);
    doublePad = CreateWindowEx(0, "ProbeDoublePad", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 160, 300, 130, 40, window,
                               nullptr, instance, nullptr);
}

// A tip as the views show theirs: a hidden tool pop-up owned by the frame,
// placed and shown without activation over the window the user works in,
// by ShowWindow or by the placement itself.
void showTip(HWND owner, bool byPlacement) {
    if (!tip)
        tip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ProbeTip", "Probe Tip", WS_POPUP | WS_BORDER, 0, 0, 1,
                             1, owner, nullptr, nullptr, nullptr);
    RECT frameRect;
    GetWindowRect(owner, &frameRect);
    ShowWindow(tip, SW_HIDE);
    const UINT placed = byPlacement ? SWP_SHOWWINDOW : 0;
    SetWindowPos(tip, nullptr, frameRect.left + 60, frameRect.top + 80, 120, 24,
                 SWP_NOACTIVATE | SWP_NOZORDER | placed);
    if (!byPlacement) ShowWindow(tip, SW_SHOWNOACTIVATE);
    note("tip shown");
}

LRESULT CALLBACK tipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) note("tip char " + number(static_cast<long>(wParam)));
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: createChildren(window); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kShortcutCommand) note("shortcut command");
        if (LOWORD(wParam) == kKeysCommand)
            note("keys result " + number(static_cast<long>(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_KEYS),
                                                                           window, &keysProcedure, 0))));
        if (LOWORD(wParam) == kAskId) {
            const int answer = MessageBox(window, "Keep going?", "Probe question", MB_YESNOCANCEL);
            note("message box answer " + number(answer));
        }
        if (LOWORD(wParam) == kSettingsId) {
            DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_SETTINGS), window, &settingsProcedure, 0);
            note("settings ended frame " + enabled(window));
        }
        if (LOWORD(wParam) == kCentredCommand) {
            DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_PROBE_CENTRED), window, &plainProcedure, 0);
            note("centred ended");
        }
        if (LOWORD(wParam) == kThreadsCommand) askFromThreads();
        if (LOWORD(wParam) == kTipCommand || LOWORD(wParam) == kPlacedTipCommand)
            showTip(window, LOWORD(wParam) == kPlacedTipCommand);
        return 0;
    case WM_NOTIFY: return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU: note("contextmenu " + contextMenuOf(wParam, lParam)); return 0;
    case WM_CLOSE:
        note("close edit text=" + windowText(edit));
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

void registerClasses() {
    WNDCLASS frameClass{};
    frameClass.style = CS_DBLCLKS;
    frameClass.lpfnWndProc = &frameProcedure;
    frameClass.lpszClassName = "ProbeFrame";
    RegisterClass(&frameClass);
    WNDCLASS canvasClass{};
    canvasClass.lpfnWndProc = &canvasProcedure;
    canvasClass.lpszClassName = "ProbeCanvas";
    RegisterClass(&canvasClass);
    WNDCLASS tipClass{};
    tipClass.lpfnWndProc = &tipProcedure;
    tipClass.lpszClassName = "ProbeTip";
    RegisterClass(&tipClass);
    WNDCLASS padClass{};
    padClass.lpfnWndProc = &padProcedure;
    padClass.lpszClassName = "ProbePlainPad";
    RegisterClass(&padClass);
    padClass.style = CS_DBLCLKS;
    padClass.lpszClassName = "ProbeDoublePad";
    RegisterClass(&padClass);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    logFile = std::fopen(argv[1], "w");
    if (!logFile) return 2;
    win32::ensureGuiApplication();
    InitCommonControls();
    registerClasses();
    frame = CreateWindowEx(0, "ProbeFrame", "Input Probe", WS_OVERLAPPEDWINDOW, 40, 40, 600, 380, nullptr, nullptr,
                           nullptr, nullptr);
    ACCEL shortcuts[] = {{FVIRTKEY | FCONTROL, 'K', kShortcutCommand},
                         {FVIRTKEY | FCONTROL, 'D', kCentredCommand},
                         {FVIRTKEY | FCONTROL, 'W', kThreadsCommand},
                         {FVIRTKEY | FCONTROL, 'J', kKeysCommand},
                         {FVIRTKEY | FCONTROL, 'T', kTipCommand},
                         {FVIRTKEY | FCONTROL, 'Y', kPlacedTipCommand}};
    const HACCEL accelerators = CreateAcceleratorTable(shortcuts, 6);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    noteRows();
    note("ready");
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        if (TranslateAccelerator(frame, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    DestroyAcceleratorTable(accelerators);
    note("exit");
    std::fclose(logFile);
    return 0;
}
