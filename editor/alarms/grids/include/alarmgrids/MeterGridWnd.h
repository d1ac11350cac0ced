// The arc colour grid of the meter's gauge page: up to 10 value ranges,
// each a begin, an end and a panel colour, written straight into the meter
// as they are edited.
#pragma once

#include <functional>

#include "pavimoalarmgrids_export.h"
#include "grid/CGXGridWnd.h"

class CMeterInstrumentData;

enum MeterArcColumn : ROWCOL { kArcColBegin = 1, kArcColEnd = 2, kArcColColour = 3 };

class PAVIMOALARMGRIDS_EXPORT CMeterGridWnd : public CGXGridWnd {
public:
    static constexpr ROWCOL kMostRanges = 10;

    explicit CMeterGridWnd(CMeterInstrumentData* meter);

    void InitArcGrid();
    // The typed begin or end held inside the scale and after the value
    // before it; the meter takes the result.
    BOOL ValidateArcCell(ROWCOL row, ROWCOL col);
    // Starting to edit the last row appends an empty row while there is room.
    BOOL OnEditLastRow(ROWCOL row);
    // The Delete key: the selected rows go (row 1 always stays).
    BOOL ClearCells() override;
    void OnArcColourChosen(ROWCOL row, COLORREF colour);
    // The page reports the change (its field-changed notification).
    void SetChangeNotifier(std::function<void()> notifier) { m_notify = std::move(notifier); }
    void NotifyArcChange();

    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override { return ValidateArcCell(row, col); }
    void OnStartEditing(ROWCOL row, ROWCOL) override { OnEditLastRow(row); }
    // A header click does not sort the ranges.
    BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void appendEmptyRow();
    LONG shownNumber(ROWCOL row, ROWCOL col);
    void readRangesBack();

    CMeterInstrumentData* m_pMeter;
    std::function<void()> m_notify;
};
