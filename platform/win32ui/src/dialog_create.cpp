// Making dialogs from templates and running modal ones.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "dialog_internal.h"
#include "dialog_placement.h"
#include "device_context.h"
#include "gui_thread.h"
#include "message_queue.h"
#include "system_procedures.h"

#include "win32/resources.h"
#include "win32ui/menus.h"

namespace win32::ui {
namespace {

const char* systemClassOfAtom(WORD atom) {
    switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

// The class name of a control, "" when nobody registered it.
std::string controlClass(HINSTANCE instance, const NameOrNumber& name) {
    if (name.isNumber()) {
        const char* system = systemClassOfAtom(name.number);
        return system ? system : "";
    }
    const auto found = findClass(instance, name.text);
    return found ? found->name : "";
}

HFONT dialogFont(const DialogTemplate& dialog, bool& owned) {
    owned = false;
    if (!dialog.hasFont) return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT font{};
    font.lfHeight = -MulDiv(dialog.pointSize ? dialog.pointSize : 8, 96, 72);
    font.lfWeight = dialog.weight ? dialog.weight : FW_NORMAL;
    font.lfItalic = dialog.italic;
    font.lfCharSet = dialog.charset ? dialog.charset : DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, dialog.face.c_str(), LF_FACESIZE - 1);
    owned = true;
    return CreateFontIndirect(&font);
}

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
void measureBaseUnits(HFONT font, DialogState& state) {
    const QFontMetrics metrics(qfontOf(font));
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    state.baseUnitX = std::max(1, (alphabet / 26 + 1) / 2);
    state.baseUnitY = std::max(1, metrics.height());
}

RECT toPixels(const DialogState& state, int x, int y, int cx, int cy) {
    return RECT{MulDiv(x, state.baseUnitX, 4), MulDiv(y, state.baseUnitY, 8), MulDiv(cx, state.baseUnitX, 4),
                MulDiv(cy, state.baseUnitY, 8)};
}

// The area a dialog is centred in, when its template asks for that: the
// work area for DS_CENTER; its owner when the template gives no position
// (0,0 or CW_USEDEFAULT), as the class library centres its dialogs.
std::optional<QRect> centringAreaOf(const DialogTemplate& dialog, HWND owner) {
    if (dialog.style & WS_CHILD) return std::nullopt;
    if (dialog.style & DS_CENTER) return workAreaRect();
    const bool unplaced = (dialog.x == 0 && dialog.y == 0) || dialog.x == std::numeric_limits<short>::min();
    if (unplaced) return centringArea(owner);
    return std::nullopt;
}

// As Windows places a dialog: centred as above, else at the template's
// position in the owner's client area (on the screen with DS_ABSALIGN).
QPoint dialogPosition(const DialogTemplate& dialog, HWND owner, const RECT& size, const QSize& outer) {
    if (dialog.style & WS_CHILD) return {size.left, size.top};
    if (const auto area = centringAreaOf(dialog, owner)) return centredIn(*area, outer);
    POINT origin{0, 0};
    if (owner && !(dialog.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    return {origin.x + size.left, origin.y + size.top};
}

// A centred dialog that WM_INITDIALOG resized but did not move (a sheet
// fitting its pages) is centred again at its new size.
void centreAfterInit(HWND handle, const DialogTemplate& dialog, HWND owner, QPoint at) {
    const auto area = centringAreaOf(dialog, owner);
    RECT now{};
    if (!area || !GetWindowRect(handle, &now) || now.left != at.x() || now.top != at.y()) return;
    const QPoint centred = centredIn(*area, QSize(now.right - now.left, now.bottom - now.top));
    if (centred != at)
        SetWindowPos(handle, nullptr, centred.x(), centred.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool createControls(HINSTANCE instance, const DialogTemplate& dialog, HWND handle, HFONT font) {
    DialogState* state = dialogStateOf(handle);
    bool sawDefault = false;
    for (const DialogItemTemplate& item : dialog.items) {
        const std::string className = controlClass(instance, item.className);
        const RECT r = toPixels(*state, item.x, item.y, item.cx, item.cy);
        const std::string title = item.title.isNumber() ? std::string() : item.title.text;
        const void* data = item.creationData.empty() ? nullptr : item.creationData.data();
        const HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), title.c_str(),
                                            item.style | WS_CHILD, r.left, r.top, r.right, r.bottom, handle,
                                            reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance,
                                            const_cast<void*>(data));
        if (!control) return false;
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // A picture named by number: the static (or button) shows that bitmap.
        if (item.title.isNumber()) {
            if (const HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(item.title.number)))
                SendMessage(control, className == "Static" ? STM_SETIMAGE : BM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(bitmap));
        }
        if (className == "Button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && !sawDefault) {
            state->defaultId = static_cast<int>(item.id);
            sawDefault = true;
        }
    }
    return true;
}

void setTabOrder(HWND handle) {
    QWidget* previous = nullptr;
    const Window* dialog = peekWindow(handle);
    if (!dialog) return;
    for (HWND child : dialog->children) {
        const Window* control = peekWindow(child);
        if (!control || !control->widget || !(control->style & WS_TABSTOP)) continue;
        if (previous) QWidget::setTabOrder(previous, control->widget);
        previous = control->widget;
    }
}

bool checkClasses(HINSTANCE instance, const DialogTemplate& dialog) {
    for (const DialogItemTemplate& item : dialog.items) {
        if (!controlClass(instance, item.className).empty()) continue;
        const std::string name = item.className.isNumber() ? "#" + std::to_string(item.className.number) : item.className.text;
        std::fprintf(stderr, "dialog \"%s\": control %u has the class \"%s\", which nobody registered\n",
                     dialog.title.c_str(), static_cast<unsigned>(item.id), name.c_str());
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    return true;
}

}  // namespace

std::optional<DialogTemplate> readDialogTemplate(const void* data, std::size_t limit) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto parsed = parseDialogTemplate({static_cast<const BYTE*>(data), limit});
    if (!parsed) SetLastError(ERROR_DLG_TEMPLATE_INVALID);
    return parsed;
}

std::optional<DialogTemplate> loadDialogTemplate(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResource(instance, name, RT_DIALOG);
    if (!found) return std::nullopt;
    const void* data = LockResource(LoadResource(instance, found));
    return readDialogTemplate(data, SizeofResource(instance, found));
}

namespace {

HMENU templateMenu(HINSTANCE instance, const NameOrNumber& name) {
    if (name.empty()) return nullptr;
    return name.isNumber() ? LoadMenu(instance, MAKEINTRESOURCE(name.number)) : LoadMenu(instance, name.text.c_str());
}

}  // namespace

HWND createDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM param,
                  bool modal) {
    ensureGuiApplication();
    if (!checkClasses(instance, dialog)) return nullptr;
    bool ownsFont = false;
    const HFONT font = dialogFont(dialog, ownsFont);
    DialogState units;
    measureBaseUnits(font, units);
    const RECT size = toPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
    const std::string className = dialog.className.empty() || dialog.className.isNumber() ? "#32770" : dialog.className.text;
    const DWORD style = dialog.style & ~DWORD(WS_VISIBLE);
    // The template's menu is the dialog's menu bar, above the client area the
    // template measures; the window destroys it with itself.
    const HMENU menu = (style & WS_CHILD) ? nullptr : templateMenu(instance, dialog.menu);
    RECT outer{0, 0, size.right, size.bottom};
    if (menu) AdjustWindowRectEx(&outer, style, TRUE, dialog.exStyle);
    const QPoint at = dialogPosition(dialog, parent, size, QSize(outer.right - outer.left, outer.bottom - outer.top));
    // A dialog made to lie in another (DS_CONTROL) takes part in its tab order and keys.
    const DWORD exStyle = dialog.exStyle | ((dialog.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    const HWND handle = CreateWindowEx(exStyle, className.c_str(), dialog.title.c_str(), style, at.x(), at.y(),
                                      outer.right - outer.left, outer.bottom - outer.top, parent, menu, instance, nullptr);
    if (!handle) {
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    DialogState* state = dialogStateOf(handle);
    if (!state) {
        DestroyWindow(handle);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    state->font = font;
    state->ownsFont = ownsFont;
    state->baseUnitX = units.baseUnitX;
    state->baseUnitY = units.baseUnitY;
    state->modal = modal;
    state->procedure = procedure;
    SendMessage(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!createControls(instance, dialog, handle, font)) {
        const DWORD error = GetLastError();
        DestroyWindow(handle);
        SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    setTabOrder(handle);
    if (!(style & WS_CHILD)) noteHowDialogOpened(handle);
    const HWND first = GetNextDlgTabItem(handle, nullptr, FALSE);
    if (SendMessage(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(first)) SetFocus(first);
    if (IsWindow(handle)) centreAfterInit(handle, dialog, parent, at);
    if (IsWindow(handle) && (dialog.style & WS_VISIBLE) && !modal) ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

namespace {

// Dialogs shown modally for a thread other than the GUI thread. Their caller
// waits on its own thread, as on Windows, where each thread runs its own
// modal loop: whichever loop the GUI thread runs serves their messages, so
// neither dialog's end waits for the other's.
struct OtherThreadDialogs {
    std::vector<HWND> shown;  // GUI thread only
    std::mutex mutex;
    std::condition_variable ended;
    unsigned long endings = 0;
};

OtherThreadDialogs& otherThreadDialogs() {
    static auto* dialogs = new OtherThreadDialogs;
    return *dialogs;
}

bool dialogRuns(HWND dialog) {
    const DialogState* state = dialogStateOf(dialog);
    return state && !state->ended;
}

// The dialog's owner loses input while it runs; true when this call took it.
bool beginModal(HWND dialog, HWND owner) {
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    if (!dialogRuns(dialog)) return disableOwner;
    ShowWindow(dialog, SW_SHOW);
    // A new dialog comes up above the windows there are and takes the keys.
    BringWindowToTop(dialog);
    SetActiveWindow(dialog);
    return disableOwner;
}

// Runs a queued test script on the dialog; false when none is queued.
bool runDialogScript(HWND dialog) {
    DialogScript script;
    INT_PTR leftOpen = -2;
    if (!dialogRuns(dialog) || !takeDialogScript(script, leftOpen)) return false;
    DialogPilot pilot(dialog);
    DialogPilot::settle();
    script(pilot);
    DialogPilot::settle();
    if (dialogRuns(dialog)) EndDialog(dialog, leftOpen);
    return true;
}

// `focus` had the keys when the dialog began: as on Windows, they go back to
// it when the owner is active again (a grid the dialog was opened from).
INT_PTR finishModal(HWND dialog, HWND owner, bool ownerDisabled, HWND focus) {
    const DialogState* state = dialogStateOf(dialog);
    const INT_PTR result = state ? state->result : -1;
    if (ownerDisabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (owner && IsWindow(focus) && IsWindowEnabled(focus) && (focus == owner || IsChild(owner, focus))) SetFocus(focus);
    return result;
}

// One message of the dialog's modal loop, wherever that loop runs.
void dispatchDialogMessage(HWND dialog, MSG& message) {
    // The framework's windows see each message first (its modal loop
    // pre-translates, as its message pump does).
    if (win32::filterInput(&message)) return;
    if (!IsDialogMessage(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

HWND otherThreadDialogOf(HWND window) {
    for (const HWND dialog : otherThreadDialogs().shown)
        if (window == dialog || IsChild(dialog, window)) return dialog;
    return nullptr;
}

}  // namespace

INT_PTR runModalDialog(HWND dialog, HWND owner) {
    const HWND focus = GetFocus();
    const bool ownerDisabled = beginModal(dialog, owner);
    runDialogScript(dialog);
    while (dialogRuns(dialog)) {
        MSG message;
        if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            dispatchDialogMessage(dialog, message);
            continue;
        }
        waitForWork();
    }
    return finishModal(dialog, owner, ownerDisabled, focus);
}

INT_PTR runModalDialogForOtherThread(const std::function<HWND()>& create, HWND owner) {
    OtherThreadDialogs& dialogs = otherThreadDialogs();
    bool ownerDisabled = false;
    HWND focus = nullptr;
    std::optional<INT_PTR> scripted;
    const HWND dialog = onGuiThread([&]() -> HWND {
        focus = GetFocus();
        const HWND made = create();
        if (!made) return nullptr;
        ownerDisabled = beginModal(made, owner);
        // A test script drives the dialog where it stands.
        if (runDialogScript(made)) scripted = finishModal(made, owner, ownerDisabled, focus);
        else dialogs.shown.push_back(made);
        return made;
    });
    if (!dialog) return -1;
    if (scripted) return *scripted;
    for (;;) {
        unsigned long seen = 0;
        {
            std::lock_guard lock(dialogs.mutex);
            seen = dialogs.endings;
        }
        if (!onGuiThread([&] { return dialogRuns(dialog); })) break;
        // A dialog destroyed without EndDialog is seen at the next look.
        std::unique_lock lock(dialogs.mutex);
        dialogs.ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return dialogs.endings != seen; });
    }
    return onGuiThread([&] {
        std::erase(dialogs.shown, dialog);
        return finishModal(dialog, owner, ownerDisabled, focus);
    });
}

bool belongsToOtherThreadDialog(HWND window) {
    if (!window || !isGuiThread() || otherThreadDialogs().shown.empty()) return false;
    return otherThreadDialogOf(window) != nullptr;
}

bool serveOtherThreadDialog(MSG& message) {
    if (!belongsToOtherThreadDialog(message.hwnd)) return false;
    const HWND dialog = otherThreadDialogOf(message.hwnd);
    if (!dialog) return false;
    dispatchDialogMessage(dialog, message);
    return true;
}

void noteDialogEnded() {
    OtherThreadDialogs& dialogs = otherThreadDialogs();
    {
        std::lock_guard lock(dialogs.mutex);
        ++dialogs.endings;
    }
    dialogs.ended.notify_all();
}

}  // namespace win32::ui
