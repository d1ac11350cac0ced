// Tree views over QTreeWidget: items with a text and item data under a parent,
// expanded and collapsed, selected, hit-tested, one item drop-highlighted.
// Items show the pictures of the tree's image list, a second one while
// selected. The parent hears of a drag starting (TVN_BEGINDRAG; the drag
// itself is the parent's to run), of clicks (NM_CLICK, NM_RCLICK) and of label editing
// (TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT; with TVS_EDITLABELS a click on the
// selected item starts an edit). The parent hears of a change
// of selection (TVN_SELCHANGED, also for TVM_SELECTITEM) and of the user's
// expanding or collapsing (TVN_ITEMEXPANDED). An item inserted with the text
// LPSTR_TEXTCALLBACK asks the parent for its text (TVN_GETDISPINFO) whenever
// it is shown or read, so a renamed object shows its new name. With the extended style
// TVS_EX_MULTISELECT, Ctrl and Shift clicks select several items; every
// change of the selected set is a TVN_SELCHANGED, and TVM_SETITEM with
// TVIS_SELECTED adds an item to the set or takes it out. Scrolling
// tells the tree itself with WM_VSCROLL and WM_HSCROLL, as its scroll bars
// do on Windows. Before items are drawn the tree's procedure gets
// WM_ERASEBKGND with a device context on the items' area; an answer of TRUE
// means the background was drawn, otherwise the window colour fills it.
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QTimer>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <vector>
#include <map>
#include <string>

#include "device_context.h"
#include "gui_thread.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/commctrl.h"
#include "win32ui/input.h"

namespace win32::ui {
namespace {

// Room for a text the parent supplies on demand, as the Windows control gives.
constexpr size_t kMaxCallbackText = 260;

class TreeWidget;
LRESULT editLabel(TreeWidget& tree, HTREEITEM handle);
QString askParentForText(const TreeWidget& tree, const QTreeWidgetItem* item);

class TreeItem : public QTreeWidgetItem {
public:
    bool textOnDemand = false;
    QVariant data(int column, int role) const override;

private:
    // The parent may read the item while it answers.
    mutable bool asking_ = false;
};
std::string requestInfoTip(TreeWidget& tree, QTreeWidgetItem* item);

class TreeWidget : public Bridged<QTreeWidget> {
public:
    TreeWidget(HWND window, QWidget* parent) : Bridged<QTreeWidget>(window, parent) {
        setHeaderHidden(true);
        setColumnCount(1);
        // A tree view scrolls sideways to a label wider than itself; a
        // column held to the tree's width would cut the label short.
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        viewport()->setAutoFillBackground(false);
        labelClick.setSingleShot(true);
        QObject::connect(&labelClick, &QTimer::timeout, this, [this] { editClickedLabel(); });
    }

    void editClickedLabel();

    std::map<ULONG_PTR, QTreeWidgetItem*> items;  // by handle
    ULONG_PTR nextHandle = 1;
    int quiet = 0;  // inside a change made by a message
    // Items being deleted are measured by the toolkit once more; their parent
    // is not asked for texts then, as it may be half gone (a tree destroyed
    // with its window).
    int deleting = 0;
    QTreeWidgetItem* dropHighlight = nullptr;
    QTreeWidgetItem* editing = nullptr;  // the item whose label is being edited
    QString textBeforeEdit;
    HIMAGELIST images = nullptr;
    DWORD extendedStyle = 0;
    // A second click on the selected item edits its label once the
    // double-click time passed without a double click, as on Windows.
    QTimer labelClick;
    HTREEITEM labelClickItem = nullptr;

    bool multiSelect() const { return (extendedStyle & TVS_EX_MULTISELECT) != 0; }

    static constexpr int kImageRole = Qt::UserRole + 2;
    static constexpr int kSelectedImageRole = Qt::UserRole + 3;

    HTREEITEM handleOf(const QTreeWidgetItem* item) const {
        return item ? reinterpret_cast<HTREEITEM>(item->data(0, Qt::UserRole + 1).toULongLong()) : nullptr;
    }
    QTreeWidgetItem* itemOf(HTREEITEM handle) const {
        const auto found = items.find(reinterpret_cast<ULONG_PTR>(handle));
        return found == items.end() ? nullptr : found->second;
    }
    void forget(QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
        if (item == dropHighlight) dropHighlight = nullptr;
        if (item == editing) editing = nullptr;
        items.erase(reinterpret_cast<ULONG_PTR>(handleOf(item)));
    }

    void deliverNative(QEvent* event) override;

protected:
    // A drag of an item is the parent's to run: the tree only tells it.
    void startDrag(Qt::DropActions) override;
    // With TVS_EDITLABELS a click on the item already selected starts
    // editing its label, asking the parent first as TVM_EDITLABEL does.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && (GetWindowLong(window(), GWL_STYLE) & TVS_INFOTIP)) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QTreeWidgetItem* item = itemAt(help->pos());
            const std::string tip = item ? requestInfoTip(*this, item) : std::string();
            if (tip.empty()) QToolTip::hideText();
            else {
                QToolTip::showText(help->globalPos(), toQString(tip), viewport());
                titleShownToolTip();
            }
            return true;
        }
        if (event->type() == QEvent::Paint) eraseBackground(static_cast<QPaintEvent*>(event)->rect());
        return QTreeWidget::viewportEvent(event);
    }

private:
    void eraseBackground(const QRect& area) {
        QPainter painter(viewport());
        painter.setClipRect(area);
        const HWND handle = window();
        const HDC dc = createPainterDC(&painter, handle);
        const LRESULT erased = SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        releasePainterDC(dc);
        if (!erased) painter.fillRect(area, palette().color(QPalette::Base));
    }
};

void TreeWidget::deliverNative(QEvent* event) {
    const HWND handle = window();
    if (event->type() == QEvent::MouseButtonDblClick) labelClick.stop();
    Bridged<QTreeWidget>::deliverNative(event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse || (mouse->button() != Qt::RightButton && mouse->button() != Qt::LeftButton)) return;
    const Window* self = peekWindow(handle);
    if (!self) return;
    UINT code = 0;
    if (event->type() == QEvent::MouseButtonRelease) code = mouse->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
    else if (event->type() == QEvent::MouseButtonDblClick) code = mouse->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK;
    if (code == 0) return;
    NMHDR notice{handle, static_cast<UINT_PTR>(self->id), code};
    const WidgetEventScope scope;
    const LRESULT handled =
        SendMessage(self->parent, WM_NOTIFY, static_cast<WPARAM>(self->id), reinterpret_cast<LPARAM>(&notice));
    if (code == NM_RCLICK) {
        const QPoint global = mouse->globalPosition().toPoint();
        offerContextMenu(handle, handled, POINT{global.x(), global.y()});
    }
}

QVariant TreeItem::data(int column, int role) const {
    const auto* tree = dynamic_cast<const TreeWidget*>(treeWidget());
    if (!textOnDemand || asking_ || column != 0 || (role != Qt::DisplayRole && role != Qt::EditRole) || !tree ||
        tree->editing == this || tree->deleting > 0)
        return QTreeWidgetItem::data(column, role);
    asking_ = true;
    const QString text = askParentForText(*tree, this);
    asking_ = false;
    return text;
}

QString askParentForText(const TreeWidget& tree, const QTreeWidgetItem* item) {
    const HWND handle = tree.window();
    const Window* window = peekWindow(handle);
    if (!window) return {};
    std::string buffer(kMaxCallbackText, '\0');
    NMTVDISPINFO notice{};
    notice.hdr = NMHDR{handle, static_cast<UINT_PTR>(window->id), TVN_GETDISPINFO};
    notice.item.mask = TVIF_TEXT;
    notice.item.hItem = tree.handleOf(item);
    notice.item.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
    notice.item.pszText = buffer.data();
    notice.item.cchTextMax = static_cast<int>(buffer.size());
    SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice));
    // The parent either fills the buffer or points at a text of its own.
    const char* answer = notice.item.pszText;
    if (!answer || answer == LPSTR_TEXTCALLBACK) return {};
    if (answer == buffer.data()) return toQString(std::string(buffer.c_str()));
    return toQString(std::string(answer));
}

// Sets an item's text; LPSTR_TEXTCALLBACK makes it ask the parent instead.
void setItemText(QTreeWidgetItem* item, LPCSTR text) {
    auto* own = static_cast<TreeItem*>(item);
    own->textOnDemand = text == LPSTR_TEXTCALLBACK;
    item->setText(0, own->textOnDemand ? QString() : toQString(textOf(text)));
}

TreeWidget* widgetOf(const Window& window) { return dynamic_cast<TreeWidget*>(window.widget.data()); }

// The buffer is the size Windows gives its tree's tips.
std::string requestInfoTip(TreeWidget& tree, QTreeWidgetItem* item) {
    const HWND handle = tree.window();
    const Window* window = peekWindow(handle);
    if (!window) return {};
    std::vector<char> text(1024, '\0');
    NMTVGETINFOTIP notice{};
    notice.hdr = NMHDR{handle, static_cast<UINT_PTR>(window->id), TVN_GETINFOTIP};
    notice.pszText = text.data();
    notice.cchTextMax = static_cast<int>(text.size());
    notice.hItem = tree.handleOf(item);
    notice.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
    const WidgetEventScope scope;
    SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice));
    text.back() = '\0';
    return std::string(text.data());
}

LRESULT notifyTree(TreeWidget& tree, UINT code, UINT action, const QTreeWidgetItem* oldItem, const QTreeWidgetItem* newItem,
                   QPoint point = {}) {
    const HWND handle = tree.window();
    const Window* window = peekWindow(handle);
    if (!window) return 0;
    NMTREEVIEW notice{};
    notice.hdr = NMHDR{handle, static_cast<UINT_PTR>(window->id), code};
    notice.action = action;
    notice.itemOld.hItem = tree.handleOf(oldItem);
    notice.itemOld.lParam = oldItem ? static_cast<LPARAM>(oldItem->data(0, Qt::UserRole).toLongLong()) : 0;
    notice.itemNew.hItem = tree.handleOf(newItem);
    notice.itemNew.lParam = newItem ? static_cast<LPARAM>(newItem->data(0, Qt::UserRole).toLongLong()) : 0;
    notice.ptDrag = POINT{point.x(), point.y()};
    const WidgetEventScope scope;
    return SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice));
}

// The picture an item shows: its selected image while it is the current
// item, else its normal one; none without an image list.
void showImage(const TreeWidget& tree, QTreeWidgetItem* item) {
    if (!item) return;
    const int role = item == tree.currentItem() ? TreeWidget::kSelectedImageRole : TreeWidget::kImageRole;
    const QVariant index = item->data(0, role);
    const QImage picture = index.isValid() ? win32::imageListPicture(tree.images, index.toInt()) : QImage();
    item->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

void showAllImages(TreeWidget& tree) {
    ++tree.quiet;
    for (const auto& [handle, item] : tree.items) showImage(tree, item);
    --tree.quiet;
}

LRESULT setImageList(TreeWidget& tree, WPARAM which, LPARAM lParam) {
    if (which != TVSIL_NORMAL) return 0;
    const HIMAGELIST previous = tree.images;
    tree.images = reinterpret_cast<HIMAGELIST>(lParam);
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(tree.images, &cx, &cy)) tree.setIconSize(QSize(cx, cy));
    showAllImages(tree);
    return reinterpret_cast<LRESULT>(previous);
}

void storeImages(const TreeWidget& tree, QTreeWidgetItem* item, const TVITEM& info) {
    if (info.mask & TVIF_IMAGE) item->setData(0, TreeWidget::kImageRole, info.iImage);
    if (info.mask & TVIF_SELECTEDIMAGE) item->setData(0, TreeWidget::kSelectedImageRole, info.iSelectedImage);
    if (info.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) showImage(tree, item);
}

// An item that says it has children shows its expand button before they
// are inserted, so a folder can be filled when it is first opened.
void setChildButton(QTreeWidgetItem* item, int children) {
    item->setChildIndicatorPolicy(children > 0 ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TreeWidget::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    // The parent finds the dragged item by the point, in the tree's
    // coordinates: the pointer's while it is still on the item, else the
    // item's middle.
    QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    if (itemAt(point) != item) point = visualItemRect(item).center();
    notifyTree(*this, TVN_BEGINDRAG, 0, nullptr, item, point);
}

LRESULT notifyLabel(TreeWidget& tree, UINT code, QTreeWidgetItem* item, const std::string* text) {
    const HWND handle = tree.window();
    const Window* window = peekWindow(handle);
    if (!window) return 0;
    NMTVDISPINFO notice{};
    notice.hdr = NMHDR{handle, static_cast<UINT_PTR>(window->id), code};
    notice.item.mask = TVIF_TEXT | TVIF_PARAM;
    notice.item.hItem = tree.handleOf(item);
    notice.item.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
    std::string buffer = text ? *text : std::string();
    notice.item.pszText = text ? buffer.data() : nullptr;
    notice.item.cchTextMax = static_cast<int>(buffer.size() + 1);
    const WidgetEventScope scope;
    return SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice));
}

// Starts editing the label unless the parent refuses; the edit's result goes
// to the parent, which decides whether the new text stays.
LRESULT editLabel(TreeWidget& tree, HTREEITEM handle) {
    QTreeWidgetItem* item = tree.itemOf(handle);
    if (!item || notifyLabel(tree, TVN_BEGINLABELEDIT, item, nullptr)) return 0;
    tree.textBeforeEdit = item->text(0);
    tree.editing = item;
    ++tree.quiet;
    // A text on demand is edited from the text it shows.
    if (static_cast<TreeItem*>(item)->textOnDemand) item->setText(0, tree.textBeforeEdit);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    --tree.quiet;
    tree.editItem(item, 0);
    return reinterpret_cast<LRESULT>(handle);
}

bool TreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const Window* self = peekWindow(window());
    if (trigger == QAbstractItemView::SelectedClicked && self && (self->style & TVS_EDITLABELS) && !editing) {
        // Only the left button's second click on the selected item edits.
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = itemFromIndex(index);
        if (!item || (mouse && mouse->button() != Qt::LeftButton)) return false;
        labelClickItem = handleOf(item);
        labelClick.start(QApplication::doubleClickInterval());
        return true;
    }
    return QTreeWidget::edit(index, trigger, event);
}

void TreeWidget::editClickedLabel() {
    const HTREEITEM item = labelClickItem;
    labelClickItem = nullptr;
    if (item && !editing && handleOf(currentItem()) == item) editLabel(*this, item);
}

void endLabelEdit(TreeWidget& tree, QTreeWidgetItem* item) {
    if (item != tree.editing) return;
    const std::string typed = fromQString(item->text(0));
    tree.editing = nullptr;
    ++tree.quiet;
    item->setText(0, tree.textBeforeEdit);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    --tree.quiet;
    if (notifyLabel(tree, TVN_ENDLABELEDIT, item, &typed) && tree.itemOf(tree.handleOf(item)) == item) {
        ++tree.quiet;
        item->setText(0, toQString(typed));
        --tree.quiet;
    }
}

LRESULT setDropHighlight(TreeWidget& tree, QTreeWidgetItem* item) {
    if (tree.dropHighlight) tree.dropHighlight->setBackground(0, QBrush());
    tree.dropHighlight = item;
    if (item) item->setBackground(0, tree.palette().brush(QPalette::Highlight));
    return TRUE;
}

LRESULT insertItem(TreeWidget& tree, const TVINSERTSTRUCT* insert) {
    if (!insert) return 0;
    QTreeWidgetItem* parent = (insert->hParent == nullptr || insert->hParent == TVI_ROOT) ? nullptr : tree.itemOf(insert->hParent);
    if (insert->hParent != nullptr && insert->hParent != TVI_ROOT && !parent) return 0;
    auto* item = new TreeItem;
    const ULONG_PTR handle = tree.nextHandle++;
    item->setData(0, Qt::UserRole + 1, QVariant::fromValue<qulonglong>(handle));
    if (insert->item.mask & TVIF_TEXT) setItemText(item, insert->item.pszText);
    if (insert->item.mask & TVIF_PARAM) item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(insert->item.lParam));
    if (insert->item.mask & TVIF_CHILDREN) setChildButton(item, insert->item.cChildren);
    storeImages(tree, item, insert->item);
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    int at = count;
    if (insert->hInsertAfter == TVI_FIRST) at = 0;
    else if (QTreeWidgetItem* after = tree.itemOf(insert->hInsertAfter)) {
        at = (parent ? parent->indexOfChild(after) : tree.indexOfTopLevelItem(after)) + 1;
        if (at <= 0) at = count;
    }
    ++tree.quiet;
    if (parent) parent->insertChild(at, item);
    else tree.insertTopLevelItem(at, item);
    --tree.quiet;
    tree.items[handle] = item;
    return static_cast<LRESULT>(handle);
}

LRESULT deleteItem(TreeWidget& tree, HTREEITEM handle) {
    ++tree.quiet;
    if (handle == nullptr || handle == TVI_ROOT) {
        ++tree.deleting;
        tree.clear();
        --tree.deleting;
        tree.items.clear();
        --tree.quiet;
        return TRUE;
    }
    QTreeWidgetItem* item = tree.itemOf(handle);
    if (!item) {
        --tree.quiet;
        return FALSE;
    }
    tree.forget(item);
    ++tree.deleting;
    delete item;
    --tree.deleting;
    --tree.quiet;
    return TRUE;
}

LRESULT expand(TreeWidget& tree, UINT action, HTREEITEM handle) {
    QTreeWidgetItem* item = tree.itemOf(handle);
    if (!item) return FALSE;
    const bool open = action == TVE_TOGGLE ? !item->isExpanded() : action == TVE_EXPAND;
    if (open == item->isExpanded()) return TRUE;
    ++tree.quiet;
    item->setExpanded(open);
    --tree.quiet;
    return TRUE;
}

LRESULT nextItem(const TreeWidget& tree, UINT relation, HTREEITEM handle) {
    QTreeWidgetItem* item = tree.itemOf(handle);
    switch (relation) {
    case TVGN_ROOT: return reinterpret_cast<LRESULT>(tree.handleOf(tree.topLevelItem(0)));
    case TVGN_CARET: return reinterpret_cast<LRESULT>(tree.handleOf(tree.currentItem()));
    case TVGN_DROPHILITE: return reinterpret_cast<LRESULT>(tree.handleOf(tree.dropHighlight));
    case TVGN_FIRSTVISIBLE: return reinterpret_cast<LRESULT>(tree.handleOf(tree.itemAt(0, 0)));
    case TVGN_CHILD:
        if (handle == nullptr || handle == TVI_ROOT) return reinterpret_cast<LRESULT>(tree.handleOf(tree.topLevelItem(0)));
        return item && item->childCount() ? reinterpret_cast<LRESULT>(tree.handleOf(item->child(0))) : 0;
    case TVGN_PARENT: return item ? reinterpret_cast<LRESULT>(tree.handleOf(item->parent())) : 0;
    // The item below in the shown order: the items of collapsed branches are skipped.
    case TVGN_NEXTVISIBLE: return item ? reinterpret_cast<LRESULT>(tree.handleOf(tree.itemBelow(item))) : 0;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!item) return 0;
        const int step = relation == TVGN_NEXT ? 1 : -1;
        QTreeWidgetItem* parent = item->parent();
        const int index = (parent ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item)) + step;
        QTreeWidgetItem* sibling = parent ? parent->child(index) : tree.topLevelItem(index);
        return reinterpret_cast<LRESULT>(tree.handleOf(sibling));
    }
    default: return 0;
    }
}

LRESULT getItem(const TreeWidget& tree, TVITEM* info) {
    QTreeWidgetItem* item = info ? tree.itemOf(info->hItem) : nullptr;
    if (!item) return FALSE;
    if ((info->mask & TVIF_TEXT) && info->pszText) copyToBuffer(fromQString(item->text(0)), info->pszText, info->cchTextMax);
    if (info->mask & TVIF_PARAM) info->lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
    if (info->mask & TVIF_STATE) {
        info->state = (item->isSelected() ? TVIS_SELECTED : 0u) | (item->isExpanded() ? TVIS_EXPANDED : 0u) |
                      (item == tree.dropHighlight ? TVIS_DROPHILITED : 0u);
        info->state &= info->stateMask;
    }
    if (info->mask & TVIF_CHILDREN)
        info->cChildren = (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) ? 1 : 0;
    if (info->mask & TVIF_IMAGE) info->iImage = item->data(0, TreeWidget::kImageRole).toInt();
    if (info->mask & TVIF_SELECTEDIMAGE) info->iSelectedImage = item->data(0, TreeWidget::kSelectedImageRole).toInt();
    return TRUE;
}

LRESULT setItem(TreeWidget& tree, const TVITEM* info) {
    QTreeWidgetItem* item = info ? tree.itemOf(info->hItem) : nullptr;
    if (!item) return FALSE;
    if (info->mask & TVIF_TEXT) setItemText(item, info->pszText);
    if (info->mask & TVIF_PARAM) item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(info->lParam));
    if (info->mask & TVIF_CHILDREN) setChildButton(item, info->cChildren);
    ++tree.quiet;
    storeImages(tree, item, *info);
    if ((info->mask & TVIF_STATE) && (info->stateMask & TVIS_SELECTED))
        item->setSelected((info->state & TVIS_SELECTED) != 0);
    --tree.quiet;
    return TRUE;
}

LRESULT setExtendedStyle(TreeWidget& tree, WPARAM mask, LPARAM style) {
    const DWORD previous = tree.extendedStyle;
    const DWORD changed = mask != 0 ? static_cast<DWORD>(mask) : ~DWORD(0);
    tree.extendedStyle = (previous & ~changed) | (static_cast<DWORD>(style) & changed);
    tree.setSelectionMode(tree.multiSelect() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    return static_cast<LRESULT>(previous);
}

// A stable sort of the parent's children by the caller's comparison of
// their item data.
LRESULT sortChildren(TreeWidget& tree, const TVSORTCB* sort) {
    if (!sort || !sort->lpfnCompare) return FALSE;
    const bool root = sort->hParent == nullptr || sort->hParent == TVI_ROOT;
    QTreeWidgetItem* parent = root ? tree.invisibleRootItem() : tree.itemOf(sort->hParent);
    if (!parent) return FALSE;
    const auto dataOf = [](const QTreeWidgetItem* item) { return static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong()); };
    ++tree.quiet;
    QTreeWidgetItem* current = tree.currentItem();
    // Taking an item out of the view forgets which of its descendants were
    // open, so that is noted first and given back afterwards.
    std::vector<QTreeWidgetItem*> open;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < parent->childCount(); ++i) pending.push_back(parent->child(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (item->isExpanded()) open.push_back(item);
        for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
    }
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return sort->lpfnCompare(dataOf(a), dataOf(b), sort->lParam) < 0;
    });
    parent->addChildren(children);
    for (QTreeWidgetItem* item : open) item->setExpanded(true);
    if (current) tree.setCurrentItem(current);
    --tree.quiet;
    return TRUE;
}

LRESULT itemRect(const TreeWidget& tree, BOOL textOnly, RECT* rect) {
    if (!rect) return FALSE;
    HTREEITEM handle = nullptr;
    std::memcpy(&handle, rect, sizeof handle);  // the item comes in the rectangle's place
    QTreeWidgetItem* item = tree.itemOf(handle);
    if (!item) return FALSE;
    QRect r = tree.visualItemRect(item);
    if (!textOnly) r = QRect(-tree.horizontalScrollBar()->value(), r.top(), tree.viewport()->width(), r.height());
    *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

// The item's line as the tree shows it (icon and label), as a one-picture
// image list the caller destroys.
LRESULT createDragImage(TreeWidget& tree, HTREEITEM handle) {
    QTreeWidgetItem* item = tree.itemOf(handle);
    if (!item) return 0;
    // Drawn afresh, as the item may be scrolled away or folded in.
    const QFontMetrics metrics(tree.font());
    const QString text = item->text(0);
    const QSize iconSize = item->icon(0).isNull() ? QSize(0, 0) : tree.iconSize();
    const int gap = iconSize.isEmpty() ? 0 : 2;
    const int width = iconSize.width() + gap + metrics.horizontalAdvance(text) + 2;
    const int height = std::max(iconSize.height(), metrics.height());
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (!iconSize.isEmpty())
            painter.drawPixmap(0, (height - iconSize.height()) / 2, item->icon(0).pixmap(iconSize));
        painter.setFont(tree.font());
        painter.setPen(tree.palette().color(QPalette::Text));
        painter.drawText(QRect(iconSize.width() + gap, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    HIMAGELIST list = ImageList_Create(picture.width(), picture.height(), ILC_COLOR32 | ILC_MASK, 1, 0);
    if (!list) return 0;
    if (win32::addImageListPicture(list, picture) < 0) {
        ImageList_Destroy(list);
        return 0;
    }
    return reinterpret_cast<LRESULT>(list);
}

LRESULT hitTest(const TreeWidget& tree, TVHITTESTINFO* info) {
    if (!info) return 0;
    const QPoint point(info->pt.x, info->pt.y);
    QTreeWidgetItem* item = tree.itemAt(point);
    info->flags = item ? TVHT_ONITEMLABEL : TVHT_NOWHERE;
    // The column ends with the widest label: right of it the row's item is
    // still the one hit, as beside a short label on Windows.
    const int columnEnd = tree.header()->sectionViewportPosition(0) + tree.header()->sectionSize(0);
    if (!item && point.x() >= columnEnd && columnEnd > 0) {
        item = tree.itemAt(QPoint(columnEnd - 1, point.y()));
        if (item) info->flags = TVHT_ONITEMRIGHT;
    }
    info->hItem = tree.handleOf(item);
    if (item && info->flags == TVHT_ONITEMLABEL && !item->icon(0).isNull()) {
        // The icon stands at the left of the item's rectangle, before the text.
        const QRect line = tree.visualItemRect(item);
        if (point.x() < line.left() + tree.iconSize().width() + 2) info->flags = TVHT_ONITEMICON;
    }
    return reinterpret_cast<LRESULT>(info->hItem);
}

void connectSignals(TreeWidget* tree) {
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [tree](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        ++tree->quiet;
        showImage(*tree, before);
        showImage(*tree, now);
        --tree->quiet;
        if (!tree->quiet && !tree->multiSelect()) notifyTree(*tree, TVN_SELCHANGED, 0, before, now);
    });
    // Several items selected: the set can change while the current item
    // stays (a Ctrl click on it), so the set's changes are what is told.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree] {
        if (!tree->quiet && tree->multiSelect()) notifyTree(*tree, TVN_SELCHANGED, 0, nullptr, tree->currentItem());
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [tree](QTreeWidgetItem* item, int) {
        if (!tree->quiet) endLabelEdit(*tree, item);
    });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [tree](QTreeWidgetItem* item) {
        if (!tree->quiet) notifyTree(*tree, TVN_ITEMEXPANDED, TVE_EXPAND, nullptr, item);
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [tree](QTreeWidgetItem* item) {
        if (!tree->quiet) notifyTree(*tree, TVN_ITEMEXPANDED, TVE_COLLAPSE, nullptr, item);
    });
    const HWND handle = tree->window();
    QObject::connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, tree, [handle](int value) {
        SendMessage(handle, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), 0);
    });
    QObject::connect(tree->horizontalScrollBar(), &QScrollBar::valueChanged, tree, [handle](int value) {
        SendMessage(handle, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), 0);
    });
}

}  // namespace

QWidget* createTreeViewWidget(Window& window, QWidget* parent) {
    auto* tree = new TreeWidget(window.handle, parent);
    tree->setRootIsDecorated((window.style & TVS_LINESATROOT) != 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDragEnabled(!(window.style & TVS_DISABLEDRAGDROP));
    if (!(window.style & WS_BORDER) && !(window.exStyle & WS_EX_CLIENTEDGE)) tree->setFrameShape(QFrame::NoFrame);
    connectSignals(tree);
    return tree;
}

LRESULT TreeViewProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::TreeView);
    TreeWidget* tree = window ? widgetOf(*window) : nullptr;
    if (!tree) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        // Enter tells the parent; F2 edits the selected item's label.
        if (wParam == VK_RETURN && !tree->editing) {
            NMHDR notice{handle, static_cast<UINT_PTR>(window->id), NM_RETURN};
            takePendingEvent(handle, message);
            SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice));
            return 0;
        }
        if (wParam == VK_F2 && (window->style & TVS_EDITLABELS) && tree->currentItem() && !tree->editing) {
            takePendingEvent(handle, message);
            editLabel(*tree, tree->handleOf(tree->currentItem()));
            return 0;
        }
        deliverInput(*window, message, wParam, lParam, true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_KEYUP:
        deliverInput(*window, message, wParam, lParam, true);
        return DefWindowProc(handle, message, wParam, lParam);  // the Menu key's request
    case WM_ERASEBKGND: return 0;  // the tree fills the window colour itself
    case WM_VSCROLL:
        // A line step asked for from outside (a drag near the edge); the
        // scroll bar's own moves come back here and are done already.
        if (LOWORD(wParam) == SB_LINEUP) tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (LOWORD(wParam) == SB_LINEDOWN) tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return 0;
    case WM_HSCROLL: return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    case WM_DESTROY: deleteItem(*tree, TVI_ROOT); return 0;
    case TVM_INSERTITEM: return insertItem(*tree, reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM: return deleteItem(*tree, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: return expand(*tree, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETCOUNT: return static_cast<LRESULT>(tree->items.size());
    case TVM_SETIMAGELIST: return setImageList(*tree, wParam, lParam);
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(tree->images) : 0;
    case TVM_GETNEXTITEM: return nextItem(*tree, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_SELECTITEM: {
        QTreeWidgetItem* item = tree->itemOf(reinterpret_cast<HTREEITEM>(lParam));
        if (!item && lParam != 0) return FALSE;
        if (wParam == TVGN_DROPHILITE) return setDropHighlight(*tree, item);
        if (wParam != TVGN_CARET) return FALSE;
        tree->setCurrentItem(item);
        return TRUE;
    }
    case TVM_GETITEM: return getItem(*tree, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return setItem(*tree, reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETITEMRECT: return itemRect(*tree, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_EDITLABEL: return editLabel(*tree, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_SETEXTENDEDSTYLE: return setExtendedStyle(*tree, wParam, lParam);
    case TVM_GETEXTENDEDSTYLE: return static_cast<LRESULT>(tree->extendedStyle);
    case TVM_SORTCHILDRENCB: return sortChildren(*tree, reinterpret_cast<const TVSORTCB*>(lParam));
    case TVM_HITTEST: return hitTest(*tree, reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_CREATEDRAGIMAGE: return createDragImage(*tree, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_ENSUREVISIBLE: {
        QTreeWidgetItem* item = tree->itemOf(reinterpret_cast<HTREEITEM>(lParam));
        if (!item) return FALSE;
        tree->scrollToItem(item);
        return TRUE;
    }
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

std::string infoTipOf(HWND handle, HTREEITEM item) {
    return onGuiThread([&]() -> std::string {
        const Window* window = peekWindow(handle);
        TreeWidget* tree = window ? widgetOf(*window) : nullptr;
        QTreeWidgetItem* found = tree ? tree->itemOf(item) : nullptr;
        if (!found || !(GetWindowLong(handle, GWL_STYLE) & TVS_INFOTIP)) return {};
        return requestInfoTip(*tree, found);
    });
}

}  // namespace win32::ui

std::string win32::treeInfoTip(HWND tree, HTREEITEM item) { return win32::ui::infoTipOf(tree, item); }
