// The tool bars of a docking frame as a user can arrange them: the pictures
// of every command (from tool-bar resources and bitmaps with command lists),
// the controls that stand in a bar for some commands (combo boxes, drop-down
// and colour buttons), the default bars with their places, the bars' buttons
// saved under a name, and the user's tools.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxui/Controls.h"
#include "afxui/SECMDIFrameWnd.h"
#include "afxui/SECUserTool.h"
#include "platform_afxui_export.h"

// Registered message a bar's control sends its frame: wParam low word the
// control id, high word what happened (kToolBarWndReturn: Return typed).
#define SECTOOLBARWNDNOTIFY_MESSAGE "WM_SECTOOLBARWNDNOTIFY"
constexpr WORD kToolBarWndReturn = 513;
// Button style flag kept beside a button for its owner.
#define TBBS_OWNERFLAG 0x10000

class PLATFORM_AFXUI_EXPORT SECToolBarMgr {
public:
    // What stands in a bar for a command instead of a plain button.
    struct ButtonMapEntry {
        enum Kind { ComboBox, DropDown, ColourDropDown } kind = ComboBox;
        UINT command = 0;
        UINT control = 0;             // combo box: its control id
        int width = 0;                // combo box: its width
        int minWidth = 0;             // combo box: its narrowest width
        int listHeight = 0;           // combo box: the height of its open list (0: a default)
        DWORD comboStyle = CBS_DROPDOWN | WS_VSCROLL;
        std::vector<UINT> commands;   // drop-down: the commands it offers
        UINT image = 0;               // drop-down: bitmap of those commands
        int columns = 1;
    };
    struct ToolBarDefinition {
        UINT id = 0;
        CString title;
        std::vector<UINT> buttons;  // 0 is a separator
        DWORD dockSide = CBRS_ALIGN_TOP;
        UINT dockNextTo = 0;        // docks right after this bar when nonzero
        BOOL docked = TRUE;
        BOOL visible = TRUE;
    };

    explicit SECToolBarMgr(SECMDIFrameWnd* frame);
    virtual ~SECToolBarMgr();
    SECToolBarMgr(const SECToolBarMgr&) = delete;
    SECToolBarMgr& operator=(const SECToolBarMgr&) = delete;

    // A tool-bar resource (commands and their pictures) in small and large size.
    void AddToolBarResource(UINT smallId, UINT largeId);
    // Reads the added tool-bar resources; FALSE when one is missing or damaged.
    BOOL LoadToolBarResource();
    // A bitmap whose pictures belong to the commands in order.
    void AddBitmapResource(UINT smallId, UINT largeId, const std::vector<UINT>& commands);
    void SetButtonMap(std::vector<ButtonMapEntry> map) { m_buttonMap = std::move(map); }
    const ButtonMapEntry* FindButtonMapEntry(UINT command) const;
    void DefineDefaultToolBar(ToolBarDefinition definition);
    void EnableCustomToolBars(BOOL enable = TRUE) { m_bCustomToolBars = enable; }

    // Makes every defined bar (once) and puts it in its default place.
    void SetDefaultDockState();
    // The definition of a default bar, or null for a bar the user made.
    const ToolBarDefinition* FindDefinition(UINT id) const;
    // A default bar gets its defined buttons back.
    void ResetToolBar(CToolBar* bar);
    // Makes a defined bar that is missing and docks it at its side (beside
    // the bar it docks next to, when that one is docked), or returns the
    // bar that exists.
    CToolBar* CreateDefinedToolBar(UINT id);
    // A new empty bar of the user's with the next free id from
    // kFirstUserToolBar, floating; null when no id is left.
    CToolBar* NewUserToolBar(const CString& title);
    // Takes the bar out of the frame and destroys it.
    void DeleteToolBar(CToolBar* bar);
    // Default bars have ids below kFirstUserToolBar, or kLastControlBar.
    static bool IsDefaultToolBarId(UINT id) { return id < kFirstUserToolBar || id == kLastControlBar; }
    static constexpr UINT kFirstUserToolBar = 59424;
    static constexpr UINT kLastControlBar = 59647;
    // The bars' buttons under "<name>-TBMgr"; loading changes only bars it knows.
    void SaveState(LPCSTR name) const;
    BOOL LoadState(LPCSTR name);

    // The bars made so far, in definition order.
    const std::vector<CToolBar*>& GetToolBars() const { return m_toolBars; }
    CToolBar* FindToolBar(UINT id) const;
    const std::vector<ToolBarDefinition>& GetDefinitions() const { return m_definitions; }
    // The picture of a command: its bitmap and index there; FALSE without one.
    BOOL FindCommandImage(UINT command, UINT& bitmap, int& index) const;
    // The control standing for a command in any bar, or null.
    CWnd* FindButtonControl(UINT command) const;
    // Gives the buttons of a bar (0: separator), with their pictures and controls.
    void SetToolBarButtons(CToolBar* bar, const std::vector<UINT>& buttons);

    // Large buttons show the large pictures (24 x 23) instead of the small
    // ones (16 x 15) on every bar; kept with the bars' state.
    void SetLargeButtons(BOOL large);
    BOOL IsLargeButtons() const { return m_bLargeButtons; }
    // The picture size in use.
    CSize GetImageSize() const;

    std::vector<SECUserTool>& GetUserTools() { return m_userTools; }
    const std::vector<SECUserTool>& GetUserTools() const { return m_userTools; }
    void LoadUserTools(const std::string& path) { m_userTools = LoadUserToolFile(path); }
    BOOL SaveUserTools(const std::string& path) const { return SaveUserToolFile(path, m_userTools); }

protected:
    // Makes one bar of the frame; derived managers give their own class.
    virtual CToolBar* CreateToolBar() { return new CToolBar; }
    // The tip and prompt styles the bars are made with.
    virtual DWORD BarHelpStyle() const { return CBRS_TOOLTIPS | CBRS_FLYBY; }
    // The combo box object of a map entry (not yet created); derived managers
    // give their own classes. The default tells the frame when Return is typed.
    virtual std::unique_ptr<CComboBox> NewComboBox(const ButtonMapEntry& entry);
    CToolBar* makeToolBar(const ToolBarDefinition& definition);
    void floatUserBar(CToolBar* bar);
    void addControls(CToolBar* bar, const std::vector<UINT>& buttons);
    // The pictures of a bar's buttons in one strip, button i at place i, in
    // the size in use; a button without a picture gets an empty place.
    HBITMAP makeButtonStrip(const std::vector<UINT>& buttons) const;
    // Copies a command's picture into place i of the strip.
    void drawCommandImage(HDC strip, int place, UINT command) const;
    UINT largeBitmapOf(UINT smallId) const;

    SECMDIFrameWnd* m_pFrame;
    struct ImageSource {
        UINT smallId = 0;
        UINT largeId = 0;
        std::vector<UINT> commands;
        bool isToolBarResource = false;
    };
    std::vector<ImageSource> m_imageSources;
    std::map<UINT, std::pair<UINT, int>> m_commandImages;
    std::vector<ButtonMapEntry> m_buttonMap;
    std::vector<ToolBarDefinition> m_definitions;
    std::vector<CToolBar*> m_toolBars;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    std::vector<SECUserTool> m_userTools;
    BOOL m_bCustomToolBars = FALSE;
    BOOL m_bLargeButtons = FALSE;
};
