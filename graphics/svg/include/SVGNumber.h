// SVGNumber and the number kinds SVGLength and SVGCoord: a 32-bit float whose
// text is the number through "%g" in the C locale.
#pragma once

#include "msvg_export.h"
#include "SVGData.h"

class MSVG_EXPORT SVGNumber : public SVGData {
public:
    SVGNumber() = default;
    SVGNumber(int value);
    SVGNumber(float value);
    SVGNumber(double value);
    SVGNumber(const SVGNumber& other) = default;
    SVGNumber& operator=(const SVGNumber& other) = default;
    ~SVGNumber() override;

    SVGNumber* Clone() const override;
    // Reads the number with the C library's decimal conversion; the stored text stays as it was.
    void setStringValue(const char* text) override;
    TString getStringValue() const override;
    virtual void setIntValue(int value);
    // Truncated toward zero; a number outside the int range gives the nearest end, not-a-number 0.
    virtual int getIntValue() const;
    virtual void setRealValue(float value);

    float getRealValue() const { return value_; }

    SVGNumber& operator=(int value);
    SVGNumber& operator=(unsigned int value);
    SVGNumber& operator=(long value);
    SVGNumber& operator=(unsigned long value);
    SVGNumber& operator=(float value);
    SVGNumber& operator=(double value);
    SVGNumber& operator+=(float value);
    SVGNumber& operator-=(float value);

private:
    float value_ = 0.0f;
};

class MSVG_EXPORT SVGLength : public SVGNumber {
public:
    using SVGNumber::SVGNumber;
    using SVGNumber::operator=;
    SVGLength() = default;
    SVGLength(const SVGLength& other) = default;
    SVGLength& operator=(const SVGLength& other) = default;
    ~SVGLength() override;

    SVGLength* Clone() const override;
};

class SVGCoord : public SVGNumber {
public:
    using SVGNumber::SVGNumber;
    using SVGNumber::operator=;
    SVGCoord() = default;
    SVGCoord(const SVGCoord& other) = default;
    SVGCoord& operator=(const SVGCoord& other) = default;
    ~SVGCoord() override;

    SVGCoord* Clone() const override;
};
