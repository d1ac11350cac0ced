#include "controls/CCustomImageListBox.h"

#include <algorithm>

int CCustomImageListBox::InsertItem(int index, LPCSTR caption, PicturePair* pictures) {
    const int at = static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(caption ? caption : "")));
    if (at >= 0) SetItemData(at, reinterpret_cast<DWORD_PTR>(pictures));
    return at;
}

// Two pictures side by side: the item is half as high as the list is wide.
void CCustomImageListBox::MeasureItem(MEASUREITEMSTRUCT* measure) {
    MeasureCaption();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    measure->itemHeight = static_cast<UINT>(std::min(static_cast<int>(client.right / 2), kMaxItemHeight));
}

void CCustomImageListBox::DrawPictureArea(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area) {
    ::FillRect(dc, &area, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const auto* pictures = reinterpret_cast<const PicturePair*>(item.itemData);
    if (!pictures) return;
    const int half = (area.right - area.left) / 2;
    const RECT left{area.left, area.top, area.left + half - 5, area.bottom};
    const RECT right{area.left + half + 5, area.top, area.right, area.bottom};
    DrawPicture(dc, pictures->first, left);
    DrawPicture(dc, pictures->second, right);
}
