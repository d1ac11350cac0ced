// The dialog window's widget and its class procedure (DefDlgProc).
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

#include "dialog_internal.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "window_bounds.h"

namespace win32::ui {
namespace {

}  // namespace

// Gives the id of the button that Enter presses, for the widget's own key handling and for
// IsDialogMessage alike.
int dialogEnterTarget(HWND dialog) {
    // A focused push button takes Enter itself; otherwise the default button.
    const HWND focused = GetFocus();
    const Window* control = peekWindow(focused);
    if (control && control->kind == Kind::Button && IsChild(dialog, focused)) {
        const DWORD type = control->style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return static_cast<int>(control->id);
    }
    // Asked by message so that the dialog procedure can answer first. A default id of 5 comes back
    // as 5 in the low word with DC_HASDEFID in the high one; an answer without that mark falls
    // back to IDOK.
    const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

void pressDialogButton(HWND dialog, int id) {
    // GetDlgItem looks only at direct children, so a button on a nested page isn't found here and
    // is looked for through the focus below.
    HWND button = GetDlgItem(dialog, id);
    HWND parent = dialog;
    // A focused button on a page of a sheet tells the page.
    if (const HWND focus = GetFocus(); !button && focus && IsChild(dialog, focus) && GetDlgCtrlID(focus) == id) {
        button = focus;
        parent = GetParent(focus);
    }
    // A disabled button swallows the key. With no button at all the command still goes out with a
    // null handle, so Esc reaches a dialog that has no Cancel control.
    if (button && !IsWindowEnabled(button)) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

namespace {

// The widget behind a dialog window. It keeps QDialog from closing or finishing by itself and
// turns Enter, Esc and close requests into the messages a dialog procedure expects.
class DialogWidget : public Bridged<QDialog> {
public:
    DialogWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : Bridged<QDialog>(window, parent, flags) {}

    void deliverNative(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Key_Return is the main key and Key_Enter the one on the keypad. Both stop here and
            // don't reach the base class.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return pressDialogButton(window(), dialogEnterTarget(window()));
            if (key->key() == Qt::Key_Escape) return pressDialogButton(window(), IDCANCEL);
        }
        Bridged<QDialog>::deliverNative(event);
    }

    // Only EndDialog ends a dialog; Qt's own ways out become window messages.
    void done(int) override {}
    // Posted, not sent, so the dialog procedure runs later from the message queue and not inside
    // Qt's call.
    void reject() override { PostMessage(window(), WM_CLOSE, 0, 0); }

protected:
    // The toolkit forgets the cues when it shows a window.
    void showEvent(QShowEvent* event) override {
        // The base class goes first; an attribute set before it would be lost again.
        Bridged<QDialog>::showEvent(event);
        const DialogState* state = dialogStateOf(window());
        if (state && state->cuesFromStart) setAttribute(Qt::WA_KeyboardFocusChange);
    }
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps the widget open; whether the dialog closes is left to the
        // handling of the request.
        event->ignore();
        postCloseRequest(window());
    }
};

// Messages whose answer is the dialog procedure's own return value.
bool answersDirectly(UINT message) {
    // The WM_CTLCOLOR messages, for instance, return a brush handle, which would be lost if
    // messageResult were returned in its place.
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

}  // namespace

// Null when the window is gone or carries no dialog state. The window keeps ownership, so the
// pointer must not be held across calls that may destroy the window.
DialogState* dialogStateOf(HWND dialog) {
    Window* window = peekWindow(dialog);
    return window ? window->dialog.get() : nullptr;
}

QWidget* createDialogWidget(Window& window, QWidget* parent) {
    const Window* owner = peekWindow(window.parent);
    QWidget* ownerWidget = owner ? owner->widget.data() : nullptr;
    if (window.isChild()) {
        // QDialog makes itself a window when given no window type; a child
        // dialog (a property page, a form) is a plain child widget.
        auto* child = new DialogWidget(window.handle, parent, Qt::Widget);
        child->setWindowFlags(Qt::Widget);
        return child;
    }
    Qt::WindowFlags flags = Qt::Dialog;
    // WS_CAPTION consists of two bits, hence the comparison with the whole mask: a style with
    // WS_BORDER alone has no caption and gets a frameless window.
    flags |= (window.style & WS_CAPTION) == WS_CAPTION ? captionButtons(window.style) : Qt::FramelessWindowHint;
    // The owner may itself be a child widget, so its top-level window becomes the parent.
    auto* widget = new DialogWidget(window.handle, ownerWidget ? ownerWidget->window() : nullptr, flags);
    widget->setWindowTitle(toQString(window.text));
    widget->setModal(false);
    return widget;
}

LRESULT DialogClassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(handle, message, wParam, lParam);
}

}  // namespace win32::ui

using namespace win32::ui;

// Offers each message to the dialog procedure first and applies the default handling only when
// that returns zero or there is none.
extern "C" LRESULT DefDlgProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Dialog);
    if (!window || !window->dialog) return DefWindowProc(handle, message, wParam, lParam);
    if (DLGPROC procedure = window->dialog->procedure) {
        // Cleared for each message, so that a result left from an earlier one isn't returned for
        // this one.
        window->dialog->messageResult = 0;
        const INT_PTR handled = procedure(handle, message, wParam, lParam);
        // The procedure may have destroyed the window, so the old pointer can't be used and the
        // window is looked up again.
        window = peekWindow(handle);
        if (!window || !window->dialog) return handled;
        if (handled) return answersDirectly(message) ? handled : window->dialog->messageResult;
    }
    DialogState& dialog = *window->dialog;
    switch (message) {
    // An id of 0 stands for no default button, and the plain 0 returned then lacks the DC_HASDEFID
    // mark.
    case DM_GETDEFID: return dialog.defaultId ? MAKELONG(dialog.defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: dialog.defaultId = static_cast<int>(wParam); return TRUE;
    // Closing becomes a Cancel command, which the dialog procedure then decides on. A disabled
    // Cancel control blocks it; a missing one doesn't.
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(handle, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFONT:
        window->font = reinterpret_cast<HFONT>(wParam);
        applyFontToWidget(*window);
        return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_NOTIFY: return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

// Only marks the dialog as ended and stores the result; the window isn't destroyed here.
extern "C" BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = dialogStateOf(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Both fields are set before the message below is posted, so a loop woken by it finds them
    // ready.
    state->ended = true;
    state->result = result;
    // A modeless dialog has no modal loop to react to the flag, so it is hidden at once.
    if (!state->modal) ShowWindow(dialog, SW_HIDE);
    PostMessage(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    noteDialogEnded();
    return TRUE;
}
