// List views in report view over QTableView: columns with titles and widths,
// lines whose texts and image may come on demand (LVN_GETDISPINFO), item data,
// selection and focus, full-row selection and grid lines, and an image list
// for the first column. Every change of a line's selection or focus, the
// user's or a message's, is reported with LVN_ITEMCHANGED; clicks are
// reported with NM_CLICK, NM_DBLCLK and NM_RCLICK, and a right click or the
// menu key that the parent leaves alone becomes WM_CONTEXTMENU. A line's
// label can be edited in an edit control over it (LVM_EDITLABEL), with
// LVN_BEGINLABELEDIT before and LVN_ENDLABELEDIT after. The columns may be
// shown in another order than their indices (LVM_SETCOLUMNORDERARRAY); the
// parent may colour cells through NM_CUSTOMDRAW, and with LVS_OWNERDRAWFIXED
// it gives the height of the lines in WM_MEASUREITEM.
//
// The list's client coordinates are those of the whole control, header
// included, as on Windows.
#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>

#include "listview_model.h"
#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/input.h"

namespace win32::ui {
namespace {

// These two bits live in Qt's selection model, not in a line's own state word. Code that stores
// state masks them out, and code that reads state ORs them back in through qtState, so the two
// sources can't contradict each other.
constexpr UINT kShownBits = LVIS_SELECTED | LVIS_FOCUSED;

// Holds the model and the state Qt has no place for, and wraps Qt's event handling so that the
// notices go out once Qt has finished with an event. The Win32 messages are handled by the free
// functions below, which reach into its public members.
class ListViewWidget : public Bridged<QTableView> {
public:
    ListViewWidget(HWND window, QWidget* parent) : Bridged<QTableView>(window, parent), model(window, this) {
        setModel(&model);
        labelClick.setSingleShot(true);
        QObject::connect(&labelClick, &QTimer::timeout, this, [this] { editPendingLabel(); });
    }

    // Sends the custom draw and click notices around Qt's own handling. The parent can destroy the
    // list in reply to a notice, so the handle is taken first and checked again before members are
    // used further.
    void deliverNative(QEvent* event) override;

    ListViewModel model;
    DWORD extendedStyle = 0;
    // Indexed by the LVSIL_ values 0 to 2. The list destroys what is left here when it goes,
    // unless it has LVS_SHAREIMAGELISTS; a replaced list is handed back to the caller and not
    // destroyed.
    HIMAGELIST images[3] = {};
    // Kept for the program only: the selection code here neither reads it nor moves it. Deleting
    // all lines sets it back to -1.
    int selectionMark = -1;
    int structuring = 0;  // inside a change of lines: selection is reported afterwards
    HWND labelEdit = nullptr;  // the edit control over the label being edited
    int labelRow = -1;
    WNDPROC labelEditProcedure = nullptr;  // the edit control's own procedure
    int labelClickRow = -1;  // a press on the label of the one selected line
    // The click's edit waits for the double-click time, so that a double
    // click opens the line instead, as on Windows.
    QTimer labelClick;
    // The line whose edit waits for labelClick, or -1. It is apart from labelClickRow, which lasts
    // only from a press to its release.
    int pendingLabelRow = -1;
    // Custom draw of the paint under way: the parent's answer at its start,
    // and the line last offered with the answer for it.
    LRESULT paintAnswer = CDRF_DODEFAULT;
    int offeredRow = -1;
    LRESULT rowAnswer = CDRF_DODEFAULT;

    // The viewport starts below the header, while callers count from the control's corner. With a
    // header 24 pixels high and no frame, viewport point (5, 10) is client point (5, 34).
    QPoint toClient(QPoint viewportPoint) const { return viewportPoint + viewport()->geometry().topLeft(); }
    QPoint toViewport(QPoint clientPoint) const { return clientPoint - viewport()->geometry().topLeft(); }
    // Answers -1 for a point over the header or outside the viewport, and for the empty space
    // under the last line or beside the last column.
    int rowAtClient(QPoint clientPoint) const {
        const QPoint at = toViewport(clientPoint);
        if (!viewport()->rect().contains(at)) return -1;
        return indexAt(at).isValid() ? indexAt(at).row() : -1;
    }

private:
    // Mouse positions arrive in viewport coordinates and go to the parent in client coordinates. A
    // click that hits no line is reported too, with iItem -1 and no item data.
    void sendClick(UINT code, const QMouseEvent& mouse);
    // With LVS_EDITLABELS a click on the label of the line that was already
    // the one selected opens its edit.
    void noteLabelPress(const QMouseEvent& mouse);
    void editClickedLabel(const QMouseEvent& mouse);
    // Runs when labelClick fires. By then the user may have moved on, so the edit opens only if
    // the remembered line still has the focus and no other edit is open.
    void editPendingLabel();
};

LRESULT editLabel(ListViewWidget& list, WPARAM rowParam);

// The cast gives null when the window has no widget or one of another type, so callers test the
// result before using it as a list.
ListViewWidget* widgetOf(const Window& window) { return dynamic_cast<ListViewWidget*>(window.widget.data()); }

// Fills in the sender and identifier of the header, so callers set only the code and their own
// fields. When the window is already gone nothing is sent and the answer is 0, which callers read
// as the parent having no objection.
LRESULT notifyParentOf(HWND handle, NMHDR& header) {
    const Window* window = peekWindow(handle);
    if (!window) return 0;
    header.hwndFrom = handle;
    header.idFrom = static_cast<UINT_PTR>(window->id);
    const WidgetEventScope scope;
    return SendMessage(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&header));
}

LRESULT notifyItem(HWND handle, UINT code, int item, LPARAM param, UINT oldState = 0, UINT newState = 0,
                   UINT changed = 0) {
    NMLISTVIEW notice{};
    notice.hdr.code = code;
    notice.iItem = item;
    notice.uOldState = oldState;
    notice.uNewState = newState;
    notice.uChanged = changed;
    notice.lParam = param;
    return notifyParentOf(handle, notice.hdr);
}

// Reads a line's selection and focus from Qt as LVIS_ bits. Focus is Qt's current index, so at
// most one line has it, and it may lie on a line that isn't selected. A row outside the model
// gives 0.
UINT qtState(const ListViewWidget& list, int row) {
    UINT state = 0;
    const QModelIndex index = list.model.index(row, 0);
    if (list.selectionModel()->isRowSelected(row, {})) state |= LVIS_SELECTED;
    if (list.selectionModel()->currentIndex().isValid() && list.selectionModel()->currentIndex().row() == row)
        state |= LVIS_FOCUSED;
    return index.isValid() ? state : 0;
}

// Reports lines whose selection or focus changed since the last report: those
// that lost a bit first, then those that gained one, as Windows orders them.
void reportStateChanges(ListViewWidget& list, bool quietly) {
    const HWND handle = list.window();
    for (int pass = 0; pass < 2; ++pass) {
        // The size is read again on each turn because the parent may insert or delete lines while
        // it handles a notice.
        for (int row = 0; row < static_cast<int>(list.model.rows().size()); ++row) {
            ListViewRow& line = list.model.rows()[static_cast<std::size_t>(row)];
            const UINT now = qtState(list, row);
            const UINT before = line.shownState;
            const bool lost = (before & ~now) != 0;
            if (now == before || (pass == 0) != lost) continue;
            // Stored before the notice goes out, so a report started from inside the parent's
            // handler finds this line settled and doesn't send it twice.
            line.shownState = now;
            if (quietly) continue;
            // The notice carries the line's stored bits, such as LVIS_CUT, on both sides along
            // with the shown ones, so the only difference between old and new is what really
            // changed.
            notifyItem(handle, LVN_ITEMCHANGED, row, line.param, line.state | before, line.state | now, LVIF_STATE);
            if (!peekWindow(handle)) return;
        }
    }
}

void ListViewWidget::sendClick(UINT code, const QMouseEvent& mouse) {
    const QPoint at = toClient(mouse.position().toPoint());
    NMITEMACTIVATE notice{};
    notice.hdr.code = code;
    notice.iItem = rowAtClient(at);
    notice.ptAction = POINT{at.x(), at.y()};
    if (notice.iItem >= 0) notice.lParam = model.rows()[static_cast<std::size_t>(notice.iItem)].param;
    const HWND handle = this->window();
    const LRESULT handled = notifyParentOf(handle, notice.hdr);
    // The parent's answer to NM_RCLICK goes along, since it decides whether a context menu request
    // follows. That request takes screen coordinates, unlike the notice.
    if (code == NM_RCLICK) {
        const QPoint global = mouse.globalPosition().toPoint();
        offerContextMenu(handle, handled, POINT{global.x(), global.y()});
    }
}

// Must run before Qt handles the press, because Qt selects the line during it. Afterwards a first
// click on an unselected line would look the same as a click on the line that was already
// selected.
void ListViewWidget::noteLabelPress(const QMouseEvent& mouse) {
    labelClickRow = -1;
    const Window* window = peekWindow(this->window());
    if (!window || !(window->style & LVS_EDITLABELS) || mouse.button() != Qt::LeftButton ||
        mouse.modifiers() != Qt::NoModifier)
        return;
    const QModelIndex index = indexAt(mouse.position().toPoint());
    const QModelIndexList selected = selectionModel()->selectedRows();
    // All must hold: the press is in column 0, exactly one line is selected, and that line is both
    // the pressed and the focused one. A click that merely narrows a multiple selection therefore
    // opens no edit.
    if (index.isValid() && index.column() == 0 && selected.size() == 1 && selected.front().row() == index.row() &&
        selectionModel()->currentIndex().row() == index.row())
        labelClickRow = index.row();
}

// The release must land in column 0 of the pressed line, so a press dragged elsewhere starts
// nothing. The remembered row is used up either way and can't serve a later release.
void ListViewWidget::editClickedLabel(const QMouseEvent& mouse) {
    const int row = labelClickRow;
    labelClickRow = -1;
    const QModelIndex index = indexAt(mouse.position().toPoint());
    if (row >= 0 && index.isValid() && index.row() == row && index.column() == 0) {
        pendingLabelRow = row;
        labelClick.start(QApplication::doubleClickInterval());
    }
}

void ListViewWidget::editPendingLabel() {
    const int row = pendingLabelRow;
    pendingLabelRow = -1;
    if (row >= 0 && !labelEdit && selectionModel()->currentIndex().row() == row) editLabel(*this, static_cast<WPARAM>(row));
}

LRESULT sendCustomDraw(ListViewWidget& list, DWORD stage, int row, int column, NMLVCUSTOMDRAW& notice);

void ListViewWidget::deliverNative(QEvent* event) {
    const HWND handle = this->window();
    if (event->type() == QEvent::Paint) {
        NMLVCUSTOMDRAW notice{};
        // Asked once per paint, before Qt draws, because the delegate reads this answer for each
        // cell to learn whether the parent wants to hear about lines.
        paintAnswer = sendCustomDraw(*this, CDDS_PREPAINT, -1, 0, notice);
        // Forgets the line offered last, so that a new paint asks about it afresh even when it
        // starts with the same line.
        offeredRow = -1;
        if (!peekWindow(handle)) return;
    }
    const auto* pressed = dynamic_cast<QMouseEvent*>(event);
    // A double click also cancels the edit that its first click scheduled. Clearing labelClickRow
    // as well keeps the release that follows the double click from scheduling another.
    if (pressed && event->type() == QEvent::MouseButtonPress) noteLabelPress(*pressed);
    else if (pressed && event->type() == QEvent::MouseButtonDblClick) {
        labelClickRow = -1;
        labelClick.stop();
        pendingLabelRow = -1;
    }
    // Qt changes focus and selection one after the other; the parent hears
    // of each line once, when the event is over.
    ++structuring;
    Bridged<QTableView>::deliverNative(event);
    --structuring;
    if (!peekWindow(handle)) return;
    reportStateChanges(*this, false);
    if (!peekWindow(handle)) return;
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return;
    const bool right = mouse->button() == Qt::RightButton;
    if (event->type() == QEvent::MouseButtonRelease && (right || mouse->button() == Qt::LeftButton))
        sendClick(right ? NM_RCLICK : NM_CLICK, *mouse);
    // The click notice goes first, and the parent may destroy the list while handling it, hence
    // the new check of the handle before the members are touched.
    if (event->type() == QEvent::MouseButtonRelease && !right && peekWindow(handle)) editClickedLabel(*mouse);
    else if (event->type() == QEvent::MouseButtonDblClick)
        sendClick(right ? NM_RDBLCLK : NM_DBLCLK, *mouse);
}

// ---- custom draw ------------------------------------------------------------

LRESULT sendCustomDraw(ListViewWidget& list, DWORD stage, int row, int column, NMLVCUSTOMDRAW& notice) {
    notice.nmcd.hdr.code = NM_CUSTOMDRAW;
    notice.nmcd.dwDrawStage = stage;
    notice.iSubItem = column;
    // CLR_DEFAULT marks a colour as untouched. If the parent doesn't write one, the delegate sees
    // the same value again and keeps Qt's own colour.
    notice.clrText = CLR_DEFAULT;
    notice.clrTextBk = CLR_DEFAULT;
    if (row >= 0 && list.model.validRow(static_cast<WPARAM>(row))) {
        const QRect cell = list.visualRect(list.model.index(row, column)).translated(list.viewport()->geometry().topLeft());
        // QRect's right and bottom are the last pixels inside, RECT's lie one past them. A cell
        // from 10 with width 50 has right() 59 and gives 60 here.
        notice.nmcd.rc = RECT{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
        notice.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        notice.nmcd.uItemState = qtState(list, row);
        notice.nmcd.lItemlParam = list.model.rows()[static_cast<std::size_t>(row)].param;
    } else {
        const QRect all = list.rect();
        notice.nmcd.rc = RECT{all.left(), all.top(), all.right() + 1, all.bottom() + 1};
    }
    return notifyParentOf(list.window(), notice.nmcd.hdr);
}

// A COLORREF keeps red in its lowest byte, so it can't be handed to QColor as one number:
// 0x000000FF is red and becomes QColor(255, 0, 0).
QColor colourOf(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Offers each line, then each of its cells, to the parent as far as its
// answers ask, and draws a cell in the colours the parent gave it.
class CustomDrawDelegate : public QStyledItemDelegate {
public:
    explicit CustomDrawDelegate(ListViewWidget* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Reset for each cell, so the colours given for one cell don't spill over into the next
        // one the parent leaves alone.
        cellColours_ = {CLR_DEFAULT, CLR_DEFAULT};
        if (list_->paintAnswer & CDRF_NOTIFYITEMDRAW) offer(index.row(), index.column());
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    // The base class's paint calls this, which is how the colours stored by offer just before
    // reach the drawing. The base fills the option first; otherwise it would overwrite them.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (cellColours_.text != CLR_DEFAULT) option->palette.setColor(QPalette::Text, colourOf(cellColours_.text));
        if (cellColours_.back != CLR_DEFAULT) option->backgroundBrush = QBrush(colourOf(cellColours_.back));
    }

private:
    // The line is offered once, at its first painted cell, and the answer kept in rowAnswer serves
    // its other cells. This relies on the cells of a line being painted one after another. Cells
    // are offered only if that answer asks for them.
    void offer(int row, int column) const {
        NMLVCUSTOMDRAW notice{};
        if (row != list_->offeredRow) {
            list_->offeredRow = row;
            list_->rowAnswer = sendCustomDraw(*list_, CDDS_ITEMPREPAINT, row, 0, notice);
        }
        if (!(list_->rowAnswer & CDRF_NOTIFYSUBITEMDRAW)) return;
        notice = NMLVCUSTOMDRAW{};
        sendCustomDraw(*list_, CDDS_ITEMPREPAINT | CDDS_SUBITEM, row, column, notice);
        cellColours_ = {notice.clrText, notice.clrTextBk};
    }

    struct Colours {
        COLORREF text, back;
    };
    ListViewWidget* list_;
    // Mutable because Qt's paint and initStyleOption are const, yet the first must pass the
    // colours on to the second.
    mutable Colours cellColours_{CLR_DEFAULT, CLR_DEFAULT};
};

// ---- column order -----------------------------------------------------------

LRESULT setColumnOrder(ListViewWidget& list, WPARAM count, const int* order) {
    QHeaderView* header = list.horizontalHeader();
    if (!order || count != static_cast<WPARAM>(header->count())) return FALSE;
    std::vector<bool> seen(count, false);
    for (WPARAM i = 0; i < count; ++i) {
        if (order[i] < 0 || static_cast<WPARAM>(order[i]) >= count || seen[static_cast<std::size_t>(order[i])]) return FALSE;
        seen[static_cast<std::size_t>(order[i])] = true;
    }
    // Fills the places from the left. The column wanted at a place is always at that place or to
    // its right, so moving it never disturbs the places already done. For {2, 0, 1} on three
    // columns in plain order, the first move gives 2, 0, 1 and the other two change nothing.
    for (int visual = 0; visual < static_cast<int>(count); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    return TRUE;
}

// Unlike the setter this accepts a count larger than the number of columns: entries past the last
// column are left untouched. A smaller buffer is refused so that nothing is written beyond it.
LRESULT getColumnOrder(const ListViewWidget& list, WPARAM count, int* order) {
    const QHeaderView* header = list.horizontalHeader();
    if (!order || count < static_cast<WPARAM>(header->count())) return FALSE;
    for (int visual = 0; visual < header->count(); ++visual) order[visual] = header->logicalIndex(visual);
    return TRUE;
}

// ---- line height ------------------------------------------------------------

// A list of owner-drawn lines asks its parent for their height.
void measureLines(const Window& window, ListViewWidget& list) {
    if (!(window.style & LVS_OWNERDRAWFIXED) || !window.parent) return;
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(window.id);
    measure.itemHeight = static_cast<UINT>(list.verticalHeader()->defaultSectionSize());
    const HWND handle = window.handle;
    {
        const WidgetEventScope scope;
        SendMessage(window.parent, WM_MEASUREITEM, static_cast<WPARAM>(window.id), reinterpret_cast<LPARAM>(&measure));
    }
    if (peekWindow(handle) && measure.itemHeight > 0)
        list.verticalHeader()->setDefaultSectionSize(static_cast<int>(measure.itemHeight));
}

// Applies the selection and focus bits through Qt, so the report follows.
void applyShownState(ListViewWidget& list, int row, UINT state, UINT mask) {
    const QModelIndex index = list.model.index(row, 0);
    QItemSelectionModel* selection = list.selectionModel();
    if (mask & LVIS_SELECTED) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
        if (!(state & LVIS_SELECTED)) flags |= QItemSelectionModel::Deselect;
        else if (list.selectionMode() == QAbstractItemView::SingleSelection) flags |= QItemSelectionModel::ClearAndSelect;
        else flags |= QItemSelectionModel::Select;
        selection->select(index, flags);
    }
    if (mask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without touching the selection. Removing the focus from a line
        // that doesn't have it does nothing, so the focus of another line isn't lost.
        if (state & LVIS_FOCUSED) selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (selection->currentIndex().row() == row) selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
}

// Splits a state change between the line's stored bits and Qt's selection, and reports each part
// with its own notice. Take a focused line (1) given state 6 with mask 6, that is LVIS_CUT and
// LVIS_SELECTED: the stored word becomes 4 and is reported as 1 to 5, then the selection is made
// and reported as 5 to 7.
bool setItemState(ListViewWidget& list, int row, UINT state, UINT mask) {
    if (!list.model.validRow(static_cast<WPARAM>(row))) return false;
    ListViewRow& line = list.model.rows()[static_cast<std::size_t>(row)];
    const UINT otherMask = mask & ~kShownBits;
    const UINT before = line.state;
    line.state = (line.state & ~otherMask) | (state & otherMask);
    if ((line.state ^ before) & LVIS_STATEIMAGEMASK) list.model.refresh(row, row);
    if (line.state != before)
        notifyItem(list.window(), LVN_ITEMCHANGED, row, line.param, before | line.shownState,
                   line.state | line.shownState, LVIF_STATE);
    if (mask & kShownBits) {
        // Holds back the reports from Qt's signals, which would otherwise arrive one by one while
        // only part of the change is made. The explicit report afterwards sends them in the right
        // order.
        ++list.structuring;
        applyShownState(list, row, state, mask);
        --list.structuring;
        reportStateChanges(list, false);
    }
    return true;
}

// Returns the index the model chose, which may differ from the one asked for, or -1 when the item
// is missing or names a subitem. The state's selection and focus bits are applied last, after
// LVN_INSERTITEM, so the parent knows the line before it hears of its state.
LRESULT insertItem(ListViewWidget& list, const LVITEM* item) {
    if (!item || item->iSubItem != 0) return -1;
    ListViewRow row;
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_PARAM) row.param = item->lParam;
    if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask & ~kShownBits;
    int at = 0;
    {
        ++list.structuring;
        at = list.model.insertRow(item->iItem < 0 ? 0 : item->iItem, std::move(row));
        list.model.setCellText(at, 0, (item->mask & LVIF_TEXT) ? item->pszText : "");
        --list.structuring;
    }
    // Quiet, because anything Qt adjusts while making room is a side effect of the insertion and
    // not a change of state the parent should be told of.
    reportStateChanges(list, true);
    notifyItem(list.window(), LVN_INSERTITEM, at, 0);
    if ((item->mask & LVIF_STATE) && (item->stateMask & kShownBits) && peekWindow(list.window()))
        setItemState(list, at, item->state, item->stateMask & kShownBits);
    return at;
}

// The notice goes out while the line still exists, so the parent can read it and free what its
// item data points to.
LRESULT deleteItem(ListViewWidget& list, WPARAM row) {
    if (!list.model.validRow(row)) return FALSE;
    const HWND handle = list.window();
    notifyItem(handle, LVN_DELETEITEM, static_cast<int>(row), list.model.rows()[row].param);
    // The parent's handler may have destroyed the list or removed lines itself, so both are
    // checked again before the row is used.
    if (!peekWindow(handle) || !list.model.validRow(row)) return FALSE;
    ++list.structuring;
    list.model.removeRowAt(static_cast<int>(row));
    --list.structuring;
    reportStateChanges(list, true);
    return TRUE;
}

// Orders the lines with the caller's comparison of their item data. Lines
// keep their selection and focus; nothing is reported, since no line changed
// its state. The comparison may read the list (texts by index) as it was
// before the sort, as on Windows.
LRESULT sortItems(ListViewWidget& list, LPARAM sortParam, PFNLVCOMPARE compare) {
    if (!compare) return FALSE;
    std::vector<ListViewRow>& rows = list.model.rows();
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only indices are sorted here, and the lines stay where they are until it is done; that is
    // what lets the comparison read them by their old index. A stable sort also keeps lines that
    // compare equal in their present order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare(rows[a].param, rows[b].param, sortParam) < 0;
    });
    const QModelIndex current = list.selectionModel()->currentIndex();
    const int currentRow = current.isValid() ? current.row() : -1;
    std::vector<ListViewRow> sorted;
    sorted.reserve(rows.size());
    int newCurrent = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows[order[i]]));
        if (static_cast<int>(order[i]) == currentRow) newCurrent = static_cast<int>(i);
    }
    ++list.structuring;
    list.model.replaceRows(std::move(sorted));
    // Qt's selection goes by position and would now cover the wrong lines. It is rebuilt from
    // shownState, which moved along with each line.
    QItemSelection selection;
    for (std::size_t i = 0; i < list.model.rows().size(); ++i) {
        if (list.model.rows()[i].shownState & LVIS_SELECTED)
            selection.select(list.model.index(static_cast<int>(i), 0),
                             list.model.index(static_cast<int>(i), std::max(0, list.model.columnCount() - 1)));
    }
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (newCurrent >= 0)
        list.selectionModel()->setCurrentIndex(list.model.index(newCurrent, 0), QItemSelectionModel::NoUpdate);
    --list.structuring;
    reportStateChanges(list, true);
    return TRUE;
}

// Without a TRUE answer to LVN_DELETEALLITEMS, LVN_DELETEITEM goes out for each line while all of
// them are still present, so the indices stay right. The loop stops if the parent destroys the
// list meanwhile.
LRESULT deleteAllItems(ListViewWidget& list) {
    const HWND handle = list.window();
    // A parent that answers TRUE needs no notice per line.
    if (!notifyItem(handle, LVN_DELETEALLITEMS, -1, 0)) {
        for (std::size_t row = 0; row < list.model.rows().size() && peekWindow(handle); ++row)
            notifyItem(handle, LVN_DELETEITEM, static_cast<int>(row), list.model.rows()[row].param);
    }
    if (!peekWindow(handle)) return FALSE;
    ++list.structuring;
    list.model.removeAllRows();
    --list.structuring;
    list.selectionMark = -1;
    return TRUE;
}

// Text can be set for any column, while image, item data and state belong to the line as a whole
// and are taken only when the item names subitem 0.
bool setItem(ListViewWidget& list, const LVITEM* item) {
    if (!item || !list.model.validRow(static_cast<WPARAM>(item->iItem))) return false;
    const int row = item->iItem;
    if (item->mask & LVIF_TEXT) list.model.setCellText(row, item->iSubItem, item->pszText);
    if (item->iSubItem == 0) {
        ListViewRow& line = list.model.rows()[static_cast<std::size_t>(row)];
        if (item->mask & LVIF_IMAGE) line.image = item->iImage;
        if (item->mask & LVIF_PARAM) line.param = item->lParam;
        if (item->mask & LVIF_STATE) setItemState(list, row, item->state, item->stateMask);
    }
    list.model.refresh(row, row);
    return true;
}

// Copies a line's text into the caller's buffer; returns its length.
int copyText(const ListViewWidget& list, int row, LVITEM& item) {
    const std::string text = list.model.cellText(row, item.iSubItem);
    // LPSTR_TEXTCALLBACK is a marker and not an address, so it must not be written through. It is
    // treated like a missing buffer.
    if (!item.pszText || item.pszText == LPSTR_TEXTCALLBACK || item.cchTextMax <= 0) return 0;
    return copyToBuffer(text, item.pszText, item.cchTextMax);
}

bool getItem(const ListViewWidget& list, LVITEM* item) {
    if (!item || !list.model.validRow(static_cast<WPARAM>(item->iItem))) return false;
    const int row = item->iItem;
    const ListViewRow& line = list.model.rows()[static_cast<std::size_t>(row)];
    if (item->mask & LVIF_TEXT) copyText(list, row, *item);
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) item->iImage = list.model.cellImage(row);
        if (item->mask & LVIF_PARAM) item->lParam = line.param;
        // Stored and shown bits are merged, and only those the caller put in stateMask come back.
        if (item->mask & LVIF_STATE) item->state = (line.state | qtState(list, row)) & item->stateMask;
    }
    return true;
}

// Flags narrow the search: each one set asks for its bit, so several must all hold. With none of
// them set each line matches, which makes a plain walk through the list possible.
bool matches(const ListViewWidget& list, int row, UINT flags) {
    const UINT state = list.model.rows()[static_cast<std::size_t>(row)].state | qtState(list, row);
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) return false;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) return false;
    if ((flags & LVNI_CUT) && !(state & LVIS_CUT)) return false;
    if ((flags & LVNI_DROPHILITED) && !(state & LVIS_DROPHILITED)) return false;
    return true;
}

LRESULT nextItem(const ListViewWidget& list, WPARAM startParam, LPARAM flags) {
    const int count = static_cast<int>(list.model.rows().size());
    const int start = static_cast<int>(static_cast<LONG_PTR>(startParam));
    const bool upward = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
    const int step = upward ? -1 : 1;
    for (int row = start < 0 ? (upward ? count - 1 : 0) : start + step; row >= 0 && row < count; row += step)
        if (matches(list, row, static_cast<UINT>(flags))) return row;
    return -1;
}

// Spans from the column shown first to the one shown last, which needn't be columns 0 and count -
// 1 once the order was changed: for the order 2, 0, 1 it joins the cells of columns 2 and 1. With
// no columns the header answers -1, which is raised to 0.
QRect rowRect(const ListViewWidget& list, int row) {
    const QHeaderView* header = list.horizontalHeader();
    const int first = std::max(0, header->logicalIndex(0));
    const int last = std::max(0, header->logicalIndex(list.model.columnCount() - 1));
    return list.visualRect(list.model.index(row, first)).united(list.visualRect(list.model.index(row, last)));
}

LRESULT itemRect(const ListViewWidget& list, WPARAM row, RECT* out) {
    if (!out || !list.model.validRow(row)) return FALSE;
    // The caller says in left which part it wants, and the answer overwrites it, so it has to be
    // read first.
    const int which = out->left;
    QRect cell = list.visualRect(list.model.index(static_cast<int>(row), 0));
    // The picture takes 4 pixels more than its own width. With pictures 16 wide the label starts
    // 20 pixels into the cell; with none it starts at the cell's left edge and the icon's
    // rectangle is empty.
    const int icon = list.model.pictureWidth() > 0 ? list.iconSize().width() + 4 : 0;
    QRect r = cell;
    if (which == LVIR_BOUNDS || (which == LVIR_SELECTBOUNDS && (list.extendedStyle & LVS_EX_FULLROWSELECT)))
        r = rowRect(list, static_cast<int>(row));
    else if (which == LVIR_ICON)
        r = QRect(cell.left(), cell.top(), icon, cell.height());
    else if (which == LVIR_LABEL)
        r = cell.adjusted(icon, 0, 0, 0);
    r.translate(list.viewport()->geometry().topLeft());
    *out = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

// Takes a client point, writes line, column and part into info, and returns the line or -1. A
// point over the header counts as above the list. Beyond column 0 a line is hit only with full-row
// selection or when the caller asks for subitems.
LRESULT hitTest(const ListViewWidget& list, LVHITTESTINFO* info, bool subItems) {
    if (!info) return -1;
    const QPoint at(info->pt.x, info->pt.y);
    const QPoint inside = list.toViewport(at);
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = LVHT_NOWHERE;
    if (!list.viewport()->rect().contains(inside)) {
        if (inside.y() < 0) info->flags = LVHT_ABOVE;
        else if (inside.y() >= list.viewport()->height()) info->flags = LVHT_BELOW;
        return -1;
    }
    const QModelIndex index = list.indexAt(inside);
    if (!index.isValid()) return -1;
    const bool fullRow = list.extendedStyle & LVS_EX_FULLROWSELECT;
    if (index.column() != 0 && !fullRow && !subItems) return -1;
    const int cellLeft = list.visualRect(list.model.index(index.row(), 0)).left();
    const int iconRight = cellLeft + (list.model.pictureWidth() > 0 ? list.iconSize().width() + 4 : 0);
    int stateWidth = 0, stateHeight = 0;
    if (list.model.stateImages()) ImageList_GetIconSize(list.model.stateImages(), &stateWidth, &stateHeight);
    info->flags = LVHT_ONITEMLABEL;
    // State image and icon share the picture area, the state image on the left. With a cell at 0,
    // state images 16 wide and an icon size 34 wide, x below 20 is the state image, 20 to 37 the
    // icon and 38 onward the label.
    if (index.column() == 0 && inside.x() < iconRight)
        info->flags = inside.x() < cellLeft + 4 + stateWidth && stateWidth > 0 ? LVHT_ONITEMSTATEICON : LVHT_ONITEMICON;
    info->iItem = index.row();
    info->iSubItem = index.column();
    return index.row();
}

void applyExtendedStyle(ListViewWidget& list) {
    list.setShowGrid(list.extendedStyle & LVS_EX_GRIDLINES);
}

// Returns the list that was set before, whose ownership passes to the caller. The large icons
// (LVSIL_NORMAL) are only stored, since report view doesn't draw them.
LRESULT setImageList(ListViewWidget& list, WPARAM which, LPARAM lParam) {
    if (which > LVSIL_STATE) return 0;
    const HIMAGELIST previous = list.images[which];
    list.images[which] = reinterpret_cast<HIMAGELIST>(lParam);
    if (which == LVSIL_SMALL || which == LVSIL_STATE) {
        if (which == LVSIL_SMALL) list.model.setSmallImages(list.images[which]);
        else list.model.setStateImages(list.images[which]);
        int height = 0;
        // Both lists count, because a line may show a state image beside its icon; the taller one
        // sets the height.
        for (const HIMAGELIST images : {list.model.stateImages(), list.model.smallImages()}) {
            int cx = 0, cy = 0;
            if (images && ImageList_GetIconSize(images, &cx, &cy)) height = std::max(height, cy);
        }
        if (height > 0) {
            list.setIconSize(QSize(list.model.pictureWidth(), height));
            // Lines only grow here, so text that needs more room than the images keeps it:
            // 16-pixel images leave a height of 19 as it is, 32-pixel images raise it to 34.
            list.verticalHeader()->setDefaultSectionSize(std::max(list.verticalHeader()->defaultSectionSize(), height + 2));
        }
        list.model.refresh(0, static_cast<int>(list.model.rows().size()) - 1);
        list.viewport()->update();
    }
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT insertColumn(ListViewWidget& list, WPARAM at, const LVCOLUMN* column) {
    if (!column) return -1;
    ListViewColumn added;
    if (column->mask & LVCF_TEXT) added.title = textOf(column->pszText);
    if (column->mask & LVCF_FMT) added.format = column->fmt;
    // The cap keeps a huge position, such as -1 passed as a WPARAM, from turning negative when
    // cast to int. The width is set through the returned index, since the section exists only
    // after the insertion.
    const int index = list.model.insertColumn(static_cast<int>(std::min<WPARAM>(at, 0x7FFF)), added);
    if (column->mask & LVCF_WIDTH) list.horizontalHeader()->resizeSection(index, std::max(0, column->cx));
    return index;
}

LRESULT getColumn(ListViewWidget& list, WPARAM at, LVCOLUMN* column) {
    if (!column || at >= list.model.columns().size()) return FALSE;
    const ListViewColumn& shown = list.model.columns()[at];
    if (column->mask & LVCF_FMT) column->fmt = shown.format;
    // The width is kept by the header and not by the model, so a column the user has dragged
    // reports its present width.
    if (column->mask & LVCF_WIDTH) column->cx = list.horizontalHeader()->sectionSize(static_cast<int>(at));
    if ((column->mask & LVCF_TEXT) && column->pszText) copyToBuffer(shown.title, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_SUBITEM) column->iSubItem = static_cast<int>(at);
    return TRUE;
}

LRESULT setColumn(ListViewWidget& list, WPARAM at, const LVCOLUMN* column) {
    if (!column || at >= list.model.columns().size()) return FALSE;
    ListViewColumn& shown = list.model.columns()[at];
    if (column->mask & LVCF_TEXT) shown.title = textOf(column->pszText);
    if (column->mask & LVCF_FMT) shown.format = column->fmt;
    if (column->mask & LVCF_WIDTH) list.horizontalHeader()->resizeSection(static_cast<int>(at), std::max(0, column->cx));
    // Title and format are written straight into the model's column, so the header has to be told,
    // or it would keep showing the old ones.
    emit list.model.headerDataChanged(Qt::Horizontal, static_cast<int>(at), static_cast<int>(at));
    return TRUE;
}

LRESULT setColumnWidth(ListViewWidget& list, WPARAM column, LPARAM lParam) {
    if (column >= static_cast<WPARAM>(list.model.columnCount())) return FALSE;
    // The width sits in the low word and is signed: 0xFFFF must become -1, LVSCW_AUTOSIZE, and not
    // a width of 65535. Both automatic values fit the column through Qt; other negative widths
    // become 0.
    const int width = static_cast<SHORT>(LOWORD(lParam));
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) list.resizeColumnToContents(static_cast<int>(column));
    else list.horizontalHeader()->resizeSection(static_cast<int>(column), std::max(0, width));
    return TRUE;
}

// Handles the messages that read or change lines. For the text and state messages the line comes
// in wParam and the structure's iItem is ignored; LVM_SETITEM and LVM_GETITEM take it from the
// structure.
LRESULT onItemMessage(ListViewWidget& list, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (message) {
    case LVM_INSERTITEM: return insertItem(list, item);
    case LVM_DELETEITEM: return deleteItem(list, wParam);
    case LVM_DELETEALLITEMS: return deleteAllItems(list);
    case LVM_SETITEM: return setItem(list, item);
    case LVM_GETITEM: return getItem(list, item);
    case LVM_SETITEMTEXT:
        if (!item || !list.model.validRow(wParam)) return FALSE;
        list.model.setCellText(static_cast<int>(wParam), item->iSubItem, item->pszText);
        list.model.refresh(static_cast<int>(wParam), static_cast<int>(wParam));
        return TRUE;
    case LVM_GETITEMTEXT:
        if (!item || !list.model.validRow(wParam)) return 0;
        return copyText(list, static_cast<int>(wParam), *item);
    case LVM_SETITEMSTATE: {
        if (!item) return FALSE;
        const int row = static_cast<int>(static_cast<LONG_PTR>(wParam));
        if (row >= 0) return setItemState(list, row, item->state, item->stateMask);
        // A negative index such as -1 means every line, which is how a program selects or clears
        // them all at once.
        for (int i = 0; i < static_cast<int>(list.model.rows().size()); ++i) setItemState(list, i, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        if (!list.model.validRow(wParam)) return 0;
        return (list.model.rows()[wParam].state | qtState(list, static_cast<int>(wParam))) & static_cast<UINT>(lParam);
    default: return -1;
    }
}

// ---- label editing ----------------------------------------------------------

LRESULT notifyLabel(ListViewWidget& list, UINT code, int row, LPSTR text) {
    NMLVDISPINFO notice{};
    notice.hdr.code = code;
    notice.item.mask = LVIF_TEXT | LVIF_PARAM;
    notice.item.iItem = row;
    notice.item.pszText = text;
    notice.item.cchTextMax = text ? static_cast<int>(std::strlen(text)) + 1 : 0;
    notice.item.lParam = list.model.rows()[static_cast<std::size_t>(row)].param;
    return notifyParentOf(list.window(), notice.hdr);
}

// Finds the list only while the given edit is its current one. Once labelEdit is cleared the
// answer is null, and labelEditProcedure treats the edit as a plain window from then on.
ListViewWidget* listOfLabelEdit(HWND edit) {
    Window* window = windowForKind(GetParent(edit), Kind::ListView);
    ListViewWidget* list = window ? widgetOf(*window) : nullptr;
    return list && list->labelEdit == edit ? list : nullptr;
}

// Closes the edit; the parent hears the typed text, or none when the edit
// was cancelled, and a TRUE answer keeps the text of a line the list holds.
void endLabelEdit(ListViewWidget& list, bool keep) {
    const HWND edit = list.labelEdit;
    const int row = list.labelRow;
    if (!edit) return;
    // Read while the edit is still the list's, so the request reaches the
    // edit's own procedure.
    std::string typed(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    typed.resize(static_cast<std::size_t>(std::max(0, GetWindowText(edit, typed.data(), static_cast<int>(typed.size())))));
    if (list.labelEdit != edit) return;  // ended meanwhile
    // Cleared before the edit is destroyed: losing the focus on the way out sends WM_KILLFOCUS,
    // which would otherwise end the same edit a second time and notify the parent twice.
    list.labelEdit = nullptr;
    list.labelRow = -1;
    const HWND handle = list.window();
    DestroyWindow(edit);
    if (!peekWindow(handle) || !list.model.validRow(static_cast<WPARAM>(row))) return;
    const LRESULT taken = notifyLabel(list, LVN_ENDLABELEDIT, row, keep ? typed.data() : nullptr);
    if (!keep || !taken || !peekWindow(handle) || !list.model.validRow(static_cast<WPARAM>(row))) return;
    ListViewRow& line = list.model.rows()[static_cast<std::size_t>(row)];
    // When the first column's text comes from the parent on demand, the parent holds the new name
    // itself, and a stored copy would take the place of its answers.
    if (!line.textOnDemand.empty() && line.textOnDemand[0]) return;
    list.model.setCellText(row, 0, typed.c_str());
    list.model.refresh(row, row);
}

// Enter keeps the typed text, Escape drops it; losing the focus keeps it.
LRESULT CALLBACK labelEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    ListViewWidget* list = listOfLabelEdit(edit);
    // Fetched before the message is passed on, because handling it may end the edit and clear the
    // list's link to it.
    const WNDPROC own = list ? list->labelEditProcedure : nullptr;
    if (list && message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        endLabelEdit(*list, wParam == VK_RETURN);
        return 0;
    }
    // The key press has already been dealt with in WM_KEYDOWN; the character that belongs to it
    // must not reach the edit as typed input.
    if (list && message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    // Without this a dialog would take Enter and Escape for its default and cancel buttons, and
    // the edit would never see them.
    if (list && message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    const LRESULT result = own ? CallWindowProc(own, edit, message, wParam, lParam) : DefWindowProc(edit, message, wParam, lParam);
    // Looked up again, since the edit's own handling of the message may have closed it. The edit
    // handles the loss of focus first, as it won't exist afterwards.
    if (list && message == WM_KILLFOCUS && listOfLabelEdit(edit)) endLabelEdit(*list, true);
    return result;
}

// The edit exists when the parent hears LVN_BEGINLABELEDIT, so that it can
// limit or subclass it (LVM_GETEDITCONTROL); a refusal destroys it unseen.
LRESULT editLabel(ListViewWidget& list, WPARAM rowParam) {
    const int row = static_cast<int>(static_cast<LONG_PTR>(rowParam));
    const HWND handle = list.window();
    // An edit still open is closed first: asking for another line keeps what was typed, while a
    // negative row cancels it and opens nothing.
    endLabelEdit(list, row >= 0);
    if (row < 0 || !peekWindow(handle) || !list.model.validRow(static_cast<WPARAM>(row))) return 0;
    std::string label = list.model.cellText(row, 0);
    // Scrolled into view before the label is measured, since the edit is placed where the label
    // appears on the screen.
    list.scrollTo(list.model.index(row, 0));
    RECT cell{LVIR_LABEL, 0, 0, 0};
    itemRect(list, static_cast<WPARAM>(row), &cell);
    const HWND edit = CreateWindowEx(0, "EDIT", label.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                                     cell.top, cell.right - cell.left, cell.bottom - cell.top, handle, nullptr,
                                     nullptr, nullptr);
    if (!edit) return 0;
    SendMessage(edit, WM_SETFONT, SendMessage(handle, WM_GETFONT, 0, 0), FALSE);
    // Set before the procedure is replaced, because labelEditProcedure finds the list and the
    // edit's own procedure through it.
    list.labelEdit = edit;
    list.labelRow = row;
    list.labelEditProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&labelEditProcedure)));
    const bool refused = notifyLabel(list, LVN_BEGINLABELEDIT, row, label.data()) != 0;
    // The parent's handler can destroy the list, destroy the edit or end the edit in some other
    // way. In each case there is nothing left to show, so it stops without touching the edit.
    if (!peekWindow(handle) || !IsWindow(edit) || list.labelEdit != edit) return 0;
    if (refused || !list.model.validRow(static_cast<WPARAM>(row))) {
        list.labelEdit = nullptr;
        list.labelRow = -1;
        DestroyWindow(edit);
        return 0;
    }
    ShowWindow(edit, SW_SHOW);
    // The caret at the end of the name.
    const auto end = static_cast<LPARAM>(GetWindowTextLength(edit));
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    SetFocus(edit);
    return reinterpret_cast<LRESULT>(edit);
}

// Answers the LVM_ messages once the list is known to exist; anything it doesn't handle goes to
// DefWindowProc.
LRESULT onListViewMessage(Window& window, ListViewWidget& list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_EDITLABEL: return editLabel(list, wParam);
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(list.labelEdit);
    case LVM_CANCELEDITLABEL: endLabelEdit(list, false); return 0;
    case LVM_INSERTITEM:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEM:
    case LVM_GETITEM:
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT:
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE: return onItemMessage(list, message, wParam, lParam);
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(list.model.rows().size());
    case LVM_SORTITEMS: return sortItems(list, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT: return static_cast<LRESULT>(list.selectionModel()->selectedRows().size());
    case LVM_GETNEXTITEM: return nextItem(list, wParam, lParam);
    case LVM_INSERTCOLUMN: return insertColumn(list, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return list.model.removeColumnAt(static_cast<int>(wParam));
    case LVM_GETCOLUMN: return getColumn(list, wParam, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return setColumn(list, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SETCOLUMNWIDTH: return setColumnWidth(list, wParam, lParam);
    case LVM_GETCOLUMNWIDTH:
        // A column not inserted has no width (the header would answer its default).
        if (wParam >= list.model.columns().size()) return 0;
        return list.horizontalHeader()->sectionSize(static_cast<int>(wParam));
    case LVM_GETHEADER: return 0;  // the header is no window of its own here
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = list.extendedStyle;
        // The mask says which bits of lParam count, and 0 means all of them. From 0x21 (full-row
        // selection and grid lines), mask 1 with value 0 gives 0x20: the grid goes and full-row
        // selection stays.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        list.extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
        applyExtendedStyle(list);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return list.extendedStyle;
    case LVM_SETIMAGELIST: return setImageList(list, wParam, lParam);
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(list.images[wParam]) : 0;
    case LVM_HITTEST: return hitTest(list, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return hitTest(list, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_SETCOLUMNORDERARRAY: return setColumnOrder(list, wParam, reinterpret_cast<const int*>(lParam));
    case LVM_GETCOLUMNORDERARRAY: return getColumnOrder(list, wParam, reinterpret_cast<int*>(lParam));
    case LVM_GETITEMRECT: return itemRect(list, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_ENSUREVISIBLE:
        if (!list.model.validRow(wParam)) return FALSE;
        list.scrollTo(list.model.index(static_cast<int>(wParam), 0));
        return TRUE;
    case LVM_REDRAWITEMS:
        list.model.refresh(static_cast<int>(wParam), static_cast<int>(lParam));
        list.viewport()->update();
        return TRUE;
    // Qt answers -1 when no line lies at the top, as in an empty list; callers get 0 instead.
    case LVM_GETTOPINDEX: return std::max(0, list.rowAt(0));
    case LVM_GETCOUNTPERPAGE:
        // Counts whole lines only: a viewport 205 pixels high with lines of 20 gives 10. The
        // divisor is kept at 1 or more to avoid dividing by zero.
        return list.viewport()->height() / std::max(1, list.verticalHeader()->defaultSectionSize());
    case LVM_GETSELECTIONMARK: return list.selectionMark;
    case LVM_SETSELECTIONMARK: {
        const int previous = list.selectionMark;
        list.selectionMark = static_cast<int>(lParam);
        return previous;
    }
    default: return DefWindowProc(window.handle, message, wParam, lParam);
    }
}

void destroyList(Window& window, ListViewWidget& list) {
    // The edit control goes with the list, without a notice.
    list.labelEdit = nullptr;
    list.labelRow = -1;
    // Goes through the usual notices, so the parent still gets the chance to free the item data of
    // each line.
    deleteAllItems(list);
    if (!(window.style & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST& images : list.images) {
            if (images) ImageList_Destroy(images);
            images = nullptr;
        }
}

// Dragging a column divider is asked for first: HDN_BEGINTRACK goes to the
// list (the header's parent on Windows), and an answer of TRUE refuses it. A
// double click on a divider, which fits the column to its contents, is
// offered the same way with HDN_DIVIDERDBLCLICK.
class HeaderTracking : public QObject {
public:
    explicit HeaderTracking(ListViewWidget* list) : QObject(list), list_(list) {}

protected:
    // Returning true keeps the event from the header, so a refused drag never starts. Events that
    // aren't a press or double click on a divider pass through unasked.
    bool eventFilter(QObject*, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!press && event->type() != QEvent::MouseButtonDblClick) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int divider = dividerAt(mouse->position().toPoint().x());
        if (divider < 0) return false;
        NMHEADER notice{};
        notice.hdr.code = press ? HDN_BEGINTRACKA : HDN_DIVIDERDBLCLICKA;
        notice.iItem = divider;
        notice.iButton = mouse->button() == Qt::LeftButton ? 0 : 1;
        const WidgetEventScope scope;
        // Sent to the list's own window, so a program that replaced the list's procedure can
        // answer it.
        return SendMessage(list_->window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice.hdr)) != 0;
    }

private:
    // The column whose right edge lies under x (within a few pixels), or -1.
    int dividerAt(int x) const {
        constexpr int kGrip = 4;
        const QHeaderView* header = list_->horizontalHeader();
        // Goes by column index, not by the order shown. A column 100 wide at the left edge is
        // grabbed from x = 96 to 104. Where the edges of two columns lie that close together, the
        // lower index wins.
        for (int column = 0; column < header->count(); ++column) {
            const int edge = header->sectionViewportPosition(column) + header->sectionSize(column);
            if (x >= edge - kGrip && x <= edge + kGrip) return column;
        }
        return -1;
    }

    ListViewWidget* list_;
};

void connectSignals(ListViewWidget* list) {
    // Mouse events of a header reach its viewport, so the filter has to sit there. Its parent is
    // the list, which deletes it.
    list->horizontalHeader()->viewport()->installEventFilter(new HeaderTracking(list));
    // Catches changes made outside the places that raise structuring; those report for themselves
    // when they are done. The connections are to the selection model that setModel created, so
    // setting another model would cut them off.
    const auto report = [list] {
        if (!list->structuring) reportStateChanges(*list, false);
    };
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, report);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list, report);
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, list, [list](int column) {
        NMLISTVIEW notice{};
        notice.hdr.code = LVN_COLUMNCLICK;
        notice.iItem = -1;
        notice.iSubItem = column;
        notifyParentOf(list->window(), notice.hdr);
    });
}

}  // namespace

// Turns the window's styles into Qt settings. The styles read here count only at creation;
// changing them later doesn't reach the widget through this code.
QWidget* createListViewWidget(Window& window, QWidget* parent) {
    auto* list = new ListViewWidget(window.handle, parent);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode((window.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::ExtendedSelection);
    // Qt's own cell editor stays off because labels are edited in a separate edit control, with
    // the notices that go with it.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setTabKeyNavigation(false);
    list->setIconSize(QSize(0, 0));
    list->setItemDelegate(new CustomDrawDelegate(list));
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Lets a program hide a column by giving it width 0, which Qt would otherwise raise to its
    // minimum.
    list->horizontalHeader()->setMinimumSectionSize(0);
    list->horizontalHeader()->setSectionsClickable(!(window.style & LVS_NOSORTHEADER));
    if (window.style & LVS_NOCOLUMNHEADER) list->horizontalHeader()->hide();
    if (!(window.style & WS_BORDER) && !(window.exStyle & WS_EX_CLIENTEDGE)) list->setFrameShape(QFrame::NoFrame);
    connectSignals(list);
    return list;
}

// Input messages are handed on to the widget, a few messages about keys, font and position are
// dealt with here, and the rest goes to onListViewMessage. Without a list widget behind the window
// everything falls to DefWindowProc.
LRESULT ListViewProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::ListView);
    ListViewWidget* list = window ? widgetOf(*window) : nullptr;
    if (!list) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CHAR: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_KEYUP:
        deliverInput(*window, message, wParam, lParam, true);
        return DefWindowProc(handle, message, wParam, lParam);  // the Menu key's request
    case WM_KEYDOWN:
        // Enter tells the parent; F2 edits the focused line's label.
        if (wParam == VK_RETURN && !list->labelEdit) {
            takePendingEvent(handle, message);
            NMHDR notice{handle, static_cast<UINT_PTR>(window->id), NM_RETURN};
            notifyParentOf(handle, notice);
            return 0;
        }
        if (wParam == VK_F2 && (window->style & LVS_EDITLABELS) && list->selectionModel()->currentIndex().isValid()) {
            takePendingEvent(handle, message);
            editLabel(*list, static_cast<WPARAM>(list->selectionModel()->currentIndex().row()));
            return 0;
        }
        deliverInput(*window, message, wParam, lParam, true);
        return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        // The line must fit both text and images: a font 15 high needs 19, icons 32 high need 34,
        // and the larger wins. A smaller font can make lines shorter again, unlike a new image
        // list.
        list->verticalHeader()->setDefaultSectionSize(std::max(list->fontMetrics().height() + 4, list->iconSize().height() + 2));
        return 0;
    case WM_WINDOWPOSCHANGED:
        DefWindowProc(handle, message, wParam, lParam);
        measureLines(*window, *list);
        return 0;
    case WM_DESTROY: destroyList(*window, *list); return 0;
    default: return onListViewMessage(*window, *list, message, wParam, lParam);
    }
}

}  // namespace win32::ui
