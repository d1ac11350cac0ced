// The marker of a place of the data entry screen: a small picture the user
// moves to set where the panel writes the value; it cannot be deleted.
#pragma once

#include "pavimographicobjects_export.h"
#include "kernel/objects/PavOb.h"

class CDEntryData;

class PAVIMOGRAPHICOBJECTS_EXPORT CDEOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    UINT GetKind() const override { return 10116; }
    // A hidden place has an empty rectangle at (0, 0).
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // Moving the marker moves the place to the cell that holds its corner.
    void RectFromData() override;
    void GetDescription(CString& text) const override;

    CDEntryData* GetData() const { return m_pData; }
    // The marker picture of the place; 0 for none (a hidden place, or one
    // the panel does not have).
    UINT MarkerBitmapId() const;

private:
    CDEntryData* m_pData = nullptr;
};
