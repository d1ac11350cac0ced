/*
 * Writes single pictures into a file buffer at positions the caller has chosen, in two layouts.
 * Both paths open the bitmap with viewPicture, rearrange its pixels into raw streams with the top
 * row first, and, when the run compresses, code each stream under a rank table built from that
 * same stream. The coded form is kept only if it and its tables take no more room than the raw
 * bytes. Running out of memory costs the one picture and not the whole file.
 */
#include "PictureWriter.h"

#include <algorithm>
#include <new>

#include "Crc16.h"
#include "PictureView.h"
#include "RankCoding.h"
#include "YieldHook.h"
#include "sGFXPARAMS.h"

namespace xsg {
namespace {

// Entry fields of the 23-byte entry.
constexpr std::size_t kModeAt = 0;
constexpr std::size_t kCrcAt = 2;
constexpr std::size_t kWidthAt = 6;
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kStoredAt = 11;
constexpr std::size_t kDataAt = 15;
// The last field: 19 + 4 bytes ends the entry at 23. It stays as the caller left it when the
// picture is stored raw.
constexpr std::size_t kRankTableAt = 19;

// Row size without the bitmap's padding. Mode 3 spends a byte on each pixel; otherwise, above two
// colours, the mode number itself serves as bits per pixel: mode 4 at width 5 gives (20 + 7) / 8 =
// 3 bytes.
std::size_t modeRowBytes(WORD mode, DWORD colours, DWORD width) {
    if (mode == 3) return width;
    if (colours <= 2) return (width + 7) / 8;
    return (std::size_t{mode} * width + 7) / 8;
}

// Pixel values 7 and 8 trade places in both halves of a byte.
BYTE exchange7And8(BYTE value) {
    // 0x78 becomes 0x87; halves other than 7 and 8 pass unchanged, and a second call restores the
    // byte.
    auto half = [](unsigned nibble) { return nibble == 7 ? 8U : nibble == 8 ? 7U : nibble; };
    return static_cast<BYTE>(half(value >> 4) << 4 | half(value & 0x0F));
}

// The raw rows of one picture as its mode stores them.
struct ModeRows {
    WORD mode = 0;
    DWORD width = 0;
    DWORD height = 0;
    std::vector<BYTE> bytes;
};

void fillModeRow(const PictureView& view, WORD mode, DWORD y, std::span<BYTE> out) {
    const auto row = view.row(y);
    if (mode == 3) {
        for (DWORD x = 0; x < view.width; ++x) out[x] = static_cast<BYTE>(view.pixel(row, x) & 0x0F);
        return;
    }
    // Stored rows are padded to 4 bytes, the file's rows are not: 10 pixels of 4 bits copy 5 bytes
    // of an 8-byte row.
    const std::size_t copied = std::min(out.size(), row.size());
    std::copy_n(row.begin(), copied, out.begin());
}

ModeRows modeRows(const ModeRun& run, const PictureView& view) {
    ModeRows rows;
    rows.mode = ColourModeCode(view.colours, (run.flags & GFX_FLAG_ONE_PIXEL_BYTE) != 0);
    rows.width = view.width;
    rows.height = view.height;
    const std::size_t rowBytes = modeRowBytes(rows.mode, view.colours, view.width);
    rows.bytes.assign(rowBytes * view.height, 0);
    // Needs a map that has already been built, which is why writeModeRows fills it before it calls
    // this. Each byte must be a whole pixel to serve as an index into the map.
    const bool remap = run.useColourMap && run.colourMap && *run.colourMap && view.colours == 256 &&
                       run.displayPaletteSize == 256;
    const bool exchange = !(run.flags & GFX_FLAG_KEEP_7_AND_8) && view.colours > 2 && rows.mode < 8;
    for (DWORD y = 0; y < view.height; ++y) {
        yieldToHost();
        auto out = std::span<BYTE>(rows.bytes).subspan(y * rowBytes, rowBytes);
        fillModeRow(view, rows.mode, y, out);
        if (remap)
            for (BYTE& value : out) value = (**run.colourMap)[value];
        if (exchange)
            for (BYTE& value : out) value = exchange7And8(value);
    }
    return rows;
}

// The coded form of a stream under its table.
std::vector<BYTE> codeStream(std::span<const BYTE> stream, const RankTable& table) {
    // Starts at the worst-case size because CodeGraphicBlock refuses a smaller destination, then
    // shrinks to the bytes really used.
    std::vector<BYTE> coded(MaxCodedLength(stream.size()));
    coded.resize(CodeGraphicBlock(stream, table, coded));
    return coded;
}

}  // namespace

namespace {

WrittenPicture writeModeRows(ModeRun& run, HGLOBAL picture, std::size_t entry, std::size_t rankTable,
                             std::size_t data) {
    const auto view = viewPicture(picture);
    if (!view) return {};
    // The map lives outside the run settings and is built only while empty, so later 256-colour
    // pictures reuse the one made from the first.
    if (run.useColourMap && run.colourMap && !*run.colourMap && view->colours == 256)
        *run.colourMap = BuildColourMap(*view, run.palette256);

    FileBuffer& file = run.file;
    const ModeRows rows = modeRows(run, *view);
    file.putAt<WORD>(entry + kModeAt, rows.mode);
    file.putAt<WORD>(entry + kWidthAt, static_cast<WORD>(rows.width));
    file.putAt<WORD>(entry + kHeightAt, static_cast<WORD>(rows.height));
    // Counted from run.base, unlike the offsets in kind 0 entries, which are plain file positions.
    file.putAt<DWORD>(entry + kDataAt, static_cast<DWORD>(data - run.base));
    // Taken over the raw rows after remapping and exchange, so the value is the same whether the
    // data ends up coded or not.
    if (run.flags & GFX_FLAG_CRC) file.putAt<WORD>(entry + kCrcAt, Crc16(rows.bytes));

    WrittenPicture written{rows.bytes.size(), false};
    if (run.compress) {
        const RankTable table = BuildRankTable(rows.bytes);
        const auto coded = codeStream(rows.bytes, table);
        // The table counts as part of the cost: 1,000 raw bytes are replaced by at most 744 coded
        // ones, since 744 + 256 = 1,000.
        if (coded.size() + kRankTableBytes <= rows.bytes.size()) {
            file.put(rankTable, table);
            file.put(data, coded);
            file.putAt<DWORD>(entry + kRankTableAt, static_cast<DWORD>(rankTable - run.base));
            written = {coded.size(), true};
        }
    }
    if (!written.coded) file.put(data, rows.bytes);
    file.putAt<DWORD>(entry + kStoredAt, static_cast<DWORD>(written.stored));
    return written;
}

}  // namespace

WrittenPicture writeModePicture(ModeRun& run, HGLOBAL picture, std::size_t entry, std::size_t rankTable,
                                std::size_t data) {
    // Catches allocation failure alone; other exceptions pass to the caller.
    try {
        return writeModeRows(run, picture, entry, rankTable, data);
    } catch (const std::bad_alloc&) {
        // No room for the rows: the entry keeps stored size 0 and the picture has no data.
        run.file.putAt<DWORD>(entry + kStoredAt, 0);
        run.file.putAt<DWORD>(entry + kRankTableAt, 0);
        return {};
    }
}

// --- kind 0 --------------------------------------------------------------

namespace {

constexpr std::size_t kCellTableIndexAt = 2;
// Up to four 32-bit plane offsets start here: one ends the entry at 8 bytes, four end it at 20.
constexpr std::size_t kCellPlanesAt = 4;
constexpr DWORD kNoSecondPlane = 0xFFFFFFFF;

bool isCellColourCount(DWORD colours) { return colours == 2 || colours == 16 || colours == 256; }

// The planes of a kind 0 picture, each a stream of rows top first.
std::vector<std::vector<BYTE>> cellPlanes(const PictureView& view) {
    const std::size_t bitRow = (view.width + 7) / 8;
    if (view.colours == 256) {
        std::vector<BYTE> plane(std::size_t{view.width} * view.height);
        for (DWORD y = 0; y < view.height; ++y) {
            yieldToHost();
            const auto row = view.row(y);
            for (DWORD x = 0; x < view.width; ++x) plane[std::size_t{y} * view.width + x] = static_cast<BYTE>(view.pixel(row, x));
        }
        return {std::move(plane)};
    }
    const unsigned planeCount = view.colours == 16 ? 4 : 1;
    std::vector<std::vector<BYTE>> planes(planeCount, std::vector<BYTE>(bitRow * view.height, 0));
    for (DWORD y = 0; y < view.height; ++y) {
        const auto row = view.row(y);
        for (DWORD x = 0; x < view.width; ++x) {
            // Value 5 (binary 0101) at x 10 sets mask 0x20 in byte 1 of the row in planes 1 and 3.
            const unsigned value = view.pixel(row, x);
            for (unsigned p = 0; p < planeCount; ++p) {
                // 16 colours: plane 0 holds bit 3 of each pixel, plane 3 bit 0.
                const unsigned bit = planeCount == 4 ? (value >> (3 - p)) & 1U : value & 1U;
                if (bit) planes[p][std::size_t{y} * bitRow + x / 8] |= static_cast<BYTE>(0x80U >> (x % 8));
            }
        }
    }
    return planes;
}

std::size_t totalBytes(const std::vector<std::vector<BYTE>>& streams) {
    std::size_t total = 0;
    for (const auto& stream : streams) total += stream.size();
    return total;
}

// Fills the plane fields according to the colour count. The three further fields hold the other
// planes for 16 colours, and 0xFFFFFFFF, 0, 0 for 256. For 2 colours they repeat the only plane's
// offset, except that a language picture leaves them 0.
void putPlaneOffsets(CellRun& run, const CellPicture& slot, DWORD colours, std::size_t entry,
                     const std::vector<std::size_t>& offsets) {
    FileBuffer& file = run.file;
    file.putAt<DWORD>(entry + kCellPlanesAt, static_cast<DWORD>(offsets[0]));
    if (!run.colourProject) return;  // the 8-byte entry keeps the single plane
    DWORD rest[3] = {0, 0, 0};
    if (colours == 16) {
        for (int i = 0; i < 3; ++i) rest[i] = static_cast<DWORD>(offsets[i + 1]);
    } else if (colours == 256) {
        rest[0] = kNoSecondPlane;
    } else if (!slot.languagePicture) {
        rest[0] = rest[1] = rest[2] = static_cast<DWORD>(offsets[0]);
    }
    for (int i = 0; i < 3; ++i) file.putAt<DWORD>(entry + kCellPlanesAt + 4 * (i + 1), rest[i]);
}

}  // namespace

std::size_t cellTableSpace(HGLOBAL picture) {
    const auto view = viewPicture(picture);
    // Must agree with cellPlanes, since writeCells puts one table per plane: with less space, the
    // tables of a 16-colour picture would run into whatever follows.
    return view && view->colours == 16 ? 4 * kRankTableBytes : kRankTableBytes;
}

namespace {

WrittenCells writeCells(CellRun& run, const CellPicture& slot, std::size_t entry, std::size_t rankTable,
                        std::size_t data) {
    const auto view = viewPicture(slot.picture);
    // Returns before anything is written, so the entry stays as it was.
    if (!view || !isCellColourCount(view->colours)) return {};
    FileBuffer& file = run.file;
    file.putAt<BYTE>(entry, static_cast<BYTE>(slot.widthCells));
    file.putAt<BYTE>(entry + 1, static_cast<BYTE>(slot.heightCells));

    const auto planes = cellPlanes(*view);
    const std::size_t raw = totalBytes(planes);
    std::vector<std::size_t> offsets;
    WrittenCells written{raw, false};
    if (run.compress) {
        std::vector<std::vector<BYTE>> coded;
        for (const auto& plane : planes) {
            const RankTable table = BuildRankTable(plane);
            coded.push_back(codeStream(plane, table));
            // Tables go out before it is known whether coding pays. offsets.size() is the index of
            // the current plane here, and the 0 pushed after it is a placeholder.
            file.put(rankTable + offsets.size() * kRankTableBytes, table);
            offsets.push_back(0);
        }
        const std::size_t codedTotal = totalBytes(coded);
        // Decided for all planes together: a 64 x 64 picture of 16 colours has 4 x 512 = 2,048 raw
        // bytes and four tables of 1,024, so its coded planes may total 1,024 at most.
        if (codedTotal + planes.size() * kRankTableBytes <= raw) {
            std::size_t at = data;
            for (std::size_t p = 0; p < coded.size(); ++p) {
                file.put(at, coded[p]);
                offsets[p] = at;
                at += coded[p].size();
            }
            // Counted in 256-byte units from the start of the file: position 1,024 gives 4. The
            // position must be a multiple of 256, or the division loses the remainder. One index
            // serves all planes because their tables are adjacent.
            file.putAt<WORD>(entry + kCellTableIndexAt, static_cast<WORD>(rankTable / kRankTableBytes));
            written = {codedTotal, true};
        } else {
            // The tables written for nothing are cleared again.
            for (std::size_t p = 0; p < planes.size(); ++p)
                file.put(rankTable + p * kRankTableBytes, std::vector<BYTE>(kRankTableBytes, 0));
        }
    }
    if (!written.coded) {
        // Drops the placeholders of a failed coding attempt; otherwise the entry would receive
        // zeros instead of the raw plane offsets.
        offsets.clear();
        std::size_t at = data;
        for (const auto& plane : planes) {
            file.put(at, plane);
            offsets.push_back(at);
            at += plane.size();
        }
    }
    // Comes last because the offsets are final only once coded or raw storage has been chosen.
    putPlaneOffsets(run, slot, view->colours, entry, offsets);
    return written;
}

}  // namespace

WrittenCells writeCellPicture(CellRun& run, const CellPicture& slot, std::size_t entry, std::size_t rankTable,
                              std::size_t data) {
    try {
        return writeCells(run, slot, entry, rankTable, data);
    } catch (const std::bad_alloc&) {
        // No room for the planes: the picture gets no data and an empty entry.
        run.file.put(entry, std::vector<BYTE>(run.colourProject ? 20 : 8, 0));
        return {};
    }
}

}  // namespace xsg
