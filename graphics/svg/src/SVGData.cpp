/*
 * Base value that keeps its text as given; Clone copies it.
 */
#include "SVGData.h"

SVGData::~SVGData() = default;

SVGData* SVGData::Clone() const {
    return new SVGData(*this);
}

void SVGData::setStringValue(const char* text) {
    text_ = text;
}

TString SVGData::getStringValue() const {
    return text_;
}
