/*
 * Shows the grid, spacing, snap and word wrap settings of the panel window on a property page and
 * writes them back. OnInitDialog fills the controls from PanelWindow(), the click handlers change
 * just the controls and the page's own members, and OnApply checks the spacing before it stores
 * anything. The grid mode travels through COptionsMgr (nGrid, then ApplyGrid), whereas spacing and
 * edit options go straight into PanelWindow(). OnCancel sends the mode found at construction along
 * the same route.
 */
#include "shell/options/AppLayoutPpg.h"

#include "kernel/objects/PanelWindow.h"
#include "shell/resource.h"
#include "shell/options/OptionsMgr.h"
#include "shell/app/PavimoApp.h"
#include "win32ui/commctrl.h"

IMPLEMENT_DYNAMIC(CAppLayoutPpg, CPropertyPageExt)

namespace {

enum : UINT {
    kLayoutTemplate = 102,
    kShowGrid = 1277,
    kSnapToGrid = 1278,
    kWordWrap = 1279,
    kSpacingX = 2108,
    kSpacingY = 2109,
    kCharacterSpacing = 6093,
    kCustomSpacing = 6094,
    kSpinX = 6095,
    kSpinY = 6096,
    kLabelX = 6097,
    kLabelY = 6098,
    kPointGrid = 6122,
    kLineGrid = 6123,
};

// Edit field, spin button and label of both axes, so that EnableSpacing can switch them as one
// group.
constexpr UINT kSpacingControls[] = {kSpacingX, kSpinX, kLabelX, kSpacingY, kSpinY, kLabelY};
constexpr int kSmallestSpacing = 4;
constexpr int kLargestSpacing = 100;

// Without this capability bit OnInitDialog fixes the spacing to the character cell.
bool graphicDisplay() { return (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0; }
int cellWidth() { return PanelWindow().display.charWidth; }
int cellHeight() { return PanelWindow().display.charHeight; }

}  // namespace

BEGIN_MESSAGE_MAP(CAppLayoutPpg, CPropertyPageExt)
    ON_BN_CLICKED(kCharacterSpacing, OnCharacterSpacing)
    ON_BN_CLICKED(kCustomSpacing, OnCustomSpacing)
    ON_BN_CLICKED(kShowGrid, OnShowGrid)
END_MESSAGE_MAP()

CAppLayoutPpg::CAppLayoutPpg(COptionsMgr* options)
    : CPropertyPageExt(kLayoutTemplate, 0),
      m_pOptions(options),
      m_nGridMode(PanelWindow().gridMode),
      m_nGridModeAtStart(PanelWindow().gridMode) {}

void CAppLayoutPpg::EnableSpacing(BOOL enable) {
    for (UINT id : kSpacingControls) EnableDlgItem(id, enable);
}

void CAppLayoutPpg::ShowSpacing(int x, int y) {
    SetDlgItemInt(kSpacingX, static_cast<UINT>(x));
    SetDlgItemInt(kSpacingY, static_cast<UINT>(y));
}

BOOL CAppLayoutPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    const sPANELWINDOW& w = PanelWindow();
    m_nCustomX = w.gridSizeX;
    m_nCustomY = w.gridSizeY;
    // Ties each spin button to its edit field and limits what the arrows can reach to 4 through
    // 100.
    for (const auto& [spin, edit] : {std::pair{kSpinX, kSpacingX}, std::pair{kSpinY, kSpacingY}}) {
        SendDlgItemMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, static_cast<int>(edit))));
        SendDlgItemMessage(spin, UDM_SETRANGE32, kSmallestSpacing, kLargestSpacing);
    }
    ShowSpacing(m_nCustomX, m_nCustomY);
    CheckDlgButton(kShowGrid, m_nGridMode != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableDlgItem(kPointGrid, m_nGridMode != 0);
    EnableDlgItem(kLineGrid, m_nGridMode != 0);
    // Mode 2 selects the line grid and any other non-zero mode the point grid. With mode 0 no
    // radio button is selected here.
    if (m_nGridMode != 0) CheckRadioButton(kPointGrid, kLineGrid, m_nGridMode == 2 ? kLineGrid : kPointGrid);
    CheckDlgButton(kSnapToGrid, (w.editOptions & EDIT_SNAP_TO_GRID) != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kWordWrap, (w.editOptions & EDIT_WORD_WRAP) != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (!graphicDisplay()) {
        // A character panel places everything on its cells.
        CheckDlgButton(kSnapToGrid, BST_CHECKED);
        EnableDlgItem(kSnapToGrid, FALSE);
        EnableDlgItem(kCustomSpacing, FALSE);
        // OnApply takes the cell size only when this button is checked, so it has to be set
        // although the user cannot change it.
        CheckRadioButton(kCharacterSpacing, kCustomSpacing, kCharacterSpacing);
        EnableSpacing(FALSE);
        return TRUE;
    }
    // Both axes must match. With a cell of 8 by 16, a grid of 8 by 16 counts as character spacing
    // and one of 8 by 8 as custom.
    const bool character = m_nCustomX == cellWidth() && m_nCustomY == cellHeight();
    CheckRadioButton(kCharacterSpacing, kCustomSpacing, character ? kCharacterSpacing : kCustomSpacing);
    EnableSpacing(!character);
    return TRUE;
}

// Leaves m_nCustomX and m_nCustomY alone, so OnCustomSpacing can bring back the spacing the page
// opened with.
void CAppLayoutPpg::OnCharacterSpacing() {
    EnableSpacing(FALSE);
    ShowSpacing(cellWidth(), cellHeight());
}

void CAppLayoutPpg::OnCustomSpacing() {
    EnableSpacing(TRUE);
    ShowSpacing(m_nCustomX, m_nCustomY);
}

// Switches by m_nGridMode and not by the state of the check box, so the two must start out equal,
// which OnInitDialog sees to. Switching on begins with mode 1, the point grid. A later choice
// between points and lines is picked up in OnApply.
void CAppLayoutPpg::OnShowGrid() {
    if (m_nGridMode != 0) {
        m_nGridMode = 0;
        EnableDlgItem(kPointGrid, FALSE);
        EnableDlgItem(kLineGrid, FALSE);
        return;
    }
    m_nGridMode = 1;
    CheckDlgButton(kShowGrid, BST_CHECKED);
    EnableDlgItem(kPointGrid, TRUE);
    EnableDlgItem(kLineGrid, TRUE);
    CheckRadioButton(kPointGrid, kLineGrid, kPointGrid);
}

BOOL CAppLayoutPpg::OnApply() {
    sPANELWINDOW& w = PanelWindow();
    int x = cellWidth(), y = cellHeight();
    if (IsDlgButtonChecked(kCharacterSpacing) != BST_CHECKED) {
        // GetDlgItemInt gives 0 for text that is not a number, and the signed reading keeps -5 as
        // -5, so both fall below the smallest spacing and are refused.
        x = static_cast<int>(GetDlgItemInt(kSpacingX, nullptr, TRUE));
        y = static_cast<int>(GetDlgItemInt(kSpacingY, nullptr, TRUE));
    }
    // This check stands before the first write, so a refused page leaves the options and the panel
    // window as they were.
    if (x < kSmallestSpacing || y < kSmallestSpacing) {
        CString text;
        text.LoadString(IDS_INVALID_GRID_SIZE);
        ::MessageBox(m_hWnd, text.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        if (HWND edit = ::GetDlgItem(m_hWnd, kSpacingX)) ::SetFocus(edit);
        return FALSE;
    }
    // 0 is no grid, 1 points and 2 lines. The check box wins: when it is off, the radio buttons do
    // not count.
    m_nGridMode = IsDlgButtonChecked(kShowGrid) != BST_CHECKED ? 0
                  : IsDlgButtonChecked(kLineGrid) == BST_CHECKED ? 2
                                                                : 1;
    m_pOptions->nGrid = m_nGridMode;
    m_pOptions->ApplyGrid();
    // Clears the two bits and sets them again from the boxes, so the other edit options keep their
    // values.
    w.editOptions = static_cast<WORD>((w.editOptions & ~(EDIT_SNAP_TO_GRID | EDIT_WORD_WRAP)) |
                                      (IsDlgButtonChecked(kSnapToGrid) == BST_CHECKED ? EDIT_SNAP_TO_GRID : 0) |
                                      (IsDlgButtonChecked(kWordWrap) == BST_CHECKED ? EDIT_WORD_WRAP : 0));
    w.gridSizeX = x;
    w.gridSizeY = y;
    return CPropertyPageExt::OnApply();
}

void CAppLayoutPpg::OnCancel() {
    // An earlier OnApply may already have stored another mode, so the one from construction is put
    // back.
    m_pOptions->nGrid = m_nGridModeAtStart;
    m_pOptions->ApplyGrid();
    CPropertyPageExt::OnCancel();
}
