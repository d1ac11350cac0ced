// A panel font file: a 16-bit NE module whose resources are a font directory
// and raster fonts of format 2.0 or 3.0. The first raster font is read into a
// table of 256 cells, edited there, and its glyphs, header text and face name
// are written back into the same bytes of the file (or of a copy): the file's
// structure is never rebuilt.
//
// Font files are outside input: every offset read from them is checked against
// the file's size before it is used.
#pragma once

#include <array>
#include <string>

#include "glyphs/GlyphCell.h"
#include "win32/types.h"

namespace glyphs {

// The last status of the font file functions (never shown as numbers).
enum FontFileStatus : int {
    kFontOk = 0,
    kFontOutOfMemory = 2001,
    kFontNoResourceList = 2002,
    kFontCannotOpen = 2003,
    kFontReadFailure = 2004,
    kFontCodeOutOfRange = 2006,
    kFontBadSignature = 2007,
    kFontBadNeOffset = 2008,
    kFontBadWindowsVersion = 2009,
    kFontNoResourceTable = 2010,
    kFontNoFontResources = 2012,
    kFontWriteFailure = 2014,
};

// How an Open ended; the caller turns each failure into its message.
enum class FontOpenResult { Ok, CannotOpen, NoFontData, CannotReadCharacters };

constexpr std::size_t kFontHeaderBlockSize = 154;
constexpr std::size_t kFontDirectoryBlockSize = 181;
constexpr std::size_t kFaceNameSize = 32;
// Where the copyright text lies in the header block and in the directory block.
constexpr std::size_t kHeaderCopyrightOffset = 6;
constexpr std::size_t kDirectoryCopyrightOffset = 10;
constexpr std::size_t kCopyrightSize = 60;

class PanelFontFile {
public:
    PanelFontFile();

    // Reads the file. On failure nothing of the open font changes.
    FontOpenResult open(const std::string& path);
    bool isOpen() const { return open_; }

    // Writes the header block, the directory block, the face name and every
    // glyph (from the cell table) into the current file.
    bool save();
    // Makes the face name from the new file's title (when `rename`), upper-case
    // and at most 8 characters, then writes into the new file: in place when it
    // is the open one, else into a copy of the open file. On success the path
    // and title become the new file's; on failure nothing changes.
    bool saveAs(const std::string& newPath, bool rename);
    // The face name Save as gives the font, and whether the file has room for
    // it (in the font and in the directory, terminator included).
    std::string saveAsFaceName(const std::string& newPath, bool rename) const;
    bool faceNameFits(const std::string& name) const;

    // Copies a file whole; true only when every byte of the source was read
    // and written.
    static bool copyFile(const std::string& source, const std::string& target);

    int lastStatus() const { return status_; }
    const std::string& path() const { return path_; }
    const std::string& title() const { return title_; }

    int width() const { return width_; }
    int height() const { return height_; }
    int firstCode() const { return first_; }
    int lastCode() const { return last_; }
    int defaultCode() const { return default_; }
    int version() const { return version_; }
    bool hasSeveralFonts() const { return severalFonts_; }
    // The face name up to its terminating zero.
    std::string faceName() const;
    std::string copyright() const;
    void setCopyright(const std::string& text);
    int internalLeading() const;
    int externalLeading() const;
    int characterSet() const;
    // Bytes per glyph: H rows in each of ceil(W / 8) byte columns.
    int glyphBytes() const { return height_ * byteColumns(); }
    int byteColumns() const { return (width_ + 7) / 8; }

    CellTable& cells() { return cells_; }
    const CellTable& cells() const { return cells_; }

    // What Open read, for those who check the bytes (the tests).
    const std::array<BYTE, kFontHeaderBlockSize>& headerBlock() const { return header_; }
    const std::array<BYTE, kFontDirectoryBlockSize>& directoryBlock() const { return directory_; }

private:
    friend class FontFileWalk;

    bool writeInto(const std::string& source, const std::string& target);
    void setFaceName(const std::string& name);

    bool open_ = false;
    int status_ = kFontOk;
    std::string path_;
    std::string title_;
    std::array<BYTE, kFontHeaderBlockSize> header_{};
    std::array<BYTE, kFontDirectoryBlockSize> directory_{};
    std::array<BYTE, kFaceNameSize> face_{};
    int version_ = 0;
    int width_ = 6;
    int height_ = 8;
    int first_ = 0;
    int last_ = 255;
    int default_ = 0;
    DWORD fontStart_ = 0;      // file offset of the raster font resource
    DWORD characterTable_ = 0; // file offset of its character table
    DWORD fileSize_ = 0;
    int fontEntry_ = -1;       // which of the walked resources is that font
    // Bytes of the face name that lie inside the font's resource (at most 32),
    // and those of its copy in the directory block.
    static constexpr std::size_t kNoDirectoryFace = static_cast<std::size_t>(-1);
    std::size_t faceRoom_ = 0;
    std::size_t directoryFaceRoom_ = kNoDirectoryFace;
    bool severalFonts_ = false;
    CellTable cells_;
};

// Glyph bytes (C columns of H rows, 1 = ink) to a cell and back.
GlyphCell cellFromGlyph(const BYTE* glyph, int width, int height);
void glyphFromCell(const GlyphCell& cell, int width, int height, BYTE* glyph);

// The file name of a path without its folder (either separator).
std::string fileTitleOf(const std::string& path);

}  // namespace glyphs
