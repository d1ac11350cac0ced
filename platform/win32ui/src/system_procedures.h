// The window procedures of the system classes. A registered class that copies
// one of them (GetClassInfo, then RegisterClass with its own procedure that
// forwards) makes windows of that control kind.
#pragma once

#include <array>
#include <atomic>

class QEvent;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class QWidget;

#include "window_object.h"

namespace win32::ui {

LRESULT ButtonProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT TabProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackbarProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT IpAddressProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT DateTimeProcedure(HWND, UINT, WPARAM, LPARAM);

// The window of a system procedure's message, taking on the kind when the
// window is of a registered copy that has none yet. Null for a stale handle.
Window* windowForKind(HWND handle, Kind kind);

// What DefWindowProc does for input, focus and paint: hands a pending Qt event
// to the widget; `synthesize` also makes one for a message a program sent.
bool deliverInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool synthesize);
// The shortcut-menu request of a window, as Windows makes it: DefWindowProc
// sends it for a right-button release, Shift+F10 and the Menu key, and a
// child's request goes on to its parent. A control that reports a right click
// first (NM_RCLICK) calls offerContextMenu with the parent's answer; `screen`
// is the pointer, or -1,-1 from the keyboard.
void sendContextMenu(HWND window, POINT screen);
void offerContextMenu(HWND control, LRESULT clickHandled, POINT screen);

// Gives the widget an event made up for the message (a character an edit
// changed on its way in).
void deliverMadeUpInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// The widget made for a window once its kind is known.
QWidget* createControlWidget(Window& window, QWidget* parent);
QWidget* createButtonWidget(Window& window, QWidget* parent);
QWidget* createStaticWidget(Window& window, QWidget* parent);
QWidget* createEditWidget(Window& window, QWidget* parent);
QWidget* createComboBoxWidget(Window& window, QWidget* parent);
QWidget* createListBoxWidget(Window& window, QWidget* parent);
QWidget* createScrollBarWidget(Window& window, QWidget* parent);
QWidget* createUpDownWidget(Window& window, QWidget* parent);
QWidget* createProgressWidget(Window& window, QWidget* parent);
QWidget* createGenericWidget(Window& window, QWidget* parent);
QWidget* createDialogWidget(Window& window, QWidget* parent);
QWidget* createListViewWidget(Window& window, QWidget* parent);
QWidget* createToolbarWidget(Window& window, QWidget* parent);
QWidget* createIpAddressWidget(Window& window, QWidget* parent);
QWidget* createDateTimeWidget(Window& window, QWidget* parent);
QWidget* createTabWidget(Window& window, QWidget* parent);
QWidget* createTrackbarWidget(Window& window, QWidget* parent);
QWidget* createTreeViewWidget(Window& window, QWidget* parent);

// One step of an up-down control, as a click on its up (or down) arrow.
void stepUpDown(HWND upDown, bool up);
// The Up or Down key in the buddy of an up-down control with UDS_ARROWKEYS
// steps that control; false when no such control takes the key.
bool stepUpDownOfBuddy(HWND buddy, WPARAM virtualKey);

// Keeps the state GetKeyState answers from the key messages windows get.
void noteKeyMessage(UINT message, WPARAM virtualKey);
// An input message taken from the queue (with the toolkit's event it was
// made of, or none): its keys and modifiers become the state GetKeyState
// answers, as they stood when the person gave that input.
void noteInputTaken(const MSG& message, const QEvent* event);
// Keeps what GetAsyncKeyState answers from the toolkit's key events.
void noteKeyEvent(UINT virtualKey, bool down);
std::array<std::atomic<bool>, 256>& asyncKeys();

// Posts the toolkit's mouse event as the window's mouse message (to the
// capture window, when one holds the capture).
void postMouseInput(HWND window, QWidget* widget, UINT message, const QMouseEvent* event);
// Posts the toolkit's wheel event as WM_MOUSEWHEEL for the window under the pointer.
void postWheelInput(HWND window, const QWheelEvent* event);
// Posts the toolkit's key event as WM_KEYDOWN/WM_KEYUP (WM_SYS... with Alt).
void postKeyInput(HWND window, const QKeyEvent* event, bool down);
// A top-level window closed from the window manager: WM_SYSCOMMAND SC_CLOSE.
void postCloseRequest(HWND window);

// The height a window shows for the height it is given (combo boxes: closed).
int visibleHeight(const Window& window, int height);

// Gives the widget the font of the window's WM_SETFONT.
void applyFontToWidget(Window& window);

// Applies an image handle to a static or button; returns the previous one.
HGDIOBJ setControlImage(Window& window, HGDIOBJ image);

}  // namespace win32::ui
