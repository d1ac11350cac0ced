/*
 * Builds a node tree from start and end tags: current_ is the open element, each start tag
 * descends into the new child and an end tag climbs back to the parent.
 */
#include "DOMBuilder.h"

DOMBuilder::DOMBuilder(DOMDocument* document) : document_(document), current_(document) {}

DOMBuilder::~DOMBuilder() {
    if (ownsDocument_ != 0) delete document_;
}

void DOMBuilder::startElement(const char* name, const char** attributes) {
    DOMElement* element = createElement(name);
    if (element == nullptr) return;
    // Names and values alternate and a null name ends the list, hence the step of two.
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        element->setAttribute(pair[0], pair[1]);
    }
    current_->appendChild(element);
    current_ = element;
}

void DOMBuilder::endElement(const char*) {
    if (current_ == document_) return;
    DOMNode* parent = current_->getParentNode();
    current_ = parent != nullptr ? parent : document_;
}

DOMElement* DOMBuilder::createElement(const char* name) {
    return new DOMElement(name);
}
