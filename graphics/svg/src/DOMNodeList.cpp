/*
 * Links nodes through their own previous_ and next_ fields, so a node fits in one list at a time;
 * release forgets them without deleting.
 */
#include "DOMNodeList.h"

#include "DOMNode.h"

DOMNodeList::~DOMNodeList() = default;

void DOMNodeList::append(DOMNode* node) {
    node->previous_ = last_;
    node->next_ = nullptr;
    if (last_ != nullptr) {
        last_->next_ = node;
    } else {
        first_ = node;
    }
    last_ = node;
    ++count_;
}

void DOMNodeList::release() {
    first_ = nullptr;
    last_ = nullptr;
    count_ = 0;
}

DOMNamedNodeMap::~DOMNamedNodeMap() = default;
