/*
 * Checks that preparing a project's bitmaps gives each bitmap instance a converted picture in the
 * form the panel needs, and that the same call with false takes the pictures away again. The
 * fixture builds a table of three source DIBs in global memory, reached through handles that are
 * resolved on every access. Each test sets the panel's properties first, because the conversion
 * follows them, then prepares the table and reads size and depth back from the resulting DIB
 * headers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/tests/TestPanel.h"
#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "draw/ProjectBitmaps.h"
#include "imaging/Dib.h"
#include "model/pages/DibLayout.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"

namespace {

// Table colours hold red in the low byte, so 0x0000FF becomes qRgb(255, 0, 0). Pixels run
// diagonally through the palette: with 16 colours, x = 5 and y = 3 gives index 8.
HGLOBAL PaletteDib(int bits, const model::ColourTable& table, int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (DWORD colour : table) colours.push_back(qRgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>((x + y) % table.size()));
    return imaging::toDibHandle({image, bits});
}

// Copies the whole global block, header and palette included, so a comparison notices a change
// anywhere in it.
std::vector<BYTE> BytesOf(HGLOBAL dib) {
    const auto bytes = win32::resolve(dib, GlobalSize(dib));
    return {bytes.begin(), bytes.end()};
}

// An unreadable DIB yields a default layout, so the size checks report it instead of the helper
// failing.
model::DibLayout LayoutOf(HGLOBAL dib) {
    return model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib))).value_or(model::DibLayout{});
}

class Progress : public draw::BitmapProgress {
public:
    void Begin(const std::string& text, int, int) override { this->text = text; }
    void Set(int position) override { positions.push_back(position); }
    void End() override { ended = true; }
    std::string text;
    std::vector<int> positions;
    bool ended = false;
};

// Three bitmaps of one instance each (the second dithered), owning every block.
class ProjectBitmapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
        table.bitmapCount = 3;
        table.placementCount = 3;
        // The zeroed blocks make every picture handle start as null.
        table.bitmaps = win32::heapCalloc(3 * sizeof(sBITMAPENTRY));
        table.placements = win32::heapCalloc(3 * sizeof(sBMPPLACEMENT));
        const HGLOBAL sources[3] = {PaletteDib(4, draw::WindowsOrder16Colours(), 6, 4),
                                    PaletteDib(8, draw::Default256Colours(), 6, 4),
                                    PaletteDib(4, draw::PanelOrder16Colours(), 8, 8)};
        for (int i = 0; i < 3; ++i) {
            Bitmap(i).dib = sources[i];
            Bitmap(i).placements = 1;
            sBMPPLACEMENT& instance = Instance(i);
            // The instance carries both a pixel size, 12 by 8, and a cell size, 3 by 1; the kind
            // of panel decides which one applies.
            instance.width = 12;
            instance.height = 8;
            instance.cellWidth = 3;
            instance.cellHeight = 1;
            instance.useCount = 1;
            instance.uses = win32::heapCalloc(sizeof(sBMPUSE));
            reinterpret_cast<sBMPUSE*>(win32::resolve(instance.uses).data())->attribute = i == 1 ? 0x10 : 0;
        }
    }
    void TearDown() override {
        // Must come first: the picture handles are stored in the placements block, which is freed
        // below.
        draw::PrepareProjectBitmaps(table, false);
        for (int i = 0; i < 3; ++i) {
            GlobalFree(Bitmap(i).dib);
            win32::heapFree(Instance(i).uses);
        }
        win32::heapFree(table.bitmaps);
        win32::heapFree(table.placements);
    }
    sBITMAPENTRY& Bitmap(int i) { return reinterpret_cast<sBITMAPENTRY*>(win32::resolve(table.bitmaps).data())[i]; }
    sBMPPLACEMENT& Instance(int i) {
        return reinterpret_cast<sBMPPLACEMENT*>(win32::resolve(table.placements).data())[i];
    }

    drawtest::TestPanel panel;
    sBITMAPTABLE table{};
};

TEST_F(ProjectBitmapsTest, InstancesGetPanelPicturesAndLoseThemAgain) {
    panel.bits = 8;
    std::vector<std::vector<BYTE>> sources;
    for (int i = 0; i < 3; ++i) sources.push_back(BytesOf(Bitmap(i).dib));
    Progress progress;
    draw::PrepareProjectBitmaps(table, true, &progress);
    EXPECT_EQ(progress.text, "Processing Bitmaps...");
    // One step per bitmap in whole percent: 100 / 3 = 33, 200 / 3 = 66, 300 / 3 = 100.
    EXPECT_EQ(progress.positions, (std::vector<int>{33, 66, 100}));
    EXPECT_TRUE(progress.ended);
    for (int i = 0; i < 3; ++i) {
        // Leaves the test on a null picture, before its handle is resolved below; TearDown still
        // runs.
        ASSERT_NE(+Instance(i).picture, 0u) << i;
        const model::DibLayout layout = LayoutOf(Instance(i).picture);
        EXPECT_EQ(layout.width, 12) << i;
        EXPECT_EQ(layout.height, 8) << i;
    }
    // The source of instance 0 uses the Windows colour order, so this holds only if the conversion
    // reordered it.
    EXPECT_TRUE(draw::IsPanelOrder16ColorDib(Instance(0).picture)) << "a 16-colour picture comes in panel order";

    draw::PrepareProjectBitmaps(table, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(+Instance(i).picture, 0u) << i;
        EXPECT_EQ(BytesOf(Bitmap(i).dib), sources[static_cast<std::size_t>(i)]) << "the sources stay " << i;
    }
}

TEST_F(ProjectBitmapsTest, TextPanelsSizeInstancesByCellsAndMonochromePanelsInOneBit) {
    panel.graphic = false;
    panel.colour = false;
    panel.bits = 1;
    panel.cellWidth = 6;
    panel.cellHeight = 8;
    draw::PrepareProjectBitmaps(table, true);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(+Instance(i).picture, 0u) << i;
        const model::DibLayout layout = LayoutOf(Instance(i).picture);
        // 3 cells of 6 pixels give 18, where the pixel size would give 12. The height is 8 either
        // way, so the width tells the two apart.
        EXPECT_EQ(layout.width, 18) << i;
        EXPECT_EQ(layout.height, 8) << i;
        EXPECT_EQ(layout.bitCount, 1) << i;
    }
}

}  // namespace
