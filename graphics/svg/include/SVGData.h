// SVGData: the typed value of an SVG attribute. The base keeps the value as a text.
#pragma once

#include "msvg_export.h"
#include "TString.h"

class MSVG_EXPORT SVGData {
public:
    SVGData() = default;
    SVGData(const SVGData& other) = default;
    SVGData& operator=(const SVGData& other) = default;
    virtual ~SVGData();

    // A new object of the same class with the same text and the same number or colour.
    virtual SVGData* Clone() const;
    virtual void setStringValue(const char* text);
    virtual TString getStringValue() const;

protected:
    TString text_;
};
