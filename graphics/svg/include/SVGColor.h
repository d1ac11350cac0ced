// SVGColor and SVGPaint: a colour 0x00BBGGRR (red in the low byte) beside the
// text it was given.
#pragma once

#include <cstdint>

#include "msvg_export.h"
#include "SVGData.h"

class MSVG_EXPORT SVGColor : public SVGData {
public:
    SVGColor() = default;
    SVGColor(const SVGColor& other) = default;
    SVGColor& operator=(const SVGColor& other) = default;
    ~SVGColor() override;

    SVGColor* Clone() const override;
    // Keeps the text; a text with "(" also sets the colour from the three numbers
    // after it ("rgb(255,0,0)" is red). "none" or "#ff0000" leave the colour as it was.
    void setStringValue(const char* text) override;
    // Stores the colour and sets the text to "rgb(r,g,b)".
    virtual void setRGBValue(uint32_t colour);
    virtual uint32_t getRGBValue() const;

    SVGColor& operator=(const uint32_t& colour);

private:
    uint32_t colour_ = 0;
};

class MSVG_EXPORT SVGPaint : public SVGColor {
public:
    SVGPaint() = default;
    SVGPaint(const SVGPaint& other) = default;
    SVGPaint& operator=(const SVGPaint& other) = default;
    ~SVGPaint() override;

    SVGPaint* Clone() const override;
    SVGPaint& operator=(uint32_t colour);
};
