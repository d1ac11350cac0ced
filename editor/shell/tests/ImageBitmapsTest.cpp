// Pictures of an imported project: the old 256-colour palette replaced by
// the current one, and the reductions for the panel firmware through the
// picture services.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drawcore/PanelColours.h"
#include "sBITMAPENTRY.h"
#include "shell/project/ImageBitmaps.h"

#include "model/pages/PictureServices.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace {

// A packed 4 x 1 picture of the depth; 8-bit pictures carry the palette.
HGLOBAL Picture(WORD bits, const model::ColourTable* palette = nullptr) {
    // With 8 bits the block is 40 + 1024 + 16 = 1080 bytes, otherwise 56. The 16 bytes for four
    // pixels are enough up to 32 bits each. GHND clears the block, so header fields that aren't
    // set below are zero. A palette may only be passed with 8 bits, as there is no room for it
    // otherwise.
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
            // A colour value has red in its lowest byte, while the picture stores blue, green,
            // red. The cast also drops the palette mark: 0x02800000 >> 16 is 0x0280, and 0x80 is
            // stored as blue.
            bytes[40 + i * 4] = static_cast<BYTE>((*palette)[i] >> 16);
            bytes[41 + i * 4] = static_cast<BYTE>((*palette)[i] >> 8);
            bytes[42 + i * 4] = static_cast<BYTE>((*palette)[i]);
        }
    GlobalUnlock(dib);
    return dib;
}

// Needs an 8-bit picture, as 256 entries behind the 40-byte header are read. The fourth byte of an
// entry is not compared.
bool HasPalette(HGLOBAL dib, const model::ColourTable& palette) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    bool same = true;
    for (int i = 0; i < 256 && same; ++i)
        same = bytes[42 + i * 4] == static_cast<BYTE>(palette[i]) && bytes[41 + i * 4] == static_cast<BYTE>(palette[i] >> 8) &&
               bytes[40 + i * 4] == static_cast<BYTE>(palette[i] >> 16);
    GlobalUnlock(dib);
    return same;
}

// Picture services whose reductions log their calls and answer with new
// pictures.
class LoggingReduction : public model::PictureServices {
public:
    HGLOBAL ReduceDibColors(HGLOBAL, const model::ColourTable& table, int bits, int, bool) const override {
        // The size is tested before entry 1 is read. Entry 1 serves as the mark of the reduction
        // palette; the tables from GetPaletteTable are all zeros and so log false.
        calls.push_back({bits, table.size() == 256 && table[1] == draw::Default256Colours()[1]});
        return Picture(static_cast<WORD>(bits));
    }
    bool DibUsesPanelPalette(HGLOBAL) const override { return usesPanelPalette; }
    model::ColourTable GetPaletteTable(int bits, int) const override { return model::ColourTable(bits == 8 ? 256 : 16); }

    struct Call {
        int bits;
        bool reductionPalette;
        bool operator==(const Call&) const = default;
    };
    // Mutable because the const ReduceDibColors has to log into it.
    mutable std::vector<Call> calls;
    bool usesPanelPalette = true;
};

TEST(ImageBitmapsTest, ThePalettesOfTheLevels) {
    const model::ColourTable& old = draw::Reduction256Colours();
    const model::ColourTable& current = draw::Alternative256Colours();
    EXPECT_EQ(old[0], 0x02000000u);
    EXPECT_EQ(old[255], 0x02FFFFFFu);
    // The index is split into three bits red, three green and two blue. 01110110 gives 3, 5 and 2,
    // and in even steps 3 * 255 / 7 = 109, 5 * 255 / 7 = 182 and 2 * 255 / 3 = 170. The default
    // palette below uses other steps: there 5 gives 192, not 182.
    EXPECT_EQ(old[0b01110110], PALETTERGB(109, 182, 170));
    EXPECT_EQ(draw::Default256Colours()[0b10101001], PALETTERGB(192, 86, 128));
    int differing = 0;
    for (int i = 0; i < 256; ++i) differing += old[i] == current[i] ? 0 : 1;
    EXPECT_EQ(differing, 8);
    // Two of the eight changed entries. Index 2 has only the blue level 2, which the old even
    // steps make 170 where the current palette has 128.
    EXPECT_EQ(current[146], PALETTERGB(192, 192, 192));
    EXPECT_EQ(current[2], PALETTERGB(0, 0, 128));
}

class ConvertTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The block is cleared, so entry 3 keeps a null picture and every conversion also meets an
        // empty entry.
        table.bitmaps = win32::heapCalloc(4 * sizeof(sBITMAPENTRY));
        table.bitmapCount = 4;
        Entry(0).dib = Picture(8, &draw::Reduction256Colours());
        Entry(1).dib = Picture(8, &draw::Default256Colours());
        Entry(2).dib = Picture(4);
        // Entry 3 has no picture.
    }
    void TearDown() override {
        // The services are a local object of the test and are gone by now, so the global pointer
        // must not keep them for the next test.
        model::SetCurrentPictureServices(nullptr);
        // Frees whatever handles the table holds at the end, which may be the replacements and not
        // the ones made in SetUp.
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
    // The palette is exchanged inside the same block, so the handle stays. Entry 1 already has a
    // newer palette and must not change.
    EXPECT_EQ(+Entry(0).dib, first);
    EXPECT_TRUE(HasPalette(Entry(0).dib, draw::Alternative256Colours()));
    EXPECT_TRUE(HasPalette(Entry(1).dib, draw::Default256Colours()));
}

TEST_F(ConvertTableTest, FirmwareFrom450ReducesWithTheReductionPalette) {
    LoggingReduction reduction;
    model::SetCurrentPictureServices(&reduction);
    const HGLOBAL third = Entry(2).dib;
    ConvertImageBitmaps(table, 450);
    using Call = LoggingReduction::Call;
    // The two 8-bit pictures are reduced; the 4-bit one keeps its handle.
    EXPECT_EQ(reduction.calls, (std::vector<Call>{{8, true}, {8, true}}));
    // At 4 bits, with the panel palette reported as in use, nothing calls for a reduction.
    EXPECT_EQ(+Entry(2).dib, third);

    reduction.calls.clear();
    // Now every picture counts as not using the panel palette, so the 4-bit one is reduced as well
    // and gets a new handle.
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
    // The loop has to stop at the end of the block, after one entry, whatever the count says. The
    // 20-byte picture must be passed over before its header or palette is touched.
    ConvertImageBitmaps(table, 530);
    EXPECT_EQ(+win32::resolveAs<sBITMAPENTRY>(table.bitmaps)->dib, damaged);
    GlobalFree(damaged);
    win32::heapFree(table.bitmaps);
}

}  // namespace
