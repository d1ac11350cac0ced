/*
 * Two property pages for customizing tool bars: one lists the bars and switches their visibility
 * and button size, the other lists commands by group. Both fill their list boxes in OnInitDialog
 * and then call their selection handler directly, so the dependent controls match the first entry.
 * List items carry a bar pointer or a command number as item data. Changes on the first page act
 * at once on the frame or the manager, with no apply step.
 */
#include "afxui/SECCustomizePages.h"

namespace {

CString ownString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The name of a command for the lists: the tip of its prompt string (after
// the line break), else its number.
CString commandName(UINT command) {
    if (command == 0) return "Separator";
    CString prompt = ownString(command);
    // For "Open a file\nOpen" this keeps "Open". A prompt without a line break is kept whole, so
    // the number appears when the string is missing or nothing follows the break.
    const int newline = prompt.Find('\n');
    if (newline >= 0) prompt = prompt.Mid(newline + 1);
    if (prompt.IsEmpty()) prompt.Format("%u", command);
    return prompt;
}

}  // namespace

// ---- SECToolBarsPage ----

BEGIN_MESSAGE_MAP(SECToolBarsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_TOOLBAR_LIST, OnBarChosen)
    ON_BN_CLICKED(IDC_TOOLBAR_VISIBLE, OnVisibleClicked)
    ON_BN_CLICKED(IDC_LARGE_BUTTONS, OnLargeButtonsClicked)
END_MESSAGE_MAP()

SECToolBarsPage::SECToolBarsPage(UINT templateId, SECMDIFrameWnd* frame, SECToolBarMgr* manager)
    : CPropertyPage(templateId), m_pFrame(frame), m_pManager(manager) {}

BOOL SECToolBarsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bars.SubclassDlgItem(IDC_TOOLBAR_LIST, this);
    fillBarList(nullptr);
    CheckDlgButton(IDC_LARGE_BUTTONS, m_pManager->IsLargeButtons() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Rebuilds the list and selects the chosen bar, or the first entry when chosen is null or not
// among the manager's bars.
void SECToolBarsPage::fillBarList(const CToolBar* chosen) {
    m_bars.ResetContent();
    int index = 0;
    for (CToolBar* bar : m_pManager->GetToolBars()) {
        CString title;
        bar->GetWindowText(title);
        const int at = m_bars.AddString(title.GetString());
        // chosenBar reads this pointer back, so a listed bar must outlive its entry.
        m_bars.SetItemData(at, reinterpret_cast<DWORD_PTR>(bar));
        if (bar == chosen) index = at;
    }
    m_bars.SetCurSel(index);
    // SetCurSel sends no LBN_SELCHANGE, so the check box has to be updated by hand. With an empty
    // list chosenBar returns null and the box is cleared.
    OnBarChosen();
}

CToolBar* SECToolBarsPage::chosenBar() const {
    const int index = m_bars.GetCurSel();
    return index < 0 ? nullptr : reinterpret_cast<CToolBar*>(m_bars.GetItemData(index));
}

void SECToolBarsPage::OnBarChosen() {
    CToolBar* bar = chosenBar();
    CheckDlgButton(IDC_TOOLBAR_VISIBLE, bar != nullptr && m_pFrame->IsBarVisible(bar) ? BST_CHECKED : BST_UNCHECKED);
}

void SECToolBarsPage::OnVisibleClicked() {
    if (CToolBar* bar = chosenBar()) m_pFrame->ShowControlBar(bar, IsDlgButtonChecked(IDC_TOOLBAR_VISIBLE) == BST_CHECKED);
}

void SECToolBarsPage::OnLargeButtonsClicked() {
    m_pManager->SetLargeButtons(IsDlgButtonChecked(IDC_LARGE_BUTTONS) == BST_CHECKED);
}

// ---- SECCommandsPage ----

BEGIN_MESSAGE_MAP(SECCommandsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_COMMAND_GROUPS, OnGroupChosen)
END_MESSAGE_MAP()

SECCommandsPage::SECCommandsPage(UINT templateId, UINT captionId, std::vector<Group> groups)
    : CPropertyPage(templateId, captionId), m_groups(std::move(groups)) {}

// An unknown bar id gives an empty list; if several definitions share the id, the last one counts.
std::vector<UINT> SECCommandsPage::ButtonsOf(const SECToolBarMgr& manager, UINT barId) {
    std::vector<UINT> buttons;
    for (const auto& definition : manager.GetDefinitions())
        if (definition.id == barId) buttons = definition.buttons;
    return buttons;
}

BOOL SECCommandsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_groupList.SubclassDlgItem(IDC_COMMAND_GROUPS, this);
    m_commandList.SubclassDlgItem(IDC_COMMAND_LIST, this);
    // OnGroupChosen uses the list position as the index into m_groups, so the entries must stay in
    // the order they are added here.
    for (const Group& group : m_groups) m_groupList.AddString(ownString(group.nameId).GetString());
    m_groupList.SetCurSel(0);
    OnGroupChosen();
    return TRUE;
}

void SECCommandsPage::OnGroupChosen() {
    m_commandList.ResetContent();
    const int index = m_groupList.GetCurSel();
    if (index < 0 || index >= static_cast<int>(m_groups.size())) return;
    for (UINT command : m_groups[static_cast<std::size_t>(index)].commands)
        m_commandList.SetItemData(m_commandList.AddString(commandName(command).GetString()), command);
}
