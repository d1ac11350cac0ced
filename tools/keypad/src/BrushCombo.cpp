#include "keypad/BrushCombo.h"

namespace keypad {
namespace {

constexpr COLORREF kSelectionRed = 100;  // red 100, green 0, blue 0
constexpr COLORREF kWhite = 0x00FFFFFF;

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

}  // namespace

int CBrushCombo::FillColors(const CPanelPalette* palette) {
    m_palette = palette;
    ResetContent();
    if (palette == nullptr)
        return 0;
    const int count = palette->GetEntryCount();
    for (int i = 0; i < count; ++i) {
        const int item = AddString("-");
        SetItemData(item, palette->GetEntry(i));
    }
    return count;
}

void CBrushCombo::SelectColor(COLORREF colour) {
    int best = 0;
    int bestDistance = 765;
    for (int i = 0; i < GetCount(); ++i) {
        const int distance = CPanelPalette::Distance(colour, static_cast<COLORREF>(GetItemData(i)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    SetCurSel(best);
}

COLORREF CBrushCombo::GetSelectedColor() const {
    const int selected = GetCurSel();
    return selected < 0 ? 0 : static_cast<COLORREF>(GetItemData(selected));
}

void CBrushCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr || item->hDC == nullptr)
        return;
    const auto colour = static_cast<COLORREF>(item->itemData);
    HBRUSH brush = m_palette ? m_palette->CreateBrush(colour) : CreateSolidBrush(colour & kWhite);
    if (item->itemAction == ODA_SELECT)
        fill(item->hDC, item->rcItem, item->itemState == ODS_SELECTED ? kSelectionRed : kWhite);
    const RECT swatch{item->rcItem.left + 2, item->rcItem.top + 1, item->rcItem.right - 2, item->rcItem.bottom - 1};
    if (brush) {
        FillRect(item->hDC, &swatch, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    } else {
        fill(item->hDC, swatch, kSelectionRed);
    }
}

void CBrushCombo::MeasureItem(LPMEASUREITEMSTRUCT item) {
    if (item == nullptr)
        return;
    item->itemWidth = 100;
    item->itemHeight = 8;
}

BOOL CBrushCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return CComboBox::OnChildNotify(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = TRUE;
    return TRUE;
}

}  // namespace keypad
