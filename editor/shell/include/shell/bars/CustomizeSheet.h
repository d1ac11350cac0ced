// The Customize and Toolbars sheets of the main frame: the bars and whether
// they show, the commands of each group of buttons, and the user tools.
#pragma once

#include <memory>
#include <vector>

#include "afxui/CPropertySheet.h"
#include "afxui/Controls.h"
#include "afxui/SECCustomizePages.h"
#include "grid/CBrowseDirEdit.h"
#include "shell/bars/PavToolBarMgr.h"

#define IDD_TOOLBARS_PAGE 493
#define IDD_COMMANDS_PAGE 494
#define IDD_TOOLS_PAGE 115
#define IDC_TOOLS_LIST 1003
#define IDC_TOOL_MENU_TEXT 1004
#define IDC_TOOL_COMMAND 1005
#define IDC_TOOL_ARGUMENTS 1006
#define IDC_TOOL_DIRECTORY 1007
#define IDC_TOOL_NEW 1008
#define IDC_TOOL_DELETE 1009
#define IDC_TOOL_COMMAND_LABEL 1014
#define IDC_TOOL_ARGUMENTS_LABEL 1015
#define IDC_TOOL_DIRECTORY_LABEL 1016
// What the list of tools tells its page when an item was deleted.
#define TOOLS_LIST_ITEM_DELETED 0x800F

#define IDC_SHOW_TOOLTIPS 43101
#define IDC_COOL_LOOK 43104
#define IDC_TOOLBAR_NAME 43102
#define IDC_TOOLBAR_NEW 43098
#define IDC_TOOLBAR_RESET 43100
#define IDC_TOOLBARS_DEFAULT 2000
#define IDS_TOOLBAR_RESET 10227
#define IDS_TOOLBAR_DELETE 20537

// The bars of the frame on the editor's own page template: beside showing
// them, a default bar is reset to its buttons and a bar of the user's is
// deleted with the same button; "Default" puts every default bar back.
class CToolBarsPage : public SECToolBarsPage {
public:
    CToolBarsPage(SECMDIFrameWnd* frame, CPavToolBarMgr* manager)
        : SECToolBarsPage(IDD_TOOLBARS_PAGE, frame, manager), m_pPavManager(manager) {}
    BOOL OnInitDialog() override;
    void OnBarChosen() override;
    void OnNewBar();
    void OnResetOrDelete();
    void OnDefault();
    void OnShowToolTips();
    void OnCoolLook();

private:
    CPavToolBarMgr* m_pPavManager;
    DECLARE_MESSAGE_MAP()
};

// The commands of the editor's button groups.
class CCommandsPage : public SECCommandsPage {
public:
    explicit CCommandsPage(CPavToolBarMgr* manager);
    static std::vector<Group> MainFrameGroups(const CPavToolBarMgr& manager);
};

// The list of the user's tools: its items carry their tools.
class CToolsMenuList : public CListBox {
public:
    // A new item with a menu text at the end; its index.
    int AddItem(LPCSTR text);
    void DeleteItem(int index);
};

class CToolsPage : public CPropertyPage {
public:
    explicit CToolsPage(CPavToolBarMgr* manager);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnKillActive() override;

    // The list editor's callbacks.
    void OnItemAdded(int index, LPCSTR text);
    void OnItemDeleted(int index);
    void OnItemTextEdited(int index, LPCSTR text);

    void OnSelectionChanged();
    void OnNewTool();
    void OnDeleteTool();
    void OnMenuTextChanged();
    void OnToolDeletedNotice();
    SECUserTool* GetSelectedTool() const { return m_pSelected; }

private:
    void writeBackSelected();
    void showTool(const SECUserTool* tool);
    void updateEnables();
    SECUserTool* toolAt(int index) const;

    CPavToolBarMgr* m_pManager;
    CToolsMenuList m_list;
    // The command with a button that asks for a program, the initial
    // directory with one that asks for a folder.
    CBrowseFileEdit m_commandEdit;
    CBrowseDirEdit m_directoryEdit;
    std::vector<std::unique_ptr<SECUserTool>> m_tools;
    SECUserTool* m_pSelected = nullptr;
    bool m_bShowing = false;
    DECLARE_MESSAGE_MAP()
};

// Runs the Customize sheet (toolbars, commands and tools) or, with
// toolbarsOnly, the Toolbars sheet.
INT_PTR RunCustomizeSheet(SECMDIFrameWnd* frame, CPavToolBarMgr* manager, bool toolbarsOnly);
