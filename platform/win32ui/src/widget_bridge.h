// Bridged<QtWidget>: a Qt widget whose input, focus and paint events go
// through its window procedure first (see native_event.h). A window that
// paints itself keeps its picture in a surface (see window_surface.h).
#pragma once

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

#include "native_event.h"
#include "system_procedures.h"
#include "text_convert.h"
#include "window_surface.h"
#include "win32ui/controls.h"
#include "win32ui/imm.h"
#include "win32ui/window.h"

namespace win32::ui {

WPARAM mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
bool classWantsDoubleClicks(HWND window);
// An event for a message a program sent itself (a click, a key, a character).
void deliverSyntheticTo(QWidget* widget, NativeTarget* target, UINT message, WPARAM wParam, LPARAM lParam);

template <class Base>
class Bridged : public Base, public NativeTarget, public SurfaceOwner {
public:
    template <class... Args>
    explicit Bridged(HWND window, Args&&... args) : Base(std::forward<Args>(args)...), window_(window) {
        this->setMouseTracking(true);
    }

    HWND window() const { return window_; }

    WindowSurface* windowSurface() override { return windowPaintsItself(window_) ? &surface_ : nullptr; }

    void deliverNative(QEvent* event) override {
        QEvent* const outer = delivering_;
        delivering_ = event;
        deliverToToolkit(event);
        delivering_ = outer;
    }

    void deliverSynthetic(UINT message, WPARAM wParam, LPARAM lParam) override {
        deliverSyntheticTo(this, this, message, wParam, lParam);
    }

protected:
    // Tab and Shift+Tab are keys like any other: they are queued for the
    // focused control and IsDialogMessage moves the focus, through the tab
    // stops, never the toolkit's own focus chain.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress && isTabKey(static_cast<QKeyEvent*>(event))) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        return Base::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (WindowSurface* surface = windowSurface()) paintWidgetFromSurface(*this, window_, *surface, event);
        else routeThroughProcedure(window_, WM_PAINT, 0, 0, event);
    }
    // Showing a window invalidates all of it, as on Windows; a show that the
    // window system makes (a restore) keeps the picture.
    void showEvent(QShowEvent* event) override {
        if (!event->spontaneous()) surface_.invalidateAll();
        Base::showEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (passedOnByToolkit(event)) return Base::mousePressEvent(event);
        routeMouse(event, downMessage(event->button()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (passedOnByToolkit(event)) return Base::mouseReleaseEvent(event);
        routeMouse(event, downMessage(event->button()) + 1);
    }
    // A window whose class asks for double clicks gets the second press as
    // one; any other window gets a second press, and its widget is handed a
    // press with it, as it was with the first.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (passedOnByToolkit(event)) return Base::mouseDoubleClickEvent(event);
        const UINT down = downMessage(event->button());
        if (classWantsDoubleClicks(window_)) return routeMouse(event, down + 2);
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        routeMouse(&press, down);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (passedOnByToolkit(event)) return Base::mouseMoveEvent(event);
        routeMouse(event, WM_MOUSEMOVE);
    }
    void wheelEvent(QWheelEvent* event) override {
        if (passedOnByToolkit(event)) return Base::wheelEvent(event);
        postWheelInput(window_, event);
        event->accept();
    }
    // Keys and mouse input are queued for the window's thread (see
    // message_queue.cpp); the widget gets its copy of the event when the
    // window's procedure passes the message on.
    void keyPressEvent(QKeyEvent* event) override {
        if (passedOnByToolkit(event)) return Base::keyPressEvent(event);
        postKeyInput(window_, event, true);
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (passedOnByToolkit(event)) return Base::keyReleaseEvent(event);
        postKeyInput(window_, event, false);
        event->accept();
    }
    // Committed input-method text goes through the window's procedure; a
    // window that takes it keeps the control from inserting it.
    void inputMethodEvent(QInputMethodEvent* event) override {
        // A composition is open while the input method shows text to edit.
        const bool composing = !event->preeditString().isEmpty();
        if (composing && !composing_) SendMessage(window_, WM_IME_STARTCOMPOSITION, 0, 0);
        if (!composing && composing_) SendMessage(window_, WM_IME_ENDCOMPOSITION, 0, 0);
        composing_ = composing;
        const QString committed = event->commitString();
        if (!committed.isEmpty() &&
            commitInputMethodText(window_, reinterpret_cast<const char16_t*>(committed.utf16()),
                                  static_cast<std::size_t>(committed.size()))) {
            event->accept();
            return;
        }
        Base::inputMethodEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override { routeThroughProcedure(window_, WM_SETFOCUS, 0, 0, event); }
    void focusOutEvent(QFocusEvent* event) override { routeThroughProcedure(window_, WM_KILLFOCUS, 0, 0, event); }

    static bool isTabKey(const QKeyEvent* key) {
        return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }

private:
    bool composing_ = false;
    // The event the window's procedure passed on to the widget, while the
    // widget's own handlers take it.
    QEvent* delivering_ = nullptr;

    // A handler of the toolkit may pass the event it was given, or one it
    // made of it, to another handler (a plain widget takes a double click as
    // a press, a list a double click beside its items): that is the widget
    // handling the message it was given, not new input, so it must not be
    // queued again as a message of its own.
    bool passedOnByToolkit(const QEvent* event) const {
        return delivering_ != nullptr && (event == delivering_ || !event->spontaneous());
    }
    void deliverToToolkit(QEvent* event) {
        switch (event->type()) {
        case QEvent::Paint: Base::paintEvent(static_cast<QPaintEvent*>(event)); break;
        case QEvent::MouseButtonPress: Base::mousePressEvent(static_cast<QMouseEvent*>(event)); break;
        case QEvent::MouseButtonRelease: Base::mouseReleaseEvent(static_cast<QMouseEvent*>(event)); break;
        case QEvent::MouseButtonDblClick: Base::mouseDoubleClickEvent(static_cast<QMouseEvent*>(event)); break;
        case QEvent::MouseMove: Base::mouseMoveEvent(static_cast<QMouseEvent*>(event)); break;
        case QEvent::KeyPress: Base::keyPressEvent(static_cast<QKeyEvent*>(event)); break;
        case QEvent::KeyRelease: Base::keyReleaseEvent(static_cast<QKeyEvent*>(event)); break;
        case QEvent::Wheel: Base::wheelEvent(static_cast<QWheelEvent*>(event)); break;
        case QEvent::FocusIn: Base::focusInEvent(static_cast<QFocusEvent*>(event)); break;
        case QEvent::FocusOut: Base::focusOutEvent(static_cast<QFocusEvent*>(event)); break;
        default: Base::event(event); break;
        }
    }
    static UINT downMessage(Qt::MouseButton button) {
        if (button == Qt::RightButton) return WM_RBUTTONDOWN;
        if (button == Qt::MiddleButton) return WM_MBUTTONDOWN;
        return WM_LBUTTONDOWN;
    }
    void routeMouse(QMouseEvent* event, UINT message) {
        postMouseInput(window_, this, message, event);
        event->accept();
    }

    HWND window_;
    WindowSurface surface_;
};

}  // namespace win32::ui
