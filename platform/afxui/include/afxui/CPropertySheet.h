// Property sheets: a tab control over pages that are child dialogs, with the
// OK, Cancel, Apply and Help buttons below them (a sheet made as a child
// window has no buttons). Pages are made when first shown; they can be added
// and removed while the sheet runs.
#pragma once

#include <vector>

#include "afxui/CDialog.h"
#include "afxui/Controls.h"
#include "platform_afxui_export.h"

// Ids of a sheet's own controls.
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define IDHELP 9
#define WM_COMMANDHELP 0x0365

// Sheet header flags that the sheets here follow.
#define PSH_PROPTITLE 0x00000001   // "Properties" follows the caption in the title
#define PSH_WIZARD 0x00000020      // Back, Next, Finish and Cancel instead of tabs
#define PSH_NOAPPLYNOW 0x00000080  // no Apply button
#define PSH_HASHELP 0x00000200     // a Help button after the others
#define PSH_WIZARD97 0x01000000    // a wizard with a header band naming the page's step

// The buttons a wizard page asks for.
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008
// The area a wizard's pages are shown in.
#define AFX_IDC_WIZARD_PAGE_AREA 0x3026
// The header band of a Wizard97 sheet: the page's title and subtitle.
#define AFX_IDC_WIZARD_HEADER_TITLE 0x3027
#define AFX_IDC_WIZARD_HEADER_SUBTITLE 0x3028

class CPropertySheet;

class PLATFORM_AFXUI_EXPORT CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    // A page of a Wizard97 sheet, whose header band shows the two strings.
    CPropertyPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId);

    // Virtual operations of pages, in their order.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    void OnOK() override;
    void OnCancel() override;
    // Enables the sheet's Apply button.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_bChanged; }
    // The tab's text: the title given, else the caption string, else the
    // template's caption.
    CString GetCaption() const;
    // Gives the tab a text of its own; set before the sheet shows the page.
    void SetTabTitle(LPCSTR title) { m_strTabTitle = title ? title : ""; }
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // The texts of a Wizard97 sheet's header band while the page shows.
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

protected:
    friend class CPropertySheet;
    // Makes the page's window inside the sheet.
    BOOL CreatePage(CPropertySheet* sheet);

    UINT m_nCaptionId = 0;
    CString m_strTabTitle;
    BOOL m_bChanged = FALSE;
    CPropertySheet* m_pSheet = nullptr;

    DECLARE_MESSAGE_MAP()
};

class PLATFORM_AFXUI_EXPORT CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)

public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() const;
    // With PSH_PROPTITLE as the style the title is the text and "Properties".
    void SetTitle(LPCSTR title, UINT style = 0);

    // A wizard shows one page at a time with Back, Next (or Finish) and
    // Cancel; a page's OnWizardBack and OnWizardNext answer 0 for the
    // neighbouring page, -1 to stay, or the template id of the page to show.
    // Finish ends the sheet with ID_WIZFINISH when the page's OnWizardFinish
    // agrees.
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard97() const { return IsWizard() && (m_psh.dwFlags & PSH_WIZARD97) != 0; }
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD flags);

    // Modal, or a child window of the parent (no buttons).
    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    virtual void BuildPropPageArray() {}
    // Ctrl+Tab and Ctrl+Page Down show the next page (with Shift the
    // previous), Ctrl+Page Up the previous one.
    BOOL PreTranslateMessage(MSG* message) override;

    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    // The display area of the pages, in the sheet's client coordinates.
    CRect GetPageRect() const;

    // The header flags (PSH_...), read when the sheet is made.
    struct SheetHeader {
        DWORD dwFlags = 0;
    } m_psh;

protected:
    void OnOK();
    void OnCancel();
    void OnApplyNow();
    void OnHelp();
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    // Shows the page a wizard page's answer names, counting from the active
    // page by `step` for 0.
    void followWizardAnswer(LRESULT answer, int step);
    void OnTabChanging(NMHDR* header, LRESULT* result);
    void OnTabChanged(NMHDR* header, LRESULT* result);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    std::vector<BYTE> sheetTemplate(bool child) const;
    std::vector<BYTE> wizardTemplate(short pageCx, short pageCy) const;
    void placePage(CPropertyPage* page) const;
    // The title bar's text: the caption, followed by "Properties" when the
    // header asks for a properties title.
    CString windowTitle() const;
    static INT_PTR CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    int m_nActive = -1;
    UINT m_nStartPage = 0;
    bool m_bModeless = false;

    DECLARE_MESSAGE_MAP()
};
