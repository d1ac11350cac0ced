// The places of the data entry screen: where the panel writes the value
// being entered and, on panels with the extended data entry, the field's
// old value, minimum and maximum. Each place marks the rightmost character
// cell of its text; the screen's overlay record keeps them.
#pragma once

#include <array>
#include <memory>

#include "model/chunks/ObDataChunk.h"
#include "sOVLREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CDEntryData : public CObDataChunk {
    DECLARE_SERIAL(CDEntryData)

public:
    enum Kind { kEnteredValue = 1, kOldValue = 2, kMinimum = 3, kMaximum = 4 };

    // The entered value at row 0, column 0.
    CDEntryData();
    // As the overlay record holds a place: the entered value with its
    // 0-based row and column; the others 1-based, 0 and 0 when not shown.
    CDEntryData(int row, int column, int kind);

    sOBHDR* GetRecord() override { return &record_; }
    UINT GetRecordSize() const override { return sizeof(sOBHDR); }
    BYTE GetKindCode() const override { return 10; }
    // The place keeps one character cell: a new size is not taken.
    void SetSize(model::Size) override {}
    // Moving the marker moves the place to the cell that holds the point.
    void SetPositionInCells(model::Point cells) override;
    model::Point GetPositionInCells() const override { return {column_, row_}; }

    int GetKind() const { return kind_; }
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    BOOL IsShown() const { return shown_; }
    // A place shown for the first time goes to its default cell: row
    // kind - 1 in the last column of the panel.
    void SetShown(BOOL shown);
    // Takes another place's cell and shown flag, keeping this chunk (the
    // page view's marker holds it).
    void TakePlace(const CDEntryData& other);

private:
    void applyDefaults();
    void placeInPixels();

    int row_ = 0;
    int column_ = 0;
    int kind_ = kEnteredValue;
    sOBHDR record_{};
    BOOL shown_ = TRUE;
};

// The four places of the data entry screen, in kind order 1 to 4.
class PAVIMOMODEL_EXPORT CDEntryDataVector {
public:
    static constexpr int kPlaces = 4;

    // From the record, or the defaults without one: the entered value in the
    // last column of row 0, the others in the last column of rows 1 to 3.
    // `extended`: the panel has the old value, minimum and maximum; without
    // it they are hidden.
    void LoadFromOverlay(const sOVLREC* record, int columns, bool extended);
    void StoreToOverlay(sOVLREC& record) const;
    // For a new panel model: the places stay while the entered value still
    // lies inside the new grid, else all four go back to the defaults for
    // the new column count; without `extended` the others are hidden.
    void AdaptToPanelModel(int rows, int columns, bool extended);
    // The places differ from what a screen without a record shows.
    bool DiffersFromDefaults(int columns, bool extended) const;

    int size() const { return places_[0] ? kPlaces : 0; }
    // The place at the position (0 the entered value); null outside.
    CDEntryData* at(int position) const;

private:
    std::array<std::unique_ptr<CDEntryData>, kPlaces> places_;
};
