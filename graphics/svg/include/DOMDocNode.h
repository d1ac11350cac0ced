// DOMDocNode: the XML declaration, named "xml", with the declaration's
// pseudo-attributes as its attributes.
#pragma once

#include "msvg_export.h"
#include "DOMNode.h"

class MSVG_EXPORT DOMDocNode : public DOMNode {
public:
    DOMDocNode();
    ~DOMDocNode() override;

    // Appends version = hundredths / 100 with one decimal (100 gives "1.0").
    void setVersion(int hundredths);
    // Appends standalone = "yes" for a non-zero flag, else "no".
    void setStandAlone(int flag);
    int getXML(XMLBuffer* buffer) override;
};
