/*
 * Holds the document node and moves it to and from disk. Saving builds the XML text in memory,
 * turns line feeds into CR LF and passes it to replaceFileContents. Loading reads the file in one
 * piece and has an SVGBuilder append the parsed nodes to this document.
 */
#include "DOMDocument.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "DOMDocNode.h"
#include "SVGBuilder.h"
#include "XMLBuffer.h"
#include "win32/file.h"

namespace {

// The text as it is stored: every line feed becomes CR LF.
std::string withCrLf(const char* text, int32_t length) {
    std::string stored;
    stored.reserve(static_cast<size_t>(length) + static_cast<size_t>(length) / 8);
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == '\n') stored += '\r';
        stored += text[i];
    }
    return stored;
}

} // namespace

DOMDocument::DOMDocument() {
    // Added first so that it precedes whatever is appended later; the tree owns it from here on.
    auto* declaration = new DOMDocNode;
    declaration->setVersion(100);
    declaration->setStandAlone(0);
    appendChild(declaration);
}

DOMDocument::~DOMDocument() = default;

DOMNode* DOMDocument::getRootNode() {
    return this;
}

unsigned int DOMDocument::save(const char* path) {
    if (path == nullptr || *path == '\0') return 0;
    try {
        // The file is not touched until the text is complete, so running out of memory while
        // building it leaves the old contents alone.
        XMLBuffer buffer;
        getXML(&buffer);
        return win32::replaceFileContents(path, withCrLf(buffer.getText(), buffer.getLength())) ? 1 : 0;
    } catch (const std::length_error&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int DOMDocument::load(const char* path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    int result = 0;
    // loadBuffer takes an int, so a file of 2 GB or more is refused.
    if (size != INVALID_FILE_SIZE && high == 0 && size <= static_cast<DWORD>(std::numeric_limits<int>::max())) {
        std::vector<char> bytes(size);
        DWORD read = 0;
        // A short read counts as failure, so a cut-off text is not parsed.
        if (ReadFile(file, bytes.data(), size, &read, nullptr) != FALSE && read == size) {
            result = loadBuffer(bytes.data(), static_cast<int>(size));
        }
    }
    CloseHandle(file);
    return result;
}

int DOMDocument::loadBuffer(const char* text, int size) {
    if (text == nullptr || size < 0) return 0;
    SVGBuilder builder(this);
    return builder.parse(text, size, 1);
}
