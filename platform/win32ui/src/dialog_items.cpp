// The functions that address a dialog's controls by id.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "dialog_internal.h"
#include "system_procedures.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

bool isTabStop(HWND handle) {
    const Window* window = peekWindow(handle);
    return window && (window->style & WS_TABSTOP) && IsWindowVisible(handle) && IsWindowEnabled(handle);
}

// Reads a whole number the way GetDlgItemInt does: blanks around it, an
// optional minus sign when signed, digits only, and no overflow.
bool parseInteger(const std::string& text, bool isSigned, long long& value) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && text[at] == '-' && isSigned) {
        negative = true;
        ++at;
    }
    std::size_t digits = 0;
    value = 0;
    const long long limit = isSigned ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX) : UINT_MAX;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        if (value > limit) return false;
        ++at;
        ++digits;
    }
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (!digits || at != text.size()) return false;
    if (negative) value = -value;
    return true;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" HWND GetDlgItem(HWND dialog, int id) {
    const Window* window = findWindow(dialog);
    if (!window) return nullptr;
    for (HWND child : window->children) {
        const Window* control = peekWindow(child);
        if (control && static_cast<int>(control->id) == id) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

extern "C" int GetDlgCtrlID(HWND handle) {
    const Window* window = findWindow(handle);
    return window && window->isChild() ? static_cast<int>(window->id) : 0;
}

extern "C" LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

extern "C" BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

extern "C" UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
    if (text && size > 0) text[0] = '\0';
    const HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowText(control, text, size)) : 0;
}

extern "C" BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

extern "C" UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    const HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLength(control), 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    long long value = 0;
    if (!parseInteger(text, isSigned, value)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

extern "C" BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

extern "C" UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

extern "C" BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!findWindow(dialog)) return FALSE;
    for (int id = firstId; id <= lastId; ++id)
        if (const HWND control = GetDlgItem(dialog, id))
            SendMessage(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

namespace {

// The controls in tab order: a child with WS_EX_CONTROLPARENT (a property
// page, a form) stands for its own controls.
void collectTabOrder(HWND parent, std::vector<HWND>& order) {
    const Window* window = peekWindow(parent);
    if (!window) return;
    for (HWND child : window->children) {
        const Window* inner = peekWindow(child);
        if (inner && (inner->exStyle & WS_EX_CONTROLPARENT) && IsWindowVisible(child) && IsWindowEnabled(child))
            collectTabOrder(child, order);
        else
            order.push_back(child);
    }
}

}  // namespace

extern "C" HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const Window* window = findWindow(dialog);
    if (!window) return nullptr;
    std::vector<HWND> order;
    collectTabOrder(dialog, order);
    if (order.empty()) return nullptr;
    if (previous) std::reverse(order.begin(), order.end());
    const auto at = std::find(order.begin(), order.end(), control);
    const std::size_t count = order.size();
    const std::size_t start = at == order.end() ? count - 1 : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        const HWND candidate = order[(start + step) % count];
        if (isTabStop(candidate)) return candidate;
    }
    return control && IsChild(dialog, control) ? control : nullptr;
}

extern "C" HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!findWindow(dialog) || !IsChild(dialog, control)) return nullptr;
    // The group lies among the control's siblings: on a property page these
    // are the page's controls, not the sheet's.
    const Window* parent = peekWindow(GetParent(control));
    if (!parent) return nullptr;
    const auto& children = parent->children;
    const auto at = std::find(children.begin(), children.end(), control);
    if (at == children.end()) return control;
    // The group: from the last WS_GROUP at or before the control up to the next WS_GROUP.
    auto first = at;
    while (first != children.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP)) --first;
    auto last = at + 1;
    while (last != children.end() && !(GetWindowLong(*last, GWL_STYLE) & WS_GROUP)) ++last;
    std::vector<HWND> group(first, last);
    if (previous) std::reverse(group.begin(), group.end());
    const std::size_t index = static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (std::size_t step = 1; step <= group.size(); ++step) {
        const HWND candidate = group[(index + step) % group.size()];
        if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) return candidate;
    }
    return control;
}

extern "C" BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const DialogState* state = dialogStateOf(dialog);
    if (!state || !rect) return FALSE;
    rect->left = MulDiv(rect->left, state->baseUnitX, 4);
    rect->right = MulDiv(rect->right, state->baseUnitX, 4);
    rect->top = MulDiv(rect->top, state->baseUnitY, 8);
    rect->bottom = MulDiv(rect->bottom, state->baseUnitY, 8);
    return TRUE;
}

extern "C" LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

namespace {

bool isArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

LRESULT dialogCodeOf(HWND control, MSG* message) {
    return SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message));
}

// The focus given by the dialog manager: an edit reached so has its text
// selected whole, ready to be typed over.
void focusDialogItem(HWND control) {
    SetFocus(control);
    showKeyboardCues(control);
    if (dialogCodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

// The character after a lone '&' of a control's text, 0 when it has none.
char mnemonicOf(HWND control) {
    const Window* window = peekWindow(control);
    if (!window || (window->kind == Kind::Static && (window->style & SS_NOPREFIX))) return 0;
    if (window->kind != Kind::Static && window->kind != Kind::Button) return 0;
    const std::string& text = window->text;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&') continue;
        if (text[at + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
        ++at;
    }
    return 0;
}

// The control a mnemonic names, searched from the one after the focus round
// the dialog: a label (or a group box) stands for the control after it.
HWND mnemonicTarget(HWND dialog, HWND focus, char character) {
    std::vector<HWND> order;
    collectTabOrder(dialog, order);
    const auto at = std::find(order.begin(), order.end(), focus);
    const std::size_t count = order.size();
    const std::size_t start = at == order.end() ? count - 1 : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t index = (start + step) % count;
        const HWND control = order[index];
        if (!IsWindowVisible(control) || mnemonicOf(control) != character) continue;
        if (!(dialogCodeOf(control, nullptr) & DLGC_STATIC)) return IsWindowEnabled(control) ? control : nullptr;
        for (std::size_t next = index + 1; next < count; ++next) {
            const HWND after = order[next];
            if (IsWindowVisible(after) && IsWindowEnabled(after) && !(dialogCodeOf(after, nullptr) & DLGC_STATIC))
                return after;
        }
        return nullptr;
    }
    return nullptr;
}

// A mnemonic moves the focus to its control; a button is pressed too (a
// push button without taking the focus), as on Windows.
bool handleMnemonic(HWND dialog, const MSG& message) {
    const char character = static_cast<char>(std::tolower(static_cast<unsigned char>(message.wParam)));
    if (!std::isalnum(static_cast<unsigned char>(character))) return false;
    const HWND target = mnemonicTarget(dialog, message.hwnd, character);
    if (!target) return false;
    const LRESULT code = dialogCodeOf(target, nullptr);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) focusDialogItem(target);
    if (code & DLGC_BUTTON) SendMessage(target, BM_CLICK, 0, 0);
    return true;
}

// The keys a dialog keeps for itself unless the control with the focus asks
// for them (WM_GETDLGCODE): Enter, Esc, Tab and the arrows of a group.
bool handleDialogKey(HWND dialog, MSG& message) {
    const WPARAM key = message.wParam;
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB && !isArrowKey(key)) return false;
    const HWND focus = message.hwnd;
    const LRESULT code = dialogCodeOf(focus, &message);
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    switch (key) {
    case VK_RETURN: pressDialogButton(dialog, dialogEnterTarget(dialog)); return true;
    case VK_ESCAPE: pressDialogButton(dialog, IDCANCEL); return true;
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        const HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
        if (next) focusDialogItem(next);
        return true;
    }
    default: {
        if (code & DLGC_WANTARROWS) return false;
        const HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
        if (!next || next == focus) return true;
        SetFocus(next);
        showKeyboardCues(next);
        if (dialogCodeOf(next, nullptr) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
        return true;
    }
    }
}

// Alt with a letter, or the letter alone where the focused control takes no
// characters (a button), is a mnemonic.
bool handleDialogCharacter(HWND dialog, MSG& message) {
    if (message.message == WM_CHAR &&
        (dialogCodeOf(message.hwnd, &message) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
        return false;
    return handleMnemonic(dialog, message);
}

// A dialog that lies in another (a page of a sheet, a plug-in's form on a
// page) leaves the keys to the outermost one: Tab goes on to its controls,
// Return presses its default button.
HWND outermostDialog(HWND dialog) {
    for (;;) {
        const Window* window = peekWindow(dialog);
        if (!window || !window->isChild() || !(window->exStyle & WS_EX_CONTROLPARENT)) return dialog;
        const Window* parent = peekWindow(GetParent(dialog));
        if (!parent || (parent->kind != Kind::Dialog && !(parent->exStyle & WS_EX_CONTROLPARENT))) return dialog;
        dialog = parent->handle;
    }
}

}  // namespace

// Keys of the dialog's controls: the dialog's own keys act here, the rest are
// translated (characters for edits) and dispatched, as on Windows.
extern "C" BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    if (!message || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    dialog = outermostDialog(dialog);
    if (message->message == WM_KEYDOWN && handleDialogKey(dialog, *message)) return TRUE;
    if ((message->message == WM_CHAR || message->message == WM_SYSCHAR) && handleDialogCharacter(dialog, *message))
        return TRUE;
    TranslateMessage(message);
    DispatchMessage(message);
    return TRUE;
}
