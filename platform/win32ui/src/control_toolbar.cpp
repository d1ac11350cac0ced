// Toolbars over QToolBar: buttons with images cut from the bitmaps added
// (TB_ADDBITMAP), each a QAction. A click sends WM_COMMAND with the button's
// command to the toolbar's parent. Tips come from the parent (TTN_GETDISPINFO)
// or from the string of the command in the toolbar's module.
#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <cstring>

#include "gui_thread.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/commctrl.h"

#include "win32/resources.h"

namespace win32::ui {
namespace {

// Runs a toolbar window as a QToolBar driven by window messages. ToolbarProcedure finds the widget
// behind the handle and passes the message on; the widget keeps the caller's TBBUTTON records
// beside the QActions shown for them, in the same order as on the toolbar. Pictures are cut into a
// separate list and a button takes its own by index when it is made, so sizes and bitmaps have to
// come before buttons. State messages change the stored record first and the action from it.
// CreateToolbarEx sends these messages in the order they need.
struct ToolButton {
    TBBUTTON data{};
    QAction* action = nullptr;
};

class ToolbarWidget : public Bridged<QToolBar> {
public:
    ToolbarWidget(HWND window, QWidget* parent) : Bridged<QToolBar>(window, parent) {
        setMovable(false);
        setFloatable(false);
        setIconSize(QSize(bitmapWidth, bitmapHeight));
    }

    // A position here is the button index used by the messages, separators included. Insertion and
    // deletion must change this list and the toolbar's actions together.
    std::vector<ToolButton> buttons;
    // Grows with TB_ADDBITMAP; a button's iBitmap is an index into it.
    std::vector<QImage> images;
    int bitmapWidth = 16;
    int bitmapHeight = 15;
    // The button size is only remembered: it answers TB_GETBUTTONSIZE, and the height feeds
    // autoSize.
    int buttonWidth = 23;
    int buttonHeight = 22;
    UINT structSize = sizeof(TBBUTTON);
};

ToolbarWidget* widgetOf(const Window& window) { return dynamic_cast<ToolbarWidget*>(window.widget.data()); }

// Separators are passed over, so one whose idCommand equals a real command cannot be taken for it.
// The first match wins; -1 means none.
int indexOfCommand(const ToolbarWidget& toolbar, WPARAM command) {
    for (std::size_t i = 0; i < toolbar.buttons.size(); ++i)
        if (!(toolbar.buttons[i].data.fsStyle & TBSTYLE_SEP) &&
            toolbar.buttons[i].data.idCommand == static_cast<int>(command))
            return static_cast<int>(i);
    return -1;
}

// Grey is the face colour of toolbar pictures: it shows the button through.
QImage toolImage(const QImage& strip, int index, int width, int height) {
    // Picture 2 of a strip cut 16 wide starts at x = 32. The strip may have no alpha channel, so
    // the piece becomes ARGB32 before grey pixels are cleared.
    QImage piece = strip.copy(index * width, 0, width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            if ((piece.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) piece.setPixel(x, y, qRgba(0, 0, 0, 0));
    return piece;
}

// Returns the index of the first picture added, which callers add to their own offsets for
// iBitmap, or -1 on failure.
LRESULT addBitmap(ToolbarWidget& toolbar, WPARAM count, LPARAM lParam) {
    const auto* source = reinterpret_cast<const TBADDBITMAP*>(lParam);
    if (!source || source->hInst == HINST_COMMCTRL) return -1;
    HBITMAP bitmap = source->hInst ? LoadBitmap(source->hInst, MAKEINTRESOURCE(source->nID))
                                   : reinterpret_cast<HBITMAP>(source->nID);
    const QImage* strip = imageOfBitmap(bitmap);
    if (!strip) return -1;
    const int first = static_cast<int>(toolbar.images.size());
    // Only whole pictures count: a strip 70 wide at 16 a picture gives 4, so a count of 6 adds 4.
    // The width is never 0 here because TB_SETBITMAPSIZE raises it to at least 1.
    const int fits = strip->width() / toolbar.bitmapWidth;
    const int wanted = std::min(static_cast<int>(count), fits);
    for (int i = 0; i < wanted; ++i)
        toolbar.images.push_back(toolImage(*strip, i, toolbar.bitmapWidth, toolbar.bitmapHeight));
    // Only a bitmap loaded above is deleted; one passed in as a handle stays the caller's. The
    // pictures are copies and do not need it any more.
    if (source->hInst) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return first;
}

// Shows a stored state on the action. setChecked does not emit triggered, so a check made by a
// message sends no WM_COMMAND.
void applyState(QAction* action, BYTE state) {
    action->setEnabled(state & TBSTATE_ENABLED);
    action->setVisible(!(state & TBSTATE_HIDDEN));
    if (action->isCheckable()) action->setChecked(state & TBSTATE_CHECKED);
}

QAction* makeAction(ToolbarWidget& toolbar, const TBBUTTON& data, HWND handle) {
    if (data.fsStyle & TBSTYLE_SEP) {
        QAction* separator = new QAction(&toolbar);
        separator->setSeparator(true);
        return separator;
    }
    QAction* action = new QAction(&toolbar);
    // An index outside the list leaves the button without an icon instead of failing the
    // insertion.
    if (data.iBitmap >= 0 && data.iBitmap < static_cast<int>(toolbar.images.size()))
        action->setIcon(QIcon(QPixmap::fromImage(toolbar.images[static_cast<std::size_t>(data.iBitmap)])));
    action->setCheckable(data.fsStyle & TBSTYLE_CHECK);
    // The tip is fetched once, now: the parent can get WM_NOTIFY while TB_ADDBUTTONS is still
    // running, before this button is in the list.
    action->setToolTip(toQString(toolbarTip(handle, data.idCommand)));
    applyState(action, data.fsState);
    // The handler keeps the command and not an index, since indexes shift when buttons are
    // inserted or deleted.
    const int command = data.idCommand;
    QObject::connect(action, &QAction::triggered, &toolbar, [handle, command] {
        // Looked up anew at the click, so the parent is the current one and a window that is gone
        // sends nothing.
        const Window* window = peekWindow(handle);
        if (!window) return;
        const WidgetEventScope scope;
        SendMessage(window->parent, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(handle));
    });
    return action;
}

LRESULT insertButtons(ToolbarWidget& toolbar, HWND handle, int at, WPARAM count, LPARAM lParam) {
    // The array is read in steps of sizeof(TBBUTTON), so a caller that announced another structure
    // size is refused before anything is read.
    if (!lParam || toolbar.structSize != sizeof(TBBUTTON)) return FALSE;
    const auto* given = reinterpret_cast<const TBBUTTON*>(lParam);
    for (WPARAM i = 0; i < count; ++i) {
        ToolButton button{given[i], makeAction(toolbar, given[i], handle)};
        // A negative position appends; otherwise the buttons follow one another from it, held
        // within the list. With 3 buttons, position 1 puts the second new one at 2, while position
        // 10 becomes 3, the end.
        const int position = std::clamp(at < 0 ? static_cast<int>(toolbar.buttons.size()) : at + static_cast<int>(i), 0,
                                        static_cast<int>(toolbar.buttons.size()));
        // Read before the list grows: the action now at this position is the one the new action
        // must precede. Null makes insertAction append.
        QAction* before = position < static_cast<int>(toolbar.buttons.size())
                              ? toolbar.buttons[static_cast<std::size_t>(position)].action
                              : nullptr;
        toolbar.insertAction(before, button.action);
        if (QWidget* shown = toolbar.widgetForAction(button.action)) watchForToolTip(*shown);
        toolbar.buttons.insert(toolbar.buttons.begin() + position, button);
    }
    return TRUE;
}

// Without CCS_NOPARENTALIGN a toolbar spans the top of its parent.
void autoSize(Window& window, ToolbarWidget& toolbar) {
    // Either style leaves the geometry to the caller.
    if (window.style & (CCS_NOPARENTALIGN | CCS_NORESIZE)) return;
    const Window* parent = peekWindow(window.parent);
    if (!parent || !parent->widget) return;
    // With the default height of 22 the bar is at least 26 high, and higher if its contents ask
    // for more.
    toolbar.setGeometry(0, 0, parent->widget->width(), std::max(toolbar.buttonHeight + 4, toolbar.sizeHint().height()));
}

LRESULT onButtonState(ToolbarWidget& toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = indexOfCommand(toolbar, wParam);
    // 0 is a valid state, so TB_GETSTATE reports an unknown command with -1.
    if (index < 0) return message == TB_GETSTATE ? -1 : FALSE;
    ToolButton& button = toolbar.buttons[static_cast<std::size_t>(index)];
    // A reference into the list, so the changes below are kept for later queries.
    BYTE& state = button.data.fsState;
    const auto setBit = [&](BYTE bit, bool on) { state = on ? (state | bit) : (state & ~bit); };
    switch (message) {
    case TB_ENABLEBUTTON: setBit(TBSTATE_ENABLED, LOWORD(lParam) != 0); break;
    case TB_CHECKBUTTON: setBit(TBSTATE_CHECKED, LOWORD(lParam) != 0); break;
    case TB_PRESSBUTTON: setBit(TBSTATE_PRESSED, LOWORD(lParam) != 0); break;
    case TB_HIDEBUTTON: setBit(TBSTATE_HIDDEN, LOWORD(lParam) != 0); break;
    // Replaces the whole state, so bits not given are cleared, TBSTATE_ENABLED among them.
    case TB_SETSTATE: state = LOBYTE(lParam); break;
    // The queries return from here and never reach applyState.
    case TB_ISBUTTONENABLED: return (state & TBSTATE_ENABLED) != 0;
    case TB_ISBUTTONCHECKED: return (state & TBSTATE_CHECKED) != 0;
    case TB_ISBUTTONHIDDEN: return (state & TBSTATE_HIDDEN) != 0;
    case TB_GETSTATE: return state;
    default: return FALSE;
    }
    applyState(button.action, state);
    return TRUE;
}

LRESULT onToolbarMessage(Window& window, ToolbarWidget& toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TB_BUTTONSTRUCTSIZE: toolbar.structSize = static_cast<UINT>(wParam); return 0;
    case TB_SETBITMAPSIZE:
        // The lower limit of 1 protects the division in addBitmap. Pictures cut earlier keep their
        // size; only later bitmaps are cut by the new one.
        toolbar.bitmapWidth = std::max<int>(1, LOWORD(lParam));
        toolbar.bitmapHeight = std::max<int>(1, HIWORD(lParam));
        toolbar.setIconSize(QSize(toolbar.bitmapWidth, toolbar.bitmapHeight));
        return TRUE;
    case TB_SETBUTTONSIZE:
        toolbar.buttonWidth = std::max<int>(1, LOWORD(lParam));
        toolbar.buttonHeight = std::max<int>(1, HIWORD(lParam));
        return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(toolbar.buttonWidth, toolbar.buttonHeight);
    case TB_ADDBITMAP: return addBitmap(toolbar, wParam, lParam);
    case TB_ADDBUTTONS: return insertButtons(toolbar, window.handle, -1, wParam, lParam);
    case TB_INSERTBUTTON: return insertButtons(toolbar, window.handle, static_cast<int>(wParam), 1, lParam);
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(toolbar.buttons.size());
    case TB_COMMANDTOINDEX: return indexOfCommand(toolbar, wParam);
    case TB_GETBUTTON:
        // wParam is unsigned, so a negative index turns into a huge one and fails this test too.
        if (wParam >= toolbar.buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = toolbar.buttons[wParam].data;
        return TRUE;
    case TB_DELETEBUTTON:
        if (wParam >= toolbar.buttons.size()) return FALSE;
        // Destroying a QAction also takes it off the toolbar. It has to happen before the erase,
        // which drops the pointer.
        delete toolbar.buttons[wParam].action;
        toolbar.buttons.erase(toolbar.buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        return TRUE;
    case TB_GETITEMRECT: {
        if (wParam >= toolbar.buttons.size() || !lParam) return FALSE;
        const QWidget* button = toolbar.widgetForAction(toolbar.buttons[wParam].action);
        if (!button) return FALSE;
        // QRect's right and bottom are the last pixels inside, while RECT's lie one beyond: a
        // button at 0 that is 23 wide has right() 22 and is reported as 23.
        const QRect r = button->geometry();
        *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return TRUE;
    }
    case TB_AUTOSIZE: autoSize(window, toolbar); return 0;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_SETSTATE:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONHIDDEN:
    case TB_GETSTATE: return onButtonState(toolbar, message, wParam, lParam);
    default: return DefWindowProc(window.handle, message, wParam, lParam);
    }
}

// The parent can answer in three ways: write into szText, point lpszText at its own text, or set
// hinst and put a string id in lpszText. An empty result lets toolbarTip fall back to the module's
// string.
std::string tipFromParent(HWND toolbar, const Window& window, int command) {
    NMTTDISPINFO info{};
    info.hdr = NMHDR{toolbar, static_cast<UINT_PTR>(command), TTN_GETDISPINFO};
    // Set beforehand, so a parent that only fills szText is recognised by the unchanged pointer.
    info.lpszText = info.szText;
    SendMessage(window.parent, WM_NOTIFY, static_cast<WPARAM>(window.id), reinterpret_cast<LPARAM>(&info));
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char text[256] = {};
        const int length = LoadString(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)),
                                      text, sizeof text);
        return std::string(text, static_cast<std::size_t>(std::max(length, 0)));
    }
    // The length is bounded because a text filling the whole array may have no terminator.
    if (info.lpszText == info.szText) return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) return std::string(info.lpszText, strnlen(info.lpszText, 1024));
    return {};
}

}  // namespace

QWidget* createToolbarWidget(Window& window, QWidget* parent) {
    auto* toolbar = new ToolbarWidget(window.handle, parent);
    // A click leaves the keyboard focus where it was, so a command can act on the control in use.
    toolbar->setFocusPolicy(Qt::NoFocus);
    return toolbar;
}

LRESULT ToolbarProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Toolbar);
    ToolbarWidget* toolbar = window ? widgetOf(*window) : nullptr;
    if (!toolbar) return DefWindowProc(handle, message, wParam, lParam);
    // No buttons exist yet at this point; TB_AUTOSIZE fits the bar again once they do.
    if (message == WM_CREATE) {
        autoSize(*window, *toolbar);
        return 0;
    }
    return onToolbarMessage(*window, *toolbar, message, wParam, lParam);
}

}  // namespace win32::ui

using namespace win32::ui;

namespace win32 {

std::string toolbarTip(HWND toolbar, int command) {
    const Window* window = peekWindow(toolbar);
    if (!window) return {};
    std::string tip = tipFromParent(toolbar, *window, command);
    if (!tip.empty()) return tip;
    char text[512] = {};
    const int length = LoadString(window->instance, static_cast<UINT>(command), text, sizeof text);
    const std::string full(text, static_cast<std::size_t>(std::max(length, 0)));
    // A command's string may hold a long text and a tip: "Opens a file\nOpen" gives "Open".
    // Without a line break the whole string is the tip, and a missing string gives an empty one.
    const std::size_t lineBreak = full.find('\n');
    return lineBreak == std::string::npos ? full : full.substr(lineBreak + 1);
}

}  // namespace win32

extern "C" HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE bitmapInstance,
                                UINT_PTR bitmapId, LPCTBBUTTON buttons, int buttonCount, int buttonWidth,
                                int buttonHeight, int bitmapWidth, int bitmapHeight, UINT buttonStructSize) {
    const HWND toolbar = CreateWindowEx(0, TOOLBARCLASSNAME, "", style | WS_CHILD, 0, 0, 0, 0, parent,
                                        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), bitmapInstance, nullptr);
    if (!toolbar) return nullptr;
    // The order matters from here on: TB_ADDBUTTONS checks the structure size, TB_ADDBITMAP cuts
    // by the bitmap size, and buttons take their pictures when they are made.
    SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, buttonStructSize, 0);
    if (bitmapWidth > 0 && bitmapHeight > 0) SendMessage(toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(bitmapWidth, bitmapHeight));
    if (buttonWidth > 0 && buttonHeight > 0) SendMessage(toolbar, TB_SETBUTTONSIZE, 0, MAKELONG(buttonWidth, buttonHeight));
    // With a null instance, bitmapId is taken as a bitmap handle instead of a resource id.
    TBADDBITMAP source{bitmapInstance, bitmapId};
    if (bitmaps > 0) SendMessage(toolbar, TB_ADDBITMAP, static_cast<WPARAM>(bitmaps), reinterpret_cast<LPARAM>(&source));
    // A refused button array destroys the window, so the caller gets either a filled toolbar or
    // null.
    if (buttons && buttonCount > 0 &&
        !SendMessage(toolbar, TB_ADDBUTTONS, static_cast<WPARAM>(buttonCount), reinterpret_cast<LPARAM>(buttons))) {
        DestroyWindow(toolbar);
        return nullptr;
    }
    SendMessage(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}
