/*
 * Converts 1-bit pictures between the project's bitmaps and the records of the panel image, in
 * both directions, together with the character font block that fixes their cell size. On writing,
 * a pointer table with one row per language leads to records of pixels, name and placements. On
 * reading, the font block must be decoded before the bitmap table, which takes the cell size from
 * the project. Panels with the column capability get their pixels bit-transposed in groups of
 * eight rows. Sizes are computed the same way on both sides, because a record does not store its
 * pixel length.
 */
#include "PictureRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "CodecSupport.h"
#include "DibFunctions.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Byte offsets inside a picture entry, whose first eight bytes are the name.
constexpr std::size_t kEntryHandle = 9;
constexpr std::size_t kEntryWidth = 17;
constexpr std::size_t kEntryHeight = 19;
constexpr std::size_t kEntryCount = 21;
constexpr std::size_t kEntryPlacements = 23;
constexpr DWORD kNameSize = 8;
constexpr DWORD kTrailerHead = 12;  // size, name, count
constexpr DWORD kGroupRows = 8;
constexpr std::size_t kPaletteBytes = 8;  // two colours of a 1-bit bitmap

// The font block of the character cells.
constexpr std::size_t kCellHeight = 36;
constexpr std::size_t kCellWidth = 37;
constexpr std::size_t kGlyphCount = 42;
constexpr DWORD kFontHead = 44;
// Replaces the font's own cell height on column panels. The picture block and the bitmap table
// both apply it, and they must agree or the pictures are read back with the wrong number of rows.
constexpr BYTE kColumnCellHeight = 16;

// Panels that take pictures in column groups.
constexpr std::size_t kCapabilityOptions = 163;
constexpr BYTE kColumnPictures = 0x04;

// Without a capability record the panel counts as one that takes plain rows.
bool columnPanel(const BYTE* capability) { return capability && (capability[kCapabilityOptions] & kColumnPictures); }

// The panel font name of the project record: the first eight bytes of the
// font head's name. The record keeps the touch block's flags at 742 and its
// pointer at 746 right behind those eight bytes, so no more are copied.
constexpr std::size_t kFontNameInHead = 4;
constexpr std::size_t kPanelFontNameBytes = 8;
static_assert(project::kPanelFontName + kPanelFontNameBytes <= 742);

// The layout flag of the picture block and the bitmap table.
BYTE layoutFlag(const sPROJECT& project, bool fullLayout) {
    // 0 means records without pixels, 1 means full records, and 2 means full records of a project
    // with the colour bit set. DecodeBitmapTable relies on this: it skips the pixels on 0 and sets
    // the colour bit again on 2.
    if (!fullLayout) return 0;
    return (projectByte(project, project::kColourProject) & 1) ? 2 : 1;
}

bool fullLayout() {
    const PassState& pass = CurrentPass();
    return (pass.optionFlagsA & 0x02) != 0 || pass.prefixForm;
}

// The placement records of an entry (14 bytes each); empty when none.
std::span<const BYTE> placements(const BYTE* entry) {
    const WORD count = readField<WORD>(entry, kEntryCount);
    if (count == 0) return {};
    return win32::resolve(readField<VADDR>(entry, kEntryPlacements), std::size_t{count} * kPlacementSize);
}

}  // namespace

// Output row b collects bit b of all eight input rows, with input row 0 in the top bit. With one
// byte per row, 0x10 in row 2 sets bit 0x20 of output byte 4. Both buffers hold 8 * rowBytes bytes
// and must not overlap, since each output byte reads all eight rows.
void TransposeBitGroup(const BYTE* rows, BYTE* out, DWORD rowBytes) {
    for (DWORD c = 0; c < rowBytes; ++c)
        for (DWORD b = 0; b < kGroupRows; ++b) {
            BYTE strip = 0;
            for (DWORD k = 0; k < kGroupRows; ++k)
                if (rows[k * rowBytes + c] & (1u << b)) strip |= static_cast<BYTE>(0x80u >> k);
            out[b * rowBytes + c] = strip;
        }
}

// The exact inverse of TransposeBitGroup: 0x20 in input byte 4 becomes 0x10 in row 2. Here too the
// buffers must not overlap.
void UntransposeBitGroup(const BYTE* in, BYTE* rows, DWORD rowBytes) {
    for (DWORD c = 0; c < rowBytes; ++c)
        for (DWORD k = 0; k < kGroupRows; ++k) {
            BYTE row = 0;
            for (DWORD b = 0; b < kGroupRows; ++b)
                if (in[b * rowBytes + c] & (0x80u >> k)) row |= static_cast<BYTE>(1u << b);
            rows[k * rowBytes + c] = row;
        }
}

// The pixel area a record stores: the whole cells its head names when the
// panel font's cell is known (the upload reads the rows back by cells times
// that cell), else the bitmap's own size.
struct RecordArea {
    DWORD width, height;
};
// The cell counts are cut to their low byte because the record's head stores each in one byte. A
// cell of 8 by 16 with an entry of 5 by 3 cells gives 40 by 48 pixels, whatever the bitmap
// measures.
RecordArea recordArea(const BYTE* entry, DWORD width, DWORD height, BYTE cellWidth, BYTE cellHeight) {
    if (cellWidth == 0 || cellHeight == 0) return {width, height};
    return {DWORD{cellWidth} * static_cast<BYTE>(readField<WORD>(entry, kEntryWidth)),
            DWORD{cellHeight} * static_cast<BYTE>(readField<WORD>(entry, kEntryHeight))};
}

// One row of the record: the bitmap row cut or padded to the record's
// width; pixels past the picture stay 0, as the zero-filled image holds them.
void recordRow(const BYTE* source, DWORD pictureWidth, BYTE* out, DWORD recordWidth) {
    const DWORD outBytes = PictureRowBytes(recordWidth);
    std::memset(out, 0, outBytes);
    const DWORD kept = std::min(pictureWidth, recordWidth);
    std::memcpy(out, source, kept / 8);
    // Masks the bits behind the last kept pixel, which in the bitmap may hold anything. For a 12
    // pixel picture one whole byte is copied and the second keeps only its top four bits.
    if (kept % 8) out[kept / 8] = static_cast<BYTE>(source[kept / 8] & (0xFF00u >> (kept % 8)));
}

// Writes one record at `position` and returns its size, or 0 when the entry has no usable bitmap.
// It does not move the record or advance a cursor, so the caller can measure with it and then
// write again elsewhere. With headerOnly the cell counts and pixels are left out and the record
// starts at its size word.
DWORD WritePictureRecord(Image& image, DWORD position, const BYTE* entry, bool headerOnly, bool columns,
                         BYTE cellWidth, BYTE cellHeight) {
    const HGLOBAL handle = readField<HGLOBAL>(entry, kEntryHandle);
    if (!handle) return 0;
    DWORD at = position;
    if (!headerOnly) {
        const auto dib = win32::resolve(handle);
        // The header fields are read only once the block is known to hold a whole header.
        if (dib.size() < DIB_INFO_HEADER_SIZE) return 0;
        BYTE* header = dib.data();
        const DWORD pictureWidth = DIBWidth(header);
        // A negative DIB height means the rows are stored top-down, a positive one bottom-up. The
        // size is taken without the sign, and the sign decides the row order in sourceRow.
        const DWORD pictureHeight = static_cast<DWORD>(std::abs(static_cast<LONG>(DIBHeight(header))));
        const bool bottomUp = static_cast<LONG>(DIBHeight(header)) > 0;
        // DIB rows are padded to four bytes: 40 pixels take 8 bytes here, not 5. The record's rows
        // use rowBytes instead, so the two strides must not be mixed.
        const DWORD stride = (pictureWidth + 31) / 32 * 4;
        const RecordArea area = recordArea(entry, pictureWidth, pictureHeight, cellWidth, cellHeight);
        const DWORD width = area.width, height = area.height;
        const DWORD rowBytes = PictureRowBytes(width);
        const BYTE* bits = FindDIBBits(header);
        // When no bits are found the offset becomes the block's end, which leaves no room for rows
        // and makes the check below refuse a picture that has any.
        const std::size_t bitsAt = bits ? static_cast<std::size_t>(bits - header) : dib.size();
        // A bitmap whose rows pass its block is not stored.
        if (bitsAt > dib.size() || std::size_t{stride} * pictureHeight > dib.size() - bitsAt) return 0;
        image.put8(at, static_cast<BYTE>(readField<WORD>(entry, kEntryWidth)));
        image.put8(at + 1, static_cast<BYTE>(readField<WORD>(entry, kEntryHeight)));
        image.CheckImageLimit(at + 2);
        image.CheckImageLimit(at + rowBytes * height + 2);
        const auto sourceRow = [&](DWORD top) {
            return bits + std::size_t{bottomUp ? pictureHeight - 1 - top : top} * stride;
        };
        // A record row of the picture's row `top`; rows below the picture are 0.
        const auto putRow = [&](DWORD top, BYTE* out) {
            if (top < pictureHeight) recordRow(sourceRow(top), pictureWidth, out, width);
            else std::memset(out, 0, rowBytes);
        };
        // Asks for at least one byte, so that an area without pixels does not request an empty
        // range.
        BYTE* pixels = image.at(at + 2, std::max<DWORD>(rowBytes * height, 1));
        if (!columns) {
            for (DWORD r = 0; r < height; ++r) putRow(r, pixels + std::size_t{r} * rowBytes);
        } else {
            // Rows after the last whole group of 8 are not stored.
            std::vector<BYTE> group(std::size_t{kGroupRows} * rowBytes);
            for (DWORD g = 0; g + kGroupRows <= height; g += kGroupRows) {
                for (DWORD k = 0; k < kGroupRows; ++k) putRow(g + k, group.data() + k * rowBytes);
                TransposeBitGroup(group.data(), pixels + std::size_t{g} * rowBytes, rowBytes);
            }
        }
        // Advances over all rows, including those after the last whole group that column panels do
        // not get. For a height of 20 only 16 rows are filled but 20 are counted, and
        // ReadPictureRecord expects the name and placements behind all 20.
        at += 2 + rowBytes * height;
    }
    const auto places = placements(entry);
    // Taken from the records actually resolved, not from the entry's count, so the number written
    // matches the placements that follow.
    const WORD count = static_cast<WORD>(places.size() / kPlacementSize);
    // The length excludes its own two bytes: eight for the name and two for the count make 10 when
    // there are no placements.
    image.put16(at, static_cast<WORD>(kImagePlacementSize * count + 10));
    image.putBytes(at + 2, entry, kNameSize);
    image.put16(at + 10, count);
    for (WORD i = 0; i < count; ++i) {
        // The placement is packed on the way out: source offsets 0, 2, 4, 6 and 10 go to 0, 1, 3,
        // 5 and 6. The remaining source bytes are not stored, and the reader does not set them.
        const BYTE* p = places.data() + std::size_t{i} * kPlacementSize;
        const DWORD out = at + kTrailerHead + kImagePlacementSize * i;
        image.put8(out, p[0]);
        image.put16(out + 1, readField<WORD>(p, 2));
        image.put16(out + 3, readField<WORD>(p, 4));
        image.put8(out + 5, p[6]);
        image.put8(out + 6, p[10]);
    }
    const DWORD end = at + kTrailerHead + kImagePlacementSize * count;
    image.CheckImageLimit(end);
    return end - position;
}

// Reads one record back into two entries and returns 1, or 0 on failure. The first entry receives
// the bitmap and its size in pixels, the second the size in cells and the placements. `size` is
// set only on success, while a failure can leave the sizes already written in both entries, which
// the caller has to clear.
int ReadPictureRecord(const ImageView& image, DWORD position, BYTE* secondEntry, BYTE* firstEntry, bool headerOnly,
                      bool columns, BYTE cellWidth, BYTE cellHeight, DWORD& size, const BYTE* palette) {
    DWORD at = position;
    HGLOBAL bitmap = 0;
    if (!headerOnly) {
        const DWORD cellsWide = image.u8(at), cellsHigh = image.u8(at + 1);
        const DWORD width = DWORD{cellWidth} * cellsWide, height = DWORD{cellHeight} * cellsHigh;
        const DWORD rowBytes = PictureRowBytes(width);
        // A picture of size 0 or whose rows pass the image is skipped.
        if (width == 0 || height == 0 || !image.has(at + 2, rowBytes * height)) return 0;
        bitmap = CreateDIB(width, height, 1);
        const auto dib = win32::resolve(bitmap);
        if (dib.empty()) {
            if (bitmap) GlobalFree(bitmap);
            return 0;
        }
        BYTE* header = dib.data();
        const BYTE blackAndWhite[kPaletteBytes] = {0, 0, 0, 0, 255, 255, 255, 0};
        // The eight bytes are two four-byte colours; without a caller's table, pixel value 0 is
        // black and 1 is white.
        std::memcpy(FindDIBPalette(header), palette ? palette : blackAndWhite, kPaletteBytes);
        BYTE* bits = FindDIBBits(header);
        const DWORD stride = (width + 31) / 32 * 4;
        // The record stores the top row first and the bitmap the bottom row first, so record row 0
        // goes to the highest offset.
        const auto row = [&](DWORD top) { return bits + std::size_t{height - 1 - top} * stride; };
        const BYTE* pixels = image.at(at + 2, rowBytes * height);
        if (!columns) {
            for (DWORD r = 0; r < height; ++r) std::memcpy(row(r), pixels + std::size_t{r} * rowBytes, rowBytes);
        } else {
            std::vector<BYTE> group(std::size_t{kGroupRows} * rowBytes);
            // Steps in the same whole groups as the writer; rows behind the last group are not
            // filled from the record.
            for (DWORD g = 0; g + kGroupRows <= height; g += kGroupRows) {
                UntransposeBitGroup(pixels + std::size_t{g} * rowBytes, group.data(), rowBytes);
                for (DWORD k = 0; k < kGroupRows; ++k) std::memcpy(row(g + k), group.data() + k * rowBytes, rowBytes);
            }
        }
        writeField<WORD>(firstEntry, kEntryWidth, static_cast<WORD>(width));
        writeField<WORD>(firstEntry, kEntryHeight, static_cast<WORD>(height));
        writeField<WORD>(secondEntry, kEntryWidth, static_cast<WORD>(cellsWide));
        writeField<WORD>(secondEntry, kEntryHeight, static_cast<WORD>(cellsHigh));
        at += 2 + rowBytes * height;
    }
    // Until the entry takes the bitmap over near the end, each failure has to free it here.
    const auto fail = [&] {
        if (bitmap) GlobalFree(bitmap);
        return 0;
    };
    if (!image.has(at, kTrailerHead)) return fail();
    const WORD count = image.u16(at + 10);
    // Checked before the placement block is allocated, so a count that the image cannot back costs
    // no memory.
    if (!image.has(at + kTrailerHead, kImagePlacementSize * DWORD{count})) return fail();
    VADDR records = 0;
    if (count) {
        // The last step that can fail. Once this block exists the function runs through to the end
        // and hands it to the second entry.
        records = AllocateForProject(kPlacementSize * count);
        if (!records) return fail();
        BYTE* out = win32::resolve(records, kPlacementSize * count).data();
        for (WORD i = 0; i < count; ++i) {
            const DWORD in = at + kTrailerHead + kImagePlacementSize * i;
            BYTE* p = out + std::size_t{i} * kPlacementSize;
            p[0] = image.u8(in);
            writeField<WORD>(p, 2, image.u16(in + 1));
            writeField<WORD>(p, 4, image.u16(in + 3));
            p[6] = image.u8(in + 5);
            p[10] = image.u8(in + 6);
        }
    }
    std::memcpy(firstEntry, image.at(at + 2, kNameSize), kNameSize);
    std::memcpy(secondEntry, image.at(at + 2, kNameSize), kNameSize);
    writeField<HGLOBAL>(firstEntry, kEntryHandle, bitmap);
    writeField<WORD>(firstEntry, kEntryCount, 1);
    // In this entry the field holds no pointer but the first placement's word from offset 1 of its
    // packed record, or 0 without placements. The second entry keeps the real address at the same
    // offset.
    writeField<WORD>(firstEntry, kEntryPlacements, count ? image.u16(at + kTrailerHead + 1) : 0);
    writeField<WORD>(secondEntry, kEntryCount, count);
    writeField<VADDR>(secondEntry, kEntryPlacements, records);
    size = at + kTrailerHead + kImagePlacementSize * count - position;
    return 1;
}

// Turns each glyph of up to 16 one-byte rows into vertical strips. Rows 0 to 7 fill the even
// output bytes and rows 8 to 15 the odd ones, one pair per bit from the lowest up. Bit 0x01 of row
// 0 sets 0x80 in byte 0, and bit 0x02 of row 8 sets 0x80 in byte 3. Shorter items read as zero
// past their end, and bytes beyond 16 are written as 0.
void TransposePictureItems(const BYTE* source, BYTE* target, DWORD itemBytes, DWORD count) {
    for (DWORD item = 0; item < count; ++item) {
        const BYTE* in = source + std::size_t{item} * itemBytes;
        BYTE* out = target + std::size_t{item} * itemBytes;
        const auto byte = [&](DWORD i) { return i < itemBytes ? in[i] : BYTE{0}; };
        BYTE strips[16] = {};
        for (DWORD k = 0; k < 8; ++k) {
            for (DWORD i = 0; i < 8; ++i) {
                if (byte(i) & (1u << k)) strips[2 * k] |= static_cast<BYTE>(0x80u >> i);
                if (byte(8 + i) & (1u << k)) strips[2 * k + 1] |= static_cast<BYTE>(0x80u >> i);
            }
        }
        std::memcpy(out, strips, std::min<DWORD>(itemBytes, sizeof strips));
        if (itemBytes > sizeof strips) std::memset(out + sizeof strips, 0, itemBytes - sizeof strips);
    }
}

// Writes the font head and its glyph rows and returns the offset behind them. The cursor comes
// back unchanged when there is no font, no glyph or an incomplete set of rows.
DWORD WritePictureBlock(sPROJECT& project, Image& image, DWORD cursor) {
    const VADDR font = projectDword(project, project::kCharFont);
    auto head = win32::resolve(font, kFontHead);
    if (head.empty()) return cursor;
    const WORD count = readField<WORD>(head.data(), kGlyphCount);
    if (count == 0) return cursor;
    const bool columns = columnPanel(CurrentPass().panelCapability);
    // Works on a copy, so the cell height forced for column panels reaches the image but not the
    // project's own font.
    BYTE record[kFontHead];
    std::memcpy(record, head.data(), kFontHead);
    if (columns) record[kCellHeight] = kColumnCellHeight;
    const DWORD itemBytes = PictureRowBytes(record[kCellWidth]) * record[kCellHeight];
    const DWORD data = itemBytes * count;
    const auto items = win32::resolve(font + kFontHead, data);
    if (data && items.empty()) return cursor;  // the glyph rows are not all there
    // Column panels get the glyph rows twice, first as they are and then transposed behind them,
    // hence the doubled length.
    DWORD start = cursor, end = cursor + kFontHead + data * (columns ? 2 : 1);
    image.at(start, end - start);
    // May move both offsets to another page, so everything below writes from `start` and not from
    // `cursor`.
    image.KeepInPage(start, end);
    CurrentPass().elementStart = start;
    image.putBytes(start, record, kFontHead);
    image.put8(start, layoutFlag(project, fullLayout()));
    if (data) image.putBytes(start + kFontHead, items.data(), data);
    if (columns && data) TransposePictureItems(items.data(), image.at(start + kFontHead + data, data), itemBytes, count);
    return end;
}

// Writes the table head, one pointer row per language, and then the records. Pictures common to
// all languages come first in each row, followed by the language's own. An unchanged cursor means
// no table was written.
DWORD WriteBitmapTable(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD common = projectWord(project, project::kPictureUseCount);
    const auto commonEntries = win32::resolve(projectDword(project, project::kPictureUses), std::size_t{common} * kPictureEntrySize);
    const unsigned languages = languageCount(project);
    DWORD perLanguage = 0;
    std::vector<std::span<BYTE>> languageEntries(languages);
    if (const auto lists = win32::resolve(projectDword(project, project::kLanguagePictures), 8 + 4 * std::size_t{languages});
        !lists.empty()) {
        // The list block holds the number of pictures per language at offset 4 and one address per
        // language from offset 8.
        perLanguage = readField<DWORD>(lists.data(), 4);
        for (unsigned i = 0; i < languages; ++i)
            languageEntries[i] = win32::resolve(readField<VADDR>(lists.data(), 8 + 4 * i), std::size_t{perLanguage} * kPictureEntrySize);
    }
    const DWORD total = DWORD{common} + perLanguage;
    // The total is stored in a word, so a larger one cannot be written. Common pictures that are
    // counted but cannot be resolved also stop the table.
    if (total == 0 || (commonEntries.empty() && common) || total > 0xFFFF) return cursor;
    const bool full = fullLayout();
    const bool columns = columnPanel(CurrentPass().panelCapability);
    // Only projects without the colour bit have each record kept inside one page.
    const bool keepInPage = !(projectByte(project, project::kColourProject) & 1);
    // The upload sizes each picture by its cells times the cell of the picture
    // block (whose height column panels take as 16): the records follow it.
    BYTE cellWidth = 0, cellHeight = 0;
    if (const auto font = win32::resolve(projectDword(project, project::kCharFont), kFontHead); !font.empty()) {
        cellWidth = font[kCellWidth];
        cellHeight = columns ? kColumnCellHeight : font[kCellHeight];
    }
    // Six bytes of head and three per picture and language: 2 common and 3 own pictures in 2
    // languages make 6 + 5 * 2 * 3 = 36.
    const DWORD tableSize = 6 + total * languages * 3;
    DWORD start = cursor, end = cursor + tableSize;
    image.at(start, tableSize);
    image.KeepInPage(start, end);
    CurrentPass().elementStart = start;
    image.put8(start, layoutFlag(project, full));
    image.put8(start + 1, static_cast<BYTE>(languages - 1));
    image.put16(start + 2, common);
    image.put16(start + 4, static_cast<WORD>(total));
    // A pointer left at zero stands for a missing picture, and DecodeBitmapTable skips it.
    for (DWORD i = start + 6; i < end; ++i) image.put8(i, 0);
    DWORD next = end;
    // One record written at `next`; its start, or 0 when the entry has no bitmap.
    const auto writeOne = [&](const BYTE* entry) -> DWORD {
        if (!entry || !readField<HGLOBAL>(entry, kEntryHandle)) return 0;
        DWORD at = next;
        // Measured in place first: the record's size decides its page.
        const DWORD size = WritePictureRecord(image, at, entry, !full, columns, cellWidth, cellHeight);
        if (size == 0) return 0;
        if (keepInPage) {
            DWORD s = at, e = at + size;
            image.KeepInPage(s, e);
            // The trial record lies at the old offset, so a moved start needs the whole record
            // written again at its new place.
            if (s != at) {
                WritePictureRecord(image, s, entry, !full, columns, cellWidth, cellHeight);
                at = s;
            }
        }
        image.CheckImageLimit(at + size);
        // Advances only after a successful record; an entry that yields nothing takes no room.
        next = at + size;
        return at;
    };
    // The editor keeps a picture's bitmap in the bitmap entry of the same
    // index and leaves the handle of its placement entry 0: such an entry
    // is written with the bitmap beside it.
    const WORD bitmaps = projectWord(project, project::kPictureCount);
    const auto bitmapEntries = win32::resolve(projectDword(project, project::kPictures), std::size_t{bitmaps} * kPictureEntrySize);
    // The result may point into `copy`, so the caller's buffer has to outlive its use. The
    // project's own entry is left as it is.
    const auto commonEntry = [&](DWORD b, std::array<BYTE, kPictureEntrySize>& copy) -> const BYTE* {
        const BYTE* entry = commonEntries.data() + std::size_t{b} * kPictureEntrySize;
        if (readField<HGLOBAL>(entry, kEntryHandle) || b >= bitmaps || bitmapEntries.empty()) return entry;
        std::memcpy(copy.data(), entry, kPictureEntrySize);
        writeField<HGLOBAL>(copy.data(), kEntryHandle,
                            readField<HGLOBAL>(bitmapEntries.data() + std::size_t{b} * kPictureEntrySize, kEntryHandle));
        return copy.data();
    };
    // Where language 0 placed each picture. Language 0 must be handled first, as the later rows
    // take their common pictures and their fallbacks from here.
    std::vector<DWORD> firstLanguage(total, 0);
    for (unsigned language = 0; language < languages; ++language) {
        // With 5 pictures in total, the row of language 1 starts 15 bytes after that of language
        // 0.
        const DWORD row = start + 6 + language * total * 3;
        for (DWORD b = 0; b < total; ++b) {
            DWORD placed = 0;
            std::array<BYTE, kPictureEntrySize> copy{};
            if (b < common) {
                // A common picture is written once, and the other languages repeat its pointer.
                placed = language == 0 ? writeOne(commonEntry(b, copy)) : firstLanguage[b];
            } else {
                const auto& entries = languageEntries[language];
                const std::size_t at = std::size_t{b - common} * kPictureEntrySize;
                const BYTE* entry = at + kPictureEntrySize <= entries.size() ? entries.data() + at : nullptr;
                placed = writeOne(entry);
                if (!placed && language > 0) placed = firstLanguage[b];  // an empty language bitmap takes language 0's
            }
            if (language == 0) firstLanguage[b] = placed;
            if (placed) image.putFarPtr(row + 3 * b, placed);
        }
    }
    return next;
}

// Copies the font block from the image into project memory and sets the project's font address and
// panel font name. It returns false when the head is not there or the copy fails, with the project
// unchanged.
bool DecodePictureBlock(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* head = image.at(element, kFontHead);
    if (!head) return false;
    // The glyph rows stay with the head when the element holds them: the
    // download writes them again from there.
    const DWORD itemBytes = PictureRowBytes(head[kCellWidth]) * head[kCellHeight];
    const DWORD rows = itemBytes * readField<WORD>(head, kGlyphCount);
    // If the rows do not fit in the image, only the head is kept, which still gives the cell size
    // that the bitmap table needs.
    const DWORD kept = image.has(element + kFontHead, rows) ? kFontHead + rows : kFontHead;
    const VADDR block = CopyForProject(image.at(element, kept), kept);
    if (!block) return false;
    BYTE* font = win32::resolve(block, kept).data();
    // With the count at 0, WritePictureBlock returns early instead of looking for rows behind a
    // bare head.
    if (kept == kFontHead) writeField<WORD>(font, kGlyphCount, 0);  // a count without its rows names nothing
    writeField<VADDR>(&project, project::kCharFont, block);
    std::memcpy(bytesOf(project) + project::kPanelFontName, head + kFontNameInHead, kPanelFontNameBytes);
    return true;
}

// Rebuilds the project's two picture lists from the table and returns how many pictures were
// decoded. It needs the font head set by DecodePictureBlock and returns 0 without it.
WORD DecodeBitmapTable(sPROJECT& project, const ImageView& image, DWORD element, bool largeBitmapList) {
    const auto font = win32::resolve(projectDword(project, project::kCharFont), kFontHead);
    if (font.empty() || !image.has(element, 6)) return 0;
    const BYTE layout = image.u8(element);
    WORD count = image.u16(element + 2);
    // A table that holds only language pictures has no common count; its total is used instead,
    // unless the caller set largeBitmapList.
    if (count == 0 && !largeBitmapList) count = image.u16(element + 4);
    if (count == 0) return 0;
    // Only pointers inside the image can name a picture.
    count = static_cast<WORD>(std::min<DWORD>(count, (image.size() - element - 6) / 3));
    // Both lists have room for every pointer, though fewer entries may be filled.
    const VADDR first = AllocateForProject(DWORD{count} * kPictureEntrySize);
    const VADDR second = AllocateForProject(DWORD{count} * kPictureEntrySize);
    if (!first || !second) return 0;
    if (layout == 2) bytesOf(project)[project::kColourProject] |= 1;
    BYTE* firstEntries = win32::resolve(first, std::size_t{count} * kPictureEntrySize).data();
    BYTE* secondEntries = win32::resolve(second, std::size_t{count} * kPictureEntrySize).data();
    const bool columns = columnPanel(CurrentUpload().panelCapability);
    // The caller's colour table gives the pictures their two colours.
    const UploadCallbacks* callbacks = CurrentUpload().callbacks;
    const auto colours = win32::resolve(callbacks ? callbacks->bitmapColours : 0, kPaletteBytes);
    const BYTE* palette = colours.empty() ? nullptr : colours.data();
    WORD decoded = 0;
    for (WORD i = 0; i < count; ++i) {
        DWORD record = 0;
        if (!image.farPtr(element + 6 + 3 * DWORD{i}, record) || record == 0) continue;
        DWORD size = 0;
        // Indexed by `decoded` and not by `i`, so skipped pictures leave no gaps and later ones
        // move down. Both lists use the same index and stay paired, as commonEntry expects when it
        // borrows a bitmap.
        BYTE* one = firstEntries + std::size_t{decoded} * kPictureEntrySize;
        BYTE* two = secondEntries + std::size_t{decoded} * kPictureEntrySize;
        if (ReadPictureRecord(image, record, two, one, layout == 0, columns, font[kCellWidth], font[kCellHeight], size,
                              palette)) {
            RememberForProject(readField<HGLOBAL>(one, kEntryHandle));
            ++decoded;
        } else {
            // The failed attempt may have left sizes in both slots. They are wiped because the
            // next picture reuses them, or they stay behind as the unused end of the lists.
            std::memset(one, 0, kPictureEntrySize);
            std::memset(two, 0, kPictureEntrySize);
        }
    }
    writeField<VADDR>(&project, project::kPictures, first);
    writeField<VADDR>(&project, project::kPictureUses, second);
    // Both counts take the number decoded, so the unused slots at the end are not counted as
    // pictures.
    writeField<WORD>(&project, project::kPictureCount, decoded);
    writeField<WORD>(&project, project::kPictureUseCount, decoded);
    return decoded;
}

}  // namespace saveget
