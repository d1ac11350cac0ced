/*
 * Models the XML declaration as a node whose attributes are written between the question marks in
 * the order they were added.
 */
#include "DOMDocNode.h"

#include "DOMAttr.h"
#include "XMLBuffer.h"

namespace {

DOMAttr* newAttr(const char* name, const char* value) {
    auto* attr = new DOMAttr;
    attr->setName(name);
    attr->setStringValue(value);
    return attr;
}

} // namespace

DOMDocNode::DOMDocNode() {
    setName("xml");
}

DOMDocNode::~DOMDocNode() = default;

void DOMDocNode::setVersion(int hundredths) {
    TString version;
    // 100 hundredths become 100 / 100.0 = 1.0, written as "1.0".
    version.Format("%2.1f", hundredths / 100.0);
    appendAttribute(newAttr("version", version));
}

// XML wants version before standalone, so setVersion has to be called first.
void DOMDocNode::setStandAlone(int flag) {
    appendAttribute(newAttr("standalone", flag != 0 ? "yes" : "no"));
}

int DOMDocNode::getXML(XMLBuffer* buffer) {
    TString open("<?");
    open += getName();
    buffer->append(open);
    buffer->appendChar(' ');
    for (DOMNode* attr = getAttributes()->getFirst(); attr != nullptr; attr = attr->getNextSibling()) {
        attr->getXML(buffer);
    }
    buffer->append("?>");
    return 1;
}
