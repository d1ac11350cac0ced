// DOMBuilder: a reader that builds elements with their attributes under a
// document. Only element starts and ends build nodes; text, comments,
// processing instructions and declarations are dropped.
#pragma once

#include "DOMDocument.h"
#include "DOMElement.h"
#include "XMLParser.h"

class DOMBuilder : public XMLParser {
public:
    explicit DOMBuilder(DOMDocument* document);
    ~DOMBuilder() override;

    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    // A new plain element with the name.
    virtual DOMElement* createElement(const char* name);

private:
    DOMDocument* document_;
    DOMNode* current_;
    int ownsDocument_ = 0;
};
