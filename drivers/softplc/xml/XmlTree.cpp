// The tree builder over the expat reader.
#include "XmlTree.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <expat.h>

#include "XMLParser.h"

namespace softplc {

// Turns the parser's events into a tree of XmlElement nodes and finds attributes and elements in
// it by exact name. ParseXmlText feeds the text to a TreeBuilder, whose handlers append to the
// element current_ points at: a start tag moves it down to the new child, an end tag back to the
// parent. Character data gathers in pending_ and is flushed before other content is added or an
// element closes, which keeps the entries in document order.
const XmlAttribute* XmlElement::attribute(const char* attributeName) const {
    for (const XmlAttribute& a : attributes)
        if (a.name == attributeName) return &a;
    return nullptr;
}

// A child is tested before its own descendants, and those before the next child: in
// <a><x/></a><x/> the search for x gives the one inside a. The element itself is not tested.
const XmlElement* XmlElement::find(const char* elementName) const {
    for (const auto& child : children) {
        if (child->name == elementName) return child.get();
        if (const XmlElement* found = child->find(elementName)) return found;
    }
    return nullptr;
}

namespace {

constexpr const char* kBlanks = " \t\r\n";

class TreeBuilder : public XMLParser {
public:
    // root_ is declared before current_ and so is already built when its pointer is taken.
    TreeBuilder() : root_(std::make_unique<XmlElement>()), current_(root_.get()) { askForMarkupEvents(); }

    void startElement(const char* name, const char** attributes) override {
        // Text ahead of the tag belongs to the enclosing element, so it must be stored before
        // current_ moves.
        flushText();
        // With 64 elements open the next one is refused. The flag lets ParseXmlText tell this stop
        // from an error in the text.
        if (depth_ >= kXmlMaxDepth) {
            tooDeep_ = true;
            stop();
            return;
        }
        ++depth_;
        elements_ = true;
        XmlElement* child = addChild(name);
        // Names and values alternate up to a null pointer, as in "id", "7", null.
        for (const char** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
            // The entry goes first, so that the list's size is still the index the new attribute
            // will get; the other lists are filled the same way.
            child->entries.push_back({XmlEntryKind::Attribute, child->attributes.size()});
            child->attributes.push_back({a[0], a[1] != nullptr ? a[1] : ""});
        }
        current_ = child;
    }
    void endElement(const char*) override {
        flushText();
        // Only the root has no parent, so current_ never becomes null.
        if (current_->parent != nullptr) current_ = current_->parent;
        --depth_;
    }
    void characterData(const char* text, int length) override {
        // expat may deliver one run of text in several calls, hence the appending.
        if (!inCdata_) pending_.append(text, static_cast<std::size_t>(length));
        else cdata_.append(text, static_cast<std::size_t>(length));
    }
    void processingInstruction(const char* target, const char* data) override {
        flushText();
        // current_ stays where it is, because no end event follows a processing instruction.
        XmlElement* pi = addChild(target);
        pi->declaration = true;
        if (data != nullptr && data[0] != '\0') {
            pi->entries.push_back({XmlEntryKind::Text, 0});
            pi->texts.emplace_back(data);
        }
    }
    void comment(const char* data) override { addClear(data, "<!--", "-->"); }
    void startCdataSection() override {
        // Keeps the order around the section: a<![CDATA[b]]>c becomes the text a, the clear
        // section b and the text c.
        flushText();
        inCdata_ = true;
        cdata_.clear();
    }
    void endCdataSection() override {
        inCdata_ = false;
        addClear(cdata_.c_str(), "<![CDATA[", "]]>");
    }
    void startDoctypeDecl(const char* name, const char*, const char*, int) override {
        addClear(name != nullptr ? name : "", "<!DOCTYPE", ">");
    }

    // Leaves the builder without a tree, so this has to be its last use.
    std::unique_ptr<XmlElement> take() { return std::move(root_); }
    bool tooDeep() const { return tooDeep_; }
    bool sawElements() const { return elements_; }

private:
    XmlElement* addChild(const char* name) {
        auto child = std::make_unique<XmlElement>();
        child->name = name != nullptr ? name : "";
        child->parent = current_;
        current_->entries.push_back({XmlEntryKind::Element, current_->children.size()});
        current_->children.push_back(std::move(child));
        // The pointer stays valid when the list grows, since the list moves only the owning
        // pointers and not the elements.
        return current_->children.back().get();
    }
    void addClear(const char* content, const char* open, const char* close) {
        flushText();
        current_->entries.push_back({XmlEntryKind::Clear, current_->clears.size()});
        current_->clears.push_back({content, open, close});
    }
    void flushText() {
        // Blanks between tags leave no entry. Otherwise only the ends are trimmed: "  a b "
        // becomes "a b".
        const std::size_t first = pending_.find_first_not_of(kBlanks);
        if (first != std::string::npos) {
            const std::size_t last = pending_.find_last_not_of(kBlanks);
            current_->entries.push_back({XmlEntryKind::Text, current_->texts.size()});
            current_->texts.push_back(pending_.substr(first, last - first + 1));
        }
        pending_.clear();
    }

    std::unique_ptr<XmlElement> root_;
    XmlElement* current_;
    std::string pending_, cdata_;
    bool inCdata_ = false;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool elements_ = false;
};

// expat's error as one of the codes the imports report.
int errorOf(int expatError, bool sawElements) {
    switch (expatError) {
    case XML_ERROR_NO_ELEMENTS:
        // The text ended before the element that was open was closed.
        return sawElements ? kXmlUnmatchedEndTag : kXmlNoElements;
    case XML_ERROR_TAG_MISMATCH:
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return kXmlUnmatchedEndTag;
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR: return kXmlUnmatchedQuote;
    case XML_ERROR_INVALID_TOKEN:
    case XML_ERROR_UNDEFINED_ENTITY:
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_BAD_CHAR_REF:
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return kXmlInvalidTag;
    default: return kXmlUnexpectedToken;
    }
}

}  // namespace

std::unique_ptr<XmlElement> ParseXmlText(const char* text, std::size_t length, XmlParseResult& result) {
    result = {};
    // Symbol files written on Windows often begin with a UTF-8 byte-order mark.
    if (text != nullptr && length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    // Tested after the mark is removed, so a text of nothing but the mark counts as no data.
    if (text == nullptr || length == 0) {
        result.error = kXmlNoData;
        return nullptr;
    }
    TreeBuilder builder;
    // expat takes an int length: a text beyond it is read in pieces.
    bool ok = true;
    std::size_t at = 0;
    do {
        // Only the piece that reaches the end is passed as final; expat would report an earlier
        // one as a document cut short.
        const std::size_t piece = std::min<std::size_t>(length - at, INT_MAX / 2);
        ok = builder.parse(text + at, static_cast<int>(piece), at + piece == length ? 1 : 0) != 0;
        at += piece;
    } while (ok && at < length);
    if (ok) return builder.take();
    // The depth flag is asked first, because expat's own code would only say that parsing was
    // stopped.
    result.error = builder.tooDeep() ? kXmlUnexpectedToken : errorOf(builder.errorCode(), builder.sawElements());
    result.line = builder.errorLine();
    // expat counts columns from 0 but lines from 1, so only the column is raised.
    result.column = builder.errorColumn() + 1;
    return nullptr;
}

}  // namespace softplc
