// SVGElement: an element known by its element code, whose attributes are
// SVG attributes set and read by attribute code.
#pragma once

#include <cstdint>

#include "msvg_export.h"
#include "DOMElement.h"
#include "SVGAttr.h"

class MSVG_EXPORT SVGElement : public DOMElement {
public:
    SVGElement() = default;
    // Takes the element table's name for the code.
    explicit SVGElement(unsigned int code);
    ~SVGElement() override;

    // Only attributes with a class in the attribute table are made.
    DOMAttr* createAttribute(const char* name, const char* value) override;

    // The value object of the element's own attribute with the code, or null.
    virtual SVGData* getAttributeValue(unsigned int code);
    // Stores the number as an SVGNumber in the attribute with the code.
    virtual void setAttributeValue(unsigned int code, double value);
    virtual void setAttributeValue(unsigned int code, float value);
    virtual void setAttributeValue(unsigned int code, int value);
    // Stores a clone of the value in the attribute with the code.
    virtual void setAttributeValue(unsigned int code, const SVGData& value);
    virtual void setAttributeString(unsigned int code, const char* text);

    // A new attribute of the table's class for the code (null for a code without one).
    static SVGAttr* createSVGAttribute(unsigned int code);
    // The same for a name, given the value text; null when no attribute is made.
    static SVGAttr* createSVGAttribute(const char* name, const char* value);

    using DOMElement::getAttribute;
    // The first attribute with the code in the element's own list (never inside the style), or null.
    SVGAttr* getAttribute(unsigned int code) const;
    // Appends a property to the style attribute, making the style attribute first if need be.
    SVGAttr* appendStyle(SVGAttr* attr);
    // 1 when the element has a style attribute with at least one property.
    int hasStyles() const;

    unsigned int getCode() const { return code_; }

private:
    // The attribute with the code, found or made and placed; null when none can be made.
    SVGAttr* attributeForCode(unsigned int code);
    SVGAttr* styleAttribute() const;

    uint32_t code_ = 0;
};

class MSVG_EXPORT SVGSVGElement : public SVGElement {
public:
    SVGSVGElement();
    ~SVGSVGElement() override;
};

class MSVG_EXPORT SVGGElement : public SVGElement {
public:
    SVGGElement();
    ~SVGGElement() override;
};

class MSVG_EXPORT SVGLineElement : public SVGElement {
public:
    SVGLineElement();
    ~SVGLineElement() override;
};

class MSVG_EXPORT SVGRectElement : public SVGElement {
public:
    SVGRectElement();
    ~SVGRectElement() override;
};

class MSVG_EXPORT SVGEllipseElement : public SVGElement {
public:
    SVGEllipseElement();
    ~SVGEllipseElement() override;
};
