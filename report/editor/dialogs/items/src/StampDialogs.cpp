/*
 * Runs the dialogs for date, time and page number items and supplies the sample texts for the
 * style lists, also to combo boxes elsewhere. The date and time dialogs write each choice straight
 * into the item and ask for a new layout on OK. The page number dialog only changes its own
 * members, which the caller fills before DoModal and reads afterwards. All three refuse to open
 * without an item and can open the text sheet over it with the text locked.
 */
#include "reportitemdialogs/StampDialogs.h"

#include "ItemDialogSupport.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reportshell/DateTimeFormat.h"
#include "reporteditor/resource.h"
#include "win32/time.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CDatePropertiesDialog, CDialog)
IMPLEMENT_DYNAMIC(CTimePropertiesDialog, CDialog)
IMPLEMENT_DYNAMIC(CPagenumPropertiesDialog, CDialog)

namespace {

// The number of list entries; styles run from 0 to 11 and each is passed to FormatDate, so the two
// must stay in step.
constexpr int kDateStyles = 12;
constexpr int kTimeStyles = 4;
constexpr int kSeparatorLength = 2;

// Holds the replaceable clock as a function-local static, so it exists by the time anything first
// asks for it.
std::function<std::time_t()>& sampleClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

// An empty clock means the real time. With a fixed clock set, the samples come out the same on
// every run.
std::time_t now() { return sampleClock() ? sampleClock()() : win32::currentTime(); }

// Adds one formatted sample per style, in style order. The list position is later stored as the
// style number, so the combo box must not sort its entries.
void fillStyles(HWND list, int count, CString (*format)(int, const CString&), const CString& separator) {
    ::SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (int style = 0; style < count; ++style) {
        const CString sample = format(style, separator);
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sample.GetString()));
    }
}

void addEntries(CWnd& dialog, UINT id, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) dialog.SendDlgItemMessage(static_cast<int>(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

// Returns -1 (CB_ERR) when nothing is selected.
int selectionOf(const CWnd& dialog, UINT id) { return static_cast<int>(dialog.SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL)); }

CString textOf(const CWnd& dialog, UINT id) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(id), text);
    return text;
}

// The text item sheet over a stamp or page number item, its text fixed.
void runTextSheet(CWnd* parent, CTextItem* item, BOOL generatedText) {
    CBoxProperty sheet(Text(IDS_TEXT_PROPERTIES).GetString(), parent);
    // The text of these items is generated, so the sheet may change their look but not their
    // wording. The flags are set before DoModal, while the sheet is not yet on screen.
    sheet.SetTextFixed(TRUE);
    if (generatedText) sheet.SetShowGeneratedText(TRUE);
    sheet.SetItem(item, 0);
    sheet.DoModal();
}

}  // namespace

// Passing an empty function goes back to the real clock.
void SetStyleSampleClock(std::function<std::time_t()> clock) { sampleClock() = std::move(clock); }

CString FormatDateStyle(int style, const CString& separator) { return FormatDate(now(), style, separator); }

CString FormatTimeStyle(int style, const CString& separator) { return FormatTime(now(), style, separator); }

void FillDateStyleCombo(CComboBox* list) {
    // Without an item there is no separator to take, so the samples use a slash; a null list is
    // ignored.
    if (list != nullptr) fillStyles(list->m_hWnd, kDateStyles, &FormatDateStyle, "/");
}

void FillTimeStyleCombo(CComboBox* list) {
    if (list != nullptr) fillStyles(list->m_hWnd, kTimeStyles, &FormatTimeStyle, ":");
}

// The date dialog.

BEGIN_MESSAGE_MAP(CDatePropertiesDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_DATE_STYLE, OnStyleChosen)
    ON_CBN_SELCHANGE(IDC_DATE_TYPE, OnKindChosen)
    ON_EN_KILLFOCUS(IDC_DATE_SEPARATOR, OnSeparatorLeft)
    ON_BN_CLICKED(IDC_ITEM_PREFERENCES, OnPreferences)
END_MESSAGE_MAP()

CDatePropertiesDialog::CDatePropertiesDialog(CWnd* parent) : CDialog(IDD_DATE_PROPERTIES, parent) {}

INT_PTR CDatePropertiesDialog::DoModal() {
    // The handlers use m_pItem without testing it, so this check is what keeps the dialog from
    // opening without an item.
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CDialog::DoModal();
}

BOOL CDatePropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_DATE_SEPARATOR, EM_LIMITTEXT, kSeparatorLength);
    // The position is the item's type: 0 for today, 1 for the creation date.
    addEntries(*this, IDC_DATE_TYPE, {"Today", "Project creation date"});
    // The separator is read before the style list is filled, because it is part of every sample.
    m_strSeparator = m_pItem->GetSeparator();
    fillStyles(::GetDlgItem(m_hWnd, IDC_DATE_STYLE), kDateStyles, &FormatDateStyle, m_strSeparator);
    m_nKind = m_pItem->GetType();
    m_nStyle = m_pItem->GetStyle();
    SetDlgItemText(IDC_DATE_SEPARATOR, m_strSeparator.GetString());
    SendDlgItemMessage(IDC_DATE_TYPE, CB_SETCURSEL, static_cast<WPARAM>(m_nKind));
    SendDlgItemMessage(IDC_DATE_STYLE, CB_SETCURSEL, static_cast<WPARAM>(m_nStyle));
    return TRUE;
}

void CDatePropertiesDialog::OnStyleChosen() {
    m_nStyle = selectionOf(*this, IDC_DATE_STYLE);
    // Written at once rather than on OK, so OnPreferences already formats the item with the new
    // style.
    m_pItem->SetStyle(m_nStyle);
}

void CDatePropertiesDialog::OnKindChosen() {
    m_nKind = selectionOf(*this, IDC_DATE_TYPE);
    m_pItem->SetType(m_nKind);
}

void CDatePropertiesDialog::OnSeparatorLeft() {
    m_strSeparator = textOf(*this, IDC_DATE_SEPARATOR);
    m_pItem->SetSeparator(m_strSeparator);
}

void CDatePropertiesDialog::OnPreferences() {
    // Brings the item's text up to date with the choices made so far before the sheet is opened on
    // it.
    m_pItem->Format();
    runTextSheet(this, m_pItem, FALSE);
}

void CDatePropertiesDialog::OnOK() {
    // Pressing Enter can trigger OK while the separator edit still has the focus, so its
    // kill-focus handler has not run yet. All three values are therefore read again, and the
    // relayout follows once the item is complete.
    OnSeparatorLeft();
    OnKindChosen();
    OnStyleChosen();
    RelayoutReport(0);
    CDialog::OnOK();
}

// The time dialog.

BEGIN_MESSAGE_MAP(CTimePropertiesDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_TIME_STYLE, OnStyleChosen)
    ON_CBN_SELCHANGE(IDC_TIME_TYPE, OnKindChosen)
    ON_EN_KILLFOCUS(IDC_TIME_SEPARATOR, OnSeparatorLeft)
    ON_BN_CLICKED(IDC_ITEM_PREFERENCES, OnPreferences)
END_MESSAGE_MAP()

CTimePropertiesDialog::CTimePropertiesDialog(CWnd* parent) : CDialog(IDD_TIME_PROPERTIES, parent) {}

INT_PTR CTimePropertiesDialog::DoModal() {
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CDialog::DoModal();
}

// Follows the date dialog's order: separator, samples made with it, then the selections, which
// need filled lists.
BOOL CTimePropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_TIME_SEPARATOR, EM_LIMITTEXT, kSeparatorLength);
    // As in the date dialog, the position is stored as the item's type, here 0 or 1.
    addEntries(*this, IDC_TIME_TYPE, {"Today", "Project creation time"});
    m_strSeparator = m_pItem->GetSeparator();
    fillStyles(::GetDlgItem(m_hWnd, IDC_TIME_STYLE), kTimeStyles, &FormatTimeStyle, m_strSeparator);
    m_nKind = m_pItem->GetType();
    m_nStyle = m_pItem->GetStyle();
    SetDlgItemText(IDC_TIME_SEPARATOR, m_strSeparator.GetString());
    SendDlgItemMessage(IDC_TIME_TYPE, CB_SETCURSEL, static_cast<WPARAM>(m_nKind));
    SendDlgItemMessage(IDC_TIME_STYLE, CB_SETCURSEL, static_cast<WPARAM>(m_nStyle));
    return TRUE;
}

void CTimePropertiesDialog::OnStyleChosen() {
    m_nStyle = selectionOf(*this, IDC_TIME_STYLE);
    m_pItem->SetStyle(m_nStyle);
}

void CTimePropertiesDialog::OnKindChosen() {
    m_nKind = selectionOf(*this, IDC_TIME_TYPE);
    m_pItem->SetType(m_nKind);
}

void CTimePropertiesDialog::OnSeparatorLeft() {
    m_strSeparator = textOf(*this, IDC_TIME_SEPARATOR);
    m_pItem->SetSeparator(m_strSeparator);
}

void CTimePropertiesDialog::OnPreferences() {
    m_pItem->Format();
    runTextSheet(this, m_pItem, FALSE);
}

// Rereads the controls for the same reason as the date dialog, with the relayout last so that it
// sees the final values.
void CTimePropertiesDialog::OnOK() {
    OnSeparatorLeft();
    OnKindChosen();
    OnStyleChosen();
    RelayoutReport(0);
    CDialog::OnOK();
}

// The page number dialog.

BEGIN_MESSAGE_MAP(CPagenumPropertiesDialog, CDialog)
    ON_BN_CLICKED(IDC_ITEM_PREFERENCES, OnPreferences)
END_MESSAGE_MAP()

CPagenumPropertiesDialog::CPagenumPropertiesDialog(CWnd* parent) : CDialog(IDD_PAGENUM_PROPERTIES, parent) {}

INT_PTR CPagenumPropertiesDialog::DoModal() {
    // The item serves only this check and the text sheet; the choices shown come from m_nType and
    // m_nScope, which must be set before the call.
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CDialog::DoModal();
}

BOOL CPagenumPropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ::CheckRadioButton(m_hWnd, IDC_PAGENUM_REPORT, IDC_PAGENUM_SECTION, m_nType == 1 ? IDC_PAGENUM_SECTION : IDC_PAGENUM_REPORT);
    // Scope 0 ticks the total and any other value ticks the current page, so one of the two is
    // ticked on opening.
    CheckControl(*this, IDC_PAGENUM_TOTAL, m_nScope == 0);
    CheckControl(*this, IDC_PAGENUM_CURRENT, m_nScope != 0);
    return TRUE;
}

void CPagenumPropertiesDialog::OnPreferences() { runTextSheet(this, m_pItem, TRUE); }

// Turns the controls back into 0 or 1 before the window closes. The item is not touched here: the
// caller copies the members after IDOK, and after Cancel they still hold the values they came
// with.
void CPagenumPropertiesDialog::OnOK() {
    m_nType = IsControlChecked(*this, IDC_PAGENUM_SECTION) ? 1 : 0;
    m_nScope = IsControlChecked(*this, IDC_PAGENUM_CURRENT) ? 1 : 0;
    CDialog::OnOK();
}
