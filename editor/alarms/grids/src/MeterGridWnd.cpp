/*
 * Edits the coloured ranges of a meter as grid rows with a begin, an end and a colour, and writes
 * each accepted change straight into the meter record. InitArcGrid fills the rows from the record,
 * and ValidateArcCell and OnArcColourChosen write single values back. ClearCells removes rows and
 * rebuilds the record through readRangesBack. A blank row is kept at the end for the next range
 * until kMostRanges rows exist. NotifyArcChange follows these record changes.
 */
#include "alarmgrids/MeterGridWnd.h"

#include <algorithm>
#include <cstdlib>

#include "GridText.h"
#include "alarmgrids/ColourCells.h"
#include "drawcore/PanelColours.h"
#include "model/touch/MeterInstrumentData.h"
#include "alarmgrids/resource.h"

namespace {

constexpr int k256ColourBits = 8;

CString decimal(LONG value) {
    CString text;
    text.Format("%ld", static_cast<long>(value));
    return text;
}

}  // namespace

CMeterGridWnd::CMeterGridWnd(CMeterInstrumentData* meter) : m_pMeter(meter) {}

void CMeterGridWnd::appendEmptyRow() {
    SetRowCount(GetRowCount() + 1);
    CGXStyle colour;
    // The style makes OnCurrentCellMoved of the colour control place its well on this cell.
    colour.control = kColourWellControlId;
    SetStyleRange(GetRowCount(), kArcColColour, colour);
}

void CMeterGridWnd::InitArcGrid() {
    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    // The record's count is capped, so the loop below stays within kMostRanges.
    const ROWCOL ranges = std::min<ROWCOL>(meter.arcCount, kMostRanges);
    SetRowCount(0);
    SetColCount(3);
    if (m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        // The width is shared by four columns, the row header 0 included. With 417 pixels of
        // client width and a 17 pixel scroll bar each gets 400 / 4 - 3 = 97.
        const int width = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / 4 - 3;
        for (ROWCOL col = 0; col <= 3; ++col) SetColWidth(col, width);
    }
    const CString headers = alarms::LoadText(IDS_ARC_HEADERS);
    // The headers come as one string split at semicolons: "A;B;C" fills columns 1 to 3. When the
    // parts run out, start stands at the end of the string and the remaining headers are empty.
    for (ROWCOL col = 1, start = 0; col <= 3; ++col) {
        const int end = headers.Find(';', static_cast<int>(start));
        SetValueRange(0, col, end < 0 ? headers.Mid(static_cast<int>(start)) : headers.Mid(static_cast<int>(start), end - static_cast<int>(start)));
        start = end < 0 ? static_cast<ROWCOL>(headers.GetLength()) : static_cast<ROWCOL>(end + 1);
    }
    // InitArcGrid may run again on the same grid, so the control is registered only the first
    // time.
    if (GetRegisteredControl(kColourWellControlId) == nullptr)
        RegisterControl(kColourWellControlId, new CGXWellButtonCtrl(this));
    const int mode = meter.touch.head.paletteKind;
    for (ROWCOL row = 1; row <= ranges; ++row) {
        appendEmptyRow();
        SetValueRange(row, kArcColBegin, decimal(meter.arcStarts[row - 1]));
        SetValueRange(row, kArcColEnd, decimal(meter.arcEnds[row - 1]));
        CString colour;
        colour.Format("%lu", static_cast<unsigned long>(draw::GetPaletteColor(meter.arcColours[row - 1], mode)));
        SetValueRange(row, kArcColColour, colour);
    }
    if (GetRowCount() < kMostRanges) appendEmptyRow();
    if (m_hWnd != nullptr) Invalidate();
}

LONG CMeterGridWnd::shownNumber(ROWCOL row, ROWCOL col) { return std::atol(GetValueRowCol(row, col).GetString()); }

// Corrects the typed number instead of refusing it, so the result is TRUE in every case. Cells
// outside the begin and end columns or the range rows pass untouched.
BOOL CMeterGridWnd::ValidateArcCell(ROWCOL row, ROWCOL col) {
    if ((col != kArcColBegin && col != kArcColEnd) || row < 1 || row > kMostRanges) return TRUE;
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    // The display limits may be stored in either order. With 100 and 0 a typed 120 becomes 100.
    const LONG low = std::min(meter.displayMin, meter.displayMax), high = std::max(meter.displayMin, meter.displayMax);
    LONG value = std::clamp<LONG>(std::atol(GetCurrentCellText().GetString()), low, high);
    if (col == kArcColBegin) {
        // A range may not begin before the previous one ends: if row 1 ends at 40, a 30 typed as
        // the begin of row 2 becomes 40.
        if (row > 1) value = std::max(value, shownNumber(row - 1, kArcColEnd));
        meter.arcStarts[row - 1] = value;
        // A begin alone does not complete its range, so only the rows before it are counted. In
        // row 3 the count rises to at least 2, and the end typed later raises it to 3.
        meter.arcCount = static_cast<BYTE>(std::max<ROWCOL>(meter.arcCount, row - 1));
    } else {
        value = std::max(value, shownNumber(row, kArcColBegin));
        meter.arcEnds[row - 1] = value;
        meter.arcCount = static_cast<BYTE>(std::max<ROWCOL>(meter.arcCount, row));
    }
    SetCurrentCellText(decimal(value));
    NotifyArcChange();
    return TRUE;
}

BOOL CMeterGridWnd::OnEditLastRow(ROWCOL row) {
    // Only the last row can grow the grid, and only while there are fewer than kMostRanges rows.
    if (row != GetRowCount() || GetRowCount() > kMostRanges - 1) return FALSE;
    appendEmptyRow();
    return TRUE;
}

// The colour becomes a panel colour index; a panel of the 256-colour table
// takes that table's entry nearest to the 16-colour one.
void CMeterGridWnd::OnArcColourChosen(ROWCOL row, COLORREF colour) {
    if (row < 1 || row > kMostRanges) return;
    int index = draw::GetPaletteIndex(colour, 0);
    if (draw::PanelColourBits() == k256ColourBits) {
        const int nearest = draw::FindNearestColorIndex(draw::GetPaletteColor(index, 0), draw::Current256Colours());
        // A negative result means no nearest entry was found, and the 16-colour index stays.
        if (nearest >= 0) index = nearest;
    }
    m_pMeter->GetMeterRecord().arcColours[row - 1] = static_cast<BYTE>(index);
    CString text;
    text.Format("%lu", static_cast<unsigned long>(colour));
    SetValueRange(row, kArcColColour, text);
    NotifyArcChange();
}

// The ranges are the filled rows, in order; the empty last row is none.
void CMeterGridWnd::readRangesBack() {
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    ROWCOL filled = 0;
    for (ROWCOL row = 1; row <= std::min(GetRowCount(), kMostRanges); ++row) {
        // Blank rows are skipped and later ones close up: with rows 1 and 3 filled, the record
        // gets entries 0 and 1 and a count of 2. A row with just one of the two numbers still
        // counts, its empty cell read as 0.
        if (GetValueRowCol(row, kArcColBegin).IsEmpty() && GetValueRowCol(row, kArcColEnd).IsEmpty()) continue;
        meter.arcStarts[filled] = shownNumber(row, kArcColBegin);
        meter.arcEnds[filled] = shownNumber(row, kArcColEnd);
        meter.arcColours[filled] = static_cast<BYTE>(draw::GetPaletteIndex(
            static_cast<DWORD>(std::strtoul(GetValueRowCol(row, kArcColColour).GetString(), nullptr, 10)), 0));
        ++filled;
    }
    meter.arcCount = static_cast<BYTE>(filled);
}

// Deletes whole rows, taking the row runs of the selection or, without one, the selected row.
BOOL CMeterGridWnd::ClearCells() {
    std::vector<DWORD> firsts, lasts;
    GetSelection().GetRowRuns(firsts, lasts);
    if (firsts.empty() && GetSelectedRow() != 0) firsts.push_back(GetSelectedRow()), lasts.push_back(GetSelectedRow());
    // Runs are handled from the last to the first, because removing rows shifts those below. With
    // runs 2-3 and 5-5, row 5 goes first and 2-3 still names the same rows.
    for (std::size_t run = firsts.size(); run-- > 0;) {
        ROWCOL first = std::max<ROWCOL>(firsts[run], 1), last = std::min<ROWCOL>(lasts[run], GetRowCount());
        // A block from row 1 to the last row keeps its first row, emptied.
        if (first == 1 && last == GetRowCount()) {
            for (ROWCOL col = 1; col <= 2; ++col) SetValueRange(1, col, CString());
            SetValueRange(1, kArcColColour, CString());
            // If the grid has a single row, first now exceeds last and nothing is removed.
            ++first;
        }
        if (first <= last) RemoveRows(first, last);
        readRangesBack();
        NotifyArcChange();
    }
    // Restores the blank row for new input when the last remaining row holds a range.
    if (GetRowCount() < kMostRanges &&
        (!GetValueRowCol(GetRowCount(), kArcColBegin).IsEmpty() || !GetValueRowCol(GetRowCount(), kArcColEnd).IsEmpty()))
        appendEmptyRow();
    return TRUE;
}

void CMeterGridWnd::NotifyArcChange() {
    if (m_notify) m_notify();
}

BOOL CMeterGridWnd::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    // Clicks on header rows are reported as unhandled and never reach the base grid.
    if (row < GetHeaderRowCount()) return FALSE;
    return CGXGridWnd::OnLButtonHitRowCol(row, col, flags);
}

// The colour message passes here twice. The well sends it with its window id, and the colour
// control answers by sending it again with a cell pointer. That second, nested call reaches
// OnArcColourChosen.
LRESULT CMeterGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kColourChosenMessage) {
        auto* well = dynamic_cast<CColorButtonCtrl*>(GetRegisteredControl(kColourWellControlId));
        if (well != nullptr && well->OnWellMessage(message, wParam, lParam)) return 0;
        if (wParam != 0 && wParam != kWellWindowId) {
            const auto* cell = reinterpret_cast<const ColourCell*>(wParam);
            OnArcColourChosen(cell->first, static_cast<COLORREF>(lParam));
            return 0;
        }
    }
    return CGXGridWnd::WindowProc(message, wParam, lParam);
}
