// The print setup dialog: the template in use (another one of the template
// folder can be chosen), the data sets to print as a tree with check marks,
// the panel pages that page-related tables cover and the printing options.
// It edits the layout view's print selection and tells the view, by
// synchronous messages, to print, preview, load a template or save.
#pragma once

#include <memory>
#include <vector>

#include "reportprintdialog_export.h"
#include "afxui/Controls.h"
#include "afxui/afxwin.h"
#include "reportprint/PrintSelection.h"

class CDeviceInfo;
class CDocument;
class CFieldContainer;
class CReportGraph;
class CStoredSetting;

// Sent to the layout view's window.
constexpr UINT WM_PRINT_SELECTION_DONE = 9744;    // wParam 0; lParam 0 OK, 1 Cancel
constexpr UINT WM_PREVIEW_SELECTION_DONE = 9745;  // the same, for a preview
constexpr UINT WM_PRINT_LOAD_TEMPLATE = 9746;     // wParam the dialog; lParam the file name
constexpr UINT WM_PRINT_PRINTER_CHANGED = 9747;   // wParam the dialog
constexpr UINT WM_PRINT_SAVE_TEMPLATE = 9748;
// The view's answers to the dialog.
constexpr UINT WM_PRINT_TEMPLATE_LOADED = 9488;  // wParam the last report page; lParam below
constexpr UINT WM_PRINT_REFRESH = 9489;
constexpr LPARAM kTemplateLoaded = 0, kTemplateNotLoaded = 1, kTemplateWithoutDataSets = 2;

class REPORTPRINTDIALOG_EXPORT CCommonPrintDlg : public CDialog {
    DECLARE_DYNAMIC(CCommonPrintDlg)

public:
    // Tree pictures.
    enum Image { kNotChecked, kPartlyChecked, kChecked };

    CCommonPrintDlg();
    ~CCommonPrintDlg() override;

    // Set by the layout view before the dialog runs, in this order. None is owned.
    void SetPrintSelection(CPrintSelection* selection) { m_pSelection = selection; }
    void SetClosingMessage(UINT message) { m_nClosingMessage = message; }
    void SetDocument(CDocument* document) { m_pDocument = document; }
    void SetDevice(CDeviceInfo* device) { m_pDevice = device; }
    void SetFieldContainer(CFieldContainer* fields) { m_pFields = fields; }
    // The layout whose remembered check marks OK rewrites.
    void SetReportGraph(CReportGraph* graph) { m_pGraph = graph; }
    // The settings store; the dialog's own one when none is given.
    void SetSettings(CStoredSetting* settings) { m_pSettings = settings; }
    // A run nobody answers: the dialog closes as its OK does, with what it
    // offers, as soon as it is shown.
    void SetAnswerAtOnce(bool atOnce) { m_bAnswerAtOnce = atOnce; }

    // Runs the dialog modally, without a parent, with the main window
    // disabled meanwhile so that nothing else changes the selection.
    INT_PTR Run();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The picture a data set or a sub data set shows.
    static Image ImageOf(const CItemDesc& set);
    static Image ImageOf(const CSubitemDesc& sub) { return sub.m_bChecked ? kChecked : kNotChecked; }
    CTreeCtrl& GetTree() { return m_tree; }

protected:
    void createTree();
    void readOptions();
    void fillTree();
    void showImages();
    void fillTemplateList(bool firstFill);
    void showPageList();
    void showOptions();
    void readControls();
    void storeOptions();
    void rememberCheckStates();
    void closeWith(LPARAM result);
    CStoredSetting& settings();
    LRESULT sendToView(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Acts on a data set's or sub data set's node as a click on its check.
    void toggleNode(HTREEITEM node);
    int checkedCount() const;
    bool refuseLastCheck() const;

    void OnTreeClick(NMHDR* notice, LRESULT* result);
    void OnSelectAll();
    void OnAllPanelPages();
    void OnChosenPanelPages();
    void OnPageListKillFocus();
    void OnTemplateChosen();
    void OnPrinterSetup();
    LRESULT OnTemplateLoaded(WPARAM lastPage, LPARAM result);
    LRESULT OnRefresh(WPARAM, LPARAM);

    CPrintSelection* m_pSelection = nullptr;
    UINT m_nClosingMessage = WM_PRINT_SELECTION_DONE;
    CDocument* m_pDocument = nullptr;
    CDeviceInfo* m_pDevice = nullptr;
    CFieldContainer* m_pFields = nullptr;
    CReportGraph* m_pGraph = nullptr;
    CStoredSetting* m_pSettings = nullptr;
    bool m_bAnswerAtOnce = false;
    std::unique_ptr<CStoredSetting> m_pOwnSettings;

    CString m_strTemplateName;
    CString m_strPageList;
    // 0 all panel pages, 1 the typed list.
    int m_nPanelPagesChoice = 0;
    BOOL m_bNoPageBreaks = TRUE;
    BOOL m_bSuppressCovers = TRUE;
    BOOL m_bHideEmptyTables = TRUE;
    BOOL m_bSaveChanges = FALSE;
    BOOL m_bPanelFont = FALSE;

    CTreeCtrl m_tree;
    HIMAGELIST m_hImages = nullptr;

    DECLARE_MESSAGE_MAP()
};
