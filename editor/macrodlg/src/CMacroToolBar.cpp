#include "macrodlg/CMacroToolBar.h"

#include "afxui/ResourceChain.h"
#include "model/macros/MacroEditorRules.h"
#include "win32ui/gdi.h"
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

int ToolBarTopInGroupBox(int boxTop, int boxHeight, int captionHeight, int toolBarHeight) {
    constexpr int kBelowCentre = 5;
    return boxTop + captionHeight + (boxHeight - captionHeight - toolBarHeight) / 2 + kBelowCentre;
}

namespace {

// The height of the box's caption and the width of a "W", in the box's font.
SIZE captionAndLetter(CWnd& groupBox) {
    CString caption;
    groupBox.GetWindowText(caption);
    const HWND box = groupBox.GetSafeHwnd();
    const HDC dc = ::GetDC(box);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(groupBox.SendMessage(WM_GETFONT)));
    SIZE text{}, letter{};
    ::GetTextExtentPoint32(dc, caption.IsEmpty() ? "W" : caption.GetString(), caption.IsEmpty() ? 1 : caption.GetLength(),
                           &text);
    ::GetTextExtentPoint32(dc, "W", 1, &letter);
    ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
    return SIZE{letter.cx, text.cy};
}

}  // namespace

void PlaceToolBarInGroupBox(CWnd& toolBar, CWnd& groupBox) {
    CRect box;
    groupBox.GetWindowRect(&box);
    if (CWnd* parent = groupBox.GetParent()) parent->ScreenToClient(&box);
    CRect bar;
    toolBar.GetWindowRect(&bar);
    const SIZE measured = captionAndLetter(groupBox);
    const int x = box.left + measured.cx / 2;
    const int y = ToolBarTopInGroupBox(box.top, box.Height(), measured.cy, bar.Height());
    ::SetWindowPos(toolBar.GetSafeHwnd(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
