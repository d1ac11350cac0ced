// CPushTouchCellData: a touch area that writes one controller address when
// touched, in one of four push modes. Its reference (CRefField) is attached
// to the field record inside the object's own record.
#pragma once

#include <memory>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchButtonData.h"
#include "sPUSHTOUCHREC.h"
#include "pavimomodel_export.h"

namespace model {
// Gives a touch object's reference the field defaults of a touch variable:
// a 1 x 1 value field at 1,1 in panel font 1, decimal, unscaled, with
// input limits.
void SetTouchVariableDefaults(tagFIELDREC& field);
// Clears the block addresses and counts of a field record from outside.
void ClearFieldRecordBlocks(tagFIELDREC& field);
}  // namespace model

class PAVIMOMODEL_EXPORT CPushTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CPushTouchCellData)

public:
    CPushTouchCellData();
    CPushTouchCellData(const CPushTouchCellData& other);
    ~CPushTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sPUSHTOUCHREC& GetPushRecord() { return record_; }
    const sPUSHTOUCHREC& GetPushRecord() const { return record_; }
    int GetStateCount() const override { return PUSHTOUCHREC_STATES; }
    CRefField& GetReference() { return reference_; }

    // The controller address of reference `index`; null for none.
    const uPLCADR* GetRefAddress(int index) const override { return index == 0 ? &record_.field.address : nullptr; }

protected:
    BYTE KindCode() const override { return model::kTouchPushButton; }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    void SerializeKindBlock(CArchive& ar) override;
    std::vector<CRefField*> References(ReferenceOrder) override { return {&reference_}; }
    int TagUsage() const override { return 1; }

private:
    sPUSHTOUCHREC record_{};
    CRefField reference_{&record_.field};
};
