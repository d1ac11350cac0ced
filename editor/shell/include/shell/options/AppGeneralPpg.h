// The general page of the application options: six switches of the options
// manager and the predefined project folder, which the open and save
// dialogs start in when its switch is on.
#pragma once

#include "grid/CBrowseDirEdit.h"
#include "mec/CPropertySheetExt.h"

#define IDD_APP_GENERAL 473
#define IDC_PANEL_FONT_FOR_PAGE 1277
#define IDC_BUTTON_SHADE_INSIDE 1278
#define IDC_INTERPOLATE_SHAPES 1279
#define IDC_ENABLE_ALL_LANGUAGES 6158
#define IDC_LOAD_LAST_PROJECT 6316
#define IDC_PREDEFINED_DIRECTORY 6329
#define IDC_PREDEFINED_FOLDER 2108

class COptionsMgr;

class CAppGeneralPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CAppGeneralPpg)

public:
    explicit CAppGeneralPpg(COptionsMgr* options);

    BOOL OnInitDialog() override;
    // Shows the predefined folder, or the current folder when it has none
    // or it is gone.
    BOOL OnSetActive() override;
    // The typed folder must exist or be made before the page lets go.
    BOOL OnKillActive() override;
    // The six switches go to the options manager.
    BOOL OnApply() override;
    void OnPredefinedDirectoryClicked();

private:
    COptionsMgr* m_pOptions;
    CBrowseDirEdit m_folderEdit;
    CString m_strFolder;

    DECLARE_MESSAGE_MAP()
};
