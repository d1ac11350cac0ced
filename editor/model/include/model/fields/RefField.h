// CRefField: a data field without a kind of its own, built over a field
// record held elsewhere (a macro parameter, a touch object's embedded
// reference, a dialog's copy) to edit or check its controller reference. It
// also repairs a record's panel-network node, swaps first and second
// protocol in its addresses and drops extra records a reference cannot carry.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/fields/FieldRec.h"
#include "pavimomodel_export.h"

#define REF_FIELD_KIND 29
#define REF_FIELD_RECORD_SIZE 174

class PAVIMOMODEL_EXPORT CRefField : public CFieldRec {
    DECLARE_SERIAL(CRefField)

public:
    CRefField() = default;
    // Attached to the record: every operation changes it in place.
    explicit CRefField(tagFIELDREC* record);

    sOBHDR* GetRecord() override { return reinterpret_cast<sOBHDR*>(header_.data()); }
    UINT GetRecordSize() const override { return REF_FIELD_RECORD_SIZE; }
    BYTE GetKindCode() const override { return REF_FIELD_KIND; }

    std::string GetTagName() const { return GetAddress().GetTagName(); }
    void FixNetworkNode();
    void SwapAddressDirection();
    BOOL DropExtraRecords();
    // The report entry of the field's own address, or for usage codes 21 to
    // 26 of extra record `extraIndex`; null when the binding agrees.
    std::unique_ptr<model::TagChangeRecord> CheckTagBinding(int usage, BYTE row, BYTE column,
                                                            const std::string& pageText, int extraIndex);

private:
    std::array<BYTE, REF_FIELD_RECORD_SIZE> header_{};
};

// The driver checks of every address of a field: the record's, each extra
// record's and the object's embedded reference.
void ValidateAddresses(CFieldRec& field, int flag);
void RevalidateAddresses(CFieldRec& field);
