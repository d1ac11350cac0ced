// The imaging viewer: its panel rendering, loading, the clipboard record.
#include <gtest/gtest.h>

#include <cstring>

#include "ViewerTestSupport.h"
#include "mec/CLeadViewerWnd.h"
#include "mec/PavDibInfo.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/MetafileShapes.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"
#include "win32ui/clipboard.h"

namespace {

using namespace viewertest;

TEST(ViewerFileInfo, SplitsPatternsFromTheDescription) {
    struct Case {
        const char* info;
        const char* ext;
        const char* filter;
    };
    const Case cases[] = {
        {"*.bmp;*.jpg|Pictures", "*.bmp;*.jpg", "Pictures"},
        {"*.bmp;*.jpg", "*.bmp;*.jpg", ""},
        {"a|b|c", "a", "b|c"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CLeadViewerWnd viewer;
        EXPECT_TRUE(viewer.SetFileInfo(c.info));
        EXPECT_STREQ(viewer.GetExt(), c.ext) << c.info;
        EXPECT_STREQ(viewer.GetFilter(), c.filter) << c.info;
    }
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(frame.Create(nullptr, "viewer host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 320)));
    }
    void TearDown() override {
        viewer.DestroyWindow();
        frame.DestroyWindow();
    }
    void create(DWORD style = VIEWER_STYLE_TABS) {
        viewer.SetViewerStyle(style);
        ASSERT_TRUE(viewer.Create(WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 100));
    }
    void show(int width, int height) {
        const HGLOBAL dib = gradientDib(width, height);
        ASSERT_TRUE(viewer.SetImage(dib));
        GlobalFree(dib);
        viewer.Refresh();
    }

    CFrameWnd frame;
    CLeadViewerWnd viewer;
    Palettes palettes;
};

TEST_F(Viewer, StartsWithTheListedSettings) {
    EXPECT_EQ(viewer.GetType(), DWORD(VIEWER_TYPE_LEAD));
    EXPECT_EQ(viewer.GetPanelColorBits(), 1);
    EXPECT_EQ(viewer.GetImageColorBits(), 2);
    EXPECT_EQ(viewer.GetDither(), 2);
    EXPECT_TRUE(viewer.IsSizeToFitEnabled());
    EXPECT_EQ(viewer.GetFitSize().cx, -1);
    // Without controls nothing renders.
    EXPECT_EQ(viewer.GetPanelImage(), 0u);
    EXPECT_FALSE(viewer.LoadFile("anything.bmp"));
    EXPECT_FALSE(viewer.SetImage(gradientDib(2, 2)));
}

TEST_F(Viewer, FourBitPanelUsesOnlyItsPaletteAndRendersTheSameBytesTwice) {
    create();
    viewer.SetColorInfo(4, palettes.p16, palettes.p256, nullptr, palettes.p8);
    show(64, 48);
    for (int dither = 0; dither < 8; ++dither) {
        SCOPED_TRACE(dither);
        viewer.SetDither(dither, TRUE);
        const HGLOBAL first = viewer.GetPanelImage();
        const HGLOBAL second = viewer.GetPanelImage();
        ASSERT_NE(first, 0u);
        EXPECT_EQ(bitsOf(first), 4);
        ASSERT_EQ(GlobalSize(first), GlobalSize(second));
        EXPECT_EQ(std::memcmp(win32::resolve(first).data(), win32::resolve(second).data(), GlobalSize(first)), 0);
        const imaging::Picture picture = pictureOf(first);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.image.pixel(x, y);
                const COLORREF color = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
                ASSERT_NE(std::find(std::begin(palettes.p16), std::end(palettes.p16), color), std::end(palettes.p16));
            }
        GlobalFree(first);
        GlobalFree(second);
    }
}

TEST_F(Viewer, SixteenBitPanelRendersTrueColourAndCompatibilityModeUsesTheAlternativeTable) {
    create();
    viewer.SetColorInfo(16, palettes.p16, palettes.p256, palettes.alt, palettes.p8);
    show(20, 10);
    HGLOBAL dib = viewer.GetPanelImage();
    EXPECT_EQ(bitsOf(dib), 24);
    EXPECT_EQ(pictureOf(dib).image.pixel(19, 9) | 0xFF000000u, gradient(20, 10).image.pixel(19, 9));
    GlobalFree(dib);

    viewer.SetColorInfo(8, palettes.p16, palettes.p256, palettes.alt, palettes.p8);
    viewer.EnablePav508Mode(TRUE, TRUE);
    dib = viewer.GetPanelImage();
    ASSERT_EQ(bitsOf(dib), 8);
    const BYTE* table = win32::resolve(dib).data() + 40;
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(table[i * 4 + 2], GetRValue(palettes.alt[i])) << i;
        ASSERT_EQ(table[i * 4 + 1], GetGValue(palettes.alt[i])) << i;
        ASSERT_EQ(table[i * 4], GetBValue(palettes.alt[i])) << i;
    }
    GlobalFree(dib);
}

TEST_F(Viewer, PanelImageWithoutTargetSizeHasTheLoadedSizeAndLeavesTheFrameAsItWas) {
    create();
    viewer.SetColorInfo(8, palettes.p16, palettes.p256, nullptr, palettes.p8);
    show(900, 700);  // larger than the frame: size to fit shrinks the rendering
    const int shownWidth = viewer.GetPanelCtrl()->GetBitmapWidth();
    ASSERT_LT(shownWidth, 900);
    const HGLOBAL dib = viewer.GetPanelImage();
    const imaging::Picture picture = pictureOf(dib);
    EXPECT_EQ(picture.width(), 900);
    EXPECT_EQ(picture.height(), 700);
    EXPECT_EQ(viewer.GetPanelCtrl()->GetBitmapWidth(), shownWidth);
    GlobalFree(dib);

    viewer.SetImageSize(CSize(32, 24));
    const HGLOBAL sized = viewer.GetPanelImage();
    EXPECT_EQ(pictureOf(sized).width(), 32);
    EXPECT_EQ(pictureOf(sized).height(), 24);
    GlobalFree(sized);
}

TEST_F(Viewer, LoadingPicksTheDitherFromTheColourCount) {
    create(0);
    testsupport::TempFolder folder;
    const std::string many = (folder.path() / "many.bmp").string();
    const std::string two = (folder.path() / "two.bmp").string();
    ASSERT_TRUE(imaging::saveBmp(gradient(16, 16), many, 24));
    ASSERT_TRUE(imaging::saveBmp(gradient(16, 16), two, 1));
    viewer.SetColorInfo(8, palettes.p16, palettes.p256, nullptr, palettes.p8);
    struct Case {
        std::string path;
        int dither;
    };
    for (const Case& c : {Case{many, 2}, Case{two, 0}}) {
        viewer.SetDither(5, FALSE);
        ASSERT_TRUE(viewer.LoadFile(c.path.c_str()));
        EXPECT_EQ(viewer.GetDither(), c.dither) << c.path;
        EXPECT_FALSE(viewer.IsModified());
        EXPECT_STREQ(viewer.GetFileName(), c.path.c_str());
        EXPECT_EQ(viewer.GetImageSize().cx, 16);
    }
    const std::string junk = folder.write("junk.bmp", "BM not really").string();
    EXPECT_FALSE(viewer.LoadFile(junk.c_str()));
    EXPECT_FALSE(viewer.LoadFile((folder.path() / "drawing.wmf").string().c_str()));
    EXPECT_STREQ(viewer.GetFileName(), two.c_str());
}

TEST_F(Viewer, SixteenBitDibWithBitFieldsIsTakenAsTrueColour) {
    create();
    // 2 x 1, 5-6-5: pure red and pure green.
    const HGLOBAL dib = GlobalAlloc(GHND, 40 + 12 + 4);
    BYTE* bytes = win32::resolve(dib).data();
    const DWORD header = 40, compression = 3, masks[3] = {0xF800, 0x07E0, 0x001F};
    const LONG width = 2, height = 1;
    const WORD planes = 1, bits = 16;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bits, 2);
    std::memcpy(bytes + 16, &compression, 4);
    std::memcpy(bytes + 40, masks, 12);
    const BYTE pixels[] = {0x00, 0xF8, 0xE0, 0x07};
    std::memcpy(bytes + 52, pixels, 4);
    ASSERT_TRUE(viewer.SetImage(dib));
    GlobalFree(dib);
    const HGLOBAL source = viewer.GetSourceImage();
    const imaging::Picture picture = pictureOf(source);
    EXPECT_EQ(qRed(picture.image.pixel(0, 0)), 255);
    EXPECT_EQ(qGreen(picture.image.pixel(1, 0)), 255);
    GlobalFree(source);
}

TEST_F(Viewer, CacheDataOffersTheDibAndTheRecord) {
    create();
    viewer.SetColorInfo(8, palettes.p16, palettes.p256, nullptr, palettes.p8);
    show(10, 10);
    const char* path = "C:\\Pictures\\a_name_that_is_much_longer_than_thirty_one.bmp";
    viewer.SetFileName(path);
    viewer.SetContrast(1000, FALSE);
    viewer.SetBrightness(-400, FALSE);
    viewer.SetDither(6, FALSE);
    viewer.EnableInvert(TRUE, FALSE);
    viewer.EnableMirror(TRUE, FALSE);
    COleDataSource source;
    ASSERT_TRUE(viewer.CacheData(&source));
    ASSERT_NE(CLeadViewerWnd::m_nPavDibInfoClipFormat, 0u);
    EXPECT_EQ(CLeadViewerWnd::m_nPavDibInfoClipFormat, RegisterClipboardFormat("PavDibInfo"));
    EXPECT_EQ(pictureOf(source.GetGlobalData(CF_DIB)).width(), 10);
    const HGLOBAL block = source.GetGlobalData(CLeadViewerWnd::m_nPavDibInfoClipFormat);
    ASSERT_EQ(GlobalSize(block), 300u);
    const BYTE* record = win32::resolve(block).data();
    EXPECT_STREQ(reinterpret_cast<const char*>(record), path);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 260), "a_name_that_is_much_longer_than");
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(record + 260)), 31u);
    EXPECT_EQ(record[292], 6);
    EXPECT_EQ(record[293], 8);
    EXPECT_EQ(record[294], 232);  // 1000 in one byte
    EXPECT_EQ(record[295], BYTE(-400 & 0xFF));
    DWORD filters;
    std::memcpy(&filters, record + 296, 4);
    EXPECT_EQ(filters, DWORD(PAVDIBINFO_INVERT | PAVDIBINFO_MIRROR));

    CLeadViewerWnd empty;
    EXPECT_FALSE(empty.CacheData(&source));
}

TEST_F(Viewer, SettingsMarkModifiedAndResetRestoresTheDefaults) {
    create();
    viewer.SetColorInfo(8, palettes.p16, palettes.p256, nullptr, palettes.p8);
    show(8, 8);
    EXPECT_FALSE(viewer.IsModified());
    viewer.EnableSmooth(TRUE, TRUE);
    viewer.EnableBlur(TRUE, TRUE);
    viewer.EnableSharpen(TRUE, TRUE);
    viewer.EnableFlip(TRUE, TRUE);
    viewer.SetContrast(-400, TRUE);
    EXPECT_TRUE(viewer.IsModified());
    viewer.ResetPropertySettings();
    EXPECT_FALSE(viewer.GetSmooth() || viewer.GetBlur() || viewer.GetSharpen() || viewer.GetFlip());
    EXPECT_EQ(viewer.GetDither(), 2);
    EXPECT_EQ(viewer.GetContrast(), 0);
}

TEST_F(Viewer, TabsShowPanelAndOriginal) {
    create();
    viewer.SetColorInfo(4, palettes.p16, palettes.p256, nullptr, palettes.p8);
    show(120, 80);
    win32::DialogPilot::settle();
    win32::renderWindowToPng(frame.m_hWnd, (testsupport::dialogPictureFolder() / "mec-viewer-tabs.png").string());
    ASSERT_NE(viewer.GetTabWnd(), nullptr);
    EXPECT_EQ(viewer.GetTabWnd()->GetTabCount(), 2);
    EXPECT_EQ(viewer.GetTabWnd()->GetActiveWnd(), viewer.GetPanelFrame());
    TCITEM item{};
    char text[32] = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    viewer.GetTabWnd()->GetTabRow().GetItem(1, &item);
    EXPECT_STREQ(text, "Original");
    EXPECT_NE(viewer.GetSourceCtrl(), nullptr);
    EXPECT_FALSE(viewer.GetSourceCtrl()->IsWindowVisible());
}

// A metafile is drawn at about 640 x 480, every shape in its place; a
// damaged one does not load and the viewer keeps its picture.
TEST_F(Viewer, MetafilesLoadAtAboutSixHundredFortyByFourHundredEighty) {
    create(0);
    for (const char* name : {"shapes.wmf", "shapes.emf"}) {
        SCOPED_TRACE(name);
        const std::string path = testsupport::metafileFolder() + "/" + name;
        ASSERT_TRUE(viewer.LoadFile(path.c_str()));
        EXPECT_EQ(viewer.GetImageSize().cx, 639);
        EXPECT_EQ(viewer.GetImageSize().cy, 479);
        const HGLOBAL source = viewer.GetSourceImage();
        const imaging::Picture picture = pictureOf(source);
        GlobalFree(source);
        ASSERT_EQ(picture.width(), 639);
        EXPECT_GE(testsupport::filledAreaAgreement(picture.image, testsupport::drawMetafileShapes(QSize(639, 479))), 0.97);
    }
    const std::string shown = viewer.GetFileName();
    for (const char* name : {"cut.wmf", "oversized.emf"}) {
        EXPECT_FALSE(viewer.LoadFile((testsupport::metafileFolder() + "/" + name).c_str())) << name;
        EXPECT_EQ(viewer.GetFileName(), shown);
        EXPECT_EQ(viewer.GetImageSize().cx, 639);
    }
}

}  // namespace
