// XMLParser: one expat parser whose events become virtual operations that a
// derived reader overrides. XMLParser itself ignores every event.
//
// The parser reads no document type definition and no external entity; a file
// that names one is still read, as if it had none.
#pragma once

#include "xmlreader_export.h"

struct XML_ParserStruct;

class XMLREADER_EXPORT XMLParser {
public:
    XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;
    virtual ~XMLParser();

    // attributes: name and value pairs, ended by a null name.
    virtual void startElement(const char* name, const char** attributes);
    virtual void endElement(const char* name);
    virtual void characterData(const char* text, int length);
    virtual void processingInstruction(const char* target, const char* data);
    virtual void defaultData(const char* text, int length);
    // 1 lets parsing go on in a document that is not standalone and names an external subset.
    virtual int notStandalone();
    virtual void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId,
                                    const char* publicId, const char* notationName);
    virtual void notationDecl(const char* notationName, const char* base, const char* systemId,
                              const char* publicId);
    virtual void startNamespaceDecl(const char* prefix, const char* uri);
    virtual void endNamespaceDecl(const char* prefix);
    // Comments, CDATA sections and the document type declaration, reported
    // once a reader asks for them (askForMarkupEvents); until then their
    // markup goes to defaultData.
    virtual void comment(const char* data);
    virtual void startCdataSection();
    virtual void endCdataSection();
    virtual void startDoctypeDecl(const char* name, const char* systemId, const char* publicId,
                                  int hasInternalSubset);
    virtual void endDoctypeDecl();

    // Hands size bytes to the parser; last marks the end of the text. 1 when the text
    // so far is well formed, 0 when the parser stopped at an error.
    int parse(const char* text, int size, int last);

    // Where parsing stopped: expat's error code (0 for none), the line
    // counted from 1 and the column counted from 0.
    int errorCode() const;
    long errorLine() const;
    long errorColumn() const;

protected:
    // Reports comments, CDATA sections and the document type declaration
    // through their own events from now on.
    void askForMarkupEvents();
    // Stops parsing from inside an event: parse then answers 0.
    void stop();

private:
    XML_ParserStruct* parser_;
};
