// The command-target managers under the main frame. The communication
// manager handles no command of its own; the transfer, options, project,
// page, panel and controller managers grow with the commands they carry.
#pragma once

#include <memory>

#include "afx/CString.h"
#include "shell/PavMgr.h"

class CCmdUI;
class CLayersDlg;

class CCommMgr : public CPavMgr {
    DECLARE_DYNAMIC(CCommMgr)

public:
    using CPavMgr::CPavMgr;
};

class CTransferMgr : public CPavMgr {
    DECLARE_DYNAMIC(CTransferMgr)

public:
    using CPavMgr::CPavMgr;
    // Set while a project uploaded from a panel waits to be saved.
    BOOL m_bUploadedProject = FALSE;
};

#include "shell/OptionsMgr.h"

#include "shell/PageMgr.h"

class CPanelMgr : public CPavMgr {
    DECLARE_DYNAMIC(CPanelMgr)

public:
    using CPavMgr::CPavMgr;
    // The application's touch level and touch bit, derived from the panel
    // display setup; with a panel's 65-byte identification reply, the
    // setup's touch bits are first set from the reply. They start at level
    // 3 with the bit set.
    static void UpdateTouchLevel(const BYTE* identification);
    static int GetTouchLevel();
    static int GetTouchBit();
    // The touch folder code the project data file stores for them.
    static int GetTouchFolderCode(int level, int bit);
};

class CControllerMgr : public CPavMgr {
    DECLARE_DYNAMIC(CControllerMgr)

public:
    using CPavMgr::CPavMgr;
};

// Carries the project commands: asks its own map, then the page manager and,
// with a project open, the panel and controller managers. Reads the editor's
// switches from the main INI file when it is made.
class CProjectMgr : public CPavMgr {
    DECLARE_DYNAMIC(CProjectMgr)
    DECLARE_MESSAGE_MAP()

public:
    CProjectMgr(CWnd* owner, CWnd* hiddenStatic);
    ~CProjectMgr() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // [Pavimo] UndoRedoSize of the main INI file (0 when absent).
    int GetUndoLevels() const { return m_nUndoLevels; }
    // [Forth] EnableForth of the main INI file.
    BOOL IsForthEnabled() const { return m_bForthEnabled; }
    // The machine's installation has the SVG key (below the company key),
    // which offers SVG pictures on pages.
    BOOL IsSvgInstalled() const { return m_bSvgInstalled; }
    CPageMgr* GetPageMgr() const { return m_pPageMgr; }
    CPanelMgr* GetPanelMgr() const { return m_pPanelMgr; }
    CControllerMgr* GetControllerMgr() const { return m_pControllerMgr; }
    // The modeless Layers dialog while it is open; null otherwise.
    CLayersDlg* GetLayersDialog() const;

    // "&Layers...": one Layers dialog, brought to the front when it is open.
    void OnProjectLayers();
    void OnUpdateProjectLayers(CCmdUI* ui);

private:
    std::unique_ptr<CLayersDlg> m_pLayersDlg;
    CWnd* m_pHiddenStatic;
    int m_nUndoLevels = 0;
    BOOL m_bForthEnabled = FALSE;
    BOOL m_bSvgInstalled = FALSE;
    CPageMgr* m_pPageMgr = nullptr;
    CPanelMgr* m_pPanelMgr = nullptr;
    CControllerMgr* m_pControllerMgr = nullptr;
};

// Process-wide managers, set while the main frame lives.
extern CCommMgr* g_pCommMgr;
extern CTransferMgr* g_pTransferMgr;
extern CProjectMgr* g_pProjectMgr;
extern COptionsMgr* g_pOptionsMgr;
extern CCmdTarget* g_pWorkspaceMgr;
extern CControllerMgr* g_pControllerMgr;
