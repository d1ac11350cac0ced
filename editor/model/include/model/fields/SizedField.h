// CSizedField: the base of the field kinds whose object record is one
// fixed-size buffer.
#pragma once

#include <algorithm>
#include <array>

#include "model/fields/FieldRec.h"

// A field whose object record is a buffer of Size bytes starting with the
// object header; byte 0 is the kind code, which is the class's: an archive or
// image record of another kind is refused, so the field never takes another
// kind's record. Bytes past the header are the object's own: they are written
// as zero into the page image.
template <UINT Size, BYTE Kind, DWORD Signature>
class CSizedField : public CFieldRec {
    static_assert(Size >= sizeof(sOBHDR));

public:
    using CFieldRec::GetRecord;
    sOBHDR* GetRecord() override { return reinterpret_cast<sOBHDR*>(buffer_.data()); }
    UINT GetRecordSize() const override { return Size; }
    BYTE GetKindCode() const override { return Kind; }
    DWORD GetClassSignature() const override { return Signature; }
    void SetDefaults() override {
        CFieldRec::SetDefaults();
        if (GetFieldRecord()) buffer_[0] = Kind;
    }
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override {
        CFieldRec::StoreObjectRecord(image, project, pageNumber);
        if (image.size() > sizeof(sOBHDR))
            std::fill(image.begin() + sizeof(sOBHDR), image.begin() + std::min<std::size_t>(image.size(), Size), BYTE{0});
    }

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == Kind; }
    BYTE* Buffer() { return buffer_.data(); }
    const BYTE* Buffer() const { return buffer_.data(); }

private:
    std::array<BYTE, Size> buffer_{Kind};
};
