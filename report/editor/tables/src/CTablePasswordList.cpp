/*
 * Fills a table with one row per project password, showing its page range and seven flags, with
 * the password itself replaced by a fixed mask. FillFromProject works out the row count first,
 * because the grid is created in one go and the write methods address rows by index. Row 0 is the
 * title, row 1 the timeout, row 2 the column headings, and the passwords follow, padded with
 * placeholder rows. Table-wide formatting is applied before the rows are written, so that row
 * settings can override it.
 */
#include "reporttables/CTablePasswordList.h"

#include <algorithm>

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePasswordList, CRpTable, 1)

namespace {

// Printed in place of every password, whatever its length.
constexpr char kPasswordMask[] = "********";
// Headings for columns 2 to 8. Their order has to match desc.flags, since writePassword uses one
// index for both.
constexpr const char* kRightHeadings[7] = {"CONF", "TIME", "ACK", "PRINT", "PAGE", "ALOGI", "ALOGO"};
constexpr int kFirstRightColumn = 2;

}  // namespace

CTablePasswordList::CTablePasswordList() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

void CTablePasswordList::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nYesSymbolStyle << m_nNoSymbolStyle;
        return;
    }
    // Both style bytes are read without a version check, so a stored table must contain them.
    // Style 0 is the fallback handed to StoredSymbolStyle.
    BYTE yes = 0, no = 0;
    ar >> yes >> no;
    m_nYesSymbolStyle = static_cast<BYTE>(StoredSymbolStyle(yes, 0));
    m_nNoSymbolStyle = static_cast<BYTE>(StoredSymbolStyle(no, 0));
}

BOOL CTablePasswordList::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) || project->GetNumOfPasswords() == 0 ? 1 : 0;
    return m_bEmpty;
}

// Any non-zero flag shows the yes symbol. The row height set here replaces the general height from
// FillFromProject, so it has to run after that.
void CTablePasswordList::SetFlagSymbol(int row, int column, int flag) {
    SetRowHeight(row, 2, 1);
    const UINT bitmap = flag ? GetYesSymbolBitmap(m_nYesSymbolStyle) : GetNoSymbolBitmap(m_nNoSymbolStyle);
    SetCellBitmapId(row, column, bitmap, CSimpleTableCell::kLineHigh, 5);
}

void CTablePasswordList::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // A negative count is treated as zero, which leads to the notice instead of a grid sized from
    // a bad number.
    const int count = loaded ? std::max(project->GetNumOfPasswords(), 0) : 0;
    // Every password gets its row; below eight the rest are placeholders.
    m_nRowCount = count > 0 ? kFirstPasswordRow + std::max(count, kPasswordRows) : 2;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    CreateGrid(m_nRowCount, kColumns);
    for (int row = 0; row < m_nRowCount; ++row) SetRowHeight(row, 6, 0);
    SetColumnWidth(0, 12);
    SetColumnWidth(1, 23);
    for (int column = kFirstRightColumn; column < kColumns; ++column) SetColumnWidth(column, 12);
    datatable::BordersOff(*this);
    SetTextStyle(kScopeRow, 0, 0, 0);
    // Applies to the whole table; the heading and password rows later replace it with their own
    // alignment.
    SetTextAlignment(kScopeAll, 0, 0, 36);
    MergeCells(0, 0, 0, kColumns - 1);
    datatable::FinishTitleRow(*this);
    // Has to follow the loop that gives all rows a height of 6, or the title row would lose its
    // extra height.
    SetRowHeight(0, 20, 0);
    // With nothing to list, the notice tells a project without passwords from one that is not
    // loaded.
    if (count > 0) writePasswords(*project, count);
    else datatable::WriteMergedNotice(*this, loaded ? LoadReportText(IDS_PASSWORDS_NOT_DEFINED).GetString() : kNotLoadedText);
    SetKeepWithNext(0, 0, m_nRowCount - 1, 1);
    datatable::FinishSettings(*this, 1);
}

void CTablePasswordList::writePasswords(CProject& project, int count) {
    writeHeading();
    SetCellTextId(1, 0, IDS_PASSWORD_TIMEOUT);
    MergeCells(1, 1, 1, kColumns - 1);
    const int timeout = project.GetPasswordTimeout();
    // The default stays when the timeout is zero. Otherwise Format replaces it, so 30 becomes "30
    // [s]".
    CString text = LoadReportText(IDS_NOT_DEFINED);
    if (timeout != 0) text.Format("%d [s]", timeout);
    SetCellText(1, 1, text.GetString());
    // Passwords come first and placeholders fill what is left: with three passwords and the
    // minimum of eight rows, the last five are placeholders.
    for (int row = kFirstPasswordRow; row < m_nRowCount; ++row) {
        const int index = row - kFirstPasswordRow;
        if (index < count) writePassword(project, index, row);
        else writePlaceholder(row);
    }
}

void CTablePasswordList::writeHeading() {
    const int row = 2;
    SetTextAlignment(kScopeRow, row, 0, 37);
    SetTextStyle(kScopeRow, row, 0, 2);
    SetRowBorders(row, 2, 0, 1, 0);
    SetCellText(row, 0, "PSW");
    SetCellTextId(row, 1, IDS_ACTIVE_PAGES);
    for (int right = 0; right < 7; ++right) SetCellText(row, kFirstRightColumn + right, kRightHeadings[right]);
}

void CTablePasswordList::writePassword(CProject& project, int index, int row) {
    SetTextAlignment(kScopeRow, row, 0, 37);
    pass_desc desc;
    project.GetPasswordData(index, &desc);
    SetCellText(row, 0, kPasswordMask);
    CString pages;
    // Page numbers are padded to four digits, so pages 1 to 12 read "0001 - 0012".
    pages.Format("%04d - %04d", static_cast<int>(desc.firstPage), static_cast<int>(desc.lastPage));
    SetCellText(row, 1, pages.GetString());
    for (int right = 0; right < 7; ++right) SetFlagSymbol(row, kFirstRightColumn + right, static_cast<int>(desc.flags[right]));
}

// Fills an unused row with dashes and shows the yes symbol in all seven flag columns.
void CTablePasswordList::writePlaceholder(int row) {
    SetTextAlignment(kScopeRow, row, 0, 37);
    SetCellText(row, 0, "---");
    SetCellText(row, 1, "--");
    for (int right = 0; right < 7; ++right) SetFlagSymbol(row, kFirstRightColumn + right, 1);
}
