/*
 * Supplies two grid editors, the alarm list and the alarm classes, with cell text made from
 * project data, and turns typed text back into data. The alarm list reads its records on each
 * request, while the class list keeps a table of texts beside the class objects and writes an edit
 * to both. Row 0 has the headings; alarms and classes start at row 1. An edit below the headings
 * marks the project changed through the grid host and updates the document's views. Class changes
 * also repaint the open alarm lists, found through a list that alarm documents join and leave with
 * their lifetime.
 */
#include "alarmgrids/AlarmGridDoc.h"

#include <algorithm>
#include <cstdlib>

#include "GridText.h"
#include "alarmgrids/GridEditorHost.h"
#include "drawcore/PanelColours.h"
#include "model/alarms/AlarmData.h"
#include "alarmgrids/resource.h"

IMPLEMENT_DYNCREATE(CAlarmGridDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CAlarmClassDoc, CPavGridDoc)

namespace {

// A function-local static is constructed on the first call, so the list exists whenever a document
// registers. The constructor adds each document and the destructor removes it, which keeps the raw
// pointers valid for UpdateAlarmListViews.
std::vector<CAlarmGridDoc*>& openAlarmDocuments() {
    static std::vector<CAlarmGridDoc*> documents;
    return documents;
}

alarms::GridEditorHost& host() { return alarms::CurrentGridEditorHost(); }

CString formatUnsigned(unsigned long value) {
    CString text;
    text.Format("%lu", value);
    return text;
}

CString formatSigned(long value) {
    CString text;
    text.Format("%ld", value);
    return text;
}

CString flagText(bool on) { return on ? CString("1") : CString("0"); }

// Attribute bits of a class (record offset 34) and flag-word bits (38).
constexpr BYTE kAttrEventLogOff = 0x01;
constexpr BYTE kAttrMessageOnly = 0x02;
// The print bits run opposite to the cell's mask (alarm on is the highest here and the lowest
// there), so printMaskOf and printBitsOf map them one by one instead of shifting.
constexpr BYTE kAttrPrintAck = 0x04;
constexpr BYTE kAttrPrintOff = 0x08;
constexpr BYTE kAttrPrintOn = 0x10;
constexpr BYTE kAttrAck = 0x40;
// Bits 8 to 10 mark events that are not logged, so they are inverted on the way to and from the
// cell. Flags 0x0100 shift down to 1, and ~1 & 7 gives mask 6: every event but the first.
constexpr WORD kFlagsLogMaskShift = 8;
constexpr WORD kFlagsLogMask = 0x0700;
constexpr WORD kFlagsEventOnly = 0x0800;

// The print mask as the cell shows it: bit 0 alarm on, 1 alarm off, 2 ack.
long printMaskOf(BYTE attributes) {
    // Attributes 0x14 hold the on and ack bits and give 1 | 4 = 5; printBitsOf turns 5 back into
    // 0x14.
    return ((attributes & kAttrPrintOn) ? 1 : 0) | ((attributes & kAttrPrintOff) ? 2 : 0) |
           ((attributes & kAttrPrintAck) ? 4 : 0);
}

BYTE printBitsOf(long mask) {
    return static_cast<BYTE>(((mask & 1) ? kAttrPrintOn : 0) | ((mask & 2) ? kAttrPrintOff : 0) |
                             ((mask & 4) ? kAttrPrintAck : 0));
}

void setBit(BYTE& byte, BYTE bit, bool on) { byte = static_cast<BYTE>(on ? (byte | bit) : (byte & ~bit)); }

void setBit(WORD& word, WORD bit, bool on) { word = static_cast<WORD>(on ? (word | bit) : (word & ~bit)); }

}  // namespace

// ------------------------------------------------------------ alarm list

CAlarmGridDoc::CAlarmGridDoc() { openAlarmDocuments().push_back(this); }

CAlarmGridDoc::~CAlarmGridDoc() {
    auto& documents = openAlarmDocuments();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

const std::vector<CAlarmGridDoc*>& CAlarmGridDoc::OpenDocuments() { return openAlarmDocuments(); }

// SetGridData has to run first. Its void pointers are cast back without a check, so the argument
// must have been passed as a CAlarmData* and the object as a CAlarmBlock*.
BOOL CAlarmGridDoc::OpenGridDocument(LPCSTR title) {
    InitDocument(static_cast<CAlarmData*>(m_pDataArgument), static_cast<CAlarmBlock*>(m_pDataObject));
    return CPavGridDoc::OpenGridDocument(title);
}

void CAlarmGridDoc::InitDocument(CAlarmData* alarms, CAlarmBlock* block) {
    m_pAlarms = alarms;
    m_pBlock = block;
    m_pDataArgument = alarms;
    m_pDataObject = block;
    FillHeaders();
}

// Called again when the view learns that the block was edited: GetRowCount answers from the
// block's stored row count, which is brought in line with its records here.
void CAlarmGridDoc::FillHeaders() {
    if (m_pBlock != nullptr) {
        m_pBlock->StoreRowCount(static_cast<unsigned long>(m_pBlock->GetRecordCount()));
        m_pBlock->StoreColCount(kAlarmColCount);
    }
    m_titles[kAlarmColMessage] = alarms::LoadText(IDS_ALARM_COL_MESSAGE);
    m_titles[kAlarmColLinkPage] = alarms::LoadText(IDS_ALARM_COL_LINK_PAGE);
    m_titles[kAlarmColClass] = alarms::LoadText(IDS_ALARM_COL_CLASS);
}

int CAlarmGridDoc::GetRowCount() const { return m_pBlock != nullptr ? static_cast<int>(m_pBlock->GetRowCount()) : 0; }

// Nothing is cached for rows 1 and up, so a new editing language, page name or class name shows at
// the next read. A column out of range, a missing block or a missing record gives an empty text.
CString CAlarmGridDoc::GetCellValue(int row, int col) const {
    if (col < 0 || col > kAlarmColCount) return {};
    if (row == 0) return m_titles[col];
    const CAlarmRecord* record = m_pBlock != nullptr ? m_pBlock->GetRecord(row) : nullptr;
    if (record == nullptr) return {};
    const int language = host().GetEditingLanguage();
    switch (col) {
        case kAlarmColMessage: return record->GetLanguageText(language);
        case kAlarmColLinkPage: {
            if (record->GetLinkPage() == 0) return {};
            CString text;
            text.Format("%d: %s", record->GetLinkPage(), host().GetPageName(record->GetLinkPage(), language).c_str());
            return text;
        }
        case kAlarmColClass: {
            const CAlarmGroupData* group = record->GetClass(m_pAlarms);
            return group != nullptr ? CString(group->GetName().c_str()) : CString();
        }
        default: return {};
    }
}

BOOL CAlarmGridDoc::SetCellValue(int row, int col, const CString& text) {
    // A heading is display text, so it is kept without marking the project changed.
    if (row == 0) {
        if (col >= 1 && col <= kAlarmColCount) m_titles[col] = text;
        return TRUE;
    }
    CAlarmRecord* record = m_pBlock != nullptr ? m_pBlock->GetRecord(row) : nullptr;
    if (record == nullptr) return FALSE;
    switch (col) {
        case kAlarmColMessage: record->PutLanguageText(host().GetEditingLanguage(), text); break;
        case kAlarmColLinkPage: {
            // The number before the first ":"; a bare number links nothing.
            const int colon = text.Find(':');
            // For "12: Start" the colon is at 2, Left(2) is "12" and the page is 12. The "0" that
            // the view stores for an emptied cell has no colon and gives page 0.
            const int page = colon < 0 ? 0 : std::atoi(text.Left(colon).GetString());
            record->SetLinkPage(static_cast<WORD>(page));
            // Bit 0 of the flags has to agree with the page: set for a link, cleared for page 0,
            // with the other bits kept.
            record->SetFlags(static_cast<BYTE>(page != 0 ? (record->GetFlags() | 1) : (record->GetFlags() & ~1)));
            break;
        }
        case kAlarmColClass: record->ClassName() = text; break;
        default: return FALSE;
    }
    host().SetDataChanged(true);
    // The column goes out as the hint with no hint object, which CAlarmGridView::OnUpdate takes as
    // a request for a plain repaint.
    UpdateAllViews(nullptr, col, nullptr);
    return TRUE;
}

// The choices use the "number: name" form that GetCellValue shows and SetCellValue parses, so the
// three must change together.
CString CAlarmGridDoc::GetLinkPageChoices() const {
    CString choices = alarms::LoadText(IDS_ALARM_NO_LINK) + "\n";
    const int language = host().GetEditingLanguage();
    for (int page = 1; page <= host().GetPageCount(); ++page) {
        CString line;
        line.Format("%d: %s\n", page, host().GetPageName(page, language).c_str());
        choices += line;
    }
    return choices;
}

// ------------------------------------------------------------ classes

BOOL CAlarmClassDoc::OpenGridDocument(LPCSTR title) {
    InitDocument(static_cast<CAlarmData*>(m_pDataArgument));
    return CPavGridDoc::OpenGridDocument(title);
}

void CAlarmClassDoc::InitDocument(CAlarmData* alarms) {
    m_pAlarms = alarms;
    m_pDataArgument = alarms;
    // The alarm set serves as the data object when the opener gave none.
    if (m_pDataObject == nullptr) m_pDataObject = alarms;
    FillClassGrid();
    SetModifiedFlag(FALSE);
}

int CAlarmClassDoc::classCount() const {
    return m_pAlarms != nullptr ? static_cast<int>(m_pAlarms->GetClasses().size()) : 0;
}

// Access is unchecked: callers keep row within 0 to GetRowCount() and col within 0 to
// kClassColCount.
CString& CAlarmClassDoc::cell(int row, int col) { return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }

// After the heading row comes one row per class and a last row for a new one: 3 classes make 5
// rows, 0 to 4. The headings come from the view, so they are copied out before assign discards the
// old table.
void CAlarmClassDoc::FillClassGrid() {
    const int classes = classCount();
    std::vector<CString> titles = m_cells.empty() ? std::vector<CString>(kClassColCount + 1) : m_cells.front();
    m_cells.assign(static_cast<std::size_t>(classes + 2), std::vector<CString>(kClassColCount + 1));
    m_cells.front() = titles;
    for (int row = 1; row <= classes; ++row) writeClassRow(row);
    writeNewClassRow(classes + 1);
}

void CAlarmClassDoc::writeColours(int row) {
    const CAlarmGroupData* group = m_pAlarms->GetClasses()[static_cast<std::size_t>(row - 1)];
    cell(row, kClassColFg) = formatUnsigned(static_cast<DWORD>(group->GetTextColor()));
    cell(row, kClassColBg) = formatUnsigned(static_cast<DWORD>(group->GetBackColor()));
    cell(row, kClassColAckFg) = formatUnsigned(static_cast<DWORD>(group->GetAckTextColor()));
    cell(row, kClassColAckBg) = formatUnsigned(static_cast<DWORD>(group->GetAckBackColor()));
}

void CAlarmClassDoc::writeClassRow(int row) {
    const CAlarmGroupData* group = m_pAlarms->GetClasses()[static_cast<std::size_t>(row - 1)];
    const sALARMCLASS& image = group->GetImage();
    cell(row, kClassColName) = group->GetName().c_str();
    writeColours(row);
    cell(row, kClassColAck) = flagText(image.attributes & kAttrAck);
    cell(row, kClassColMessageOnly) = flagText(image.attributes & kAttrMessageOnly);
    cell(row, kClassColEventOnly) = flagText(image.flags & kFlagsEventOnly);
    // The stored bit switches the event log off, hence the negation.
    cell(row, kClassColEventLog) = flagText(!(image.attributes & kAttrEventLogOff));
    // The shift also brings the event-only bit down to bit 3, and the & 7 removes it.
    cell(row, kClassColLogEvents) = formatSigned(~(image.flags >> kFlagsLogMaskShift) & 7);
    cell(row, kClassColPrintEvents) = formatSigned(printMaskOf(image.attributes));
}

// A new class is black on white, logs every event and has no other flag.
void CAlarmClassDoc::writeNewClassRow(int row) {
    std::vector<CString>& cells = m_cells[static_cast<std::size_t>(row)];
    std::fill(cells.begin(), cells.end(), CString());
    cells[kClassColFg] = cells[kClassColAckFg] = formatUnsigned(draw::GetPanelBlack());
    cells[kClassColBg] = cells[kClassColAckBg] = formatUnsigned(draw::GetPanelWhite());
    cells[kClassColEventLog] = "1";
    cells[kClassColLogEvents] = formatSigned(7);
}

void CAlarmClassDoc::RefreshClassColors() {
    // The smaller count bounds the loop, so neither the table nor the class vector is read past
    // its end when they differ. Only colours are rewritten; the other cells keep their text.
    const int classes = std::min(classCount(), GetRowCount() - 1);
    for (int row = 1; row <= classes; ++row) writeColours(row);
    const int last = GetRowCount();
    if (last < 1) return;
    cell(last, kClassColFg) = cell(last, kClassColAckFg) = formatUnsigned(draw::GetPanelBlack());
    cell(last, kClassColBg) = cell(last, kClassColAckBg) = formatUnsigned(draw::GetPanelWhite());
}

CString CAlarmClassDoc::GetCellValue(int row, int col) const {
    if (row < 0 || row > GetRowCount() || col < 0 || col > kClassColCount) return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// A class takes the first number from the class count up that no class
// holds, so numbers stay unique after deletions.
void CAlarmClassDoc::appendNewClass(const CString& name) {
    CAlarmGroupVector& classes = m_pAlarms->GetClasses();
    // With classes numbered 0, 1 and 3 the search starts at the count, 3, finds it taken and
    // settles on 4; the gap at 2 is not filled.
    int number = static_cast<int>(classes.size());
    while (classes.FindByNumber(number) != nullptr) ++number;
    const CString shown = name.IsEmpty() ? alarms::LoadText(IDS_CLASS_UNNAMED) : name;
    auto* group = new CAlarmGroupData(std::string(shown.GetString()));
    group->SetClassNumber(static_cast<WORD>(number));
    group->SetTextColor(static_cast<LONG>(draw::GetPanelBlack()));
    group->SetAckTextColor(static_cast<LONG>(draw::GetPanelBlack()));
    group->SetBackColor(static_cast<LONG>(draw::GetPanelWhite()));
    group->SetAckBackColor(static_cast<LONG>(draw::GetPanelWhite()));
    // The vector holds raw pointers; DeleteClasses deletes the object when its class is removed.
    classes.push_back(group);
    UpdateAlarmListViews(0);
}

BOOL CAlarmClassDoc::SetCellValue(int row, int col, const CString& text) {
    if (row < 0 || col < 1 || col > kClassColCount || m_pAlarms == nullptr) return FALSE;
    if (row == 0) {
        cell(0, col) = text;
        return TRUE;
    }
    if (row > GetRowCount()) return FALSE;
    // An edit below the last class first creates that class. classCount() then reaches the row, so
    // the edit is applied like one to an existing class: ticking a flag in the new row creates a
    // class with the default name and sets the flag.
    if (row > classCount()) {
        appendNewClass(col == kClassColName ? text : cell(row, kClassColName));
        // The row shows the name the class was given ("Unnamed class" for an empty one).
        cell(row, kClassColName) = m_pAlarms->GetClasses().back()->GetName().c_str();
        // The row just used was the new-class row, so another is added beneath it. After
        // emplace_back, GetRowCount() names the added row.
        if (row == GetRowCount()) {
            m_cells.emplace_back(kClassColCount + 1);
            writeNewClassRow(GetRowCount());
        }
    }
    cell(row, col) = text;
    if (row <= classCount()) applyToClass(row, col, text);
    host().SetDataChanged(true);
    UpdateAllViews(nullptr, col, nullptr);
    return TRUE;
}

void CAlarmClassDoc::applyToClass(int row, int col, const CString& text) {
    CAlarmGroupData* group = m_pAlarms->GetClasses()[static_cast<std::size_t>(row - 1)];
    sALARMCLASS& image = group->GetImage();
    // The text is read both as a number and as a flag, and each column uses the form it needs.
    // Text that does not start with a number counts as 0, and a flag is on for exactly "1".
    const long number = std::atol(text.GetString());
    const bool on = text == "1";
    switch (col) {
        case kClassColName: {
            std::string name;
            // Line breaks are stripped, and the cell then gets the cleaned name so that table and
            // class agree.
            for (char c : std::string(text.GetString()))
                if (c != '\r' && c != '\n') name += c;
            group->SetName(name);
            cell(row, col) = name.c_str();
            break;
        }
        case kClassColFg: group->SetTextColor(number); break;
        case kClassColBg: group->SetBackColor(number); break;
        case kClassColAckFg: group->SetAckTextColor(number); break;
        case kClassColAckBg: group->SetAckBackColor(number); break;
        case kClassColAck: setBit(image.attributes, kAttrAck, on); break;
        case kClassColMessageOnly: setBit(image.attributes, kAttrMessageOnly, on); break;
        case kClassColEventOnly: setBit(image.flags, kFlagsEventOnly, on); break;
        case kClassColEventLog: setBit(image.attributes, kAttrEventLogOff, !on); break;
        case kClassColLogEvents:
            // Mask 6 gives ~6 & 7 = 1, stored as 0x0100. The three old bits are cleared first, and
            // the event-only bit above them stays.
            image.flags = static_cast<WORD>((image.flags & ~kFlagsLogMask) | ((~number & 7) << kFlagsLogMaskShift));
            break;
        case kClassColPrintEvents:
            image.attributes = static_cast<BYTE>((image.attributes & ~(kAttrPrintOn | kAttrPrintOff | kAttrPrintAck)) |
                                                 printBitsOf(number));
            break;
        default: break;
    }
    UpdateAlarmListViews(col == kClassColName ? 1 : 0);
}

void CAlarmClassDoc::DeleteClasses(int first, int last) {
    if (first < 1 || first > last || last > GetRowCount()) return;
    // Row numbers index the table directly because of the heading row, while the class of a row
    // sits one lower in its vector. The end iterator is exclusive, hence last + 1.
    m_cells.erase(m_cells.begin() + first, m_cells.begin() + last + 1);
    CAlarmGroupVector& classes = m_pAlarms->GetClasses();
    if (static_cast<int>(classes.size()) >= last) {
        // Going from last to first keeps the indexes still to be visited valid while elements are
        // erased.
        for (int index = last; index >= first; --index) {
            delete classes[static_cast<std::size_t>(index - 1)];
            classes.erase(classes.begin() + (index - 1));
        }
    }
    host().SetDataChanged(true);
    UpdateAlarmListViews(0);
}

// Alarm lists read class names and colours at paint time, so a repaint of their views is enough.
void CAlarmClassDoc::UpdateAlarmListViews(LPARAM hint) {
    for (CAlarmGridDoc* document : CAlarmGridDoc::OpenDocuments()) document->UpdateAllViews(nullptr, hint, nullptr);
}
