/*
 * Lets the user pick a table kind and edit a table's general layout, its data sets and the panel
 * pages it covers. The selection dialog returns a list row, which OfferedTableCode turns into a
 * table code. The general page copies the table's values into members, and writes most of them
 * back and relays out the report when applied. The other two pages change the record or page list
 * they were given at each click, so their list boxes and check boxes are views of that data.
 * Objects to edit are set from outside before a page opens; without one, a page shows its controls
 * but changes nothing.
 */
#include "reportitemdialogs/TableDialogs.h"

#include "ItemDialogSupport.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/CRpTable.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CTableSelectDialog, CDialog)
IMPLEMENT_DYNAMIC(CTablePropertiesDialog, CPropertyPage)
IMPLEMENT_DYNAMIC(CPageViewDataSets, CPropertyPage)
IMPLEMENT_DYNAMIC(CPageViewMirakPages, CPropertyPage)

namespace {

// Doubles as the index of the full width button in kPlacementButtons; the values 0 to 2 below it
// are the table's alignment.
constexpr int kFullPageWidth = 3;
// Limits of the width edit in percent, enforced by DoDataExchange.
constexpr UINT kMinimumWidth = 50;
constexpr UINT kMaximumWidth = 100;
// The placement buttons by placement (left, centre, right, full width) with their pictures.
constexpr UINT kPlacementButtons[] = {IDC_TABLE_LEFT, IDC_TABLE_CENTRE, IDC_TABLE_RIGHT, IDC_TABLE_FULL_WIDTH};
constexpr UINT kPlacementPictures[] = {IDB_TABLE_LEFT, IDB_TABLE_CENTRE, IDB_TABLE_RIGHT, IDB_TABLE_FULL_WIDTH};
// The data set boxes in the order of the record's flags.
constexpr UINT kDataSetBoxes[PageViewDataSets::kFlagCount] = {IDC_SET_PICTURES,    IDC_SET_GRAPHICAL_VIEW,
                                                              IDC_SET_VARIABLES,   IDC_SET_TOUCH_CELLS,
                                                              IDC_SET_KEY_MACROS,  IDC_SET_RECIPES};
// Position of IDC_SET_RECIPES in kDataSetBoxes; it must follow any reordering of that array.
constexpr int kRecipesFlag = 5;

int listSelection(const CWnd& dialog, UINT list) {
    return static_cast<int>(::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(list), LB_GETCURSEL, 0, 0));
}

void addListEntry(CWnd& dialog, UINT list, const CString& text) {
    ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// The entries of a text whose parts end with ";".
std::vector<CString> splitEntries(const CString& text) {
    // "1;1.5;2;" gives "1", "1.5" and "2": after the last separator start is 8, the length of the
    // text, so no empty entry follows. A last part without a separator is still added, and two
    // separators in a row give an empty entry.
    std::vector<CString> entries;
    int start = 0;
    for (int end = text.Find(';'); end >= 0; end = text.Find(';', start)) {
        entries.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    if (start < text.GetLength()) entries.push_back(text.Mid(start));
    return entries;
}

}  // namespace

// Translates a row of the table kind list into its code. An index outside the list, including the
// -1 of an empty selection, gives -1.
int OfferedTableCode(int index) {
    return index >= 0 && index < kOfferedTableCount ? kOfferedTableCodes[index] : -1;
}

// Table selection.

BEGIN_MESSAGE_MAP(CTableSelectDialog, CDialog)
    ON_BN_CLICKED(IDC_INSERT_ALL_TABLES, OnInsertAll)
    ON_CONTROL(LBN_DBLCLK, IDC_TABLE_KIND_LIST, OnListDoubleClicked)
END_MESSAGE_MAP()

CTableSelectDialog::CTableSelectDialog(CWnd* parent) : CDialog(IDD_TABLE_SELECT, parent) {}

BOOL CTableSelectDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nSelection = -1;
    m_nInsertAll = 0;
    // Rows are added in the order of kOfferedTableCodes, and OfferedTableCode relies on this when
    // it maps a row back, so the list box must not sort. The name lookup takes the code less 200,
    // for example 3 for code 203.
    for (const int code : kOfferedTableCodes) addListEntry(*this, IDC_TABLE_KIND_LIST, GetTableTypeName(code - 200));
    return TRUE;
}

void CTableSelectDialog::OnOK() {
    // Without a selected row LB_GETCURSEL returns LB_ERR, so the dialog closes with m_nSelection
    // at -1.
    m_nSelection = listSelection(*this, IDC_TABLE_KIND_LIST);
    CDialog::OnOK();
}

// The flag is set before closing through OnOK, which still records the selected row; callers have
// to look at m_nInsertAll as well as the selection.
void CTableSelectDialog::OnInsertAll() {
    m_nInsertAll = 1;
    OnOK();
}

void CTableSelectDialog::OnListDoubleClicked() { OnOK(); }

// The general table page.

BEGIN_MESSAGE_MAP(CTablePropertiesDialog, CPropertyPage)
    ON_COMMAND_RANGE(IDC_TABLE_LEFT, IDC_TABLE_RIGHT, OnPlacementChosen)
    ON_COMMAND_RANGE(IDC_TABLE_FULL_WIDTH, IDC_TABLE_FULL_WIDTH, OnPlacementChosen)
    ON_CBN_SELCHANGE(IDC_TABLE_SPACING, OnSpacingChosen)
END_MESSAGE_MAP()

CTablePropertiesDialog::CTablePropertiesDialog()
    : CPropertyPage(IDD_TABLE_GENERAL), m_pPictures(std::make_unique<PictureSet>()) {}

// Defined here because unique_ptr needs the complete PictureSet type to delete it.
CTablePropertiesDialog::~CTablePropertiesDialog() = default;

BOOL CTablePropertiesDialog::OnInitDialog() {
    for (int k = 0; k < 4; ++k) m_pPictures->Show(*this, kPlacementButtons[k], kPlacementPictures[k]);
    // The members are loaded before the base OnInitDialog, because that call runs DoDataExchange
    // and copies them into the controls. Loaded later, the page would show the old member values.
    if (m_pTable != nullptr) {
        m_bPageBreak = m_pTable->GetPageBreakAfter() != 0;
        m_nWidthPercent = static_cast<UINT>(m_pTable->GetWidthPercent());
        const int alignment = m_pTable->GetAlignment();
        // Full page width takes precedence over the alignment. An alignment outside 0 to 2 is
        // shown as left, so 5 becomes 0.
        m_nPlacement = m_pTable->GetFullPageWidth() ? kFullPageWidth : (alignment >= 0 && alignment <= 2 ? alignment : 0);
    }
    CPropertyPage::OnInitDialog();
    for (int k = 0; k < 4; ++k) CheckControl(*this, kPlacementButtons[k], k == m_nPlacement);
    showWidthEdit();
    for (const CString& entry : splitEntries(Text(IDS_LINE_SPACINGS)))
        SendDlgItemMessage(IDC_TABLE_SPACING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    // The line spacing is stored as a row number of this list, so the order of the entries in
    // IDS_LINE_SPACINGS decides what a stored value means.
    if (m_pTable != nullptr) SendDlgItemMessage(IDC_TABLE_SPACING, CB_SETCURSEL, static_cast<WPARAM>(m_pTable->GetLineSpacing()));
    return TRUE;
}

void CTablePropertiesDialog::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_TABLE_PAGE_BREAK, m_bPageBreak);
    DDX_Text(exchange, IDC_TABLE_WIDTH, m_nWidthPercent);
    // While saving, a width outside the limits shows a message and makes UpdateData fail, which
    // stops OnApply before the table is changed.
    DDV_MinMaxUInt(exchange, m_nWidthPercent, kMinimumWidth, kMaximumWidth);
}

// Turns the button ID into its placement index, then sets the four buttons by hand so that exactly
// one is checked. The table itself is not changed until OnOK.
void CTablePropertiesDialog::OnPlacementChosen(UINT id) {
    for (int k = 0; k < 4; ++k)
        if (kPlacementButtons[k] == id) m_nPlacement = k;
    for (int k = 0; k < 4; ++k) CheckControl(*this, kPlacementButtons[k], k == m_nPlacement);
    showWidthEdit();
    SetModified();
}

void CTablePropertiesDialog::showWidthEdit() { EnableControls(*this, {IDC_TABLE_WIDTH}, m_nPlacement != kFullPageWidth); }

// Unlike the other settings of this page, the spacing goes to the table at once and does not wait
// for OnOK. A CB_ERR result is negative and is ignored.
void CTablePropertiesDialog::OnSpacingChosen() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_TABLE_SPACING, CB_GETCURSEL));
    if (m_pTable != nullptr && index >= 0) m_pTable->SetLineSpacing(index);
}

BOOL CTablePropertiesDialog::OnApply() {
    // A property page has no window until it is first shown; such a page has nothing to read and
    // agrees to the apply.
    if (m_hWnd == nullptr) return TRUE;
    // Members must be refreshed from the controls before OnOK writes them. Returning FALSE keeps
    // the sheet open for correction.
    if (!UpdateData(TRUE)) return FALSE;
    OnOK();
    return TRUE;
}

void CTablePropertiesDialog::OnOK() {
    if (m_pTable != nullptr) {
        m_pTable->SetWidthPercent(static_cast<int>(m_nWidthPercent));
        // With full page width the alignment is not written, so the table keeps its former one.
        if (m_nPlacement == kFullPageWidth) {
            m_pTable->SetFullPageWidth(1);
        } else {
            m_pTable->SetAlignment(m_nPlacement);
            m_pTable->SetFullPageWidth(0);
        }
        m_pTable->SetPageBreakAfter(m_bPageBreak ? 1 : 0);
        m_pTable->MakeSettingsOwn();
        // Comes after the setters so that the relayout sees the new values.
        RelayoutReport(kRegenerateContents);
    }
    CPropertyPage::OnOK();
}

// The data sets page.

BEGIN_MESSAGE_MAP(CPageViewDataSets, CPropertyPage)
    ON_COMMAND_RANGE(IDC_SET_GRAPHICAL_VIEW, IDC_SET_RECIPES, OnFlagClicked)
    ON_BN_CLICKED(IDC_SET_ALL, OnAllClicked)
    ON_CBN_SELCHANGE(IDC_SET_LAYOUT, OnLayoutChosen)
END_MESSAGE_MAP()

CPageViewDataSets::CPageViewDataSets() : CPropertyPage(IDD_DATA_SETS) {}

BOOL CPageViewDataSets::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_SET_LAYOUT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Group by Data Set"));
    SendDlgItemMessage(IDC_SET_LAYOUT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Pavimo look"));
    if (m_pSets == nullptr) return TRUE;
    bool all = true;
    for (int k = 0; k < PageViewDataSets::kFlagCount; ++k) {
        // A box is checked for any nonzero flag, but IDC_SET_ALL needs each flag to be exactly 1.
        CheckControl(*this, kDataSetBoxes[k], m_pSets->flags[k] != 0);
        all = all && m_pSets->flags[k] == 1;
    }
    SendDlgItemMessage(IDC_SET_LAYOUT, CB_SETCURSEL, static_cast<WPARAM>(m_pSets->layout));
    CheckControl(*this, IDC_SET_ALL, all);
    enableFlags(!all);
    enableLayout();
    return TRUE;
}

void CPageViewDataSets::enableFlags(bool enable) {
    for (const UINT box : kDataSetBoxes) EnableControls(*this, {box}, enable);
}

// The layout choice is available while the recipes box is checked.
void CPageViewDataSets::enableLayout() {
    EnableControls(*this, {IDC_SET_LAYOUT}, IsControlChecked(*this, IDC_SET_RECIPES));
}

// Writes straight into the record; there is no separate apply step in this class.
void CPageViewDataSets::OnFlagClicked(UINT id) {
    if (m_pSets == nullptr) return;
    for (int k = 0; k < PageViewDataSets::kFlagCount; ++k)
        if (kDataSetBoxes[k] == id) m_pSets->flags[k] = IsControlChecked(*this, id) ? 1 : 0;
    if (id == kDataSetBoxes[kRecipesFlag]) enableLayout();
}

void CPageViewDataSets::OnAllClicked() {
    if (m_pSets == nullptr) return;
    const bool all = IsControlChecked(*this, IDC_SET_ALL);
    // Setting the all box does not touch the single boxes, merely disables them. Clearing it
    // therefore brings back what they show: with pictures and recipes checked, flags 0 and 5
    // become 1 and the rest 0.
    for (int k = 0; k < PageViewDataSets::kFlagCount; ++k)
        m_pSets->flags[k] = all ? 1 : (IsControlChecked(*this, kDataSetBoxes[k]) ? 1 : 0);
    enableFlags(!all);
}

void CPageViewDataSets::OnLayoutChosen() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_SET_LAYOUT, CB_GETCURSEL));
    if (m_pSets != nullptr && index >= 0) m_pSets->layout = index;
}

// The panel page list.

bool CPanelPageList::IsSelected(int index) const {
    return index >= 0 && index < GetCount() && m_entries[static_cast<std::size_t>(index)].selected != 0;
}

std::string CPanelPageList::GetName(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<std::size_t>(index)].name : std::string();
}

// Converts positions to page numbers counted from 1: selected flags 0, 1, 1 give 2 and 3. No
// selected page gives an empty vector.
std::vector<int> CPanelPageList::GetSelectedNumbers() const {
    std::vector<int> numbers;
    for (int i = 0; i < GetCount(); ++i)
        if (IsSelected(i)) numbers.push_back(i + 1);
    return numbers;
}

// The panel pages page.

BEGIN_MESSAGE_MAP(CPageViewMirakPages, CPropertyPage)
    ON_BN_CLICKED(IDC_SELECT_PAGE, OnSelectPage)
    ON_BN_CLICKED(IDC_DESELECT_PAGE, OnDeselectPage)
    ON_CONTROL(LBN_DBLCLK, IDC_AVAILABLE_PAGES, OnSelectPage)
    ON_CONTROL(LBN_DBLCLK, IDC_SELECTED_PAGES, OnDeselectPage)
    ON_BN_CLICKED(IDC_SELECT_ALL_PAGES, OnSelectAll)
    ON_BN_CLICKED(IDC_DESELECT_ALL_PAGES, OnDeselectAll)
    ON_BN_CLICKED(IDC_USE_PAGE_NAMES, OnNamesClicked)
END_MESSAGE_MAP()

CPageViewMirakPages::CPageViewMirakPages() : CPropertyPage(IDD_PANEL_PAGES) {}

BOOL CPageViewMirakPages::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pList == nullptr) return TRUE;
    CheckControl(*this, IDC_USE_PAGE_NAMES, m_pList->m_bShowNames != 0);
    fillLists();
    return TRUE;
}

// Rebuilds both lists from the page list, placing each entry in one of them in page order.
// moveFrom depends on that order to find an entry again. Callers check m_pList first.
void CPageViewMirakPages::fillLists() {
    SendDlgItemMessage(IDC_AVAILABLE_PAGES, LB_RESETCONTENT);
    SendDlgItemMessage(IDC_SELECTED_PAGES, LB_RESETCONTENT);
    for (int i = 0; i < m_pList->GetCount(); ++i) {
        CString text;
        if (m_pList->m_bShowNames)
            text = m_pList->GetName(i).c_str();
        else
            text.Format(Text(IDS_PAGE_NUMBER_NAME).GetString(), i + 1);
        addListEntry(*this, m_pList->IsSelected(i) ? IDC_SELECTED_PAGES : IDC_AVAILABLE_PAGES, text);
    }
}

// Moves the selected row of one list to the other. The shown value is the flag of the entries
// which that list displays: 0 for available, 1 for selected.
void CPageViewMirakPages::moveFrom(UINT list, BYTE shown) {
    if (m_pList == nullptr) return;
    int k = listSelection(*this, list);
    if (k < 0) return;
    for (auto& entry : m_pList->m_entries) {
        // Entries of the other list are skipped without counting. With flags 0, 1, 0, 0 the
        // available list shows entries 0, 2 and 3; row 1 counts down past entry 0, skips entry 1
        // and stops at entry 2.
        if ((entry.selected != 0) != (shown != 0)) continue;
        if (k-- == 0) {
            entry.selected = shown ? 0 : 1;
            break;
        }
    }
    // Rebuilding the lists also clears the selection, so a further move needs a new click.
    fillLists();
}

void CPageViewMirakPages::OnSelectPage() { moveFrom(IDC_AVAILABLE_PAGES, 0); }
void CPageViewMirakPages::OnDeselectPage() { moveFrom(IDC_SELECTED_PAGES, 1); }

void CPageViewMirakPages::setAll(BYTE selected) {
    if (m_pList == nullptr) return;
    for (auto& entry : m_pList->m_entries) entry.selected = selected;
    fillLists();
}

void CPageViewMirakPages::OnSelectAll() { setAll(1); }
void CPageViewMirakPages::OnDeselectAll() { setAll(0); }

void CPageViewMirakPages::OnNamesClicked() {
    if (m_pList == nullptr) return;
    m_pList->m_bShowNames = IsControlChecked(*this, IDC_USE_PAGE_NAMES) ? 1 : 0;
    fillLists();
}

// An empty selection in a nonempty list is not refused: after the message the first page becomes
// selected and the apply goes on.
BOOL CPageViewMirakPages::OnApply() {
    if (m_pList != nullptr && m_pList->GetCount() > 0 && m_pList->GetSelectedNumbers().empty()) {
        ::MessageBox(m_hWnd, Text(IDS_SELECT_ONE_PAGE).GetString(), nullptr, MB_OK | MB_ICONINFORMATION);
        m_pList->m_entries.front().selected = 1;
    }
    return CPropertyPage::OnApply();
}
