/*
 * Turns svg, g and rect tags into their own classes by table code; other names become plain
 * DOMElement nodes.
 */
#include "SVGBuilder.h"

#include "SVGElement.h"
#include "SVGTables.h"

SVGBuilder::SVGBuilder(DOMDocument* document) : DOMBuilder(document) {}

SVGBuilder::~SVGBuilder() = default;

DOMElement* SVGBuilder::createElement(const char* name) {
    switch (svgElementCode(name)) {
    case 1: return new SVGSVGElement;
    case 2: return new SVGGElement;
    case 4: return new SVGRectElement;
    default: return DOMBuilder::createElement(name);
    }
}
