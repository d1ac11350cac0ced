/*
 * Checks how CBitmapData changes its picture when the panel, the document or a new size calls for
 * it: depth conversion, adaptation to a panel, resizing and the clipboard copy. The tests build
 * packed DIBs in global blocks with MakeDib, hand them to a CBitmapData and call one of these
 * operations. Work that the model passes to its picture services ends in LoggingPictures, whose
 * log shows which helper was asked, while BitsOf reads the depth of the resulting DIB. Services,
 * document and palette are set through global setters, so the fixture and the tests have to put
 * them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelTestSupport.h"
#include "model/pages/BitmapData.h"
#include "model/pages/DibLayout.h"
#include "model/text/StaticText.h"
#include "model/pages/PictureServices.h"
#include "win32/memory.h"

namespace {

// A packed DIB: info header, colour table (or 5-5-5 / 5-6-5 masks), pixels
// filled from `seed`.
HGLOBAL MakeDib(LONG width, LONG height, WORD bits, DWORD compression = 0, BYTE seed = 1) {
    // Up to 8 bits the colour table is full, 256 entries or 1024 bytes for 8 bits; compression 3
    // has three masks in its place and other depths have nothing. The header's count of used
    // colours stays 0, which in a DIB means the full table.
    const DWORD colours = bits <= 8 ? (1u << bits) : (compression == 3 ? 3u : 0u);
    // Rows are padded to whole 32-bit words: 4 pixels of 24 bits are 96 bits, so (96 + 31) / 32 *
    // 4 gives 12 bytes, and 4 pixels of 1 bit still take 4.
    const DWORD row = (bits * width + 31) / 32 * 4;
    const std::size_t size = 40 + 4 * colours + row * height;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD header = 40;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    std::memcpy(bytes + 16, &compression, 4);
    for (std::size_t i = 40; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i);
    // The masks must follow the fill, which starts at the same offset 40 and would overwrite them.
    if (compression == 3) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(bytes + 40, masks, sizeof masks);
    }
    GlobalUnlock(block);
    return block;
}

// A block that yields no layout reads as depth 0, which no test expects, so a lost or damaged
// picture fails the comparison.
int BitsOf(HGLOBAL dib) {
    const auto layout = model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
    return layout ? layout->bitCount : 0;
}

// Picture helpers that log what they were asked and answer with new DIBs of
// the asked depth.
class LoggingPictures : public model::PictureServices {
public:
    model::ColourTable GetPaletteTable(int bits, int) const override { return model::ColourTable(bits <= 8 ? 1u << bits : 0u); }
    // The pixels of the source are ignored: the answer is a new 4 x 4 DIB, so only its depth says
    // anything. The source is freed only if the caller gives it up with freeSource.
    HGLOBAL ReduceDibColors(HGLOBAL dib, const model::ColourTable& table, int maxBits, int dither,
                            bool freeSource) const override {
        log += "reduce " + std::to_string(maxBits) + (dither ? " dithered" : "") + ";";
        if (freeSource) GlobalFree(dib);
        return MakeDib(4, 4, static_cast<WORD>(maxBits));
    }
    // Answers with an 8-bit DIB of the asked size, or with 0 when `scale` is off. ResizeDib
    // answers alike, so only the logged word tells which of the two was asked.
    HGLOBAL StretchDibToPanel(HGLOBAL dib, model::Size size, bool freeSource) const override {
        log += "stretch;";
        return scale ? MakeDib(size.cx, size.cy, 8) : 0;
    }
    HGLOBAL ResizeDib(HGLOBAL dib, model::Size size, bool freeSource) const override {
        log += "resize;";
        return scale ? MakeDib(size.cx, size.cy, 8) : 0;
    }
    bool DibUsesPanelPalette(HGLOBAL) const override { return fits; }
    // A chosen depth of 16 gets the 5-6-5 masks, while 24 comes back as plain true colour, which
    // the caller still has to bring to the panel's depth.
    HGLOBAL ChooseReducedDib(HGLOBAL, int targetBits, const model::PanelDescription&) const override {
        log += "dialog " + std::to_string(targetBits) + ";";
        return chosenBits ? MakeDib(4, 4, static_cast<WORD>(chosenBits), chosenBits == 16 ? 3 : 0) : 0;
    }

    // Mutable because the helpers that write to it are const.
    mutable std::string log;
    bool fits = false;
    bool scale = true;
    int chosenBits = 0;  // 0: the user cancels
};

class EightBitDocument : public FakeDocument {
public:
    bool WantsEightBitBitmaps() const override { return eightBit; }
    bool eightBit = false;
};

class BitmapConversionTest : public ::testing::Test {
protected:
    // The members exist before this body runs, with env built first, so these settings come after
    // whatever env has set up.
    BitmapConversionTest() {
        model::SetCurrentPictureServices(&pictures);
        model::SetCurrentDoc(&document);
    }
    // Runs before the members are destroyed, so the global pointers let go of `pictures` and
    // `document` while both still exist; env outlives them because it is declared first.
    ~BitmapConversionTest() override {
        model::SetCurrentPictureServices(nullptr);
        model::SetCurrentDoc(&env.document);
    }

    ModelEnvironment env;
    LoggingPictures pictures;
    EightBitDocument document;
};

TEST_F(BitmapConversionTest, ColourDepthFollowsThePanel) {
    struct Case {
        const char* what;
        bool colour;
        int panelBits;
        WORD dibBits;
        DWORD compression;
        bool fits;
        bool interactive;
        int chosenBits;
        bool dithered;
        bool eightBitDocument;
        // The exact sequence of helper calls; an empty string demands that no helper was asked,
        // even if the depth changed.
        const char* log;
        int resultBits;
        BOOL answer;
    };
    // A DIB with fewer bits than the panel is converted too: two colours on a 16-colour panel log
    // "reduce 4;". On a 16-bit panel only 5-6-5 stays as it is among the 16-bit forms, and 5-5-5
    // goes down to 8 bits. A palette picture there becomes 16 bits without a helper, unless its
    // colours fit the panel, when it stays at 8. With the dialog, cancelling gives FALSE and
    // leaves the 8 bits, and a chosen 24-bit DIB ends as 16 bits with no second helper call.
    const Case cases[] = {
        {"5-6-5 on a 16-bit panel", true, 16, 16, 3, false, false, 0, false, false, "", 16, TRUE},
        {"5-5-5 on a 16-bit panel", true, 16, 16, 0, false, false, 0, false, false, "reduce 8;", 8, TRUE},
        {"palette picture on a 16-bit panel", true, 16, 8, 0, false, false, 0, false, false, "", 16, TRUE},
        {"fitting palette picture on a 16-bit panel", true, 16, 8, 0, true, false, 0, false, false, "", 8, TRUE},
        {"two colours on a 16-colour panel", true, 4, 1, 0, false, false, 0, false, false, "reduce 4;", 4, TRUE},
        {"16 colours on a 256-colour panel", true, 8, 4, 0, false, false, 0, true, false, "reduce 8 dithered;", 8, TRUE},
        {"256 colours on a 16-colour panel", true, 4, 8, 0, false, false, 0, true, false, "reduce 4 dithered;", 4, TRUE},
        {"dialog cancelled", true, 4, 8, 0, false, true, 0, false, false, "dialog 4;", 8, FALSE},
        {"dialog confirmed", true, 4, 8, 0, false, true, 4, false, false, "dialog 4;", 4, TRUE},
        {"true colour on a 16-bit panel", true, 16, 24, 0, false, false, 0, false, false, "", 16, TRUE},
        {"true colour chosen for a 16-bit panel", true, 16, 32, 0, false, true, 24, false, false, "dialog 16;", 16, TRUE},
        {"256 colours on a monochrome panel", false, 1, 8, 0, false, false, 0, false, false, "reduce 1;", 1, TRUE},
        {"8-bit pictures asked for", true, 8, 4, 0, true, false, 0, false, true, "reduce 8;", 8, TRUE},
        {"8-bit pictures asked, fitting depth", true, 8, 8, 0, true, false, 0, false, true, "", 8, TRUE},
    };
    // Panel, helpers and document are shared by the cases, so each pass sets every switch again
    // and empties the log.
    for (const Case& c : cases) {
        env.panel.colour = c.colour;
        env.panel.colourBits = c.panelBits;
        pictures.log.clear();
        pictures.fits = c.fits;
        pictures.chosenBits = c.chosenBits;
        document.eightBit = c.eightBitDocument;
        CBitmapData bitmap;
        bitmap.SetDibHandle(MakeDib(4, 4, c.dibBits, c.compression));
        bitmap.SetAttributeFlag(BMPUSE_ATTR_DITHER, c.dithered);
        EXPECT_EQ(bitmap.ConvertColourDepth(&document, env.panel, c.interactive), c.answer) << c.what;
        EXPECT_EQ(pictures.log, c.log) << c.what;
        EXPECT_EQ(BitsOf(bitmap.GetDibHandle()), c.resultBits) << c.what;
        // Depth 16 alone would also fit 5-5-5, so the masks are checked as well.
        if (c.resultBits == 16) {
            EXPECT_TRUE(bitmap.IsRgb565()) << c.what;
        }
    }
}

TEST_F(BitmapConversionTest, ConversionNamesThePictureAndKeepsItWhenReductionFails) {
    env.panel.colour = true;
    env.panel.colourBits = 4;
    CBitmapData bitmap;
    EXPECT_FALSE(bitmap.ConvertColourDepth(&document, env.panel, false));  // no picture
    bitmap.SetDibHandle(MakeDib(4, 4, 8));
    ASSERT_TRUE(bitmap.ConvertColourDepth(&document, env.panel, false));
    EXPECT_EQ(bitmap.GetBitmapName(), "BMP");

    // Returns 0 and frees nothing, so the old DIB is still there for the bitmap to keep.
    struct Failing : LoggingPictures {
        HGLOBAL ReduceDibColors(HGLOBAL, const model::ColourTable&, int, int, bool) const override { return 0; }
    } failing;
    model::SetCurrentPictureServices(&failing);
    const HGLOBAL before = bitmap.GetDibHandle();
    // The handle has to be the same one afterwards, still at the 4 bits of the first conversion
    // and not at the 1 bit asked for here.
    bitmap.ConvertBits(1, false);
    EXPECT_EQ(bitmap.GetDibHandle(), before);
    EXPECT_EQ(BitsOf(bitmap.GetDibHandle()), 4);
}

// Pictures need a panel that draws graphics; elsewhere they cannot be
// fitted and their list removes them.
TEST_F(BitmapConversionTest, PicturesNeedAGraphicsPanel) {
    CBitmapData bitmap;
    bitmap.SetRectExact({0, 0, 6, 8});
    bitmap.SetDibHandle(MakeDib(4, 4, 8));
    // 0xFF7F sets every bit except 0x0080, so no other flag can stand in for it. The graphics case
    // comes last on the same object, which shows that a bitmap found invalid becomes valid again
    // once it can be adapted.
    for (const WORD flags : {WORD{0}, WORD{0xFF7F}, WORD{0x0080}}) {
        env.panel.displayFlags = flags;
        const bool graphics = (flags & 0x0080) != 0;
        EXPECT_EQ(bitmap.IsSupportedByPanel(&document, env.panel), graphics) << std::hex << flags;
        EXPECT_EQ(bitmap.AdaptToPanelModel(&document, env.panel, false) != FALSE, graphics) << std::hex << flags;
        EXPECT_EQ(bitmap.IsValid() != FALSE, graphics) << std::hex << flags;
    }
}

// The background goes to colour1 and the foreground to colour2, as palette indexes: 0x20 / 0x10
// gives 2 and 0x10 / 0x10 gives 1. Different values for the two make a swap visible.
TEST_F(BitmapConversionTest, MonochromePicturesTakeThePanelsTwoColours) {
    struct MonoPalette : FakePalette {
        LONG MonochromeBackground() const override { return 0x20; }
        LONG MonochromeForeground() const override { return 0x10; }
    } palette;
    model::SetCurrentPanelPalette(&palette);
    env.panel.colour = false;
    env.panel.colourBits = 1;
    env.panel.displayFlags = 0x0080;  // draws graphics
    CBitmapData bitmap;
    bitmap.SetRectExact({0, 0, 6, 8});
    EXPECT_FALSE(bitmap.AdaptToPanelModel(&document, env.panel, false));  // no picture

    bitmap.SetDibHandle(MakeDib(4, 4, 8));
    EXPECT_TRUE(bitmap.AdaptToPanelModel(&document, env.panel, false));
    EXPECT_EQ(bitmap.GetRecord()->paletteKind, model::kPaletteMonochrome);
    EXPECT_EQ(bitmap.GetRecord()->colour1, 2);  // FakePalette: colour / 0x10
    EXPECT_EQ(bitmap.GetRecord()->colour2, 1);
    // The local palette is about to go out of scope. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even when one of them fails.
    model::SetCurrentPanelPalette(&env.palette);
}

// The undithered picture goes through the stretch helper and the dithered one through the resize
// helper; an unchanged size asks neither. When scaling fails the object still takes the new size,
// 8 x 4, while its DIB stays at 4 x 4.
TEST_F(BitmapConversionTest, ResizingScalesThePictureByItsDitherAttribute) {
    struct Case {
        bool dithered;
        model::Size size;
        bool scale;
        const char* log;
        model::Size dibSize;
    };
    const Case cases[] = {
        {false, {8, 4}, true, "stretch;", {8, 4}},
        {true, {8, 4}, true, "resize;", {8, 4}},
        {false, {4, 4}, true, "", {4, 4}},
        {true, {8, 4}, false, "resize;", {4, 4}},  // cannot scale: the picture stays
    };
    for (const Case& c : cases) {
        pictures.log.clear();
        pictures.scale = c.scale;
        CBitmapData bitmap;
        bitmap.SetDibHandle(MakeDib(4, 4, 8));
        bitmap.SetAttributeFlag(BMPUSE_ATTR_DITHER, c.dithered);
        bitmap.Resize(c.size);
        EXPECT_EQ(pictures.log, c.log);
        EXPECT_EQ(bitmap.GetDibSize(), c.dibSize) << c.log;
        EXPECT_EQ(bitmap.GetSize(), c.size) << c.log;
    }
}

TEST_F(BitmapConversionTest, ClipboardOffersThePictureAsAPackedDib) {
    struct Source : model::ClipboardDataSource {
        void CacheData(UINT format, const std::string& bytes) override { offered.emplace_back(format, bytes); }
        std::vector<std::pair<UINT, std::string>> offered;
    };
    CBitmapData bitmap;
    EXPECT_STREQ(bitmap.GetClipboardFormatName(), "PavDibOb");
    Source empty;
    bitmap.AddToDataSource(empty);
    EXPECT_TRUE(empty.offered.empty());

    bitmap.SetDibHandle(MakeDib(3, 2, 8));
    Source source;
    bitmap.AddToDataSource(source);
    // Exactly one format is offered, Windows' CF_DIB, and its bytes are the whole global block: 40
    // of header, 1024 of colour table and two rows of 4, 1072 in all.
    ASSERT_EQ(source.offered.size(), 1u);
    EXPECT_EQ(source.offered[0].first, 8u);
    const auto dib = win32::resolve(bitmap.GetDibHandle(), GlobalSize(bitmap.GetDibHandle()));
    EXPECT_EQ(source.offered[0].second, std::string(reinterpret_cast<const char*>(dib.data()), dib.size()));

    TestObject other(3, 1);
    EXPECT_STREQ(other.GetClipboardFormatName(), "PavTextOb");
}

TEST_F(BitmapConversionTest, WithoutPictureHelpersReductionKeepsACopy) {
    model::SetCurrentPictureServices(nullptr);
    CBitmapData bitmap;
    bitmap.SetDibHandle(MakeDib(4, 4, 8));
    // The bytes are copied out first because the reduction may put another block in place of this
    // one; the comparison is therefore by content and not by handle.
    const std::string before(reinterpret_cast<const char*>(win32::resolve(bitmap.GetDibHandle()).data()),
                             GlobalSize(bitmap.GetDibHandle()));
    bitmap.ConvertBits(4, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(win32::resolve(bitmap.GetDibHandle()).data()),
                          GlobalSize(bitmap.GetDibHandle())),
              before);
    // Without a helper to scale it, the DIB keeps its 4 x 4 pixels.
    bitmap.Resize({8, 8});
    EXPECT_EQ(bitmap.GetDibSize(), (model::Size{4, 4}));
}

}  // namespace
