// A whole XML document as a tree of elements whose entries keep document
// order: attributes, child elements, texts and verbatim ("clear") sections
// (comments, CDATA, the document type). Read by expat; the symbol file
// imports of the soft-PLC families walk it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace softplc {

enum class XmlEntryKind { Attribute = 1, Element = 2, Text = 3, Clear = 4 };

struct XmlElement;

struct XmlAttribute {
    std::string name;
    std::string value;
};

// A comment, CDATA section or document type, with the marks around it.
struct XmlClear {
    std::string content;
    const char* open;
    const char* close;
};

struct XmlEntry {
    XmlEntryKind kind;
    std::size_t index;  // into the element's list of that kind
};

struct XmlElement {
    std::string name;      // empty for the root
    bool declaration = false;  // a processing instruction
    XmlElement* parent = nullptr;
    std::vector<XmlEntry> entries;
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::vector<std::string> texts;  // without leading and trailing blanks
    std::vector<XmlClear> clears;

    // The attribute with exactly this name; null when there is none.
    const XmlAttribute* attribute(const char* attributeName) const;
    // The first element named exactly `elementName` in depth-first document
    // order below this one; null when there is none.
    const XmlElement* find(const char* elementName) const;
};

// Error codes of a parse.
enum XmlError : int {
    kXmlNoError = 0,
    kXmlNoData = 1,
    kXmlMissingStartTagName = 3,
    kXmlMissingEndTagName = 4,
    kXmlUnmatchedQuote = 5,
    kXmlUnmatchedEndTag = 6,
    kXmlUnexpectedToken = 7,
    kXmlInvalidTag = 8,
    kXmlNoElements = 9,
};

struct XmlParseResult {
    int error = kXmlNoError;
    long line = 0;    // counted from 1
    long column = 0;  // counted from 1
};

// Elements may nest this deep; a document nested deeper is refused.
inline constexpr int kXmlMaxDepth = 64;

// The document's tree: a nameless root whose children are the top-level
// elements; null with the error's code, line and column when the text is no
// well-formed document (one that ends inside an element included). A UTF-8
// byte-order mark before the document is passed over.
std::unique_ptr<XmlElement> ParseXmlText(const char* text, std::size_t length, XmlParseResult& result);

}  // namespace softplc
