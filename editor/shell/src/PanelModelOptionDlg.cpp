/*
 * Offers the panel models that share one display code, plus a generic choice. The models are read
 * from the .dat files of the Panels folder and sorted into m_models, and each combo box item
 * carries its index into that vector. OnOK turns the index back into an entry, so m_models must
 * not change while the dialog is open.
 */
#include "shell/PanelModelOptionDlg.h"

#include <algorithm>
#include <filesystem>

#include "PanelModelOptionResource.h"
#include "model/PanelFile.h"
#include "shell/PavimoApp.h"

namespace {

// The Panels folder is looked for beside the main INI file.
std::string panelsFolderOfProgram() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return (std::filesystem::path(ini.GetString()).parent_path() / "Panels").string();
}

PanelModelEntry entryOf(const std::string& path) {
    const model::CPanelFile file(path);
    PanelModelEntry entry;
    entry.file = path;
    entry.name = file.GetString("ModelName", model::CPanelFile::kModel)
                     .value_or(std::filesystem::path(path).stem().string());
    // A file without a model number gets -1, which keeps it out of the dialog's list.
    entry.modelNumber = static_cast<int>(file.GetInt("MfgCode", model::CPanelFile::kModel).value_or(-1));
    entry.displayCode = static_cast<int>(file.GetInt("DisplayCode", model::CPanelFile::kDisplay).value_or(1));
    entry.displayOrder = static_cast<int>(file.GetInt("DisplayOrder", model::CPanelFile::kModel).value_or(0));
    return entry;
}

}  // namespace

std::vector<PanelModelEntry> LoadPanelModelList(const std::string& panelsFolder) {
    std::vector<PanelModelEntry> models;
    std::error_code error;
    // With the error code given, a missing folder yields an empty list instead of an exception.
    for (const auto& item : std::filesystem::directory_iterator(panelsFolder, error))
        if (item.is_regular_file(error) && item.path().extension() == ".dat" &&
            item.path().filename() != "userset.dat")
            models.push_back(entryOf(item.path().string()));
    // Equal display orders fall back to the name: A with order 2, Z with 1 and B with 1 come out
    // as B, Z, A.
    std::sort(models.begin(), models.end(), [](const PanelModelEntry& a, const PanelModelEntry& b) {
        return a.displayOrder != b.displayOrder ? a.displayOrder < b.displayOrder : a.name < b.name;
    });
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
        // Skipped models make item positions and vector indexes differ: if only models 0 and 2
        // match, their items carry 0 and 2. The position comes from CB_ADDSTRING because a sorted
        // box may insert anywhere.
        SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETITEMDATA, static_cast<WPARAM>(item),
                           static_cast<LPARAM>(index));
        ++matched;
    }
    const LRESULT generic = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(kGenericName));
    SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETITEMDATA, static_cast<WPARAM>(generic), -1);
    // With no matching model nothing is selected, and OK then leaves m_chosen empty.
    if (matched > 0) SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_SETCURSEL, 0);
    return TRUE;
}

void CPanelModelOptionDlg::OnOK() {
    m_chosen.reset();
    const LRESULT item = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_GETCURSEL);
    if (item >= 0) {
        const LRESULT index = SendDlgItemMessage(IDC_PANEL_MODEL_OPTION_LIST, CB_GETITEMDATA, static_cast<WPARAM>(item));
        // The generic item carries -1 and fails this test, so an empty m_chosen stands for generic
        // as well as for no selection.
        if (index >= 0 && static_cast<std::size_t>(index) < m_models.size()) m_chosen = m_models[static_cast<std::size_t>(index)];
    }
    EndDialog(IDOK);
}
