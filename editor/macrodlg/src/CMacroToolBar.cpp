#include "macrodlg/CMacroToolBar.h"

#include "afxui/ResourceChain.h"
#include "model/macros/MacroEditorRules.h"
#include "win32ui/styles.h"

namespace {

bool IsMoreButton(int command) {
    return command == ID_MACRO_MORE_1 || command == ID_MACRO_MORE_2 || command == ID_MACRO_MORE_3;
}

}  // namespace

BOOL CMacroToolBar::CreateFromResource(CWnd* parent, UINT resourceId) {
    const LPCSTR name = MAKEINTRESOURCE(resourceId);
    const HWND window = win32::createToolbarFromResource(
        parent->GetSafeHwnd(), WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                                   CCS_NORESIZE,
        resourceId, AfxFindResourceHandle(name, RT_TOOLBAR), name);
    return window && Attach(window);
}

void CMacroToolBar::HideCommands(const std::set<int>& commands) {
    // Separators beside a "More" button leave with it (back to front, so
    // that the indexes of the buttons still to be looked at stay).
    for (int i = GetButtonCount() - 1; i >= 0; --i) {
        if (GetButtonCommand(i) != 0) continue;
        const bool besideMore = IsMoreButton(GetButtonCommand(i - 1)) || IsMoreButton(GetButtonCommand(i + 1));
        if (besideMore) SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i));
    }
    for (int command : commands)
        if (CommandToIndex(command) >= 0) HideButton(command, TRUE);
    // The bar takes exactly its visible buttons.
    const SIZE size = VisibleSize();
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE CMacroToolBar::VisibleSize() const {
    // The window layer's buttons take a few pixels of spacing around the
    // button size, and the bar a margin at each end.
    constexpr int kButtonSpacing = 4, kBarMargin = 8;
    const SIZE button = GetButtonSize();
    return {CountVisibleButtons() * (button.cx + kButtonSpacing) + kBarMargin, button.cy + kButtonSpacing};
}

void PlaceToolBarInGroupBox(CWnd& toolBar, CWnd& groupBox, int charWidth) {
    CRect box;
    groupBox.GetWindowRect(&box);
    CWnd* parent = groupBox.GetParent();
    if (parent) parent->ScreenToClient(&box);
    CRect bar;
    toolBar.GetWindowRect(&bar);
    const int x = box.left + charWidth / 2;
    // The box's title takes the top line: centre below half of it.
    const int y = box.top + (box.Height() - bar.Height() + charWidth) / 2;
    toolBar.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
