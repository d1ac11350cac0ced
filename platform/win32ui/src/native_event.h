// Qt events become window messages: a widget hands each input, focus and paint
// event to its window procedure first, and only when the procedure passes the
// message on to the system procedure (or DefWindowProc) does the Qt widget
// get the event. A subclass procedure that swallows a message swallows the
// key press, click or paint with it.
#pragma once

#include <QEvent>

#include "win32ui/messages.h"

namespace win32::ui {

// Implemented by every widget of the layer: hands an event to the Qt class's
// own handler, and makes an event for a message that a program sent itself.
class NativeTarget {
public:
    virtual ~NativeTarget() = default;
    virtual void deliverNative(QEvent* event) = 0;
    virtual void deliverSynthetic(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Sends the message through the window procedure with the Qt event pending;
// returns true when the event reached the Qt widget.
bool routeThroughProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, QEvent* event);

// The pending Qt event of this window and message, taken (so it is delivered
// once); null when the message was not made from a Qt event.
QEvent* takePendingEvent(HWND window, UINT message);

// The pending Qt event of this window and message, left pending.
QEvent* peekPendingEvent(HWND window, UINT message);

// True while a Qt paint event of this window is being handled.
bool isPainting(HWND window);
QEvent* pendingPaintEvent(HWND window);

// While one lives, a widget may be inside its own event or signal, so a
// window destroyed then lets Qt delete its widget afterwards.
class WidgetEventScope {
public:
    WidgetEventScope();
    ~WidgetEventScope();
    WidgetEventScope(const WidgetEventScope&) = delete;
    WidgetEventScope& operator=(const WidgetEventScope&) = delete;
};
bool insideWidgetEvent();

// The Windows virtual key of a Qt key, 0 when none fits.
UINT virtualKeyOf(int qtKey);
int qtKeyOf(UINT virtualKey);

}  // namespace win32::ui
