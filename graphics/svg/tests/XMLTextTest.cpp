/*
 * Compares the exact text that nodes and the buffer produce, covering layout, escaping, wrapping
 * and growth. Text from xmlOf has bare line feeds as the buffer holds them, while savedBytes goes
 * through a file and shows a carriage return before each. The buffer tests trace its column and
 * capacity, which the node tests depend on for their line breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "DOMCommentNode.h"
#include "DOMDocNode.h"
#include "DOMDocument.h"
#include "DOMElement.h"
#include "SvgTestFiles.h"
#include "XMLBuffer.h"

namespace {

using svgtest::savedBytes;
using svgtest::xmlOf;

const std::string kDeclaration = "<?xml version = \"1.0\" standalone = \"no\" ?>";

TEST(XMLTextTest, ANewDocumentIsItsDeclarationWithoutALineEnd) {
    DOMDocument document;
    EXPECT_EQ(savedBytes(document), kDeclaration);
    EXPECT_EQ(kDeclaration.size(), 42u);
}

TEST(XMLTextTest, ElementsCommentsAndTheirLayout) {
    DOMDocument single;
    single.appendChild(new DOMElement("a"));
    EXPECT_EQ(savedBytes(single), kDeclaration + "\r\n\r\n<a />");

    DOMDocument nested;
    // appendChild returns the node it added, so the second call puts b inside a and not beside it.
    nested.appendChild(new DOMElement("a"))->appendChild(new DOMElement("b"));
    EXPECT_EQ(savedBytes(nested), kDeclaration + "\r\n\r\n<a >\r\n\r\n\t<b />\r\n\r\n</a>");

    DOMCommentNode comment;
    comment.setComment("x");
    EXPECT_EQ(xmlOf(comment), "<!--  x -->");

    DOMDocNode declaration;
    // The version is given in hundredths, so 250 is written as 2.5.
    declaration.setVersion(250);
    declaration.setStandAlone(1);
    EXPECT_EQ(xmlOf(declaration), "<?xml version = \"2.5\" standalone = \"yes\" ?>");
}

TEST(XMLTextTest, AttributesOfAPlainElement) {
    DOMElement element("e");
    // A name loses all its blanks, a value only those at its ends. An empty value is still
    // written, with its quotes.
    element.setAttribute(" a b ", " 1 2\t");
    element.setAttribute("c", "");
    EXPECT_EQ(xmlOf(element), "<e ab = \"1 2\" c = \"\" />");
}

TEST(XMLTextTest, UnsupportedNodeOperationsLeaveTheNodeAsItWas) {
    DOMElement element("e");
    element.setAttribute("k", "v");
    // The lookup by name answers an empty text although k is set, the removal keeps the attribute,
    // and cloning gives null. Callers cannot count on these operations.
    EXPECT_STREQ(element.getAttribute("k"), "");
    element.removeAttribute("k");
    EXPECT_EQ(element.getAttributes()->getLength(), 1);
    EXPECT_EQ(element.cloneNode(1), nullptr);
}

// Markup characters in values and "--" in comments would otherwise break the file.
TEST(XMLTextTest, ValuesAndCommentsAreEscaped) {
    DOMElement element("e");
    element.setAttribute("v", "a&b<c>\"d\"");
    EXPECT_EQ(xmlOf(element), "<e v = \"a&amp;b&lt;c&gt;&quot;d&quot;\" />");
    DOMCommentNode comment;
    comment.setComment("a--b---c");
    EXPECT_EQ(xmlOf(comment), "<!--  a- -b- - -c -->");
}

TEST(XMLTextTest, LongTextsStartANewLineOneTabDeeper) {
    DOMElement outer("outer");
    auto* inner = new DOMElement("inner");
    outer.appendChild(inner);
    // With its name, equals sign and quotes the attribute takes at least 89 characters, and 20 +
    // 89 is past 100.
    const std::string value(80, 'v');
    inner->setAttribute("first", "1");
    inner->setAttribute("long", value.c_str());
    // At level 1: tab, "<inner", space, `first = "1" ` end at column 20; the long
    // attribute would end past 100, so it goes to a new line with two tabs.
    EXPECT_EQ(xmlOf(outer), "<outer >\n\n\t<inner first = \"1\" \n\t\tlong = \"" + value + "\" />\n\n</outer>");
}

TEST(XMLTextTest, ShortTextsNeverWrap) {
    XMLBuffer buffer;
    const std::string filler(99, 'f');
    // 99 characters fit below the wrap column of 100. The two of "/>" then take the column to 101
    // without a break. The four of "abcd" are long enough to wrap, so they follow a line feed and
    // a tab and end at column 1 + 4 = 5.
    buffer.append(filler.c_str());
    buffer.append("/>");
    EXPECT_EQ(std::string(buffer.getText()), filler + "/>");
    buffer.append("abcd");
    EXPECT_EQ(std::string(buffer.getText()), filler + "/>\n\tabcd");
    EXPECT_EQ(buffer.getColumn(), 5);
}

TEST(XMLTextTest, TheBufferGrowsToTheNextMultipleOf1024) {
    XMLBuffer buffer;
    // No block exists until the first append, so readers of the text must expect null.
    EXPECT_EQ(buffer.getText(), nullptr);
    buffer.append("ab");
    EXPECT_EQ(buffer.getCapacity(), 1024);
    EXPECT_EQ(buffer.getGrowthCount(), 1);
    // A text longer than the wrap column always starts a new line (line feed, tab).
    buffer.append(std::string(3000, 'x').c_str());
    // 2 + 1 + 1 + 3000 = 3004 bytes, and 3004 / 1024 + 1 = 3 steps give 3072. The growth count is
    // this number of steps, not the number of times the buffer grew.
    EXPECT_EQ(buffer.getLength(), 3004);
    EXPECT_EQ(buffer.getCapacity(), 3072);
    EXPECT_EQ(buffer.getGrowthCount(), 3);

    XMLBuffer exact;
    exact.append(std::string(1022, 'x').c_str());  // with its line feed and tab: 1024 bytes
    EXPECT_EQ(exact.getLength(), 1024);
    // Needing exactly 1024 bytes already moves to the next step, and a zero still follows the
    // text.
    EXPECT_EQ(exact.getCapacity(), 2048);
    EXPECT_EQ(exact.getText()[exact.getLength()], '\0');
}

TEST(XMLTextTest, SaveReportsAFileThatCannotBeWritten) {
    DOMDocument document;
    testsupport::TempFolder folder;
    EXPECT_EQ(document.save((folder.path() / "missing" / "out.svg").string().c_str()), 0u);
    // This device opens normally but refuses every write for lack of space, so save has to notice
    // failed writes and not just a failed open.
    EXPECT_EQ(document.save("/dev/full"), 0u);
}

// A tree deeper than a small call stack could follow is written and destroyed.
TEST(XMLTextTest, DeepTreesAreWrittenAndDestroyedWithoutRecursion) {
    svgtest::runOnSmallStack([] {
        DOMElement root("r");
        DOMNode* node = &root;
        // Each level is indented one tab more, so the written text grows roughly with the square
        // of the depth; 3000 levels already make millions of tabs.
        for (int level = 0; level < 3000; ++level) node = node->appendChild(new DOMElement("g"));
        const std::string text = xmlOf(root);
        EXPECT_EQ(text.substr(0, 11), "<r >\n\n\t<g >");
        EXPECT_EQ(text.substr(text.size() - 4), "</r>");
    });
    svgtest::runOnSmallStack([] {
        auto* document = new DOMDocument;
        DOMNode* node = document;
        // Nothing is written here, so the tree can be far deeper: 200000 levels leave little more
        // than one byte of stack each. The delete stands inside the work so that it runs on that
        // stack.
        for (int level = 0; level < 200000; ++level) node = node->appendChild(new DOMElement("g"));
        delete document;
    });
}

} // namespace
