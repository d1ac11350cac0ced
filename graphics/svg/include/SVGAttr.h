// SVGAttr: an SVG attribute known by its code, with a typed value object.
// Style properties (fill, stroke, ...) are SVGAttr objects in the property list
// of the element's SVGStyleAttr rather than in the element's own attributes.
#pragma once

#include <cstdint>

#include "msvg_export.h"
#include "DOMAttr.h"
#include "SVGColor.h"
#include "SVGNumber.h"

class MSVG_EXPORT SVGAttr : public DOMAttr {
public:
    SVGAttr() = default;
    // Takes the attribute table's name for the code.
    explicit SVGAttr(unsigned int code);
    ~SVGAttr() override;

    // The value object's text when there is one, else the attribute's own text.
    TString getStringValue() const override;
    void setStringValue(const char* text) override;
    // name="text" followed by a space.
    int getXML(XMLBuffer* buffer) override;

    unsigned int getCode() const { return code_; }
    SVGData* getValue() const { return value_; }
    int isStyle() const { return isStyle_; }
    void setIsStyle(int flag) { isStyle_ = flag; }
    // Destroys the held value object and keeps a clone of the given one.
    void setValue(const SVGData& value);

protected:
    // Takes ownership of the attribute's first value object.
    void adoptValue(SVGData* value) { value_ = value; }

private:
    unsigned int code_ = 0;
    SVGData* value_ = nullptr;
    int32_t isStyle_ = 0;
};

class SVGIdAttr : public SVGAttr {
public:
    SVGIdAttr();
    ~SVGIdAttr() override;
};

class SVGNumberAttr : public SVGAttr {
public:
    explicit SVGNumberAttr(unsigned int code);
    ~SVGNumberAttr() override;
    int getIntValue() const;
};

class MSVG_EXPORT SVGLengthAttr : public SVGAttr {
public:
    explicit SVGLengthAttr(unsigned int code);
    ~SVGLengthAttr() override;
    int getIntValue() const;
};

class SVGColorAttr : public SVGAttr {
public:
    explicit SVGColorAttr(unsigned int code);
    ~SVGColorAttr() override;
    uint32_t getRGBValue() const;
};

class MSVG_EXPORT SVGPaintAttr : public SVGAttr {
public:
    explicit SVGPaintAttr(unsigned int code);
    ~SVGPaintAttr() override;
};

// The style attribute: its text is its properties as "name:text" items joined by ";".
class MSVG_EXPORT SVGStyleAttr : public SVGAttr {
public:
    explicit SVGStyleAttr(unsigned int code);
    ~SVGStyleAttr() override;

    TString getStringValue() const override;
    // Appends a property for each "name:value" item whose name has an attribute class.
    void setStringValue(const char* text) override;
};
