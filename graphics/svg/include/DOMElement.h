// DOMElement: an element with attributes and child nodes.
#pragma once

#include "msvg_export.h"
#include "DOMAttr.h"
#include "DOMNode.h"

class MSVG_EXPORT DOMElement : public DOMNode {
public:
    DOMElement() = default;
    explicit DOMElement(const char* name);
    ~DOMElement() override;

    // Writes the element with its attributes and, indented one level deeper, its children.
    int getXML(XMLBuffer* buffer) override;

    // Always an empty text, whatever the name.
    virtual TString getAttribute(const char* name) const;
    // Appends what createAttribute makes of the two texts, when it makes anything.
    virtual void setAttribute(const char* name, const char* value);
    // Does nothing.
    virtual void removeAttribute(const char* name);
    virtual DOMAttr* createAttribute(const char* name, const char* value);

    // A new attribute; the name loses all white space, the value its leading and trailing white space.
    static DOMAttr* createDOMAttribute(const char* name, const char* value);

    // The id is kept, never written.
    void SetId(const char* id) { id_ = id; }

private:
    friend class ElementWriter;

    // "<name attributes" and "/>" or ">"; true when the children are to follow.
    bool writeStartTag(XMLBuffer* buffer);
    void writeEndTag(XMLBuffer* buffer);

    TString id_;
};
