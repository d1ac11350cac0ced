// The character-cell side of a static text: reading it from a page's cells
// (with or without the run entry that describes it), writing it into them,
// the run entry, and the predicates over its cells and characters.
//
// The colour byte of a cell is read and written through the edit buffer's
// accessors: text colour in the foreground nibble, background in the
// background nibble, as every cell user of the buffer keeps them.
#include <algorithm>

#include "model/pages/CharShapeData.h"
#include "model/text/StaticText.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"

namespace {

constexpr int kRunEntrySize = 10;
constexpr BYTE kFrameFirst = 180;
constexpr BYTE kFrameLast = 218;

// The kind byte holds a code under CELL_KIND_MASK and mark bits beside it. Field cells and cells
// with one of these marks are not plain text, so a run must stop before them.
bool EndsRun(const model::EditCell& cell) {
    return (cell.kind & (CELL_MARK_FREED_BY_SHAPE | CELL_MARK_BITMAP_ROW | CELL_MARK_OBJECT)) != 0 ||
           (cell.kind & CELL_KIND_MASK) == CELL_FIELD;
}

// The 16-colour index of a colour index of a palette kind.
BYTE SixteenColourIndex(BYTE index, BYTE paletteKind) {
    // The index goes through its real colour, since palettes may number colours differently.
    // Without a colour or a match the index itself is used, cut to four bits: an unmatched 0x2B
    // gives 0x0B.
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const LONG colour = palette.GetPaletteColor(index, paletteKind);
    const int converted = colour == model::kNoColour ? -1 : palette.GetPaletteIndex(colour, model::kPalette16Colours);
    return static_cast<BYTE>((converted < 0 ? index : converted) & 0x0F);
}

// The index of a 16-colour palette colour in a palette kind.
BYTE IndexInPalette(LONG colour, BYTE paletteKind, BYTE fallback) {
    if (colour == model::kNoColour) return fallback;
    const int index = model::CurrentPanelPalette().GetPaletteIndex(colour, paletteKind);
    return index < 0 ? fallback : static_cast<BYTE>(index);
}

BYTE ClampByte(LONG value) { return static_cast<BYTE>(std::clamp<LONG>(value, 0, 255)); }

}  // namespace

// Walks right one character at a time and returns the width without trailing blanks; only this row
// is looked at, and the height is that of one character. Three blanks in a row end a run, fewer
// stay inside it: with one-cell characters, A, two blanks, B measures 4, but A, three blanks, B
// measures 1.
model::Size CStaticText::MeasureRun(const CEditBuffer& buffer, int row, int column) {
    const model::EditCell* start = buffer.CellAt(row, column);
    if (!start) return {};
    const int code = start->kind & CELL_KIND_MASK;
    const model::Size step = GetCharCellSize(code);
    const int w = std::max<int>(1, step.cx);
    const int columns = buffer.GetDimensions().cx;
    int walked = 0, trailing = 0, blanksInRow = 0;
    for (int c = column; c < columns; c += w) {
        const model::EditCell* cell = buffer.CellAt(row, c);
        // The whole colour byte must match, so a change of text or background colour ends the run,
        // even on a blank.
        if (!cell || cell->colour != start->colour || EndsRun(*cell)) break;
        if (CStaticText::IsBlankCell(*cell)) {
            if (++blanksInRow == 3) break;
            trailing += w;
        } else {
            if ((cell->kind & CELL_KIND_MASK) != code) break;
            // Stepping by the width of a double-size character must land on quarter 1 of the next
            // one; another quarter means a character that starts elsewhere.
            if (code == CELL_DOUBLE_SIZE && model::QuarterOf(*cell) != 1) break;
            blanksInRow = 0;
            trailing = 0;
        }
        // A last character cut by the grid's edge counts only the cells inside: with 80 columns,
        // start 77 and w 2, the step at 79 gives 80 - 77 = 3.
        walked = std::min(c + w, columns) - column;
    }
    return {std::max(w, walked - trailing), step.cy};
}

// Reads the first cell of each character step, trims each row and joins the rows with the host's
// line separator. The record's alignment must be set before the call, because it decides what
// happens to leading blanks.
void CStaticText::ReadTextFromCells(int language, const CEditBuffer& buffer, int row, int column, int width,
                                    int height, int sizeCode) {
    const model::Size step = GetCharCellSize(sizeCode);
    const int w = std::max<int>(1, step.cx), h = std::max<int>(1, step.cy);
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    const bool leftAligned = record_.touch.head.alignment == 1;
    std::string text;
    for (int r = row; r < row + height; r += h) {
        std::string line;
        for (int c = column; c < column + width; c += w)
            if (const model::EditCell* cell = buffer.CellAt(r, c)) line.push_back(static_cast<char>(cell->character));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // With alignment 1 leading blanks belong to the text. With another alignment they come
        // from placing the line, and would be added again at the next layout if they were kept.
        if (!leftAligned) line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                                                       : line.find_first_not_of(' '));
        text += line;
        if (r + h < row + height) text.push_back(separator);
    }
    SetText(language, model::TranslateFromKeyboard(model::TrimTrailing(text, separator)));
}

// Fills the record from a run entry if there is one, otherwise from the cells at row and column.
// The order matters: alignment and size code are set before the text is read, and position and
// size before SetCellColours, whose overlap test uses the text's rectangle.
void CStaticText::ReadFromCells(int language, const CEditBuffer& buffer, const BYTE* runEntry, int row,
                                int column) {
    sOBHDR& head = record_.touch.head;
    model::Size size;
    int textIndex = 0, backgroundIndex = 0;
    if (runEntry) {
        row = runEntry[2];
        column = runEntry[3];
        size = {runEntry[5], runEntry[4]};
        // Alignment sits in the low nibble and the size code in the high one: 0x21 gives alignment
        // 1 and size code 2.
        head.alignment = runEntry[6] & 0x0F;
        head.gridCode = runEntry[6] >> 4;
        head.emptyLanguages = runEntry[8];
        textIndex = runEntry[7] & 0x0F;
        backgroundIndex = runEntry[7] >> 4;
    } else {
        const model::EditCell* start = buffer.CellAt(row, column);
        if (!start) return;
        head.gridCode = static_cast<BYTE>(start->kind & CELL_KIND_MASK);
        size = MeasureRun(buffer, row, column);
        head.emptyLanguages = 0;
        head.alignment = 1;
        textIndex = buffer.GetForeColor(row, column);
        backgroundIndex = buffer.GetBackColor(row, column);
    }
    ReadTextFromCells(language, buffer, row, column, size.cx, size.cy, head.gridCode);
    // All languages share one size, so a further language may only enlarge it; a shorter
    // translation must not cut the texts already read.
    if (language != 0) {
        const model::Size current = GetSizeInCells();
        size = {std::max(size.cx, current.cx), std::max(size.cy, current.cy)};
    }
    SetSizeInCells(size);
    SetPositionInCells({column, row});
    SetCellColours(runEntry == nullptr, textIndex, backgroundIndex, runEntry, buffer.GetPageNumber());
}

// Converts the two 16-colour indexes to the record's palette and then picks the draw mode. The
// first branch that applies decides, so the run entry's own flag counts only when the others leave
// the question open.
void CStaticText::SetCellColours(bool fromCells, int textIndex, int backgroundIndex, const BYTE* runEntry,
                                 int pageNumber) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    sOBHDR& head = record_.touch.head;
    if (!panel.HasColour()) {
        head.colour1 = head.colour3 = static_cast<BYTE>(host.DefaultTextColourIndex());
        head.colour2 = static_cast<BYTE>(host.DefaultBackgroundColourIndex());
        head.drawMode = STATIC_TEXT_OPAQUE;
        return;
    }
    const LONG text = palette.GetPaletteColor(textIndex, model::kPalette16Colours);
    const LONG background = palette.GetPaletteColor(backgroundIndex, model::kPalette16Colours);
    head.colour1 = head.colour3 = IndexInPalette(text, head.paletteKind, static_cast<BYTE>(textIndex));
    head.colour2 = IndexInPalette(background, head.paletteKind, static_cast<BYTE>(backgroundIndex));
    const LONG defaultColour = palette.GetPaletteColor(host.DefaultColourIndex(), model::kPalette16Colours);
    // Colours are compared, not indexes, so two indexes of the same colour count as equal. A text
    // from bare cells becomes transparent here unless it has the default background's colour; then
    // the later tests decide.
    if (fromCells && text != palette.GetPaletteColor(host.DefaultBackgroundColourIndex(), model::kPalette16Colours)) {
        head.drawMode = STATIC_TEXT_TRANSPARENT;
    } else if (panel.IsPixelAddressed()) {
        head.drawMode = background == defaultColour ? STATIC_TEXT_TRANSPARENT : STATIC_TEXT_OPAQUE;
    } else if (OverlapsTouchObject(pageNumber) || background != defaultColour) {
        head.drawMode = STATIC_TEXT_OPAQUE;
    } else {
        // runEntry can still be null here, for a text from bare cells in the default background
        // colour, and such a text becomes transparent.
        head.drawMode = runEntry && (runEntry[9] & 1) ? STATIC_TEXT_OPAQUE : STATIC_TEXT_TRANSPARENT;
    }
}

// Storing the plain kind also drops the mark bits. The colour byte is left alone, so the cleared
// area keeps its colours.
void CStaticText::ClearCells(CEditBuffer& buffer, int row, int column, model::Size cells) const {
    for (int r = row; r < row + cells.cy; ++r)
        for (int c = column; c < column + cells.cx; ++c)
            if (model::EditCell* cell = buffer.CellAt(r, c)) {
                cell->character = ' ';
                cell->attribute = 0;
                cell->kind = CELL_ORDINARY;
            }
}

// Colours the whole area first and then places the characters over it. Returns 1 if the text was
// written, 0 if the language does not show it or its first cell is not in the grid.
int CStaticText::WriteToCells(CEditBuffer& buffer, int language) {
    const model::Point at = GetPositionInCells();
    if (!IsShownInLanguage(language) || !buffer.CellAt(at.y, at.x)) return 0;
    const sOBHDR& head = record_.touch.head;
    const model::Size area = GetSizeInCells();
    const model::Size step = GetCharCellSize(head.gridCode);
    const int w = std::max<int>(1, step.cx), h = std::max<int>(1, step.cy);
    const BYTE background = SixteenColourIndex(head.colour2, head.paletteKind);
    const BYTE textColour = SixteenColourIndex(head.colour3, head.paletteKind);
    const bool opaque = !IsTransparent();
    for (int r = at.y; r < at.y + area.cy; ++r)
        for (int c = at.x; c < at.x + area.cx; ++c) {
            // A transparent text keeps the background already in the cells. The text colour goes
            // to blanks too, because MeasureRun ends a run where the colour byte changes.
            if (opaque) buffer.SetBackColor(r, c, background);
            buffer.SetForeColor(r, c, textColour);
        }

    const char separator = model::CurrentPanelTextHost().LineSeparator();
    // A large text cut by the page's edge is smaller than one of its
    // characters; it still keeps its first character, which would otherwise
    // be lost with the text on the next load.
    const std::string text = model::LayOutTextLines(model::TranslateForPanel(GetText(language)),
                                                    std::max(1, area.cx / w), std::max(1, area.cy / h),
                                                    head.alignment, separator);
    int r = at.y, c = at.x;
    for (char character : text) {
        if (character == separator) {
            r += h;
            c = at.x;
            if (r >= at.y + area.cy) break;
            continue;
        }
        // Characters past the right edge are skipped while c runs on to the next separator: an
        // area 6 wide with w 2 takes characters at offsets 0, 2 and 4 and drops one at 6.
        if (c < at.x + area.cx) {
            if (model::EditCell* cell = buffer.CellAt(r, c)) {
                cell->character = static_cast<BYTE>(character);
                cell->kind = head.gridCode;
                cell->attribute = 0;
            }
        }
        c += w;
    }
    return 1;
}

// Writes the layout that ReadFromCells reads back. Without an entry only the draw mode is
// returned.
BYTE CStaticText::StoreRunEntry(BYTE* entry) {
    if (!entry) return record_.touch.head.drawMode;
    sOBHDR& head = record_.touch.head;
    const model::Point at = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    // Byte 0 stays zero, the value BuildFromCells requires of a text entry.
    std::fill_n(entry, kRunEntrySize, BYTE{0});
    entry[2] = ClampByte(at.y);
    entry[3] = ClampByte(at.x);
    entry[4] = ClampByte(size.cy);
    entry[5] = ClampByte(size.cx);
    entry[6] = static_cast<BYTE>((head.alignment & 0x0F) | (head.gridCode << 4));
    entry[8] = head.emptyLanguages;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (!panel.HasColour()) {
        // A monochrome display shows every text opaque in its default
        // colours, and a text read back takes those whatever the entry says:
        // the entry says so too, so a project saves the same after a reopen.
        entry[7] = static_cast<BYTE>((host.DefaultTextColourIndex() & 0x0F) |
                                     (host.DefaultBackgroundColourIndex() & 0x0F) << 4);
        entry[9] = 1;
        return head.drawMode;
    }
    // Both indexes fit a nibble, so one byte can hold them: text 15 on background 1 gives 0x1F.
    entry[7] = SixteenColourIndex(head.colour3, head.paletteKind);
    // On a cell-addressed panel a transparent text gives up its own background index here, in the
    // object as well as in the entry.
    if (!panel.IsPixelAddressed() && IsTransparent())
        head.colour2 = static_cast<BYTE>(host.DefaultBackgroundColourIndex());
    entry[7] |= static_cast<BYTE>(SixteenColourIndex(head.colour2, head.paletteKind) << 4);
    entry[9] = IsTransparent() ? 0 : 1;
    return head.drawMode;
}

bool CStaticText::OverlapsTouchObject(int pageNumber) const {
    if (model::CurrentPanelDescription().IsPixelAddressed()) return false;
    const model::Rect mine = GetRectInCells();
    for (const model::Rect& touch : model::CurrentPanelTextHost().TouchObjectCells(pageNumber))
        if (mine.Intersects(touch)) return true;
    return false;
}

bool CStaticText::ContainsCell(int column, int row) const {
    if (model::CurrentPanelDescription().IsPixelAddressed()) return false;
    return GetRectInCells().Contains({column, row});
}

void CStaticText::CollectCharacters(model::UsedCharacterTable& table) const {
    static constexpr int kCodeOfClass[5] = {0, 1, 4, 2, 3};
    // The range test must come first, as it guards the table lookup. Class and size code differ: a
    // text with code 2 is collected for class 3, not class 2.
    if (table.sizeClass < 1 || table.sizeClass > 4 || kCodeOfClass[table.sizeClass] != record_.touch.head.gridCode)
        return;
    for (int i = 0; i < text_.NumLanguages(); ++i)
        for (char c : GetText(i)) table.used[static_cast<BYTE>(c)] = true;
}

// One character outside the accepted set, in any language checked, makes the answer false. A text
// with no characters gives true.
bool CStaticText::IsFrameDrawing() const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    const std::string frames = host.FrameCharacters();
    const char separator = host.LineSeparator();
    auto isFrame = [&](BYTE c) {
        if (c == ' ' || c == static_cast<BYTE>(separator)) return true;
        if (frames.empty() ? (c >= kFrameFirst && c <= kFrameLast) : frames.find(static_cast<char>(c)) != std::string::npos)
            return true;
        for (const model::LineStyle& style : model::LineStyles())
            if (std::find(std::begin(style.chars), std::end(style.chars), c) != std::end(style.chars) && c != 0)
                return true;
        return false;
    };
    const int languages = std::min(text_.NumLanguages(), ProjectLanguageCount());
    for (int i = 0; i < languages; ++i)
        for (char c : GetText(i))
            if (!isFrame(static_cast<BYTE>(c))) return false;
    return true;
}
