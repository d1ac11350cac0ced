/*
 * Keeps the places on a screen where the entered value and its companion values are shown, and
 * moves them between the overlay record and the editor. A place counts rows and columns from 0 and
 * derives its pixel position from them. In the record the entered value counts from 0 as well, but
 * the others count from 1, with 0 and 0 for a hidden place. Adapting to a panel and comparing with
 * the defaults both work by building a second set through LoadFromOverlay.
 */
#include "model/project/DEntryData.h"

#include "afx/CArchive.h"

#include "modelservices/PanelDescription.h"

IMPLEMENT_SERIAL(CDEntryData, CObDataChunk, 0)

namespace {

constexpr BYTE kRecordKind = 35;
constexpr BYTE kRecordDrawingLevel = 12;

// A panel without columns gives column 0 and not -1.
int LastColumn(int columns) { return columns > 0 ? columns - 1 : 0; }

}  // namespace

CDEntryData::CDEntryData() { applyDefaults(); }

CDEntryData::CDEntryData(int row, int column, int kind) : kind_(kind) {
    if (kind == kEnteredValue) {
        row_ = row;
        column_ = column;
    } else {
        // Bytes 3 and 5 give row 2, column 4 and a shown place; 0 and 0 give -1 and -1 and a
        // hidden one.
        row_ = row - 1;
        column_ = column - 1;
        shown_ = row != 0 || column != 0;
    }
    applyDefaults();
}

// The record carries the screen's marker kind, one character cell as its
// size and the place's cell as its position.
void CDEntryData::applyDefaults() {
    record_.type = kRecordKind;
    record_.drawingLevel = kRecordDrawingLevel;
    const model::Point cell = model::CellPointToPixels({1, 1});
    CObDataChunk::SetSize({cell.x, cell.y});
    placeInPixels();
}

void CDEntryData::placeInPixels() { SetPosition(model::CellPointToPixels({column_, row_})); }

void CDEntryData::SetPositionInCells(model::Point cells) {
    const model::Point at = model::PixelPointToCells(cells);
    row_ = at.y;
    column_ = at.x;
}

void CDEntryData::SetShown(BOOL shown) {
    shown_ = shown;
    // Only a place that never had a position gets one here: kind 3 on a 20-column panel goes to
    // row 2, column 19, the same place LoadFromOverlay gives without a record.
    if (!shown || row_ != -1 || column_ != -1) return;
    row_ = kind_ - 1;
    column_ = LastColumn(model::CurrentPanelDescription().TextColumns());
    placeInPixels();
}

void CDEntryData::TakePlace(const CDEntryData& other) {
    row_ = other.row_;
    column_ = other.column_;
    shown_ = other.shown_;
    placeInPixels();
}

// ---- the screen's places ------------------------------------------------------

void CDEntryDataVector::LoadFromOverlay(const sOVLREC* record, int columns, bool extended) {
    if (record != nullptr)
        places_[0] = std::make_unique<CDEntryData>(static_cast<int>(record->entryRow),
                                                   static_cast<int>(record->entryColumn), CDEntryData::kEnteredValue);
    else
        places_[0] = std::make_unique<CDEntryData>(0, LastColumn(columns), CDEntryData::kEnteredValue);
    for (int kind = CDEntryData::kOldValue; kind <= CDEntryData::kMaximum; ++kind) {
        // Two bytes for each place, the row first and then the column.
        const int element = (kind - CDEntryData::kOldValue) * 2;
        int row = kind, column = columns;
        if (record != nullptr) {
            row = record->elements[element];
            column = record->elements[element + 1];
        }
        // Zeros make the constructor hide the place, so without the extended places only the
        // entered value shows.
        if (!extended) row = column = 0;
        places_[static_cast<std::size_t>(kind - 1)] = std::make_unique<CDEntryData>(row, column, kind);
    }
}

void CDEntryDataVector::StoreToOverlay(sOVLREC& record) const {
    // The first place stands for the whole set: LoadFromOverlay makes them together, so the others
    // are used without a test.
    if (!places_[0]) return;
    record.entryRow = static_cast<DWORD>(places_[0]->GetRow());
    record.entryColumn = static_cast<DWORD>(places_[0]->GetColumn());
    for (std::size_t i = 1; i < places_.size(); ++i) {
        const CDEntryData& place = *places_[i];
        const bool shown = place.IsShown() != FALSE;
        // The reverse of the constructor: row 2 is stored as 3, a hidden place as 0.
        record.elements[(i - 1) * 2] = static_cast<BYTE>(shown ? place.GetRow() + 1 : 0);
        record.elements[(i - 1) * 2 + 1] = static_cast<BYTE>(shown ? place.GetColumn() + 1 : 0);
    }
}

void CDEntryDataVector::AdaptToPanelModel(int rows, int columns, bool extended) {
    if (!places_[0]) return;
    // The places as the overlay record keeps them.
    sOVLREC kept{};
    StoreToOverlay(kept);
    const CDEntryData& entered = *places_[0];
    // The entered value decides for the whole set: if it lies outside the panel, all places go
    // back to the defaults.
    const bool fits = entered.GetRow() >= 0 && entered.GetRow() < rows && entered.GetColumn() >= 0 &&
                      entered.GetColumn() < columns;
    CDEntryDataVector adapted;
    adapted.LoadFromOverlay(fits ? &kept : nullptr, columns, extended);
    // The existing objects take the new places and are not replaced, so pointers handed out by
    // at() stay valid.
    for (std::size_t i = 0; i < places_.size(); ++i) places_[i]->TakePlace(*adapted.places_[i]);
}

bool CDEntryDataVector::DiffersFromDefaults(int columns, bool extended) const {
    if (!places_[0]) return false;
    CDEntryDataVector defaults;
    defaults.LoadFromOverlay(nullptr, columns, extended);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const CDEntryData& a = *places_[i];
        const CDEntryData& b = *defaults.places_[i];
        // Hidden places are equal wherever they lie; positions count only when both are shown.
        if (a.IsShown() != b.IsShown() || (a.IsShown() && (a.GetRow() != b.GetRow() || a.GetColumn() != b.GetColumn())))
            return true;
    }
    return false;
}

// The vector keeps ownership; a position out of range gives null.
CDEntryData* CDEntryDataVector::at(int position) const {
    if (position < 0 || position >= size()) return nullptr;
    return places_[static_cast<std::size_t>(position)].get();
}
