// The layout page of the application options: the page display's grid (none,
// points or lines), snap to grid and the grid spacing, the panel's character
// cell or a custom one of 4 to 100 pixels.
#pragma once

#include "mec/CPropertySheetExt.h"

class COptionsMgr;

class CAppLayoutPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CAppLayoutPpg)

public:
    explicit CAppLayoutPpg(COptionsMgr* options);

    BOOL OnInitDialog() override;
    // Refuses a spacing below 4 with "Please enter a valid grid size.".
    BOOL OnApply() override;
    // The grid mode at construction comes back.
    void OnCancel() override;

    void OnCharacterSpacing();
    void OnCustomSpacing();
    void OnShowGrid();

private:
    void EnableSpacing(BOOL enable);
    void ShowSpacing(int x, int y);

    COptionsMgr* m_pOptions;
    int m_nGridMode;
    int m_nGridModeAtStart;
    int m_nCustomX = 0;
    int m_nCustomY = 0;

    DECLARE_MESSAGE_MAP()
};
