// DefWindowProc, CallWindowProc and the widgets of registered classes.
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

#include "win32/time.h"
#include "win32ui/commctrl.h"
#include "win32ui/input.h"
#include "gui_thread.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "window_bounds.h"

namespace win32::ui {
namespace {

// Carries input between Qt and window procedures in both directions. The post functions queue a
// message together with a copy of its Qt event; if the procedure passes the message on to
// DefWindowProc, deliverInput hands that copy to the widget, so a program that handles a message
// itself keeps it from the widget. deliverSyntheticTo builds Qt events from message parameters
// alone. DefWindowProc also keeps the window's text, font and icons, turns close commands into
// WM_CLOSE, and passes unanswered wheel, help and context menu messages up to the parent.
bool isInputMessage(UINT message) {
    return message == WM_PAINT || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SETFOCUS ||
           message == WM_KILLFOCUS || message == WM_SYSKEYUP;
}

// A window of a registered class: its procedure paints it and takes its input.
class GenericWidget : public Bridged<QWidget> {
public:
    GenericWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : Bridged<QWidget>(window, parent, flags) {}

protected:
    // The window manager's close box and Alt+F4 ask the window to close; its
    // procedure decides (WM_CLOSE), as on Windows.
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps Qt from closing the widget; it goes only if the procedure lets
        // WM_CLOSE destroy the window.
        event->ignore();
        postCloseRequest(window());
    }
};

HWND topLevelOf(HWND window) {
    // The style is tested before going up, so the climb ends at a pop-up and does not go on to its
    // owner. If the chain runs out, the window given is returned.
    for (HWND at = window; at != nullptr; at = GetParent(at))
        if (!(GetWindowLong(at, GWL_STYLE) & WS_CHILD)) return at;
    return window;
}

}  // namespace

void sendContextMenu(HWND window, POINT screen) {
    // From the keyboard the whole parameter is -1, as callers test it.
    const bool keyboard = screen.x == -1 && screen.y == -1;
    // Packing -1 and -1 with MAKELPARAM would give 0xFFFFFFFF, which is not -1 in a 64-bit LPARAM.
    const LPARAM where = keyboard ? static_cast<LPARAM>(-1) : MAKELPARAM(screen.x, screen.y);
    SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), where);
}

void offerContextMenu(HWND control, LRESULT clickHandled, POINT screen) {
    // The control is looked up again because handling the click may have destroyed it.
    if (!clickHandled && peekWindow(control)) sendContextMenu(control, screen);
}

void postCloseRequest(HWND window) {
    // Posted, not sent, so the Qt event that asked for it has finished before the window can be
    // destroyed.
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void postMouseInput(HWND window, QWidget* widget, UINT message, const QMouseEvent* event) {
    const QPointF global = event->globalPosition();
    HWND target = window;
    QPoint at = event->position().toPoint();
    // While another window holds the capture it gets the message, with the position in its own
    // coordinates: a pointer at (500, 300) over a captured widget whose origin is (450, 280)
    // becomes (50, 20). A capture window without a widget is passed over.
    if (const HWND capture = GetCapture(); capture != nullptr && capture != window) {
        const Window* captured = peekWindow(capture);
        if (captured && captured->widget) {
            target = capture;
            at = captured->widget->mapFromGlobal(global).toPoint();
        }
    }
    (void)widget;
    const MSG posted{target, message, mouseKeyState(event->buttons(), event->modifiers()), MAKELPARAM(at.x(), at.y()),
                     GetTickCount(), POINT{static_cast<LONG>(global.x()), static_cast<LONG>(global.y())}};
    // The widget's own event goes with the message only to its own window.
    postInput(posted, target == window ? queuedCopyOf(event) : nullptr);
}

void postWheelInput(HWND window, const QWheelEvent* event) {
    const QPointF global = event->globalPosition();
    // The horizontal angle is used only when there is no vertical one. Qt counts 120 to a notch as
    // WHEEL_DELTA does, so the value needs no scaling; -120 travels as 0xFF88 in the high word and
    // is read back as a signed short.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(mouseKeyState(event->buttons(), event->modifiers())),
                                     static_cast<WORD>(static_cast<short>(delta)));
    const POINT at{static_cast<LONG>(global.x()), static_cast<LONG>(global.y())};
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates in its parameter.
    const MSG posted{window, WM_MOUSEWHEEL, wParam, MAKELPARAM(at.x, at.y), GetTickCount(), at};
    postInput(posted, queuedCopyOf(event));
}

void postKeyInput(HWND window, const QKeyEvent* event, bool down) {
    const UINT key = virtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
    noteKeyEvent(key, down);
    // Alt together with Ctrl does not count, since AltGr is reported that way on many keyboard
    // layouts and types ordinary characters.
    const bool alt = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
    // F10 and the Alt key itself are system keys even with no Alt modifier on the event.
    const bool system = alt || key == VK_F10 || (key == VK_MENU);
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    if (system) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // The low word is a repeat count of 1. Bit 29 says Alt was held, bit 30 that the key was
    // already down and bit 31 that it is going up, so releasing F with Alt held gives 0xE0000001.
    LPARAM flags = 1;
    if (alt) flags |= LPARAM(1) << 29;
    if (!down || event->isAutoRepeat()) flags |= LPARAM(1) << 30;
    if (!down) flags |= LPARAM(1) << 31;
    const QPoint pointer = QCursor::pos();
    const MSG posted{window, message, key, flags, GetTickCount(), POINT{pointer.x(), pointer.y()}};
    postInput(posted, queuedCopyOf(event));
}

WPARAM mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
    return state;
}

bool classWantsDoubleClicks(HWND handle) {
    const Window* window = peekWindow(handle);
    return window && (window->windowClass->style & CS_DBLCLKS);
}

void deliverSyntheticTo(QWidget* widget, NativeTarget* target, UINT message, WPARAM wParam, LPARAM lParam) {
    // These macros sign-extend, so a point left of or above the widget, as during a drag, stays
    // negative.
    const QPointF at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const QPointF global = widget->mapToGlobal(at);
    // Button messages carry the Ctrl and Shift keys held (MK_CONTROL, MK_SHIFT).
    Qt::KeyboardModifiers heldKeys = Qt::NoModifier;
    if (message != WM_MOUSEMOVE && (wParam & MK_CONTROL)) heldKeys |= Qt::ControlModifier;
    if (message != WM_MOUSEMOVE && (wParam & MK_SHIFT)) heldKeys |= Qt::ShiftModifier;
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        // The event lives only for this call, so the target cannot keep a pointer to it.
        QMouseEvent event(type, at, global, button, held, heldKeys);
        target->deliverNative(&event);
    };
    switch (message) {
    case WM_LBUTTONDOWN: mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); break;
    // Qt's set of held buttons leaves out the one just released, hence NoButton here and in the
    // right button's case.
    case WM_LBUTTONUP: mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); break;
    case WM_LBUTTONDBLCLK: mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton); break;
    case WM_RBUTTONDOWN: mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton); break;
    case WM_RBUTTONUP: mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton); break;
    case WM_MOUSEMOVE:
        mouse(QEvent::MouseMove, Qt::NoButton, (wParam & MK_LBUTTON) ? Qt::LeftButton : Qt::NoButton);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        QKeyEvent event(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease,
                        qtKeyOf(static_cast<UINT>(wParam)), Qt::NoModifier);
        target->deliverNative(&event);
        break;
    }
    case WM_CHAR: {
        const char byte = static_cast<char>(wParam & 0xFF);
        const QString text = toQString(std::string_view(&byte, 1));
        int key = Qt::Key_unknown;
        // Backspace, Tab, Return and Escape are named before the general case, which would use the
        // character's own code as the key. For letters that code fits: 'a' is raised to 'A', 0x41,
        // which is Qt::Key_A.
        if (byte == '\b') key = Qt::Key_Backspace;
        else if (byte == '\t') key = Qt::Key_Tab;
        else if (byte == '\r') key = Qt::Key_Return;
        else if (byte == 27) key = Qt::Key_Escape;
        else if (!text.isEmpty()) key = text.at(0).toUpper().unicode();
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (byte >= 1 && byte <= 26 && key == Qt::Key_unknown) {
            key = Qt::Key_A + byte - 1;
            modifiers = Qt::ControlModifier;
        }
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        target->deliverNative(&event);
        break;
    }
    case WM_PAINT: widget->update(); break;
    default: break;
    }
}

bool deliverInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool synthesize) {
    auto* target = dynamic_cast<NativeTarget*>(window.widget.data());
    if (!target) return false;
    // The queued event comes first, because it holds details that the message parameters do not.
    if (QEvent* event = takePendingEvent(window.handle, message)) {
        target->deliverNative(event);
        return true;
    }
    // Focus messages are never made up from parameters, nor is a message that isFromInput
    // recognises, so one real input does not reach the widget twice.
    if (synthesize && message != WM_SETFOCUS && message != WM_KILLFOCUS && !isFromInput(window.handle, message)) {
        target->deliverSynthetic(message, wParam, lParam);
        return true;
    }
    return false;
}

void deliverMadeUpInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes straight to the synthetic path, without looking for a queued event.
    if (auto* target = dynamic_cast<NativeTarget*>(window.widget.data())) target->deliverSynthetic(message, wParam, lParam);
}

QWidget* createGenericWidget(Window& window, QWidget* parent) {
    Qt::WindowFlags flags = Qt::Widget;
    if (!window.isChild())
        flags = (window.style & WS_CAPTION) == WS_CAPTION ? Qt::Window | captionButtons(window.style)
                                                          : Qt::Window | Qt::FramelessWindowHint;
    // A top-level window gets no Qt parent even when it has an owner, so Qt neither places it
    // inside the owner nor deletes it with the owner.
    auto* widget = new GenericWidget(window.handle, window.isChild() ? parent : nullptr, flags);
    widget->setFocusPolicy(Qt::ClickFocus);
    if (!window.isChild()) widget->setWindowTitle(toQString(window.text));
    return widget;
}

QWidget* createControlWidget(Window& window, QWidget* parent) {
    // The kind has to be settled before this call; Unknown and Generic both end in the plain
    // widget.
    switch (window.kind) {
    case Kind::Button: return createButtonWidget(window, parent);
    case Kind::Static: return createStaticWidget(window, parent);
    case Kind::Edit: return createEditWidget(window, parent);
    case Kind::ComboBox: return createComboBoxWidget(window, parent);
    case Kind::ListBox: return createListBoxWidget(window, parent);
    case Kind::ScrollBar: return createScrollBarWidget(window, parent);
    case Kind::UpDown: return createUpDownWidget(window, parent);
    case Kind::Progress: return createProgressWidget(window, parent);
    case Kind::Dialog: return createDialogWidget(window, parent);
    case Kind::ListView: return createListViewWidget(window, parent);
    case Kind::Toolbar: return createToolbarWidget(window, parent);
    case Kind::IpAddress: return createIpAddressWidget(window, parent);
    case Kind::Tab: return createTabWidget(window, parent);
    case Kind::Trackbar: return createTrackbarWidget(window, parent);
    case Kind::DateTime: return createDateTimeWidget(window, parent);
    case Kind::TreeView: return createTreeViewWidget(window, parent);
    default: return createGenericWidget(window, parent);
    }
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = peekWindow(handle);
    if (!window) return 0;
    // Kept apart from the other input, because here the widget's answer decides whether the
    // message travels on.
    if (message == WM_MOUSEWHEEL) {
        // A window that does not scroll with the wheel leaves it to its parent.
        QEvent* event = takePendingEvent(handle, message);
        bool taken = false;
        if (auto* target = dynamic_cast<NativeTarget*>(window->widget.data()); target && event) {
            // Qt events start out accepted, so the mark is cleared first; only a widget that
            // accepts the event itself stops it from going to the parent.
            event->setAccepted(false);
            target->deliverNative(event);
            taken = event->isAccepted();
        }
        if (!taken && window->isChild() && window->parent) return SendMessage(window->parent, message, wParam, lParam);
        return 0;
    }
    if (isInputMessage(message)) {
        // With synthesising off, a message that has no queued event does nothing to the widget
        // here.
        deliverInput(*window, message, wParam, lParam, false);
        // The menu request comes after the control had the release, so a
        // list box or an edit has moved its selection or caret first.
        if (message == WM_RBUTTONUP && peekWindow(handle)) {
            // The button message has client coordinates while WM_CONTEXTMENU takes screen ones.
            // The window is checked again first, since delivering the release may have destroyed
            // it.
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(handle, &screen);
            sendContextMenu(handle, screen);
        } else if (message == WM_KEYUP && wParam == VK_APPS && peekWindow(handle)) {
            sendContextMenu(handle, POINT{-1, -1});
        }
        return 0;
    }
    // Document windows are asked before the switch; whatever they take never reaches the cases
    // below.
    if (LRESULT result = 0; defaultCaptionMessage(*window, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CONTEXTMENU:
        // Each child hands the request up in this way until a procedure handles it or a top-level
        // window is reached.
        return window->isChild() && window->parent ? SendMessage(window->parent, message, wParam, lParam) : 0;
    case WM_MOUSEACTIVATE:
        // A child asks its parent first, so a frame or a view above it hears of the press.
        if (window->isChild() && window->parent)
            if (const LRESULT parents = SendMessage(window->parent, message, wParam, lParam)) return parents;
        return MA_ACTIVATE;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            // The queued key event is taken and dropped, so the widget does not act on the same
            // key as well.
            takePendingEvent(handle, message);
            sendContextMenu(handle, POINT{-1, -1});
            return 0;
        }
        // Alt+F4 asks the top-level window to close; other system keys go to
        // the widget (the menu bar's mnemonics are the toolkit's own).
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) {
            // Sent on to the top-level window, so Alt+F4 pressed in a button closes the dialog
            // around it and not the button.
            PostMessage(topLevelOf(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
            takePendingEvent(handle, message);
            return 0;
        }
        // Alt with a letter types nothing: its WM_SYSCHAR is a mnemonic's.
        if ((lParam & (LPARAM(1) << 29)) && typesCharacter(peekPendingEvent(handle, message))) {
            takePendingEvent(handle, message);
            return 0;
        }
        // The test above only peeked at the event, so it is still queued for this delivery.
        deliverInput(*window, message, wParam, lParam, false);
        return 0;
    case WM_SYSCHAR:
        // Alt with a letter that no accelerator took (the message loop's
        // TranslateAccelerator saw it first) opens the menu of that letter.
        if ((lParam & (LPARAM(1) << 29)) && wParam > ' ') {
            // The comparison with the space leaves out Alt+Space and control characters. The
            // letter travels in the low byte of lParam, where the top-level window's WM_SYSCOMMAND
            // reads it.
            SendMessage(topLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
            return 0;
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are reserved for the system's own use, so 0xF063 still counts as
        // SC_CLOSE, 0xF060. WM_CLOSE may destroy the window, but the next test then fails before
        // it touches the pointer.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(handle, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_KEYMENU && !openMenuOfLetter(*window, static_cast<char>(lParam & 0xFF)))
            MessageBeep(0);
        return 0;
    // TRUE lets the creation go on; FALSE would refuse it.
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        window->text = textOf(reinterpret_cast<LPCSTR>(lParam));
        // The title goes to the outer widget because, with a menu bar, the frame is the Qt window.
        if (window->widget && !window->isChild()) outerWidget(*window)->setWindowTitle(toQString(window->text));
        return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: return copyToBuffer(window->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_SETICON: return setWindowIcon(*window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return windowIconOf(*window, wParam);
    case WM_SETFONT: window->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(window->font);
    // A program that wants to ask about unsaved work handles WM_CLOSE and does not pass it on
    // here, which keeps the window alive.
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_HELP:
        // A window that does not answer the request leaves it to its parent.
        if (window->isChild()) {
            const HWND parent = GetParent(handle);
            return parent != nullptr ? SendMessage(parent, WM_HELP, wParam, lParam) : 0;
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        if (window->cursor) SetCursor(window->cursor);
        // TRUE tells the sender that the cursor is set; FALSE leaves the choice to it.
        return window->cursor ? TRUE : FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return 0;
    default: return 0;
    }
}

extern "C" LRESULT CallWindowProc(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // Calls the procedure directly, so a subclass can hand a message to the procedure it replaced
    // without coming back to itself.
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}
