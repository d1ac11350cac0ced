// The panel's bitmap fonts, read from a panel font file (".FON", a 16-bit NE
// module with raster font resources), and drawn pixel by pixel in four sizes.
//
// Font 0 is the panel's normal character font; fonts 1, 2 and 3, when the
// file holds them, are the fonts for double, fourfold and eightfold size. A
// size without its own font draws font 0 scaled up.
//
// Font files are outside input: every position and length read from one is
// checked against the file before it is used, and a font whose glyphs take
// more than kGlyphBufferSize bytes is not loaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "rpproject_export.h"
#include "afx/CString.h"
#include "afxui/Gdi.h"
#include "win32/types.h"

// Why the last load ended; kept inside the object (the outside sees only
// whether the file was found).
enum RPFontError : int {
    kRPFontOk = 0,
    kRPFontNoMemory = 2001,          // no memory for the resource list or the glyphs
    kRPFontNoResourceList = 2002,
    kRPFontCannotOpen = 2003,
    kRPFontReadFailure = 2004,       // a seek or read failed or ran outside the file
    kRPFontBadSignature = 2007,
    kRPFontBadNeHeader = 2008,       // the NE header position is invalid, or not for Windows
    kRPFontBadWindowsVersion = 2009,
    kRPFontNoResourceTable = 2010,   // or an alignment shift above 16
    kRPFontNoFonts = 2012,
};

class RPPROJECT_EXPORT CRPFONFile {
public:
    static constexpr int kMaxFonts = 4;
    // The most glyph bytes one font may take.
    static constexpr std::size_t kGlyphBufferSize = 0x40000;

    explicit CRPFONFile(const CString& path);
    virtual ~CRPFONFile();
    CRPFONFile(const CRPFONFile&) = delete;
    CRPFONFile& operator=(const CRPFONFile&) = delete;

    // 0 once the file's headers were valid (whatever the single fonts held),
    // -1 when it cannot be opened or its headers are invalid.
    int LoadFontFile();

    // Of a loaded font; 0 (null) for a font the file did not give.
    unsigned char GetFirstDefChar(int font) const;
    unsigned char GetLastDefChar(int font) const;
    void GetCharSize(unsigned char* width, unsigned char* height, int font) const;
    unsigned char* GetBitmapPointer(int font);
    const unsigned char* GetBitmapPointer(int font) const;

    int FontCount() const { return fontCount_; }
    int LastError() const { return error_; }
    const char* FaceName() const { return face_.data(); }

protected:
    struct FontEntry {
        DWORD characterTable = 0;  // file position of the font's character table
        BYTE first = 0;
        BYTE last = 0;
        BYTE height = 0;
        BYTE width = 0;
    };
    const FontEntry* entry(int font) const;

private:
    struct Reader;
    struct ListedResource {
        WORD type;
        std::uint64_t start;  // file position
    };
    int loadModule(Reader& file, DWORD& resourceTable);
    int listResources(Reader& file, DWORD resourceTable, std::vector<ListedResource>& list);
    int loadFonts(Reader& file, const std::vector<ListedResource>& list);
    int loadFont(Reader& file, std::uint64_t resourceStart);

    CString path_;
    std::array<std::unique_ptr<unsigned char[]>, kMaxFonts> glyphs_;
    std::array<FontEntry, kMaxFonts> fonts_{};
    int fontCount_ = 0;
    int error_ = kRPFontOk;
    std::array<char, 33> face_{};  // of the last font read, always terminated
};

class RPPROJECT_EXPORT CRPFont : public CRPFONFile {
public:
    enum eSIZE { eNORMAL = 0, eDOUBLE = 1, eFOURFOLD = 2, eEIGHTFOLD = 3 };

    explicit CRPFont(const CString& path);

    bool IsFound() const { return found_; }

    // One character into a cell whose top-left is where the glyph starts.
    void DrawTextA(CDC* dc, CRect cell, char character, DWORD colour, eSIZE size);
    // A string from the box's top, one cell per character; alignment bit 1
    // right, bit 0 centred, else left. The second colour is not used.
    void DrawTextA(CDC* dc, RECT box, CString text, eSIZE size, DWORD colour, DWORD background, int alignment);
    void DrawTextA(HDC dc, RECT box, CString text, eSIZE size, DWORD colour, DWORD background, int alignment);
    void DrawCharacter(HDC dc, const RECT& cell, unsigned char character, DWORD colour, int size);

private:
    void drawColumns(HDC dc, const RECT& cell, const unsigned char* glyph, const FontEntry& font, DWORD colour);
    void drawScaled(HDC dc, const RECT& cell, const unsigned char* glyph, const FontEntry& font, int scale,
                    DWORD colour);

    bool found_ = false;
};
