/*
 * Maps numeric attribute codes to attribute objects and keeps them on the element. The setters go
 * through attributeForCode, which reuses an attribute found on the element or creates one, placing
 * style properties such as fill inside the style attribute and the rest directly on the element.
 * Attributes named in markup come through createAttribute instead and are not moved into the
 * style.
 */
#include "SVGElement.h"

#include "SVGTables.h"

namespace {

constexpr unsigned int kStyleCode = 5;

} // namespace

SVGElement::SVGElement(unsigned int code) : code_(code) {
    setName(svgElementName(code));
}

SVGElement::~SVGElement() = default;

DOMAttr* SVGElement::createAttribute(const char* name, const char* value) {
    return createSVGAttribute(name, value);
}

// The class chosen here decides how the text is parsed. Table codes without a case, such as 18 for
// d, give null, and callers must allow for that.
SVGAttr* SVGElement::createSVGAttribute(unsigned int code) {
    SVGAttr* attr = nullptr;
    switch (code) {
    case 2: attr = new SVGIdAttr; break;
    case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12:
    case 13: case 14: case 15: case 16: case 17: case 24:
        attr = new SVGLengthAttr(code);
        break;
    case kStyleCode: attr = new SVGStyleAttr(code); break;
    case 22: case 23: attr = new SVGPaintAttr(code); break;
    case 31: attr = new SVGNumberAttr(code); break;
    default: return nullptr;
    }
    attr->setIsStyle(svgIsStyleProperty(code) ? 1 : 0);
    return attr;
}

// Needs no element, so SVGStyleAttr uses it for its properties as well; ownership of the result
// passes to the caller.
SVGAttr* SVGElement::createSVGAttribute(const char* name, const char* value) {
    const int code = svgAttributeCode(name);
    if (code < 0) return nullptr;
    SVGAttr* attr = createSVGAttribute(static_cast<unsigned int>(code));
    if (attr != nullptr) attr->setStringValue(value);
    return attr;
}

SVGAttr* SVGElement::getAttribute(unsigned int code) const {
    for (DOMNode* node = getAttributes()->getFirst(); node != nullptr; node = node->getNextSibling()) {
        auto* attr = dynamic_cast<SVGAttr*>(node);
        if (attr != nullptr && attr->getCode() == code) return attr;
    }
    return nullptr;
}

// The returned object still belongs to the attribute, and a later setValue deletes it. Null when
// the attribute is absent or holds plain text alone, as id does.
SVGData* SVGElement::getAttributeValue(unsigned int code) {
    SVGAttr* attr = getAttribute(code);
    return attr != nullptr ? attr->getValue() : nullptr;
}

SVGAttr* SVGElement::attributeForCode(unsigned int code) {
    // A fill written as a plain attribute is found here and updated in place.
    if (SVGAttr* found = getAttribute(code)) return found;
    SVGAttr* attr = createSVGAttribute(code);
    if (attr == nullptr) return nullptr;
    if (attr->isStyle() != 0) return appendStyle(attr);
    appendAttribute(attr);
    return attr;
}

void SVGElement::setAttributeValue(unsigned int code, const SVGData& value) {
    if (SVGAttr* attr = attributeForCode(code)) attr->setValue(value);
}

void SVGElement::setAttributeValue(unsigned int code, double value) {
    // The temporary number lives until the call returns, and setValue keeps a clone of it.
    setAttributeValue(code, static_cast<const SVGData&>(SVGNumber(value)));
}

void SVGElement::setAttributeValue(unsigned int code, float value) {
    setAttributeValue(code, static_cast<const SVGData&>(SVGNumber(value)));
}

void SVGElement::setAttributeValue(unsigned int code, int value) {
    setAttributeValue(code, static_cast<const SVGData&>(SVGNumber(value)));
}

void SVGElement::setAttributeString(unsigned int code, const char* text) {
    if (SVGAttr* attr = attributeForCode(code)) attr->setStringValue(text);
}

SVGAttr* SVGElement::styleAttribute() const {
    return getAttribute(kStyleCode);
}

SVGAttr* SVGElement::appendStyle(SVGAttr* attr) {
    SVGAttr* style = styleAttribute();
    if (style == nullptr) {
        style = createSVGAttribute(kStyleCode);
        appendAttribute(style);
    }
    style->appendAttribute(attr);
    return attr;
}

int SVGElement::hasStyles() const {
    const SVGAttr* style = styleAttribute();
    // An empty style attribute counts as having none.
    return (style != nullptr && style->hasAttributes() != 0) ? 1 : 0;
}

// The codes passed here must match svgElementTable, from which the tag name is taken.
SVGSVGElement::SVGSVGElement() : SVGElement(1) {}
SVGSVGElement::~SVGSVGElement() = default;
SVGGElement::SVGGElement() : SVGElement(2) {}
SVGGElement::~SVGGElement() = default;
SVGLineElement::SVGLineElement() : SVGElement(3) {}
SVGLineElement::~SVGLineElement() = default;
SVGRectElement::SVGRectElement() : SVGElement(4) {}
SVGRectElement::~SVGRectElement() = default;
SVGEllipseElement::SVGEllipseElement() : SVGElement(11) {}
SVGEllipseElement::~SVGEllipseElement() = default;
