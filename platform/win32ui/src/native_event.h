// Qt events become window messages: a widget hands each input, focus and paint
// event to its window procedure first, and only when the procedure passes the
// message on to the system procedure (or DefWindowProc) does the Qt widget
// get the event. A subclass procedure that swallows a message swallows the
// key press, click or paint with it.
#pragma once

#include <QEvent>
#include <memory>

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

// A copy of a Qt input event that waits in the queue with the message made
// from it. The widget gets it when a procedure passes one of its messages on
// (the key down, or the character TranslateMessage made of it), once.
struct QueuedEvent {
    std::unique_ptr<QEvent> event;
    bool delivered = false;
};
using QueuedEventPtr = std::shared_ptr<QueuedEvent>;
QueuedEventPtr queuedCopyOf(const QEvent* event);

// As routeThroughProcedure, for a message taken from the queue with its event.
bool routeQueued(HWND window, UINT message, WPARAM wParam, LPARAM lParam, QueuedEvent& queued);

// Posts an input message of the toolkit to the GUI thread's queue (see
// message_queue.cpp: mouse moves merge as on Windows).
void postInput(const MSG& message, QueuedEventPtr event);
// The event that came with a message just taken from the queue; null for a
// message a program posted.
QueuedEventPtr eventOfTakenMessage(const MSG& message);

// A key event whose text an edit inserts (Delete carries a control byte but
// types nothing, as on Windows).
bool typesCharacter(const QEvent* event);

// The pending Qt event of this window and message, taken (so it is delivered
// once); null when the message was not made from a Qt event.
QEvent* takePendingEvent(HWND window, UINT message);

// The pending Qt event of this window and message, left pending.
QEvent* peekPendingEvent(HWND window, UINT message);

// True while the window handles a message made from a toolkit event, also
// when the event already reached the widget (a key's character after its
// key down): nothing is then made up for the message.
bool isFromInput(HWND window, UINT message);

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
// The keypad's operator keys have keys of their own; its digits stay digits.
UINT virtualKeyOf(int qtKey, bool keypad = false);
int qtKeyOf(UINT virtualKey);

}  // namespace win32::ui
