// The pages of a docking frame's Customize sheet: the tool bars with whether
// each shows (and whether all show large pictures), and the commands of each
// group of buttons. Each program gives its own dialog templates with these
// control ids.
#pragma once

#include <vector>

#include "afxui/CPropertySheet.h"
#include "afxui/Controls.h"
#include "afxui/SECToolBarMgr.h"
#include "platform_afxui_export.h"

#define IDC_TOOLBAR_LIST 1100
#define IDC_TOOLBAR_VISIBLE 1101
#define IDC_LARGE_BUTTONS 43103
#define IDC_COMMAND_GROUPS 1102
#define IDC_COMMAND_LIST 1103

// The bars of the frame: each one's visibility, changed at once.
class PLATFORM_AFXUI_EXPORT SECToolBarsPage : public CPropertyPage {
public:
    SECToolBarsPage(UINT templateId, SECMDIFrameWnd* frame, SECToolBarMgr* manager);
    BOOL OnInitDialog() override;
    virtual void OnBarChosen();
    void OnVisibleClicked();
    // Every bar shows its large pictures while this is checked.
    void OnLargeButtonsClicked();

protected:
    CToolBar* chosenBar() const;
    // Lists the manager's bars again and chooses the one given (the first
    // when it is not listed).
    void fillBarList(const CToolBar* chosen);
    SECMDIFrameWnd* m_pFrame;
    SECToolBarMgr* m_pManager;
    CListBox m_bars;
    DECLARE_MESSAGE_MAP()
};

// The commands of the button groups a user can put on bars.
class PLATFORM_AFXUI_EXPORT SECCommandsPage : public CPropertyPage {
public:
    struct Group {
        UINT nameId;  // a string of the program
        std::vector<UINT> commands;  // 0 a separator
    };
    SECCommandsPage(UINT templateId, UINT captionId, std::vector<Group> groups);
    BOOL OnInitDialog() override;
    void OnGroupChosen();
    const std::vector<Group>& GetGroups() const { return m_groups; }
    // The buttons of a defined bar, separators included.
    static std::vector<UINT> ButtonsOf(const SECToolBarMgr& manager, UINT barId);

private:
    std::vector<Group> m_groups;
    CListBox m_groupList;
    CListBox m_commandList;
    DECLARE_MESSAGE_MAP()
};
