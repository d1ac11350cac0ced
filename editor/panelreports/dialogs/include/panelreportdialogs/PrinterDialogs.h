// "Printer Setup" chooses the panel printer's definition and sets its port
// and paper in a report set; "Printer Properties" shows and edits one
// printer definition, the content of a ".prn" file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pavimopanelreportdialogs_export.h"
#include "afxui/CDialog.h"
#include "panelreports/PanelReports.h"

class CPrinterPropDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CPrinterPropDlg(CWnd* parent = nullptr);
    void SetDefinition(CPrinterDef* definition) { m_pDef = definition; }
    // The generic definition is shown, never changed: only Cancel closes it.
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnSequenceChosen();
    void OnSequenceLeft();
    int selectedSlot() const;

    CPrinterDef* m_pDef = nullptr;
    bool m_bReadOnly = false;
};

class PAVIMOPANELREPORTDIALOGS_EXPORT CPrinterSetupDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CPrinterSetupDlg(CWnd* parent = nullptr);
    void SetReportSet(CPanelReports* set) { m_pSet = set; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;

private:
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnHelp();

    void fillPrinterList();
    int addPrinterEntry(const std::string& name, const std::string& path);
    // The file of an entry; empty for the generic definition.
    std::string pathOf(int entry) const;
    void showBaudRate(int index);
    bool askFileName(std::string& name);
    // Writes the file, or says that it could not be written.
    bool writeDefinition(const std::filesystem::path& path, const CPrinterDef& definition);
    // Says that a change to the file could not be made.
    void tellFailure(UINT text, const std::string& path);
    void storePort();

    CPanelReports* m_pSet = nullptr;
    std::vector<std::string> m_paths;  // entry data - 1 indexes it
};

// The baud rates of the panel printer port by index.
const char* PanelPrinterBaudRate(int index);
