/*
 * Runs the customize sheet, with pages for the tool bars, the commands and the user's tools. The
 * tool bars page changes the manager directly. The tools page edits its own copies, which
 * DoDataExchange takes from the manager and later puts back, and OnKillActive then has them saved.
 * CToolsMenuList reports added and deleted items to that page, which keeps the list's item data,
 * m_tools and m_pSelected in step. RunCustomizeSheet builds the pages and shows them modally.
 */
#include "shell/bars/CustomizeSheet.h"

#include "shell/resource.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"

namespace {

constexpr const char* kNewToolText = "New Tool";

CString ownString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// ---- CToolBarsPage ----

BEGIN_MESSAGE_MAP(CToolBarsPage, SECToolBarsPage)
    ON_BN_CLICKED(IDC_TOOLBAR_NEW, OnNewBar)
    ON_BN_CLICKED(IDC_TOOLBAR_RESET, OnResetOrDelete)
    ON_BN_CLICKED(IDC_TOOLBARS_DEFAULT, OnDefault)
    ON_BN_CLICKED(IDC_SHOW_TOOLTIPS, OnShowToolTips)
    ON_BN_CLICKED(IDC_COOL_LOOK, OnCoolLook)
END_MESSAGE_MAP()

// "Default" stands 40 pixels below the reset button, in the page's font.
BOOL CToolBarsPage::OnInitDialog() {
    SECToolBarsPage::OnInitDialog();
    SetDlgItemText(IDC_TOOLBAR_RESET, ownString(IDS_TOOLBAR_RESET).GetString());
    CWnd* reset = GetDlgItem(IDC_TOOLBAR_RESET);
    CWnd* byDefault = GetDlgItem(IDC_TOOLBARS_DEFAULT);
    if (reset != nullptr && byDefault != nullptr) {
        CRect r;
        reset->GetWindowRect(&r);
        ScreenToClient(&r);
        // Takes the reset button's size and left edge: a reset button at top 100 puts this one at
        // 140. The rectangle had to be turned into client coordinates first, since a child window
        // is placed in its parent's.
        byDefault->SetWindowPos(nullptr, r.left, r.top + 40, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        byDefault->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    }
    CheckDlgButton(IDC_SHOW_TOOLTIPS, m_pPavManager->m_bToolTips ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_COOL_LOOK, m_pPavManager->m_bCoolLook ? BST_CHECKED : BST_UNCHECKED);
    // Run once by hand so that the reset button's caption fits the bar chosen at the start.
    OnBarChosen();
    return TRUE;
}

// The page objects' tool tips follow the manager's switch.
void CToolBarsPage::OnShowToolTips() { m_pPavManager->m_bToolTips = IsDlgButtonChecked(IDC_SHOW_TOOLTIPS) == BST_CHECKED; }

void CToolBarsPage::OnCoolLook() {
    m_pPavManager->m_bCoolLook = IsDlgButtonChecked(IDC_COOL_LOOK) == BST_CHECKED;
    // The switch alone changes nothing on screen; the bars have to repaint to show the other look.
    m_pPavManager->InvalidateToolBars();
}

// The button reads "delete" for a user's bar and "reset" for a default bar or no bar.
// OnResetOrDelete makes the same test when it is clicked, so the two must change together or the
// caption would lie.
void CToolBarsPage::OnBarChosen() {
    SECToolBarsPage::OnBarChosen();
    const CToolBar* bar = chosenBar();
    const bool userBar = bar != nullptr && !SECToolBarMgr::IsDefaultToolBarId(static_cast<UINT>(bar->GetDlgCtrlID()));
    SetDlgItemText(IDC_TOOLBAR_RESET, ownString(userBar ? IDS_TOOLBAR_DELETE : IDS_TOOLBAR_RESET).GetString());
}

// A new bar of the user's takes the name typed beside the list.
void CToolBarsPage::OnNewBar() {
    CString name;
    GetDlgItemText(IDC_TOOLBAR_NAME, name);
    name.Trim();
    if (name.IsEmpty()) name = "Custom";
    // When no bar comes back, the list is left as it was.
    if (CToolBar* bar = m_pPavManager->NewUserToolBar(name)) fillBarList(bar);
}

void CToolBarsPage::OnResetOrDelete() {
    CToolBar* bar = chosenBar();
    if (bar == nullptr) return;
    if (SECToolBarMgr::IsDefaultToolBarId(static_cast<UINT>(bar->GetDlgCtrlID()))) {
        m_pPavManager->ResetToolBar(bar);
        return;
    }
    m_pPavManager->DeleteToolBar(bar);
    // The deleted bar must not be passed on as the choice, so the list is refilled with none.
    fillBarList(nullptr);
}

void CToolBarsPage::OnDefault() {
    // With a frame of another class no bar is restored, and only the list is refilled.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pFrame)) frame->RestoreDefaultBars();
    fillBarList(chosenBar());
}

// ---- CCommandsPage ----

CCommandsPage::CCommandsPage(CPavToolBarMgr* manager)
    : SECCommandsPage(IDD_COMMANDS_PAGE, IDS_COMMANDS_PAGE, MainFrameGroups(*manager)) {}

// Each group is its bar's buttons, separators included; the Primary and
// Secondary groups add the commands that have pictures but no place on the
// default bars.
std::vector<CCommandsPage::Group> CCommandsPage::MainFrameGroups(const CPavToolBarMgr& manager) {
    std::vector<UINT> primary = (ButtonsOf(manager, ID_BAR_PRIMARY));
    // These are the commands for which CPavToolBarMgr::DefineMainFrameBars adds a picture strip,
    // as are the ones added to the secondary group below. An identifier changed here has to be
    // changed there too.
    primary.insert(primary.end(), {32799, 32771, 32847, 32824, 57664});
    std::vector<UINT> secondary = (ButtonsOf(manager, ID_BAR_SECONDARY));
    secondary.insert(secondary.end(), {32775, 32772, 32773, 32774, 57650, 57651, 57652});
    return {
        {IDS_BAR_PRIMARY, primary},
        {IDS_BAR_SECONDARY, secondary},
        {IDS_BAR_FULL_SCREEN, (ButtonsOf(manager, ID_BAR_FULL_SCREEN))},
        {IDS_BAR_TOOLS, (ButtonsOf(manager, ID_BAR_TOOLS))},
        {IDS_BAR_TOUCHCELLS, (ButtonsOf(manager, ID_BAR_TOUCHCELLS))},
        {IDS_BAR_FIELDS, (ButtonsOf(manager, ID_BAR_FIELDS))},
        {IDS_BAR_DRAW, (ButtonsOf(manager, ID_BAR_DRAW))},
    };
}

// ---- CToolsMenuList ----

int CToolsMenuList::AddItem(LPCSTR text) {
    // The index equals the count, so the text goes to the end: with three items it becomes item 3.
    // LB_INSERTSTRING does not sort, even in a sorted list.
    const int index = static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(GetCount()), reinterpret_cast<LPARAM>(text)));
    // Zero tells OnItemAdded that the item has no tool yet and needs one made.
    SetItemData(index, 0);
    SetCurSel(index);
    // The page may take the item out again when the limit is reached, so the index returned does
    // not prove that it stayed.
    if (auto* page = dynamic_cast<CToolsPage*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        page->OnItemAdded(index, text);
    return index;
}

void CToolsMenuList::DeleteItem(int index) {
    if (index < 0 || index >= GetCount()) return;
    auto* page = dynamic_cast<CToolsPage*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    // The page comes first because it finds the tool through the item's data, which goes with the
    // string.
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
    // The list must be attached before the base class runs, because that calls DoDataExchange,
    // which fills it.
    m_list.SubclassDlgItem(IDC_TOOLS_LIST, this);
    m_commandEdit.Initialize(IDC_TOOL_COMMAND, this);
    m_directoryEdit.Initialize(IDC_TOOL_DIRECTORY, this);
    CPropertyPage::OnInitDialog();
    updateEnables();
    return TRUE;
}

// Item data is a plain pointer to a tool owned by m_tools. The result is null for an index out of
// range, such as the -1 of an empty selection, and for an item whose data is still 0.
SECUserTool* CToolsPage::toolAt(int index) const {
    if (index < 0 || index >= m_list.GetCount()) return nullptr;
    return reinterpret_cast<SECUserTool*>(m_list.GetItemData(index));
}

// Loading copies the manager's tools into m_tools and points each list item at its copy. Saving
// rebuilds the manager's tools from the list, so their order there is the list's order.
void CToolsPage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        const auto& tools = m_pManager->GetUserTools();
        if (tools.empty()) return;
        m_list.ResetContent();
        m_tools.clear();
        for (const SECUserTool& tool : tools) {
            // Each copy has its own allocation, so the pointers in the item data stay good while
            // the vector grows.
            m_tools.push_back(std::make_unique<SECUserTool>(tool));
            const int index = m_list.AddString(tool.menuText.GetString());
            m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(m_tools.back().get()));
        }
        m_list.SetCurSel(0);
        m_pSelected = toolAt(0);
        showTool(m_pSelected);
        return;
    }
    // The edits of the chosen tool live only in the controls until now and would be missing from
    // the saved tools.
    writeBackSelected();
    auto& tools = m_pManager->GetUserTools();
    tools.clear();
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (const SECUserTool* tool = toolAt(i)) tools.push_back(*tool);
}

// Leaving the page keeps the tools in the tool file.
BOOL CToolsPage::OnKillActive() {
    // The base class saves the dialog data, which brings the manager up to date before its tools
    // are written. If it refuses, nothing is saved and the page stays.
    if (!CPropertyPage::OnKillActive()) return FALSE;
    m_pManager->SaveUserTools();
    return TRUE;
}

// Fetches the command, arguments and directory only; the menu text is already stored at each
// change by OnMenuTextChanged.
void CToolsPage::writeBackSelected() {
    if (m_pSelected == nullptr) return;
    GetDlgItemText(IDC_TOOL_COMMAND, m_pSelected->command);
    GetDlgItemText(IDC_TOOL_ARGUMENTS, m_pSelected->arguments);
    GetDlgItemText(IDC_TOOL_DIRECTORY, m_pSelected->initialDirectory);
}

void CToolsPage::showTool(const SECUserTool* tool) {
    // Setting the menu text sends EN_CHANGE. The flag makes OnMenuTextChanged ignore it, so
    // showing a tool is not taken for typing.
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
    // Has to run while m_pSelected still names the old tool; afterwards its edits would land in
    // the new one.
    writeBackSelected();
    m_pSelected = toolAt(m_list.GetCurSel());
    showTool(m_pSelected);
    updateEnables();
}

// The new item is named in the menu text edit, which renames the chosen item.
void CToolsPage::OnNewTool() {
    // Adding the item shows the new tool in the edits, so the old tool's text must be fetched
    // before.
    writeBackSelected();
    m_list.AddItem(kNewToolText);
}

void CToolsPage::OnDeleteTool() { m_list.DeleteItem(m_list.GetCurSel()); }

// A list box cannot change a string in place, so the item is deleted and inserted again at the
// same index. Its data is carried over and the selection restored. The messages go straight to the
// list, because DeleteItem would have the page destroy the tool.
void CToolsPage::OnMenuTextChanged() {
    if (m_bShowing) return;
    const int index = m_list.GetCurSel();
    if (index < 0) return;
    CString text;
    GetDlgItemText(IDC_TOOL_MENU_TEXT, text);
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
    // Indexes start at 0, so with a limit of nine the item at index 9 is the tenth.
    if (index >= kMostUserTools) {
        CString format = ownString(IDS_TOO_MANY_TOOLS), message;
        message.Format(format.GetString(), kMostUserTools);
        ::MessageBox(m_hWnd, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        // No tool has been made for this item yet, so the bare message is enough and no deletion
        // notice is wanted.
        m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
        m_list.SetCurSel(index - 1);
        m_pSelected = toolAt(index - 1);
        showTool(m_pSelected);
        updateEnables();
        return;
    }
    if (toolAt(index) == nullptr) {
        m_tools.push_back(std::make_unique<SECUserTool>());
        m_tools.back()->menuText = text;
        m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(m_tools.back().get()));
    }
    m_pSelected = toolAt(index);
    showTool(m_pSelected);
    updateEnables();
}

// Drops every pointer to the tool: the item's data before the tool is destroyed, then m_pSelected
// if it was the chosen one. After the erase, the old pointer is only compared, not followed.
void CToolsPage::OnItemDeleted(int index) {
    SECUserTool* tool = toolAt(index);
    m_list.SetItemData(index, 0);
    std::erase_if(m_tools, [tool](const auto& owned) { return owned.get() == tool; });
    if (m_pSelected == tool) m_pSelected = nullptr;
    // Shaped like a notice from the list box, so the message map leads it to OnToolDeletedNotice.
    // It is sent, not posted, and is handled before DeleteItem removes the string.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TOOLS_LIST, TOOLS_LIST_ITEM_DELETED), reinterpret_cast<LPARAM>(m_list.m_hWnd));
}

void CToolsPage::OnItemTextEdited(int index, LPCSTR text) {
    if (SECUserTool* tool = toolAt(index)) tool->menuText = text;
}

void CToolsPage::OnToolDeletedNotice() {
    m_pSelected = nullptr;
    showTool(nullptr);
    updateEnables();
}

// The pages live on this stack, which holds until DoModal returns. All three are built even if
// only the first is added, and the commands page reads the manager at once, so it must not be
// null.
INT_PTR RunCustomizeSheet(SECMDIFrameWnd* frame, CPavToolBarMgr* manager, bool toolbarsOnly) {
    CPropertySheet sheet(ownString(IDS_CUSTOMIZE).GetString(), frame);
    // Every change on the pages applies at once.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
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
