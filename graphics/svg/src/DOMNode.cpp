#include "DOMNode.h"

#include <algorithm>
#include <vector>

#include "XMLBuffer.h"

namespace {

// Moves the nodes of a list onto the stack of nodes still to destroy, so that
// they come off it from first to last, and empties the list.
void takeNodes(DOMNodeList& list, std::vector<DOMNode*>& pending) {
    const size_t at = pending.size();
    for (DOMNode* node = list.getFirst(); node != nullptr; node = node->getNextSibling()) pending.push_back(node);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
    list.release();
}

} // namespace

DOMNode::DOMNode() : children_(new DOMNodeList), attributes_(new DOMNamedNodeMap) {}

DOMNode::~DOMNode() {
    // The tree is taken apart with a stack of its own rather than by each node
    // destroying its children, so a deeply nested file cannot exhaust the call stack.
    std::vector<DOMNode*> pending;
    takeNodes(*attributes_, pending);
    takeNodes(*children_, pending);
    while (!pending.empty()) {
        DOMNode* node = pending.back();
        pending.pop_back();
        takeNodes(*node->attributes_, pending);
        takeNodes(*node->children_, pending);
        delete node;
    }
    delete children_;
    delete attributes_;
}

TString DOMNode::getName() const {
    return name_;
}

void DOMNode::setName(const char* name) {
    name_ = name;
}

TString DOMNode::getStringValue() const {
    return value_;
}

void DOMNode::setStringValue(const char* text) {
    value_ = text;
}

DOMNode* DOMNode::appendChild(DOMNode* node) {
    if (node == nullptr) return nullptr;
    node->setParentNode(this);
    children_->append(node);
    return node;
}

int DOMNode::hasChildNodes() const {
    return children_->getLength() != 0 ? 1 : 0;
}

DOMNode* DOMNode::appendAttribute(DOMNode* node) {
    if (node == nullptr) return nullptr;
    node->setParentNode(this);
    attributes_->append(node);
    return node;
}

int DOMNode::hasAttributes() const {
    return attributes_->getLength() != 0 ? 1 : 0;
}

DOMNode* DOMNode::cloneNode(int) const {
    return nullptr;
}

int DOMNode::getXML(XMLBuffer* buffer) {
    for (DOMNode* child = children_->getFirst(); child != nullptr; child = child->getNextSibling()) {
        if (child != children_->getFirst()) {
            buffer->newLine();
            buffer->newLine();
        }
        child->getXML(buffer);
    }
    return 1;
}
