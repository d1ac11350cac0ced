// CSVGDataChunk: the graphic object base of shapes, colour boxes and groups,
// as far as those classes need it: its own 188-byte record (the object head
// and the graphic bytes after it) and the defaults that every graphic object
// inherits.
#pragma once

#include "model/ObDataChunk.h"
#include "model/TypeTags.h"

#define SVG_RECORD_SIZE 188
// Graphic bytes of the head's reserved area.
#define SVG_TEXT_COLOUR_OFFSET 40
#define SVG_STYLE_OFFSET 42
#define SVG_LANGUAGE_MASK_OFFSET 43

#pragma pack(push, 1)
struct sSVGRECORD {
    sOBHDR head;
    BYTE graphic[SVG_RECORD_SIZE - sizeof(sOBHDR)];
};
#pragma pack(pop)
static_assert(sizeof(sSVGRECORD) == SVG_RECORD_SIZE);

class CSVGDataChunk : public CObDataChunk {
    DECLARE_DYNAMIC(CSVGDataChunk)

public:
    CSVGDataChunk();
    ~CSVGDataChunk() override = default;

    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kSvgObject; }
    sOBHDR* GetRecord() override { return &record_.head; }
    UINT GetRecordSize() const override { return SVG_RECORD_SIZE; }
    BYTE GetKindCode() const override { return 33; }
    WORD GetDrawClass() const override { return 4; }
    DWORD GetPlacementFlags() const override { return 0x100; }
    DWORD GetOverlapMask() const override { return 0x629; }
    virtual BOOL IsCharacterMode() const { return FALSE; }
    virtual BYTE GetStyle() const { return RecordByte(SVG_STYLE_OFFSET); }

    BYTE RecordByte(std::size_t offset) const { return reinterpret_cast<const BYTE*>(&record_)[offset]; }
    void SetRecordByte(std::size_t offset, BYTE value) { reinterpret_cast<BYTE*>(&record_)[offset] = value; }

protected:
    sSVGRECORD record_{};
};
