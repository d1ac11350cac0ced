/*
 * Lets the user pick one panel model among those that share a display code, or a generic entry.
 * The panel map in the program's Panels folder is read when the dialog opens, and the combo box
 * shows a filtered part of it. Model items carry their index in m_models, which OnOK uses to fill
 * m_chosen, so m_models must stay unchanged while the dialog is up.
 */
#include "shell/panel/PanelModelOptionDlg.h"

#include <algorithm>
#include <filesystem>

#include "shell/PanelModelOptionResource.h"
#include "model/panel/PanelMap.h"
#include "shell/app/PavimoApp.h"

namespace {

std::string panelsFolderOfProgram() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return (std::filesystem::path(ini.GetString()).parent_path() / "Panels").string();
}

}  // namespace

std::vector<PanelModelEntry> LoadPanelModelList(const std::string& panelsFolder) {
    panelfiles::CPanelMap map;
    map.Load(panelsFolder);
    std::vector<PanelModelEntry> models;
    // The manufacturer code is narrowed to SHORT, so 65535 becomes -1, the value OnInitDialog
    // leaves out.
    for (const panelfiles::PanelMapEntry& entry : map.Entries())
        models.push_back({entry.modelName, entry.path, static_cast<SHORT>(entry.mfgCode), entry.displayCode,
                          entry.displayOrder});
    return models;
}

CPanelModelOptionDlg::CPanelModelOptionDlg(int displayCode, CWnd* parent)
    : CDialog(IDD_PANEL_MODEL_OPTION, parent), m_nDisplayCode(displayCode) {}

BOOL CPanelModelOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_models = LoadPanelModelList(panelsFolderOfProgram());
    int matched = 0;
    for (std::size_t index = 0; index < m_models.size(); ++index) {
        const PanelModelEntry& model = m_models[index];
        if (model.displayCode != m_nDisplayCode || model.modelNumber == -1) continue;
        const LRESULT item = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_ADDSTRING, 0,
                                                reinterpret_cast<LPARAM>(model.name.c_str()));
        // Filtering makes list position and model index differ: if just models 4 and 9 match,
        // their items carry 4 and 9.
        SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETITEMDATA, static_cast<WPARAM>(item),
                           static_cast<LPARAM>(index));
        ++matched;
    }
    const LRESULT generic = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(kGenericName));
    // -1 is no valid index, so OnOK leaves m_chosen empty for this entry.
    SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETITEMDATA, static_cast<WPARAM>(generic), -1);
    if (matched > 0) SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETCURSEL, 0);
    return TRUE;
}

void CPanelModelOptionDlg::OnOK() {
    m_chosen.reset();
    const LRESULT item = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_GETCURSEL);
    // With no selection CB_GETCURSEL gives -1 and m_chosen stays empty, the same result as for the
    // generic entry.
    if (item >= 0) {
        const LRESULT index = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_GETITEMDATA, static_cast<WPARAM>(item));
        if (index >= 0 && static_cast<std::size_t>(index) < m_models.size()) m_chosen = m_models[static_cast<std::size_t>(index)];
    }
    EndDialog(IDOK);
}
