// The main frame's tool bars: a double click on a tool makes it sticky, so
// the page view keeps it for the next object instead of going back to the
// selection cursor.
#pragma once

#include "afxui/CToolBar.h"

// Set by a double click on a tool; the page view clears it when the text,
// select cursor or selection tool is chosen and reads it after an object was
// drawn or selected.
extern BOOL g_bStickyTool;

class CPavToolBarMgr;

class CPavToolBar : public CToolBar {
    DECLARE_DYNAMIC(CPavToolBar)

public:
    // A drop-down button opens the list of its commands below itself; the
    // chosen one is sent as the button's own would be.
    BOOL OnButtonClicked(UINT id, int index) override;
    // The manager whose button map names the drop-down buttons.
    CPavToolBarMgr* m_pManager = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
