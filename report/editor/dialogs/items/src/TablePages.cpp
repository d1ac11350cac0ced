/*
 * Holds four option pages whose results stay in the page members for the code that opened the
 * sheet: check mark styles, cross reference sorting, thumbnail layout and special pages. Values
 * reach the controls when a page opens and return through data exchange, or through the button
 * scan in OnOK for the check marks. The thumbnail page keeps at least one page set chosen, and the
 * special pages page uses the loaded project to decide which boxes are available.
 */
#include "reportitemdialogs/TablePages.h"

#include "ItemDialogSupport.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CChechMarksPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CCrossRefPropDlg, CPropertyPage)
IMPLEMENT_DYNAMIC(CDraftViewPropertiesPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CSpecialMirPGPage, CPropertyPage)

namespace {

constexpr int kMarkStyles = 4;
// The position in this array and the next is the style number, which is also passed to the symbol
// bitmap lookup.
constexpr UINT kYesButtons[kMarkStyles] = {IDC_YES_MARK_1, IDC_YES_MARK_2, IDC_YES_MARK_3, IDC_YES_MARK_4};
constexpr UINT kNoButtons[kMarkStyles] = {IDC_NO_MARK_1, IDC_NO_MARK_2, IDC_NO_MARK_3, IDC_NO_MARK_4};
// The boxes of special pages 1 to 9; page n is bit n - 1 of the project's mask.
constexpr UINT kSpecialBoxes[CSpecialMirPGPage::kSpecialPageCount] = {
    IDC_SPECIAL_DATA_ENTRY,      IDC_SPECIAL_COMMAND_MENU, IDC_SPECIAL_SYSTEM, IDC_SPECIAL_PASSWORDS,
    IDC_SPECIAL_DIRECT_ACCESS,   IDC_SPECIAL_PAGE_SELECTION, IDC_SPECIAL_TIME_DATE, IDC_SPECIAL_ALARMS,
    IDC_SPECIAL_EVENTS};

// Returns the first checked button's index, or the given fallback when none is checked, so a
// stored style survives an unset group.
int checkedIndex(const CWnd& page, const UINT (&buttons)[kMarkStyles], int otherwise) {
    for (int k = 0; k < kMarkStyles; ++k)
        if (IsControlChecked(page, buttons[k])) return k;
    return otherwise;
}

// Keeps a stored style within the button arrays: 2 stays 2, while 7 or -1 becomes 0.
int validStyle(int style) { return style >= 0 && style < kMarkStyles ? style : 0; }

}  // namespace

// Check marks.

CChechMarksPage::CChechMarksPage() : CPropertyPage(IDD_CHECK_MARKS), m_pPictures(std::make_unique<PictureSet>()) {}

CChechMarksPage::~CChechMarksPage() = default;

BOOL CChechMarksPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int k = 0; k < kMarkStyles; ++k) {
        m_pPictures->Show(*this, kYesButtons[k], GetYesSymbolBitmap(k));
        m_pPictures->Show(*this, kNoButtons[k], GetNoSymbolBitmap(k));
        CheckControl(*this, kYesButtons[k], k == validStyle(m_nYesStyle));
        CheckControl(*this, kNoButtons[k], k == validStyle(m_nNoStyle));
    }
    return TRUE;
}

// Reads the buttons directly, as this page has no data exchange of its own for the styles.
void CChechMarksPage::OnOK() {
    m_nYesStyle = checkedIndex(*this, kYesButtons, m_nYesStyle);
    m_nNoStyle = checkedIndex(*this, kNoButtons, m_nNoStyle);
    CPropertyPage::OnOK();
}

// Cross reference layout.

CCrossRefPropDlg::CCrossRefPropDlg() : CPropertyPage(IDD_CROSS_REFERENCE_LAYOUT) {}

void CCrossRefPropDlg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    // The sort option is transferred by data exchange alone, so the page needs no handlers of its
    // own.
    DDX_Check(exchange, IDC_SORT_BY_NAME, m_bSortByName);
}

// Thumbnails view.

BEGIN_MESSAGE_MAP(CDraftViewPropertiesPage, CPropertyPage)
    ON_COMMAND_RANGE(IDC_SHOW_COMMON_PAGES, IDC_SHOW_COMMON_PAGES, OnSetClicked)
    ON_COMMAND_RANGE(IDC_SHOW_SPECIAL_PAGES, IDC_SHOW_SPECIAL_PAGES, OnSetClicked)
END_MESSAGE_MAP()

CDraftViewPropertiesPage::CDraftViewPropertiesPage() : CPropertyPage(IDD_THUMBNAILS_VIEW) {}

BOOL CDraftViewPropertiesPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    enableSets();
    return TRUE;
}

void CDraftViewPropertiesPage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    // DDX_Radio stores the zero-based position within the radio group: 0 stands for the
    // IDC_TWO_PER_ROW button, not for a number of pages.
    DDX_Radio(exchange, IDC_TWO_PER_ROW, m_nPagesPerRow);
    DDX_Check(exchange, IDC_SHOW_COMMON_PAGES, m_bCommonPages);
    DDX_Check(exchange, IDC_SHOW_SPECIAL_PAGES, m_bSpecialPages);
}

// If a click leaves both boxes clear, the clicked one is checked again. The enabled states are
// refreshed afterwards, as they depend on the final checks.
void CDraftViewPropertiesPage::OnSetClicked(UINT id) {
    if (!IsControlChecked(*this, IDC_SHOW_COMMON_PAGES) && !IsControlChecked(*this, IDC_SHOW_SPECIAL_PAGES))
        CheckControl(*this, id, true);
    enableSets();
}

// The only set shown cannot be cleared: its box is disabled.
void CDraftViewPropertiesPage::enableSets() {
    // Each box is enabled by the check of the other. With common pages checked and special pages
    // clear, the common box is disabled and the special box can still be added.
    EnableControls(*this, {IDC_SHOW_SPECIAL_PAGES}, IsControlChecked(*this, IDC_SHOW_COMMON_PAGES));
    EnableControls(*this, {IDC_SHOW_COMMON_PAGES}, IsControlChecked(*this, IDC_SHOW_SPECIAL_PAGES));
}

// UpdateData must come first because the check below tests the members, not the boxes. Either
// failure returns FALSE, which keeps the sheet open and leaves OnOK uncalled.
BOOL CDraftViewPropertiesPage::OnApply() {
    if (m_hWnd == nullptr) return TRUE;
    if (!UpdateData(TRUE)) return FALSE;
    if (!m_bCommonPages && !m_bSpecialPages) {
        ::MessageBox(m_hWnd, Text(IDS_NO_PAGE_SET).GetString(), nullptr, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    OnOK();
    return TRUE;
}

// Special pages.

BEGIN_MESSAGE_MAP(CSpecialMirPGPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SPECIAL_ALL, OnAllClicked)
END_MESSAGE_MAP()

CSpecialMirPGPage::CSpecialMirPGPage() : CPropertyPage(IDD_SPECIAL_PAGES) {}

// The base call first transfers the members to the boxes; enablePages then reads the all box from
// the screen.
BOOL CSpecialMirPGPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    enablePages();
    return TRUE;
}

void CSpecialMirPGPage::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    for (int n = 0; n < kSpecialPageCount; ++n) DDX_Check(exchange, static_cast<int>(kSpecialBoxes[n]), m_nPages[n]);
    DDX_Check(exchange, IDC_SPECIAL_ALL, m_nAllPages);
}

void CSpecialMirPGPage::OnAllClicked() { enablePages(); }

// Takes page numbers from 1 and answers from the members, so clicks count after the next data
// exchange. A page prints if it or the all option is chosen and the project defines it; page 3 is
// looked up as 0x8003. Without a project the answer is false.
bool CSpecialMirPGPage::PrintsSpecialPage(int n) const {
    if (n < 1 || n > kSpecialPageCount || m_pProject == nullptr) return false;
    return (m_nAllPages != 0 || m_nPages[n - 1] != 0) && m_pProject->IsSpecialPageDefined(0x8000 | n);
}

void CSpecialMirPGPage::enablePages() {
    const bool all = IsControlChecked(*this, IDC_SPECIAL_ALL);
    const bool loaded = m_pProject != nullptr && m_pProject->IsProjectLoaded();
    const int mask = loaded ? m_pProject->GetSpecialPagesMask() : 0;
    for (int n = 0; n < kSpecialPageCount; ++n) {
        // Here n counts from 0, so a mask of 5 has bits 0 and 2 set and enables the boxes of pages
        // 1 and 3. Without a loaded project there is no mask to go by, and each page counts as
        // present.
        const bool present = !loaded || (mask & (1 << n)) != 0;
        // Disabled boxes keep their check marks, so the single choices reappear when the all
        // option is cleared.
        EnableControls(*this, {kSpecialBoxes[n]}, !all && present);
    }
}
