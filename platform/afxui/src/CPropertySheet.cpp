/*
 * Builds tabbed property sheets and wizards as dialogs whose templates are put together in memory,
 * sized by the largest page. A sheet holds plain pointers to its pages and never deletes them; a
 * page's window is created when the page is first activated. SetActivePage is the central path:
 * tabs, wizard buttons and keys all end there, and the page being left can refuse. OK, Cancel and
 * Apply then walk the pages that have windows. A modeless sheet runs the same handlers but isn't
 * closed by them.
 */
#include "afxui/CPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "DialogKeys.h"
#include "DialogTemplateBytes.h"
#include "ModalOwner.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// Layout of a sheet in dialog units.
constexpr short kMargin = 7;
// Room the tab control needs beyond its page: a 200 by 120 page gives a tab control of 204 by 138,
// the height taking both the tab row and the frame.
constexpr short kTabRow = 14;
constexpr short kTabFrame = 4;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 6;
// The header band of a Wizard97 sheet: its title line, its subtitle line.
constexpr short kHeaderHeight = 36;
constexpr short kHeaderLine = 10;

CString stringOfChain(UINT id) {
    // Longer strings are cut to fit the buffer; it starts zeroed, so a load that writes nothing
    // gives an empty string.
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return CString(text);
}

// The size of the largest page, in dialog units.
void largestPage(const std::vector<CPropertyPage*>& pages, short& cx, short& cy) {
    cx = 0;
    cy = 0;
    for (CPropertyPage* page : pages) {
        afxui::TemplateHead head;
        // A page whose template can't be read doesn't count towards the size.
        if (!afxui::readTemplateHead(afxui::loadTemplate(MAKEINTRESOURCE(page->GetTemplateId()), nullptr), head)) continue;
        cx = std::max(cx, head.cx);
        cy = std::max(cy, head.cy);
    }
    // Reached with no pages or no readable template; the sheet still gets a usable page area.
    if (cx == 0) cx = 200;
    if (cy == 0) cy = 120;
}

}  // namespace

// --- pages -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nCaptionId(captionId) {}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : CDialog(templateId), m_strHeaderTitle(stringOfChain(headerTitleId)),
      m_strHeaderSubTitle(stringOfChain(headerSubTitleId)), m_nCaptionId(captionId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// Moves the controls' values into the page's members; a FALSE from that exchange keeps the page
// active, and OK and Apply stop on it too.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Accepting a page goes through OnOK, which clears the changed flag here and leaves the window
// alone, since a page is a child of the sheet and doesn't end it.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::OnOK() { m_bChanged = FALSE; }

void CPropertyPage::OnCancel() {}

// Apply stays enabled as long as one page of the sheet is modified, so clearing this page's flag
// doesn't grey the button while another page still has changes. Before the sheet has a window only
// the flag is stored.
void CPropertyPage::SetModified(BOOL changed) {
    m_bChanged = changed;
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr) return;
    bool any = false;
    for (int i = 0; i < m_pSheet->GetPageCount(); ++i) any = any || m_pSheet->GetPage(i)->IsModified();
    ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, ID_APPLY_NOW), any);
}

// The first non-empty source wins: the explicit tab title, then the string resource, then the
// caption in the page's template.
CString CPropertyPage::GetCaption() const {
    if (!m_strTabTitle.IsEmpty()) return m_strTabTitle;
    if (m_nCaptionId != 0) {
        const CString caption = stringOfChain(m_nCaptionId);
        if (!caption.IsEmpty()) return caption;
    }
    afxui::TemplateHead head;
    afxui::readTemplateHead(afxui::loadTemplate(m_lpszTemplateName, nullptr), head);
    return CString(head.caption.c_str());
}

// The page's template becomes a child dialog of the sheet, whatever style it has.
BOOL CPropertyPage::CreatePage(CPropertySheet* sheet) {
    m_pSheet = sheet;
    HINSTANCE module = nullptr;
    std::vector<BYTE> bytes = afxui::loadTemplate(m_lpszTemplateName, &module);
    afxui::TemplateHead head;
    if (!afxui::readTemplateHead(bytes, head)) return FALSE;
    // A page template may be written as a popup with a caption. Those bits would make it a window
    // of its own inside the sheet, so they go and WS_CHILD comes in. WS_VISIBLE goes too, because
    // SetActivePage shows the page only after it has been placed and told that it is active.
    const DWORD removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE;
    const DWORD style = (head.style & ~removed) | WS_CHILD | DS_CONTROL;
    // The style is patched in the loaded copy of the template, at the offset the head reader
    // found, and copied bytewise so that the offset needs no alignment.
    std::memcpy(bytes.data() + head.styleOffset, &style, sizeof style);
    DWORD exStyle = 0;
    std::memcpy(&exStyle, bytes.data() + head.exStyleOffset, sizeof exStyle);
    // With this style and DS_CONTROL, the Tab key moves from the sheet's controls into the page's
    // and back.
    exStyle |= WS_EX_CONTROLPARENT;
    std::memcpy(bytes.data() + head.exStyleOffset, &exStyle, sizeof exStyle);
    // The hook has to be in place just around the creation and taken off straight after it, also
    // when it fails, so that it doesn't apply to a later window.
    AfxHookWindowCreate(this);
    const HWND window = ::CreateDialogIndirectParam(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                                    sheet->m_hWnd, &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return window != nullptr;
}

// --- sheets ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(IDHELP, OnHelp)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_strCaption(stringOfChain(captionId)), m_pParentWnd(parent), m_nStartPage(selectPage) {}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption ? caption : ""), m_pParentWnd(parent), m_nStartPage(selectPage) {}

// Only a modeless sheet can still have its window here by design; DoModal detaches its own before
// it returns. The pages are left to their owner.
CPropertySheet::~CPropertySheet() {
    if (m_hWnd != nullptr && m_bModeless) ::DestroyWindow(m_hWnd);
}

void CPropertySheet::SetTitle(LPCSTR title, UINT style) {
    m_strCaption = title ? title : "";
    // Replaces just the PSH_PROPTITLE bit, so a call without it also takes the added word away
    // again; the other header flags are kept.
    m_psh.dwFlags = (m_psh.dwFlags & ~static_cast<DWORD>(PSH_PROPTITLE)) | (style & PSH_PROPTITLE);
    if (m_hWnd != nullptr) SetWindowText(windowTitle());
}

// With PSH_PROPTITLE the caption "Printer" becomes "Printer Properties".
CString CPropertySheet::windowTitle() const {
    if ((m_psh.dwFlags & PSH_PROPTITLE) == 0) return m_strCaption;
    // An empty caption leaves the word alone, without a space before it.
    if (m_strCaption.IsEmpty()) return CString("Properties");
    return m_strCaption + " Properties";
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const {
    const HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    CWnd* object = CWnd::FromHandlePermanent(tab);
    if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CTabCtrl))) return static_cast<CTabCtrl*>(object);
    // A plain handle object, never registered, for a tab nobody subclassed.
    static CTabCtrl proxy;
    // One object serves all sheets, and each call points it at the tab control asked for. Use the
    // returned pointer at once and don't keep it across another call.
    proxy.m_hWnd = tab;
    return tab != nullptr ? &proxy : nullptr;
}

// The page must outlive its place in the sheet, as only the pointer is stored. On a sheet that is
// already open the page gets its tab at once, and it is activated if no page was active.
void CPropertySheet::AddPage(CPropertyPage* page) {
    if (page == nullptr) return;
    m_pages.push_back(page);
    page->m_pSheet = this;
    if (m_hWnd == nullptr) return;
    TCITEM item{};
    item.mask = TCIF_TEXT;
    const CString caption = page->GetCaption();
    item.pszText = const_cast<LPSTR>(caption.GetString());
    ::SendDlgItemMessage(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_INSERTITEM, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    if (m_nActive < 0) SetActivePage(0);
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

// An index out of range, or a page that isn't in the sheet (index -1), changes nothing. The page's
// window is destroyed, but not the page object.
void CPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (page == nullptr) return;
    if (page->m_hWnd != nullptr) page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (m_hWnd == nullptr) return;
    ::SendDlgItemMessage(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    // The active page moves down one place without being left: with page 2 active, removing page 0
    // makes the active index 1, and the tab selection follows.
    if (index < m_nActive) {
        --m_nActive;
        ::SendDlgItemMessage(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(m_nActive), 0);
    } else if (index == m_nActive) {
        // The active page is gone, so the index is cleared first; otherwise SetActivePage would
        // take the page that moved into this place for the active one and return early. Removing
        // the last of three pages activates index 1, as min(2, 1) is 1.
        m_nActive = -1;
        if (!m_pages.empty()) SetActivePage(std::min(index, GetPageCount() - 1));
    }
}

CRect CPropertySheet::GetPageRect() const {
    const HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    CRect rect;
    // A wizard has no tab control; an invisible static control in its template marks where pages
    // go.
    if (const HWND area = ::GetDlgItem(m_hWnd, AFX_IDC_WIZARD_PAGE_AREA); area != nullptr) {
        ::GetWindowRect(area, &rect);
        ScreenToClient(&rect);
        return rect;
    }
    if (tab == nullptr) {
        GetClientRect(&rect);
        return rect;
    }
    ::GetWindowRect(tab, &rect);
    // The window rectangle comes in screen coordinates and pages are placed in the sheet's client
    // area. TCM_ADJUSTRECT with FALSE then shrinks the tab's rectangle to the part below its tabs.
    ScreenToClient(&rect);
    ::SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect)));
    return rect;
}

void CPropertySheet::placePage(CPropertyPage* page) const {
    const CRect rect = GetPageRect();
    ::SetWindowPos(page->m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

// Returns FALSE if the index is out of range, the current page refuses to go or the new page can't
// be created. Before the sheet has a window the index is only noted as the start page.
BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    if (next == nullptr) return FALSE;
    if (m_hWnd == nullptr) {
        m_nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == m_nActive) return TRUE;
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && current->m_hWnd != nullptr) {
        if (!current->OnKillActive()) return FALSE;
        // OnKillActive is the page's own code and may have destroyed its window, so the handle is
        // checked again.
        if (current->m_hWnd != nullptr) current->ShowWindow(SW_HIDE);
        // The page that was left may have replaced pages of the sheet.
        next = GetPage(index);
        if (next == nullptr) return FALSE;
    }
    // The window is made on the first visit and kept after that. Pages never visited have none,
    // which is how OK, Cancel and Apply know to pass over them.
    if (next->m_hWnd == nullptr && !next->CreatePage(this)) return FALSE;
    placePage(next);
    if (IsWizard97()) {
        ::SetDlgItemText(m_hWnd, AFX_IDC_WIZARD_HEADER_TITLE, next->m_strHeaderTitle.GetString());
        ::SetDlgItemText(m_hWnd, AFX_IDC_WIZARD_HEADER_SUBTITLE, next->m_strHeaderSubTitle.GetString());
    }
    // Set before OnSetActive, so that the page's code already finds itself active, for instance
    // when it sets the wizard buttons. TCM_SETCURSEL sends no change notification, so this doesn't
    // come back through OnTabChanging.
    m_nActive = index;
    ::SendDlgItemMessage(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    return TRUE;
}

// Sizes are in dialog units, so they scale with the dialog's font. A child sheet is just the tab
// control with no buttons, and this is decided before the wizard case.
std::vector<BYTE> CPropertySheet::sheetTemplate(bool child) const {
    short pageCx = 0, pageCy = 0;
    largestPage(m_pages, pageCx, pageCy);
    const short tabCx = static_cast<short>(pageCx + kTabFrame);
    const short tabCy = static_cast<short>(pageCy + kTabRow + kTabFrame);
    std::vector<afxui::TemplateItem> items;
    const DWORD tabStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    if (child) {
        items.push_back({tabStyle, 0, 0, tabCx, tabCy, AFX_IDC_TAB_CONTROL, WC_TABCONTROL, ""});
        return afxui::buildTemplate(WS_CHILD | DS_CONTROL, WS_EX_CONTROLPARENT, tabCx, tabCy, "", items);
    }
    if (IsWizard()) return wizardTemplate(pageCx, pageCy);
    items.push_back({tabStyle, kMargin, kMargin, tabCx, tabCy, AFX_IDC_TAB_CONTROL, WC_TABCONTROL, ""});
    const short cx = static_cast<short>(tabCx + 2 * kMargin);
    const short buttonsY = static_cast<short>(kMargin + tabCy + kMargin);
    const short cy = static_cast<short>(buttonsY + kButtonHeight + kMargin);
    // OK, Cancel, Apply unless the header leaves it out, and Help when the
    // header asks for it, right-aligned.
    struct Button {
        WORD id;
        const char* text;
        DWORD style;
    };
    std::vector<Button> buttons{{IDOK, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE},
                                {IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_VISIBLE}};
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0)
        buttons.push_back({ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED});
    if ((m_psh.dwFlags & PSH_HASHELP) != 0) buttons.push_back({IDHELP, "Help", BS_PUSHBUTTON | WS_VISIBLE});
    const int shown = static_cast<int>(buttons.size());
    // The row is measured from the right margin. For a 200 by 120 page the sheet is 218 wide, and
    // three buttons start at 218 - 7 - 150 - 12 = 49, then 105 and 161, the last ending at 211.
    short x = static_cast<short>(cx - kMargin - shown * kButtonWidth - (shown - 1) * kButtonGap);
    for (const Button& b : buttons) {
        items.push_back({static_cast<DWORD>(WS_CHILD | WS_TABSTOP | b.style), x, buttonsY, kButtonWidth, kButtonHeight,
                         b.id, "Button", b.text});
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }
    return afxui::buildTemplate(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTROLPARENT, cx, cy,
                                windowTitle().GetString(), items);
}

// The page area above an etched line, then Back, Next (Finish in its place
// when asked for) and Cancel.
std::vector<BYTE> CPropertySheet::wizardTemplate(short pageCx, short pageCy) const {
    // For a 200 by 120 page without a header band, the page starts at 7, the line lies at 134, the
    // buttons at 141, and the sheet is 214 by 162. The Wizard97 band moves the page to 43 and
    // makes the sheet 198 high.
    std::vector<afxui::TemplateItem> items;
    const short cx = static_cast<short>(pageCx + 2 * kMargin);
    // A Wizard97 sheet names the page's step in a white band above it.
    short pageY = kMargin;
    if (IsWizard97()) {
        items.push_back({WS_CHILD | WS_VISIBLE | SS_WHITERECT, 0, 0, cx, kHeaderHeight, 0xFFFF, "Static", ""});
        items.push_back({WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin, kMargin, static_cast<short>(cx - 2 * kMargin),
                         kHeaderLine, AFX_IDC_WIZARD_HEADER_TITLE, "Static", ""});
        items.push_back({WS_CHILD | WS_VISIBLE | SS_LEFT, static_cast<short>(2 * kMargin),
                         static_cast<short>(kMargin + kHeaderLine + 2), static_cast<short>(cx - 3 * kMargin),
                         kHeaderLine, AFX_IDC_WIZARD_HEADER_SUBTITLE, "Static", ""});
        items.push_back({WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, kHeaderHeight, cx, 1, 0xFFFF, "Static", ""});
        pageY = static_cast<short>(kHeaderHeight + kMargin);
    }
    // Not visible: it only reserves the rectangle that GetPageRect reads back.
    items.push_back({WS_CHILD, kMargin, pageY, pageCx, pageCy, AFX_IDC_WIZARD_PAGE_AREA, "Static", ""});
    const short lineY = static_cast<short>(pageY + pageCy + kMargin);
    items.push_back({WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, lineY, cx, 1, 0xFFFF, "Static", ""});
    const short buttonsY = static_cast<short>(lineY + kMargin);
    const short cy = static_cast<short>(buttonsY + kButtonHeight + kMargin);
    const short cancelX = static_cast<short>(cx - kMargin - kButtonWidth);
    const short nextX = static_cast<short>(cancelX - kButtonGap - kButtonWidth);
    const short backX = static_cast<short>(nextX - kButtonWidth);
    const DWORD button = WS_CHILD | WS_TABSTOP | WS_VISIBLE;
    items.push_back({button | BS_PUSHBUTTON, backX, buttonsY, kButtonWidth, kButtonHeight, ID_WIZBACK, "Button", "< &Back"});
    items.push_back({button | BS_DEFPUSHBUTTON, nextX, buttonsY, kButtonWidth, kButtonHeight, ID_WIZNEXT, "Button", "&Next >"});
    // Finish lies exactly on Next and starts hidden; SetWizardButtons shows one of the two at a
    // time.
    items.push_back({WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, nextX, buttonsY, kButtonWidth, kButtonHeight, ID_WIZFINISH,
                     "Button", "Finish"});
    items.push_back({button | BS_PUSHBUTTON, cancelX, buttonsY, kButtonWidth, kButtonHeight, IDCANCEL, "Button", "Cancel"});
    return afxui::buildTemplate(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTROLPARENT, cx, cy,
                                windowTitle().GetString(), items);
}

// The flags describe the whole row: a button not named is disabled, not left as it was. Either
// finish flag puts Finish in Next's place, and PSWIZB_DISABLEDFINISH alone shows it greyed.
// Without a window the call is dropped and not remembered, so pages call it from OnSetActive or
// later.
void CPropertySheet::SetWizardButtons(DWORD flags) {
    if (m_hWnd == nullptr) return;
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZBACK), (flags & PSWIZB_BACK) != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), (flags & PSWIZB_NEXT) != 0);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), finish ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), finish ? SW_SHOW : SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), (flags & PSWIZB_FINISH) != 0);
}

// A page answers 0 to move by the step, -1 to stay, or the template id of the page to go to. With
// page 1 active, a 0 from Next leads to page 2.
void CPropertySheet::followWizardAnswer(LRESULT answer, int step) {
    if (answer == -1) return;
    int target = m_nActive + step;
    if (answer != 0) {
        // An id that no page has leaves -1, which SetActivePage refuses, so the wizard stays put;
        // a step past either end is refused in the same way. If two pages share a template, the
        // later one is taken.
        target = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (static_cast<LRESULT>(m_pages[static_cast<std::size_t>(i)]->GetTemplateId()) == answer) target = i;
    }
    SetActivePage(target);
}

void CPropertySheet::OnWizardBack() {
    // A command can arrive without a click on the button, so its enabled state is checked here as
    // well.
    if (CPropertyPage* current = GetActivePage(); current != nullptr && ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_WIZBACK)))
        followWizardAnswer(current->OnWizardBack(), -1);
}

void CPropertySheet::OnWizardNext() {
    if (CPropertyPage* current = GetActivePage(); current != nullptr && ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_WIZNEXT)))
        followWizardAnswer(current->OnWizardNext(), 1);
}

void CPropertySheet::OnWizardFinish() {
    CPropertyPage* current = GetActivePage();
    if (current == nullptr || !::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_WIZFINISH))) return;
    // The page's OnWizardFinish alone decides; neither OnKillActive nor OnApply is run on this
    // path. A modeless wizard stays open for its creator to close.
    if (current->OnWizardFinish() && !m_bModeless) EndDialog(ID_WIZFINISH);
}

// The object's address comes as the creation parameter, and the window is attached to it before
// OnInitDialog uses m_hWnd.
INT_PTR CALLBACK CPropertySheet::SheetProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* sheet = reinterpret_cast<CPropertySheet*>(lParam);
    if (sheet == nullptr || !sheet->AttachDialogWindow(window)) return TRUE;
    return sheet->OnInitDialog();
}

INT_PTR CPropertySheet::DoModal() {
    m_bModeless = false;
    // Has to come before the template is built, which reads the page list and the header flags to
    // size the sheet and choose its buttons.
    BuildPropPageArray();
    const std::vector<BYTE> bytes = sheetTemplate(false);
    const HWND owner = afxui::modalOwner(AfxHwndOf(m_pParentWnd));
    EnterModalLoop();
    AfxHookWindowCreate(this);
    const INT_PTR result = ::DialogBoxIndirectParam(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                                    owner, &SheetProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    LeaveModalLoop();
    // If the object still holds the handle of the ended dialog, it is let go, and the active index
    // is reset, so the same sheet can be run again.
    if (m_hWnd != nullptr) {
        m_pfnSuper = nullptr;
        Detach();
    }
    m_nActive = -1;
    return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    m_bModeless = true;
    m_pParentWnd = parent;
    BuildPropPageArray();
    const bool child = (style & WS_CHILD) != 0;
    std::vector<BYTE> bytes = sheetTemplate(child);
    afxui::TemplateHead head;
    afxui::readTemplateHead(bytes, head);
    // The caller's style is added to the template's, except WS_VISIBLE: the sheet is shown at the
    // end, once its tabs and first page are in place. The extended style isn't merged; the
    // caller's replaces the template's.
    const DWORD merged = head.style | (style & ~WS_VISIBLE);
    std::memcpy(bytes.data() + head.styleOffset, &merged, sizeof merged);
    std::memcpy(bytes.data() + head.exStyleOffset, &exStyle, sizeof exStyle);
    AfxHookWindowCreate(this);
    const HWND window = ::CreateDialogIndirectParam(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                                    AfxHwndOf(parent), &SheetProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (window == nullptr) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
    const HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    // Only the tabs are made for all pages here, in page order, so that a tab's index is also its
    // page's index. In a wizard there is no tab control and the messages go nowhere.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->m_pSheet = this;
        const CString caption = m_pages[i]->GetCaption();
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(caption.GetString());
        ::SendMessage(tab, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }
    m_nActive = -1;
    // A start page beyond the end becomes the last one: 9 with three pages gives 2.
    if (!m_pages.empty()) SetActivePage(std::min(static_cast<int>(m_nStartPage), GetPageCount() - 1));
    return TRUE;
}

// TRUE in the result makes the tab control keep its present tab. This is where the old page is
// asked when the user clicks a tab; OnTabChanged doesn't ask again.
void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result) {
    CPropertyPage* current = GetActivePage();
    *result = (current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive()) ? TRUE : FALSE;
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* result) {
    const int chosen = static_cast<int>(::SendDlgItemMessage(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_GETCURSEL, 0, 0));
    // The old page already agreed to go when the change was asked for.
    if (CPropertyPage* current = GetActivePage(); current != nullptr && current->m_hWnd != nullptr)
        current->ShowWindow(SW_HIDE);
    // With no active page set, SetActivePage skips the leaving step and so doesn't call
    // OnKillActive a second time.
    m_nActive = -1;
    SetActivePage(chosen);
    *result = 0;
}

// The active page is checked first, then each page with a window applies in order, modified or
// not. A refusal keeps the sheet open, but the pages before it have already applied.
void CPropertySheet::OnOK() {
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive()) return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr && !page->OnApply()) return;
    }
    if (!m_bModeless) EndDialog(IDOK);
}

// Only the active page can refuse; after that each page that has a window is told to reset.
void CPropertySheet::OnCancel() {
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && current->m_hWnd != nullptr && !current->OnQueryCancel()) return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr) page->OnReset();
    }
    if (!m_bModeless) EndDialog(IDCANCEL);
}

// Unlike OK, this passes over pages that aren't modified. The button is greyed only when no page
// has refused, so after a refusal it can be pressed again.
void CPropertySheet::OnApplyNow() {
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive()) return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr && page->IsModified() && !page->OnApply()) return;
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
}

void CPropertySheet::OnHelp() {
    if (CPropertyPage* current = GetActivePage(); current != nullptr && current->m_hWnd != nullptr)
        current->SendMessage(WM_COMMANDHELP, 0, 0);
}

// TRUE marks the help request as handled, so it ends at the sheet.
LRESULT CPropertySheet::OnCommandHelp(WPARAM, LPARAM) { return TRUE; }

BOOL CPropertySheet::PreTranslateMessage(MSG* message) {
    // Ctrl with Tab, PgDn or PgUp turns the pages; the other keys are the dialog's.
    const WPARAM key = message->wParam;
    const bool turns = message->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetPageCount() >= 2 &&
                       (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR);
    if (!turns) return afxui::preTranslateDialogKey(m_hWnd, message) ? TRUE : FALSE;
    // PgUp goes back, and so does Shift with either of the other keys.
    const bool back = key == VK_PRIOR || GetKeyState(VK_SHIFT) < 0;
    const int count = GetPageCount();
    // Adding count - 1 steps back without a negative remainder: with four pages, back from 0 gives
    // 3 % 4 = 3, and forward from 3 gives 4 % 4 = 0. The key is used up even if the current page
    // refuses to go.
    SetActivePage((m_nActive + (back ? count - 1 : 1)) % count);
    return TRUE;
}
