// The window objects behind HWNDs and the process-wide window table.
//
// Window objects are touched on the GUI thread only. The table itself is
// guarded, so IsWindow and lookups are safe from any thread; a pointer taken
// from it is valid until the next message that may destroy the window, so code
// that sends messages looks the window up again afterwards.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

namespace win32::ui {

// What a window is made of; a registered class that copies a system class gets
// its kind when the system procedure first sees the window.
enum class Kind {
    Unknown, Generic, Dialog, Button, Static, Edit, ComboBox, ListBox, ScrollBar, UpDown, Progress,
    ListView, Toolbar, IpAddress, Tab, Trackbar, TreeView, DateTime
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    WORD menuId = 0;  // a menu named by number instead of by name
    ATOM atom = 0;
    Kind kind = Kind::Unknown;  // set for the system classes
};

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

// Control state that lives beside the Qt widget.
struct ControlState {
    std::vector<ListItem> items;  // list and combo boxes: texts and item data
    int itemHeight = 0;
    int rangeMin = 0;             // scroll bars, up-downs, progress bars
    int rangeMax = 100;
    int position = 0;
    int step = 10;
    UINT page = 0;                // scroll bars: the page SetScrollInfo gave
    HWND buddy = nullptr;
    HGDIOBJ image = nullptr;      // statics and buttons: the image shown
    bool programmatic = false;    // a change made by a message, not by the user
};

struct DialogState {
    DLGPROC procedure = nullptr;
    LONG_PTR messageResult = 0;
    LONG_PTR user = 0;
    bool ended = false;
    bool modal = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
    HFONT font = nullptr;
    bool ownsFont = false;
    int baseUnitX = 8;  // average character width of the dialog font
    int baseUnitY = 16; // its height
    bool cuesFromStart = false;  // opened by a key: shown with its focus cues
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    Kind kind = Kind::Unknown;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // the parent of a child, the owner of a pop-up
    std::vector<HWND> children;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> properties;
    std::string text;
    HFONT font = nullptr;
    HCURSOR cursor = nullptr;
    HICON bigIcon = nullptr;    // WM_SETICON's; the Qt window shows them
    HICON smallIcon = nullptr;
    QPointer<QWidget> widget;
    std::unique_ptr<DialogState> dialog;
    ControlState control;
    HMENU systemMenu = nullptr;  // made on the first GetSystemMenu
    // A top-level window with a menu: the bar and the client widget sit in a
    // frame widget, which is then the Qt window (see menu_bar.cpp).
    HMENU menu = nullptr;
    QPointer<QWidget> menuFrame;
    // The window's own scroll bars (window_scrollbars.cpp); null until it has one.
    QPointer<QObject> scrollBars;
    // A document window (WS_EX_MDICHILD with a caption): the caption frame
    // around its widget, which is then its window rectangle, its show state
    // and the rectangle it goes back to from maximised or minimised.
    QPointer<QWidget> captionFrame;
    enum class ChildShow { Normal, Maximized, Minimized } childShow = ChildShow::Normal;
    QRect normalRect;
    bool captionActive = false;  // WM_NCACTIVATE's
    bool keepsGivenSize = false;  // its frame has no sizing edge (window_bounds.h)
    bool destroying = false;

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

// The widget of the window rectangle: a top-level window's menu frame when it
// has a menu bar, a document window's caption frame, else its own widget.
inline QWidget* outerWidget(const Window& window) {
    if (window.captionFrame) return window.captionFrame.data();
    return window.menuFrame ? window.menuFrame.data() : window.widget.data();
}
// Document windows (mdi_child.cpp): the caption frame made at creation, laid
// out for the show state, and released with the window.
void attachCaptionFrame(Window& window);
void layOutCaptionFrame(Window& window);
void releaseCaptionFrame(Window& window);
// ShowWindow's maximise, minimise and restore of a document window.
void showChildState(Window& window, int command);
// DefWindowProc's part for document windows; true when it took the message.
bool defaultCaptionMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// WM_SETICON and WM_GETICON of DefWindowProc (window_icons.cpp).
LRESULT setWindowIcon(Window& window, WPARAM which, HICON icon);
LRESULT windowIconOf(const Window& window, WPARAM which);
// The height of the menu bar above the client area: 0 without a menu.
int menuBarHeightOf(const Window& window);
// The menu bar a top-level window shows, or null.
class QMenuBar* menuBarOf(const Window& window);
// Opens the pop-up of the window's menu bar whose mnemonic is the letter
// (any case), its first item highlighted, as Alt and the letter do; false
// when the bar has no such pop-up.
bool openMenuOfLetter(const Window& window, char letter);
// Gives a new top-level window the menu CreateWindow named, else its class's.
void attachCreationMenu(Window& window, HMENU given);
// Deletes the frame of a window that goes, with the menu it shows.
void releaseMenuFrame(Window& window);

// The window of a handle, null (last error ERROR_INVALID_WINDOW_HANDLE) when
// the handle names no live window.
Window* findWindow(HWND handle);
// Without touching the last error.
Window* peekWindow(HWND handle);
// A new window object in the table, with a fresh handle.
Window& addWindow(std::unique_ptr<Window> window);
void removeWindow(HWND handle);
std::vector<HWND> allWindows();
HWND windowOfWidgetPointer(const QWidget* widget);

// Calls the window's procedure (for messages sent or dispatched on the GUI thread).
LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// How many WM_PAINTs the process's window procedures were given: a program at
// rest gives none, which the real-input tests ask through the windows socket.
unsigned long paintsDelivered();

// Tells the parent of a control about an event: WM_COMMAND with the control's
// id and the code.
void notifyParent(HWND control, int code);

// Finds a class by name for an instance: local classes of that instance first,
// then global and system classes.
std::shared_ptr<const WindowClass> findClass(HINSTANCE instance, const std::string& name);
std::shared_ptr<const WindowClass> findClassByAtom(ATOM atom);

// The screen size in pixels.
QSize screenSize();

}  // namespace win32::ui
