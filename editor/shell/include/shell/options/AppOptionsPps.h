// The application options sheet of the Tools menu ("Options"): the general
// page of start-up and drawing switches over the options manager.
#pragma once

#include "mec/CPropertySheetExt.h"

class COptionsMgr;

class CAppOptionsPps : public CPropertySheetExt {
    DECLARE_DYNAMIC(CAppOptionsPps)

public:
    explicit CAppOptionsPps(CWnd* parent);

    // Help and F1 open the help topic of the Tools menu's options command.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Runs the sheet for the options manager; on OK the open project is marked
// changed, the options are saved and the active view is drawn again.
// Returns what the sheet returned.
INT_PTR RunAppOptions(CWnd* frame, COptionsMgr* options);
