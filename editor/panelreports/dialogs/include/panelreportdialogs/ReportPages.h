// The report property sheet: which panel pages a report prints and how
// (General), its header and footer fields, and its print settings
// (Advanced). It lives inside the "Reports" dialog and shows the report set's
// current report; "Panel page Property" edits one print record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afxui/CDialog.h"
#include "afxui/CPropertySheet.h"
#include "panelreportdialogs/HListBox.h"
#include "panelreports/PanelReports.h"

// What the pages show besides the report: the project's page names (page 1
// first) and the panel's text rows.
struct ReportSheetContext {
    CPanelReports* set = nullptr;
    std::vector<std::string> pageNames;
    int panelRows = 16;
    int language = 0;  // the display language of the tree and the pages
    std::vector<std::string> languageNames;
};

class CRepRecProperty : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CRepRecProperty(CPrintRecord& record, const CReport& report, const ReportSheetContext& context,
                    CWnd* parent = nullptr);
    bool ApplyToAll() const { return m_bApplyToAll; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The first rule the record breaks, as a message and the box to fix; 0
    // when it passes.
    UINT firstFault(const CPrintRecord& record, int& focus) const;

    CPrintRecord& m_record;
    const CReport& m_report;
    const ReportSheetContext& m_context;
    bool m_bApplyToAll = false;
};

class CReportPage : public CPropertyPage {
public:
    CReportPage(UINT templateId, ReportSheetContext& context) : CPropertyPage(templateId), m_context(context) {}
    virtual void LoadReport() = 0;
    virtual void SaveReport() {}

protected:
    CReport* report() const { return m_context.set->current; }
    ReportSheetContext& m_context;
};

class CRepPropGeneral : public CReportPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CRepPropGeneral(ReportSheetContext& context) : CReportPage(360, context) {}
    void LoadReport() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnAdd();
    void OnRemove();
    void OnAddAll();
    void OnRemoveAll();
    void OnProperties();
    void OnMarginLeft(int id);
    void OnTop() { OnMarginLeft(2069); }
    void OnBottom() { OnMarginLeft(2072); }
    void OnLeft() { OnMarginLeft(2060); }
    void OnRight() { OnMarginLeft(2065); }
    void addRecord(int page);
    void updateButtons();

    CHListBox m_projectPages;
    CHListBox m_reportPages;
};

class CRepPropHeader : public CReportPage {
    DECLARE_MESSAGE_MAP()

public:
    // kind 1 the header, 2 the footer.
    CRepPropHeader(ReportSheetContext& context, int kind) : CReportPage(361, context), m_nKind(kind) {}
    void LoadReport() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CHFSection& section() const;
    CHFSection& other() const;
    CHFRecord* field() const;
    void refreshField();
    void OnFieldChosen() { refreshField(); }
    void OnAdd();
    void OnDelete();
    void OnTypeChosen();
    void OnAlignChosen();
    void OnRowLeft();
    void OnColumnLeft();
    void OnArgumentChanged();

    int m_nKind;
    bool m_bRefreshing = false;
};

class CRepPropAdvanced : public CReportPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CRepPropAdvanced(ReportSheetContext& context) : CReportPage(362, context) {}
    void LoadReport() override;
    void SaveReport() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnAttributeChosen();
    void OnStyle(int style);
    void OnStyleNone() { OnStyle(0); }
    void OnStyleBold() { OnStyle(1); }
    void OnStyleItalic() { OnStyle(2); }
    void OnStyleUnderline() { OnStyle(3); }
    void OnSeparatorLeft();
};

class CReportProperties : public CPropertySheet {
public:
    explicit CReportProperties(ReportSheetContext& context);
    void LoadReport();
    void SaveReport();
    bool IsHeaderActive() const { return GetActiveIndex() == 1; }
    bool IsFooterActive() const { return GetActiveIndex() == 2; }

private:
    CRepPropGeneral m_general;
    CRepPropHeader m_header;
    CRepPropHeader m_footer;
    CRepPropAdvanced m_advanced;
};
