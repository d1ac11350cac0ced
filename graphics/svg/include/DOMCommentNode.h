// DOMCommentNode: a comment; its text is the node's string value.
#pragma once

#include "DOMNode.h"

class DOMCommentNode : public DOMNode {
public:
    DOMCommentNode() = default;
    ~DOMCommentNode() override;

    void setComment(const char* text) { setStringValue(text); }
    int getXML(XMLBuffer* buffer) override;
};
