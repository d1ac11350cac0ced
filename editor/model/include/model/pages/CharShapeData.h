// Character-cell shapes: lines and boxes drawn with the characters of a line
// style in a page's cells. CCharShapeData is the page object of such a shape;
// it draws itself into an edit buffer, is recognised in one, erased from it
// and kept in the page's 9-byte cell-shape records. CColorBoxData gives a
// rectangle of cells a foreground colour without drawing characters.
// Shapes and boxes write only the cells that lie inside the grid.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/project/EditBuffer.h"
#include "model/chunks/SVGDataChunk.h"
#include "pavimomodel_export.h"

#define CHARSHAPE_FIRST_STYLE 128
#define CHARSHAPE_LAST_STYLE 140
#define CHARSHAPE_STYLES 13
#define CHARSHAPE_DEFAULT_GAP_LIMIT 5
#define CELLSHAPE_RECORD_SIZE 9
#define CELLSHAPE_KIND_RECTANGLE 1
#define CELLSHAPE_KIND_LINE 2
#define CELLSHAPE_KIND_COLOUR_BOX 3
// Image record of a character-mode shape: room for its static-text form.
#define CHARSHAPE_IMAGE_RECORD_SIZE 515
// Drawing modes (record byte 32).
#define CHARSHAPE_MODE_OUTLINE 1
#define CHARSHAPE_MODE_FILLED 2

namespace model {

// A line style: its code and characters top-left, top, top-right, right,
// bottom-right, bottom, bottom-left, left (0: nothing on that side).
struct LineStyle {
    WORD code;
    BYTE chars[8];
};
enum StylePart { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft };
PAVIMOMODEL_EXPORT const std::array<LineStyle, CHARSHAPE_STYLES>& LineStyles();
// The rows of a shape of the style, cells.cx by cells.cy: border cells take
// the style's character of their side (none where it is 0), inner cells are
// blanks; a one-row shape takes the top codes, a one-column one the left.
PAVIMOMODEL_EXPORT std::vector<std::string> StyleRows(const LineStyle& style, Size cells);

// The editor's option that lets box sides have gaps while recognising.
bool BoxGapsAllowed();
void SetBoxGapsAllowed(bool allowed);

}  // namespace model

class CLightMLStringBasic;

class PAVIMOMODEL_EXPORT CCharShapeData : public CSVGDataChunk {
    DECLARE_DYNAMIC(CCharShapeData)

public:
    CCharShapeData();

    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kCharShape; }
    void SetDefaults() override;
    void PrepareForStore() override;
    bool IntersectsRect(const model::Rect& cells) const override;
    BOOL IsCharacterMode() const override { return GetStyle() > 127; }
    // At least twice the grid code each way; a character cell in character
    // mode.
    bool IsSizeValid(const model::Rect& r) const override;
    UINT GetRecordSize() const override { return IsCharacterMode() ? CHARSHAPE_IMAGE_RECORD_SIZE : SVG_RECORD_SIZE; }
    // The base fitting; then colour1 and colour2 follow a change of palette
    // kind, or take the new panel's defaults when either kind is monochrome.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // In character mode the stored record carries the colours as the panel
    // reads them, and becomes a static text on panels without native boxes.
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;

    void SetStyle(BYTE code) { SetRecordByte(SVG_STYLE_OFFSET, code); }
    BYTE GetLanguageMask() const { return RecordByte(SVG_LANGUAGE_MASK_OFFSET); }
    void SetLanguageMask(BYTE mask) { SetRecordByte(SVG_LANGUAGE_MASK_OFFSET, mask); }
    bool IsShownInLanguage(int language) const;
    BYTE GetDrawMode() const { return record_.head.drawMode; }
    void SetDrawMode(BYTE mode) { record_.head.drawMode = mode; }
    // Palette indexes of the background (colour1) and the text colour.
    int BackgroundIndex() const { return record_.head.colour1; }
    int TextColourIndex() const { return RecordByte(SVG_TEXT_COLOUR_OFFSET); }

    // The characters the shape is drawn with, by its style: a box style
    // here; lines have a table of their own. Null for a style of none.
    virtual const model::LineStyle* GetStyleEntry() const;
    void DrawIntoBuffer(CEditBuffer& buffer, int language) const;
    // Frees the cells that still hold the characters DrawIntoBuffer wrote.
    void EraseFromBuffer(CEditBuffer& buffer, int row, int column) const;
    // Width and height of a box drawn from the cell; (0, 0) when none.
    model::Size DetectBox(const CEditBuffer& buffer, int row, int column) const;
    // From a cell-shape record, or (record null) from the cells.
    void LoadFromCellRecord(const CEditBuffer& buffer, const BYTE* record, int row, int column);
    virtual void StoreToCellRecord(BYTE* record) const;
    // The shape as text: its rows, separated by `separator`.
    std::string BoxText(char separator = '\n') const;
    // The box text, one string per row of the shape.
    std::vector<std::string> BoxRows() const;
    // Puts the box text, rows separated by the panel's line separator, into
    // every language of the text.
    void BoxTextAllLanguages(CLightMLStringBasic& text) const;
    // Turns a character-mode image record (CHARSHAPE_IMAGE_RECORD_SIZE
    // bytes) into the record of a static text showing the box text; the
    // record's first 172 bytes stay. Shorter records are left alone.
    void StoreAsStaticText(std::span<BYTE> record) const;
    // Sets the coverage bits of the border segments that lie in the
    // rectangle (cells, extended by one to the right and below).
    void MarkCovered(const model::Rect& cells);
    BYTE GetCoverage() const { return coverage_; }
    void ResetCoverage() { coverage_ = 0; }

    static int StyleIndex(int code);
    // The style whose top-left character the character is; -1 when none.
    static int StyleOfCell(BYTE character);
    static bool IsStyleCode(int code) { return code >= CHARSHAPE_FIRST_STYLE && code <= CHARSHAPE_LAST_STYLE; }
    static bool IsCornerChar(BYTE character);
    static bool IsLineChar(BYTE character) { return character >= 180 && character <= 218; }

    BOOL acceptOpenBoxes = FALSE;
    int gapLimit = CHARSHAPE_DEFAULT_GAP_LIMIT;
    BOOL stopAtLineChars = FALSE;

protected:
    // Lines and boxes are kept as cell shapes (kind 10) or, drawn in pixels,
    // as vector shapes (kind 33).
    bool TakesArchivedKind(BYTE kind) const override;

private:
    BYTE StyleChar(model::StylePart part) const;
    BYTE coverage_ = 0;
};

class PAVIMOMODEL_EXPORT CColorBoxData : public CSVGDataChunk {
    DECLARE_SERIAL(CColorBoxData)

public:
    CColorBoxData();

    DWORD GetTypeTag() const override { return model::tags::kColorBox; }
    BYTE GetKindCode() const override { return 28; }
    UINT GetRecordSize() const override { return sizeof(sOBHDR); }

    int ForegroundIndex() const { return record_.head.colour2; }
    int BackgroundIndex() const { return record_.head.colour1; }
    // Marks the box's cells inside the grid with its foreground index + 1.
    void MarkInBuffer(CEditBuffer& buffer, int row, int column) const;
    // Gives the box's cells inside the grid its foreground; the index.
    int ColourBuffer(CEditBuffer& buffer) const;
    void LoadFromCellRecord(const CEditBuffer& buffer, const BYTE* record, int row, int column);
    void StoreToCellRecord(BYTE* record) const;
    // The cells right of and below a cell that share its foreground.
    static model::Size DetectColourArea(const CEditBuffer& buffer, int row, int column);

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == 28; }
};
