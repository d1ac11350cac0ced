/*
 * Adds an svg root after the declaration; the tree owns it.
 */
#include "SVGDocument.h"

SVGDocument::SVGDocument() : root_(new SVGSVGElement) {
    appendChild(root_);
}

SVGDocument::~SVGDocument() = default;

SVGSVGElement* SVGDocument::getRootElement() {
    return root_;
}
