// The drop-down list in which property pages show and pick panel colours:
// one swatch per colour the palette offers, drawn as the panel shows it.
#pragma once

#include "afxui/Controls.h"
#include "keypad/KeypadPalette.h"

namespace keypad {

class CBrushCombo : public CComboBox {
public:
    // Empties the list and adds the palette's choosable colours in index
    // order; remembers the palette for drawing (it must outlive the list).
    int FillColors(const CPanelPalette* palette);
    // Selects the item nearest to the colour; the first one when none is nearer.
    void SelectColor(COLORREF colour);
    // 0 (black) when nothing is selected.
    COLORREF GetSelectedColor() const;

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    // Items keep the palette's order.
    virtual int CompareItem(const void*) { return 1; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    const CPanelPalette* m_palette = nullptr;
};

}  // namespace keypad
