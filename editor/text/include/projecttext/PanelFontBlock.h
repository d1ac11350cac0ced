// The panel's characters as the project image carries them: the download
// characters of text panels (extra glyphs, and with them the big characters,
// rendered from the panel font and sent with the project), the bargraph
// character lists, and the panel font block of graphic panels that keep the
// whole panel font in the project. Also the font-size enumeration from which
// the panel display model takes its cell size.
//
// Download-character table (movable global memory, little-endian): for each
// character its code as a 16-bit number and its glyph; with big characters
// every code of 0..255 once (the listed ranges first, then the rest in
// increasing order), one zero byte and a 256-byte index of each code's
// position. Panel font block (heap memory): 0 (u32), four 8-byte names, H, W,
// BargraphStart - 1, BigCharStart - 1 and the glyph count (u16 each), then
// 256 glyphs per font. A glyph is H rows of ((W + 7) / 8) bytes, the
// leftmost pixel in the highest bit.
#pragma once

#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "sPROJECT.h"
#include "win32ui/gdi.h"

namespace text {

// Field offsets in the project root record.
constexpr std::size_t kDownloadCountAt = 492;
constexpr std::size_t kDownloadNameAt = 494;
constexpr std::size_t kDownloadNameBytes = 9;
constexpr std::size_t kDownloadGlyphBytesAt = 503;
constexpr std::size_t kDownloadTableAt = 505;
constexpr std::size_t kDownloadBigWidthAt = 509;
constexpr std::size_t kDownloadBigStartAt = 510;
constexpr std::size_t kDownloadDescriptorBytes = 33;
constexpr std::size_t kBargraphWidthAt = 525;
constexpr std::size_t kBargraphHeightAt = 526;
constexpr std::size_t kBargraphFirstListAt = 527;
constexpr std::size_t kBargraphSecondListAt = 531;
constexpr std::size_t kBargraphDescriptorBytes = 26;
// The block's pointer, and the panel font name beside it: only eight bytes,
// since the touch block's flags follow at 742 and its pointer at 746.
constexpr std::size_t kPanelFontBlockAt = 726;
constexpr std::size_t kPanelFontNameAt = 734;
constexpr std::size_t kPanelFontNameBytes = 8;

// Panel font block fields.
constexpr std::size_t kBlockNamesAt = 4;
constexpr std::size_t kBlockHeightAt = 36;
constexpr std::size_t kBlockWidthAt = 37;
constexpr std::size_t kBlockBargraphAt = 38;
constexpr std::size_t kBlockBigCharAt = 40;
constexpr std::size_t kBlockCountAt = 42;
constexpr std::size_t kBlockGlyphsAt = 44;
constexpr int kBlockFonts = 4;

// Largest download-character table the panel takes.
constexpr std::size_t kLargestDownloadTable = 32768;
// Bit 12 of the editor's display state word: the model defines download
// characters, or the font block leaves room for the bargraph characters.
constexpr WORD kDownloadCharsState = 0x1000;

// Settings of a font's section ("<name> Font") of the display description.
enum PanelFontSetting : int { kBargraphStart = 1, kBigCharStart = 2, kLinefeed = 3, kBlankChar = 4 };
int GetPanelFontIniValue(int kind, const char* fontName);

// What the builders read of the panel display model.
struct PanelFontSetup {
    int width = 0;   // cell W in pixels
    int height = 0;  // cell H
    // The model's fonts in order; the first is the panel font.
    std::vector<std::string> faces;
    std::vector<BYTE> charSets;
    // Light text on a dark background.
    bool lightOnDark = false;
    // The model's section of the display description ("DownloadChar").
    std::string modelSection;
    int GlyphBytes() const { return (width + 7) / 8 * height; }
};
// The current panel display model's setup.
PAVIMOTEXT_EXPORT PanelFontSetup CurrentPanelFontSetup();

// The first eight characters of a face name, upper case.
std::string PanelFontName(const std::string& face);

// Rebuilds the bargraph and download-character descriptors and returns the
// new table (unlocked), or null when the model has none or it cannot be
// built; the caller stores it at 505. `displayState` gets bit 12.
PAVIMOTEXT_EXPORT HGLOBAL BuildDownloadCharSet(sPROJECT& project, const PanelFontSetup& setup, bool bigChars,
                                               WORD& displayState);
// Replaces the panel font block; false when memory runs out, or when no
// panel font is loaded (the block the project has then stays).
PAVIMOTEXT_EXPORT bool BuildPanelFontBitmap(sPROJECT& project, const PanelFontSetup& setup, WORD& displayState);
// Frees the download-character table and the bargraph lists and clears both
// descriptors.
PAVIMOTEXT_EXPORT void ReleaseDownloadCharSet(sPROJECT& project);

// The same on the open project and the current panel display model; null or
// FALSE without an open project.
PAVIMOTEXT_EXPORT HGLOBAL BuildDownloadCharSet(BOOL bigChars);
PAVIMOTEXT_EXPORT BOOL BuildPanelFontBitmap();
// The display model's step when it has loaded a panel font: the old set is
// released, then the font block (models with one) or the download
// characters (with the big characters) are built.
PAVIMOTEXT_EXPORT void RebuildPanelCharacters(bool fontBlock);
// The same for a project that is not (yet) the current document's.
PAVIMOTEXT_EXPORT void RebuildPanelCharacters(sPROJECT& project, bool fontBlock);

// Enumerates the sizes of the logical font's face and leaves the smallest
// height of the first five reported, with that font's width, in the two
// values below (0 when none was reported).
PAVIMOTEXT_EXPORT int EnumPanelFontSizes(HDC dc, const LOGFONT* font);
PAVIMOTEXT_EXPORT int EnumeratedFontHeight();
PAVIMOTEXT_EXPORT int EnumeratedFontWidth();

}  // namespace text

// The enumeration callback, exported under this name.
extern "C" int EnumFunc(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);
