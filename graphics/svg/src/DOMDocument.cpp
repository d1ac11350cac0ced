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

bool writeWhole(HANDLE file, const std::string& bytes) {
    if (bytes.size() > std::numeric_limits<DWORD>::max()) return false;
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE &&
           written == bytes.size();
}

} // namespace

DOMDocument::DOMDocument() {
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
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    bool written = false;
    try {
        XMLBuffer buffer;
        getXML(&buffer);
        written = writeWhole(file, withCrLf(buffer.getText(), buffer.getLength()));
    } catch (const std::length_error&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    }
    const bool closed = CloseHandle(file) != FALSE;
    return (written && closed) ? 1 : 0;
}

int DOMDocument::load(const char* path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    int result = 0;
    if (size != INVALID_FILE_SIZE && high == 0 && size <= static_cast<DWORD>(std::numeric_limits<int>::max())) {
        std::vector<char> bytes(size);
        DWORD read = 0;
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
