/*
 * Checks how a character-mode box becomes a stored record: a static text made of line characters,
 * or the shape's own record on panels that draw boxes themselves. The fixture installs a text host
 * and a palette as the model's current services and prepares one box; Stored() then serialises it
 * and the tests read the bytes through the record structs. Palette conversion, box text and the
 * clipboard format are tested on their own. The display flags are global, so the fixture clears
 * them before and after a test, and a test sets them before it asks for a record or a name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CLightMLStringBasic.h"
#include "ModelTestSupport.h"
#include "model/pages/CharShapeData.h"
#include "model/pages/ShapeData.h"
#include "model/text/StaticTextRecord.h"
#include "modelservices/PanelDisplayProperties.h"
#include "modelservices/PanelTextHost.h"
#include "win32/memory.h"

namespace {

class SeparatorHost : public model::PanelTextHost {
public:
    char LineSeparator() const override { return '|'; }
    std::optional<model::LogFontBytes> PanelDisplayFont() const override {
        model::LogFontBytes font{};
        font[0] = 12;
        return font;
    }
};

// Sixteen-colour index i is colour 2i; in the 256-colour palette index and
// colour are the same.
class DoublingPalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int kind) const override {
        return kind == model::kPalette256Colours ? index : index * 2;
    }
    int GetPaletteIndex(LONG colour, int kind) const override {
        return kind == model::kPalette256Colours ? colour : colour / 2;
    }
    int DefaultBackgroundIndex() const override { return 9; }
    int DefaultForegroundIndex() const override { return 12; }
    LONG MonochromeForeground() const override { return 14; }  // index 7 among 16 colours
};

std::string LineText(VADDR line, int language, int languages) {
    if (!line) return "<none>";
    const CLightMLStringBasic text(CString(model::RecordText(line).c_str()), languages);
    return static_cast<const char*>(text.GetLanguage(language));
}

class CharShapeStoreTest : public ::testing::Test {
protected:
    CharShapeStoreTest() {
        env.panel.colour = true;
        env.panel.colourBits = 4;
        // The services are kept beyond this constructor and point at fixture members, so the
        // destructor must take them out again before those members are destroyed.
        model::SetCurrentPanelTextHost(&host);
        model::SetCurrentPanelPalette(&palette);
        model::CurrentPanelDisplayProperties().flags = 0;
        image.AddLanguages(2);
        box.SetStyle(128);
        box.SetRectInCells({2, 1, 6, 4});  // 4 x 3 cells from column 2, row 1
        box.SetDrawMode(CHARSHAPE_MODE_FILLED);
        // Different values in the source fields let the stored record show which one reached which
        // target: 6 is expected as foreground, 4 as background, 5 as text colour.
        box.GetRecord()->colour1 = 3;
        box.GetRecord()->colour3 = 6;
        box.GetRecord()->colour2 = 4;
        box.GetRecord()->alignment = 0x21;
        box.SetRecordByte(SVG_TEXT_COLOUR_OFFSET, 5);
    }
    ~CharShapeStoreTest() override {
        model::CurrentPanelDisplayProperties().flags = 0;
        model::SetCurrentPanelTextHost(nullptr);
        model::SetCurrentPanelPalette(&env.palette);
    }

    std::vector<BYTE> Stored() {
        std::vector<BYTE> record(box.GetRecordSize(), 0);
        box.StoreObjectRecord(record, &image.Project(), 1);
        return record;
    }

    // The image is built from env.document, and members are constructed in declaration order, so
    // env has to stay above it.
    ModelEnvironment env;
    TestImage image{env.document};
    SeparatorHost host;
    DoublingPalette palette;
    CCharShapeData box;
};

TEST_F(CharShapeStoreTest, BoxWithoutNativeBoxesIsStoredAsAStaticText) {
    box.SetLanguageMask(0x02);  // hidden in language 1
    std::vector<BYTE> record = Stored();
    ASSERT_EQ(record.size(), 515u);
    const auto& text = *reinterpret_cast<const sTEXTBOXREC*>(record.data());
    const sTOUCHREC& touch = text.touch;
    EXPECT_EQ(touch.head.type, STATIC_TEXT_KIND);
    EXPECT_EQ(DWORD{touch.head.objectNumber}, DWORD{box.GetRecord()->objectNumber});  // the object head stays
    EXPECT_EQ(touch.style, 1);
    // The record counts cells from 1 and the rectangle from 0: left 2 becomes column 3 and top 1
    // becomes row 2.
    EXPECT_EQ(touch.column, 3);
    EXPECT_EQ(touch.row, 2);
    EXPECT_EQ(touch.width, 4);
    EXPECT_EQ(touch.height, 3);
    EXPECT_EQ(touch.colourB, 4);  // filled: colour2's index
    EXPECT_EQ(touch.background, 4);
    EXPECT_EQ(touch.buttonColour1, 15);
    EXPECT_EQ(touch.buttonColour2, 15);
    EXPECT_EQ(touch.colourA, 15);
    EXPECT_EQ(touch.logFont[0], 12);
    EXPECT_EQ(touch.foreground, 6);
    EXPECT_EQ(touch.verticalAlign, 0x4000);
    EXPECT_EQ(touch.horizontalAlign, 0x21);
    EXPECT_EQ(touch.textBackground, CHARSHAPE_MODE_FILLED);

    const char* rows[] = {"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(LineText(text.lines[row], 0, 2), rows[row]) << row;
        // A hidden language still has its place in the line, with an empty text.
        EXPECT_EQ(LineText(text.lines[row], 1, 2), "") << row;
    }
    EXPECT_EQ(VADDR{text.lines[3]}, 0u);
    // The vector holds the line addresses only; the texts they lead to must be released
    // separately.
    model::ReleaseTextRecord(record);
}

TEST_F(CharShapeStoreTest, OutlinedBoxTakesTheMonochromeForegroundAsTextColour) {
    box.SetDrawMode(CHARSHAPE_MODE_OUTLINE);
    std::vector<BYTE> record = Stored();
    const auto& text = *reinterpret_cast<const sTEXTBOXREC*>(record.data());
    // Outlined boxes do not use colour2 here: monochrome colour 14 goes through the 16-colour
    // palette as 14 / 2 = 7.
    EXPECT_EQ(text.touch.colourB, 7);
    EXPECT_EQ(text.touch.textBackground, CHARSHAPE_MODE_OUTLINE);
    model::ReleaseTextRecord(record);
}

TEST_F(CharShapeStoreTest, PanelsWithNativeBoxesKeepTheShapeRecord) {
    model::CurrentPanelDisplayProperties().flags = 0x100;
    box.GetRecord()->colour5Index = 8;
    struct Case {
        BYTE mode;
        BYTE colour2;
    };
    for (const Case& c : {Case{CHARSHAPE_MODE_FILLED, 5}, Case{CHARSHAPE_MODE_OUTLINE, 8}}) {
        box.SetDrawMode(c.mode);
        const std::vector<BYTE> record = Stored();
        const auto& head = *reinterpret_cast<const sOBHDR*>(record.data());
        EXPECT_EQ(head.type, 10);
        EXPECT_EQ(head.colour2, c.colour2) << int(c.mode);  // the text colour or the free index
        EXPECT_EQ(head.colour3, 3) << int(c.mode);          // the background
        EXPECT_EQ(box.GetRecord()->colour2, 4);             // the object keeps its own
        const auto& text = *reinterpret_cast<const sTEXTBOXREC*>(record.data());
        EXPECT_EQ(VADDR{text.lines[0]}, 0u);
    }
    box.SetStyle(0);  // a pixel shape keeps the short record
    EXPECT_EQ(box.GetRecordSize(), static_cast<UINT>(SVG_RECORD_SIZE));
}

TEST_F(CharShapeStoreTest, BoxTextGoesIntoEveryLanguage) {
    CLightMLStringBasic text(3);
    // The old text in language 1 must be replaced, not kept or appended to.
    text.PutLanguage(1, "old");
    box.BoxTextAllLanguages(text);
    for (int language = 0; language < 3; ++language)
        EXPECT_STREQ(text.GetLanguage(language), "\xDA\xC4\xC4\xBF|\xB3  \xB3|\xC0\xC4\xC4\xD9") << language;
}

TEST_F(CharShapeStoreTest, ColoursFollowAChangeOfPaletteKind) {
    struct Case {
        const char* what;
        BYTE oldKind;
        bool colour;
        int bits;
        bool objects256;
        BYTE colour1, colour2;
    };
    // The 16-colour indices go through their colours, so 3 becomes colour 6, which is also index 6
    // among 256. A change between monochrome and colour drops both indices and takes the palette's
    // defaults, 9 for the background and 12 for the foreground.
    const Case cases[] = {
        {"kind unchanged", 0, true, 4, false, 3, 4},
        {"16 to 256 colours", 0, true, 8, true, 6, 8},
        {"monochrome to colour", 1, true, 4, false, 9, 12},
        {"colour to monochrome", 0, false, 1, false, 9, 12},
    };
    for (const Case& c : cases) {
        env.panel.colour = c.colour;
        env.panel.colourBits = c.bits;
        env.panel.objects256 = c.objects256;
        CCharShapeData shape;
        shape.SetRectInCells({0, 0, 3, 3});
        shape.GetRecord()->paletteKind = c.oldKind;
        shape.GetRecord()->colour1 = 3;
        shape.GetRecord()->colour2 = 4;
        EXPECT_TRUE(shape.AdaptToPanelModel(&env.document, env.panel, false)) << c.what;
        EXPECT_EQ(shape.GetRecord()->colour1, c.colour1) << c.what;
        EXPECT_EQ(shape.GetRecord()->colour2, c.colour2) << c.what;
    }
}

TEST_F(CharShapeStoreTest, ClipboardFormatFollowsThePanelsGraphics) {
    CRectData rect;
    EXPECT_STREQ(rect.GetClipboardFormatName(), "PavCharShapeOb");
    model::CurrentPanelDisplayProperties().flags = model::kDisplayPixelObjects;
    // The same object changes its answer, so the name is worked out per call and not fixed at
    // construction.
    EXPECT_STREQ(rect.GetClipboardFormatName(), "PavSVGOb");
}

}  // namespace
