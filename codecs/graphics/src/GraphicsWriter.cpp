/*
 * Builds graphics files in memory from a project's pictures and delivers them through the caller's
 * data handle. EncodeGraphics chooses between kinds 0 and 2 by the pixel-format flag, and
 * EncodeTableFile writes kind 1. Each encoder plans its directory, allocates one buffer from an
 * upper bound, fills it through FileBuffer, and calls handOver last. With compression, space for
 * rank tables is reserved ahead of the picture data; tables left unused are squeezed out by moving
 * the data down and correcting the entry offsets. Writes are not checked one by one, since
 * FileBuffer remembers a failure and the encoder asks once before handing over. A size of 0
 * reports failure, and the data handle is then cleared.
 */
#include "GraphicsWriter.h"

#include <optional>
#include <string>

#include "DirectoryPlan.h"
#include "PictureView.h"
#include "ProjectPictures.h"
#include "WriterRun.h"
#include "win32/memory.h"

namespace xsg {
namespace {

// Kind 0 header fields.
constexpr std::size_t kKind0HeaderEnd = 20;
constexpr std::size_t kKind0GlyphCountAt = 9;
// This field and those up to offset 19 share the room of the two glyph cells in front of the
// font's glyphs, which is why encodeCells needs at least 5 bytes a glyph.
constexpr std::size_t kKind0SlotsAt = 11;
constexpr std::size_t kKind0FixedAt = 13;
constexpr std::size_t kKind0LanguagesAt = 15;
constexpr std::size_t kKind0LanguageTableAt = 16;
// Four leading bytes and then the plane offsets of 4 bytes: four of them make 20, the single one
// of a monochrome entry makes 8.
constexpr std::size_t kColourEntrySize = 20;
constexpr std::size_t kMonochromeEntrySize = 8;

// Kind 2 header fields.
constexpr std::size_t kKind2IdWordAt = 1;
constexpr std::size_t kKind2IdByteAt = 3;
constexpr std::size_t kKind2IdValueAt = 4;
constexpr std::size_t kKind2TotalAt = 8;
constexpr std::size_t kKind2ChecksumCountAt = 12;
constexpr std::size_t kKind2EndAt = 16;
constexpr std::size_t kKind2LanguagesAt = 20;
constexpr std::size_t kKind2EntryCountAt = 21;
constexpr std::size_t kKind2LanguageTableAt = 23;
constexpr std::size_t kKind2DescriptorCountAt = 40;
constexpr std::size_t kKind2DescriptorAt = 42;
constexpr std::size_t kKind2SlotsAt = 63;
constexpr std::size_t kKind2FixedAt = 65;
// Readers compute this as 60 + 7 * descriptor count, so it holds only while exactly one descriptor
// is written.
constexpr std::size_t kKind2DirectoryAt = 67;
// A WORD, the font's width and height as bytes, and the glyph count as a WORD; the glyphs follow.
constexpr std::size_t kFontBlockHead = 6;
constexpr std::size_t kEntryDataAt = 15;

constexpr std::size_t kCellPlanesAt = 4;
// A marker, not an offset. The reader recognises 256-colour pictures by it, so it has to survive
// the shifting of offsets.
constexpr DWORD kNoSecondPlane = 0xFFFFFFFF;

// The raw bytes a picture takes in a kind 0 file (every plane) or in a
// pixel-format file (its mode's rows); 0 for a picture that cannot be read.
std::size_t rawBytes(HGLOBAL picture, bool cells, DWORD flags) {
    const auto view = viewPicture(picture);
    if (!view) return 0;
    const std::size_t bitRows = std::size_t{(view->width + 7) / 8} * view->height;
    // For 20 by 10 pixels in cells: 200 bytes with 256 colours, 4 * 30 = 120 with 16, and 30 with
    // 2.
    if (cells) return view->colours == 256 ? std::size_t{view->width} * view->height : view->colours == 16 ? 4 * bitRows : bitRows;
    const WORD mode = ColourModeCode(view->colours, (flags & GFX_FLAG_ONE_PIXEL_BYTE) != 0);
    if (mode == 3) return std::size_t{view->width} * view->height;
    if (view->colours <= 2) return bitRows;
    // The division comes before the multiplication on purpose, so each row is rounded up to whole
    // bytes and not the picture as a whole.
    return (std::size_t{mode} * view->width + 7) / 8 * view->height;
}

// The upper bound of the bytes behind the directory: directory size again,
// rounded to 256, the rank tables, and the raw pictures.
std::size_t pictureAreaEstimate(const DirectoryPlan& plan, std::size_t entrySize, bool cells, DWORD flags) {
    // Counts raw pictures plus their full table space, so a picture fits whether it ends up coded
    // or raw.
    std::size_t total = roundUp256(entrySize * plan.entries.size());
    for (HGLOBAL picture : plan.everySlot) {
        total += cells ? cellTableSpace(picture) : kRankTableBytes;
        total += rawBytes(picture, cells, flags);
    }
    return total;
}

// Kinds 0 and 2 store the table as WORDs; kind 1 writes the same plan as DWORDs in encodeTable.
void putLanguageTable16(FileBuffer& file, std::size_t at, const std::vector<DWORD>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) file.putAt<WORD>(at + 2 * i, static_cast<WORD>(table[i]));
}

// --- kind 0 ----------------------------------------------------------------

void subtractFromPlaneOffsets(FileBuffer& file, std::size_t entry, bool colour, DWORD shift) {
    for (int plane = 0; plane < (colour ? 4 : 1); ++plane) {
        const std::size_t at = entry + kCellPlanesAt + 4 * plane;
        const DWORD offset = file.getAt<DWORD>(at);
        // Neither 0 nor the marker is a position. Shifting the marker would make cellColourCount
        // read a 256-colour picture as one of 16 colours.
        if (offset != 0 && offset != kNoSecondPlane) file.putAt<DWORD>(at, offset - shift);
    }
}

// Writes the directory and the pictures from `directory`; the data end.
std::size_t writeCellPictures(FileBuffer& file, const DirectoryPlan& plan, std::size_t directory, bool colour,
                              bool compress) {
    const std::size_t entrySize = colour ? kColourEntrySize : kMonochromeEntrySize;
    std::size_t dataStart = directory + entrySize * plan.entries.size();
    std::size_t rankTable = 0;
    if (compress) {
        // Tables start at a multiple of 256 because an entry names its table by a WORD that counts
        // 256-byte units.
        rankTable = roundUp256(dataStart);
        std::size_t area = 0;
        for (HGLOBAL picture : plan.everySlot) area += cellTableSpace(picture);
        dataStart = rankTable + area;
    }
    CellRun run{file, compress, colour};
    std::size_t data = dataStart;
    std::size_t spareUnits = 0;
    // Stops at the first failed write; the caller finds the reason in file.failed(), not in the
    // returned end.
    for (std::size_t i = 0; i < plan.entries.size() && !file.failed(); ++i) {
        const CellPicture& picture = plan.entries[i];
        const std::size_t space = cellTableSpace(picture.picture);
        const WrittenCells written = writeCellPicture(run, picture, directory + i * entrySize, rankTable, data);
        data += written.stored;
        // The table position advances for coded pictures only, so the used tables lie packed at
        // the front and the unused space collects just before dataStart.
        if (written.coded) rankTable += space;
        else if (compress) spareUnits += space / kRankTableBytes;
    }
    if (compress && spareUnits > 0) {
        // Three raw pictures with one table each leave a gap of 768 bytes. The data moves down by
        // that much and every plane offset drops by the same amount. Table indexes stay valid
        // because the tables themselves do not move.
        const std::size_t shift = spareUnits * kRankTableBytes;
        file.moveDown(dataStart, data, dataStart - shift);
        for (std::size_t i = 0; i < plan.entries.size(); ++i)
            subtractFromPlaneOffsets(file, directory + i * entrySize, colour, static_cast<DWORD>(shift));
        // The end must follow the move, since the caller places the language table and the
        // checksums behind it.
        data -= shift;
    }
    return data;
}

DWORD encodeCells(const sGFXPARAMS& params, const sPROJECT& project, const CharacterFont& font) {
    // Glyph 0 lies at 11 + 2g; under 5 bytes a glyph would overwrite the
    // header fields up to offset 19.
    if (font.glyphBytes < 5) return 0;
    const DirectoryPlan plan = planPictureFile(project);
    // Both the slot total and the fixed part are stored as WORDs, and a larger count would be cut.
    if (plan.fixedSlots + plan.slotsPerLanguage > 0xFFFF) return 0;
    const bool colour = isColourProject(project);
    const std::size_t entrySize = colour ? kColourEntrySize : kMonochromeEntrySize;
    // DecodeGraphics recomputes this position from the glyph count at offset 9, so both formulas
    // have to change together.
    const std::size_t directory = 11 + (std::size_t{font.count} + 2) * font.glyphBytes;
    std::size_t estimate = directory + 2 * plan.languageTable.size();
    if (!plan.entries.empty()) estimate += entrySize * plan.entries.size() + pictureAreaEstimate(plan, entrySize, true, 0);

    // Without entries and with a small font the estimate could come out below the header, hence
    // the lower limit of 20 bytes.
    auto buffer = RunBuffer::allocate(std::max(estimate, kKind0HeaderEnd));
    if (!buffer) return 0;
    FileBuffer& file = buffer->file();
    file.putAt<WORD>(kKind0GlyphCountAt, font.count);
    file.put(11 + 2 * font.glyphBytes, font.glyphs);
    const std::size_t slots = plan.fixedSlots + plan.slotsPerLanguage;
    file.putAt<WORD>(kKind0SlotsAt, static_cast<WORD>(slots));
    file.putAt<WORD>(kKind0FixedAt, static_cast<WORD>(plan.fixedSlots));
    std::size_t end = directory;
    if (!plan.entries.empty()) end = writeCellPictures(file, plan, directory, colour, params.compress != 0);
    // The language table comes after the pictures, so its position is known only once they are
    // written and moved. The languages byte holds the count less one.
    if (plan.languages >= 2) {
        file.putAt<BYTE>(kKind0LanguagesAt, static_cast<BYTE>(plan.languages - 1));
        file.putAt<DWORD>(kKind0LanguageTableAt, static_cast<DWORD>(end));
        putLanguageTable16(file, end, plan.languageTable);
        end += 2 * plan.languageTable.size();
    }
    // The file is made of whole blocks with one checksum byte for each. An end of 1000 gives 4
    // blocks: 1024 bytes of data and 1028 in all.
    const std::size_t blocks = blocksOf256(end);
    file.putAt<BYTE>(0, 0);
    file.putAt<DWORD>(1, static_cast<DWORD>(257 * blocks));
    file.putAt<DWORD>(5, static_cast<DWORD>(256 * blocks));
    // Runs after the last header write, because the first block contains the header and its sum
    // would otherwise be out of date.
    putBlockChecksums(file, 0, 256 * blocks, 256 * blocks);
    if (file.failed()) return 0;
    return buffer->handOver(257 * blocks, params.dataHandle);
}

// --- kind 2 ----------------------------------------------------------------

// Writes the pictures of a pixel-format directory; returns the data end.
// Offsets in the entries count from `base`.
std::size_t writeModePictures(FileBuffer& file, const DirectoryPlan& plan, std::size_t directory, std::size_t start,
                              const sGFXPARAMS& params, std::size_t base, bool kind2) {
    const bool compress = params.compress != 0;
    const std::size_t entries = plan.entries.size();
    // One table is reserved per entry, since it is not known beforehand which pictures will be
    // stored coded.
    const std::size_t dataStart = compress ? start + kRankTableBytes * entries : start;
    std::optional<ColourMap> colourMap;
    const auto palette256 = win32::resolve(params.palette256, 1024);
    ModeRun run{file, params.flags, compress, base, kind2, &colourMap, palette256, kind2 ? displayPaletteSize() : 0};
    std::size_t rankTable = start;
    std::size_t data = dataStart;
    std::size_t coded = 0;
    for (std::size_t i = 0; i < entries && !file.failed(); ++i) {
        // Once a kind 2 file holds its full budget of coded pictures the rest are stored raw; kind
        // 1 has no such limit.
        if (kind2 && coded == kCodedPictureBudget) run.compress = false;
        const WrittenPicture written =
            writeModePicture(run, plan.entries[i].picture, directory + i * kModeEntrySize, rankTable, data);
        data += written.stored;
        if (written.coded) {
            ++coded;
            rankTable += kRankTableBytes;
        }
    }
    // Tables of coded pictures are packed at the front, so the gap is one table for each raw
    // picture: 5 entries with 3 coded move the data down by 512 bytes. If none was coded, the
    // whole table area disappears.
    if (compress && coded < entries) {
        const std::size_t shift = (entries - coded) * kRankTableBytes;
        file.moveDown(dataStart, data, dataStart - shift);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = directory + i * kModeEntrySize + kEntryDataAt;
            const DWORD offset = file.getAt<DWORD>(at);
            // Entry offsets count from `base`, so the limit is converted the same way. An offset
            // below the data area, such as 0, does not point at moved bytes and keeps its value.
            if (offset >= dataStart - base) file.putAt<DWORD>(at, static_cast<DWORD>(offset - shift));
        }
        data -= shift;
    }
    return data;
}

DWORD encodePixels(const sGFXPARAMS& params, const sPROJECT& project, const CharacterFont& font) {
    const DirectoryPlan plan = planPictureFile(project);
    const std::size_t slots = plan.fixedSlots + plan.slotsPerLanguage;
    // Slots and entries both go into WORD fields, so larger plans are refused before any memory is
    // taken.
    if (slots > 0xFFFF || plan.entries.size() > 0xFFFF) return 0;
    const bool withLanguages = plan.languages >= 2 && plan.slotsPerLanguage >= 1;
    const std::size_t languageBytes = withLanguages ? 2 * plan.languageTable.size() : 0;
    const std::size_t entries = plan.entries.size();
    // The font block starts behind the directory and the language table: two entries without
    // languages give 67 + 46 = 113. The descriptor passes this position to the reader.
    const std::size_t s0 = kKind2DirectoryAt + kModeEntrySize * entries + languageBytes;
    const std::size_t fontBytes = std::size_t{font.count} * font.glyphBytes + kFontBlockHead;
    std::size_t estimate = s0 + fontBytes;
    if (entries > 0) estimate += pictureAreaEstimate(plan, kModeEntrySize, false, params.flags);

    auto buffer = RunBuffer::allocate(estimate);
    if (!buffer) return 0;
    FileBuffer& file = buffer->file();
    file.putAt<WORD>(kKind2DescriptorCountAt, 1);
    file.putAt<BYTE>(kKind2DescriptorAt, 0);
    file.putAt<WORD>(kKind2DescriptorAt + 1, static_cast<WORD>(fontBytes));
    file.putAt<DWORD>(kKind2DescriptorAt + 3, static_cast<DWORD>(s0));
    file.putAt<WORD>(s0, 0);
    file.putAt<BYTE>(s0 + 2, font.width);
    file.putAt<BYTE>(s0 + 3, font.height);
    file.putAt<WORD>(s0 + 4, font.count);
    file.put(s0 + kFontBlockHead, font.glyphs);
    file.putAt<WORD>(kKind2SlotsAt, static_cast<WORD>(slots));
    file.putAt<WORD>(kKind2FixedAt, static_cast<WORD>(plan.fixedSlots));

    std::size_t end = s0 + fontBytes;
    // Rank tables and pictures start right behind the font block. The base of 0 makes entry
    // offsets count from the start of the file.
    if (entries > 0) end = writeModePictures(file, plan, kKind2DirectoryAt, end, params, 0, true);
    if (withLanguages) {
        // This gap between directory and font block was reserved through languageBytes, so writing
        // the table does not move `end`.
        const std::size_t at = kKind2DirectoryAt + kModeEntrySize * entries;
        putLanguageTable16(file, at, plan.languageTable);
        file.putAt<BYTE>(kKind2LanguagesAt, static_cast<BYTE>(plan.languages - 1));
        file.putAt<DWORD>(kKind2LanguageTableAt, static_cast<DWORD>(at));
    }
    const Identification id = readIdentification(params);
    const std::size_t checksums = blocksOf256(end);
    file.putAt<BYTE>(0, 2);
    if (params.identification) {
        file.putAt<WORD>(kKind2IdWordAt, id.word);
        file.putAt<BYTE>(kKind2IdByteAt, id.byte);
    }
    if (params.identificationValue) file.putAt<DWORD>(kKind2IdValueAt, id.value);
    // These sizes depend on the final end, which is settled only after writeModePictures has
    // closed its gap.
    file.putAt<DWORD>(kKind2TotalAt, static_cast<DWORD>(end + checksums));
    file.putAt<DWORD>(kKind2ChecksumCountAt, static_cast<DWORD>(checksums));
    file.putAt<DWORD>(kKind2EndAt, static_cast<DWORD>(end));
    file.putAt<WORD>(kKind2EntryCountAt, static_cast<WORD>(entries));
    putBlockChecksums(file, s0, end, end);
    // The total handed over includes the checksum bytes, so their whole range must lie in the
    // buffer as well.
    if (!fitsIn(file.bytes().size(), end, checksums)) file.fail();
    if (file.failed()) return 0;
    return buffer->handOver(end + checksums, params.dataHandle);
}

// --- kind 1 ----------------------------------------------------------------

constexpr const char* kTrueTypeFileName = "Graphics.gfx";
constexpr const char* kAlarmIconFileName = "Alarm_icons.gfx";

// secondCount is stored as given; EncodeTableFile passes the slots per language for one table and
// the number of icons for the other.
DWORD encodeTable(const sGFXPARAMS& params, const DirectoryPlan& plan, DWORD secondCount, const std::string& name) {
    const bool withHeader = !(params.flags & GFX_FLAG_NO_FILE_HEADER);
    // The header grows with the name. "Graphics.gfx" has 12 characters, so the table starts at 35
    // and the total size goes to 17 + 12 = 29. Without a header the table starts at 0.
    const std::size_t table = withHeader ? 23 + name.size() : 0;
    const std::size_t languageBytes = 4 * plan.languageTable.size();
    // The 9 bytes are the languages byte and two DWORD counts; the language table follows them.
    const std::size_t directory = table + 9 + languageBytes;
    const std::size_t entries = plan.entries.size();
    const std::size_t s0 = directory + kModeEntrySize * entries;
    std::size_t estimate = s0;
    if (entries > 0) estimate += pictureAreaEstimate(plan, kModeEntrySize, false, params.flags);

    auto buffer = RunBuffer::allocate(estimate);
    if (!buffer) return 0;
    FileBuffer& file = buffer->file();
    file.putAt<BYTE>(table, static_cast<BYTE>(plan.languages - 1));
    file.putAt<DWORD>(table + 1, static_cast<DWORD>(entries));
    file.putAt<DWORD>(table + 5, secondCount);
    for (std::size_t i = 0; i < plan.languageTable.size(); ++i) file.putAt<DWORD>(table + 9 + 4 * i, plan.languageTable[i]);
    std::size_t end = s0;
    // Passing `table` as base makes entry offsets count from the table, so they do not depend on
    // the length of the header in front.
    if (entries > 0) end = writeModePictures(file, plan, directory, s0, params, table, false);
    const std::size_t checksums = blocksOf256(end);
    // Written after the pictures because the total at its end needs the final data end.
    if (withHeader) {
        const Identification id = readIdentification(params);
        file.putAt<BYTE>(0, 1);
        if (params.identification) {
            file.putAt<WORD>(5, id.word);
            file.putAt<BYTE>(7, id.byte);
        }
        if (params.identificationValue) file.putAt<DWORD>(8, id.value);
        file.putAt<BYTE>(12, static_cast<BYTE>(name.size()));
        file.put(13, std::span(reinterpret_cast<const BYTE*>(name.data()), name.size()));
        file.putAt<DWORD>(17 + name.size(), static_cast<DWORD>(end + checksums));
    }
    putBlockChecksums(file, s0, end, end);
    if (!fitsIn(file.bytes().size(), end, checksums)) file.fail();
    if (file.failed()) return 0;
    return buffer->handOver(end + checksums, params.dataHandle);
}

}  // namespace

// Gives 0 without asking the display, so runs of kind 2 get the same value here as runs of kind 1.
DWORD displayPaletteSize() { return 0; }

DWORD EncodeGraphics(const sGFXPARAMS& params) {
    const auto* project = win32::resolveAs<sPROJECT>(params.project);
    const auto font = project ? readCharacterFont(*project) : std::nullopt;
    DWORD size = 0;
    // A project that cannot be resolved has no font, and a font without glyphs is refused too;
    // both leave the size at 0.
    if (font && font->count > 0)
        size = (params.flags & GFX_FLAG_PIXEL_FORMAT) ? encodePixels(params, *project, *font) : encodeCells(params, *project, *font);
    // The encoders return 0 at several points and leave the handle to this one place, so a new
    // early return in them needs no clean-up of it.
    if (size == 0) clearDataHandle(params.dataHandle);
    return size;
}

// Table files exist in pixel format only: without that flag, or without the lists or icons in the
// project, the result is 0 and the handle is cleared.
DWORD EncodeTableFile(const sGFXPARAMS& params, TableFile which) {
    const auto* project = win32::resolveAs<sPROJECT>(params.project);
    DWORD size = 0;
    if (project && (params.flags & GFX_FLAG_PIXEL_FORMAT)) {
        const unsigned languages = languageCount(*project);
        if (which == TableFile::TrueTypeBitmaps) {
            if (const auto lists = trueTypeBitmapLists(*project))
                size = encodeTable(params, planTrueTypeFile(*lists, languages), lists->slotsPerLanguage, kTrueTypeFileName);
        } else if (const auto icons = alarmIcons(*project)) {
            size = encodeTable(params, planIconFile(*icons, languages), static_cast<DWORD>(icons->size()), kAlarmIconFileName);
        }
    }
    if (size == 0) clearDataHandle(params.dataHandle);
    return size;
}

}  // namespace xsg
