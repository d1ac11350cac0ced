/*
 * Writes an attribute as name = "value", with the value escaped and a space after it.
 */
#include "DOMAttr.h"

#include "XMLBuffer.h"
#include "XMLEscape.h"

DOMAttr::~DOMAttr() = default;

int DOMAttr::getXML(XMLBuffer* buffer) {
    TString text;
    text.Format("%s = \"%s\" ", getName().GetString(), msvg::escapeValue(getStringValue()).c_str());
    buffer->append(text);
    return 1;
}
