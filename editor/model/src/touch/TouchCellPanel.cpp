// A touch object against its panel: fitting to a new panel model with its
// colours carried into the new colour mode, the comparison the download
// uses to share pictures, and the object's cells on a text panel's screen.
#include <algorithm>
#include <cstring>

#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "model/touch/TouchCellData.h"

namespace {

constexpr BYTE kStyleTransparent = 8;
constexpr BYTE kStyleCustomBitmap = 5;
constexpr BYTE kStyleWin95Bitmap = 7;
constexpr BYTE kOpaque = 2;
constexpr BYTE kTransparent = 1;
constexpr LONG kLightGrey = 0xC0C0C0;
constexpr LONG kWhite = 0xFFFFFF;
// Red sits in the low byte and blue in the third, as in a Windows COLORREF, so 0x0000FF is red and
// not blue.
constexpr LONG kRed = 0x0000FF;
constexpr LONG kGreen = 0x00FF00;

bool HasStatePictures(BYTE style) { return style == kStyleCustomBitmap || style == kStyleWin95Bitmap; }

// The tests run from the deepest mode down. A code of 8 on a panel without 256-colour objects
// falls through to 16 colours, and a colour panel with a code below 3 is treated as monochrome.
BYTE ColourModeFor(const model::PanelDescription& panel) {
    if (!panel.HasColour()) return model::kPaletteMonochrome;
    const int code = panel.ColourBits();
    if (code >= 8 && panel.Has256ColourObjects()) return model::kPalette256Colours;
    if (code >= 4) return model::kPalette16Colours;
    if (code == 3) return model::kPalette8Colours;
    return model::kPaletteMonochrome;
}

BYTE NearestIndex(LONG colour, BYTE mode) {
    const int index = model::CurrentPanelPalette().GetPaletteIndex(colour, mode);
    // A negative index is raised to 0 first, since casting -1 to BYTE would give 255.
    return static_cast<BYTE>(std::max(0, index));
}

// The six colour indices of a touch object, in the order they are converted.
std::array<BYTE*, 6> ColourBytes(sOBHDR& head) {
    // The pointers reach into head, so writing through them changes the record itself, and head
    // must outlive the array.
    return {&head.colour3, &head.colour4, &head.colour2, &head.colour1, &head.buttonColour2, &head.buttonColour1};
}

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which plain
    // char can yield for characters above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

BOOL CTouchCellData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                       bool showMessage) {
    sOBHDR& head = GetTouchRecord().head;
    // Saved up front because the field is overwritten below, while the conversion still needs to
    // know which palette the stored indices belong to.
    const BYTE oldMode = head.paletteKind;
    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    for (int state = 0; state < TOUCHREC_STATES; ++state) {
        // States without a picture are skipped. If a picture cannot be adapted, the method leaves
        // before it stores the new mode or converts colours.
        CBitmapData* bitmap = GetStateBitmap(state);
        if (bitmap && bitmap->GetDibHandle() && !bitmap->AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    }
    const BYTE newMode = ColourModeFor(panel);
    head.paletteKind = newMode;
    // With an unchanged mode the indices keep their meaning, so nothing is converted, and the draw
    // mode is left alone too.
    if (newMode == oldMode) return TRUE;

    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const auto colours = ColourBytes(head);
    // Monochrome indices carry no colour worth converting, so an object entering a colour mode
    // gets a default set instead.
    if (oldMode == model::kPaletteMonochrome) {
        if (newMode == model::kPalette8Colours) {
            head.buttonColour2 = head.buttonColour1 = head.colour1 = head.colour2 = 5;
            head.colour4 = NearestIndex(5, newMode);
        } else {
            head.buttonColour2 = head.buttonColour1 = head.colour1 = NearestIndex(kLightGrey, newMode);
            head.colour2 = head.colour4 = NearestIndex(kWhite, newMode);
        }
        head.colour3 = static_cast<BYTE>(palette.DefaultForegroundIndex());
        // Must follow the general defaults, because it replaces the two button colours they have
        // just set.
        if (head.type == model::kTouchIlluminatedButton) {
            // A lamp: red when off, green when on.
            const bool eight = newMode == model::kPalette8Colours;
            head.buttonColour2 = eight ? 2 : NearestIndex(kRed, newMode);
            head.buttonColour1 = eight ? 5 : NearestIndex(kGreen, newMode);
        }
        head.drawMode = kTransparent;
    } else if (newMode == model::kPaletteMonochrome) {
        // The former colours are not kept anywhere: an object taken to monochrome and back to
        // colour ends up with the defaults of the branch above.
        head.colour3 = 0;
        head.colour4 = 1;
        head.colour2 = 1;
        head.buttonColour2 = 0;
        head.buttonColour1 = 1;
        head.colour1 = 0;
    } else {
        // Each index is turned into its real colour through the old palette and then matched in
        // the new one. The number itself cannot be carried over, as the same index may mean
        // another colour there. A second pass over converted bytes would read them with the wrong
        // palette.
        for (BYTE* colour : colours) *colour = NearestIndex(palette.GetPaletteColor(*colour, oldMode), newMode);
    }
    // This has the last word on the draw mode. Only a pixel-addressed colour panel keeps the mode
    // chosen so far; elsewhere even the transparent mode set on leaving monochrome becomes opaque.
    if (!(panel.IsPixelAddressed() && panel.HasColour())) head.drawMode = kOpaque;
    return TRUE;
}

int CTouchCellData::GetPanelTextRows() const {
    const bool fixedFont = (GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT) != 0;
    // The condition covers both tests, so a pixel-addressed panel or an object without the fixed
    // font flag reports 0 rows.
    return !model::CurrentPanelDescription().IsPixelAddressed() && fixedFont ? GetTextRows() : 0;
}

bool CTouchCellData::IsSizeValid(const model::Rect& r) const {
    const bool fixedFont = (GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT) != 0;
    // One unit of the height is not counted: with characters 16 high, a height of 17 is refused
    // and 18 is the first to pass on to the base class check.
    if (fixedFont && r.Height() - 1 <= model::CurrentPanelDescription().CharHeight()) return false;
    return CObDataChunk::IsSizeValid(r);
}

bool CTouchCellData::IsSameAs(const CTouchCellData& other) const {
    const sTOUCHREC& a = GetTouchRecord();
    const sTOUCHREC& b = other.GetTouchRecord();
    // An object of this style equals nothing, not even itself.
    if (a.style == kStyleTransparent || b.style == kStyleTransparent) return false;
    const sOBHDR& ha = a.head;
    const sOBHDR& hb = b.head;
    if (GetTypeTag() != other.GetTypeTag() || a.style != b.style) return false;
    if (ha.colour3 != hb.colour3 || ha.colour4 != hb.colour4 || ha.alignment != hb.alignment || ha.colour2 != hb.colour2 ||
        ha.colour1 != hb.colour1 || ha.drawMode != hb.drawMode)
        return false;
    // Only the low byte of textBackground counts, so 0x0102 and 0x0202 compare as equal.
    if (a.verticalAlign != b.verticalAlign || a.word272 != b.word272 ||
        (a.textBackground & 0xFF) != (b.textBackground & 0xFF))
        return false;
    if (ha.buttonColour2 != hb.buttonColour2 || ha.buttonColour1 != hb.buttonColour1) return false;
    if (useFontTable_ != other.useFontTable_ || useCodePages_ != other.useCodePages_) return false;
    if (GetSize() != other.GetSize()) return false;
    // Texts are compared by content, since each record has its own heap address. A record with no
    // text differs from one that has a block, whatever that block holds.
    if ((a.text != 0) != (b.text != 0) || HeapText(a.text) != HeapText(b.text)) return false;
    if (GetFontKind() == CHUNK_FONT_PANEL && std::memcmp(a.logFont, b.logFont, sizeof a.logFont) != 0) return false;
    // The styles are already known to be equal, so testing one is enough. Pictures are compared by
    // name without regard to case, "Lamp" matching "LAMP"; their pixels are not looked at.
    if (HasStatePictures(a.style)) {
        for (int state = 0; state < TOUCHREC_STATES; ++state)
            if (Upper(GetPictureName(state)) != Upper(other.GetPictureName(state))) return false;
    }
    return true;
}

void CTouchCellData::FillTextCells(std::span<model::EditCell> cells, int columns, int firstRow) const {
    const int rows = GetTextRows();
    if (rows <= 0 || columns <= 0) return;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    // The background goes into the low four bits and the foreground into the high four: background
    // 1 with foreground 15 gives 0xF1.
    const BYTE colour = panel.HasColour() ? static_cast<BYTE>((palette.DefaultBackgroundIndex() & 0x0F) |
                                                              ((palette.DefaultForegroundIndex() & 0x0F) << 4))
                                          : 0;
    const model::Rect box = GetRectInCells();
    model::EditCell blank{1, ' ', 0, 0, 0, colour, 0};
    for (int row = 0; row < rows; ++row) {
        // firstRow is the panel row shown at the top of cells: a box at row 4 with firstRow 3
        // starts in row 1. Rows above the screen come out negative and are skipped below.
        const int y = box.top - firstRow + row;
        // Columns are clipped here because cells is one flat array, where an x past the last
        // column would land in the next row.
        for (int x = std::max<LONG>(0, box.left); x < std::min<LONG>(box.right, columns); ++x) {
            // With 40 columns, row 2 and column 5 give index 85. The product is formed in 64 bits
            // so that it cannot overflow an int.
            const long long index = static_cast<long long>(y) * columns + x;
            if (y >= 0 && index < static_cast<long long>(cells.size())) cells[static_cast<std::size_t>(index)] = blank;
        }
    }
}

void CTouchCellData::RenderTextCells(std::span<model::EditCell> cells, int columns, int language, int firstRow) const {
    const int rows = GetTextRows();
    if (rows <= 0 || columns <= 0) return;
    const sTOUCHREC& own = GetTouchRecord();
    // Opaque text takes colour4 as its background, any other setting takes colour2. The value
    // fills the low four bits, as in FillTextCells.
    const BYTE low = (own.textBackground & 0xFF) == TOUCHREC_TEXT_OPAQUE ? own.head.colour4 : own.head.colour2;
    const BYTE colour = model::CurrentPanelDescription().HasColour()
                            ? static_cast<BYTE>((low & 0x0F) | ((own.head.colour3 & 0x0F) << 4))
                            : 0;
    const model::Rect box = GetRectInCells();
    const std::string line = RenderText(language);
    for (int row = 0; row < rows; ++row) {
        const int y = box.top - firstRow + row;
        // The length of the rendered line sets how many cells are written in each row: 5
        // characters over 3 rows touch 15 cells, the last 10 of them with blanks.
        for (int i = 0; i < static_cast<int>(line.size()); ++i) {
            const int x = box.left + i;
            const long long index = static_cast<long long>(y) * columns + x;
            // Cells off the screen are skipped one by one, so a line starting left of column 0
            // still shows its remaining characters.
            if (y < 0 || x < 0 || x >= columns || index >= static_cast<long long>(cells.size())) continue;
            // Rows after the first stay blank: the text takes one line.
            const char shown = row == 0 ? line[static_cast<std::size_t>(i)] : ' ';
            cells[static_cast<std::size_t>(index)] = {1, static_cast<BYTE>(shown), 0, 0, 0, colour, 0};
        }
    }
}
