/*
 * Answers selection queries by scanning the ranges, and translates between display rows and record
 * positions. The row map is lazy: rows past its end stand for their own index, so an untouched
 * grid needs no entries. Moves and out-of-order appends first fill the map through extend, then
 * shift entries.
 */
#include "griddata/CGXRange.h"

#include <algorithm>

BOOL CGXRangeList::IsCellInList(ROWCOL row, ROWCOL col) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const CGXRange& r) { return r.IsCellInRange(row, col); });
}

BOOL CGXRangeList::AnyCellInColumn(ROWCOL col) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const CGXRange& r) { return col >= r.left && col <= r.right; });
}

BOOL CGXRangeList::AnyCellInRow(ROWCOL row) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const CGXRange& r) { return row >= r.top && row <= r.bottom; });
}

void CGXRangeList::GetRowRuns(std::vector<DWORD>& firstRows, std::vector<DWORD>& lastRows) const {
    std::vector<std::pair<ROWCOL, ROWCOL>> runs;
    for (const CGXRange& r : ranges_) runs.emplace_back(r.top, r.bottom);
    std::sort(runs.begin(), runs.end());
    firstRows.clear();
    lastRows.clear();
    for (const auto& [first, last] : runs) {
        // Sorting by first row lets each range be compared with the last run alone; the + 1 joins
        // runs that merely touch, such as 3-5 and 6-7 into 3-7.
        if (!lastRows.empty() && first <= lastRows.back() + 1) {
            lastRows.back() = std::max<DWORD>(lastRows.back(), static_cast<DWORD>(last));
        } else {
            firstRows.push_back(static_cast<DWORD>(first));
            lastRows.push_back(static_cast<DWORD>(last));
        }
    }
}

ROWCOL CGXRangeList::CountRows() const {
    std::vector<DWORD> first, last;
    GetRowRuns(first, last);
    ROWCOL count = 0;
    // Counting merged runs keeps a row covered by several ranges from counting twice.
    for (size_t i = 0; i < first.size(); ++i) count += last[i] - first[i] + 1;
    return count;
}

void CGXRecordRowMap::extend(ROWCOL row) {
    if (row < headerRows_) return;
    // New entries get their own index, the answer GetRecordPosition already gives past the end, so
    // extending changes no row's record.
    size_t need = row - headerRows_ + 1;
    while (map_.size() < need) map_.push_back(static_cast<long>(map_.size()));
}

long CGXRecordRowMap::GetRecordPosition(ROWCOL row) const {
    if (row < headerRows_) return -1;
    size_t index = row - headerRows_;
    return index < map_.size() ? map_[index] : static_cast<long>(index);
}

ROWCOL CGXRecordRowMap::GetRowOfRecord(long position) const {
    auto it = std::find(map_.begin(), map_.end(), position);
    if (it != map_.end()) return static_cast<ROWCOL>(it - map_.begin()) + headerRows_;
    // Positions beyond the map show in their own order, unless a moved row
    // already took that slot.
    if (position >= static_cast<long>(map_.size())) return static_cast<ROWCOL>(position) + headerRows_;
    return 0;
}

BOOL CGXRecordRowMap::MoveRows(ROWCOL from, ROWCOL count, ROWCOL to, ROWCOL rowCount) {
    if (count == 0 || from < headerRows_ || to < headerRows_ || from + count - 1 > rowCount || to + count - 1 > rowCount)
        return FALSE;
    // The map must reach the last row before the iterators below are formed.
    extend(rowCount);
    auto first = map_.begin() + (from - headerRows_);
    std::vector<long> moved(first, first + count);
    map_.erase(first, first + count);
    // `to` counts in the list after the removal: moving rows 1-2 to row 3 turns {0,1,2,3,4} into
    // {2,3,4}, then {2,3,0,1,4}.
    map_.insert(map_.begin() + (to - headerRows_), moved.begin(), moved.end());
    return TRUE;
}

void CGXRecordRowMap::RecordDeleted(long position) {
    auto it = std::find(map_.begin(), map_.end(), position);
    if (it != map_.end()) {
        map_.erase(it);
    } else if (position < static_cast<long>(map_.size())) {
        // No row shows this position although the map covers its range, so nothing closes up.
        return;
    }
    for (long& p : map_)
        if (p > position) --p;
}

void CGXRecordRowMap::RecordAppended(long position, ROWCOL row) {
    // An empty map already answers correctly for a record in its natural row.
    if (map_.empty() && static_cast<ROWCOL>(position) + headerRows_ == row) return;
    extend(row > 0 ? row - 1 : 0);
    if (row >= headerRows_ && row - headerRows_ <= map_.size())
        map_.insert(map_.begin() + (row - headerRows_), position);
}
