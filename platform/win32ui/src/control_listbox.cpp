// List boxes over QListWidget: single, multiple (LBS_MULTIPLESEL), extended
// and no selection; sorted boxes; item data; owner drawing. Notifications
// (LBN_SELCHANGE, LBN_DBLCLK) go out for the user's actions only, and only
// with LBS_NOTIFY, as on Windows.
#include <QListWidget>
#include <QScrollBar>
#include <cstring>

#include "list_items.h"
#include "owner_draw.h"
#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

class ListBoxWidget : public Bridged<QListWidget> {
public:
    using Bridged<QListWidget>::Bridged;
};

bool isMultiple(const Window& window) { return window.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool isOwnerDrawn(const Window& window) { return window.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// An owner-drawn box without LBS_HASSTRINGS keeps no text: the lParam of an added line is then a
// value for the program, not a string pointer, and must not be read as one.
bool holdsStrings(const Window& window) { return !isOwnerDrawn(window) || (window.style & LBS_HASSTRINGS); }

// Each line exists twice, in window.control.items and in the QListWidget, and the two must agree
// on every index, since lookups check one and then read the other. A position that cannot be used
// returns LB_ERR before either is touched.
LRESULT insertLine(Window& window, QListWidget* list, int index, LPARAM lParam) {
    ListItem item;
    if (holdsStrings(window)) item.text = textOf(reinterpret_cast<LPCSTR>(lParam));
    else item.data = lParam;
    const int at = insertionIndex(window.control.items, item.text, index, (window.style & LBS_SORT) && holdsStrings(window));
    if (at < 0) return LB_ERR;
    // Lives until the function returns, so it covers the widget's change too. Inserting may make
    // the widget signal a changed selection, which the parent must not hear as the user's doing.
    QuietChange quiet(window);
    window.control.items.insert(window.control.items.begin() + at, item);
    list->insertItem(at, toQString(item.text));
    return at;
}

LRESULT setSelected(Window& window, QListWidget* list, bool selected, LPARAM index) {
    if (!isMultiple(window)) return LB_ERR;
    QuietChange quiet(window);
    // An index of -1 means every line. Other negative values are caught by the check further down,
    // where -2 turns into a huge unsigned number.
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected);
        return LB_OKAY;
    }
    if (!validIndex(window.control.items, static_cast<WPARAM>(index))) return LB_ERR;
    list->item(static_cast<int>(index))->setSelected(selected);
    return LB_OKAY;
}

LRESULT setCurrent(Window& window, QListWidget* list, WPARAM index) {
    if (isMultiple(window)) return LB_ERR;
    QuietChange quiet(window);
    // An index that is not valid, -1 included, clears the selection and still returns LB_ERR; for
    // -1 that is the normal answer, not a failure. The caret is reset as well, because
    // clearSelection() leaves the current row in place.
    if (!validIndex(window.control.items, index)) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return LB_ERR;
    }
    list->setCurrentRow(static_cast<int>(index));
    list->item(static_cast<int>(index))->setSelected(true);
    return static_cast<LRESULT>(index);
}

LRESULT selectedItems(QListWidget* list, WPARAM maximum, LPARAM buffer) {
    if (!buffer) return LB_ERR;
    auto* out = reinterpret_cast<int*>(buffer);
    WPARAM written = 0;
    // Stops at the caller's capacity, in ascending order: with rows 1, 3 and 4 selected and a
    // maximum of 2, the buffer gets 1 and 3 and the result is 2.
    for (int i = 0; i < list->count() && written < maximum; ++i)
        if (list->item(i)->isSelected()) out[written++] = i;
    return static_cast<LRESULT>(written);
}

LRESULT currentSelection(const Window& window, QListWidget* list) {
    // A multiple-selection box answers with the caret's row, selected or not. A single-selection
    // box goes by the selected line, since its caret can rest on a line that is not selected.
    if (isMultiple(window)) return list->currentRow() < 0 ? LB_ERR : list->currentRow();
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

constexpr LineMessages kListLines{LB_GETTEXTLEN,      LB_GETTEXT,     LB_FINDSTRING,
                                 LB_FINDSTRINGEXACT, LB_GETITEMDATA, LB_SETITEMDATA};
// onListMessage returns the shared answers unchanged as list box results, so the build stops if
// these constants ever differ.
static_assert(LB_ERR == -1 && LB_OKAY == 0, "the shared line answers use these values");

LRESULT onListMessage(Window& window, QListWidget* list, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& items = window.control.items;
    // Text, search and item data messages are answered from the items alone; an empty answer means
    // the message is not one of them and the switch takes over.
    if (auto answer = answerLineMessage(kListLines, items, holdsStrings(window), message, wParam, lParam)) return *answer;
    switch (message) {
    case LB_ADDSTRING: return insertLine(window, list, -1, lParam);
    case LB_INSERTSTRING: return insertLine(window, list, static_cast<int>(static_cast<LONG_PTR>(wParam)), lParam);
    case LB_DELETESTRING: {
        if (!validIndex(items, wParam)) return LB_ERR;
        QuietChange quiet(window);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(wParam));
        // takeItem() removes the line from the widget and passes ownership to the caller, so
        // without the delete the item would leak. The result is the number of lines left.
        delete list->takeItem(static_cast<int>(wParam));
        return static_cast<LRESULT>(items.size());
    }
    case LB_RESETCONTENT: {
        QuietChange quiet(window);
        items.clear();
        list->clear();
        return 0;
    }
    case LB_GETCOUNT: return static_cast<LRESULT>(items.size());
    case LB_GETCURSEL: return currentSelection(window, list);
    case LB_SETCURSEL: return setCurrent(window, list, wParam);
    case LB_SELECTSTRING: {
        const int found = findItem(items, static_cast<int>(static_cast<LONG_PTR>(wParam)), textOf(reinterpret_cast<LPCSTR>(lParam)), false);
        if (found < 0) return LB_ERR;
        // In a multiple-selection box the found line joins those already selected; in a
        // single-selection box it replaces the selection. setSelected reports success as 0, so the
        // line's index is returned in its place.
        if (isMultiple(window)) return setSelected(window, list, true, found) == LB_ERR ? LB_ERR : found;
        return setCurrent(window, list, static_cast<WPARAM>(found));
    }
    case LB_GETSEL: return validIndex(items, wParam) ? (list->item(static_cast<int>(wParam))->isSelected() ? 1 : 0) : LB_ERR;
    case LB_SETSEL: return setSelected(window, list, wParam != 0, lParam);
    case LB_GETSELCOUNT:
        return isMultiple(window) ? static_cast<LRESULT>(list->selectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: return isMultiple(window) ? selectedItems(list, wParam, lParam) : LB_ERR;
    case LB_SETTOPINDEX:
        if (!validIndex(items, wParam)) return LB_ERR;
        list->scrollToItem(list->item(static_cast<int>(wParam)), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_GETTOPINDEX: {
        // The line under a point just inside the top left corner is the first one visible. An
        // empty box has no item there and gives 0.
        const QListWidgetItem* top = list->itemAt(2, 2);
        return top ? list->row(top) : 0;
    }
    case LB_SETCARETINDEX:
        if (!validIndex(items, wParam)) return LB_ERR;
        {
            QuietChange quiet(window);
            // NoUpdate moves the caret alone; a plain setCurrentRow would also change the
            // selection.
            list->setCurrentRow(static_cast<int>(wParam), QItemSelectionModel::NoUpdate);
        }
        return LB_OKAY;
    case LB_GETCARETINDEX: return std::max(list->currentRow(), 0);
    case LB_GETITEMRECT: {
        if (!validIndex(items, wParam) || !lParam) return LB_ERR;
        const QRect r = list->visualItemRect(list->item(static_cast<int>(wParam)));
        *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return LB_OKAY;
    }
    case LB_SETITEMHEIGHT: window.control.itemHeight = static_cast<int>(LOWORD(lParam)); list->doItemsLayout(); return LB_OKAY;
    // An item height of 0 or less counts as not set, and the height is then worked out from the
    // font: 16 pixels of text give 18.
    case LB_GETITEMHEIGHT: return window.control.itemHeight > 0 ? window.control.itemHeight : list->fontMetrics().height() + 2;
    default: return DefWindowProc(window.handle, message, wParam, lParam);
    }
}

void connectNotifications(QListWidget* list, HWND handle) {
    // The signal fires for the program's changes as well as the user's, so the programmatic flag
    // has to be tested. Double clicks below come from the mouse and need only the style test.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [handle] {
        const Window* window = peekWindow(handle);
        if (window && !window->control.programmatic && (window->style & LBS_NOTIFY)) notifyParent(handle, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [handle] {
        const Window* window = peekWindow(handle);
        if (window && (window->style & LBS_NOTIFY)) notifyParent(handle, LBN_DBLCLK);
    });
}

// Home, End, Page Up and Page Down select the line they go to in a
// single-selection box even when the caret is on it already (Home in a box
// whose caret rests on its first line, nothing selected yet); the toolkit
// selects only when the caret moves. The selection the user made notifies.
void selectCaretAfterJump(const Window& window, QListWidget* list, WPARAM key) {
    if (isMultiple(window) || (window.style & LBS_NOSEL)) return;
    if (key != VK_HOME && key != VK_END && key != VK_PRIOR && key != VK_NEXT) return;
    QListWidgetItem* caret = list->currentItem();
    if (caret != nullptr && !caret->isSelected()) caret->setSelected(true);
}

}  // namespace

QWidget* createListBoxWidget(Window& window, QWidget* parent) {
    auto* list = new ListBoxWidget(window.handle, parent);
    // The order decides when styles are combined: LBS_NOSEL beats the others, and LBS_EXTENDEDSEL
    // beats LBS_MULTIPLESEL.
    if (window.style & LBS_NOSEL) list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (window.style & LBS_EXTENDEDSEL) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (window.style & LBS_MULTIPLESEL) list->setSelectionMode(QAbstractItemView::MultiSelection);
    else list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes let the view measure one line and use its height for all, which would lay out
    // variable-height lines wrongly.
    list->setUniformItemSizes(!(window.style & LBS_OWNERDRAWVARIABLE));
    if (!(window.style & WS_BORDER) && !(window.exStyle & WS_EX_CLIENTEDGE)) list->setFrameShape(QFrame::NoFrame);
    if (isOwnerDrawn(window)) {
        // A view does not take ownership of its delegate; passing the list as parent makes the
        // delegate go when the list does.
        list->setItemDelegate(new OwnerDrawDelegate(window.handle, ODT_LISTBOX, list));
        if (window.style & LBS_OWNERDRAWFIXED) window.control.itemHeight = measureItem(window.handle, ODT_LISTBOX, 0);
    }
    connectNotifications(list, window.handle);
    return list;
}

LRESULT ListBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::ListBox);
    auto* list = window ? qobject_cast<QListWidget*>(window->widget.data()) : nullptr;
    if (!list) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_CHAR: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_KEYDOWN:
        deliverInput(*window, message, wParam, lParam, true);
        // Must follow the delivery: the widget first moves the caret for the key, and only then is
        // the line it landed on known.
        selectCaretAfterJump(*window, list, wParam);
        return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    default: return onListMessage(*window, list, message, wParam, lParam);
    }
}

}  // namespace win32::ui
