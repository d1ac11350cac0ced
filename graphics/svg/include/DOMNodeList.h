// The lists a node keeps: its child nodes and its attributes.
#pragma once

#include "msvg_export.h"

class DOMNode;

// A list that only grows: an appended node goes after the last one. It does not
// own its nodes; the node that holds the list does.
class MSVG_EXPORT DOMNodeList {
public:
    DOMNodeList() = default;
    DOMNodeList(const DOMNodeList&) = delete;
    DOMNodeList& operator=(const DOMNodeList&) = delete;
    virtual ~DOMNodeList();

    DOMNode* getFirst() const { return first_; }
    DOMNode* getLast() const { return last_; }
    int getLength() const { return count_; }

    // Links the node after the last one and counts it.
    void append(DOMNode* node);
    // Forgets every node without touching them; their new owner takes them.
    void release();

private:
    DOMNode* first_ = nullptr;
    DOMNode* last_ = nullptr;
    int count_ = 0;
};

// A node's attributes, in the order in which they were appended.
class DOMNamedNodeMap : public DOMNodeList {
public:
    ~DOMNamedNodeMap() override;
};
