// The editor's tool bar manager: the pictures and controls of the main
// frame's commands, its seven default bars, the user tools kept in
// "Tools.dat" beside the help file, and the bars hidden for full screen.
#pragma once

#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "afxui/SECToolBarMgr.h"
#include "mvc/MvcCommand.h"

// The default bars.
#define ID_BAR_PRIMARY 59392
#define ID_BAR_SECONDARY 59397
#define ID_BAR_FULL_SCREEN 59399
#define ID_BAR_TOOLS 59400
#define ID_BAR_TOUCHCELLS 59401
#define ID_BAR_DRAW 59402
#define ID_BAR_FIELDS 59403
// The combo boxes in the bars.
#define IDC_ZOOM_COMBO 181
#define IDC_LANGUAGE_COMBO 306
#define IDC_PAGE_COMBO 307
#define IDC_LAYER_COMBO 303
#define ID_SELECT_ZOOM 33167
#define ID_SELECT_PAGE_COMBO 32805
#define ID_SELECT_LANGUAGE_COMBO 32970
#define ID_SELECT_LAYER_COMBO 32971
#define ID_FIRST_USER_TOOL 33124
#define ID_LAST_USER_TOOL 33132
constexpr int kMostUserTools = 9;

// Hears every command the open project's document runs and passes it to
// the combo boxes in the bars.
class PAVIMOSHELL_EXPORT CPavToolBarMgr : public SECToolBarMgr, public IMvcObserver {
public:
    // Reads the user tools from the tool file in the help file's folder.
    CPavToolBarMgr(SECMDIFrameWnd* frame, std::string toolFilePath);

    // The pictures, the controls and the default bars of the main frame.
    void DefineMainFrameBars();
    // 0 records which bars are visible and hides them all; 1 shows the
    // recorded ones again.
    void HideToolbarsForFullScreen(int flag);
    // Writes the user tools to the tool file, or deletes it when there are none.
    BOOL SaveUserTools() const { return SECToolBarMgr::SaveUserTools(m_strToolFile); }
    const std::string& GetToolFilePath() const { return m_strToolFile; }
    // Whether tool tips of objects show.
    BOOL m_bToolTips = TRUE;
    // The flat look of the bars' buttons (the window layer draws them flat
    // already; the switch is the user's choice on the Toolbars page).
    BOOL m_bCoolLook = TRUE;

    void OnUpdate(void* sender, MvcCommand* message) override;
    // The default layout: the five working bars reset, docked at their sides
    // and shown (made again when the user deleted them); "Full Screen" and
    // "Tools" reset, docked at the top and hidden, never made again.
    void RestoreDefaultBars();
    // Repaints every bar (the page view asks after its changes).
    void InvalidateToolBars();

protected:
    CToolBar* CreateToolBar() override;
    DWORD BarHelpStyle() const override { return (m_bToolTips ? CBRS_TOOLTIPS : 0) | CBRS_FLYBY; }
    std::unique_ptr<CComboBox> NewComboBox(const ButtonMapEntry& entry) override;

private:
    std::string m_strToolFile;
    std::vector<CToolBar*> m_hiddenForFullScreen;
};
