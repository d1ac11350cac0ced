// Tab controls over QTabBar: a row of tabs above a framed display area. A
// tab has a text and item data. A change of tab by the user (a click, or an
// arrow key) asks the parent first with TCN_SELCHANGING, which may refuse
// it, and then tells it with TCN_SELCHANGE; TCM_SETCURSEL tells nobody.
// With TCS_OWNERDRAWFIXED the parent draws each tab's inside on WM_DRAWITEM.
// A tab may show a picture of the control's image list before its text.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <vector>

#include "device_context.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

// Runs a tab control on QTabBar, with item data and image numbers kept beside Qt's own tabs. User
// input enters through deliverNative and userSelects, which asks the parent before the tab
// changes. Messages enter through TabProcedure, whose helpers change the tabs with Qt's signals
// blocked and send no notifications. The vectors data and images must stay the same length as the
// tab row, so tabs are added and removed through insertTab and deleteTab.
constexpr int kFrame = 2;  // the display area's border

class TabWidget : public Bridged<QTabBar> {
public:
    TabWidget(HWND window, QWidget* parent) : Bridged<QTabBar>(window, parent) {
        setExpanding(false);
        // paintEvent draws the frame around the display area, so QTabBar's own base line is left
        // out.
        setDrawBase(false);
        setUsesScrollButtons(false);
    }

    void deliverNative(QEvent* event) override;

    std::vector<LPARAM> data;  // by tab
    std::vector<int> images;   // by tab; -1 for none
    // Set by TCM_SETIMAGELIST and never freed by this class.
    HIMAGELIST imageList = nullptr;

    // Shows the tab's picture from the image list (none for -1 or a bad index).
    void showImage(int tab) {
        const int image = images[static_cast<std::size_t>(tab)];
        const QImage picture = image >= 0 ? imageListPicture(imageList, image) : QImage();
        // An empty icon is set on purpose when there is no picture, to remove the one shown
        // before.
        setTabIcon(tab, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    }
    void showImages() {
        int cx = 0, cy = 0;
        // If the size cannot be read, the icon size stays as it was.
        if (ImageList_GetIconSize(imageList, &cx, &cy)) setIconSize(QSize(cx, cy));
        for (int tab = 0; tab < count(); ++tab) showImage(tab);
    }

    // With no tabs there is no rectangle to measure, so the size hint stands in.
    int rowHeight() const { return count() > 0 ? tabRect(0).height() : sizeHint().height(); }
    // Changes the tab the way a user does; false when the parent refused.
    bool userSelects(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Lets the control be made smaller than QTabBar's own minimum.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// Null when there is no widget or it is of another class. TabWidget has no Q_OBJECT, which
// qobject_cast requires, hence the dynamic_cast.
TabWidget* widgetOf(const Window& window) { return dynamic_cast<TabWidget*>(window.widget.data()); }

// Returns the parent's answer. The header lives on this stack frame, so the parent may use it only
// while handling the message. A window that no longer exists also gives 0, the same as consent, so
// callers that go on must check for it themselves.
LRESULT notifyParent(HWND handle, UINT code) {
    const Window* window = peekWindow(handle);
    if (!window) return 0;
    NMHDR header{handle, static_cast<UINT_PTR>(window->id), code};
    const WidgetEventScope scope;
    return SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&header));
}

bool TabWidget::userSelects(int tab) {
    // Kept in a local because the parent may destroy the control while it handles TCN_SELCHANGING;
    // the peekWindow check below then returns without touching members.
    const HWND handle = window();
    // Covers a click beside the tabs (-1), an arrow key past either end and the tab already
    // selected. None of these sends a notification.
    if (tab < 0 || tab >= count() || tab == currentIndex()) return false;
    if (notifyParent(handle, TCN_SELCHANGING) != 0 || !peekWindow(handle)) return false;
    // Changed between the two notifications: TCM_GETCURSEL gives the old tab during
    // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    setCurrentIndex(tab);
    notifyParent(handle, TCN_SELCHANGE);
    return true;
}

// Left presses and the left and right arrow keys stop here. Passed on, QTabBar would switch tabs
// without asking the parent. Everything else goes to the base class.
void TabWidget::deliverNative(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            userSelects(tabAt(mouse->position().toPoint()));
            return;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            userSelects(currentIndex() + (key->key() == Qt::Key_Left ? -1 : 1));
            return;
        }
    }
    Bridged<QTabBar>::deliverNative(event);
}

void TabWidget::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before QTabBar::paintEvent opens its own, since a widget
        // takes one active painter at a time.
        QPainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // Starts one pixel inside the tab row so that tabs and frame join. A row of 24 in a height
        // of 200 gives y 23 and height 177, which ends exactly at 200.
        frame.rect = QRect(0, rowHeight() - 1, width(), height() - rowHeight() + 1);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }
    QTabBar::paintEvent(event);
    // The style is read each time: a program may set TCS_OWNERDRAWFIXED later.
    const Window* window = peekWindow(this->window());
    if (!window || !(window->style & TCS_OWNERDRAWFIXED)) return;
    QPainter painter(this);
    for (int tab = 0; tab < count(); ++tab) {
        const QRect r = tabRect(tab);
        // Each tab gets its own DC over the painter, released once the parent has drawn. The
        // parent paints over what QTabBar has already drawn.
        const HDC dc = createPainterDC(&painter, window->handle);
        // The selected state and the tab's item data go along. QRect's right and bottom are the
        // last pixels inside, while RECT's lie one past them, hence the + 1: a tab at 0 of width
        // 60 has right() 59 and becomes 0 to 60.
        DRAWITEMSTRUCT item{ODT_TAB, static_cast<UINT>(window->id), static_cast<UINT>(tab), ODA_DRAWENTIRE,
                            tab == currentIndex() ? static_cast<UINT>(ODS_SELECTED) : 0u, window->handle, dc,
                            RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                            static_cast<ULONG_PTR>(data[static_cast<std::size_t>(tab)])};
        SendMessage(window->parent, WM_DRAWITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&item));
        releasePainterDC(dc);
    }
}

LRESULT insertTab(TabWidget& tabs, WPARAM at, const TCITEM* item) {
    if (!item) return -1;
    // A position past the end appends: 10 with three tabs becomes 3.
    const int index = std::clamp(static_cast<int>(at), 0, tabs.count());
    // Read before the insertion, which can change it. With tab 1 selected, inserting at 0 moves
    // the selection to 2, which is the same tab as before.
    const int current = tabs.currentIndex();
    const QSignalBlocker quiet(&tabs);
    tabs.insertTab(index, toQString(textOf((item->mask & TCIF_TEXT) ? item->pszText : nullptr)));
    // Fields missing from the mask get defaults: 0 for the data and -1 for the image.
    tabs.data.insert(tabs.data.begin() + index, (item->mask & TCIF_PARAM) ? item->lParam : 0);
    tabs.images.insert(tabs.images.begin() + index, (item->mask & TCIF_IMAGE) ? item->iImage : -1);
    // Must follow the insertion into images, which showImage reads by index.
    tabs.showImage(index);
    // The first tab is selected; inserting keeps the one that was.
    if (current >= 0) tabs.setCurrentIndex(index <= current ? current + 1 : current);
    return index;
}

LRESULT getTab(const TabWidget& tabs, WPARAM at, TCITEM* item) {
    if (!item || static_cast<int>(at) >= tabs.count()) return FALSE;
    // A null buffer skips the text, and the other requested fields are still filled.
    if ((item->mask & TCIF_TEXT) && item->pszText)
        copyToBuffer(fromQString(tabs.tabText(static_cast<int>(at))), item->pszText, item->cchTextMax);
    if (item->mask & TCIF_PARAM) item->lParam = tabs.data[at];
    if (item->mask & TCIF_IMAGE) item->iImage = tabs.images[at];
    return TRUE;
}

// Only the fields named in the mask change; the rest of the tab stays as it was.
LRESULT setTab(TabWidget& tabs, WPARAM at, const TCITEM* item) {
    if (!item || static_cast<int>(at) >= tabs.count()) return FALSE;
    if (item->mask & TCIF_TEXT) tabs.setTabText(static_cast<int>(at), toQString(textOf(item->pszText)));
    if (item->mask & TCIF_PARAM) tabs.data[at] = item->lParam;
    if (item->mask & TCIF_IMAGE) {
        // Stored first, because showImage takes the number from images.
        tabs.images[at] = item->iImage;
        tabs.showImage(static_cast<int>(at));
    }
    return TRUE;
}

// Removes the same index from the tab row and both vectors, otherwise later tabs would take on
// their neighbours' data. If the selected tab goes, QTabBar picks another and the parent is not
// told.
LRESULT deleteTab(TabWidget& tabs, WPARAM at) {
    if (static_cast<int>(at) >= tabs.count()) return FALSE;
    const QSignalBlocker quiet(&tabs);
    tabs.removeTab(static_cast<int>(at));
    tabs.data.erase(tabs.data.begin() + static_cast<std::ptrdiff_t>(at));
    tabs.images.erase(tabs.images.begin() + static_cast<std::ptrdiff_t>(at));
    return TRUE;
}

// Writes the flags and returns the tab, or -1 when the point hits none.
LRESULT hitTest(const TabWidget& tabs, TCHITTESTINFO* info) {
    if (!info) return -1;
    const int tab = tabs.tabAt(QPoint(info->pt.x, info->pt.y));
    info->flags = tab >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
    return tab;
}

// Converts in place between the control's rectangle and its display area. With a row height of 24,
// top is 26, so 0, 0, 300, 200 shrinks to 2, 26, 298, 198; a non-zero larger turns that back into
// the original.
LRESULT adjustRect(const TabWidget& tabs, BOOL larger, RECT* rect) {
    if (!rect) return 0;
    const int top = tabs.rowHeight() + kFrame;
    if (larger) {
        rect->left -= kFrame;
        rect->right += kFrame;
        rect->top -= top;
        rect->bottom += kFrame;
    } else {
        rect->left += kFrame;
        rect->right -= kFrame;
        rect->top += top;
        rect->bottom -= kFrame;
    }
    return 0;
}

}  // namespace

QWidget* createTabWidget(Window& window, QWidget* parent) {
    auto* tabs = new TabWidget(window.handle, parent);
    tabs->setFocusPolicy((window.style & TCS_FOCUSNEVER) ? Qt::NoFocus : Qt::StrongFocus);
    return tabs;
}

LRESULT TabProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Tab);
    TabWidget* tabs = window ? widgetOf(*window) : nullptr;
    if (!tabs) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    // Keeps a dialog from using the arrow keys to move between controls, so they can change tabs.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    case TCM_GETITEMCOUNT: return tabs->count();
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(tabs->imageList);
    case TCM_SETIMAGELIST: {
        const HIMAGELIST previous = tabs->imageList;
        // Must be set before showImages, which reads the pictures from the new list.
        tabs->imageList = reinterpret_cast<HIMAGELIST>(lParam);
        tabs->showImages();
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_INSERTITEM: return insertTab(*tabs, wParam, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEM: return getTab(*tabs, wParam, reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM: return setTab(*tabs, wParam, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM: return deleteTab(*tabs, wParam);
    case TCM_DELETEALLITEMS:
        while (tabs->count() > 0) deleteTab(*tabs, 0);
        return TRUE;
    case TCM_GETCURSEL:
    // Focus and selection are not tracked apart, so both messages give the selected tab, or -1
    // without one.
    case TCM_GETCURFOCUS: return tabs->currentIndex();
    case TCM_SETCURSEL: {
        const int previous = tabs->currentIndex();
        // An index past the end leaves the selection alone.
        if (static_cast<int>(wParam) >= tabs->count()) return -1;
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(static_cast<int>(wParam));
        tabs->update();
        return previous;
    }
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || static_cast<int>(wParam) >= tabs->count()) return FALSE;
        const QRect r = tabs->tabRect(static_cast<int>(wParam));
        *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return TRUE;
    }
    case TCM_HITTEST: return hitTest(*tabs, reinterpret_cast<TCHITTESTINFO*>(lParam));
    case TCM_ADJUSTRECT: return adjustRect(*tabs, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TCM_GETROWCOUNT: return 1;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui

namespace win32 {

// Reads the texts through messages, as a program would, into a 64-byte buffer per tab. The buffer
// is cleared for each tab, so a failed TCM_GETITEM yields an empty string and not the previous
// text.
std::vector<std::string> tabTexts(HWND tabControl) {
    std::vector<std::string> texts;
    const auto count = SendMessage(tabControl, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(tabControl, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace win32
