// The "Reports" dialog: a tree with the root "Reports" and one item per
// report on the left, the report property sheet on the right showing the
// report chosen in the tree. It edits a report set; its caller builds the
// new report image after OK and reads the numbers of the deleted reports.
#pragma once

#include <memory>
#include <vector>

#include "pavimopanelreportdialogs_export.h"
#include "afxui/CDialog.h"
#include "afxui/Controls.h"
#include "controls/CTextToolBarCtrl.h"
#include "panelreportdialogs/ReportPages.h"

class PAVIMOPANELREPORTDIALOGS_EXPORT CReportTreeDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CReportTreeDlg(ReportSheetContext& context, CWnd* parent = nullptr);
    ~CReportTreeDlg() override;
    // 1-based numbers of the reports deleted, in order of deletion.
    const std::vector<int>& DeletedReports() const { return m_deleted; }
    CReportProperties* GetSheet() const { return m_pSheet.get(); }
    // The language button's tool bar (identifier 131).
    CTextToolBarCtrl& GetToolBar() { return m_toolBar; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnNew();
    void OnDelete();
    void OnHelp();
    void OnSelectLanguage();
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);
    void createToolBar();

    HTREEITEM addReportItem(CReport* report);
    CReport* reportOf(HTREEITEM item) const;
    int indexOf(HTREEITEM item) const;
    HTREEITEM itemAt(int index) const;
    void showSelected();
    void showContextMenu();
    void takeSheetSettings();
    void rebuildOrder();
    int newReportNumber() const;

    ReportSheetContext& m_context;
    CTreeCtrl m_tree;
    CTextToolBarCtrl m_toolBar;
    HTREEITEM m_root = nullptr;
    std::unique_ptr<CReportProperties> m_pSheet;
    std::vector<int> m_deleted;
};
