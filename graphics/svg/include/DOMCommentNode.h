// DOMCommentNode: a comment; its text is the node's string value.
#pragma once

#include "msvg_export.h"
#include "DOMNode.h"

class MSVG_EXPORT DOMCommentNode : public DOMNode {
public:
    DOMCommentNode() = default;
    ~DOMCommentNode() override;

    void setComment(const char* text) { setStringValue(text); }
    int getXML(XMLBuffer* buffer) override;
};
