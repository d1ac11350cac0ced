// Saving a document and reading back the bytes it wrote.
#pragma once

#include <pthread.h>

#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "DOMDocument.h"
#include "XMLBuffer.h"
#include "testsupport/TempFolder.h"

namespace svgtest {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes save writes for the document.
inline std::string savedBytes(DOMDocument& document) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "out.svg").string();
    if (document.save(path.c_str()) != 1) return "<save failed>";
    return readBytes(path);
}

// The text a node writes into a fresh buffer (line feeds as they are held).
inline std::string xmlOf(DOMNode& node) {
    XMLBuffer buffer;
    node.getXML(&buffer);
    return buffer.getText() == nullptr ? std::string() : std::string(buffer.getText(), static_cast<size_t>(buffer.getLength()));
}

// Runs the work on a thread with a 256 KB stack, where a walk of the tree with
// one call per level would soon run out of stack.
inline void runOnSmallStack(std::function<void()> work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_create(&thread, &attributes, body, &work);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace svgtest
