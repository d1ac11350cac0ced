// DOMNode: the base of every node of the tree. A node owns its child and
// attribute lists and every node in them; destroying a document destroys the
// whole tree.
#pragma once

#include "msvg_export.h"
#include "DOMNodeList.h"
#include "TString.h"

class XMLBuffer;

class MSVG_EXPORT DOMNode {
public:
    DOMNode();
    DOMNode(const DOMNode&) = delete;
    DOMNode& operator=(const DOMNode&) = delete;
    virtual ~DOMNode();

    virtual TString getName() const;
    virtual TString getStringValue() const;
    virtual void setStringValue(const char* text);
    // Makes this node the parent of node and appends it; returns node.
    virtual DOMNode* appendChild(DOMNode* node);
    virtual int hasChildNodes() const;
    virtual DOMNode* appendAttribute(DOMNode* node);
    virtual int hasAttributes() const;
    // Nodes are never copied: always null.
    virtual DOMNode* cloneNode(int deep) const;
    // Writes the children, an empty line between each two; returns 1.
    virtual int getXML(XMLBuffer* buffer);

    DOMNode* getParentNode() const { return parent_; }
    void setParentNode(DOMNode* parent) { parent_ = parent; }
    DOMNodeList* getChildNodes() const { return children_; }
    DOMNamedNodeMap* getAttributes() const { return attributes_; }
    DOMNode* getPreviousSibling() const { return previous_; }
    DOMNode* getNextSibling() const { return next_; }
    void setName(const char* name);

private:
    friend class DOMNodeList;

    DOMNode* parent_ = nullptr;
    DOMNodeList* children_;
    DOMNamedNodeMap* attributes_;
    DOMNode* previous_ = nullptr;
    DOMNode* next_ = nullptr;
    TString name_;
    TString value_;
};
