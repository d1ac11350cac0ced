// The menu bar of a top-level window. Windows have no frame of their own
// here, so a window that gets a menu is put into a frame widget: the bar (a
// QMenuBar) on top, the window's own widget below it as the client area. The
// window rectangle is the frame's, the client rectangle the widget's, so client
// coordinates and the positions of children do not see the bar.
//
// Opening a pop-up sends WM_INITMENUPOPUP to the window first and shows the
// menu as it is then; highlighting an item sends WM_MENUSELECT; choosing one
// sends WM_COMMAND. Tests drive the same path through the hooks in testing.h.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

#include "gui_thread.h"
#include "menu_object.h"
#include "native_event.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "text_convert.h"
#include "win32ui/application.h"
#include "win32ui/menu_bar_shown.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"
#include "window_object.h"
#include "window_bounds.h"
#include "window_scrollbars.h"

namespace win32::ui {
namespace {

constexpr int kMaxDepth = 32;

bool isDisabled(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }

// The state bits WM_MENUSELECT reports of an item.
UINT selectFlags(const MenuItem& item) {
    return (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | (item.popup ? MF_POPUP : 0) |
           MF_HILITE;
}

void sendInitPopup(HWND owner, HMENU popup, int index) {
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
}

void sendSelect(HWND owner, HMENU menu, std::size_t index, const MenuItem& item) {
    const UINT idOrIndex = item.popup ? static_cast<UINT>(index) : static_cast<UINT>(item.id);
    SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(idOrIndex, selectFlags(item)), reinterpret_cast<LPARAM>(menu));
}

// The menu loop ended: the window hears it as a selection of nothing.
void sendMenuClosed(HWND owner) { SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); }

void sendCommand(HWND owner, UINT command) {
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// The frame: keeps the bar on top and the client widget below it when the
// person resizes the window, and tells the window its new client size.
class MenuFrame : public QWidget {
public:
    MenuFrame(HWND window, Qt::WindowFlags flags) : QWidget(nullptr, flags), window_(window) {}

    QMenuBar* bar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        postCloseRequest(window_);
    }
    // Keys that no window of the frame took (none has the focus) go to the
    // frame itself, as Windows gives them to the active window.
    void keyPressEvent(QKeyEvent* event) override {
        postKeyInput(window_, event, true);
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        postKeyInput(window_, event, false);
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const Window* window = peekWindow(window_);
        if (!window || !window->widget || !bar) return;
        const int height = bar->height();
        bar->setGeometry(0, 0, width(), height);
        const QSize client(width(), std::max(0, this->height() - height));
        if (window->widget->size() == client) return;
        window->widget->setGeometry(0, height, client.width(), client.height());
        const QSize inside = clientSizeOf(*window);  // less the window's scroll bars
        SendMessage(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(inside.width(), inside.height()));
    }

private:
    HWND window_;
};

// Alt with a letter is the program's first: the toolkit's menu bar would take
// it as its mnemonic before any window sees the key, so in a window with a
// menu bar the key is claimed for the window. It is then posted as
// WM_SYSKEYDOWN, where the message loop's TranslateAccelerator sees it, and
// only a letter no accelerator took opens its menu (WM_SYSCHAR, SC_KEYMENU).
class AcceleratorsBeforeMenuLetters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (modifiers != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isLetterOrNumber()) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !dynamic_cast<MenuFrame*>(widget->window())) return false;
        event->accept();
        return true;
    }
};

void claimAltLettersForWindows() {
    static const bool installed = [] {
        QCoreApplication::instance()->installEventFilter(new AcceleratorsBeforeMenuLetters(QCoreApplication::instance()));
        return true;
    }();
    (void)installed;
}

void fillPopup(QMenu& shown, HWND owner, HMENU handle, int depth);

// A pop-up of the bar or of another pop-up: filled afresh each time it opens,
// after the window had WM_INITMENUPOPUP to set its items' states.
QMenu* addPopup(QWidget* parent, HWND owner, HMENU popup, int index, const QString& text, int depth) {
    auto* shown = new QMenu(text, parent);
    QObject::connect(shown, &QMenu::aboutToShow, shown, [shown, owner, popup, index, depth] {
        const WidgetEventScope scope;
        sendInitPopup(owner, popup, index);
        fillPopup(*shown, owner, popup, depth);
    });
    return shown;
}

// A pop-up's own widget keeps the item's state: Qt gives a menu's action the
// enabled state of its widget whenever that changes, so a disabled item
// whose window was disabled for a modal dialog and enabled again would come
// back enabled.
void keepEnabledState(QMenu& popup, const MenuItem& item) { popup.setEnabled(!isDisabled(item)); }

void fillPopup(QMenu& shown, HWND owner, HMENU handle, int depth) {
    for (QMenu* inner : shown.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) inner->deleteLater();
    shown.clear();
    const Menu* menu = findMenu(handle);
    if (!menu || depth > kMaxDepth) return;
    for (std::size_t index = 0; index < menu->items.size(); ++index) {
        const MenuItem& item = menu->items[index];
        if (item.flags & MF_SEPARATOR) {
            shown.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item.popup) {
            QMenu* inner = addPopup(&shown, owner, item.popup, static_cast<int>(index), toQString(item.text), depth + 1);
            action = shown.addMenu(inner);
            keepEnabledState(*inner, item);
        } else {
            action = shown.addAction(toQString(item.text));
            const UINT command = static_cast<UINT>(item.id);
            QObject::connect(action, &QAction::triggered, action, [owner, command] {
                const WidgetEventScope scope;
                sendCommand(owner, command);
            });
            action->setCheckable(item.flags & MF_CHECKED);
            action->setChecked(item.flags & MF_CHECKED);
        }
        action->setEnabled(!isDisabled(item));
        showItemPicture(*action, item);
        QObject::connect(action, &QAction::hovered, action, [owner, handle, index] {
            const Menu* live = findMenu(handle);
            if (!live || index >= live->items.size()) return;
            const WidgetEventScope scope;
            sendSelect(owner, handle, index, live->items[index]);
        });
    }
}

void fillBar(QMenuBar& bar, HWND owner, HMENU handle) {
    for (QMenu* inner : bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) inner->deleteLater();
    bar.clear();
    const Menu* menu = findMenu(handle);
    if (!menu) return;
    for (std::size_t index = 0; index < menu->items.size(); ++index) {
        const MenuItem& item = menu->items[index];
        if (item.flags & MF_SEPARATOR) continue;
        QAction* action = nullptr;
        if (item.popup) {
            QMenu* popup = addPopup(&bar, owner, item.popup, static_cast<int>(index), toQString(item.text), 1);
            QObject::connect(popup, &QMenu::aboutToHide, popup, [owner] {
                const WidgetEventScope scope;
                sendMenuClosed(owner);
            });
            action = bar.addMenu(popup);
            keepEnabledState(*popup, item);
        } else {
            action = bar.addAction(toQString(item.text));
            const UINT command = static_cast<UINT>(item.id);
            QObject::connect(action, &QAction::triggered, action, [owner, command] {
                const WidgetEventScope scope;
                sendCommand(owner, command);
            });
        }
        action->setEnabled(!isDisabled(item));
    }
}

// One height for every bar, so AdjustWindowRect and the windows agree.
int standardBarHeight() {
    static const int height = [] {
        QMenuBar probe;
        probe.setNativeMenuBar(false);
        probe.addMenu(QStringLiteral("&File"));
        return std::max(probe.sizeHint().height(), 19);
    }();
    return height;
}

QMenuBar* barOf(const Window& window) {
    auto* frame = static_cast<MenuFrame*>(window.menuFrame.data());
    return frame ? frame->bar : nullptr;
}

// Puts the window's widget into a new frame of the same window rectangle;
// the client area loses the bar's height.
void makeFrame(Window& window) {
    QWidget* widget = window.widget;
    releaseGivenSize(window);
    const QRect outer = widget->geometry();
    const bool visible = window.style & WS_VISIBLE;
    auto* frame = new MenuFrame(window.handle, widget->windowFlags());
    frame->setWindowTitle(widget->windowTitle());
    frame->setWindowIcon(widget->windowIcon());
    frame->setEnabled(!(window.style & WS_DISABLED));
    claimAltLettersForWindows();
    frame->bar = new QMenuBar(frame);
    frame->bar->setNativeMenuBar(false);
    const int bar = standardBarHeight();
    frame->bar->setGeometry(0, 0, outer.width(), bar);
    widget->setParent(frame);
    widget->setGeometry(0, bar, outer.width(), std::max(0, outer.height() - bar));
    widget->show();
    frame->setGeometry(outer);
    window.menuFrame = frame;
    keepSizeAsGiven(window);
    frame->setVisible(visible);
}

// Takes the widget out of its frame again, keeping the window rectangle.
void dropFrame(Window& window) {
    QWidget* frame = window.menuFrame;
    QWidget* widget = window.widget;
    if (!frame || !widget) return;
    releaseGivenSize(window);
    const QRect outer = frame->geometry();
    widget->hide();
    widget->setParent(nullptr, frame->windowFlags());
    widget->setWindowTitle(frame->windowTitle());
    widget->setWindowIcon(frame->windowIcon());
    widget->setGeometry(outer);
    window.menuFrame = nullptr;
    delete frame;
    keepSizeAsGiven(window);
    widget->setVisible(window.style & WS_VISIBLE);
}

void sendClientSize(HWND handle) {
    const Window* window = peekWindow(handle);
    if (!window || !window->widget) return;
    const QSize client = clientSizeOf(*window);
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
}

// The pop-ups from the bar down to the item with the command, each with its
// position in the menu above it; empty when the menu has no such item.
struct Step {
    HMENU menu;
    std::size_t index;
};
bool pathTo(HMENU handle, UINT command, std::vector<Step>& path, int depth = 0) {
    const Menu* menu = findMenu(handle);
    if (!menu || depth > kMaxDepth) return false;
    for (std::size_t index = 0; index < menu->items.size(); ++index) {
        const MenuItem& item = menu->items[index];
        path.push_back(Step{handle, index});
        if (item.popup ? pathTo(item.popup, command, path, depth + 1)
                       : (!(item.flags & MF_SEPARATOR) && item.id == command))
            return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

QMenuBar* menuBarOf(const Window& window) { return barOf(window); }

bool openMenuOfLetter(const Window& window, char letter) {
    QMenuBar* bar = barOf(window);
    if (!bar || letter == '\0') return false;
    const QChar wanted = QChar::fromLatin1(letter).toLower();
    for (QAction* action : bar->actions()) {
        const QString text = action->text();
        const int at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (at < 0 || text.at(at + 1).toLower() != wanted || !action->isEnabled() || !action->menu()) continue;
        bar->setActiveAction(action);  // opens the pop-up, after WM_INITMENUPOPUP filled it
        for (QAction* item : action->menu()->actions())
            if (!item->isSeparator() && item->isEnabled()) {
                action->menu()->setActiveAction(item);
                break;
            }
        return true;
    }
    return false;
}

int menuBarHeightOf(const Window& window) {
    const QMenuBar* bar = barOf(window);
    return bar ? bar->height() : 0;
}

void attachCreationMenu(Window& window, HMENU given) {
    if (window.isChild() || !window.widget) return;
    HMENU menu = given;
    if (!menu && window.windowClass) {
        const WindowClass& windowClass = *window.windowClass;
        if (!windowClass.menuName.empty()) menu = LoadMenu(window.instance, windowClass.menuName.c_str());
        else if (windowClass.menuId) menu = LoadMenu(window.instance, MAKEINTRESOURCE(windowClass.menuId));
    }
    if (!menu || !findMenu(menu)) return;
    window.menu = menu;
    makeFrame(window);
    fillBar(*barOf(window), window.handle, menu);
}

void releaseMenuFrame(Window& window) {
    if (window.menu) DestroyMenu(window.menu);
    window.menu = nullptr;
    if (QWidget* frame = window.menuFrame) {
        window.menuFrame = nullptr;
        frame->hide();
        if (window.widget) window.widget->setParent(nullptr);
        if (insideWidgetEvent()) frame->deleteLater();
        else delete frame;
    }
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HMENU GetMenu(HWND handle) {
    const Window* window = findWindow(handle);
    return window && !window->isChild() ? window->menu : nullptr;
}

// The window rectangle stays; the client area gives room to the bar or takes
// it back. The menu that was shown before is not destroyed.
extern "C" BOOL SetMenu(HWND handle, HMENU menu) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window || window->isChild() || !window->widget) return FALSE;
        if (menu && !findMenu(menu)) return FALSE;
        const bool hadFrame = window->menuFrame != nullptr;
        window->menu = menu;
        if (!menu) {
            dropFrame(*window);
        } else {
            if (!hadFrame) makeFrame(*window);
            fillBar(*barOf(*window), handle, menu);
        }
        if (hadFrame != (menu != nullptr)) sendClientSize(handle);
        return TRUE;
    });
}

extern "C" BOOL DrawMenuBar(HWND handle) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        if (QMenuBar* bar = barOf(*window)) fillBar(*bar, handle, window->menu);
        return TRUE;
    });
}

// Windows have no border here: only a menu bar makes the window larger than
// its client area.
extern "C" BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL menu, DWORD) {
    if (!rect) return FALSE;
    if (menu) {
        win32::ensureGuiApplication();
        rect->top -= onGuiThread([] { return standardBarHeight(); });
    }
    return TRUE;
}

extern "C" BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace win32 {

std::vector<PopupMenuEntry> menuBarEntries(HWND window) {
    const HMENU menu = GetMenu(window);
    return menu ? entriesOf(menu) : std::vector<PopupMenuEntry>{};
}

std::vector<bool> menuBarShownEnabled(HWND window) {
    return ui::onGuiThread([&] {
        std::vector<bool> states;
        const ui::Window* shown = ui::peekWindow(window);
        if (QMenuBar* bar = shown ? ui::barOf(*shown) : nullptr)
            for (const QAction* action : bar->actions()) states.push_back(action->isEnabled());
        return states;
    });
}

std::vector<PopupMenuEntry> openMenuBarPopup(HWND window, int position) {
    return ui::onGuiThread([&] {
        const HMENU popup = GetSubMenu(GetMenu(window), position);
        if (!popup) return std::vector<PopupMenuEntry>{};
        sendInitPopup(window, popup, position);
        std::vector<PopupMenuEntry> entries = entriesOf(popup);
        sendMenuClosed(window);
        return entries;
    });
}

bool chooseMenuBarItem(HWND window, UINT command) {
    return ui::onGuiThread([&] {
        // The window may change or delete items while a pop-up opens, so the
        // way to the item is looked up again after each.
        bool enabled = true;
        for (std::size_t level = 0; enabled; ++level) {
            std::vector<Step> path;
            if (!pathTo(GetMenu(window), command, path)) {
                enabled = false;
                break;
            }
            if (level >= path.size()) break;
            const MenuItem* item = findMenuItem(path[level].menu, static_cast<UINT>(path[level].index), MF_BYPOSITION);
            if (!item) return false;
            sendSelect(window, path[level].menu, path[level].index, *item);
            item = findMenuItem(path[level].menu, static_cast<UINT>(path[level].index), MF_BYPOSITION);
            enabled = item && !isDisabled(*item);
            if (enabled && item->popup) sendInitPopup(window, item->popup, static_cast<int>(path[level].index));
        }
        sendMenuClosed(window);
        if (enabled) sendCommand(window, command);
        return enabled;
    });
}

}  // namespace win32

namespace win32 {

bool renderMenuBarPopupToPng(HWND window, int position, const std::string& path) {
    return ui::onGuiThread([&] {
        const ui::Window* shown = ui::peekWindow(window);
        QMenuBar* bar = shown ? ui::barOf(*shown) : nullptr;
        const HMENU popup = GetSubMenu(GetMenu(window), position);
        if (!bar || !popup || !renderWindowToPng(window, path)) return false;
        ui::sendInitPopup(window, popup, position);
        QMenu menu;
        ui::fillPopup(menu, window, popup, 1);
        menu.adjustSize();
        const QPixmap opened = menu.grab();
        ui::sendMenuClosed(window);
        // The pop-up hangs below its item of the bar, over the client area.
        const QList<QAction*> items = bar->actions();
        QRect under = bar->geometry();
        const ui::Menu* menuBar = ui::findMenu(GetMenu(window));
        int shownIndex = 0;
        for (int index = 0; menuBar && index < position; ++index)
            if (!(menuBar->items[static_cast<std::size_t>(index)].flags & MF_SEPARATOR)) ++shownIndex;
        if (shownIndex < items.size()) under = bar->actionGeometry(items[shownIndex]);
        QImage picture(QString::fromStdString(path));
        if (picture.isNull()) return false;
        const int top = pictureCaptionHeight(window) + bar->height();
        QImage composed(std::max(picture.width(), under.left() + opened.width()),
                        std::max(picture.height(), top + opened.height()), QImage::Format_RGB32);
        composed.fill(Qt::white);
        QPainter painter(&composed);
        painter.drawImage(0, 0, picture);
        painter.drawPixmap(under.left(), top, opened);
        painter.end();
        return composed.save(QString::fromStdString(path), "PNG");
    });
}

}  // namespace win32
