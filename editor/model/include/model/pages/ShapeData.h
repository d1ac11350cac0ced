// Static graphic shapes of a page: straight lines, rectangles and ovals.
// A pixel shape has pixel coordinates and a line thickness (record byte 30);
// a character-cell shape (style byte 42 with bit 7 set) fills whole cells
// with the frame characters of its style. Lines remember which corner of
// their rectangle they start from, so the rectangle itself stays normalised.
#pragma once

#include <array>

#include "model/pages/CharShapeData.h"
#include "modelservices/PanelDescription.h"
#include "pavimomodel_export.h"

#define SHAPE_TYPE_RECTANGLE 2
#define SHAPE_TYPE_OVAL 3
#define SHAPE_TYPE_LINE 4
// Kind codes (record byte 0): pixel shape on a pixel panel, cell shape.
#define SHAPE_KIND_PIXEL 33
#define SHAPE_KIND_CELLS 10
// Size in the page image of a character-cell shape's record.
#define SHAPE_CELL_RECORD_SIZE 515
// Line direction bits of record byte 31 and of a run entry's byte 6.
#define LINE_FLAG_START_LEFT 0x01
#define LINE_FLAG_START_TOP 0x02
#define LINE_FLAG_VERTICAL 0x04
#define LINE_FLAGS_MASK 0x07
#define RUN_ENTRY_SIZE 10
#define RUN_ENTRY_LINE 2
// Capability bits: written into the page's SVG file; centred when dropped.
#define SHAPE_CAP_SVG 0x02
#define SHAPE_CAP_CENTRE_ON_DROP 0x08

namespace model {

// Moves left and top out by t / 2 and right and bottom by the rest.
PAVIMOMODEL_EXPORT Rect InflateRectByThickness(Rect r, int thickness);
PAVIMOMODEL_EXPORT Rect DeflateRectByThickness(Rect r, int thickness);
// The frame characters of the line styles 128 to 135 (even: horizontal,
// odd: vertical).
PAVIMOMODEL_EXPORT const std::array<LineStyle, 8>& LineShapeStyles();

}  // namespace model

// The line, rectangle and oval kinds share the style switch and the panel
// questions; the class tree keeps the cell recognition of CCharShapeData.
class PAVIMOMODEL_EXPORT CLineData : public CCharShapeData {
    DECLARE_SERIAL(CLineData)

public:
    CLineData();
    CLineData(const CLineData& other);

    void Serialize(CArchive& ar) override;
    void CopyNumbers(const CDataChunk& other) override;
    void SetDefaults() override;
    virtual DWORD GetClassSignature() const { return 0x4C4F0045u; }
    UINT GetRecordSize() const override;
    WORD GetDrawClass() const override;
    DWORD GetPlacementFlags() const override;
    virtual DWORD GetCapabilities() const;
    bool IsLine() const override { return true; }
    bool IsSizeValid(const model::Rect&) const override { return true; }

    model::Rect GetRect(int withThickness = 0) const override;
    void SetRect(const model::Rect& r) override;
    void SetRectExact(const model::Rect& r) override;
    void GetRegion(model::Region& region) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // A pixel line taking the place of a cell object moves onto the middle
    // of the cells it covered.
    BOOL ReplaceInDocument(const CCharShapeData& replaced);
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    // x1/y1 at the start corner, x2/y2 at the other; stroke only.
    void FillSvgElement(SVGElement& element) const override;

    // Byte 42 with bit 0 replaced by the vertical flag in a cell style.
    BYTE GetShapeStyle() const;
    // The line's own characters, found by GetShapeStyle: a vertical line is
    // drawn, erased and turned into text with the vertical characters
    // whichever bit 0 byte 42 carries.
    const model::LineStyle* GetStyleEntry() const override;
    static bool IsLineStyleCode(int code) { return code >= 128 && code < 136; }
    // From a run entry (flags from its byte 6) or, entry null, from the cell
    // that holds the line's first character.
    void ReadLineFromCells(const BYTE* entry, BYTE startCharacter);
    // Fills a 10-byte run entry: type 2, style, position and size in cells,
    // the direction in the low bits of byte 6.
    void StoreRunEntry(BYTE* entry) const;
    // The page's cell-shape record of a line: type 2, the style with its
    // direction bit, position and size in cells, the direction in byte 6.
    void StoreToCellRecord(BYTE* record) const override;
    // From a line's cell-shape record.
    void LoadLineFromCellRecord(const CEditBuffer& buffer, const BYTE* record);
    bool IsSameShape(const CObDataChunk& other) const { return GetPositionInCells() == other.GetPositionInCells(); }

    BYTE startAtLeft = 1;
    BYTE startAtTop = 1;
    BYTE vertical = 0;

protected:
    BYTE PackFlags() const;
    void UnpackFlags(BYTE flags);
    void ApplyLineDefaults();
};

class PAVIMOMODEL_EXPORT CCharLineData : public CLineData {
    DECLARE_SERIAL(CCharLineData)

public:
    CCharLineData();
    // The line's defaults, then the character-cell form again: a line made
    // by its tool keeps the style its class stands for.
    void SetDefaults() override;

private:
    void ApplyCharLineDefaults();
};

class PAVIMOMODEL_EXPORT CRectData : public CCharShapeData {
    DECLARE_SERIAL(CRectData)

public:
    CRectData();
    CRectData(const CRectData& other);

    void SetDefaults() override;
    virtual DWORD GetClassSignature() const { return 0x52470054u; }
    UINT GetRecordSize() const override;
    WORD GetDrawClass() const override;
    DWORD GetPlacementFlags() const override;
    virtual DWORD GetCapabilities() const { return IsCharacterMode() ? 0 : SHAPE_CAP_SVG; }
    bool IsSizeValid(const model::Rect& r) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    bool IsSameShape(const CObDataChunk& other) const { return GetRectInCells() == other.GetRectInCells(); }
    // The rectangle inside the stroke; filled when the draw mode says so.
    void FillSvgElement(SVGElement& element) const override;

private:
    void ApplyRectDefaults();
};

class PAVIMOMODEL_EXPORT CCharRectData : public CRectData {
    DECLARE_SERIAL(CCharRectData)

public:
    CCharRectData();
    // As for CCharLineData: the character-cell form survives the defaults.
    void SetDefaults() override;

private:
    void ApplyCharRectDefaults();
};

class PAVIMOMODEL_EXPORT COvalData : public CSVGDataChunk {
    DECLARE_SERIAL(COvalData)

public:
    COvalData();
    COvalData(const COvalData& other);

    void SetDefaults() override;
    virtual DWORD GetClassSignature() const { return 0x4F57004Cu; }
    virtual DWORD GetCapabilities() const { return SHAPE_CAP_SVG; }
    bool IsSizeValid(const model::Rect& r) const override;
    void GetRegion(model::Region& region) const override;
    // Ovals are drawn from the SVG file: pixel panels only.
    bool IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const override {
        return panel.IsPixelAddressed();
    }
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // The ellipse inside the stroke; filled when the draw mode says so.
    void FillSvgElement(SVGElement& element) const override;
};

namespace model {
// Sets record byte 42 and the kind code that goes with it: 33 for a pixel
// shape on a pixel panel, 10 otherwise.
PAVIMOMODEL_EXPORT void SetShapeStyle(CSVGDataChunk& shape, BYTE style);
// Minimum size of a rectangle or oval: twice the thickness, the snapping
// grid, one cell for a cell shape.
bool IsShapeSizeValid(const sOBHDR& record, const Rect& r, bool cells);
// The palette mode that shapes and texts take on a panel model.
BYTE ShapePaletteMode(const PanelDescription& panel);
}  // namespace model
