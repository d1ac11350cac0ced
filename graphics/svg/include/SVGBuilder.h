// SVGBuilder: the reader's element factory. svg, g and rect become SVG elements
// (their attributes typed, their style split into properties); every other
// element stays a plain DOMElement that keeps all its attributes.
#pragma once

#include "DOMBuilder.h"

class SVGBuilder : public DOMBuilder {
public:
    explicit SVGBuilder(DOMDocument* document);
    ~SVGBuilder() override;

    DOMElement* createElement(const char* name) override;
};
