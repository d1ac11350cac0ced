/*
 * Fills the pages of a property sheet from a report, writes the user's edits back into it, and
 * runs a dialog for the print settings of one page. LoadReport refreshes a page but returns early
 * while the page has no window or report() is null, so OnInitDialog calls it again once the
 * controls exist. General, Header and Footer store an edit in its own handler; Advanced leaves
 * most choices in the controls until SaveReport. List selections double as indexes into the
 * report's records and fields, so a list and its container must change together.
 */
#include "panelreportdialogs/ReportPages.h"

#include <algorithm>
#include <cstdlib>

#include "ReportDialogStrings.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32ui/commctrl.h"

namespace {

// Floor of the line limit: a panel with 25 rows still allows 32 lines, one with 40 rows allows 40.
constexpr int kMostPrintedLines = 32;
constexpr int kShownFieldTypes = 7;  // "Page Number" ... "Report Name"
// Field types as they are stored. The index of the type combo is stored as the type, so the combo
// must list the types in numeric order.
constexpr WORD kLabel = 5;
constexpr WORD kReportName = 6;
constexpr int kCustom = 3;
// In this array and the two below, the position of a button is the number stored in the settings;
// reordering the entries would change the meaning of stored reports.
constexpr int kStyleRadios[] = {IDC_ADV_STYLE_NONE, IDC_ADV_STYLE_BOLD, IDC_ADV_STYLE_ITALIC,
                                IDC_ADV_STYLE_UNDERLINE};
constexpr int kNonPrintable[] = {IDC_ADV_PRINT_ANYWAY, IDC_ADV_BLANKS, IDC_ADV_ASTERISK};
constexpr int kSpecialFormat[] = {IDC_ADV_FORMAT_NONE, IDC_ADV_CONDENSED, IDC_ADV_ENLARGED};

// atoi gives 0 for an empty box or for text without a leading number, and reads "12x" as 12. A
// caller cannot tell an empty box from a typed 0.
int NumberOf(const CWnd& page, int id) {
    CString text;
    page.GetDlgItemText(id, text);
    return std::atoi(text.GetString());
}

void SetNumber(CWnd& page, int id, int value) { page.SetDlgItemText(id, std::to_string(value).c_str()); }

void Message(CWnd& page, UINT id) { page.MessageBox(reportdlg::DialogString(id).c_str()); }

// A refused value: the current one is shown again, selected, with the focus.
void Refuse(CWnd& page, int id, int current) {
    SetNumber(page, id, current);
    if (CWnd* box = page.GetDlgItem(id)) {
        box->SetFocus();
        box->SendMessage(EM_SETSEL, 0, -1);
    }
}

void FillFonts(CWnd& page, int id) {
    for (int font = 1; font <= 8; ++font)
        reportdlg::AddComboText(page, id, LoadReportString(9812) + " " + std::to_string(font) + ".");
}

int Selection(const CWnd& page, int id, UINT message) { return static_cast<int>(page.SendDlgItemMessage(id, message)); }

// The styles of the attribute list entries, two bits each: underline,
// reverse and blink in one byte, numeric, message and ASCII in the next.
BYTE& StyleByte(CReportSettings& settings, int entry) {
    // Entry 4 lies in the second byte; callers shift by 2 * (4 % 3) = 2 and so reach its bits 2
    // and 3. The reference lets OnStyle write through it.
    return entry < 3 ? settings.attributeStyles : settings.fieldKindStyles;
}

}  // namespace

// ---- Panel page Property

BEGIN_MESSAGE_MAP(CRepRecProperty, CDialog)
END_MESSAGE_MAP()

CRepRecProperty::CRepRecProperty(CPrintRecord& record, const CReport& report, const ReportSheetContext& context,
                                 CWnd* parent)
    : CDialog(IDD_REPORT_PAGE_PROPERTY, parent), m_record(record), m_report(report), m_context(context) {}

BOOL CRepRecProperty::OnInitDialog() {
    CDialog::OnInitDialog();
    FillFonts(*this, IDC_PAGE_FONT);
    // The record's font serves as the combo index unchanged, unlike the default font on the
    // Advanced page, which is stored one higher than its index.
    SendDlgItemMessage(IDC_PAGE_FONT, CB_SETCURSEL, static_cast<WPARAM>(m_record.font));
    SetNumber(*this, IDC_PAGE_SPACING_BEFORE, m_record.spacingBefore);
    SetNumber(*this, IDC_PAGE_START_ROW, m_record.startRow);
    SetNumber(*this, IDC_PAGE_ROWS, m_record.rows);
    SetNumber(*this, IDC_PAGE_SPACING_AFTER, m_record.spacingAfter);
    CheckDlgButton(IDC_PAGE_BREAK, m_record.IsPageBreak());
    CheckDlgButton(IDC_PAGE_GRAPHIC, m_record.IsGraphicMode());
    return TRUE;
}

// Returns the message id of the first rule the record breaks, or 0 if it keeps them. focus gets
// the box to correct, or 0 when the paper is too short, where no single box is to blame.
UINT CRepRecProperty::firstFault(const CPrintRecord& record, int& focus) const {
    const int most = std::max(m_context.panelRows, kMostPrintedLines);
    focus = IDC_PAGE_START_ROW;
    if (record.rows > most) {
        focus = IDC_PAGE_ROWS;
        return IDS_TOO_MANY_LINES;
    }
    if (record.startRow <= 0) return IDS_START_AT_LEAST_1;
    if (record.startRow > most) return IDS_START_TOO_LATE;
    // The first line counts too, hence the -1: with a limit of 32, 20 rows from row 13 end on 32
    // and pass, while from row 14 they end on 33 and are refused.
    if (record.startRow + record.rows - 1 > most) return IDS_START_PLUS_LINES;
    const CMargins& m = m_report.settings.margins;
    // Sums what shares the paper's height: margins of 3 and 3, a header and a footer of 2 each,
    // spacing of 1 and 1 and 25 rows need 37 lines, so a height of 37 passes and 36 is refused.
    const int needed = m.top + m.bottom + m_report.header.height + m_report.footer.height + record.spacingBefore +
                       record.spacingAfter + record.rows;
    focus = 0;
    return m_context.set->paper.height < needed ? IDS_DOES_NOT_FIT : 0;
}

// The entered values are checked before they are stored: a refused OK
// leaves the record as it was.
void CRepRecProperty::OnOK() {
    CPrintRecord entered = m_record;
    entered.spacingBefore = NumberOf(*this, IDC_PAGE_SPACING_BEFORE);
    entered.startRow = NumberOf(*this, IDC_PAGE_START_ROW);
    entered.rows = NumberOf(*this, IDC_PAGE_ROWS);
    entered.spacingAfter = NumberOf(*this, IDC_PAGE_SPACING_AFTER);
    entered.SetPageBreak(IsDlgButtonChecked(IDC_PAGE_BREAK));
    entered.SetGraphicMode(IsDlgButtonChecked(IDC_PAGE_GRAPHIC));
    entered.SetFont(Selection(*this, IDC_PAGE_FONT, CB_GETCURSEL));
    int focus = 0;
    if (const UINT fault = firstFault(entered, focus)) {
        Message(*this, fault);
        if (focus != 0 && GetDlgItem(focus)) GetDlgItem(focus)->SetFocus();
        return;
    }
    m_record.CopyFrom(entered);
    m_bApplyToAll = IsDlgButtonChecked(IDC_PAGE_APPLY_ALL) != 0;
    EndDialog(IDOK);
}

// ---- General

BEGIN_MESSAGE_MAP(CRepPropGeneral, CReportPage)
    ON_BN_CLICKED(IDC_GENERAL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_GENERAL_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_GENERAL_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_GENERAL_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_GENERAL_PROPERTIES, OnProperties)
    ON_CONTROL(LBN_DBLCLK, IDC_GENERAL_PROJECT_PAGES, OnAdd)
    ON_CONTROL(LBN_DBLCLK, IDC_GENERAL_REPORT_PAGES, OnProperties)
    ON_LBN_SELCHANGE(IDC_GENERAL_REPORT_PAGES, updateButtons)
    ON_EN_KILLFOCUS(IDC_GENERAL_LEFT, OnLeft)
    ON_EN_KILLFOCUS(IDC_GENERAL_RIGHT, OnRight)
    ON_EN_KILLFOCUS(IDC_GENERAL_TOP, OnTop)
    ON_EN_KILLFOCUS(IDC_GENERAL_BOTTOM, OnBottom)
END_MESSAGE_MAP()

BOOL CRepPropGeneral::OnInitDialog() {
    CReportPage::OnInitDialog();
    m_projectPages.SubclassDlgItem(IDC_GENERAL_PROJECT_PAGES, this);
    m_reportPages.SubclassDlgItem(IDC_GENERAL_REPORT_PAGES, this);
    for (const std::string& name : m_context.pageNames) m_projectPages.AddString(name);
    LoadReport();
    return TRUE;
}

void CRepPropGeneral::LoadReport() {
    if (!GetSafeHwnd() || report() == nullptr) return;
    const int previous = Selection(*this, IDC_GENERAL_REPORT_PAGES, LB_GETCURSEL);
    m_reportPages.ResetContent();
    for (const auto& record : report()->printRecords) {
        // A page number beyond the known names gets an empty entry rather than none, so that entry
        // n of the list stays record n.
        const std::size_t page = static_cast<std::size_t>(record->page);
        m_reportPages.AddString(page < m_context.pageNames.size() ? m_context.pageNames[page] : std::string());
    }
    SendDlgItemMessage(IDC_GENERAL_REPORT_PAGES, LB_SETCURSEL, static_cast<WPARAM>(previous));
    const CMargins& m = report()->settings.margins;
    SetNumber(*this, IDC_GENERAL_LEFT, m.left);
    SetNumber(*this, IDC_GENERAL_RIGHT, m.right);
    SetNumber(*this, IDC_GENERAL_TOP, m.top);
    SetNumber(*this, IDC_GENERAL_BOTTOM, m.bottom);
    updateButtons();
}

// Appends one page to the report and to the list together, which keeps their indexes equal. page
// must be a valid index into pageNames, and report() must not be null.
void CRepPropGeneral::addRecord(int page) {
    CReport& r = *report();
    const CMargins& m = r.settings.margins;
    r.printRecords.push_back(std::make_unique<CPrintRecord>(page, m_context.panelRows, m_context.set->paper.height,
                                                            m.top, m.bottom, r.header.height, r.footer.height));
    m_reportPages.AddString(m_context.pageNames[static_cast<std::size_t>(page)]);
}

// Adds the selected project page even if the report has it already; OnAddAll is the one that skips
// such pages.
void CRepPropGeneral::OnAdd() {
    if (report() == nullptr) return;
    if (m_context.pageNames.size() == 1) SendDlgItemMessage(IDC_GENERAL_PROJECT_PAGES, LB_SETCURSEL, 0);
    const int page = Selection(*this, IDC_GENERAL_PROJECT_PAGES, LB_GETCURSEL);
    if (page < 0) {
        Message(*this, IDS_SELECT_TO_ADD);
        return;
    }
    addRecord(page);
    updateButtons();
}

void CRepPropGeneral::OnAddAll() {
    if (report() == nullptr) return;
    for (int page = 0; page < static_cast<int>(m_context.pageNames.size()); ++page)
        if (!report()->HasPage(page)) addRecord(page);
    updateButtons();
}

void CRepPropGeneral::OnRemove() {
    const int entry = Selection(*this, IDC_GENERAL_REPORT_PAGES, LB_GETCURSEL);
    if (report() == nullptr || entry < 0) {
        Message(*this, IDS_SELECT_TO_DELETE);
        return;
    }
    auto& records = report()->printRecords;
    records.erase(records.begin() + entry);
    m_reportPages.DeleteString(entry);
    const int left = static_cast<int>(records.size());
    // The selection stays at the same index or moves to the new last entry: removing entry 2 of
    // three selects 1, removing entry 0 selects 0 again.
    if (left > 0) SendDlgItemMessage(IDC_GENERAL_REPORT_PAGES, LB_SETCURSEL, static_cast<WPARAM>(std::min(entry, left - 1)));
    updateButtons();
}

void CRepPropGeneral::OnRemoveAll() {
    if (report() == nullptr) return;
    report()->printRecords.clear();
    m_reportPages.ResetContent();
    updateButtons();
}

void CRepPropGeneral::OnProperties() {
    const int entry = Selection(*this, IDC_GENERAL_REPORT_PAGES, LB_GETCURSEL);
    if (report() == nullptr || entry < 0) {
        Message(*this, IDS_SELECT_FOR_PROPERTIES);
        return;
    }
    auto& records = report()->printRecords;
    CPrintRecord& record = *records[static_cast<std::size_t>(entry)];
    CRepRecProperty dialog(record, *report(), m_context, this);
    // ApplyToAll counts only after OK. By then the dialog has stored the checked values in record,
    // which is the source for the other pages and is skipped itself.
    if (dialog.DoModal() != IDOK || !dialog.ApplyToAll()) return;
    for (auto& other : records)
        if (other.get() != &record) other->CopyFrom(record);
}

// Handles all four margin boxes; id tells which one is meant. A value counts only if the margin's
// setter accepts it, otherwise the box goes back to the stored one. Top and bottom are checked
// together with the header and footer heights.
void CRepPropGeneral::OnMarginLeft(int id) {
    if (report() == nullptr) return;
    CReport& r = *report();
    CMargins& m = r.settings.margins;
    const int value = NumberOf(*this, id);
    const int paperHeight = m_context.set->paper.height, paperWidth = m_context.set->paper.width;
    int accepted = 0, current = 0;
    switch (id) {
        case IDC_GENERAL_TOP: accepted = m.SetTop(value, paperHeight, r.header.height, r.footer.height); current = m.top; break;
        case IDC_GENERAL_BOTTOM:
            accepted = m.SetBottom(value, paperHeight, r.header.height, r.footer.height);
            current = m.bottom;
            break;
        case IDC_GENERAL_LEFT: accepted = m.SetLeft(value, paperWidth); current = m.left; break;
        default: accepted = m.SetRight(value, paperWidth); current = m.right; break;
    }
    if (!accepted) Refuse(*this, id, current);
}

void CRepPropGeneral::updateButtons() {
    const bool usable = SendDlgItemMessage(IDC_GENERAL_REPORT_PAGES, LB_GETCOUNT) > 0 &&
                        Selection(*this, IDC_GENERAL_REPORT_PAGES, LB_GETCURSEL) >= 0;
    for (int id : {IDC_GENERAL_REMOVE, IDC_GENERAL_REMOVE_ALL, IDC_GENERAL_PROPERTIES}) {
        CWnd* button = GetDlgItem(id);
        // The focus moves away before the button is disabled, because a disabled window that still
        // holds the focus would leave the keyboard without a target.
        if (!usable && ::GetFocus() == button->GetSafeHwnd()) GetDlgItem(IDC_GENERAL_ADD)->SetFocus();
        button->EnableWindow(usable);
    }
}

// ---- Header and Footer

BEGIN_MESSAGE_MAP(CRepPropHeader, CReportPage)
    ON_LBN_SELCHANGE(IDC_HF_FIELDS, OnFieldChosen)
    ON_BN_CLICKED(IDC_HF_ADD, OnAdd)
    ON_BN_CLICKED(IDC_HF_DELETE, OnDelete)
    ON_CBN_SELCHANGE(IDC_HF_TYPE, OnTypeChosen)
    ON_CBN_SELCHANGE(IDC_HF_ALIGN, OnAlignChosen)
    ON_EN_KILLFOCUS(IDC_HF_ROW, OnRowLeft)
    ON_EN_KILLFOCUS(IDC_HF_COLUMN, OnColumnLeft)
    ON_EN_CHANGE(IDC_HF_ARGUMENT, OnArgumentChanged)
    ON_EN_KILLFOCUS(IDC_HF_ARGUMENT, OnArgumentChanged)
END_MESSAGE_MAP()

CHFSection& CRepPropHeader::section() const { return m_nKind == 1 ? report()->header : report()->footer; }
// Header and footer share the paper's height, so a new height for one is checked against the
// other. Like section(), this dereferences report() and needs it to be set.
CHFSection& CRepPropHeader::other() const { return m_nKind == 1 ? report()->footer : report()->header; }

// Returns the field selected in the list, or null without a report, a selection or a matching
// entry. The pointer leads into the section's container and may dangle once a field is added or
// deleted, so handlers fetch it anew.
CHFRecord* CRepPropHeader::field() const {
    const int entry = Selection(*this, IDC_HF_FIELDS, LB_GETCURSEL);
    if (report() == nullptr || entry < 0 || static_cast<std::size_t>(entry) >= section().fields.size()) return nullptr;
    return &section().fields[static_cast<std::size_t>(entry)];
}

BOOL CRepPropHeader::OnInitDialog() {
    CReportPage::OnInitDialog();
    SendDlgItemMessage(IDC_HF_TYPE, CB_RESETCONTENT);
    for (int type = 0; type < kShownFieldTypes; ++type)
        reportdlg::AddComboText(*this, IDC_HF_TYPE, LoadReportString(9775 + static_cast<UINT>(type)));
    SendDlgItemMessage(IDC_HF_HEIGHT_SPIN, UDM_SETRANGE32, 0, 1000);
    LoadReport();
    return TRUE;
}

void CRepPropHeader::LoadReport() {
    if (!GetSafeHwnd() || report() == nullptr) return;
    // Remembered before the list is emptied. After a deletion the old index may lie past the end;
    // LB_SETCURSEL then selects nothing, and the first field is chosen further down.
    const int previous = Selection(*this, IDC_HF_FIELDS, LB_GETCURSEL);
    SendDlgItemMessage(IDC_HF_FIELDS, LB_RESETCONTENT);
    for (const CHFRecord& f : section().fields) reportdlg::AddListText(*this, IDC_HF_FIELDS, f.GetTypeName());
    SendDlgItemMessage(IDC_HF_FIELDS, LB_SETCURSEL, static_cast<WPARAM>(previous));
    SendDlgItemMessage(IDC_HF_ALIGN, CB_RESETCONTENT);
    for (UINT align = 0; align < 4; ++align)
        reportdlg::AddComboText(*this, IDC_HF_ALIGN, reportdlg::DialogString(IDS_ALIGN_FIRST + align));
    SendDlgItemMessage(IDC_HF_HEIGHT_SPIN, UDM_SETPOS32, 0, section().height);
    SetNumber(*this, IDC_HF_HEIGHT, section().height);
    if (Selection(*this, IDC_HF_FIELDS, LB_GETCURSEL) < 0 && !section().fields.empty())
        SendDlgItemMessage(IDC_HF_FIELDS, LB_SETCURSEL, 0);
    refreshField();
}

// Shows the selected field and enables the boxes that apply to it. Setting the argument text sends
// EN_CHANGE, so m_bRefreshing keeps OnArgumentChanged from storing that text back into the field.
void CRepPropHeader::refreshField() {
    CHFRecord* f = field();
    for (int id : {IDC_HF_TYPE, IDC_HF_ROW, IDC_HF_COLUMN, IDC_HF_ARGUMENT, IDC_HF_ALIGN})
        GetDlgItem(id)->EnableWindow(f != nullptr);
    if (f == nullptr) return;
    m_bRefreshing = true;
    GetDlgItem(IDC_HF_COLUMN)->EnableWindow((f->alignment & 3) == kCustom);
    GetDlgItem(IDC_HF_ARGUMENT)->EnableWindow(f->type == kLabel);
    SendDlgItemMessage(IDC_HF_TYPE, CB_SETCURSEL, f->type);
    SendDlgItemMessage(IDC_HF_ALIGN, CB_SETCURSEL, static_cast<WPARAM>(f->alignment & 3));
    // When GetText yields nothing there is no length to align by, so Align gets nullopt and the
    // argument box is shown empty.
    const auto shown = f->GetText(m_context.language, m_context.set->languages);
    const CMargins& m = report()->settings.margins;
    // A page shows one language: the column follows that text's length.
    f->Align(m_context.set->paper.width, m.left, m.right,
             shown ? std::optional<int>(static_cast<int>(shown->size())) : std::nullopt);
    SetNumber(*this, IDC_HF_COLUMN, f->column);
    SetNumber(*this, IDC_HF_ROW, static_cast<int>(f->row));
    SetDlgItemText(IDC_HF_ARGUMENT, shown ? shown->c_str() : "");
    m_bRefreshing = false;
}

BOOL CRepPropHeader::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != IDC_HF_HEIGHT_SPIN || header->code != UDN_DELTAPOS || report() == nullptr)
        return CReportPage::OnNotify(wParam, lParam, result);
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    const CMargins& m = report()->settings.margins;
    const int wanted = section().height + (change->iDelta > 0 ? 1 : -1);
    const bool accepted =
        section().SetHeight(wanted, m_context.set->paper.height, other().height, m.top, m.bottom) != 0;
    if (accepted) SetNumber(*this, IDC_HF_HEIGHT, section().height);
    // A result of 1 stops the spin from moving its own position, which keeps it in step with the
    // section's height when SetHeight refuses.
    if (result) *result = accepted ? 0 : 1;
    return TRUE;
}

void CRepPropHeader::OnAdd() {
    if (report() == nullptr) return;
    const CMargins& m = report()->settings.margins;
    section().fields.emplace_back(WORD{0}, 1, 0, m_context.set->paper.width, m.left, m.right, std::nullopt,
                                  m_context.set->languages);
    LoadReport();
}

void CRepPropHeader::OnDelete() {
    const int entry = Selection(*this, IDC_HF_FIELDS, LB_GETCURSEL);
    if (field() == nullptr) return;
    section().fields.erase(section().fields.begin() + entry);
    LoadReport();
}

void CRepPropHeader::OnTypeChosen() {
    CHFRecord* f = field();
    const int type = Selection(*this, IDC_HF_TYPE, CB_GETCURSEL);
    if (f == nullptr || type < 0) return;
    f->SetType(static_cast<WORD>(type), m_context.set->languages);
    if (type == kReportName)
        f->text = reporttext::SameInEveryLanguage(
            reporttext::LanguageOf(report()->name, m_context.language, m_context.set->languages), m_context.set->languages);
    // refreshField finds the field through the list selection, so the replaced entry must still be
    // selected after this call.
    reportdlg::ReplaceListText(*this, IDC_HF_FIELDS, Selection(*this, IDC_HF_FIELDS, LB_GETCURSEL), f->GetTypeName());
    refreshField();
}

void CRepPropHeader::OnAlignChosen() {
    CHFRecord* f = field();
    const int align = Selection(*this, IDC_HF_ALIGN, CB_GETCURSEL);
    if (f == nullptr || align < 0) return;
    const CMargins& m = report()->settings.margins;
    f->SetAlignment(align, m_context.set->paper.width, m.left, m.right);
    refreshField();
}

void CRepPropHeader::OnRowLeft() {
    CHFRecord* f = field();
    if (f == nullptr || m_bRefreshing) return;
    if (!f->SetRow(NumberOf(*this, IDC_HF_ROW), section().height)) Refuse(*this, IDC_HF_ROW, static_cast<int>(f->row));
}

void CRepPropHeader::OnColumnLeft() {
    CHFRecord* f = field();
    // With the other alignments the column is not the user's to choose, so a number in the
    // disabled box must not be stored.
    if (f == nullptr || m_bRefreshing || (f->alignment & 3) != kCustom) return;
    const CMargins& m = report()->settings.margins;
    if (!f->SetColumn(NumberOf(*this, IDC_HF_COLUMN), m_context.set->paper.width, m.left, m.right))
        Refuse(*this, IDC_HF_COLUMN, f->column);
}

void CRepPropHeader::OnArgumentChanged() {
    CHFRecord* f = field();
    if (f == nullptr || m_bRefreshing || f->type != kLabel) return;
    CString text;
    GetDlgItemText(IDC_HF_ARGUMENT, text);
    const CMargins& m = report()->settings.margins;
    f->SetText(text.GetString(), m_context.language, m_context.set->languages, m_context.set->paper.width, m.left,
               m.right);
    // refreshField writes the box anew, which would put the caret at the start and make the next
    // typed letter land there. The selection is therefore saved before the call and restored after
    // it.
    DWORD start = 0, end = 0;
    SendDlgItemMessage(IDC_HF_ARGUMENT, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    refreshField();
    SendDlgItemMessage(IDC_HF_ARGUMENT, EM_SETSEL, start, end);
}

// ---- Advanced

BEGIN_MESSAGE_MAP(CRepPropAdvanced, CReportPage)
    ON_LBN_SELCHANGE(IDC_ADV_ATTRIBUTES, OnAttributeChosen)
    ON_BN_CLICKED(IDC_ADV_STYLE_NONE, OnStyleNone)
    ON_BN_CLICKED(IDC_ADV_STYLE_BOLD, OnStyleBold)
    ON_BN_CLICKED(IDC_ADV_STYLE_ITALIC, OnStyleItalic)
    ON_BN_CLICKED(IDC_ADV_STYLE_UNDERLINE, OnStyleUnderline)
    ON_EN_KILLFOCUS(IDC_ADV_SEPARATOR, OnSeparatorLeft)
END_MESSAGE_MAP()

BOOL CRepPropAdvanced::OnInitDialog() {
    CReportPage::OnInitDialog();
    for (UINT entry = 0; entry < 6; ++entry) reportdlg::AddListText(*this, IDC_ADV_ATTRIBUTES, LoadReportString(9806 + entry));
    SendDlgItemMessage(IDC_ADV_ATTRIBUTES, LB_SETCURSEL, 0);
    FillFonts(*this, IDC_ADV_FONT);
    reportdlg::AddComboText(*this, IDC_ADV_PACKING, LoadReportString(9815));
    for (int packing = 1; packing <= 6; ++packing) reportdlg::AddComboText(*this, IDC_ADV_PACKING, std::to_string(packing));
    SendDlgItemMessage(IDC_ADV_SEPARATOR, EM_LIMITTEXT, 7);
    LoadReport();
    return TRUE;
}

void CRepPropAdvanced::LoadReport() {
    if (!GetSafeHwnd() || report() == nullptr) return;
    const CReportSettings& s = report()->settings;
    // wrapPacking holds the wrap flag in bit 0 and the packing in bits 1 to 3: a value of 7 means
    // wrap on and packing 3.
    CheckDlgButton(IDC_ADV_WRAP, s.wrapPacking & 1);
    // format holds the special format in bits 3 and 4 and the choice for nonprintable characters
    // in bits 5 and 6. Each button is set or cleared by itself, as CheckDlgButton does not clear
    // its neighbours.
    for (int i = 0; i < 3; ++i) CheckDlgButton(kSpecialFormat[i], ((s.format >> 3) & 3) == i);
    for (int i = 0; i < 3; ++i) CheckDlgButton(kNonPrintable[i], ((s.format >> 5) & 3) == i);
    SendDlgItemMessage(IDC_ADV_FONT, CB_SETCURSEL, static_cast<WPARAM>(s.defaultFont - 1));
    SendDlgItemMessage(IDC_ADV_PACKING, CB_SETCURSEL, static_cast<WPARAM>((s.wrapPacking >> 1) & 7));
    const std::string separator = s.separator == ' ' ? reportdlg::DialogString(IDS_SPACE) : std::string(1, static_cast<char>(s.separator));
    SetDlgItemText(IDC_ADV_SEPARATOR, separator.c_str());
    OnAttributeChosen();
}

void CRepPropAdvanced::OnAttributeChosen() {
    if (report() == nullptr) return;
    const int entry = std::max(0, Selection(*this, IDC_ADV_ATTRIBUTES, LB_GETCURSEL));
    const int style = (StyleByte(report()->settings, entry) >> (2 * (entry % 3))) & 3;
    for (int i = 0; i < 4; ++i) CheckDlgButton(kStyleRadios[i], i == style);
}

// Writes straight into the report, so SaveReport has nothing to do for the styles. style must be 0
// to 3; a larger value would run into the bits of the next entry.
void CRepPropAdvanced::OnStyle(int style) {
    if (report() == nullptr) return;
    const int entry = std::max(0, Selection(*this, IDC_ADV_ATTRIBUTES, LB_GETCURSEL));
    BYTE& styles = StyleByte(report()->settings, entry);
    const int shift = 2 * (entry % 3);
    // Clears the entry's two bits and then sets the new ones: entry 4 with style 3 turns 0x11 into
    // 0x1D.
    styles = static_cast<BYTE>((styles & ~(3 << shift)) | (style << shift));
}

void CRepPropAdvanced::OnSeparatorLeft() {
    if (report() == nullptr) return;
    CString text;
    GetDlgItemText(IDC_ADV_SEPARATOR, text);
    const std::string typed = text.GetString();
    // The word shown for a space must be recognised, or its first letter would become the
    // separator. An empty box counts as a space too.
    const bool space = typed.empty() || typed == reportdlg::DialogString(IDS_SPACE) || typed[0] == ' ';
    report()->settings.separator = space ? ' ' : static_cast<BYTE>(typed[0]);
    if (space) SetDlgItemText(IDC_ADV_SEPARATOR, reportdlg::DialogString(IDS_SPACE).c_str());
}

// Collects the choices that so far exist just in the controls. It must run before LoadReport fills
// the page from another report, or they are lost.
void CRepPropAdvanced::SaveReport() {
    if (!GetSafeHwnd() || report() == nullptr) return;
    CReportSettings& s = report()->settings;
    const int packing = std::max(0, Selection(*this, IDC_ADV_PACKING, CB_GETCURSEL));
    s.wrapPacking = static_cast<BYTE>((IsDlgButtonChecked(IDC_ADV_WRAP) ? 1 : 0) | (packing << 1));
    s.defaultFont = static_cast<BYTE>(std::max(0, Selection(*this, IDC_ADV_FONT, CB_GETCURSEL)) + 1);
    int special = 0, nonPrintable = 0;
    for (int i = 0; i < 3; ++i) {
        if (IsDlgButtonChecked(kSpecialFormat[i])) special = i;
        if (IsDlgButtonChecked(kNonPrintable[i])) nonPrintable = i;
    }
    // The low three bits are not edited here and are kept: 0x05 with special format 2 and
    // nonprintable choice 1 becomes 0x35.
    s.format = static_cast<BYTE>((s.format & 0x07) | (special << 3) | (nonPrintable << 5));
    // The separator box may still hold the focus, in which case its text has not been stored yet.
    OnSeparatorLeft();
}

// ---- the sheet

CReportProperties::CReportProperties(ReportSheetContext& context)
    : m_general(context), m_header(context, 1), m_footer(context, 2), m_advanced(context) {
    // One class serves both sections, told apart by the 1 and 2 above; the second gets its own tab
    // title before the page is added.
    m_footer.SetTabTitle(LoadReportString(9976).c_str());
    AddPage(&m_general);
    AddPage(&m_header);
    AddPage(&m_footer);
    AddPage(&m_advanced);
}

void CReportProperties::LoadReport() {
    // The casts give the list elements one common type. A page without a window returns at once
    // and loads itself later in OnInitDialog.
    for (CReportPage* page : {static_cast<CReportPage*>(&m_general), static_cast<CReportPage*>(&m_header),
                              static_cast<CReportPage*>(&m_footer), static_cast<CReportPage*>(&m_advanced)})
        page->LoadReport();
}

// The other pages write to the report in their own handlers.
void CReportProperties::SaveReport() { m_advanced.SaveReport(); }
