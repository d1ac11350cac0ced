/*
 * Connects expat's C callbacks to the virtual operations of XMLParser. The constructor gives expat
 * the object as user data and registers one free function per event; each of these turns the user
 * data back into the object and calls the matching operation, so an override in a derived reader
 * is reached from within parse. If expat could not create its parser, parser_ stays null and the
 * methods that use it check for that first.
 */
#include "XMLParser.h"

#include <expat.h>

namespace {

// The cast has to name the type that was handed to XML_SetUserData, which is XMLParser and not the
// derived reader. The virtual call then finds the override.
XMLParser* self(void* userData) {
    return static_cast<XMLParser*>(userData);
}

void onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    self(userData)->startElement(name, attributes);
}

void onEndElement(void* userData, const XML_Char* name) {
    self(userData)->endElement(name);
}

// The text is not null-terminated, so length is the only bound. Expat may deliver one run of text
// in several calls, and a reader has to join them.
void onCharacterData(void* userData, const XML_Char* text, int length) {
    self(userData)->characterData(text, length);
}

void onProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
    self(userData)->processingInstruction(target, data);
}

void onDefault(void* userData, const XML_Char* text, int length) {
    self(userData)->defaultData(text, length);
}

// The result goes back to expat, where 0 ends parsing with an error.
int onNotStandalone(void* userData) {
    return self(userData)->notStandalone();
}

void onUnparsedEntityDecl(void* userData, const XML_Char* entityName, const XML_Char* base,
                          const XML_Char* systemId, const XML_Char* publicId, const XML_Char* notationName) {
    self(userData)->unparsedEntityDecl(entityName, base, systemId, publicId, notationName);
}

void onNotationDecl(void* userData, const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                    const XML_Char* publicId) {
    self(userData)->notationDecl(notationName, base, systemId, publicId);
}

void onStartNamespaceDecl(void* userData, const XML_Char* prefix, const XML_Char* uri) {
    self(userData)->startNamespaceDecl(prefix, uri);
}

void onEndNamespaceDecl(void* userData, const XML_Char* prefix) {
    self(userData)->endNamespaceDecl(prefix);
}

void onComment(void* userData, const XML_Char* data) {
    self(userData)->comment(data);
}

void onStartCdata(void* userData) {
    self(userData)->startCdataSection();
}

void onEndCdata(void* userData) {
    self(userData)->endCdataSection();
}

void onStartDoctype(void* userData, const XML_Char* name, const XML_Char* systemId, const XML_Char* publicId,
                    int hasInternalSubset) {
    self(userData)->startDoctypeDecl(name, systemId, publicId, hasInternalSubset);
}

void onEndDoctype(void* userData) {
    self(userData)->endDoctypeDecl();
}

} // namespace

XMLParser::XMLParser() : parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) return;
    // Expat keeps this address for the life of the parser, so the object must stay where it is;
    // the deleted copy operations see to that.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parser_, onCharacterData);
    XML_SetProcessingInstructionHandler(parser_, onProcessingInstruction);
    // Setting this handler also stops expat from expanding internal entities in the text: a
    // reference to one arrives in defaultData as written.
    XML_SetDefaultHandler(parser_, onDefault);
    XML_SetUnparsedEntityDeclHandler(parser_, onUnparsedEntityDecl);
    XML_SetNotationDeclHandler(parser_, onNotationDecl);
    XML_SetNamespaceDeclHandler(parser_, onStartNamespaceDecl, onEndNamespaceDecl);
    XML_SetNotStandaloneHandler(parser_, onNotStandalone);
    // No external entity reference handler is set, and parameter entities are never
    // parsed: nothing outside the given text is read.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XMLParser::~XMLParser() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
}

void XMLParser::startElement(const char*, const char**) {}
void XMLParser::endElement(const char*) {}
void XMLParser::characterData(const char*, int) {}
void XMLParser::processingInstruction(const char*, const char*) {}
void XMLParser::defaultData(const char*, int) {}
int XMLParser::notStandalone() {
    return 1;
}
void XMLParser::unparsedEntityDecl(const char*, const char*, const char*, const char*, const char*) {}
void XMLParser::notationDecl(const char*, const char*, const char*, const char*) {}
void XMLParser::startNamespaceDecl(const char*, const char*) {}
void XMLParser::endNamespaceDecl(const char*) {}
void XMLParser::comment(const char*) {}
void XMLParser::startCdataSection() {}
void XMLParser::endCdataSection() {}
void XMLParser::startDoctypeDecl(const char*, const char*, const char*, int) {}
void XMLParser::endDoctypeDecl() {}

// Until these handlers are set, expat gives such markup to the default handler. Only what is
// parsed after this call is affected.
void XMLParser::askForMarkupEvents() {
    if (parser_ == nullptr) return;
    XML_SetCommentHandler(parser_, onComment);
    XML_SetCdataSectionHandler(parser_, onStartCdata, onEndCdata);
    XML_SetDoctypeDeclHandler(parser_, onStartDoctype, onEndDoctype);
}

void XMLParser::stop() {
    // XML_FALSE makes the stop final, so parsing cannot be resumed, and errorCode then gives
    // XML_ERROR_ABORTED. Expat may still deliver an event that belongs to the current markup, such
    // as the end of an empty element.
    if (parser_ != nullptr) XML_StopParser(parser_, XML_FALSE);
}

int XMLParser::errorCode() const {
    // A parser that was never created reports lack of memory, so a caller who sees parse answer 0
    // still finds a reason.
    return parser_ == nullptr ? XML_ERROR_NO_MEMORY : static_cast<int>(XML_GetErrorCode(parser_));
}

long XMLParser::errorLine() const {
    return parser_ == nullptr ? 0 : static_cast<long>(XML_GetCurrentLineNumber(parser_));
}

long XMLParser::errorColumn() const {
    return parser_ == nullptr ? 0 : static_cast<long>(XML_GetCurrentColumnNumber(parser_));
}

// A document may come in pieces cut at any byte, as expat keeps an unfinished token for the next
// call. After the piece marked last the parser accepts no more text, so each document needs an
// XMLParser of its own.
int XMLParser::parse(const char* text, int size, int last) {
    if (parser_ == nullptr) return 0;
    return XML_Parse(parser_, text, size, last) == XML_STATUS_OK ? 1 : 0;
}
