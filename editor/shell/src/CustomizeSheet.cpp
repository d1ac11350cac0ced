/*
 * Runs the customize property sheet: toolbar visibility and button size, the command lists, and
 * the user's tools. The first two pages work directly on the frame and the toolbar manager. The
 * tools page edits its own copies, which list items point to through their item data, and
 * DoDataExchange carries them to and from the manager. CToolsMenuList and CToolsPage call each
 * other: the list reports an added or deleted item, and the page creates or frees the tool behind
 * it. m_pSelected is the tool whose fields the edits show, so they must be written back before it
 * changes.
 */
#include "shell/CustomizeSheet.h"

#include "resource.h"
#include "shell/PavimoApp.h"

namespace {

constexpr const char* kNewToolText = "New Tool";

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
    const int newline = prompt.Find('\n');
    // A prompt "Saves the project\nSave" is listed as "Save"; a prompt without a line break is
    // listed whole. Command 32799 with no string is listed as "32799".
    if (newline >= 0) prompt = prompt.Mid(newline + 1);
    if (prompt.IsEmpty()) prompt.Format("%u", command);
    return prompt;
}

// An unknown bar gives an empty list. If several definitions share the id, the last one counts.
std::vector<UINT> buttonsOf(const CPavToolBarMgr& manager, UINT barId) {
    std::vector<UINT> buttons;
    for (const auto& definition : manager.GetDefinitions())
        if (definition.id == barId) buttons = definition.buttons;
    return buttons;
}


}  // namespace

// ---- CToolBarsPage ----

BEGIN_MESSAGE_MAP(CToolBarsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_TOOLBAR_LIST, OnBarChosen)
    ON_BN_CLICKED(IDC_TOOLBAR_VISIBLE, OnVisibleClicked)
    ON_BN_CLICKED(IDC_LARGE_BUTTONS, OnLargeButtonsClicked)
END_MESSAGE_MAP()

CToolBarsPage::CToolBarsPage(SECMDIFrameWnd* frame, CPavToolBarMgr* manager)
    : CPropertyPage(IDD_TOOLBARS_PAGE), m_pFrame(frame), m_pManager(manager) {}

BOOL CToolBarsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bars.SubclassDlgItem(IDC_TOOLBAR_LIST, this);
    for (CToolBar* bar : m_pManager->GetToolBars()) {
        CString title;
        bar->GetWindowText(title);
        // AddString returns the place the item really got, so the bar's pointer lands on the right
        // item even if the list sorts.
        m_bars.SetItemData(m_bars.AddString(title.GetString()), reinterpret_cast<DWORD_PTR>(bar));
    }
    m_bars.SetCurSel(0);
    // Selecting by code sends no LBN_SELCHANGE, so the handler is called by hand to set the check
    // box for the first bar.
    OnBarChosen();
    CheckDlgButton(IDC_LARGE_BUTTONS, m_pManager->IsLargeButtons() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

CToolBar* CToolBarsPage::chosenBar() const {
    const int index = m_bars.GetCurSel();
    return index < 0 ? nullptr : reinterpret_cast<CToolBar*>(m_bars.GetItemData(index));
}

void CToolBarsPage::OnBarChosen() {
    CToolBar* bar = chosenBar();
    CheckDlgButton(IDC_TOOLBAR_VISIBLE, bar != nullptr && m_pFrame->IsBarVisible(bar) ? BST_CHECKED : BST_UNCHECKED);
}

void CToolBarsPage::OnVisibleClicked() {
    if (CToolBar* bar = chosenBar()) m_pFrame->ShowControlBar(bar, IsDlgButtonChecked(IDC_TOOLBAR_VISIBLE) == BST_CHECKED);
}

void CToolBarsPage::OnLargeButtonsClicked() {
    m_pManager->SetLargeButtons(IsDlgButtonChecked(IDC_LARGE_BUTTONS) == BST_CHECKED);
}

// ---- CCommandsPage ----

BEGIN_MESSAGE_MAP(CCommandsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_COMMAND_GROUPS, OnGroupChosen)
END_MESSAGE_MAP()

CCommandsPage::CCommandsPage(CPavToolBarMgr* manager)
    : CPropertyPage(IDD_COMMANDS_PAGE, IDS_COMMANDS_PAGE), m_groups(MainFrameGroups(*manager)) {}

// Each group is its bar's buttons, separators included; the Primary and
// Secondary groups add the commands that have pictures but no place on the
// default bars.
std::vector<CCommandsPage::Group> CCommandsPage::MainFrameGroups(const CPavToolBarMgr& manager) {
    std::vector<UINT> primary = (buttonsOf(manager, ID_BAR_PRIMARY));
    primary.insert(primary.end(), {32799, 32771, 32847, 32824, 57664});
    std::vector<UINT> secondary = (buttonsOf(manager, ID_BAR_SECONDARY));
    secondary.insert(secondary.end(), {32775, 32772, 32773, 32774, 57650, 57651, 57652});
    return {
        {IDS_BAR_PRIMARY, primary},
        {IDS_BAR_SECONDARY, secondary},
        {IDS_BAR_FULL_SCREEN, (buttonsOf(manager, ID_BAR_FULL_SCREEN))},
        {IDS_BAR_TOOLS, (buttonsOf(manager, ID_BAR_TOOLS))},
        {IDS_BAR_TOUCHCELLS, (buttonsOf(manager, ID_BAR_TOUCHCELLS))},
        {IDS_BAR_FIELDS, (buttonsOf(manager, ID_BAR_FIELDS))},
        {IDS_BAR_DRAW, (buttonsOf(manager, ID_BAR_DRAW))},
    };
}

BOOL CCommandsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_groupList.SubclassDlgItem(IDC_COMMAND_GROUPS, this);
    m_commandList.SubclassDlgItem(IDC_COMMAND_LIST, this);
    for (const Group& group : m_groups) m_groupList.AddString(ownString(group.nameId).GetString());
    m_groupList.SetCurSel(0);
    OnGroupChosen();
    return TRUE;
}

void CCommandsPage::OnGroupChosen() {
    m_commandList.ResetContent();
    const int index = m_groupList.GetCurSel();
    // The list index is used directly as the index into m_groups, so the group list has to keep
    // the order in which it was filled.
    if (index < 0 || index >= static_cast<int>(m_groups.size())) return;
    for (UINT command : m_groups[static_cast<std::size_t>(index)].commands)
        m_commandList.SetItemData(m_commandList.AddString(commandName(command).GetString()), command);
}

// ---- CToolsMenuList ----

int CToolsMenuList::AddItem(LPCSTR text) {
    // Inserting at the current count puts the item last, even in a sorted list.
    const int index = static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(GetCount()), reinterpret_cast<LPARAM>(text)));
    // Zero data marks an item without a tool. OnItemAdded relies on it to know that it must create
    // one, so it is set before the page is told.
    SetItemData(index, 0);
    SetCurSel(index);
    if (auto* page = dynamic_cast<CToolsPage*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        page->OnItemAdded(index, text);
    return index;
}

void CToolsMenuList::DeleteItem(int index) {
    if (index < 0 || index >= GetCount()) return;
    auto* page = dynamic_cast<CToolsPage*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    // The page is told while the item still exists, because OnItemDeleted finds the tool through
    // the item's data.
    if (page != nullptr) page->OnItemDeleted(index);
    SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
}

// ---- CToolsPage ----

BEGIN_MESSAGE_MAP(CToolsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_TOOLS_LIST, OnSelectionChanged)
    ON_BN_CLICKED(IDC_TOOL_NEW, OnNewTool)
    ON_BN_CLICKED(IDC_TOOL_DELETE, OnDeleteTool)
    ON_EN_CHANGE(IDC_TOOL_MENU_TEXT, OnMenuTextChanged)
    ON_CONTROL(TOOLS_LIST_ITEM_DELETED, IDC_TOOLS_LIST, OnToolDeletedNotice)
END_MESSAGE_MAP()

CToolsPage::CToolsPage(CPavToolBarMgr* manager) : CPropertyPage(IDD_TOOLS_PAGE), m_pManager(manager) {}

BOOL CToolsPage::OnInitDialog() {
    // The controls are attached before the base call, since that call runs DoDataExchange, which
    // already fills m_list.
    m_list.SubclassDlgItem(IDC_TOOLS_LIST, this);
    m_commandEdit.Initialize(IDC_TOOL_COMMAND, this);
    m_directoryEdit.Initialize(IDC_TOOL_DIRECTORY, this);
    CPropertyPage::OnInitDialog();
    updateEnables();
    return TRUE;
}

SECUserTool* CToolsPage::toolAt(int index) const {
    if (index < 0 || index >= m_list.GetCount()) return nullptr;
    return reinterpret_cast<SECUserTool*>(m_list.GetItemData(index));
}

// Loading copies the manager's tools into m_tools and the list; saving replaces the manager's
// tools with the list's, in list order. With no tools to load it returns early and the controls
// stay as they are.
void CToolsPage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        const auto& tools = m_pManager->GetUserTools();
        if (tools.empty()) return;
        m_list.ResetContent();
        m_tools.clear();
        for (const SECUserTool& tool : tools) {
            // Each tool has its own allocation, so the pointers kept in the item data stay valid
            // when m_tools grows.
            m_tools.push_back(std::make_unique<SECUserTool>(tool));
            const int index = m_list.AddString(tool.menuText.GetString());
            m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(m_tools.back().get()));
        }
        m_list.SetCurSel(0);
        m_pSelected = toolAt(0);
        showTool(m_pSelected);
        return;
    }
    // The edits of the selected tool are not in its record yet; without this step the last changes
    // would be missing from the saved tools.
    writeBackSelected();
    auto& tools = m_pManager->GetUserTools();
    tools.clear();
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (const SECUserTool* tool = toolAt(i)) tools.push_back(*tool);
}

// Leaving the page keeps the tools in the tool file.
BOOL CToolsPage::OnKillActive() {
    // The base call runs DoDataExchange in its saving direction and so brings the manager's tools
    // up to date. Saving the file before it would store the old ones.
    if (!CPropertyPage::OnKillActive()) return FALSE;
    m_pManager->SaveUserTools();
    return TRUE;
}

// The menu text is left out because OnMenuTextChanged stores it at every change.
void CToolsPage::writeBackSelected() {
    if (m_pSelected == nullptr) return;
    GetDlgItemText(IDC_TOOL_COMMAND, m_pSelected->command);
    GetDlgItemText(IDC_TOOL_ARGUMENTS, m_pSelected->arguments);
    GetDlgItemText(IDC_TOOL_DIRECTORY, m_pSelected->initialDirectory);
}

void CToolsPage::showTool(const SECUserTool* tool) {
    // Setting the text raises EN_CHANGE. The flag makes OnMenuTextChanged ignore it, so filling
    // the edits is not taken for a rename by the user.
    m_bShowing = true;
    SetDlgItemText(IDC_TOOL_MENU_TEXT, tool != nullptr ? tool->menuText.GetString() : "");
    SetDlgItemText(IDC_TOOL_COMMAND, tool != nullptr ? tool->command.GetString() : "");
    SetDlgItemText(IDC_TOOL_ARGUMENTS, tool != nullptr ? tool->arguments.GetString() : "");
    SetDlgItemText(IDC_TOOL_DIRECTORY, tool != nullptr ? tool->initialDirectory.GetString() : "");
    m_bShowing = false;
}

void CToolsPage::updateEnables() {
    for (int id : {IDC_TOOL_COMMAND, IDC_TOOL_ARGUMENTS, IDC_TOOL_DIRECTORY, IDC_TOOL_COMMAND_LABEL,
                   IDC_TOOL_ARGUMENTS_LABEL, IDC_TOOL_DIRECTORY_LABEL})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, m_pSelected != nullptr);
}

void CToolsPage::OnSelectionChanged() {
    // m_pSelected is still the previous tool here, and the edits still hold its values. Reading
    // them after the switch would put them into the newly chosen tool.
    writeBackSelected();
    m_pSelected = toolAt(m_list.GetCurSel());
    showTool(m_pSelected);
    updateEnables();
}

// The new item is named in the menu text edit, which renames the chosen item.
void CToolsPage::OnNewTool() {
    // AddItem selects the new item and refills the edits through OnItemAdded, so the old tool's
    // values must be stored first.
    writeBackSelected();
    m_list.AddItem(kNewToolText);
}

void CToolsPage::OnDeleteTool() { m_list.DeleteItem(m_list.GetCurSel()); }

void CToolsPage::OnMenuTextChanged() {
    if (m_bShowing) return;
    const int index = m_list.GetCurSel();
    if (index < 0) return;
    CString text;
    GetDlgItemText(IDC_TOOL_MENU_TEXT, text);
    // A list box cannot change an item's text in place, so the item is deleted and inserted again
    // at the same index. Its data and the selection are lost on the way and are put back. The
    // messages are sent directly because DeleteItem would tell the page to free the tool.
    const DWORD_PTR data = m_list.GetItemData(index);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
    m_list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetString()));
    m_list.SetItemData(index, data);
    m_list.SetCurSel(index);
    OnItemTextEdited(index, text.GetString());
}

// A tenth tool is refused: the message names the limit, the new item goes
// and the one before it is selected.
void CToolsPage::OnItemAdded(int index, LPCSTR text) {
    // The index counts from zero, so an index equal to the limit is already one item too many.
    if (index >= kMostUserTools) {
        CString format = ownString(IDS_TOO_MANY_TOOLS), message;
        message.Format(format.GetString(), kMostUserTools);
        ::MessageBox(m_hWnd, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        // No tool was created for this item, so it is removed without going through DeleteItem.
        m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
        m_list.SetCurSel(index - 1);
        m_pSelected = toolAt(index - 1);
        showTool(m_pSelected);
        updateEnables();
        return;
    }
    // An item that already carries a tool keeps it; only one with zero data gets a new record,
    // owned by m_tools.
    if (toolAt(index) == nullptr) {
        m_tools.push_back(std::make_unique<SECUserTool>());
        m_tools.back()->menuText = text;
        m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(m_tools.back().get()));
    }
    m_pSelected = toolAt(index);
    showTool(m_pSelected);
    updateEnables();
}

// The pointer is read before the data is cleared, and m_pSelected is dropped along with the tool,
// so no later write-back reaches freed memory. The notice is sent, not posted: the edits are
// emptied before DeleteItem removes the line.
void CToolsPage::OnItemDeleted(int index) {
    SECUserTool* tool = toolAt(index);
    m_list.SetItemData(index, 0);
    std::erase_if(m_tools, [tool](const auto& owned) { return owned.get() == tool; });
    if (m_pSelected == tool) m_pSelected = nullptr;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TOOLS_LIST, TOOLS_LIST_ITEM_DELETED), reinterpret_cast<LPARAM>(m_list.m_hWnd));
}

void CToolsPage::OnItemTextEdited(int index, LPCSTR text) {
    if (SECUserTool* tool = toolAt(index)) tool->menuText = text;
}

// No neighbour is selected after a deletion; the edits stay empty and disabled until an item is
// chosen or added.
void CToolsPage::OnToolDeletedNotice() {
    m_pSelected = nullptr;
    showTool(nullptr);
    updateEnables();
}

// The sheet keeps pointers to the pages, which live on this stack frame; that holds because
// DoModal returns only after the sheet has closed.
INT_PTR RunCustomizeSheet(SECMDIFrameWnd* frame, CPavToolBarMgr* manager, bool toolbarsOnly) {
    CPropertySheet sheet(ownString(IDS_CUSTOMIZE).GetString(), frame);
    CToolBarsPage toolBars(frame, manager);
    CCommandsPage commands(manager);
    CToolsPage tools(manager);
    sheet.AddPage(&toolBars);
    if (!toolbarsOnly) {
        sheet.AddPage(&commands);
        sheet.AddPage(&tools);
    }
    return sheet.DoModal();
}
