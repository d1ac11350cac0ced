// Cell ranges of a grid and the selection made of them, and the map from
// display rows to record positions of a record grid.
#pragma once

#include <utility>
#include <vector>

#include "afx/CObject.h"

#include "platform_griddata_export.h"

using ROWCOL = unsigned long;

struct CGXRange {
    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    CGXRange() = default;
    CGXRange(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r)
        : top(t < b ? t : b), left(l < r ? l : r), bottom(t < b ? b : t), right(l < r ? r : l) {}
    BOOL IsCellInRange(ROWCOL row, ROWCOL col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    BOOL IntersectsRows(ROWCOL first, ROWCOL last) const { return top <= last && bottom >= first; }
};

class PLATFORM_GRIDDATA_EXPORT CGXRangeList {
public:
    void Add(const CGXRange& range) { ranges_.push_back(range); }
    void Clear() { ranges_.clear(); }
    BOOL IsEmpty() const { return ranges_.empty(); }
    const std::vector<CGXRange>& Ranges() const { return ranges_; }
    BOOL IsCellInList(ROWCOL row, ROWCOL col) const;
    BOOL AnyCellInColumn(ROWCOL col) const;
    BOOL AnyCellInRow(ROWCOL row) const;
    // The selected rows as ascending, disjoint runs (overlapping and
    // touching ranges merged).
    void GetRowRuns(std::vector<DWORD>& firstRows, std::vector<DWORD>& lastRows) const;
    // How many rows the selection covers.
    ROWCOL CountRows() const;

private:
    std::vector<CGXRange> ranges_;
};

// Display row -> record position (0-based) of a record grid whose data rows
// start after `headerRows`. Rows moved in display order change only the map;
// deleting a record closes the gap in the positions after it.
class PLATFORM_GRIDDATA_EXPORT CGXRecordRowMap {
public:
    explicit CGXRecordRowMap(ROWCOL headerRows = 1) : headerRows_(headerRows) {}
    // Rows not moved map to their own order.
    long GetRecordPosition(ROWCOL row) const;
    // The display row of a record position; 0 when none shows it.
    ROWCOL GetRowOfRecord(long position) const;
    // Moves `count` rows starting at `from` so the first lands on `to`.
    BOOL MoveRows(ROWCOL from, ROWCOL count, ROWCOL to, ROWCOL rowCount);
    // The record at `position` was deleted: its row leaves the map and the
    // positions after it close up.
    void RecordDeleted(long position);
    // A record was appended at `position` and shows in the last row.
    void RecordAppended(long position, ROWCOL row);
    void Reset() { map_.clear(); }
    // The record positions of the rows from the first data row on, in
    // display order (a sort's result).
    void SetPositions(std::vector<long> positions) { map_ = std::move(positions); }

private:
    void extend(ROWCOL row);
    ROWCOL headerRows_;
    std::vector<long> map_;  // index: row - headerRows
};
