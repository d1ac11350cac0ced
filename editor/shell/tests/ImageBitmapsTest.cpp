// Pictures of an imported project: the old 256-colour palette replaced by
// the current one, and the reductions for the panel firmware through the
// picture services.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sBITMAPENTRY.h"
#include "shell/ImageBitmaps.h"
#include "win32/memory.h"

namespace {

// A packed 4 x 1 picture of the depth; 8-bit pictures carry the palette.
HGLOBAL Picture(WORD bits, const Palette256* palette = nullptr) {
    const DWORD colours = bits == 8 ? 256 : 0;
    const DWORD size = 40 + colours * 4 + 4 * 4;
    HGLOBAL dib = GlobalAlloc(GHND, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    const DWORD header = 40;
    const LONG width = 4, height = 1;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    if (palette)
        for (int i = 0; i < 256; ++i) {
            bytes[40 + i * 4] = (*palette)[i].blue;
            bytes[41 + i * 4] = (*palette)[i].green;
            bytes[42 + i * 4] = (*palette)[i].red;
        }
    GlobalUnlock(dib);
    return dib;
}

bool HasPalette(HGLOBAL dib, const Palette256& palette) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    bool same = true;
    for (int i = 0; i < 256 && same; ++i)
        same = bytes[42 + i * 4] == palette[i].red && bytes[41 + i * 4] == palette[i].green &&
               bytes[40 + i * 4] == palette[i].blue;
    GlobalUnlock(dib);
    return same;
}

// Reductions that log their calls and answer with new pictures.
class LoggingReduction : public PictureReduction {
public:
    HGLOBAL ReduceDibColors(HGLOBAL dib, int bits, const std::vector<PaletteEntry>& palette) override {
        calls.push_back({bits, palette.size() == 256 && palette[1] == ReductionPalette()[1]});
        return Picture(static_cast<WORD>(bits));
    }
    bool DibUsesPanelPalette(HGLOBAL) override { return usesPanelPalette; }
    std::vector<PaletteEntry> GetPaletteTable(int bits) override { return std::vector<PaletteEntry>(bits == 8 ? 256 : 16); }

    struct Call {
        int bits;
        bool reductionPalette;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    bool usesPanelPalette = true;
};

TEST(ImageBitmapsTest, ThePalettesOfTheLevels) {
    EXPECT_EQ(OldPalette()[0], (PaletteEntry{0, 0, 0, 2}));
    EXPECT_EQ(OldPalette()[255], (PaletteEntry{255, 255, 255, 2}));
    EXPECT_EQ(OldPalette()[0b01110110], (PaletteEntry{109, 182, 170, 2}));
    EXPECT_EQ(ReductionPalette()[0b10101001], (PaletteEntry{192, 86, 128, 2}));
    int differing = 0;
    for (int i = 0; i < 256; ++i) differing += OldPalette()[i] == CurrentPalette()[i] ? 0 : 1;
    EXPECT_EQ(differing, 8);
    EXPECT_EQ(CurrentPalette()[146], (PaletteEntry{192, 192, 192, 2}));
    EXPECT_EQ(CurrentPalette()[2], (PaletteEntry{0, 0, 128, 2}));
}

class ConvertTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.bitmaps = win32::heapCalloc(4 * sizeof(sBITMAPENTRY));
        table.bitmapCount = 4;
        Entry(0).dib = Picture(8, &OldPalette());
        Entry(1).dib = Picture(8, &ReductionPalette());
        Entry(2).dib = Picture(4);
        // Entry 3 has no picture.
    }
    void TearDown() override {
        SetPictureReduction(nullptr);
        for (int i = 0; i < 4; ++i)
            if (Entry(i).dib) GlobalFree(Entry(i).dib);
        win32::heapFree(table.bitmaps);
    }
    sBITMAPENTRY& Entry(int i) { return win32::resolveAs<sBITMAPENTRY>(table.bitmaps)[i]; }

    sBITMAPTABLE table{};
};

TEST_F(ConvertTableTest, OnlyOldPalettesAreReplacedWithoutPictureServices) {
    const HGLOBAL first = Entry(0).dib;
    ConvertImageBitmaps(table, 530);
    EXPECT_EQ(+Entry(0).dib, first);
    EXPECT_TRUE(HasPalette(Entry(0).dib, CurrentPalette()));
    EXPECT_TRUE(HasPalette(Entry(1).dib, ReductionPalette()));
}

TEST_F(ConvertTableTest, FirmwareFrom450ReducesWithTheReductionPalette) {
    LoggingReduction reduction;
    SetPictureReduction(&reduction);
    const HGLOBAL third = Entry(2).dib;
    ConvertImageBitmaps(table, 450);
    using Call = LoggingReduction::Call;
    // The two 8-bit pictures are reduced; the 4-bit one keeps its handle.
    EXPECT_EQ(reduction.calls, (std::vector<Call>{{8, true}, {8, true}}));
    EXPECT_EQ(+Entry(2).dib, third);

    reduction.calls.clear();
    reduction.usesPanelPalette = false;
    ConvertImageBitmaps(table, 440);
    // Below 450 only the panel palette check reduces, at each picture's depth.
    EXPECT_EQ(reduction.calls, (std::vector<Call>{{8, false}, {8, false}, {4, false}}));
    EXPECT_NE(+Entry(2).dib, third);
}

TEST(ImageBitmapsTest, DamagedPicturesAndShortTablesAreLeftAlone) {
    sBITMAPTABLE table{};
    table.bitmaps = win32::heapCalloc(sizeof(sBITMAPENTRY));
    table.bitmapCount = 40;  // more than the block holds
    HGLOBAL damaged = GlobalAlloc(GHND, 20);  // shorter than a header
    win32::resolveAs<sBITMAPENTRY>(table.bitmaps)->dib = damaged;
    ConvertImageBitmaps(table, 530);
    EXPECT_EQ(+win32::resolveAs<sBITMAPENTRY>(table.bitmaps)->dib, damaged);
    GlobalFree(damaged);
    win32::heapFree(table.bitmaps);
}

}  // namespace
