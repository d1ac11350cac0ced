// DOMDocument: the root of a tree. A new document already holds its XML
// declaration (version "1.0", standalone "no").
#pragma once

#include "msvg_export.h"
#include "DOMNode.h"

class MSVG_EXPORT DOMDocument : public DOMNode {
public:
    DOMDocument();
    ~DOMDocument() override;

    virtual DOMNode* getRootNode();

    // Writes the tree as XML text, each line feed stored as CR LF, no final line end.
    // 0 when the file cannot be created or written, else 1.
    unsigned int save(const char* path);
    // Reads a file whole and hands it to loadBuffer; 0 when it cannot be read or parsed.
    int load(const char* path);
    // Parses size bytes of XML text and appends what it builds to this document.
    // 0 for a null text or text that is not well formed (what was built before the
    // error stays), else 1.
    int loadBuffer(const char* text, int size);
};
