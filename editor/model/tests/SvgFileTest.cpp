/*
 * These tests turn shapes into SVG elements and page files and check geometry, paint, file names
 * and the ownership of record texts. The fixture sets up a simulated panel and installs its own
 * palette as the current one, so the colours expected in the output can be computed from the
 * palette's base. Most tests set a shape's record, let Element create and fill the SVG element,
 * then read single attributes through Number or the whole XML through Style. The page tests
 * instead push shapes into a list, write a file and read it back. The current palette is shared
 * state, so the destructor puts the environment's palette back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "ModelTestSupport.h"
#include "SVGColor.h"
#include "SVGElement.h"
#include "SVGNumber.h"
#include "XMLBuffer.h"
#include "testsupport/TempFolder.h"
#include "model/chunks/SVGDataChunkVector.h"
#include "model/pages/ShapeData.h"
#include "win32/memory.h"

namespace {

// Index i of every palette is the colour `base + i`; the 256-colour palette
// rounds colours down to a multiple of 0x10.
class ColourPalette : public model::PanelPalette {
public:
    LONG GetPaletteColor(int index, int kind) const override {
        // The 256-colour kind ignores base, so changing base in a test affects direct lookups but
        // not the rounded colours.
        if (kind == model::kPalette256Colours) return index * 0x10;
        return base + index;
    }
    int GetPaletteIndex(LONG colour, int kind) const override {
        // Integer division does the rounding: 0x123457 / 0x10 is index 0x12345, which
        // GetPaletteColor turns back into 0x123450.
        return kind == model::kPalette256Colours ? colour / 0x10 : colour - base;
    }
    LONG base = 0x123450;
};

// These are the attribute codes that Number passes to getAttributeValue. They have to match the
// element's own numbering, or the lookup finds another attribute or none.
constexpr unsigned kHeight = 3, kWidth = 4, kX1 = 7, kX2 = 8, kY1 = 9, kY2 = 10, kX = 11, kY = 12;
constexpr unsigned kCx = 13, kCy = 14, kRx = 16, kRy = 17;

// A 320 x 240 colour pixel panel on new firmware.
class SvgFileTest : public ::testing::Test {
protected:
    SvgFileTest() {
        env.panel.pixelAddressed = true;
        env.panel.colour = true;
        env.panel.colourBits = 4;
        // 40 columns of 8 pixels and 30 rows of 8 pixels give the 320 x 240 that the page file
        // test expects.
        env.panel.columns = 40;
        env.panel.rows = 30;
        env.panel.charWidth = 8;
        env.panel.charHeight = 8;
        env.panel.level = 600;
        model::SetCurrentPanelPalette(&palette);
    }
    // The destructor body runs before the members are destroyed, so the current palette stops
    // pointing at `palette` while that object still exists.
    ~SvgFileTest() override { model::SetCurrentPanelPalette(&env.palette); }

    // Creating and filling are separate steps, and attributes are read only after the fill. The
    // result can be null, so callers check it before dereferencing.
    static std::unique_ptr<SVGElement> Element(const CSVGDataChunk& shape) {
        std::unique_ptr<SVGElement> element(shape.CreateSvgElement());
        if (element) shape.FillSvgElement(*element);
        return element;
    }
    static float Number(SVGElement& element, unsigned code) {
        auto* number = dynamic_cast<SVGNumber*>(element.getAttributeValue(code));
        // A missing or non-numeric attribute gives -1, which no test expects, so the comparison
        // fails instead of a null pointer being followed.
        return number ? number->getRealValue() : -1.0f;
    }
    // The element's XML text (stroke, stroke width and fill are style properties).
    static std::string Style(SVGElement& element) {
        XMLBuffer buffer;
        element.getXML(&buffer);
        // The text may be null, and a std::string must not be built from a null pointer.
        return buffer.getText() ? buffer.getText() : "";
    }
    // The text a paint of the colour 0x00BBGGRR has.
    static std::string Rgb(uint32_t colour) {
        // Red is the lowest byte: 0x123450 becomes "rgb(80,52,18)".
        return "rgb(" + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
               std::to_string((colour >> 16) & 0xFF) + ")";
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ModelEnvironment env;
    ColourPalette palette;
};

TEST_F(SvgFileTest, RectangleLiesInsideItsStroke) {
    CRectData rect;
    rect.GetRecord()->gridCode = 3;
    rect.SetRect({10, 20, 40, 60});
    rect.GetRecord()->colour1 = 5;
    rect.SetRecordByte(SVG_FILL_COLOUR_OFFSET, 7);
    auto element = Element(rect);
    ASSERT_TRUE(element);
    // The stroke is 3 wide and centred on the outline, so each side moves in by 1.5: x is 10 + 1.5
    // and the width is 30 - 3 = 27. The painted area then spans exactly 10 to 40.
    EXPECT_FLOAT_EQ(Number(*element, kX), 11.5f);
    EXPECT_FLOAT_EQ(Number(*element, kY), 21.5f);
    EXPECT_FLOAT_EQ(Number(*element, kWidth), 27.0f);
    EXPECT_FLOAT_EQ(Number(*element, kHeight), 37.0f);
    const std::string style = Style(*element);
    EXPECT_NE(style.find("stroke:" + Rgb(palette.base + 5)), std::string::npos) << style;
    EXPECT_NE(style.find("stroke-width:3"), std::string::npos) << style;
    EXPECT_NE(style.find("fill:" + Rgb(palette.base + 7)), std::string::npos) << style;

    // The fill colour byte still holds 7 here; outline mode alone has to suppress the fill.
    rect.SetDrawMode(CHARSHAPE_MODE_OUTLINE);
    EXPECT_NE(Style(*Element(rect)).find("fill:none"), std::string::npos);
}

TEST_F(SvgFileTest, OvalIsCentredInItsRectangle) {
    COvalData oval;
    oval.SetRect({0, 0, 31, 21});
    auto element = Element(oval);
    ASSERT_TRUE(element);
    EXPECT_FLOAT_EQ(Number(*element, kCx), 15.5f);
    EXPECT_FLOAT_EQ(Number(*element, kCy), 10.5f);
    // The radii are half the size less 0.5, so 31 / 2 - 0.5 = 15 and 21 / 2 - 0.5 = 10, which
    // leaves room for half of a stroke one unit wide.
    EXPECT_FLOAT_EQ(Number(*element, kRx), 15.0f);
    EXPECT_FLOAT_EQ(Number(*element, kRy), 10.0f);
}

TEST_F(SvgFileTest, LineRunsFromItsStartCorner) {
    CLineData line;
    line.SetRect({10, 20, 50, 60});
    // With the start at the right, the line runs from the top right corner (50, 20) to the bottom
    // left corner (10, 60).
    line.startAtLeft = 0;
    auto element = Element(line);
    ASSERT_TRUE(element);
    EXPECT_EQ(Number(*element, kX1), 50.0f);
    EXPECT_EQ(Number(*element, kY1), 20.0f);
    EXPECT_EQ(Number(*element, kX2), 10.0f);
    EXPECT_EQ(Number(*element, kY2), 60.0f);
    EXPECT_NE(Style(*element).find("fill:none"), std::string::npos);
    EXPECT_NE(Style(*element).find("id=\"" + line.GetDefaultName() + "\""), std::string::npos);
}

TEST_F(SvgFileTest, PaintFollowsDisplayAndFirmware) {
    struct Case {
        const char* name;
        bool colour;
        int colourBits, level;
        LONG base;
        uint32_t stroke;
    };
    // On a monochrome panel only bit 0 of the palette colour decides between white and black.
    // Rounding through the 256-colour palette needs both 4 colour bits and a level of at most 550,
    // so 550 and 551 test the two sides of that limit.
    const Case cases[] = {
        {"monochrome, bit 0 set", false, 1, 600, 0x02FFFFFF, 0xFFFFFF},
        {"monochrome, bit 0 clear", false, 1, 600, 0x02FFFFFE, 0},
        {"old firmware reduces", true, 4, 550, 0x123457, 0x123450},
        {"newer firmware keeps", true, 4, 551, 0x123457, 0x123457},
        {"eight colours keep", true, 3, 550, 0x123457, 0x123457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.panel.colour = c.colour;
        env.panel.colourBits = c.colourBits;
        env.panel.level = c.level;
        palette.base = c.base;
        CLineData line;
        // Index 0 makes the palette colour equal to base, so each case chooses its input colour
        // through c.base.
        line.GetRecord()->colour1 = 0;
        line.SetRect({0, 0, 10, 10});
        EXPECT_NE(Style(*Element(line)).find("stroke:" + Rgb(c.stroke)), std::string::npos)
            << Style(*Element(line));
    }
}

TEST_F(SvgFileTest, PageFileHoldsTheExportedShapes) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "page1.svg").string();
    CSVGDataChunkVector list;
    auto* rect = new CRectData();
    rect->SetRect({10, 20, 40, 60});
    auto* cells = new CCharRectData();
    cells->SetRect({0, 0, 16, 16});
    list.push_back(rect);
    list.push_back(cells);

    // The result counts exported shapes: the rectangle goes into the file, the cell rectangle does
    // not.
    EXPECT_EQ(list.WriteSvgFile(path), 1u);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<rect"), std::string::npos);
    EXPECT_NE(text.find("width=\"320\""), std::string::npos);
    EXPECT_NE(text.find("height=\"240\""), std::string::npos);
    EXPECT_NE(text.find("Generated by Mirak Pavimo -->"), std::string::npos) << text;
    // An exported shape remembers the file name without its folder, while a shape that was left
    // out keeps an empty name.
    EXPECT_EQ(rect->GetSvgFileName(), "page1.svg");
    EXPECT_EQ(cells->GetSvgFileName(), "");
}

TEST_F(SvgFileTest, PageWithOnlyCellShapesWritesNoFile) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "page2.svg";
    CSVGDataChunkVector list;
    list.push_back(new CCharRectData());
    list.push_back(new CCharLineData());
    EXPECT_EQ(list.WriteSvgFile(path.string()), 0u);
    // With nothing to export, no empty file may be left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SvgFileTest, UnwritableFileIsReported) {
    CSVGDataChunkVector list;
    list.push_back(new COvalData());
    // A failed write returns 0, the same value as a page without exportable shapes, so the count
    // alone does not tell the two apart.
    EXPECT_EQ(list.WriteSvgFile("/nonexistent-folder/x/page.svg"), 0u);
}

TEST_F(SvgFileTest, RecordTextsAreOwnedByEachCopy) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    {
        // The inner scope destroys both ovals before the blocks are counted again.
        COvalData oval;
        oval.SetSvgFileName("page3.svg");
        COvalData copy(oval);
        // Renaming the original after the copy shows that the two do not share one text block.
        oval.SetSvgFileName("other.svg");
        EXPECT_EQ(copy.GetSvgFileName(), "page3.svg");

        std::array<BYTE, SVG_RECORD_SIZE> image{};
        oval.StoreObjectRecord(image, nullptr, 1);
        const auto* stored = reinterpret_cast<const sSVGRECORD*>(image.data());
        EXPECT_EQ(model::RecordText(stored->svgFile), "other.svg");
        EXPECT_EQ(model::RecordText(stored->name), oval.GetDefaultName());
        // The stored image is a plain byte array with text blocks of its own. Nothing frees them
        // when the array goes away, so they are released here or the final count would be too
        // high.
        model::ReleaseShapeRecordTexts(image);
    }
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

}  // namespace
