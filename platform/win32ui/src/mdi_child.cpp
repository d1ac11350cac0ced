// Document windows (MDI children) inside their parent: the caption frame the
// layer draws for them, since Qt gives a child widget no title bar; their
// maximised and minimised states; the icon and boxes of a maximised one on
// the frame's menu bar; and the arrangements and keys of the Window menu.
//
// Every click posts its message (WM_SYSCOMMAND, WM_CHILDACTIVATE) to the
// window's queue; only moving a frame by its caption is done here at once,
// as the system does it on Windows.
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui_thread.h"
#include "native_event.h"
#include "system_procedures.h"
#include "text_convert.h"
#include "win32ui/input.h"
#include "win32ui/mdi.h"
#include "win32ui/menus.h"
#include "window_scrollbars.h"

namespace win32::ui {
namespace {

constexpr int kBorder = 2;
constexpr int kIconicWidth = 160;  // a minimised window's caption

int captionHeight() { return GetSystemMetrics(SM_CYCAPTION); }
// The caption with a border above and below it, so a minimised frame has no room left for content.
int iconicHeight() { return captionHeight() + 2 * kBorder; }

QColor systemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

enum class Glyph { Menu, Minimize, Maximize, Restore, Close };

struct Box {
    Glyph glyph;
    QRect rect;
    // Also tells the boxes of one window apart: no two of them carry the same command in any one
    // state.
    UINT command;
};

// The boxes of a window's caption, from a caption rectangle: the system menu
// at the left, then from the right close, maximise and minimise as the style
// allows; a minimised window's minimise box restores it.
std::vector<Box> boxesOf(const Window& window, const QRect& caption, bool withMenu) {
    std::vector<Box> boxes;
    // For a caption 200 wide and 20 high at x 0, side is 18. Close takes x 181..198, maximise
    // 161..178 after a gap of two pixels, and minimise 143..160 directly beside it.
    const int side = caption.height() - 2;
    const int top = caption.top() + 1;
    if (withMenu) boxes.push_back({Glyph::Menu, QRect(caption.left() + 1, top, side, side), SC_MOUSEMENU});
    int right = caption.right() - 1;
    const auto add = [&](Glyph glyph, UINT command) {
        // QRect::right() is the last pixel inside, hence the + 1 to get the left edge of a box
        // that ends at `right`.
        boxes.push_back({glyph, QRect(right - side + 1, top, side, side), command});
        right -= side + (glyph == Glyph::Close ? 2 : 0);
    };
    add(Glyph::Close, SC_CLOSE);
    const bool minimized = window.childShow == Window::ChildShow::Minimized;
    const bool maximized = window.childShow == Window::ChildShow::Maximized;
    if (window.style & WS_MAXIMIZEBOX)
        add(maximized ? Glyph::Restore : Glyph::Maximize, maximized ? SC_RESTORE : SC_MAXIMIZE);
    if (window.style & WS_MINIMIZEBOX)
        add(minimized ? Glyph::Restore : Glyph::Minimize, minimized ? SC_RESTORE : SC_MINIMIZE);
    return boxes;
}

// The result points into `boxes`, so the caller must keep that vector in a variable for as long as
// it uses the box.
const Box* boxAt(const std::vector<Box>& boxes, QPoint point) {
    for (const Box& box : boxes)
        if (box.rect.contains(point)) return &box;
    return nullptr;
}

// Climbs to the first ancestor that is not a child window and has a widget. A document window is
// itself a child, so it shows its frame's icon.
QIcon iconOfWindow(HWND handle) {
    for (const Window* window = peekWindow(handle); window; window = peekWindow(window->parent))
        if (!window->isChild() && window->widget) return outerWidget(*window)->windowIcon();
    return QApplication::windowIcon();
}

// A box drawn as Windows draws caption buttons: raised, its glyph in black.
void drawBox(QPainter& painter, const Box& box, const QIcon& icon, bool pressed) {
    const QRect r = box.rect;
    if (box.glyph == Glyph::Menu) {
        icon.paint(&painter, r);
        return;
    }
    painter.fillRect(r, systemColour(COLOR_BTNFACE));
    painter.setPen(pressed ? systemColour(COLOR_BTNSHADOW) : Qt::white);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(pressed ? Qt::white : systemColour(COLOR_BTNSHADOW));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    // A pressed box swaps its light and dark edges and moves its glyph one pixel right and down,
    // which makes it look pushed in.
    const QRect g = r.adjusted(4, 4, -4, -4).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    painter.setPen(QPen(Qt::black, 1));
    switch (box.glyph) {
    case Glyph::Minimize: painter.fillRect(QRect(g.left(), g.bottom() - 1, g.width() - 2, 2), Qt::black); break;
    case Glyph::Maximize:
        painter.drawRect(g.adjusted(0, 0, -1, -1));
        painter.drawLine(g.left(), g.top() + 1, g.right() - 1, g.top() + 1);
        break;
    case Glyph::Restore: {
        // Two overlapping windows, each offset by a third of the width: for a glyph 10 wide, d is
        // 3. The front one is filled before it is outlined, to cover the lines of the one behind.
        const int d = g.width() / 3;
        painter.drawRect(QRect(g.left() + d, g.top(), g.width() - d - 1, g.height() - d - 1));
        const QRect front(g.left(), g.top() + d, g.width() - d - 1, g.height() - d - 1);
        painter.fillRect(front, systemColour(COLOR_BTNFACE));
        painter.drawRect(front);
        break;
    }
    case Glyph::Close:
        painter.drawLine(g.topLeft(), g.bottomRight());
        painter.drawLine(g.topLeft() + QPoint(1, 0), g.bottomRight() + QPoint(1, 0));
        painter.drawLine(g.bottomLeft(), g.topRight());
        painter.drawLine(g.bottomLeft() + QPoint(1, 0), g.topRight() + QPoint(1, 0));
        break;
    case Glyph::Menu: break;
    }
}

// The message waits in the queue, so a handler that closes the window does not run in the middle
// of the mouse event that asked for it. The point travels as two 16-bit halves, which the receiver
// must read as signed for screens left of or above the main one.
void postSystemCommand(HWND handle, UINT command, QPoint screen) {
    PostMessage(handle, WM_SYSCOMMAND, command, MAKELPARAM(screen.x(), screen.y()));
}

// Presses on boxes act when let go of over the same box, as buttons do.
class BoxPresses {
public:
    // Keeps the command and not the pointer, since the boxes are worked out anew for each event
    // and the vector behind `box` is soon gone. Null, a press beside the boxes, clears the old
    // press.
    void press(const Box* box) { pressed_ = box ? std::optional<UINT>(box->command) : std::nullopt; }
    bool isPressed(const Box& box) const { return pressed_ && *pressed_ == box.command; }
    // The command of a release over the pressed box.
    std::optional<UINT> release(const Box* box) {
        const std::optional<UINT> was = pressed_;
        // Cleared whether or not the release counts, so a press on close that is let go of
        // elsewhere can't be completed by a later release.
        pressed_.reset();
        return box && was && *was == box->command ? was : std::nullopt;
    }
    bool any() const { return pressed_.has_value(); }

private:
    std::optional<UINT> pressed_;
};

// The widget that stands in the parent in place of the window's own and holds that one as its
// child. It keeps the handle, not a Window pointer, and looks the window up at each use, because
// the window may be gone by then.
class CaptionFrame : public QWidget {
public:
    CaptionFrame(HWND window, QWidget* parent) : QWidget(parent), window_(window) {}
    HWND window() const { return window_; }

protected:
    QRect captionRect() const { return QRect(kBorder, kBorder, width() - 2 * kBorder, captionHeight()); }
    std::vector<Box> boxes() const {
        const Window* window = peekWindow(window_);
        return window ? boxesOf(*window, captionRect(), true) : std::vector<Box>{};
    }

    void paintEvent(QPaintEvent*) override {
        const Window* window = peekWindow(window_);
        // Maximised, the window's widget covers the whole frame, and its boxes are on the menu bar
        // instead.
        if (!window || window->childShow == Window::ChildShow::Maximized) return;
        QPainter painter(this);
        painter.fillRect(rect(), systemColour(COLOR_BTNFACE));
        painter.setPen(systemColour(COLOR_BTNSHADOW));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QRect caption = captionRect();
        const bool active = window->captionActive;
        painter.fillRect(caption, systemColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        const std::vector<Box> all = boxes();
        int textRight = caption.right();
        const QIcon icon = iconOfWindow(window_);
        for (const Box& box : all) {
            drawBox(painter, box, icon, presses_.isPressed(box));
            // Ends with the leftmost box on the right-hand side, so the title stops two pixels
            // short of it, however many boxes the style allows.
            if (box.glyph != Glyph::Menu) textRight = std::min(textRight, box.rect.left() - 2);
        }
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(systemColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // The title starts past the square of the menu icon; a caption too narrow for it gets a
        // width of 0, never a negative one.
        const QRect text(caption.left() + caption.height() + 2, caption.top(),
                         std::max(0, textRight - caption.left() - caption.height() - 2), caption.height());
        const QString title = painter.fontMetrics().elidedText(toQString(window->text), Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    }

    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() != Qt::LeftButton || !captionRect().contains(event->pos())) return;
        const std::vector<Box> all = boxes();
        const Box* box = boxAt(all, event->pos());
        if (box && box->glyph == Glyph::Menu) {
            // The menu opens on the press, not the release, and its corner is put just under the
            // icon; SC_MOUSEMENU takes it from lParam.
            postSystemCommand(window_, SC_MOUSEMENU, mapToGlobal(QPoint(box->rect.left(), captionRect().bottom() + 1)));
            return;
        }
        presses_.press(box);
        if (box) {
            update();
            return;
        }
        // Movement is measured on the screen, since positions relative to the frame would shift
        // along with it. Each step is worked out from the place at the press, so no rounding or
        // clamping adds up.
        dragFrom_ = event->globalPosition().toPoint();
        frameAt_ = pos();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        if (!dragging_) return;
        // The caption stays within reach: the frame never leaves its parent's top.
        QPoint to = frameAt_ + (event->globalPosition().toPoint() - dragFrom_);
        to.setY(std::max(0, to.y()));
        move(to);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (dragging_) {
            dragging_ = false;
            // Only a normal frame's place is worth going back to: dragging a minimised caption
            // must not overwrite it. It is stored before WM_MOVE is sent, so a handler finds it up
            // to date.
            if (Window* window = peekWindow(window_); window && window->childShow == Window::ChildShow::Normal)
                window->normalRect = geometry();
            SendMessage(window_, WM_MOVE, 0, MAKELPARAM(x(), y()));
            return;
        }
        if (!presses_.any()) return;
        const std::vector<Box> all = boxes();
        if (const std::optional<UINT> command = presses_.release(boxAt(all, event->pos())))
            postSystemCommand(window_, *command, event->globalPosition().toPoint());
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() != Qt::LeftButton || !captionRect().contains(event->pos())) return;
        const std::vector<Box> all = boxes();
        const Box* box = boxAt(all, event->pos());
        const Window* window = peekWindow(window_);
        if (!window) return;
        if (box && box->glyph == Glyph::Menu) {
            postSystemCommand(window_, SC_CLOSE, event->globalPosition().toPoint());
        } else if (!box) {
            const bool normal = window->childShow == Window::ChildShow::Normal;
            // A minimised window is restored and a normal one maximised if its style has the box.
            // A normal one without the box gets SC_RESTORE, on which showChildState changes
            // nothing.
            postSystemCommand(window_, normal && (window->style & WS_MAXIMIZEBOX) ? SC_MAXIMIZE : SC_RESTORE,
                              event->globalPosition().toPoint());
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The second test leaves out a frame that is not yet, or no longer, the window's own, as
        // during attaching and releasing.
        if (Window* window = peekWindow(window_); window && window->captionFrame == this) layOutCaptionFrame(*window);
    }

private:
    HWND window_;
    BoxPresses presses_;
    bool dragging_ = false;
    QPoint dragFrom_;
    QPoint frameAt_;
};

// A maximised document window shows no caption of its own: its system-menu
// icon sits at the left of the frame's menu bar and its boxes at the right,
// as on Windows, so that the mouse can still restore or close it.
class BarBoxes : public QWidget {
public:
    BarBoxes(HWND child, bool menu, int height, QWidget* parent)
        : QWidget(parent), child_(child), menu_(menu), height_(height) {}
    HWND child() const { return child_; }
    QSize sizeHint() const override {
        // The boxes with a pixel either side.
        const QRect wide(0, 0, 1000, height_);
        // The boxes are laid out in a bar far wider than they need, and their extent is measured.
        // A menu icon in a height of 20 covers x 1..18, and 18 - 1 + 3 gives 20. With no boxes,
        // right - left is far below zero and the width becomes 0.
        int left = wide.right(), right = wide.left();
        for (const Box& box : boxesIn(wide)) left = std::min(left, box.rect.left()), right = std::max(right, box.rect.right());
        return QSize(std::max(0, right - left + 3), height_);
    }

protected:
    std::vector<Box> boxesIn(const QRect& area) const {
        const Window* window = peekWindow(child_);
        if (!window) return {};
        if (!menu_) return boxesOf(*window, area, false);
        const int side = area.height() - 2;
        return {Box{Glyph::Menu, QRect(area.left() + 1, area.top() + 1, side, side), SC_MOUSEMENU}};
    }
    // The menu bar may make the widget taller than height_; the boxes then keep their size and sit
    // in the middle.
    std::vector<Box> boxes() const { return boxesIn(QRect(0, (height() - height_) / 2, width(), height_)); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QIcon icon = iconOfWindow(child_);
        for (const Box& box : boxes()) drawBox(painter, box, icon, presses_.isPressed(box));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() != Qt::LeftButton) return;
        const std::vector<Box> all = boxes();
        const Box* box = boxAt(all, event->pos());
        if (box && box->glyph == Glyph::Menu) {
            postSystemCommand(child_, SC_MOUSEMENU, mapToGlobal(QPoint(box->rect.left(), height())));
            return;
        }
        presses_.press(box);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (!presses_.any()) return;
        const std::vector<Box> all = boxes();
        if (const std::optional<UINT> command = presses_.release(boxAt(all, event->pos())))
            postSystemCommand(child_, *command, event->globalPosition().toPoint());
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        const std::vector<Box> all = boxes();
        if (const Box* box = boxAt(all, event->pos()); box && box->glyph == Glyph::Menu)
            postSystemCommand(child_, SC_CLOSE, event->globalPosition().toPoint());
    }

private:
    HWND child_;
    bool menu_;
    int height_;
    BoxPresses presses_;
};

// The document window whose boxes the frame's bar shows: the active one
// while it is maximised (one merely left maximised behind it shows nothing),
// else, when none is marked active, the topmost maximised one.
HWND maximizedChildOf(const Window& client) {
    // Both are used only when no visible framed child is active; the first active one found ends
    // the search, maximised or not.
    HWND topmost = nullptr;
    int topDepth = -1;
    const QWidget* holder = client.widget;
    for (HWND handle : client.children) {
        const Window* child = peekWindow(handle);
        if (!child || !child->captionFrame || !(child->style & WS_VISIBLE)) continue;
        const bool maximized = child->childShow == Window::ChildShow::Maximized;
        if (child->captionActive) return maximized ? handle : nullptr;
        // Qt keeps sibling widgets in stacking order with the topmost last, so a higher index
        // means nearer the front.
        const int depth = holder ? holder->children().indexOf(child->captionFrame.data()) : 0;
        if (maximized && depth > topDepth) topmost = handle, topDepth = depth;
    }
    return topmost;
}

void showBarBoxes(HWND clientHandle) {
    const Window* client = peekWindow(clientHandle);
    // The menu bar belongs to the top-level window, which may be several parents above the MDI
    // client.
    const Window* top = client;
    while (top && top->isChild()) top = peekWindow(top->parent);
    QMenuBar* bar = top ? menuBarOf(*top) : nullptr;
    if (!client || !bar) return;
    const HWND shown = maximizedChildOf(*client);
    for (const bool menu : {true, false}) {
        const Qt::Corner corner = menu ? Qt::TopLeftCorner : Qt::TopRightCorner;
        QWidget* present = bar->cornerWidget(corner);
        auto* current = dynamic_cast<BarBoxes*>(present);
        if (present && !current) continue;  // a corner the program filled itself
        // The same window is still shown, so the widget stays and with it a press in progress; a
        // repaint picks up a changed state.
        if (current && current->child() == shown) {
            current->update();
            continue;
        }
        auto* boxes = shown ? new BarBoxes(shown, menu, std::min(captionHeight(), bar->height()), bar) : nullptr;
        bar->setCornerWidget(boxes, corner);
        // The bar doesn't delete a corner widget it gives up. Deletion is put off, in case one of
        // the widget's own events is still on the stack.
        if (current) current->deleteLater();
        if (boxes) boxes->show();
    }
    bar->update();
}

// After the message that changed a window's state, once the activation that
// goes with it has been heard too.
void updateBarBoxesLater(HWND client) {
    if (!qApp) return;
    // Captures the handle, not a Window: by the time the timer fires the client may be destroyed,
    // and showBarBoxes then finds nothing and returns.
    QTimer::singleShot(0, qApp, [client] { showBarBoxes(client); });
}

// A press anywhere in a document window makes it the active one, before the
// window under the pointer hears of the press.
class ActivationFilter : public QObject {
protected:
    // Returns false on both paths, so the press still reaches the widget it was meant for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
        // The filter sees the events of all objects; for one that is no widget the cast gives null
        // and the loop is skipped. The climb ends at the innermost frame, the document window that
        // was pressed.
        for (auto* widget = qobject_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
            if (auto* frame = dynamic_cast<CaptionFrame*>(widget)) {
                const Window* window = peekWindow(frame->window());
                // A maximised one is the active one already.
                if (window && !window->captionActive && window->childShow != Window::ChildShow::Maximized)
                    PostMessage(frame->window(), WM_CHILDACTIVATE, 0, 0);
                break;
            }
            // A dialog or popup may have a document's widget as its Qt parent; a press in it must
            // not activate that document.
            if (widget->isWindow()) break;
        }
        return false;
    }
};

// Called for each frame attached, but one filter on the application serves them all; a second
// would post each activation twice.
void installActivationFilter() {
    static ActivationFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new ActivationFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// Where a new minimised window goes: the first free place of the bottom row.
QRect iconicSlot(const Window& window) {
    const Window* parent = peekWindow(window.parent);
    const QSize client = parent ? clientSizeOf(*parent) : QSize();
    std::vector<QRect> taken;
    if (parent)
        for (HWND sibling : parent->children) {
            const Window* other = peekWindow(sibling);
            // The window itself is left out, because showChildState has already marked it
            // minimised while its frame still has the old geometry.
            if (other && other != &window && other->captionFrame && other->childShow == Window::ChildShow::Minimized)
                taken.push_back(other->captionFrame->geometry());
        }
    for (int index = 0;; ++index) {
        // Places are 160 wide, at x 0, 160, 320 and so on, along the bottom edge. With the first
        // and third taken, the second is given out. The row does not wrap, so it can run past the
        // right edge of the parent.
        const QRect slot(index * kIconicWidth, client.height() - iconicHeight(), kIconicWidth, iconicHeight());
        if (std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(slot); })) return slot;
        // Bounds the search; the place returned may then overlap another.
        if (index > 1000) return slot;
    }
}

void place(HWND handle, const QRect& rect) {
    // The null handle is ignored thanks to SWP_NOZORDER. Keeping the stacking order matters to the
    // arrangements, whose order of windows is read from it.
    SetWindowPos(handle, nullptr, rect.x(), rect.y(), rect.width(), rect.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The parent's document windows that an arrangement moves, the topmost first.
std::vector<HWND> arrangedChildren(HWND parent, UINT how, UINT count, const HWND* given) {
    std::vector<HWND> found;
    const Window* window = peekWindow(parent);
    if (!window) return found;
    for (HWND child : window->children) {
        const Window* c = peekWindow(child);
        if (!c || !c->captionFrame || !(c->style & WS_VISIBLE) || c->childShow == Window::ChildShow::Minimized) continue;
        if ((how & MDITILE_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        // The caller's list narrows the children down but adds none: a handle in it that is not a
        // child of this parent is ignored. A null list or a count of 0 means all of them.
        if (given && count > 0 && std::find(given, given + count, child) == given + count) continue;
        found.push_back(child);
    }
    const QWidget* holder = window->widget;
    // The position among Qt's children, where the last is in front; sorting by descending depth
    // therefore puts the topmost window first.
    const auto depth = [&](HWND handle) {
        const Window* w = peekWindow(handle);
        return holder ? holder->children().indexOf(w->captionFrame.data()) : 0;
    };
    std::sort(found.begin(), found.end(), [&](HWND a, HWND b) { return depth(a) > depth(b); });
    return found;
}

QRect arrangeArea(HWND parent, const RECT* area) {
    // A RECT's right and bottom lie just outside it, a QRect's last pixel inside: 0,0,400,300 must
    // end at 399,299 to be 400 by 300. An area the caller gives is used whole, with no row kept
    // for minimised windows.
    if (area) return QRect(QPoint(area->left, area->top), QPoint(area->right - 1, area->bottom - 1));
    const Window* window = peekWindow(parent);
    QRect client(QPoint(0, 0), window ? clientSizeOf(*window) : QSize());
    // The row of minimised windows stays free.
    if (window)
        for (HWND child : window->children)
            if (const Window* c = peekWindow(child); c && c->captionFrame && c->childShow == Window::ChildShow::Minimized &&
                                                     (c->style & WS_VISIBLE)) {
                // Taken off once, however many are minimised, as only one row is reserved.
                client.setBottom(client.bottom() - iconicHeight());
                break;
            }
    return client;
}

// An arranged window is shown in its normal state.
void makeNormal(HWND handle) {
    // Must come before the window is placed: showChildState moves it to its old normalRect, which
    // would undo a placement made earlier.
    if (Window* window = peekWindow(handle); window && window->childShow != Window::ChildShow::Normal)
        showChildState(*window, SW_RESTORE);
}

}  // namespace

void attachCaptionFrame(Window& window) {
    // WS_CAPTION is made of two bits, one of which is WS_BORDER, so both must be present; a plain
    // border is no caption.
    if (!window.isChild() || !(window.exStyle & WS_EX_MDICHILD) || (window.style & WS_CAPTION) != WS_CAPTION) return;
    QWidget* widget = window.widget;
    if (!widget || window.captionFrame) return;
    installActivationFilter();
    auto* frame = new CaptionFrame(window.handle, widget->parentWidget());
    frame->setGeometry(widget->geometry());
    // The frame has taken over the widget's parent and geometry, and the widget goes inside it. Qt
    // hides a widget when its parent changes, hence the show() below, while WS_VISIBLE now governs
    // the frame.
    widget->setParent(frame);
    // Set before layOutCaptionFrame, which does nothing for a window without a frame.
    window.captionFrame = frame;
    window.normalRect = frame->geometry();
    layOutCaptionFrame(window);
    widget->show();
    frame->setVisible(window.style & WS_VISIBLE);
}

// Fits the window's widget into the frame's present size, according to childShow. It moves neither
// the frame nor the window, so it can be called from the frame's resize event.
void layOutCaptionFrame(Window& window) {
    QWidget* frame = window.captionFrame;
    QWidget* widget = window.widget;
    if (!frame || !widget) return;
    switch (window.childShow) {
    case Window::ChildShow::Maximized:
        widget->setGeometry(0, 0, frame->width(), frame->height());
        widget->show();
        break;
    case Window::ChildShow::Minimized: widget->hide(); break;
    case Window::ChildShow::Normal: {
        const int top = kBorder + captionHeight();
        // With a caption of 20, a frame of 300 by 200 leaves 296 by 176 at 2,22. The lower bound
        // of 0 serves frames smaller than their own caption and borders.
        widget->setGeometry(kBorder, top, std::max(0, frame->width() - 2 * kBorder),
                            std::max(0, frame->height() - top - kBorder));
        widget->show();
        break;
    }
    }
    frame->update();
}

void releaseCaptionFrame(Window& window) {
    QWidget* frame = window.captionFrame;
    if (!frame) return;
    updateBarBoxesLater(window.parent);
    // Detached first, so that whatever hiding and deleting set off finds a window without a frame.
    // The window's widget is a Qt child of the frame and is deleted with it unless it was taken
    // out before.
    window.captionFrame = nullptr;
    frame->hide();
    // Inside a widget's event the frame may be the very object whose handler is running, so it
    // must live until control is back in the event loop.
    if (insideWidgetEvent()) frame->deleteLater();
    else delete frame;
}

// Turns a ShowWindow command into one of the three states, stores it, then moves the frame. A
// command that names none of them keeps the present state.
void showChildState(Window& window, int command) {
    using Show = Window::ChildShow;
    Show wanted = window.childShow;
    if (command == SW_SHOWMAXIMIZED) wanted = Show::Maximized;
    else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) wanted = Show::Minimized;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL) wanted = Show::Normal;
    const HWND handle = window.handle;
    const Window* parent = peekWindow(window.parent);
    if (!parent || !window.captionFrame) return;
    // Maximising again is let through, so that a maximised window can be fitted anew to a parent
    // that changed its size.
    if (wanted == window.childShow && wanted != Show::Maximized) return;
    // Saved only on leaving the normal state. Going from minimised to maximised keeps the older
    // rectangle, so a later restore returns to the last normal place.
    if (window.childShow == Show::Normal && wanted != Show::Normal) window.normalRect = window.captionFrame->geometry();
    window.childShow = wanted;
    QRect target = window.normalRect;
    if (wanted == Show::Maximized) target = QRect(QPoint(0, 0), clientSizeOf(*parent));
    else if (wanted == Show::Minimized) target = iconicSlot(window);
    // Needed besides the layout in the frame's resize event, which does not come when the new
    // rectangle has the size of the old one.
    layOutCaptionFrame(window);
    place(handle, target);
    updateBarBoxesLater(window.parent);
}

// True means the message is dealt with and `result` holds the answer; on false `result` is
// untouched and the caller goes on with its own handling.
bool defaultCaptionMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!window.captionFrame) return false;
    const HWND handle = window.handle;
    switch (message) {
    case WM_NCACTIVATE:
        // This flag colours the caption, tells ActivationFilter whether a press must activate the
        // window, and decides in maximizedChildOf whose boxes the menu bar shows.
        window.captionActive = wParam != 0;
        window.captionFrame->update();
        updateBarBoxesLater(window.parent);
        result = TRUE;
        return true;
    // update() only asks for a later paint, by which time the caller has gone on to store the new
    // text.
    case WM_SETTEXT: window.captionFrame->update(); return false;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // command is compared.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: ShowWindow(handle, SW_SHOWMAXIMIZED); break;
        case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
        case SC_MOUSEMENU: {
            const HMENU menu = GetSystemMenu(handle, FALSE);
            if (!menu) break;
            const bool maximized = window.childShow == Window::ChildShow::Maximized;
            const bool minimized = window.childShow == Window::ChildShow::Minimized;
            // The menu is brought into line with the window's state each time it opens, so nothing
            // else has to keep its items current.
            const auto allow = [&](UINT command, bool on) { EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
            allow(SC_RESTORE, maximized || minimized);
            allow(SC_MOVE, !maximized);
            allow(SC_SIZE, !maximized && !minimized);
            allow(SC_MINIMIZE, !minimized);
            allow(SC_MAXIMIZE, !maximized);
            const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                               GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, handle, nullptr));
            // The menu runs a message loop of its own, in which the window may have been
            // destroyed; `window` must not be used after it. The choice comes back as a fresh
            // WM_SYSCOMMAND, so the program's procedure sees it like any other.
            if (chosen != 0 && peekWindow(handle)) SendMessage(handle, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
            break;
        }
        // Commands such as SC_CLOSE, SC_MOVE and SC_NEXTWINDOW are left to the caller.
        default: return false;
        }
        result = 0;
        return true;
    default: return false;
    }
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" BOOL IsZoomed(HWND handle) {
    return onGuiThread([&]() -> BOOL {
        const Window* window = findWindow(handle);
        if (!window || !window->widget) return FALSE;
        // Qt knows nothing of a framed document's state, which is kept in childShow; for top-level
        // windows Qt is asked. A child without a frame is never zoomed.
        if (window->captionFrame) return window->childShow == Window::ChildShow::Maximized;
        return !window->isChild() && outerWidget(*window)->isMaximized() ? TRUE : FALSE;
    });
}

extern "C" WORD CascadeWindows(HWND parent, UINT how, const RECT* area, UINT count, const HWND* windows) {
    return onGuiThread([&]() -> WORD {
        const std::vector<HWND> children = arrangedChildren(parent, how, count, windows);
        const QRect room = arrangeArea(parent, area);
        const int step = captionHeight() + kBorder;
        const int n = static_cast<int>(children.size());
        // As many steps as leave each window half the room at least; more
        // windows start again from the top left.
        const int steps = std::max(1, std::min(n, std::min(room.width(), room.height()) / 2 / std::max(1, step) + 1));
        // For a room of 400 by 300, a step of 20 and three windows: 300 / 2 / 20 + 1 allows 8
        // steps, three are used, and each window is 360 by 260, so the last still ends at the
        // room's edge.
        const int width = std::max(1, room.width() - step * (steps - 1));
        const int height = std::max(1, room.height() - step * (steps - 1));
        for (int index = 0; index < n; ++index) {
            const HWND child = children[static_cast<std::size_t>(index)];
            makeNormal(child);
            // With n = 3 and three steps, index 0, the topmost, gets place 2 and index 2 gets
            // place 0, so every caption stays visible above the window in front of it.
            const int place_ = (n - 1 - index) % steps;  // the bottommost first, the topmost furthest down
            place(child, QRect(room.left() + place_ * step, room.top() + place_ * step, width, height));
            // Looked up again, because moving the window sends it messages. The new place becomes
            // the one that a later restore returns to.
            if (Window* window = peekWindow(child); window && window->captionFrame) window->normalRect = window->captionFrame->geometry();
        }
        return static_cast<WORD>(n);
    });
}

extern "C" WORD TileWindows(HWND parent, UINT how, const RECT* area, UINT count, const HWND* windows) {
    return onGuiThread([&]() -> WORD {
        const std::vector<HWND> children = arrangedChildren(parent, how, count, windows);
        const QRect room = arrangeArea(parent, area);
        const int n = static_cast<int>(children.size());
        if (n == 0) return 0;
        // The lesser count of a near-square grid goes across for windows one
        // above another, down for windows side by side.
        const int few = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
        // Rounded up, so that few times many holds all windows: five give few = 2 and many = 3.
        const int many = (n + few - 1) / few;
        const bool stacked = (how & MDITILE_HORIZONTAL) != 0;
        const int columns = stacked ? few : many;
        const int rows = stacked ? many : few;
        for (int index = 0; index < n; ++index) {
            // Stacked windows fill the grid column by column, the others row by row. Five stacked
            // ones make a column of three and a column of two.
            const int row = stacked ? index % rows : index / columns;
            const int column = stacked ? index / rows : index % columns;
            // The last column (row) takes what the others left.
            const int inColumn = stacked && column == columns - 1 ? n - column * rows : rows;
            // Side by side, five windows make rows of three and two; in a room 600 wide the first
            // row's are 200 wide and the last row's 300. Integer division may leave a few pixels
            // free at the right and bottom.
            const int inRow = !stacked && row == rows - 1 ? n - row * columns : columns;
            const int cellHeight = room.height() / (stacked ? inColumn : rows);
            const int cellWidth = room.width() / (stacked ? columns : inRow);
            const HWND child = children[static_cast<std::size_t>(index)];
            makeNormal(child);
            place(child, QRect(room.left() + column * cellWidth, room.top() + row * cellHeight, cellWidth, cellHeight));
            if (Window* window = peekWindow(child); window && window->captionFrame) window->normalRect = window->captionFrame->geometry();
        }
        return static_cast<WORD>(n);
    });
}

extern "C" UINT ArrangeIconicWindows(HWND parent) {
    return onGuiThread([&]() -> UINT {
        const Window* window = peekWindow(parent);
        if (!window) return 0;
        const QSize client = clientSizeOf(*window);
        const int perRow = std::max(1, client.width() / kIconicWidth);
        int index = 0;
        // Works on a copy of the handles: place() sends messages, and a handler that creates or
        // destroys a child would change the list under the loop.
        for (HWND child : std::vector<HWND>(window->children)) {
            const Window* c = peekWindow(child);
            if (!c || !c->captionFrame || c->childShow != Window::ChildShow::Minimized) continue;
            // Fills from the left, and from the bottom row up: in a client 500 wide three fit in a
            // row, so the fourth, index 3, goes to x 0 in the row above.
            const int row = index / perRow;
            place(child, QRect((index % perRow) * kIconicWidth, client.height() - (row + 1) * iconicHeight(), kIconicWidth,
                               iconicHeight()));
            ++index;
        }
        // The height of one row, whatever the number of rows; 0 when nothing was minimised.
        return index > 0 ? static_cast<UINT>(iconicHeight()) : 0;
    });
}

// Belongs in the message loop ahead of translation and dispatch: TRUE means the key was used up
// and the message must go no further.
extern "C" BOOL TranslateMDISysAccel(HWND client, MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    // GetKeyState is negative while a key is down, so this asks for Ctrl held and Alt not held.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    UINT command = 0;
    if (message->wParam == VK_F4) command = SC_CLOSE;
    else if (message->wParam == VK_F6) command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else return FALSE;
    const auto child = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    // A disabled document, such as one waiting for its modal dialog, must not be closed or left by
    // keyboard.
    if (!child || !IsWindowEnabled(child)) return FALSE;
    SendMessage(child, WM_SYSCOMMAND, command, 0);
    return TRUE;
}
