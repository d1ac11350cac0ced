// The kind classes of data fields as far as the field base and the field
// list need them: each fixes its kind code, the size of the object record it
// lays into a page and its class signature. What each kind shows and edits
// is added by the kinds' own code.
#pragma once

#include <algorithm>
#include <array>

#include "model/fields/FieldRec.h"

// A field whose object record is a buffer of Size bytes starting with the
// object header; byte 0 is the kind code.
template <UINT Size, BYTE Kind, DWORD Signature>
class CSizedField : public CFieldRec {
    static_assert(Size >= sizeof(sOBHDR));

public:
    sOBHDR* GetRecord() override { return reinterpret_cast<sOBHDR*>(buffer_.data()); }
    UINT GetRecordSize() const override { return Size; }
    BYTE GetKindCode() const override { return buffer_[0]; }
    DWORD GetClassSignature() const override { return Signature; }
    void SetDefaults() override {
        CFieldRec::SetDefaults();
        if (GetFieldRecord()) buffer_[0] = Kind;
    }
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override {
        CFieldRec::LoadObjectRecord(image, project, pageNumber);
        if (image.size() >= Size) std::copy(image.begin() + sizeof(sOBHDR), image.begin() + Size, buffer_.begin() + sizeof(sOBHDR));
    }
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override {
        CFieldRec::StoreObjectRecord(image, project, pageNumber);
        if (image.size() >= Size) std::copy(buffer_.begin() + sizeof(sOBHDR), buffer_.end(), image.begin() + sizeof(sOBHDR));
    }

private:
    std::array<BYTE, Size> buffer_{};
};

#define DECLARE_FIELD_KIND(name, size, kind, signature)        \
    class name : public CSizedField<size, kind, signature> {  \
        DECLARE_SERIAL(name)                                   \
    };

DECLARE_FIELD_KIND(CNumericField, 174, 29, 0x4E5D0046u)
DECLARE_FIELD_KIND(CTimeField, 174, 24, 0x544D0046u)
DECLARE_FIELD_KIND(CDateField, 174, 23, 0x44550046u)
DECLARE_FIELD_KIND(CTTFMsgTextField, 256, 30, 0x4D570046u)
DECLARE_FIELD_KIND(CDynGraphicField, 172, 25, 0x445F0046u)
DECLARE_FIELD_KIND(CBarGraphField, 172, 27, 0x42530046u)
DECLARE_FIELD_KIND(CAttributeField, 174, 26, 0x41540046u)
DECLARE_FIELD_KIND(CRecipeMenuField, 174, 31, 0x52530046u)
