#include "ptree/PTNFileStrategy.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "win32/file.h"
#include "win32/ini.h"

namespace {

constexpr char kPathSeparator = '\\';

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool validNodeName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\]") == std::string::npos && !hasLineBreak(name) &&
           !isBlank(name.front()) && !isBlank(name.back());
}

// A key reads back as itself when it has no '=', no line break, no blank at
// either end and does not look like a comment or a section.
bool validKey(const std::string& key) {
    return !key.empty() && key.find('=') == std::string::npos && !hasLineBreak(key) && !isBlank(key.front()) &&
           !isBlank(key.back()) && key.front() != ';' && key.front() != '[';
}

// The profile reader trims blanks and one pair of matching quotes; a value
// that would lose either is written inside quotes so it reads back whole.
std::string quotedValue(const std::string& value) {
    if (value.empty()) return value;
    const char first = value.front();
    const char last = value.back();
    const bool trimmed = isBlank(first) || isBlank(last);
    const bool quoteLike = (first == '"' || first == '\'') && value.size() >= 2 && last == first;
    return trimmed || quoteLike ? "\"" + value + "\"" : value;
}

bool writeNode(const SECPersistentTreeNode& node, const std::string& path, std::string& text) {
    if (!validNodeName(node.GetNodeName())) return false;
    text += "[" + path + "]\n";
    for (const auto& [key, value] : node.GetEntries()) {
        if (!validKey(key) || hasLineBreak(value)) return false;
        text += key + "=" + quotedValue(value) + "\n";
    }
    for (const SECPersistentTreeNode* child : node.GetChildren()) {
        if (!validNodeName(child->GetNodeName())) return false;
        if (!writeNode(*child, path + kPathSeparator + child->GetNodeName(), text)) return false;
    }
    return true;
}

// A NUL-separated list from a profile function that answers size - 2 when
// its buffer was too small.
template <typename Read>
std::vector<std::string> readList(Read read) {
    for (DWORD size = 4096; size <= (1u << 24); size *= 4) {
        std::vector<char> buffer(size);
        const DWORD length = read(buffer.data(), size);
        if (length + 2 >= size) continue;
        std::vector<std::string> items;
        for (const char* at = buffer.data(); *at != '\0'; at += std::strlen(at) + 1) items.emplace_back(at);
        return items;
    }
    return {};
}

std::string readValue(const std::string& section, const std::string& key, const std::string& file) {
    for (DWORD size = 1024; size <= (1u << 24); size *= 4) {
        std::vector<char> buffer(size);
        const DWORD length =
            GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer.data(), size, file.c_str());
        if (length + 1 < size) return std::string(buffer.data(), length);
    }
    return {};
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = path.find(kPathSeparator, start);
        parts.push_back(path.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) return parts;
        start = next + 1;
    }
}

}  // namespace

bool SECPTNFileStrategy::StoreTree(const SECPersistentTreeNode& root) {
    std::string text;
    if (!writeNode(root, root.GetNodeName(), text)) return false;
    // Written to a unique file beside the target and renamed over it, so a
    // reader never sees half a tree and the profile cache sees a new file.
    return win32::replaceFileContents(win32::iniFilePath(m_fileName.c_str()), text);
}

bool SECPTNFileStrategy::LoadTree(SECPersistentTreeNode& root, SECPTNFactory& factory) {
    const std::string file = win32::iniFilePath(m_fileName.c_str());
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    root.Clear();
    const std::vector<std::string> sections = readList(
        [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNames(buffer, size, file.c_str()); });
    bool foundRoot = false;
    for (const std::string& section : sections) {
        const std::vector<std::string> names = splitPath(section);
        if (strcasecmp(names.front().c_str(), root.GetNodeName().c_str()) != 0) continue;
        SECPersistentTreeNode* node = &root;
        for (std::size_t i = 1; node != nullptr && i < names.size(); ++i) {
            if (names[i].empty()) {
                node = nullptr;
                break;
            }
            SECPersistentTreeNode* child = node->FindChildNode(names[i]);
            node = child != nullptr ? child : factory.CreateNode(names[i], node);
        }
        if (node == nullptr) continue;
        foundRoot = true;
        const std::vector<std::string> keys = readList([&](char* buffer, DWORD size) {
            return GetPrivateProfileString(section.c_str(), nullptr, "", buffer, size, file.c_str());
        });
        for (const std::string& key : keys)
            if (!node->HasEntry(key)) node->SetStringEntry(key, readValue(section, key, file));
    }
    return foundRoot;
}
