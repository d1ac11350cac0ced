// CSVGDataChunk: the graphic object base of shapes, colour boxes and groups.
// It keeps the 188-byte shape record: the object head, the addresses of the
// object's name (+172) and of the name of the page SVG file that holds it
// (+176), both heap texts owned by the record, and eight further bytes. The
// vector shapes fill in the SVG element that stands for them.
#pragma once

#include <span>
#include <string>

#include "model/chunks/ObDataChunk.h"
#include "model/project/TypeTags.h"
#include "pavimomodel_export.h"

class SVGElement;

#define SVG_RECORD_SIZE 188
#define SVG_NAME_OFFSET 172
#define SVG_FILE_NAME_OFFSET 176
// Graphic bytes of the head's reserved area.
#define SVG_TEXT_COLOUR_OFFSET 40
#define SVG_FILL_COLOUR_OFFSET 40
#define SVG_STYLE_OFFSET 42
#define SVG_LANGUAGE_MASK_OFFSET 43
// Kind code of a vector shape record.
#define SVG_SHAPE_KIND 33

#pragma pack(push, 1)
struct sSVGRECORD {
    sOBHDR head;
    VADDR name;      // 172: heap text, the object's name
    VADDR svgFile;   // 176: heap text, the file name of the page's SVG file
    BYTE extra[8];   // 180
};
#pragma pack(pop)
static_assert(sizeof(sSVGRECORD) == SVG_RECORD_SIZE);
static_assert(offsetof(sSVGRECORD, name) == SVG_NAME_OFFSET);
static_assert(offsetof(sSVGRECORD, svgFile) == SVG_FILE_NAME_OFFSET);

namespace model {
// Frees the two texts of a shape record and clears their addresses.
void ReleaseShapeRecordTexts(sSVGRECORD& record);
// The same for a shape record in image bytes (a record shorter than the
// shape record holds no texts).
PAVIMOMODEL_EXPORT void ReleaseShapeRecordTexts(std::span<BYTE> record);
// A heap copy of a text, 0 for an empty one.
PAVIMOMODEL_EXPORT VADDR CopyRecordText(const std::string& text);
// The text at a record's text address; empty when there is none or it is
// not terminated inside its block.
PAVIMOMODEL_EXPORT std::string RecordText(VADDR address);
}  // namespace model

class PAVIMOMODEL_EXPORT CSVGDataChunk : public CObDataChunk {
    DECLARE_DYNAMIC(CSVGDataChunk)

public:
    CSVGDataChunk();
    ~CSVGDataChunk() override;

    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kSvgObject; }
    sOBHDR* GetRecord() override { return &record_.head; }
    UINT GetRecordSize() const override { return SVG_RECORD_SIZE; }
    BYTE GetKindCode() const override { return 33; }
    virtual BOOL IsCharacterMode() const { return FALSE; }
    virtual BYTE GetStyle() const { return RecordByte(SVG_STYLE_OFFSET); }
    // Bit 1: written into the page's SVG file.
    virtual DWORD GetCapabilities() const { return 0; }
    // The base fitting, then the palette mode of the new panel; the fill
    // index follows the change of mode.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // Vector shape records also hand their name and SVG file name over.
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    // The kind's own format when its row names one (the group's), else
    // "PavSVGOb" on panels with pixel-graphics objects, else "PavCharShapeOb".
    const char* GetClipboardFormatName() const override;

    // The SVG element of the shape type (record byte 1): rectangle, ellipse
    // or line; null for any other type. The caller owns it.
    SVGElement* CreateSvgElement() const;
    // Sets the element's id; the shape kinds add geometry and paint.
    virtual void FillSvgElement(SVGElement& element) const;

    std::string GetSvgFileName() const { return model::RecordText(record_.svgFile); }
    void SetSvgFileName(const std::string& name);

    BYTE RecordByte(std::size_t offset) const { return reinterpret_cast<const BYTE*>(&record_)[offset]; }
    void SetRecordByte(std::size_t offset, BYTE value) { reinterpret_cast<BYTE*>(&record_)[offset] = value; }

protected:
    // The head defaults, kind 33, a rectangle of thickness 1, the fill index
    // of the panel, no texts.
    void InitShapeRecord();
    // A paint colour as the panel shows it: black or white on a monochrome
    // display, reduced to the 256-colour palette on older firmware.
    static DWORD PaintColour(LONG colour);
    LONG FillColourValue() const;
    // A vector shape keeps kind 33; an archive or image record of another
    // kind is refused.
    bool TakesArchivedKind(BYTE kind) const override { return kind == SVG_SHAPE_KIND; }

    sSVGRECORD record_{};
};
