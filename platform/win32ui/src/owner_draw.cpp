#include "owner_draw.h"

#include <QPainter>

#include "device_context.h"

namespace win32::ui {

OwnerDrawDelegate::OwnerDrawDelegate(HWND control, UINT controlType, QObject* parent)
    : QStyledItemDelegate(parent), control_(control), controlType_(controlType) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Window* window = peekWindow(control_);
    if (!window) return;
    const int row = index.row();
    const LPARAM data = (row >= 0 && static_cast<std::size_t>(row) < window->control.items.size())
                            ? window->control.items[static_cast<std::size_t>(row)].data
                            : 0;
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    const QRect r = option.rect;
    const HDC dc = createPainterDC(painter, control_);
    DRAWITEMSTRUCT item{controlType_, static_cast<UINT>(window->id), static_cast<UINT>(row), ODA_DRAWENTIRE, state,
                        control_, dc, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                        static_cast<ULONG_PTR>(data)};
    SendMessage(window->parent, WM_DRAWITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&item));
    releasePainterDC(dc);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Window* window = peekWindow(control_);
    int height = window ? window->control.itemHeight : 0;
    if (window && (window->style & (controlType_ == ODT_LISTBOX ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE)))
        height = measureItem(control_, controlType_, index.row());
    if (height <= 0) height = QStyledItemDelegate::sizeHint(option, index).height();
    return {option.rect.width(), height};
}

int measureItem(HWND control, UINT controlType, int index) {
    const Window* window = peekWindow(control);
    if (!window) return 0;
    const LPARAM data = (index >= 0 && static_cast<std::size_t>(index) < window->control.items.size())
                            ? window->control.items[static_cast<std::size_t>(index)].data
                            : 0;
    MEASUREITEMSTRUCT measure{controlType, static_cast<UINT>(window->id), static_cast<UINT>(index), 0, 16,
                              static_cast<ULONG_PTR>(data)};
    SendMessage(window->parent, WM_MEASUREITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&measure));
    return static_cast<int>(measure.itemHeight);
}

}  // namespace win32::ui
