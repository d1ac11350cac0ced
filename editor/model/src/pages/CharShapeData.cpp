/*
 * Models boxes drawn with line characters, and boxes that only colour text, on a grid of character
 * cells. Both kinds are built either from a short cell record or by scanning an edit buffer, and
 * can be written back to such a record. Character boxes also draw themselves into the buffer,
 * erase themselves and store themselves in an object image, as a static text if the panel does not
 * draw such boxes. The style table links all of this: its characters serve for drawing, erasing
 * and recognising a box. Colours and display abilities come from the current panel, so the results
 * depend on which panel is current.
 */
#include "model/pages/CharShapeData.h"

#include <algorithm>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "model/text/StaticTextRecord.h"
#include "model/project/ModelStrings.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDisplayProperties.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "model/resource.h"
#include "win32/memory.h"
#include "win32/sysinfo.h"

#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"

IMPLEMENT_DYNAMIC(CCharShapeData, CSVGDataChunk)
IMPLEMENT_SERIAL(CColorBoxData, CSVGDataChunk, 0)

namespace model {
namespace {

// Shared by all shapes: DetectBox reads it on each scan, so a change affects every later
// detection.
bool gapsAllowed = true;

// The table order matters: StyleOfCell returns the first style whose top-left character matches,
// so of two styles sharing that character the earlier one is detected.
const std::array<LineStyle, CHARSHAPE_STYLES> kStyles = {{
    {128, {218, 196, 191, 179, 217, 196, 192, 179}},
    {129, {201, 205, 187, 186, 188, 205, 200, 186}},
    {130, {141, 139, 140, 132, 134, 130, 138, 137}},
    {131, {130, 130, 130, 142, 139, 139, 139, 142}},
    {132, {249, 249, 249, 249, 249, 249, 249, 249}},
    {133, {249, 45, 249, 124, 33, 95, 33, 124}},
    {134, {111, 111, 111, 56, 56, 111, 56, 56}},
    {135, {176, 176, 176, 176, 176, 176, 176, 176}},
    {136, {177, 177, 177, 177, 177, 177, 177, 177}},
    {137, {178, 178, 178, 178, 178, 178, 178, 178}},
    {138, {43, 43, 43, 43, 43, 43, 43, 43}},
    {139, {35, 35, 35, 35, 35, 35, 35, 35}},
    {140, {42, 42, 42, 42, 42, 42, 42, 42}},
}};

}  // namespace

const std::array<LineStyle, CHARSHAPE_STYLES>& LineStyles() { return kStyles; }
bool BoxGapsAllowed() { return gapsAllowed; }
void SetBoxGapsAllowed(bool allowed) { gapsAllowed = allowed; }

}  // namespace model

using model::EditCell;
using model::StylePart;

namespace {

// The part of the style a position of a w x h shape takes; -1 for the
// interior.
int PartAt(int i, int j, int w, int h) {
    // The first row and first column are tested before the last ones, which settles thin shapes: a
    // shape one column wide gets only left-hand parts, and one a single row high only top parts.
    // In a 4 x 3 shape, i=0 j=3 is the top right, i=2 j=1 the bottom and i=1 j=1 the interior.
    if (i == 0) return j == 0 ? model::kTopLeft : (j == w - 1 ? model::kTopRight : model::kTop);
    if (i == h - 1) return j == 0 ? model::kBottomLeft : (j == w - 1 ? model::kBottomRight : model::kBottom);
    if (j == 0) return model::kLeft;
    if (j == w - 1) return model::kRight;
    return -1;
}

// Bitmap rows, objects and fields occupy cells whose characters are not box lines, so a side
// cannot run through them.
bool StopsScan(const EditCell& cell) {
    return (cell.kind & (CELL_MARK_BITMAP_ROW | CELL_MARK_OBJECT)) || (cell.kind & CELL_KIND_MASK) == CELL_FIELD;
}

}  // namespace

namespace model {

std::vector<std::string> StyleRows(const LineStyle& style, Size cells) {
    std::vector<std::string> rows;
    for (int i = 0; i < cells.cy; ++i) {
        std::string row;
        for (int j = 0; j < cells.cx; ++j) {
            const int part = PartAt(i, j, cells.cx, cells.cy);
            const BYTE c = part < 0 ? ' ' : style.chars[part];
            // A part with character 0 adds nothing, not even a blank, so a row can come out
            // shorter than cells.cx.
            if (c) row.push_back(static_cast<char>(c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace model

// ---- shapes -----------------------------------------------------------------

CCharShapeData::CCharShapeData() {
    record_.head.type = 10;
    record_.head.subKind = 2;
    SetStyle(CHARSHAPE_FIRST_STYLE);
    // A new shape's characters are written as the page's texts are, on the
    // page's background when it is filled.
    if (model::CurrentPanelDescription().HasColour()) {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        record_.head.colour1 = static_cast<BYTE>(palette.DefaultForegroundIn(record_.head.paletteKind));
        SetRecordByte(SVG_FILL_COLOUR_OFFSET, static_cast<BYTE>(palette.DefaultBackgroundIn(record_.head.paletteKind)));
    }
}

void CCharShapeData::CopyNumbers(const CDataChunk& other) {
    CSVGDataChunk::CopyNumbers(other);
    // A chunk of another class has only the base numbers to give; the two detection options then
    // keep their values.
    if (auto* shape = dynamic_cast<const CCharShapeData*>(&other); shape && shape != this) {
        acceptOpenBoxes = shape->acceptOpenBoxes;
        stopAtLineChars = shape->stopAtLineChars;
    }
}

void CCharShapeData::SetDefaults() { SetStyle(CHARSHAPE_FIRST_STYLE); }

void CCharShapeData::PrepareForStore() {
    CSVGDataChunk::PrepareForStore();
    if (GetDrawMode() == CHARSHAPE_MODE_OUTLINE) {
        // StoreObjectRecord writes this index as the image's second colour for outline boxes, so
        // this preparation has to come before it. When no index is free, the result is negative
        // and the box's own colour2 serves instead.
        const int free = FindFreeColourIndex(1);
        record_.head.colour5Index = static_cast<BYTE>(free < 0 ? record_.head.colour2 : free);
    } else {
        record_.head.colour5Index = 0;
        // The box is stored with its text colour as colour2 and read back
        // that way; holding the same colour now keeps this save identical
        // to the next save of the box reopened.
        record_.head.colour2 = static_cast<BYTE>(TextColourIndex());
    }
}

bool CCharShapeData::TakesArchivedKind(BYTE kind) const { return kind == SHAPE_KIND_CELLS || kind == SHAPE_KIND_PIXEL; }

bool CCharShapeData::IsSizeValid(const model::Rect& r) const {
    // A shape must span two grid steps each way, but in character mode a single character cell is
    // enough.
    int minimumWidth = 2 * record_.head.gridCode, minimumHeight = 2 * record_.head.gridCode;
    if (IsCharacterMode()) {
        minimumWidth = model::CurrentPanelDescription().CharWidth();
        minimumHeight = model::CurrentPanelDescription().CharHeight();
    }
    return r.Width() >= minimumWidth && r.Height() >= minimumHeight;
}

bool CCharShapeData::IsShownInLanguage(int language) const {
    const BYTE mask = GetLanguageMask();
    // A set bit hides the box in that language: mask 0x05 hides it in languages 0 and 2 and shows
    // it in the rest. The mask has eight bits, so language 8 passes the range test but still
    // counts as shown.
    return mask == 0 || language > 8 || language < 0 || !(mask & (1u << language));
}

int CCharShapeData::StyleIndex(int code) {
    for (std::size_t i = 0; i < model::LineStyles().size(); ++i)
        if (model::LineStyles()[i].code == code) return static_cast<int>(i);
    return -1;
}

// Recognises a style by its top-left character alone; -1 means that no box can start at this cell.
int CCharShapeData::StyleOfCell(BYTE character) {
    for (std::size_t i = 0; i < model::LineStyles().size(); ++i)
        if (model::LineStyles()[i].chars[model::kTopLeft] == character) return static_cast<int>(i);
    return -1;
}

bool CCharShapeData::IsCornerChar(BYTE character) {
    for (const model::LineStyle& style : model::LineStyles())
        for (StylePart part : {model::kTopLeft, model::kTopRight, model::kBottomRight, model::kBottomLeft})
            if (style.chars[part] == character) return true;
    return false;
}

const model::LineStyle* CCharShapeData::GetStyleEntry() const {
    const int index = StyleIndex(GetStyle());
    // The pointer leads into the static style table, so the caller must not free it. It is null
    // for a style code the table does not have, which StyleChar turns into character 0.
    return index < 0 ? nullptr : &model::LineStyles()[index];
}

BYTE CCharShapeData::StyleChar(StylePart part) const {
    const model::LineStyle* style = GetStyleEntry();
    return style ? style->chars[part] : 0;
}

void CCharShapeData::DrawIntoBuffer(CEditBuffer& buffer, int language) const {
    if (!IsShownInLanguage(language)) return;
    const model::Point at = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    const bool filled = GetDrawMode() == CHARSHAPE_MODE_FILLED;
    for (int i = 0; i < size.cy; ++i) {
        for (int j = 0; j < size.cx; ++j) {
            EditCell* cell = buffer.CellAt(at.y + i, at.x + j);
            if (!cell) continue;  // outside the grid
            const int part = PartAt(i, j, size.cx, size.cy);
            BYTE character = ' ';
            if (part >= 0) {
                character = StyleChar(static_cast<StylePart>(part));
                // Character 0 means the style is unknown; the cell below then stays as it was.
                if (character == 0) continue;
            } else if (!filled) {
                continue;
            }
            // An outline box keeps the text colour already in the cell, so this has to be read
            // before the colour is overwritten below. A filled box brings its own.
            const int foreground = filled ? TextColourIndex() : (cell->colour & 0x0F);
            cell->kind = CELL_ORDINARY;
            cell->attribute = 0;
            cell->character = character;
            // Cell colours hold the background in the high four bits: background 1 with foreground
            // 15 gives 0x1F.
            cell->colour = static_cast<BYTE>(((BackgroundIndex() & 0x0F) << 4) | (foreground & 0x0F));
        }
    }
}

void CCharShapeData::EraseFromBuffer(CEditBuffer& buffer, int row, int column) const {
    const model::Size size = GetSizeInCells();
    for (int i = 0; i < size.cy; ++i) {
        for (int j = 0; j < size.cx; ++j) {
            EditCell* cell = buffer.CellAt(row + i, column + j);
            if (!cell) continue;
            const int part = PartAt(i, j, size.cx, size.cy);
            if (part >= 0) {
                // A border cell is cleared only while it still holds this box's character, so text
                // written over the border since then survives. This also means the style must not
                // change between drawing and erasing.
                if (cell->character != StyleChar(static_cast<StylePart>(part))) continue;
                cell->character = ' ';
                cell->attribute = 0;
                // The mark tells a cell freed by a shape from one that was blank anyway.
                cell->kind = CELL_ORDINARY | CELL_MARK_FREED_BY_SHAPE;
            } else if (cell->character == ' ') {
                cell->attribute = 0;
            }
        }
    }
}

// Measures the box whose top-left corner is at the given cell, by following its top and left
// sides. An empty size means that no box starts there, either because the cell is off the grid,
// its character begins no style, or a side has no end.
model::Size CCharShapeData::DetectBox(const CEditBuffer& buffer, int row, int column) const {
    const EditCell* corner = buffer.CellAt(row, column);
    if (!corner) return {};
    const int index = StyleOfCell(corner->character);
    if (index < 0) return {};
    const BYTE* chars = model::LineStyles()[index].chars;
    // Scans one side from the corner: `along` continues it, `end` closes it.
    auto scan = [&](int dRow, int dColumn, BYTE along, BYTE end) {
        int found = -1, spaces = 0;
        for (int step = 1;; ++step) {
            const EditCell* cell = buffer.CellAt(row + dRow * step, column + dColumn * step);
            if (!cell || StopsScan(*cell)) break;
            const BYTE c = cell->character;
            if (c == end) {
                found = step;
                // When side and corner use different characters, the first corner ends the scan.
                // When they are the same, any step could be the corner, so the scan goes on and
                // keeps the last one: seven equal characters in a row give 6.
                if (along != end) break;
                continue;
            }
            if (c == along) {
                // A side character in another text colour belongs to something else, so the side
                // ends before it.
                if ((cell->colour & 0x0F) != (corner->colour & 0x0F)) break;
                spaces = 0;
                continue;
            }
            // A side may be interrupted by blanks if gaps are allowed, but by no more than
            // gapLimit before the count is reset.
            if (c == ' ' && model::BoxGapsAllowed() && ++spaces <= gapLimit) continue;
            if (stopAtLineChars && IsLineChar(c)) break;
            break;
        }
        return found;
    };
    const int right = scan(0, 1, chars[model::kTop], chars[model::kTopRight]);
    const int bottom = scan(1, 0, chars[model::kLeft], chars[model::kBottomLeft]);
    bool closed = right > 0 && bottom > 0;
    // The scans covered only the top and left sides. For a closed box the opposite corner must
    // match too, and the right side must hold its character in each row between, with no gaps.
    if (closed) {
        const EditCell* far = buffer.CellAt(row + bottom, column + right);
        closed = far && far->character == chars[model::kBottomRight];
        for (int i = 1; closed && i < bottom; ++i) {
            const EditCell* side = buffer.CellAt(row + i, column + right);
            closed = side && side->character == chars[model::kRight];
        }
    }
    // Open boxes are accepted on request, but the top and left sides must still have been found,
    // as they give the size.
    if (!closed && !(acceptOpenBoxes && right > 0 && bottom > 0)) return {};
    // Steps are counted from the corner cell, which itself belongs to the box: right 9 and bottom
    // 4 give 10 x 5 cells.
    return {right + 1, bottom + 1};
}

// Takes the box from a stored record if there is one, and its row and column then replace the
// arguments. Otherwise it detects a box at the given cell; if that cell is off the grid, the shape
// stays unchanged.
void CCharShapeData::LoadFromCellRecord(const CEditBuffer& buffer, const BYTE* record, int row, int column) {
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    int background = 0, foreground = 0;
    model::Size size{};
    if (record) {
        SetStyle(record[1]);
        row = record[2];
        column = record[3];
        size = {record[5], record[4]};
        // The record packs colours the other way round from a cell: background low, foreground
        // high. Foreground 15 on background 1 is 0xF1 here but 0x1F in a cell.
        background = record[7] & 0x0F;
        foreground = record[7] >> 4;
        SetLanguageMask(record[8]);
    } else {
        const EditCell* cell = buffer.CellAt(row, column);
        if (!cell) return;
        background = cell->colour >> 4;
        foreground = palette.DefaultForegroundIndex();
        // Text in the background's colour would be invisible, so the cell's own foreground is used
        // in that case.
        if (foreground == background) foreground = cell->colour & 0x0F;
        const int style = StyleOfCell(cell->character);
        // An unknown corner character leaves the style alone; DetectBox then fails on the same
        // character and the size becomes empty.
        if (style >= 0) SetStyle(static_cast<BYTE>(model::LineStyles()[style].code));
        size = DetectBox(buffer, row, column);
        SetLanguageMask(0);
    }
    SetSizeInCells(size);
    SetPositionInCells({column, row});
    if (model::CurrentPanelDescription().HasColour()) {
        record_.head.colour1 = static_cast<BYTE>(background);
        record_.head.colour2 = static_cast<BYTE>(foreground);
        SetRecordByte(SVG_TEXT_COLOUR_OFFSET, static_cast<BYTE>(foreground));
        // StoreToCellRecord writes the default foreground for outline boxes, and that is how the
        // mode is recognised again here. A box detected on the page starts as an outline.
        SetDrawMode(!record || foreground == palette.DefaultForegroundIndex() ? CHARSHAPE_MODE_OUTLINE
                                                                               : CHARSHAPE_MODE_FILLED);
    } else {
        record_.head.colour1 = 0;
        record_.head.colour2 = 1;
        SetRecordByte(SVG_TEXT_COLOUR_OFFSET, 1);
        SetDrawMode(CHARSHAPE_MODE_OUTLINE);
    }
}

// Writes the layout LoadFromCellRecord reads. The caller provides at least nine bytes; byte 6 is
// left as it was. Positions and sizes are cut to one byte each.
void CCharShapeData::StoreToCellRecord(BYTE* record) const {
    if (!record) return;
    const model::Point at = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    const int foreground = GetDrawMode() == CHARSHAPE_MODE_OUTLINE ? model::CurrentPanelPalette().DefaultForegroundIndex()
                                                                   : TextColourIndex();
    record[0] = CELLSHAPE_KIND_RECTANGLE;
    record[1] = GetStyle();
    record[2] = static_cast<BYTE>(at.y);
    record[3] = static_cast<BYTE>(at.x);
    record[4] = static_cast<BYTE>(size.cy);
    record[5] = static_cast<BYTE>(size.cx);
    record[7] = static_cast<BYTE>((BackgroundIndex() & 0x0F) | ((foreground & 0x0F) << 4));
    record[8] = GetLanguageMask();
}

std::vector<std::string> CCharShapeData::BoxRows() const {
    const model::LineStyle* style = GetStyleEntry();
    // An unknown style falls back to an empty one, so the number of rows still follows the size.
    return model::StyleRows(style ? *style : model::LineStyle{}, GetSizeInCells());
}

std::string CCharShapeData::BoxText(char separator) const {
    std::string text;
    for (const std::string& row : BoxRows()) {
        text += row;
        text.push_back(separator);
    }
    // The separator stands between rows only, so the one after the last row is removed: three rows
    // contain two separators.
    if (!text.empty()) text.pop_back();
    return text;
}


BOOL CCharShapeData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                       bool showMessage) {
    // The kind is saved before the base class call, since that call may replace it and the old
    // indexes can only be looked up in the old palette.
    const BYTE oldKind = record_.head.paletteKind;
    if (!CSVGDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newKind = record_.head.paletteKind;
    if (newKind == oldKind) return TRUE;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    // The third colour is what the image keeps of the first (the saved box
    // carries its background there and reads it back from there): it
    // follows the first, so that the box saved after the change is the box
    // opened again.
    if (oldKind == model::kPaletteMonochrome || newKind == model::kPaletteMonochrome) {
        // An index of two colours means nothing among many, and back.
        record_.head.colour1 = record_.head.colour3 = static_cast<BYTE>(palette.DefaultBackgroundIndex());
        record_.head.colour2 = static_cast<BYTE>(palette.DefaultForegroundIndex());
        return TRUE;
    }
    for (BYTE* colour : {&record_.head.colour1, &record_.head.colour2, &record_.head.colour3}) {
        // Each index is converted through the real colour it stands for in the old palette. If the
        // new palette offers no index for it, the old number is kept.
        const int converted = palette.GetPaletteIndex(palette.GetPaletteColor(*colour, oldKind), newKind);
        if (converted >= 0) *colour = static_cast<BYTE>(converted);
    }
    return TRUE;
}

namespace {

// Bit of the panel model's flag word at 48: the panel draws character boxes
// itself; without it they travel as static texts.
constexpr WORD kDisplayCharacterBoxes = 0x100;
constexpr WORD kFixedFontAlign = 0x4000;
constexpr WORD kStaticTextButtonColour = 15;

// The palette index the box's characters show in.
int TextColourIndexOf(const CCharShapeData& shape, const sOBHDR& head) {
    // A filled box shows its own colour2. An outline box ignores that and uses the monochrome
    // foreground, unless its palette has no index for that colour.
    if (shape.GetDrawMode() != CHARSHAPE_MODE_OUTLINE) return head.colour2;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const int index = palette.GetPaletteIndex(palette.MonochromeForeground(), head.paletteKind);
    return index < 0 ? head.colour2 : index;
}

int ProjectLanguageCount() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    // Without a document or project, or with a count below one, the answer is 1, so texts get at
    // least one language.
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

// A heap copy of a text with its terminator; 0 when memory runs out.
VADDR HeapText(const std::string& text) {
    // The copy below leaves out the terminator, which is the zeroed last byte of this block: "abc"
    // takes four bytes. The block belongs to whoever stores the address.
    const VADDR block = win32::heapCalloc(text.size() + 1);
    auto bytes = win32::resolve(block, text.size() + 1);
    if (bytes.empty()) return 0;
    std::memcpy(bytes.data(), text.data(), text.size());
    return block;
}

}  // namespace

void CCharShapeData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    // The base class fills the image first; the colours below replace what it wrote, so the order
    // must stay.
    CSVGDataChunk::StoreObjectRecord(image, project, pageNumber);
    if (!IsCharacterMode() || image.size() < sizeof(sOBHDR)) return;
    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    stored->colour2 = GetDrawMode() == CHARSHAPE_MODE_OUTLINE ? record_.head.colour5Index : TextColourIndex();
    // The third colour carries the background, taken from colour1.
    stored->colour3 = record_.head.colour1;
    if (!(model::CurrentPanelDisplayProperties().flags & kDisplayCharacterBoxes)) StoreAsStaticText(image);
}

void CCharShapeData::StoreAsStaticText(std::span<BYTE> record) const {
    if (record.size() < CHARSHAPE_IMAGE_RECORD_SIZE) return;
    // The old record has to be released while its contents are intact, because the memset below
    // wipes everything behind the header, including the text addresses.
    model::ReleaseTextRecord(record.first(CHARSHAPE_IMAGE_RECORD_SIZE));
    auto* text = reinterpret_cast<sTEXTBOXREC*>(record.data());
    std::memset(record.data() + sizeof(sOBHDR), 0, CHARSHAPE_IMAGE_RECORD_SIZE - sizeof(sOBHDR));
    sTOUCHREC& touch = text->touch;
    touch.head.type = STATIC_TEXT_KIND;
    touch.style = 1;
    touch.revision = static_cast<WORD>(GetVersion());
    const model::Rect cells = GetRectInCells();
    // Cell positions count from 0 but the text record counts from 1, so a box in the first column
    // is stored with column 1.
    touch.column = cells.left + 1;
    touch.row = cells.top + 1;
    touch.width = cells.Width();
    touch.height = cells.Height();
    const WORD textColour = static_cast<WORD>(TextColourIndexOf(*this, record_.head));
    touch.colourB = textColour;
    touch.buttonColour2 = touch.buttonColour1 = touch.colourA = kStaticTextButtonColour;
    if (const auto font = model::CurrentPanelTextHost().PanelDisplayFont())
        std::memcpy(touch.logFont, font->data(), std::min(font->size(), sizeof touch.logFont));
    touch.foreground = record_.head.colour3;
    touch.background = textColour;
    touch.verticalAlign = kFixedFontAlign;
    touch.horizontalAlign = record_.head.alignment;
    touch.textBackground = GetDrawMode();

    const int languages = ProjectLanguageCount();
    const std::vector<std::string> rows = BoxRows();
    // Each row of the box becomes one text line; rows beyond TEXTBOX_LINES are not stored.
    for (std::size_t row = 0; row < rows.size() && row < TEXTBOX_LINES; ++row) {
        CLightMLStringBasic line(languages);
        const CString shown(model::TranslateForPanel(rows[row]).c_str());
        // Every language needs an entry, so a language the box is hidden in gets an empty text
        // instead of being skipped.
        for (int language = 0; language < languages; ++language)
            line.PutLanguage(language, IsShownInLanguage(language) ? shown : CString());
        text->lines[row] = HeapText(static_cast<const char*>(line.GetNormalized()));
    }
}

void CCharShapeData::BoxTextAllLanguages(CLightMLStringBasic& text) const {
    const CString box(BoxText(model::CurrentPanelTextHost().LineSeparator()).c_str());
    // The language mask is not consulted here: hidden languages receive the box text too, unlike
    // in StoreAsStaticText.
    for (int language = 0; language < text.NumLanguages(); ++language) text.PutLanguage(language, box);
}

bool CCharShapeData::IntersectsRect(const model::Rect& cells) const {
    const model::Rect r = GetRectInCells();
    // Only the border counts, tested as four strips one cell thick. For a box covering columns 0
    // to 9 and rows 0 to 4, a rectangle wholly within columns 1 to 8 and rows 1 to 3 does not
    // intersect it.
    return model::Rect{r.left, r.top, r.left + 1, r.bottom}.Intersects(cells) ||
           model::Rect{r.left, r.top, r.right, r.top + 1}.Intersects(cells) ||
           model::Rect{r.right - 1, r.top, r.right, r.bottom}.Intersects(cells) ||
           model::Rect{r.left, r.bottom - 1, r.right, r.bottom}.Intersects(cells);
}

void CCharShapeData::MarkCovered(const model::Rect& cells) {
    // Segment ends are exclusive, so the area grows by one cell to let an end on its edge count as
    // inside. With cells {0, 0, 1, 1}, a corner segment from (0, 0) to (1, 1) is covered.
    const model::Rect area{cells.left, cells.top, cells.right + 1, cells.bottom + 1};
    const model::Rect r = GetRectInCells();
    const LONG left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    struct Segment {
        BYTE bit;
        model::Point a, b;
    };
    // The low four bits stand for the left, right, top and bottom sides without their corners, the
    // high four for the corners.
    const Segment segments[] = {
        {0x01, {left, top + 1}, {left + 1, bottom - 1}},       {0x02, {right - 1, top + 1}, {right, bottom - 1}},
        {0x04, {left + 1, top}, {right - 1, top + 1}},         {0x08, {left + 1, bottom - 1}, {right - 1, bottom}},
        {0x10, {left, top}, {left + 1, top + 1}},              {0x20, {right - 1, top}, {right, top + 1}},
        {0x40, {left, bottom - 1}, {left + 1, bottom}},        {0x80, {right - 1, bottom - 1}, {right, bottom}},
    };
    auto inside = [&](model::Point p) {
        return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
    };
    // A segment counts only when both its ends are inside, so a partly covered side sets no bit.
    // Bits are only added, which lets coverage build up over several calls.
    for (const Segment& s : segments)
        if (inside(s.a) && inside(s.b)) coverage_ |= s.bit;
}

// ---- colour boxes -----------------------------------------------------------

CColorBoxData::CColorBoxData() {
    record_.head.type = 28;
    record_.head.drawingLevel = 1;
    record_.head.layer = 1;
    record_.head.colour2 = static_cast<BYTE>(model::CurrentPanelPalette().DefaultForegroundIndex());
}

void CColorBoxData::MarkInBuffer(CEditBuffer& buffer, int row, int column) const {
    const model::Size size = GetSizeInCells();
    for (int i = 0; i < size.cy; ++i)
        for (int j = 0; j < size.cx; ++j)
            if (EditCell* cell = buffer.CellAt(row + i, column + j))
                cell->boxMark = static_cast<BYTE>(ForegroundIndex() + 1);
}

int CColorBoxData::ColourBuffer(CEditBuffer& buffer) const {
    const model::Point at = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    for (int i = 0; i < size.cy; ++i)
        for (int j = 0; j < size.cx; ++j)
            buffer.SetForeColor(at.y + i, at.x + j, ForegroundIndex());
    return ForegroundIndex();
}

model::Size CColorBoxData::DetectColourArea(const CEditBuffer& buffer, int row, int column) {
    const EditCell* start = buffer.CellAt(row, column);
    if (!start) return {};
    const int foreground = start->colour & 0x0F;
    int width = 0;
    while (const EditCell* cell = buffer.CellAt(row, column + width)) {
        if ((cell->colour & 0x0F) != foreground) break;
        ++width;
    }
    int height = 1;
    while (const EditCell* cell = buffer.CellAt(row + height, column)) {
        if ((cell->colour & 0x0F) != foreground) break;
        ++height;
    }
    return {width, height};
}

void CColorBoxData::LoadFromCellRecord(const CEditBuffer& buffer, const BYTE* record, int row, int column) {
    int foreground = 0, background = 0;
    model::Size size{};
    if (record) {
        row = record[2];
        column = record[3];
        size = {record[5], record[4]};
        foreground = record[7] >> 4;
        background = record[7] & 0x0F;
    } else {
        const EditCell* cell = buffer.CellAt(row, column);
        if (!cell) return;
        size = DetectColourArea(buffer, row, column);
        foreground = cell->colour & 0x0F;
        background = cell->colour >> 4;
    }
    SetSizeInCells(size);
    SetPositionInCells({column, row});
    if (background == foreground) background = 0;  // the monochrome palette's background
    record_.head.colour2 = static_cast<BYTE>(foreground);
    record_.head.colour1 = static_cast<BYTE>(background);
    record_.head.drawMode =
        foreground == model::CurrentPanelPalette().DefaultForegroundIndex() ? CHARSHAPE_MODE_OUTLINE
                                                                            : CHARSHAPE_MODE_FILLED;
}

void CColorBoxData::StoreToCellRecord(BYTE* record) const {
    if (!record) return;
    const model::Point at = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    record[0] = CELLSHAPE_KIND_COLOUR_BOX;
    record[1] = 0;
    record[2] = static_cast<BYTE>(at.y);
    record[3] = static_cast<BYTE>(at.x);
    record[4] = static_cast<BYTE>(size.cy);
    record[5] = static_cast<BYTE>(size.cx);
    record[6] = static_cast<BYTE>(record_.head.gridCode * 16);
    record[7] = static_cast<BYTE>((BackgroundIndex() & 0x0F) + (ForegroundIndex() & 0x0F) * 16);
}
