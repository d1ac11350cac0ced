#include "shell/options/AppGeneralPpg.h"

#include <filesystem>

#include "shell/resource.h"
#include "shell/document/NewPage.h"
#include "shell/options/OptionsMgr.h"
#include "shell/app/PavimoApp.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CAppGeneralPpg, CPropertyPageExt)

BEGIN_MESSAGE_MAP(CAppGeneralPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_PREDEFINED_DIRECTORY, OnPredefinedDirectoryClicked)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kPredefinedDirectory = "PredefinedDirectory";

// Each check box and the switch it shows.
struct SwitchBox {
    UINT control;
    BOOL COptionsMgr::*option;
};
constexpr SwitchBox kBoxes[] = {
    {IDC_PANEL_FONT_FOR_PAGE, &COptionsMgr::bPanelFontForPage},
    {IDC_BUTTON_SHADE_INSIDE, &COptionsMgr::bButShadeInside},
    {IDC_INTERPOLATE_SHAPES, &COptionsMgr::bInterpolateShapes},
    {IDC_ENABLE_ALL_LANGUAGES, &COptionsMgr::bEnableAllLangs},
    {IDC_LOAD_LAST_PROJECT, &COptionsMgr::bLoadLastProject},
    {IDC_PREDEFINED_DIRECTORY, &COptionsMgr::bPredefinedDirectory},
};

}  // namespace

CAppGeneralPpg::CAppGeneralPpg(COptionsMgr* options)
    : CPropertyPageExt(IDD_APP_GENERAL, 0), m_pOptions(options) {}

BOOL CAppGeneralPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    for (const SwitchBox& box : kBoxes)
        CheckDlgButton(box.control, m_pOptions->*box.option ? BST_CHECKED : BST_UNCHECKED);
    m_folderEdit.Initialize(IDC_PREDEFINED_FOLDER, this);
    EnableDlgItem(IDC_PREDEFINED_FOLDER, m_pOptions->bPredefinedDirectory);
    return TRUE;
}

void CAppGeneralPpg::OnPredefinedDirectoryClicked() {
    EnableDlgItem(IDC_PREDEFINED_FOLDER, IsDlgButtonChecked(IDC_PREDEFINED_DIRECTORY) == BST_CHECKED);
}

BOOL CAppGeneralPpg::OnSetActive() {
    if (!CPropertyPageExt::OnSetActive()) return FALSE;
    CPavimoApp* app = PavGetApp();
    m_strFolder = app != nullptr ? app->GetProfileString(kSettings, kPredefinedDirectory) : CString();
    if (m_strFolder.IsEmpty() || !win32::isFolder(m_strFolder.GetString())) {
        std::error_code error;
        m_strFolder = std::filesystem::current_path(error).string().c_str();
    }
    SetDlgItemText(IDC_PREDEFINED_FOLDER, m_strFolder.GetString());
    return TRUE;
}

// The folder is tested whether or not its switch is on: a folder that is not
// there is made when the user agrees, else the page stays. An emptied edit
// keeps the folder shown before.
BOOL CAppGeneralPpg::OnKillActive() {
    if (!CPropertyPageExt::OnKillActive()) return FALSE;
    CString typed;
    GetDlgItemText(IDC_PREDEFINED_FOLDER, typed);
    if (!typed.IsEmpty()) m_strFolder = typed;
    if (m_strFolder.IsEmpty()) return TRUE;
    if (!CNewPage::CheckFolder(m_strFolder)) return FALSE;
    if (CPavimoApp* app = PavGetApp()) app->WriteProfileString(kSettings, kPredefinedDirectory, m_strFolder.GetString());
    return TRUE;
}

BOOL CAppGeneralPpg::OnApply() {
    for (const SwitchBox& box : kBoxes) m_pOptions->*box.option = IsDlgButtonChecked(box.control) == BST_CHECKED;
    return CPropertyPageExt::OnApply();
}
