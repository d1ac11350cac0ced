/*
 * Turns the pictures of a graphics file back into DIBs and enters their handles and sizes in the
 * project's picture tables. DecodeGraphics takes the cell size from the project's font, locates
 * the directory and pairs entry i with record i. Each entry goes to readCellPicture or
 * readModePicture, which fetch bytes through readStream, paint them into a NewPicture and finish
 * in storePicture or dropPicture. The number of rounds comes from the project's bitmapCount, not
 * from the file. A picture that fails costs its own record and the loop goes on, while a missing
 * font ends the call before any record is touched.
 */
#include "GraphicsReader.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "ByteAccess.h"
#include "DibFunctions.h"
#include "ProjectPictures.h"
#include "RankCoding.h"
#include "YieldHook.h"
#include "win32/memory.h"

namespace xsg {
namespace {

// Height is stored before width, the reverse of the member order in FontCell, so fontCell reads
// offset 37 first.
constexpr std::size_t kFontHeightAt = 36;
constexpr std::size_t kFontWidthAt = 37;
constexpr std::size_t kFontHeadSize = 44;
constexpr std::size_t kModeEntrySize = 23;
// As second plane offset this value marks a 256-colour picture, which has a single plane; see
// cellColourCount.
constexpr DWORD kNoSecondPlane = 0xFFFFFFFF;

struct FontCell {
    unsigned width = 0;
    unsigned height = 0;
};

// A zero width or height counts as no font, because readModePicture divides by both to get sizes
// in cells.
std::optional<FontCell> fontCell(const sPROJECT& project) {
    const auto font = win32::resolve(project.graphicFont, kFontHeadSize);
    if (font.empty()) return std::nullopt;
    FontCell cell{readAt<BYTE>(font, kFontWidthAt), readAt<BYTE>(font, kFontHeightAt)};
    if (cell.width == 0 || cell.height == 0) return std::nullopt;
    return cell;
}

// A bitmap made for record i, with its rows reachable as spans.
class NewPicture {
public:
    // ok_ stays false unless the header and all rows lie inside the new block, so callers must
    // test ok() before they use row() or set colours.
    NewPicture(DWORD width, DWORD height, WORD bits) : width_(width), height_(height) {
        handle_ = CreateDIB(width, height, bits);
        bytes_ = win32::resolve(handle_);
        // FindDIBBits works from the header, so a block too short to hold one must stop here.
        if (bytes_.size() < DIB_INFO_HEADER_SIZE) return;
        bitsAt_ = static_cast<std::size_t>(FindDIBBits(bytes_.data()) - bytes_.data());
        // Rows are padded to 4 bytes. The depth is read back from the header, so the stride
        // follows the bitmap that was really made: 10 pixels of 4 bits give (40 + 31) / 32 * 4 = 8
        // bytes.
        stride_ = (std::size_t{readAt<WORD>(bytes_, 14)} * width + 31) / 32 * 4;
        ok_ = fitsIn(bytes_.size(), bitsAt_, stride_ * height);
    }
    // The object owns its handle; a copy would free the same block a second time.
    NewPicture(const NewPicture&) = delete;
    NewPicture& operator=(const NewPicture&) = delete;
    // Frees the bitmap on each path that did not reach release(), an exception included.
    ~NewPicture() {
        if (handle_) GlobalFree(handle_);
    }

    bool ok() const { return ok_; }
    // Row y from the top: the bitmap keeps its rows bottom-up.
    std::span<BYTE> row(DWORD y) { return bytes_.subspan(bitsAt_ + (height_ - 1 - y) * stride_, stride_); }
    // Colour table entries from a panel palette (red, green, blue, unused).
    void setColours(std::span<const BYTE> palette, std::size_t count) {
        // The count is cut to the bitmap's own colour table and to the palette the caller
        // supplied, so a short palette leaves the remaining entries as CreateDIB made them.
        const std::size_t room = PaletteSize(bytes_.data()) / 4;
        count = std::min({count, room, palette.size() / 4});
        for (std::size_t i = 0; i < count; ++i) {
            auto entry = bytes_.subspan(DIB_INFO_HEADER_SIZE + 4 * i, 4);
            // DIB colour entries run blue, green, red, while the panel palette starts with red, so
            // bytes 0 and 2 change places.
            entry[0] = palette[4 * i + 2];
            entry[1] = palette[4 * i + 1];
            entry[2] = palette[4 * i];
            entry[3] = 0;
        }
    }
    // Entry 0 becomes black and entry 1 white, so a set bit shows as a white pixel.
    void setBlackAndWhite() {
        static constexpr BYTE kBlackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        std::copy(std::begin(kBlackWhite), std::end(kBlackWhite), bytes_.begin() + DIB_INFO_HEADER_SIZE);
    }
    // Leaves 0 behind, so the destructor no longer frees the bitmap and the receiver of the handle
    // owns it.
    HGLOBAL release() { return std::exchange(handle_, 0); }

private:
    DWORD width_;
    DWORD height_;
    HGLOBAL handle_ = 0;
    std::span<BYTE> bytes_;
    std::size_t bitsAt_ = 0;
    std::size_t stride_ = 0;
    bool ok_ = false;
};

// Where a rebuilt picture goes: record i of the first table (handle, pixel
// size) and, when it exists, record i of the second (size in cells).
struct Records {
    std::span<BYTE> first;
    std::span<BYTE> second;
};

// The casts to WORD lose nothing: kind 2 entries hold pixel sizes as WORDs, and kind 0 gives at
// most 255 cells * 255 pixels = 65025.
void storePicture(Records records, HGLOBAL handle, DWORD width, DWORD height, DWORD widthCells, DWORD heightCells) {
    writeAt<HGLOBAL>(records.first, kEntryPictureAt, handle);
    writeAt<WORD>(records.first, kEntryWidthAt, static_cast<WORD>(width));
    writeAt<WORD>(records.first, kEntryHeightAt, static_cast<WORD>(height));
    writeAt<WORD>(records.second, kEntryWidthAt, static_cast<WORD>(widthCells));
    writeAt<WORD>(records.second, kEntryHeightAt, static_cast<WORD>(heightCells));
}

// Clears the handle alone; the sizes in both records keep their former values.
void dropPicture(Records records) { writeAt<HGLOBAL>(records.first, kEntryPictureAt, 0); }

RankTable rankTableAt(std::span<const BYTE> data, std::size_t offset) {
    RankTable table{};
    const auto bytes = sliceOf(data, offset, table.size());
    std::copy(bytes.begin(), bytes.end(), table.begin());
    return table;
}

// A stream of `length` bytes: decoded from `offset` (at most `codedLength`
// coded bytes, to the block's end when 0) with the table at `tableAt`, or
// raw from `offset`. Nothing when the stream cannot come from the block; a
// coded stream can give at most 8 bytes per coded byte.
std::optional<std::vector<BYTE>> readStream(std::span<const BYTE> data, std::size_t offset, std::size_t length,
                                            std::optional<std::size_t> tableAt, std::size_t codedLength) {
    if (!tableAt) {
        const auto raw = sliceOf(data, offset, length);
        // A zero length gives an empty slice whether or not the offset is inside the block, so the
        // offset needs its own test in that case.
        if (raw.size() != length || (length == 0 && offset > data.size())) return std::nullopt;
        return std::vector<BYTE>(raw.begin(), raw.end());
    }
    // An offset equal to the block size is let through and gives an empty stream; anything beyond
    // it would make subspan undefined.
    if (!fitsIn(data.size(), *tableAt, 256) || offset > data.size()) return std::nullopt;
    const auto coded = codedLength ? sliceOf(data, offset, codedLength) : data.subspan(offset);
    // This test comes before the vector is allocated, so a wrong size in an entry cannot ask for
    // huge memory. With 100 coded bytes a length of 808 is refused, since 808 / 8 = 101; lengths
    // up to 807 are left to DecodeGraphicBlock.
    if (coded.size() < codedLength || length / 8 > coded.size()) return std::nullopt;
    std::vector<BYTE> stream(length);
    if (!DecodeGraphicBlock(coded, rankTableAt(data, *tableAt), stream)) return std::nullopt;
    return stream;
}

// --- kind 0 -----------------------------------------------------------------

DWORD cellColourCount(std::span<const BYTE> entry, bool colour) {
    // Entries carry no colour count, so it is inferred from the plane offsets. Offsets 1000, 1000
    // mean 2 colours; 1000, 0xFFFFFFFF, 0, 0 mean 256; 1000, 1200, 1400, 1600 mean 16. A
    // monochrome entry has 8 bytes, so it must return before offset 8 is read.
    if (!colour) return 2;
    const DWORD second = readAt<DWORD>(entry, 8);
    if (readAt<DWORD>(entry, 4) == second || second == 0) return 2;
    if (second == kNoSecondPlane && readAt<DWORD>(entry, 12) == 0 && readAt<DWORD>(entry, 16) == 0) return 256;
    return 16;
}

// Relies on each plane having exactly the planeSize computed in readCellPicture; the indexes below
// are not checked again.
bool fillCellRows(NewPicture& picture, DWORD width, DWORD height, DWORD colours,
                  const std::vector<std::vector<BYTE>>& planes) {
    const std::size_t bitRow = (width + 7) / 8;
    for (DWORD y = 0; y < height; ++y) {
        auto row = picture.row(y);
        if (colours == 256) {
            std::copy_n(planes[0].begin() + std::size_t{y} * width, width, row.begin());
        } else if (colours == 2) {
            std::copy_n(planes[0].begin() + std::size_t{y} * bitRow, bitRow, row.begin());
        } else {
            // Eight pixels from one byte of each plane, two pixels a byte.
            for (DWORD x = 0; x < width; ++x) {
                // Plane 0 supplies the highest bit: plane bits 1, 0, 1, 1 give colour 11. Within a
                // byte the leftmost pixel is bit 7.
                unsigned value = 0;
                for (int p = 0; p < 4; ++p)
                    value = value << 1 | ((planes[p][std::size_t{y} * bitRow + x / 8] >> (7 - x % 8)) & 1U);
                // The even pixel sets the high half and clears the low one, then the odd pixel
                // fills the low half, so x has to run upwards. With an odd width the last low half
                // stays 0.
                row[x / 2] = static_cast<BYTE>(x % 2 ? (row[x / 2] & 0xF0) | value : value << 4);
            }
        }
    }
    return true;
}

void readCellPicture(std::span<const BYTE> data, std::span<const BYTE> entry, bool colour, FontCell font,
                     Records records, const PanelPalettes& palettes) {
    const DWORD colours = cellColourCount(entry, colour);
    const DWORD widthCells = readAt<BYTE>(entry, 0);
    const DWORD heightCells = readAt<BYTE>(entry, 1);
    const DWORD width = widthCells * font.width;
    const DWORD height = heightCells * font.height;
    if (width == 0 || height == 0) return dropPicture(records);
    // Size of one plane. For 20 by 16 pixels this is 320 bytes with 256 colours, and 3 * 16 = 48
    // bytes for a plane of single bits.
    const std::size_t planeSize = colours == 256 ? std::size_t{width} * height : std::size_t{(width + 7) / 8} * height;
    const unsigned planeCount = colours == 16 ? 4 : 1;
    const WORD tableIndex = readAt<WORD>(entry, 2);

    std::vector<std::vector<BYTE>> planes;
    for (unsigned p = 0; p < planeCount; ++p) {
        std::optional<std::vector<BYTE>> plane;
        // A nonzero index means coded planes: it counts 256-byte units from the block's start, and
        // plane p has its table p units further, so index 3 and plane 2 give 1280. Index 0 means
        // raw planes lying back to back from the first offset. The entry has no coded length,
        // hence the 0 for "up to the block's end".
        if (tableIndex != 0)
            plane = readStream(data, readAt<DWORD>(entry, 4 + 4 * p), planeSize, std::size_t{tableIndex} * 256 + 256 * p, 0);
        else
            plane = readStream(data, std::size_t{readAt<DWORD>(entry, 4)} + p * planeSize, planeSize, std::nullopt, 0);
        if (!plane) return dropPicture(records);
        planes.push_back(std::move(*plane));
    }
    NewPicture picture(width, height, colours == 256 ? 8 : colours == 16 ? 4 : 1);
    if (!picture.ok()) return dropPicture(records);
    fillCellRows(picture, width, height, colours, planes);
    if (colours == 256) picture.setColours(palettes.colours256, 256);
    else if (colours == 16) picture.setColours(palettes.colours16, 16);
    else picture.setBlackAndWhite();
    storePicture(records, picture.release(), width, height, widthCells, heightCells);
}

// --- kind 2 -----------------------------------------------------------------

void readModePicture(std::span<const BYTE> data, std::span<const BYTE> entry, FontCell font, Records records,
                     const PanelPalettes& palettes) {
    const WORD mode = readAt<WORD>(entry, 0);
    const DWORD width = readAt<WORD>(entry, 6);
    const DWORD height = readAt<WORD>(entry, 8);
    const DWORD stored = readAt<DWORD>(entry, 11);
    const DWORD dataAt = readAt<DWORD>(entry, 15);
    const DWORD tableAt = readAt<DWORD>(entry, 19);
    if (width == 0 || height == 0) return dropPicture(records);
    // Mode 3 keeps one byte a pixel, mode 2 one bit, and any other mode is itself the bits per
    // pixel. A width of 100 takes 100 bytes in mode 3, 13 in mode 2 and 50 in mode 4.
    const std::size_t rowBytes = mode == 3 ? width : mode == 2 ? (width + 7) / 8 : (std::size_t{mode} * width + 7) / 8;
    // Mode 0 ends here, as its rows come out as 0 bytes. A coded picture of stored length 0 is
    // refused because readStream would take that 0 as "up to the block's end".
    if (rowBytes == 0 || (tableAt && stored == 0)) return dropPicture(records);
    const auto stream = readStream(data, dataAt, rowBytes * height,
                                   tableAt ? std::optional<std::size_t>(tableAt) : std::nullopt, stored);
    if (!stream) return dropPicture(records);

    // Mode 3 becomes a 4-bit bitmap, so its byte-wide pixels are packed two to a byte below.
    NewPicture picture(width, height, mode == 2 ? 1 : mode == 3 ? 4 : mode);
    if (!picture.ok()) return dropPicture(records);
    for (DWORD y = 0; y < height; ++y) {
        const auto in = std::span<const BYTE>(*stream).subspan(y * rowBytes, rowBytes);
        auto row = picture.row(y);
        if (mode == 3) {
            yieldToHost();
            // The loop ORs each pixel into its half byte, so the row must start out as zeros.
            std::fill(row.begin(), row.end(), BYTE{0});
            for (DWORD x = 0; x < width; ++x)
                row[x / 2] |= static_cast<BYTE>(x % 2 ? in[x] & 0x0F : (in[x] & 0x0F) << 4);
        } else {
            // A file row ends at a whole byte and a bitmap row at a multiple of 4: 13 bytes go
            // into a row of 16 and the padding is left alone.
            std::copy_n(in.begin(), std::min(in.size(), row.size()), row.begin());
        }
    }
    if (mode == 3) picture.setColours(palettes.colours8, 8);
    else if (mode == 8) picture.setColours(palettes.colours256, 256);
    else if (mode == 4) picture.setColours(palettes.colours16, 16);
    else if (mode == 2) picture.setBlackAndWhite();
    // Cell sizes round down: 100 pixels with a font 8 wide give 12 cells.
    storePicture(records, picture.release(), width, height, width / font.width, height / font.height);
}

}  // namespace

bool DecodeGraphics(std::span<const BYTE> data, sPROJECT& project, const PanelPalettes& palettes, bool pixelFormat) {
    const auto font = fontCell(project);
    if (!font) return false;
    const bool colour = isColourProject(project);
    std::size_t directory = 0;
    std::size_t entrySize = 0;
    if (pixelFormat) {
        // The WORD at 40 counts the 7-byte descriptors in front of the directory. encodePixels
        // writes 1 there, which gives 67, its kKind2DirectoryAt.
        directory = 60 + 7 * std::size_t{readAt<WORD>(data, 40)};
        entrySize = kModeEntrySize;
    } else {
        const std::size_t glyphBytes = std::size_t{(font->width + 7) / 8} * font->height;
        // Must match the directory position in encodeCells: 11 bytes, then two more glyph cells
        // than the count says. A font of 8 by 16 with 256 glyphs gives 11 + 258 * 16 = 4139.
        directory = 11 + (std::size_t{readAt<WORD>(data, 9)} + 2) * glyphBytes;
        entrySize = colour ? 20 : 8;
    }
    const std::size_t count = project.bitmapTable.bitmapCount;
    for (std::size_t i = 0; i < count; ++i) {
        const Records records{pictureTableRecord(project, true, i), pictureTableRecord(project, false, i)};
        const auto entry = sliceOf(data, directory + i * entrySize, entrySize);
        if (records.first.empty() || entry.empty()) continue;  // no record, or an entry outside the file
        // The try block sits inside the loop so that running out of memory ends one picture and
        // not the call. Other exceptions pass through to the guard in the export.
        try {
            if (pixelFormat) readModePicture(data, entry, *font, records, palettes);
            else readCellPicture(data, entry, colour, *font, records, palettes);
        } catch (const std::bad_alloc&) {
            dropPicture(records);  // no room for this picture's rows: the next one may fit
        }
    }
    return true;
}

}  // namespace xsg
