// The main frame's tool bars: a double click on a tool makes it sticky, so
// the page view keeps it for the next object instead of going back to the
// selection cursor.
#pragma once

#include <map>
#include <memory>

#include "pavimoshell_export.h"
#include "afxui/CToolBar.h"
#include "shell/bars/PavPopupButtons.h"

// Set by a double click on a tool; the page view clears it when the text,
// select cursor or selection tool is chosen and reads it after an object was
// drawn or selected.
extern PAVIMOSHELL_EXPORT BOOL g_bStickyTool;

class CPavToolBarMgr;

class PAVIMOSHELL_EXPORT CPavToolBar : public CToolBar {
    DECLARE_DYNAMIC(CPavToolBar)

public:
    // A drop-down button opens the palette of its commands below itself (the
    // chosen one goes to the main window), a colour button the colour picker.
    BOOL OnButtonClicked(UINT id, int index) override;
    // The pop-up button of a command in the manager's map, made on first use;
    // null for a plain button.
    CPavPopupBtn* PopupButton(UINT id);
    // The manager whose button map names the drop-down buttons.
    CPavToolBarMgr* m_pManager = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The colour bars of the enabled colour buttons, over the painted bar.
    void drawColourBars();
    std::map<UINT, std::unique_ptr<CPavPopupBtn>> m_popupButtons;
};
