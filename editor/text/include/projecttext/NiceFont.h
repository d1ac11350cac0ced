// Smooth and enhanced fonts. Smooth-font panels draw double, large and
// extra-large text from fonts the editor renders from the panel font at 2,
// 4 and 8 times the cell; a panel font is an "enhanced font" when its face
// exists at all four cell sizes.
//
// Smooth font block (one per size kind, little-endian): 1, magic DD CC BB
// AA, the build's second, minute, hour, day, month and year (u16), the face
// name's length n and the name, 3 (u32), the block size (u32, checksum
// included), 1 for a subset (each glyph behind its code) else 0, 11, the
// bytes per character ((W + 7) / 8 x H, u32), the character count (u32), 0,
// W, H, the characters, and the sum of all bytes before it (u32). A glyph is
// H rows of 2 x ((W + 15) / 16) bytes, drawn at the top left; character
// pixels are 0 bits on dark-on-light panels and 1 bits on light-on-dark ones.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "win32/types.h"

namespace text {

// Size kinds and their scale of the panel cell.
enum NiceFontSize : int { kNiceDouble = 2, kNiceLarge = 3, kNiceExtraLarge = 4 };
// "Nice Fonts are prepared": every build starts with it.
constexpr DWORD kNiceFontsPrepared = 9582;
// A size in use whose block could not be made.
constexpr DWORD kNiceFontsFailed = 9599;

// The characters the project shows at one size kind.
struct NiceFontCharTable {
    void* project = nullptr;
    int sizeKind = kNiceDouble;
    int count = 0;
    std::array<DWORD, 256> used{};
};
// Mark a code below 256 (and answer it), a run of codes, a zero-terminated
// text (null marks nothing); codes are unsigned bytes.
PAVIMOTEXT_EXPORT int MarkNiceFontChar(NiceFontCharTable& table, int code);
PAVIMOTEXT_EXPORT void MarkNiceFontCharRange(NiceFontCharTable& table, int first, int count);
PAVIMOTEXT_EXPORT void MarkNiceFontChars(NiceFontCharTable& table, const char* text);

// What the encoder draws.
struct NiceFontFace {
    std::string face;
    BYTE charSet = 0;
    int width = 0;
    int height = 0;
    bool lightOnDark = false;
};
// The block of one size: measured (out null) or filled; its size, 0 when
// the face cannot be drawn or W or H passes 255. A subset that marks fewer
// than all 256 codes keeps only the marked ones.
PAVIMOTEXT_EXPORT std::size_t EncodeNiceFontBlock(const NiceFontFace& font, const NiceFontCharTable* subset, BYTE* out);

class PAVIMOTEXT_EXPORT CNiceFont {
public:
    struct Entry {
        int sizeKind = 0;
        HGLOBAL handle = 0;
        DWORD size = 0;
    };

    CNiceFont() = default;
    virtual ~CNiceFont() { FreeNiceFontImages(); }
    CNiceFont(const CNiceFont&) = delete;
    CNiceFont& operator=(const CNiceFont&) = delete;

    // Frees the old blocks and builds one per larger size the open project
    // uses (only its characters when asked); TRUE when one was built.
    BOOL Build(BOOL usedCharactersOnly);
    void FreeNiceFontImages();
    virtual DWORD GetTotalSize() const;

    int GetBlockCount() const { return m_nBlocks; }
    const Entry& GetEntry(int i) const { return m_entries[static_cast<std::size_t>(i)]; }
    DWORD GetStatusId() const { return m_nStatusId; }
    NiceFontCharTable& GetCharTable() { return m_table; }

private:
    bool collect(int sizeKind);
    bool buildSize(int sizeKind, int scale, bool usedOnly);

    int m_nBlocks = 0;
    DWORD m_nTotalSize = 0;
    std::array<Entry, 256> m_entries{};
    NiceFontCharTable m_table;
    DWORD m_nStatusId = kNiceFontsPrepared;
};

// The blocks the last Build made, copied out of their memory blocks, with
// their size kinds; the blocks are freed. None when the build made none.
struct NiceFontImage {
    int sizeKind = 0;
    std::vector<BYTE> bytes;
};
PAVIMOTEXT_EXPORT std::vector<NiceFontImage> TakeNiceFontImages(CNiceFont& fonts, BOOL built);

// Capability word of the panel model: bit 1 enhanced fonts, bit 2 smooth fonts.
constexpr WORD kEnhancedFontsCapability = 0x0002;
constexpr WORD kSmoothFontsCapability = 0x0004;
// Object kind of enhanced-font texts.
constexpr BYTE kEnhancedTextKind = 10;

PAVIMOTEXT_EXPORT BOOL IsNiceFontSupported();
BOOL IsEnhancedFontSupported();
// Smooth fonts supported, a project open and some page or special page
// holds an enhanced-font text.
BOOL IsEnhancedFontInUse();
// The face of the font (a key of the display type's font section) exists
// at one, two, four and eight times the panel's cell; TRUE without an open
// project.
PAVIMOTEXT_EXPORT BOOL IsEnhancedFont(const char* fontName);

}  // namespace text
