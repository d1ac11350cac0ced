/*
 * Builds the memory image that the coder library reads, and calls the library on it. Each setter
 * allocates blocks, writes fields at fixed byte offsets and then links the block's address into
 * the project record, from where the coder follows it. Coder owns the other half: the loaded
 * exports, a slot through which files pass in and out, and the palettes. Its parameter block ties
 * a project to that slot, so consecutive runs on one Coder see each other's file.
 */
#include "GraphicsTestProject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DibFunctions.h"
#include "ProjectRecordOffsets.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/module.h"

namespace xsgtest {
namespace {

// Size of a picture record: handle at 9, width at 17, height at 19. These offsets are unaligned,
// which is why fields are copied with memcpy.
constexpr std::size_t kEntry = 31;
// Alarm icon records are shorter but also keep the picture handle at 9.
constexpr std::size_t kIcon = 25;

std::span<BYTE> bytesOf(VADDR address) { return win32::resolve(address); }

// A field that does not fit fails the test and writes nothing. The assertion leaves only this
// function, so the caller carries on.
template <typename T>
void put(VADDR address, std::size_t offset, T value) {
    auto bytes = bytesOf(address);
    ASSERT_LE(offset + sizeof(T), bytes.size());
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// A field outside the block reads as 0, which callers take as an empty handle or size.
template <typename T>
T get(VADDR address, std::size_t offset) {
    T value{};
    auto bytes = bytesOf(address);
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Rows are padded to whole 32-bit units: 9 pixels of 4 bits are 36 bits, so 67 / 32 = 2 units or 8
// bytes.
std::size_t stride(unsigned bits, DWORD width) { return (std::size_t{bits} * width + 31) / 32 * 4; }

}  // namespace

HGLOBAL makePicture(DWORD width, DWORD height, WORD bits, DWORD colours,
                    const std::function<unsigned(DWORD, DWORD)>& value) {
    const HGLOBAL picture = CreateDIB(width, height, bits);
    auto bytes = bytesOf(picture);
    // Set before PaletteSize and FindDIBBits look at the header, so both work from its final
    // contents.
    if (colours) std::memcpy(bytes.data() + 32, &colours, 4);
    // A grey ramp as the picture's colour table.
    const DWORD tableSize = PaletteSize(bytes.data());
    // With 16 entries the grey step is 17, so entry 1 is 17 and entry 15 is 255; with 256 entries
    // the grey equals the index. The max avoids dividing by zero for a single entry, and the
    // fourth byte of an entry stays untouched.
    if (bits <= 8)
        for (DWORD i = 0; i < tableSize / 4; ++i) std::memset(bytes.data() + 40 + 4 * i, static_cast<int>(i * 255 / std::max<DWORD>(1, tableSize / 4 - 1)), 3);
    BYTE* pixels = FindDIBBits(bytes.data());
    const std::size_t rowBytes = stride(bits, width);
    for (DWORD y = 0; y < height; ++y) {
        // Rows are stored bottom up, so y = 0 is the last row in memory. The row is cleared first
        // because the 1 and 4 bit cases OR their pixels in.
        BYTE* row = pixels + (height - 1 - y) * rowBytes;
        std::memset(row, 0, rowBytes);
        for (DWORD x = 0; x < width; ++x) {
            const unsigned v = value(x, y);
            switch (bits) {
                // The leftmost pixel is the top bit: x = 10 lands in byte 1, bit 5.
                case 1: row[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8)); break;
                // Even x takes the high half of the byte, odd x the low half.
                case 4: row[x / 2] |= static_cast<BYTE>((v & 0x0F) << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = static_cast<BYTE>(v); break;
                case 16: std::memcpy(row + 2 * x, &v, 2); break;
                // One value fills all three channels, so 24-bit pictures are grey.
                default: std::memset(row + 3 * x, static_cast<int>(v), 3); break;
            }
        }
    }
    return picture;
}

// Bit count, width and height are read straight from the bitmap header at offsets 14, 4 and 8.
unsigned bitCountOf(HGLOBAL picture) { return get<WORD>(picture, 14); }
DWORD widthOf(HGLOBAL picture) { return get<DWORD>(picture, 4); }
DWORD heightOf(HGLOBAL picture) { return get<DWORD>(picture, 8); }

// Undoes the packing of makePicture, one output byte per pixel and without row padding, so
// pictures of different depth can be compared directly.
std::vector<BYTE> pixelsOf(HGLOBAL picture) {
    auto bytes = bytesOf(picture);
    const unsigned bits = bitCountOf(picture);
    const DWORD width = widthOf(picture);
    const DWORD height = heightOf(picture);
    const BYTE* pixels = FindDIBBits(bytes.data());
    std::vector<BYTE> out;
    for (DWORD y = 0; y < height; ++y) {
        const BYTE* row = pixels + (height - 1 - y) * stride(bits, width);
        for (DWORD x = 0; x < width; ++x) {
            if (bits == 1) out.push_back((row[x / 8] >> (7 - x % 8)) & 1);
            else if (bits == 4) out.push_back((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
            else out.push_back(row[x]);
        }
    }
    return out;
}

// Handles in the first table are not registered with keepBlock, so they are freed here; records
// without a picture are skipped.
TestProject::~TestProject() {
    for (std::size_t i = 0; i < project().bitmapTable.bitmapCount; ++i)
        if (const HGLOBAL picture = firstRecord(i).picture) GlobalFree(picture);
}

void TestProject::setFont(BYTE width, BYTE height, WORD count) {
    // Glyph rows are whole bytes: width 12 and height 16 give 2 x 16 = 32 bytes.
    const std::size_t glyph = std::size_t{(width + 7U) / 8U} * height;
    const VADDR font = keep(44 + glyph * count);
    put<BYTE>(font, 36, height);
    put<BYTE>(font, 37, width);
    put<WORD>(font, 42, count);
    // With 8-byte glyphs, byte 8 is the first of glyph 1 and becomes 1 + 1 + 0 = 2. Neighbouring
    // glyphs thus differ, and values wrap at 256.
    for (std::size_t i = 0; i < glyph * count; ++i) put<BYTE>(font, 44 + i, static_cast<BYTE>(i / glyph + 1 + i % glyph));
    project().graphicFont = font;
}

void TestProject::setColour(bool colour) { reinterpret_cast<BYTE*>(&project())[projectrecord::kColourProject] = colour ? 1 : 0; }

void TestProject::setLanguages(BYTE count) { project().languageCount = count; }

// Each picture is registered with keepBlock, so the caller must not free it. An empty list still
// gets a one-record block, with a count of 0.
void TestProject::setSecondTable(const std::vector<Slot>& slots) {
    const VADDR table = keep(kEntry * std::max<std::size_t>(1, slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        put<HGLOBAL>(table, i * kEntry + 9, keepBlock(slots[i].picture));
        put<WORD>(table, i * kEntry + 17, slots[i].width);
        put<WORD>(table, i * kEntry + 19, slots[i].height);
    }
    project().bitmapTable.placementCount = static_cast<WORD>(slots.size());
    project().bitmapTable.placements = table;
}

void TestProject::setFirstTable(WORD count) {
    project().bitmapTable.bitmapCount = count;
    project().bitmapTable.bitmaps = keep(kEntry * std::max<std::size_t>(1, count));
}

// The head holds the slot count at 4 and, from 8 on, one list address per language. A language
// with fewer pictures leaves its last slots unset; pictures beyond slotsPerLanguage are not
// stored.
VADDR TestProject::listBlock(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages) {
    const VADDR head = keep(8 + 4 * languages.size());
    put<DWORD>(head, 4, slotsPerLanguage);
    for (std::size_t l = 0; l < languages.size(); ++l) {
        const VADDR list = keep(kEntry * std::max<std::size_t>(1, slotsPerLanguage));
        for (std::size_t j = 0; j < languages[l].size() && j < slotsPerLanguage; ++j) {
            put<HGLOBAL>(list, j * kEntry + 9, keepBlock(languages[l][j]));
            if (languages[l][j]) {
                // Sizes are in cells of 8 pixels, rounded down: 64 pixels give 8.
                put<WORD>(list, j * kEntry + 17, static_cast<WORD>(widthOf(languages[l][j]) / 8));
                put<WORD>(list, j * kEntry + 19, static_cast<WORD>(heightOf(languages[l][j]) / 8));
            }
        }
        put<VADDR>(head, 8 + 4 * l, list);
    }
    return head;
}

void TestProject::setLanguageLists(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages) {
    const VADDR head = listBlock(slotsPerLanguage, languages);
    std::memcpy(reinterpret_cast<BYTE*>(&project()) + projectrecord::kLanguagePictures, &head, 4);
}

void TestProject::setTrueTypeTable(DWORD slotsPerLanguage, const std::vector<std::vector<HGLOBAL>>& languages) {
    // The setup block is shared with the alarm icons. Whichever setter runs first creates it, so
    // they can be called in either order.
    if (!project().setupBlock) project().setupBlock = keep(420);
    // The list is reached through one more step than the language lists: setup block, cell, then
    // head.
    const VADDR cell = keep(4);
    put<VADDR>(cell, 0, listBlock(slotsPerLanguage, languages));
    put<VADDR>(project().setupBlock, 28, cell);
}

// The coder gets to the icons by a chain of addresses: setup block at 32, options at 62, table at
// 8, then the records. The icon count sits in the table at 4.
void TestProject::setAlarmIcons(const std::vector<HGLOBAL>& icons) {
    if (!project().setupBlock) project().setupBlock = keep(420);
    const VADDR options = keep(203);
    const VADDR table = keep(12);
    const VADDR records = keep(kIcon * std::max<std::size_t>(1, icons.size()));
    for (std::size_t i = 0; i < icons.size(); ++i) put<HGLOBAL>(records, i * kIcon + 9, keepBlock(icons[i]));
    put<DWORD>(table, 4, static_cast<DWORD>(icons.size()));
    put<VADDR>(table, 8, records);
    put<VADDR>(options, 62, table);
    put<VADDR>(project().setupBlock, 32, options);
}

Slot TestProject::firstRecord(std::size_t i) {
    const VADDR table = project().bitmapTable.bitmaps;
    return {get<HGLOBAL>(table, i * kEntry + 9), get<WORD>(table, i * kEntry + 17), get<WORD>(table, i * kEntry + 19)};
}

Slot TestProject::secondRecord(std::size_t i) {
    const VADDR table = project().bitmapTable.placements;
    return {get<HGLOBAL>(table, i * kEntry + 9), get<WORD>(table, i * kEntry + 17), get<WORD>(table, i * kEntry + 19)};
}

// Entries differ by index so that a mixed-up entry shows: entry 40 is 24 (280 wrapped), 120, 215.
// The fourth byte is not zero, so using it as a colour would show too.
std::vector<BYTE> testPalette(std::size_t colours) {
    std::vector<BYTE> palette(4 * colours);
    for (std::size_t i = 0; i < colours; ++i) {
        palette[4 * i] = static_cast<BYTE>(i * 7);
        palette[4 * i + 1] = static_cast<BYTE>(i * 3);
        palette[4 * i + 2] = static_cast<BYTE>(255 - i);
        palette[4 * i + 3] = 0x5A;
    }
    return palette;
}

Coder::Coder() {
    module_ = testsupport::loadWithApplicationAllocator("P32XSG.dll");
    // A constructor cannot use the ASSERT macros, so a failed load is reported here and
    // construction continues.
    EXPECT_NE(module_, nullptr);
    saveProject_ = reinterpret_cast<GFXSAVEPROJECTPROC>(GetProcAddress(module_, "SaveProject"));
    getProject_ = reinterpret_cast<GFXGETPROJECTPROC>(GetProcAddress(module_, "GetProject"));
    saveTrueType_ = reinterpret_cast<GFXSAVETTFBITMAPFILEPROC>(GetProcAddress(module_, "SaveTTFBitmapFile"));
    saveIcons_ = reinterpret_cast<GFXSAVEALARMICONSFILEPROC>(GetProcAddress(module_, "SaveAlarmIconsFile"));
    sizeof_ = reinterpret_cast<GFXSIZEOFPROJECTPROC>(GetProcAddress(module_, "SizeofProject"));
    slot_ = GlobalAlloc(GHND, 4);
    // One block holds three palettes: 16 entries at 0, 256 entries at 64 and 8 entries at 1088.
    palettes_ = GlobalAlloc(GHND, 64 + 1024 + 32);
    auto bytes = win32::resolve(palettes_);
    const auto p16 = testPalette(16);
    const auto p256 = testPalette(256);
    auto p8 = testPalette(8);
    // Without this the 8 entries would equal the start of the other two palettes, and a run using
    // the wrong palette would go unnoticed.
    for (BYTE& b : p8) b = static_cast<BYTE>(b ^ 0x33);
    std::copy(p16.begin(), p16.end(), bytes.begin());
    std::copy(p256.begin(), p256.end(), bytes.begin() + 64);
    std::copy(p8.begin(), p8.end(), bytes.begin() + 64 + 1024);
}

Coder::~Coder() {
    // The file's handle is stored in the slot, so the file has to be freed before the slot.
    if (const HGLOBAL data = dataHandle()) GlobalFree(data);
    GlobalFree(slot_);
    GlobalFree(palettes_);
    if (module_) FreeLibrary(module_);
}

// Fields not set here stay 0, among them the host window and the identification addresses; a test
// that needs them fills them in afterwards.
sGFXPARAMS Coder::params(const TestProject& project, DWORD flags, bool compress) {
    sGFXPARAMS p{};
    p.project = project.handle();
    p.dataHandle = slot_;
    p.palette16 = palettes_;
    p.palette256 = palettes_ + 64;
    p.palette8 = palettes_ + 64 + 1024;
    p.compress = compress ? 1 : 0;
    p.flags = flags;
    return p;
}

HGLOBAL Coder::dataHandle() const { return get<HGLOBAL>(slot_, 0); }

void Coder::setDataHandle(HGLOBAL data) { put<HGLOBAL>(slot_, 0, data); }

std::vector<BYTE> Coder::takeFile() {
    const HGLOBAL data = dataHandle();
    auto bytes = win32::resolve(data);
    std::vector<BYTE> file(bytes.begin(), bytes.end());
    EXPECT_EQ(file.size(), GlobalSize(data));
    GlobalFree(data);
    // The slot must not keep the freed handle, or the destructor would free it again.
    setDataHandle(0);
    return file;
}

void Coder::giveFile(const std::vector<BYTE>& file) {
    if (const HGLOBAL old = dataHandle()) GlobalFree(old);
    // At least one byte is requested, so an empty file still gets a real block.
    const HGLOBAL data = GlobalAlloc(GHND, std::max<std::size_t>(1, file.size()));
    std::copy(file.begin(), file.end(), win32::resolve(data).begin());
    setDataHandle(data);
}

}  // namespace xsgtest
