// The panel model choice for a project whose panel model file is not
// installed: the models of the project's display code, then "Generic".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

// A panel model of the "Panels" folder, as its description file names it.
struct PanelModelEntry {
    std::string name;      // "ModelName" of section "Model"
    std::string file;      // the description file
    int modelNumber = -1;  // "MfgCode" of section "Model"; -1 for the generic panel
    int displayCode = 1;   // "DisplayCode" of section "Display"
    int displayOrder = 0;  // "DisplayOrder" of section "Model"
};

// The models described in a "Panels" folder, by display order and, for
// equal order, by name; empty when the folder cannot be read.
PAVIMOSHELL_EXPORT std::vector<PanelModelEntry> LoadPanelModelList(const std::string& panelsFolder);

class CPanelModelOptionDlg : public CDialog {
public:
    static constexpr const char* kGenericName = "Generic";

    // The models come from the "Panels" folder of the program folder.
    explicit CPanelModelOptionDlg(int displayCode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The model chosen with OK; none for "Generic", no selection or Cancel.
    const std::optional<PanelModelEntry>& GetChosenModel() const { return m_chosen; }

private:
    int m_nDisplayCode;
    std::vector<PanelModelEntry> m_models;
    std::optional<PanelModelEntry> m_chosen;
};
