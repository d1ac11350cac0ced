// DOMAttr: an attribute, a name and a string value.
#pragma once

#include "DOMNode.h"

class DOMAttr : public DOMNode {
public:
    DOMAttr() = default;
    ~DOMAttr() override;

    // name = "value" followed by a space; the value with its markup characters as entities.
    int getXML(XMLBuffer* buffer) override;
};
