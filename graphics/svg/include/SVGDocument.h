// SVGDocument: a document whose second child, after the XML declaration, is its svg root.
#pragma once

#include "msvg_export.h"
#include "DOMDocument.h"
#include "SVGElement.h"

class MSVG_EXPORT SVGDocument : public DOMDocument {
public:
    SVGDocument();
    ~SVGDocument() override;

    virtual SVGSVGElement* getRootElement();

private:
    SVGSVGElement* root_;  // owned as a child
};
