// Owner-drawn lines of list and combo boxes: the parent draws each line on
// WM_DRAWITEM and gives line heights on WM_MEASUREITEM.
#pragma once

#include <QStyledItemDelegate>

#include "window_object.h"

namespace win32::ui {

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND control, UINT controlType, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HWND control_;
    UINT controlType_;
};

// Has the parent draw line `row` (-1: none) of an owner-drawn box in `rect`.
void drawOwnerItem(QPainter* painter, HWND control, UINT controlType, int row, UINT state, const QRect& rect);

// Asks the parent for the height of a line (fixed-height boxes ask once, for line 0).
int measureItem(HWND control, UINT controlType, int index);

}  // namespace win32::ui
