// The drawing side of the panel display model: the GDI objects it keeps in
// the panel window record and rebuilds when the panel model, its colours or
// its font change.
#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "drawcore/PanelColours.h"
#include "draw/PanelPalettes.h"
#include "draw/PanelTextDrawing.h"
#include "model/text/FontData.h"
#include "model/chunks/ObDataChunk.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/PanelCellRenderer.h"
#include "pageview/views/PanelDisplayGdi.h"

namespace {

// Rows of the 8 × 8 pattern bitmaps, one 16-bit word each.
constexpr BYTE kDiagonalHatchRows[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
constexpr BYTE kCheckerboardRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

template <typename Handle>
void deleteObject(Handle& handle) {
    if (handle != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
    handle = nullptr;
}

COLORREF colourOf(int index) {
    const auto& c = PanelWindow().colours[static_cast<std::size_t>(index)];
    return RGB(c[0], c[1], c[2]);
}

HBITMAP patternBitmap(const BYTE (&rows)[8]) {
    BYTE words[16] = {};
    for (int row = 0; row < 8; ++row) words[row * 2] = rows[row];
    return CreateBitmap(8, 8, 1, 1, words);
}

LOGFONT logFontOf(const PanelLogFont& font, LONG height, LONG width) {
    LOGFONT out = ToLogFont(font);
    out.lfHeight = height;
    out.lfWidth = width;
    return out;
}

int paletteBitsOf(int colourCode) {
    if (colourCode <= 1) return draw::kMonochromeBits;
    if (colourCode <= 8) return draw::kGreyBits;
    if (colourCode <= 16) return draw::kSixteenColourBits;
    return draw::k256ColourBits;
}

HPALETTE paletteOf(const std::vector<PALETTEENTRY>& entries) {
    if (entries.empty()) return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries.size());
    std::memcpy(palette->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    return CreatePalette(palette);
}

// The panel fonts and palette as the page objects' text drawing reads them.
class DisplayPanelFonts : public draw::PanelFonts {
public:
    HFONT Font(int fontIndex, int sizeCode) const override {
        const PanelDisplayGdi& gdi = PanelGdi();
        if (fontIndex < 0 || fontIndex >= kPanelFontSlots) return nullptr;
        const auto slot = static_cast<std::size_t>(fontIndex);
        for (std::size_t i = 0; i < kScaledFontSizeCodes.size(); ++i)
            if (kScaledFontSizeCodes[i] == sizeCode && gdi.scaledFonts[slot][i] != nullptr) return gdi.scaledFonts[slot][i];
        return gdi.fonts[slot];
    }
    bool HasFacesAtEverySize(int fontIndex) const override {
        return fontIndex >= 0 && fontIndex < kPanelFontSlots && PanelGdi().scaledFontsMade[static_cast<std::size_t>(fontIndex)];
    }
    int CurrentFontIndex() const override { return PanelWindow().currentFont; }
    HPALETTE KeptPalette() const override { return PanelGdi().palette; }
};

}  // namespace

PanelDisplayGdi& PanelGdi() {
    static PanelDisplayGdi objects;
    return objects;
}

void UpdatePanelColorTables() {
    std::array<DWORD, PANEL_COLOUR_COUNT> colours{};
    for (int i = 0; i < PANEL_COLOUR_COUNT; ++i) colours[static_cast<std::size_t>(i)] = colourOf(i);
    draw::SetDisplayColours(colours);
}

BOOL IsPanelForeColourDarker() {
    const auto sum = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };
    const sPANELWINDOW& w = PanelWindow();
    return sum(w.colours[PANEL_SCREEN_TEXT]) < sum(w.colours[PANEL_SCREEN_BACKGROUND]) ? TRUE : FALSE;
}

void CMirakWindow::FreeBitmapFontObjects() {
    PanelDisplayGdi& gdi = PanelGdi();
    for (HBRUSH& brush : gdi.patternBrushes) deleteObject(brush);
    for (HBITMAP& bitmap : gdi.patternBitmaps) deleteObject(bitmap);
    for (HDC& dc : gdi.lineDcs) {
        if (dc != nullptr) DeleteDC(dc);
        dc = nullptr;
    }
    deleteObject(gdi.colourLine);
    deleteObject(gdi.monochromeLine);
}

// Panels that show text through the panel font's bitmap draw it a line at a
// time through these buffers; the other panels need none of them.
void CMirakWindow::BuildBitmapFontObjects() {
    FreeBitmapFontObjects();
    const sDISPLAYREC& display = PanelWindow().display;
    if ((display.displayFlags & SETUP_BITMAP_FONT_DISPLAY) == 0) return;
    PanelDisplayGdi& gdi = PanelGdi();
    const int width = std::max(1, display.columns * display.charWidth);
    const int height = std::max<int>(1, display.charHeight);
    for (HDC& dc : gdi.lineDcs) dc = CreateCompatibleDC(nullptr);
    gdi.colourLine = CreateBitmap(width, height, 1, 32, nullptr);
    gdi.monochromeLine = CreateBitmap(width, height, 1, 1, nullptr);
    gdi.patternBitmaps = {patternBitmap(kDiagonalHatchRows), patternBitmap(kCheckerboardRows)};
    for (std::size_t i = 0; i < gdi.patternBrushes.size(); ++i)
        gdi.patternBrushes[i] = gdi.patternBitmaps[i] != nullptr ? CreatePatternBrush(gdi.patternBitmaps[i]) : nullptr;
}

// Brushes, pens and palette from the colour table. A 256-colour panel gets
// its own palette; on a palette device the seven colours fill a palette of
// their own, so that the brushes and pens made of them draw in them.
void CMirakWindow::BuildColourObjects() {
    PanelDisplayGdi& gdi = PanelGdi();
    gdi.foreColourDarker = IsPanelForeColourDarker();
    UpdatePanelColorTables();
    deleteObject(gdi.palette);
    const sDISPLAYREC& display = PanelWindow().display;
    // The page objects look colours up in the palette kept here.
    std::vector<DWORD> kept;
    if ((display.displayFlags & SETUP_256_COLOURS) != 0) {
        const int bits = paletteBitsOf(display.colourCode);
        gdi.palette = draw::CreatePanelPalette(bits);
        if (gdi.palette != nullptr) kept = draw::GetPaletteTable(bits, 0);
    } else if (PaletteDeviceFlag()) {
        std::vector<PALETTEENTRY> entries(kPaletteDeviceEntries, PALETTEENTRY{});
        for (int i = 0; i < PANEL_COLOUR_COUNT; ++i) {
            const auto& c = PanelWindow().colours[static_cast<std::size_t>(i)];
            entries[static_cast<std::size_t>(i)] = {static_cast<BYTE>(c[0]), static_cast<BYTE>(c[1]),
                                                    static_cast<BYTE>(c[2]), 0};
        }
        gdi.palette = paletteOf(entries);
        if (gdi.palette != nullptr)
            for (const PALETTEENTRY& e : entries) kept.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
    }
    draw::SetKeptPalette(kept);
    draw::SetPaletteDrawing(PaletteDeviceFlag() && gdi.palette != nullptr);
    deleteObject(gdi.pageBackground);
    deleteObject(gdi.attribute);
    deleteObject(gdi.gridPen);
    deleteObject(gdi.touchGridPen);
    gdi.pageBackground = CreateSolidBrush(colourOf(PANEL_SCREEN_BACKGROUND));
    gdi.attribute = CreateSolidBrush(colourOf(PANEL_ATTRIBUTE));
    gdi.gridPen = CreatePen(PS_SOLID, 0, colourOf(PANEL_GRID));
    gdi.touchGridPen = CreatePen(PS_SOLID, 0, colourOf(PANEL_TOUCH_GRID));
}

void CMirakWindow::FreePanelFonts() {
    PanelDisplayGdi& gdi = PanelGdi();
    for (std::size_t slot = 0; slot < gdi.fonts.size(); ++slot) {
        for (HFONT& scaled : gdi.scaledFonts[slot]) {
            if (scaled != gdi.fonts[slot]) deleteObject(scaled);
            scaled = nullptr;
        }
        gdi.scaledFontsMade[slot] = FALSE;
        deleteObject(gdi.fonts[slot]);
    }
}

// The first font of the table at the cell size; with TrueType texts on the
// panel also one font per larger text size, else those sizes use the base.
void CMirakWindow::CreatePanelFonts() {
    FreePanelFonts();
    sPANELWINDOW& w = PanelWindow();
    PanelDisplayGdi& gdi = PanelGdi();
    const LOGFONT base = logFontOf(w.fonts[0], w.fonts[0].height, w.fonts[0].width);
    gdi.fonts[0] = CreateFontIndirect(&base);
    const WORD trueType = SETUP_TRUETYPE_SUPPORTED | SETUP_TRUETYPE_LOADED;
    const bool scaled = gdi.fonts[0] != nullptr && (w.display.capabilities & trueType) == trueType;
    for (std::size_t i = 0; i < kScaledFontSizeCodes.size(); ++i) {
        if (!scaled) {
            gdi.scaledFonts[0][i] = gdi.fonts[0];
            continue;
        }
        const model::Size step = CObDataChunk::GetCharCellSize(kScaledFontSizeCodes[i]);
        const LOGFONT font = logFontOf(w.fonts[0], w.display.charHeight * step.cy, w.display.charWidth * step.cx);
        gdi.scaledFonts[0][i] = CreateFontIndirect(&font);
    }
    gdi.scaledFontsMade[0] = scaled ? TRUE : FALSE;
    static const DisplayPanelFonts panelFonts;
    draw::SetPanelFonts(&panelFonts);
}

BOOL CMirakWindow::CreateTouchFont() {
    sPANELWINDOW& w = PanelWindow();
    PanelDisplayGdi& gdi = PanelGdi();
    deleteObject(gdi.touchFont);
    const LOGFONT font = logFontOf(w.touchFont, w.touchFont.height, w.touchFont.width);
    gdi.touchFont = CreateFontIndirect(&font);
    w.touchFontValid = gdi.touchFont != nullptr ? TRUE : FALSE;
    return w.touchFontValid;
}

HFONT CMirakWindow::GetCurrentPanelFont() const {
    const int index = PanelWindow().currentFont;
    if (index < 0 || index >= kPanelFontSlots) return nullptr;
    return PanelGdi().fonts[static_cast<std::size_t>(index)];
}

void CMirakWindow::FreeDisplayObjects() {
    FreeBitmapFontObjects();
    FreePanelFonts();
    PanelDisplayGdi& gdi = PanelGdi();
    deleteObject(gdi.pageBackground);
    deleteObject(gdi.attribute);
    deleteObject(gdi.gridPen);
    deleteObject(gdi.touchGridPen);
    deleteObject(gdi.palette);
    deleteObject(gdi.touchFont);
    gdi.foreColourDarker = FALSE;
}

SIZE CMirakWindow::EnumeratedCellSize(const char* face) const {
    SIZE cell{0, 0};
    // Panel fonts are bitmap fonts: a scalable face of that name has no
    // cell size of its own, and the panel's stays.
    const auto report = [](const LOGFONT*, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data) {
        if ((fontType & RASTER_FONTTYPE) == 0) return 1;
        auto* size = reinterpret_cast<SIZE*>(data);
        size->cy = metrics->tmHeight;
        size->cx = metrics->tmAveCharWidth;
        return 0;  // the first report is the face's natural size
    };
    const HWND view = static_cast<HWND>(PanelWindow().viewWindow);
    const HDC dc = view != nullptr ? GetDC(view) : nullptr;
    if (!CurrentPanelFontServices().EnumerateCellSize(dc, face, cell))
        EnumFontFamilies(dc, face, report, reinterpret_cast<LPARAM>(&cell));
    if (dc != nullptr) ReleaseDC(view, dc);
    return cell;
}

// Each of the 256 codes drawn at (0, 0) without smoothing, through the same
// cell renderer as every other panel glyph, so that the same font always
// gives the same glyphs: rows top down, the leftmost pixel in the highest bit,
// ink as 1 bits, one glyph after the other.
std::vector<BYTE> CMirakWindow::RenderFontGlyphs(const char* face, int width, int height) const {
    if (width <= 0 || height <= 0 || face == nullptr) return {};
    pageview::CellRenderer renderer(face, 0, width, height, false);
    if (!renderer.Ready()) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    const std::size_t cellBytes = static_cast<std::size_t>(renderer.CellBytes());
    const std::size_t glyphBytes = rowBytes * static_cast<std::size_t>(height);
    std::vector<BYTE> table(glyphBytes * FONT_GLYPHS, 0);
    for (int code = 0; code < FONT_GLYPHS; ++code) {
        const std::vector<BYTE> cell = renderer.Draw(static_cast<BYTE>(code));
        BYTE* glyph = table.data() + glyphBytes * static_cast<std::size_t>(code);
        for (int row = 0; row < height; ++row)
            std::memcpy(glyph + row * rowBytes, cell.data() + row * cellBytes, rowBytes);
    }
    return table;
}

CFontData* CMirakWindow::GetBigCharFontData() {
    if (m_pBigCharFontData) return m_pBigCharFontData.get();
    for (int i = 0; i < kFontListSize; ++i) {
        if (m_fontNames[i].IsEmpty() || m_fontFound[i] == 0 || m_trueType[i] != 0) continue;
        const std::string name = m_fontNames[i].str();
        // The face is drawn from its own file, which the window layer may not
        // know yet.
        std::string path;
        if (FindFontFile(name + ".fon", path)) AddFontResource(path.c_str());
        const sDISPLAYREC& display = PanelWindow().display;
        auto data = std::make_unique<CFontData>();
        data->SetFontName(name);
        data->SetGlyphs(RenderFontGlyphs(name.c_str(), display.charWidth, display.charHeight), false,
                        display.charWidth, display.charHeight, m_bigCharStart[i]);
        m_pBigCharFontData = std::move(data);
        break;
    }
    return m_pBigCharFontData.get();
}
