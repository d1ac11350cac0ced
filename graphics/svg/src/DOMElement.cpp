/*
 * Writes elements as XML and creates their plain attributes. getXML hands the subtree to
 * ElementWriter, which calls writeStartTag and writeEndTag around the children. setAttribute goes
 * through createAttribute, so that a subclass can supply its own attribute type or drop the
 * attribute by returning null.
 */
#include "DOMElement.h"

#include <string>
#include <vector>

#include "XMLBuffer.h"

namespace {

bool isSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Removes white space everywhere, not just at the ends: " stroke width" becomes "strokewidth".
// Null gives an empty text.
std::string withoutSpace(const char* text) {
    std::string result;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (!isSpace(*p)) result += *p;
    }
    return result;
}

std::string trimmed(const char* text) {
    std::string result(text == nullptr ? "" : text);
    const size_t first = result.find_first_not_of(" \t\n\v\f\r");
    // Text of nothing but white space has no first character to keep; without this check npos
    // would reach substr, which throws.
    if (first == std::string::npos) return {};
    const size_t last = result.find_last_not_of(" \t\n\v\f\r");
    return result.substr(first, last - first + 1);
}

} // namespace

// Writes an element subtree with a stack of its own instead of one call per
// level, so a deeply nested tree cannot exhaust the call stack. Child elements
// are written here; every other child writes itself through its getXML.
class ElementWriter {
public:
    static void write(DOMElement* root, XMLBuffer* buffer) {
        // One open element and the child to write next; the bottom entry is the root.
        struct Level {
            DOMElement* element;
            DOMNode* next;
        };
        std::vector<Level> open;
        // An element without children closes itself in its start tag, so it is not pushed and gets
        // no end tag.
        if (root->writeStartTag(buffer)) open.push_back({root, root->getChildNodes()->getFirst()});
        while (!open.empty()) {
            Level& level = open.back();
            if (level.next == nullptr) {
                level.element->writeEndTag(buffer);
                open.pop_back();
                continue;
            }
            DOMNode* child = level.next;
            // The step to the sibling must come before the push below, which may move the vector's
            // storage and leave level dangling.
            level.next = child->getNextSibling();
            buffer->newLine();
            buffer->newLine();
            buffer->writeIndent();
            if (auto* element = dynamic_cast<DOMElement*>(child)) {
                if (element->writeStartTag(buffer)) open.push_back({element, element->getChildNodes()->getFirst()});
            } else {
                child->getXML(buffer);
            }
        }
    }
};

DOMElement::DOMElement(const char* name) {
    setName(name);
}

DOMElement::~DOMElement() = default;

int DOMElement::getXML(XMLBuffer* buffer) {
    ElementWriter::write(this, buffer);
    return 1;
}

bool DOMElement::writeStartTag(XMLBuffer* buffer) {
    // "<" and the name go in as one text, so that a wrap can never come between them.
    const std::string open = std::string("<") + getName().GetString();
    buffer->append(open.c_str());
    buffer->appendChar(' ');
    for (DOMNode* attr = getAttributes()->getFirst(); attr != nullptr; attr = attr->getNextSibling()) {
        attr->getXML(buffer);
    }
    if (hasChildNodes() == 0) {
        buffer->append("/>");
        return false;
    }
    buffer->append(">");
    // Paired with the outdent in writeEndTag, which runs just for the elements that return true
    // here.
    buffer->indent();
    return true;
}

void DOMElement::writeEndTag(XMLBuffer* buffer) {
    buffer->newLine();
    buffer->newLine();
    buffer->outdent();
    const std::string close = std::string("</") + getName().GetString() + ">";
    buffer->append(close.c_str());
}

TString DOMElement::getAttribute(const char*) const {
    return TString();
}

void DOMElement::setAttribute(const char* name, const char* value) {
    if (DOMAttr* attr = createAttribute(name, value)) appendAttribute(attr);
}

void DOMElement::removeAttribute(const char*) {}

DOMAttr* DOMElement::createAttribute(const char* name, const char* value) {
    return createDOMAttribute(name, value);
}

DOMAttr* DOMElement::createDOMAttribute(const char* name, const char* value) {
    // The caller takes ownership; setAttribute passes it on to the element's attribute list.
    auto* attr = new DOMAttr;
    attr->setName(withoutSpace(name).c_str());
    attr->setStringValue(trimmed(value).c_str());
    return attr;
}
