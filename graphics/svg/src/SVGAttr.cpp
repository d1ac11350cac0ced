/*
 * Implements attributes that may keep their value as a typed object instead of plain text. Where
 * value_ is set, the text goes through it both ways, so a length is parsed on the way in and
 * formatted on the way out; without one, as for SVGIdAttr, the text stays in DOMAttr. SVGStyleAttr
 * splits a style into properties kept in its own attribute list and joins them again on reading.
 */
#include "SVGAttr.h"

#include <string>

#include "SVGElement.h"
#include "SVGTables.h"
#include "XMLBuffer.h"
#include "XMLEscape.h"

namespace {

// Must equal the code of "style" in svgAttributeTable.
constexpr int kStyleCode = 5;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\n\v\f\r");
    return text.substr(first, last - first + 1);
}

// The int of a number value; 0 when the value is missing or no number.
int intOf(const SVGData* value) {
    // setValue accepts any SVGData, so the type has to be checked at run time.
    const auto* number = dynamic_cast<const SVGNumber*>(value);
    return number != nullptr ? number->getIntValue() : 0;
}

} // namespace

SVGAttr::SVGAttr(unsigned int code) : code_(code) {
    setName(svgAttributeName(code));
}

SVGAttr::~SVGAttr() {
    delete value_;
}

TString SVGAttr::getStringValue() const {
    return value_ != nullptr ? value_->getStringValue() : DOMAttr::getStringValue();
}

void SVGAttr::setStringValue(const char* text) {
    if (value_ != nullptr) {
        value_->setStringValue(text);
    } else {
        DOMAttr::setStringValue(text);
    }
}

int SVGAttr::getXML(XMLBuffer* buffer) {
    TString text;
    text.Format("%s=\"%s\" ", getName().GetString(), msvg::escapeValue(getStringValue()).c_str());
    buffer->append(text);
    return 1;
}

void SVGAttr::setValue(const SVGData& value) {
    // Cloning before the delete lets value be the very object this attribute already holds.
    SVGData* copy = value.Clone();
    delete value_;
    value_ = copy;
}

SVGIdAttr::SVGIdAttr() : SVGAttr(2) {}
SVGIdAttr::~SVGIdAttr() = default;

SVGNumberAttr::SVGNumberAttr(unsigned int code) : SVGAttr(code) {
    // With a value in place from the start, setStringValue parses a number rather than storing
    // text.
    adoptValue(new SVGNumber);
}
SVGNumberAttr::~SVGNumberAttr() = default;

int SVGNumberAttr::getIntValue() const {
    return intOf(getValue());
}

SVGLengthAttr::SVGLengthAttr(unsigned int code) : SVGAttr(code) {
    adoptValue(new SVGLength);
}
SVGLengthAttr::~SVGLengthAttr() = default;

int SVGLengthAttr::getIntValue() const {
    return intOf(getValue());
}

SVGColorAttr::SVGColorAttr(unsigned int code) : SVGAttr(code) {
    adoptValue(new SVGColor);
}
SVGColorAttr::~SVGColorAttr() = default;

uint32_t SVGColorAttr::getRGBValue() const {
    const auto* colour = dynamic_cast<const SVGColor*>(getValue());
    return colour != nullptr ? colour->getRGBValue() : 0;
}

SVGPaintAttr::SVGPaintAttr(unsigned int code) : SVGAttr(code) {
    adoptValue(new SVGPaint);
}
SVGPaintAttr::~SVGPaintAttr() = default;

SVGStyleAttr::SVGStyleAttr(unsigned int code) : SVGAttr(code) {}
SVGStyleAttr::~SVGStyleAttr() = default;

TString SVGStyleAttr::getStringValue() const {
    TString text;
    for (DOMNode* property = getAttributes()->getFirst(); property != nullptr; property = property->getNextSibling()) {
        TString item;
        item.Format("%s:%s", property->getName().GetString(), property->getStringValue().GetString());
        if (!text.IsEmpty()) text += ";";
        text += item;
    }
    return text;
}

// Parses "fill:red; stroke : blue" into fill with red and stroke with blue; getStringValue then
// gives "fill:red;stroke:blue".
void SVGStyleAttr::setStringValue(const char* text) {
    const std::string style(text == nullptr ? "" : text);
    size_t start = 0;
    while (start <= style.size()) {
        size_t end = style.find(';', start);
        if (end == std::string::npos) end = style.size();
        const std::string item = style.substr(start, end - start);
        // After the last item start becomes size + 1, which ends the loop.
        start = end + 1;
        // Just the first colon splits name from value, so a value may contain colons.
        const size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = trimmed(item.substr(0, colon));
        const std::string value = trimmed(item.substr(colon + 1));
        // A style inside a style would nest without end on hostile text; it is skipped.
        const int code = svgAttributeCode(name.c_str());
        // Unknown names give -1 and are dropped.
        if (code < 0 || code == kStyleCode) continue;
        // Known names without an attribute class, such as font-size, come back null and are
        // dropped too.
        if (SVGAttr* property = SVGElement::createSVGAttribute(name.c_str(), value.c_str())) appendAttribute(property);
    }
}
