/*
 * Lets the parent window draw and measure the lines of a Qt item view. The view calls the
 * delegate, whose paint goes through drawOwnerItem to WM_DRAWITEM and whose sizeHint may go
 * through measureItem to WM_MEASUREITEM. The control is held as a handle and looked up on each
 * call, so a control that is gone is skipped or gets Qt's own height.
 */
#include "owner_draw.h"

#include <QPainter>

#include "device_context.h"

namespace win32::ui {

OwnerDrawDelegate::OwnerDrawDelegate(HWND control, UINT controlType, QObject* parent)
    : QStyledItemDelegate(parent), control_(control), controlType_(controlType) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    drawOwnerItem(painter, control_, controlType_, index.row(), state, option.rect);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Window* window = peekWindow(control_);
    int height = window ? window->control.itemHeight : 0;
    // List and combo boxes have different style bits for variable heights, so the control type
    // picks the bit to test. Without it the stored item height serves for every line.
    if (window && (window->style & (controlType_ == ODT_LISTBOX ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE)))
        height = measureItem(control_, controlType_, index.row());
    // Catches a missing window, an unset height and a parent that answered 0.
    if (height <= 0) height = QStyledItemDelegate::sizeHint(option, index).height();
    return {option.rect.width(), height};
}

void drawOwnerItem(QPainter* painter, HWND control, UINT controlType, int row, UINT state, const QRect& r) {
    const Window* window = peekWindow(control);
    if (!window) return;
    const bool onLine = row >= 0 && static_cast<std::size_t>(row) < window->control.items.size();
    const LPARAM data = onLine ? window->control.items[static_cast<std::size_t>(row)].data : 0;
    const HDC dc = createPainterDC(painter, control);
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them:
    // left 0 and width 100 give right() 99 and RECT.right 100.
    DRAWITEMSTRUCT item{controlType, static_cast<UINT>(window->id), onLine ? static_cast<UINT>(row) : static_cast<UINT>(-1),
                        ODA_DRAWENTIRE, state, control, dc, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                        static_cast<ULONG_PTR>(data)};
    SendMessage(window->parent, WM_DRAWITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&item));
    // The DC borrows the view's painter and must not outlast this call. SendMessage returns after
    // the parent has drawn, so the DC and `item` can end here.
    releasePainterDC(dc);
}

int measureItem(HWND control, UINT controlType, int index) {
    const Window* window = peekWindow(control);
    if (!window) return 0;
    const LPARAM data = (index >= 0 && static_cast<std::size_t>(index) < window->control.items.size())
                            ? window->control.items[static_cast<std::size_t>(index)].data
                            : 0;
    // The 16 is the height that stands when the parent leaves WM_MEASUREITEM unanswered.
    MEASUREITEMSTRUCT measure{controlType, static_cast<UINT>(window->id), static_cast<UINT>(index), 0, 16,
                              static_cast<ULONG_PTR>(data)};
    SendMessage(window->parent, WM_MEASUREITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&measure));
    return static_cast<int>(measure.itemHeight);
}

}  // namespace win32::ui
