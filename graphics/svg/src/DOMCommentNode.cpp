/*
 * Writes a comment node as XML, passing its text through escapeComment because XML forbids double
 * hyphens inside a comment.
 */
#include "DOMCommentNode.h"

#include "XMLBuffer.h"
#include "XMLEscape.h"

DOMCommentNode::~DOMCommentNode() = default;

int DOMCommentNode::getXML(XMLBuffer* buffer) {
    buffer->append("<!-- ");
    buffer->appendChar(' ');
    buffer->append(msvg::escapeComment(getStringValue()).c_str());
    buffer->appendChar(' ');
    buffer->append("-->");
    return 1;
}
