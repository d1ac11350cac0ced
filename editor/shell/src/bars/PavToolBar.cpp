/*
 * Adds popup buttons and colour strips to the plain tool bar. The manager's button map says which
 * identifiers have a popup; PopupButton builds the matching object on first use and keeps it for
 * both painting and clicks.
 */
#include "shell/bars/PavToolBar.h"

#include "shell/bars/PavToolBarMgr.h"

IMPLEMENT_DYNAMIC(CPavToolBar, CToolBar)

BOOL g_bStickyTool = FALSE;

LRESULT CPavToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Set before the base class sees the double click, so whatever it does in response finds the
    // flag on.
    if (message == WM_LBUTTONDBLCLK) g_bStickyTool = TRUE;
    const LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
    // The strips go on last, or the base class would paint over them.
    if (message == WM_PAINT) drawColourBars();
    return result;
}

// Null means an ordinary button or a combo box. The object returned stays owned by the map.
CPavPopupBtn* CPavToolBar::PopupButton(UINT id) {
    if (const auto known = m_popupButtons.find(id); known != m_popupButtons.end()) return known->second.get();
    const SECToolBarMgr::ButtonMapEntry* entry = m_pManager != nullptr ? m_pManager->FindButtonMapEntry(id) : nullptr;
    if (entry == nullptr || entry->kind == SECToolBarMgr::ButtonMapEntry::ComboBox) return nullptr;
    std::unique_ptr<CPavPopupBtn> button;
    if (entry->kind == SECToolBarMgr::ButtonMapEntry::ColourDropDown) button = std::make_unique<CPavColorPopupBtn>(*entry);
    else button = std::make_unique<CPavMenuBtn>(*entry);
    return m_popupButtons.emplace(id, std::move(button)).first->second.get();
}

void CPavToolBar::drawColourBars() {
    if (m_hWnd == nullptr || m_pManager == nullptr) return;
    const int face = m_pManager->IsLargeButtons() ? 23 : 16;
    const HDC dc = ::GetDC(m_hWnd);
    for (int i = 0; i < GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        GetButtonInfo(i, id, style, image);
        const BYTE state = m_Buttons[static_cast<std::size_t>(i)].fsState;
        if ((style & TBBS_SEPARATOR) || (state & TBSTATE_HIDDEN) || !(state & TBSTATE_ENABLED)) continue;
        auto* colour = dynamic_cast<CPavColorPopupBtn*>(PopupButton(id));
        if (colour == nullptr) continue;
        RECT button{};
        GetItemRect(i, &button);
        colour->DrawColourBar(dc, button, face);
    }
    ::ReleaseDC(m_hWnd, dc);
}

// FALSE tells the caller that no popup was opened for this button.
BOOL CPavToolBar::OnButtonClicked(UINT id, int index) {
    CPavPopupBtn* button = PopupButton(id);
    if (button == nullptr) return FALSE;
    button->Release(*this, index);
    return TRUE;
}
