/*
 * Feeds XML to the document loader and to a bare parser, and checks the tree or the events that
 * come out. Tree tests parse from memory through load and compare either single nodes or the text
 * from treeOf; others go through files in a temporary folder. The parser tests use EventLog, which
 * joins its callbacks into strings so that their order can be compared in one step.
 */
#include <gtest/gtest.h>

#include <string>

#include "DOMDocument.h"
#include "DOMElement.h"
#include "SVGDocument.h"
#include "SVGElement.h"
#include "SvgTestFiles.h"
#include "XMLParser.h"

namespace {

// Answers 1 for success and 0 for an error; after an error the document can still be examined.
int load(DOMDocument& document, const std::string& text) {
    return document.loadBuffer(text.data(), static_cast<int>(text.size()));
}

// The loaded tree as the document writes it, without its declaration.
std::string treeOf(DOMDocument& document) {
    // The first child is the declaration, so the root is the node after it. A document with
    // nothing else gives an empty text.
    DOMNode* root = document.getChildNodes()->getFirst()->getNextSibling();
    return root != nullptr ? svgtest::xmlOf(*root) : std::string();
}

TEST(XMLReaderTest, SvgElementsAreTypedAndOthersKeepEveryAttribute) {
    DOMDocument document;
    ASSERT_EQ(load(document,
                   "<svg width='320'><rect x=' 10 ' transform='rotate(5)' style='fill:none;stroke:rgb(1,2,3)'/>"
                   "<line x1='1' points='1 2' font-family='Sans Serif'/></svg>"),
              1);
    auto* svg = dynamic_cast<SVGSVGElement*>(document.getChildNodes()->getLast());
    ASSERT_NE(svg, nullptr);
    auto* rect = dynamic_cast<SVGRectElement*>(svg->getChildNodes()->getFirst());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getAttributes()->getLength(), 2);  // x and style; transform has no class
    auto* x = dynamic_cast<SVGLength*>(rect->getAttributeValue(11));
    ASSERT_NE(x, nullptr);
    // The blanks around the 10 in the file do not disturb the number.
    EXPECT_EQ(x->getIntValue(), 10);
    EXPECT_EQ(rect->hasStyles(), 1);
    EXPECT_STREQ(rect->getAttribute(5u)->getStringValue(), "fill:none;stroke:rgb(1,2,3)");

    DOMNode* line = rect->getNextSibling();
    // The line element gets no SVG type here. It therefore keeps points and font-family, and
    // writes its attributes with blanks around the equals sign, which typed elements do not.
    EXPECT_EQ(dynamic_cast<SVGElement*>(line), nullptr);
    EXPECT_EQ(svgtest::xmlOf(*line), "<line x1 = \"1\" points = \"1 2\" font-family = \"Sans Serif\" />");
}

TEST(XMLReaderTest, LineEndsTextAndCommentsDoNotChangeTheTree) {
    const std::string lf = "<?xml version='1.0'?>\n<!-- note -->\n<svg>\n <g id='a'>text</g>\n</svg>\n";
    std::string crlf;
    // Each line feed becomes a carriage return and line feed, so the two inputs differ in nothing
    // but their line ends.
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    DOMDocument fromLf;
    DOMDocument fromCrLf;
    ASSERT_EQ(load(fromLf, lf), 1);
    ASSERT_EQ(load(fromCrLf, crlf), 1);
    // The comment and the text inside g leave no nodes, so g has no children and closes itself.
    EXPECT_EQ(treeOf(fromLf), "<svg >\n\n\t<g id=\"a\" />\n\n</svg>");
    EXPECT_EQ(treeOf(fromCrLf), treeOf(fromLf));
    EXPECT_EQ(fromLf.getChildNodes()->getLength(), 2);  // the declaration and svg
}

TEST(XMLReaderTest, MalformedTextReportsAnErrorAndKeepsWhatWasBuilt) {
    DOMDocument document;
    // g and rect are complete before the broken tag is reached, so both stay in the tree although
    // the load reports 0.
    EXPECT_EQ(load(document, "<svg><g/><rect x='1'/><oops</svg>"), 0);
    DOMNode* svg = document.getChildNodes()->getLast();
    ASSERT_EQ(svg->getChildNodes()->getLength(), 2);
    EXPECT_STREQ(svg->getChildNodes()->getLast()->getName(), "rect");

    DOMDocument empty;
    // Null data, a negative length and an empty text all fail, and the document keeps just its
    // declaration.
    EXPECT_EQ(empty.loadBuffer(nullptr, 4), 0);
    EXPECT_EQ(empty.loadBuffer("<a/>", -1), 0);
    EXPECT_EQ(load(empty, ""), 0);
    EXPECT_EQ(empty.getChildNodes()->getLength(), 1);
}

// A file that names an external document type definition loads; the definition
// is never read, and neither is an external entity.
TEST(XMLReaderTest, ExternalDefinitionsAreNeverRead) {
    testsupport::TempFolder folder;
    // The file really exists, so its content would show up in the tree if the entity were read.
    const auto secret = folder.write("secret.txt", "hidden");
    DOMDocument document;
    // The named definition does not exist, so a loader that insisted on opening it could not
    // succeed.
    const std::string text = "<?xml version='1.0' standalone='no'?>\n"
                             "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' '" + (folder.path() / "missing.dtd").string() +
                             "'>\n<svg><g/></svg>";
    EXPECT_EQ(load(document, text), 1);
    EXPECT_EQ(treeOf(document), "<svg >\n\n\t<g />\n\n</svg>");

    DOMDocument withEntity;
    const std::string entity = "<!DOCTYPE svg [<!ENTITY e SYSTEM '" + secret.string() + "'>]><svg><line x='&e;'/></svg>";
    // The result is left unchecked on purpose: the load may succeed or fail, as long as the file's
    // content stays out of the tree.
    load(withEntity, entity);
    EXPECT_EQ(treeOf(withEntity).find("hidden"), std::string::npos);
}

TEST(XMLReaderTest, EntityExpansionStaysWithinTheParserLimits) {
    // Ten references per level multiply the 32 characters of a0 by ten each time, so a11 would
    // stand for 32 * 10^11 characters from a very short input. The parser has to stop and report
    // an error instead of expanding it.
    std::string text = "<!DOCTYPE svg [<!ENTITY a0 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>";
    for (int i = 1; i < 12; ++i) {
        const std::string previous = "&a" + std::to_string(i - 1) + ";";
        std::string body;
        for (int k = 0; k < 10; ++k) body += previous;
        text += "<!ENTITY a" + std::to_string(i) + " '" + body + "'>";
    }
    text += "]><svg><line x='&a11;'/></svg>";
    DOMDocument document;
    EXPECT_EQ(load(document, text), 0);
}

TEST(XMLReaderTest, MarkupCharactersInValuesSurviveSaveAndLoad) {
    DOMDocument written;
    auto* element = new DOMElement("text");
    // The value holds all four characters that are written as entities, so saving must escape them
    // and loading must turn them back.
    element->setAttribute("body", "a & b < c > \"d\"");
    written.appendChild(element);
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "v.svg").string();
    ASSERT_EQ(written.save(path.c_str()), 1u);

    DOMDocument read;
    ASSERT_EQ(read.load(path.c_str()), 1);
    // The loaded document has its own declaration, then the file's children.
    EXPECT_STREQ(read.getChildNodes()->getLast()->getAttributes()->getFirst()->getStringValue(), "a & b < c > \"d\"");
}

TEST(XMLReaderTest, LoadReportsAFileThatCannotBeRead) {
    DOMDocument document;
    testsupport::TempFolder folder;
    EXPECT_EQ(document.load((folder.path() / "none.svg").string().c_str()), 0);
    // A folder is a path that exists but cannot be read as a file, and must fail like a missing
    // one.
    EXPECT_EQ(document.load(folder.path().string().c_str()), 0);
}

TEST(XMLReaderTest, DeeplyNestedFilesLoadAndGo) {
    constexpr int kDepth = 100000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<g>";
    for (int i = 0; i < kDepth; ++i) text += "</g>";
    // 256 KB for 100000 levels leaves under three bytes per level, so one call per level cannot
    // fit. The document lives inside the work, so its destruction runs on the small stack too.
    svgtest::runOnSmallStack([&] {
        SVGDocument document;
        EXPECT_EQ(load(document, text), 1);
        int depth = 0;
        // Walks down by first children in a loop, since a recursive count would itself run out of
        // stack.
        for (DOMNode* node = document.getChildNodes()->getLast(); node != nullptr; node = node->getChildNodes()->getFirst()) ++depth;
        EXPECT_EQ(depth, kDepth);
    });
}

} // namespace

namespace {

// Records what reaches a reader: the default text, and the markup events
// once it asks for them.
class EventLog : public XMLParser {
public:
    // The choice is made before parsing starts, so it covers the whole input.
    explicit EventLog(bool named) {
        if (named) askForMarkupEvents();
    }
    // The length decides how much is taken, so the text need not end with a zero.
    void defaultData(const char* text, int length) override { defaults.append(text, static_cast<std::size_t>(length)); }
    void comment(const char* data) override { events += "comment:" + std::string(data) + ";"; }
    void startCdataSection() override { events += "cdata("; }
    void endCdataSection() override { events += ");"; }
    // Appending joins the text again if it arrives in several pieces.
    void characterData(const char* text, int length) override {
        events.append(text, static_cast<std::size_t>(length));
    }
    void startDoctypeDecl(const char* name, const char*, const char*, int) override {
        events += "doctype:" + std::string(name) + ";";
    }
    std::string events, defaults;
};

}  // namespace

TEST(XMLReaderTest, CommentsCdataAndDoctypeReachAReaderThatAsksForThem) {
    const std::string text = "<!DOCTYPE a><a><!--note--><![CDATA[x<y]]></a>";
    EventLog plain(false), named(true);
    ASSERT_EQ(plain.parse(text.data(), static_cast<int>(text.size()), 1), 1);
    ASSERT_EQ(named.parse(text.data(), static_cast<int>(text.size()), 1), 1);
    // A reader that does not ask keeps receiving their markup as before.
    EXPECT_NE(plain.defaults.find("<!--note-->"), std::string::npos) << plain.defaults;
    EXPECT_NE(plain.defaults.find("<![CDATA["), std::string::npos) << plain.defaults;
    EXPECT_NE(plain.defaults.find("<!DOCTYPE"), std::string::npos) << plain.defaults;
    // The content of a CDATA section arrives as character data for both readers; only the marks
    // around it depend on asking.
    EXPECT_EQ(plain.events, "x<y");
    EXPECT_EQ(named.events, "doctype:a;comment:note;cdata(x<y);");
    EXPECT_EQ(named.defaults.find("<!--"), std::string::npos);
}

TEST(XMLReaderTest, AnErrorTellsItsLineAndColumn) {
    const std::string text = "<a>\n  <b></c>\n</a>";
    EventLog reader(true);
    EXPECT_EQ(reader.parse(text.data(), static_cast<int>(text.size()), 1), 0);
    EXPECT_NE(reader.errorCode(), 0);
    // Lines count from one. Counting columns from zero, column 7 is the name in the closing tag
    // that does not match.
    EXPECT_EQ(reader.errorLine(), 2);
    EXPECT_EQ(reader.errorColumn(), 7);
}
