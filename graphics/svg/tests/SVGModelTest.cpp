/*
 * Checks the SVG model by setting values through numeric codes, names or texts and reading them
 * back as text, as numbers or as written XML. Attribute codes and element codes are separate
 * ranges: 11 is the attribute x but the element ellipse. Style properties such as 22, fill, do not
 * become attributes of their own but items of one style attribute.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DOMCommentNode.h"
#include "SVGDocument.h"
#include "SVGElement.h"
#include "SVGTables.h"
#include "SvgTestFiles.h"

namespace {

using svgtest::xmlOf;

TEST(SVGModelTest, TheExportSampleSavesAsItsSevenLines) {
    SVGDocument document;
    SVGSVGElement* root = document.getRootElement();
    root->setAttributeValue(4, SVGLength(320));
    root->setAttributeValue(3, SVGLength(240));
    auto* rect = new SVGRectElement;
    root->appendChild(rect);
    rect->setAttributeValue(11, SVGLength(10));
    rect->setAttributeValue(12, SVGLength(10));
    rect->setAttributeValue(4, SVGLength(100));
    rect->setAttributeValue(3, SVGLength(50));
    SVGPaint black;
    black.setRGBValue(0);
    // Codes 23, 24 and 22 become the style items stroke, stroke-width and fill, in the order they
    // are set here and not in code order.
    rect->setAttributeValue(23, black);
    rect->setAttributeValue(24, SVGLength(1));
    rect->setAttributeString(22, "none");

    const std::string expected =
        "<?xml version = \"1.0\" standalone = \"no\" ?>\r\n"
        "\r\n"
        "<svg width=\"320\" height=\"240\" >\r\n"
        "\r\n"
        "\t<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" style=\"stroke:rgb(0,0,0);stroke-width:1;fill:none\" />\r\n"
        "\r\n"
        "</svg>";
    EXPECT_EQ(svgtest::savedBytes(document), expected);
    // The size counts six line ends of two bytes each; with bare line feeds it would be 183.
    EXPECT_EQ(expected.size(), 189u);
}

TEST(SVGModelTest, StyleTextKeepsOnlyWellFormedKnownItems) {
    SVGStyleAttr style(5);
    style.setStringValue("fill:none;;stroke : rgb(1,2,3) ;bogus:1;fill");
    // Of the five pieces between semicolons, the empty one, the unknown name and the one without a
    // colon are dropped. Blanks around the stroke name and its value are trimmed.
    ASSERT_EQ(style.getAttributes()->getLength(), 2);
    EXPECT_STREQ(style.getStringValue(), "fill:none;stroke:rgb(1,2,3)");
    auto* stroke = dynamic_cast<SVGPaintAttr*>(style.getAttributes()->getLast());
    ASSERT_NE(stroke, nullptr);
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
    EXPECT_EQ(dynamic_cast<SVGColor*>(stroke->getValue())->getRGBValue(), 0x030201u);
    EXPECT_EQ(stroke->getParentNode(), &style);

    // A style nested in a style is skipped, so hostile text cannot nest without end.
    SVGStyleAttr nested(5);
    // The first semicolon ends the skipped item, so the fill:none inside it is lost as well and
    // only fill:red remains.
    nested.setStringValue("style:style:fill:none;fill:red");
    EXPECT_STREQ(nested.getStringValue(), "fill:red");
}

TEST(SVGModelTest, ColourTexts) {
    struct Case {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"rgb(1,2,3)", 0x030201u},  {"rgb(1, 2, 3)", 0x030201u}, {"rgb(256,-1,x)", 0x00FF00u},
        {"(7)", 0x000007u},         {"none", 0x123456u},         {"#ff0000", 0x123456u},
    };
    for (const auto& c : cases) {
        SVGColor colour;
        // The starting colour shows which texts are not read as a colour: "none" and "#ff0000"
        // leave it at 0x123456. Components keep their low byte, so 256 gives 0 and -1 gives 255,
        // while x gives 0. The text itself is kept in every case.
        colour.setRGBValue(0x123456u);
        colour.setStringValue(c.text);
        EXPECT_EQ(colour.getRGBValue(), c.colour) << c.text;
        EXPECT_STREQ(colour.getStringValue(), c.text);
    }
    SVGPaint paint;
    paint = 0x0000FFu;
    EXPECT_STREQ(paint.getStringValue(), "rgb(255,0,0)");
}

TEST(SVGModelTest, NumbersAndTheirTexts) {
    SVGElement element(3);
    element.setAttributeValue(7, 7);
    element.setAttributeValue(8, 2.75);
    element.setAttributeValue(9, -2.75f);
    EXPECT_STREQ(element.getAttribute(7u)->getStringValue(), "7");
    EXPECT_STREQ(element.getAttribute(8u)->getStringValue(), "2.75");
    auto* y1 = dynamic_cast<SVGNumber*>(element.getAttributeValue(9));
    ASSERT_NE(y1, nullptr);
    // The fraction is cut towards zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(y1->getIntValue(), -2);
    EXPECT_EQ(dynamic_cast<SVGNumber*>(element.getAttributeValue(8))->getIntValue(), 2);

    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"320", "320"}, {"0.5", "0.5"}, {"1234567", "1.23457e+06"}, {" 12px", "12"}, {"abc", "0"}};
    for (const auto& c : cases) {
        SVGLength length;
        length.setStringValue(c.text);
        EXPECT_STREQ(length.getStringValue(), c.shown) << c.text;
    }
    SVGNumber huge;
    huge.setStringValue("1e30");
    // A value beyond the int range stops at the largest int instead of overflowing.
    EXPECT_EQ(huge.getIntValue(), 2147483647);
}

TEST(SVGModelTest, AttributesWithoutAClassStoreNothing) {
    // Each code is tried with a number and with a text, since both setters must ignore it. Code 25
    // is a style property, so the style must stay absent too.
    for (unsigned int code : {6u, 19u, 25u}) {
        SVGElement element(4);
        element.setAttributeValue(code, 1);
        element.setAttributeString(code, "x");
        EXPECT_EQ(element.hasAttributes(), 0) << code;
        EXPECT_EQ(element.hasStyles(), 0) << code;
    }
    SVGElement element(4);
    element.setAttribute("transform", "rotate(1)");
    element.setAttribute("nonsense", "1");
    EXPECT_EQ(element.hasAttributes(), 0);
}

TEST(SVGModelTest, StylePropertiesGatherInTheStyleAttribute) {
    SVGElement element(4);
    element.setAttributeValue(11, 1);
    element.setAttributeString(22, "none");
    element.setAttributeValue(12, 2);
    element.setAttributeString(22, "red");
    // The fill lives inside the style attribute, so asking the element itself for code 22 finds
    // nothing.
    EXPECT_EQ(element.getAttributeValue(22), nullptr);
    EXPECT_EQ(element.hasStyles(), 1);
    // The style stands where the first property was set; the second fill is a second item.
    EXPECT_EQ(xmlOf(element), "<rect x=\"1\" style=\"fill:none;fill:red\" y=\"2\" />");
}

TEST(SVGModelTest, ValuesAreClonedNotShared) {
    SVGElement element(11);
    SVGLength length(5);
    element.setAttributeValue(15, length);
    // Changing the source after the call would show through if the element kept a reference to it.
    length = 9;
    EXPECT_STREQ(element.getAttribute(15u)->getStringValue(), "5");
    // Clone hands over a new object of the same type, which the caller has to delete.
    std::unique_ptr<SVGData> copy(element.getAttributeValue(15)->Clone());
    EXPECT_NE(dynamic_cast<SVGLength*>(copy.get()), nullptr);
    EXPECT_STREQ(copy->getStringValue(), "5");
    SVGLengthAttr width(4);
    EXPECT_EQ(width.getIntValue(), 0);
    width.setStringValue("12.9");
    EXPECT_EQ(width.getIntValue(), 12);
}

TEST(SVGModelTest, TablesAnswerByCodeAndName) {
    EXPECT_STREQ(svgElementName(11), "ellipse");
    EXPECT_EQ(svgElementCode("clipPath"), 10);
    // Names are matched with their case. An unknown name answers -1, an unknown code an empty
    // text.
    EXPECT_EQ(svgElementCode("clippath"), -1);
    EXPECT_STREQ(svgAttributeName(31), "fill-opacity");
    EXPECT_EQ(svgAttributeCode("stroke-width"), 24);
    EXPECT_STREQ(svgAttributeName(99), "");
    EXPECT_TRUE(svgIsStyleProperty(25));
    EXPECT_FALSE(svgIsStyleProperty(5));
    EXPECT_STREQ(SVGEllipseElement().getName(), "ellipse");
    SVGDocument document;
    // A new SVG document already holds two children, the declaration and then the root element.
    EXPECT_EQ(document.getChildNodes()->getLength(), 2);
    EXPECT_EQ(document.getChildNodes()->getLast(), document.getRootElement());
}

} // namespace
