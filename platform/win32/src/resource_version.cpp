// Version blocks. A block is a tree of nodes, each laid out as
//   WORD length (of the node with its children), WORD valueLength
//   (in characters for a text value, in bytes for a binary one), WORD type
//   (1 text, 0 binary), a NUL-terminated UTF-16 key, padding to 4 bytes, the
//   value, padding to 4 bytes, then the children.
// The root's key is "VS_VERSION_INFO" and its value the VS_FIXEDFILEINFO.
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "resource_embedded.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"

namespace {

using namespace win32;

constexpr std::size_t kNodeHeader = 3 * sizeof(WORD);
constexpr WORD kVersionType = 16;
constexpr WORD kTextValue = 1;

std::size_t alignUp4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

WORD wordAt(std::span<const BYTE> bytes, std::size_t offset) {
    WORD value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

struct VersionNode {
    std::size_t end = 0;
    WORD type = 0;
    std::u16string key;
    std::size_t valueOffset = 0;
    std::size_t valueBytes = 0;
    std::size_t childrenOffset = 0;
};

// The node at `offset`, which must end by `limit`; nullopt when damaged.
std::optional<VersionNode> readNode(std::span<const BYTE> block, std::size_t offset, std::size_t limit) {
    if (offset > limit || limit - offset < kNodeHeader) return std::nullopt;
    const std::size_t length = wordAt(block, offset);
    if (length < kNodeHeader || length > limit - offset) return std::nullopt;
    VersionNode node;
    node.end = offset + length;
    node.type = wordAt(block, offset + 2 * sizeof(WORD));
    std::size_t position = offset + kNodeHeader;
    for (;; position += sizeof(WORD)) {
        if (node.end - position < sizeof(WORD)) return std::nullopt;
        const char16_t c = wordAt(block, position);
        if (c == 0) break;
        node.key.push_back(c);
    }
    const std::size_t valueLength = wordAt(block, offset + sizeof(WORD));
    node.valueBytes = node.type == kTextValue ? valueLength * sizeof(char16_t) : valueLength;
    node.valueOffset = std::min(alignUp4(position + sizeof(WORD)), node.end);
    if (node.valueBytes > node.end - node.valueOffset) {
        // Some writers count a text value in bytes; its terminator still ends it.
        if (node.type != kTextValue) return std::nullopt;
        node.valueBytes = node.end - node.valueOffset;
    }
    node.childrenOffset = std::min(alignUp4(node.valueOffset + node.valueBytes), node.end);
    return node;
}

char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool keysMatch(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

std::optional<VersionNode> findChild(std::span<const BYTE> block, const VersionNode& parent, std::u16string_view key) {
    for (std::size_t position = parent.childrenOffset; position < parent.end;) {
        auto child = readNode(block, position, parent.end);
        if (!child) return std::nullopt;
        if (keysMatch(child->key, key)) return child;
        position = alignUp4(child->end);
    }
    return std::nullopt;
}

std::u16string toWide(std::string_view text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(std::max(length, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// ANSI forms of text values, kept for the life of the process so the pointers
// handed out stay valid however long the caller keeps them; each distinct
// text is kept once.
const char* internAnsi(std::u16string_view text) {
    std::string ansi;
    if (!text.empty()) {
        const int n = static_cast<int>(text.size());
        const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
        ansi.resize(static_cast<std::size_t>(std::max(length, 0)));
        WideCharToMultiByte(CP_ACP, 0, text.data(), n, ansi.data(), length, nullptr, nullptr);
    }
    static std::mutex mutex;
    static auto* texts = new std::set<std::string>;
    std::lock_guard lock(mutex);
    return texts->insert(std::move(ansi)).first->c_str();
}

// The bytes a block may be read in: its own length, cut to what is left of
// the memory block that holds it when that is known (a locked resource).
std::span<const BYTE> blockBytes(LPCVOID block) {
    const auto* start = static_cast<const BYTE*>(block);
    if (const VADDR address = win32::addressOf(block)) {
        auto available = win32::resolve(address);
        if (available.size() < sizeof(WORD)) return {};
        return {start, std::min<std::size_t>(wordAt(available, 0), available.size())};
    }
    WORD length;
    std::memcpy(&length, start, sizeof length);
    return {start, length};
}

// The file that a version query names: the file itself, else the module that
// LoadLibrary would load for the name.
std::string versionFile(LPCSTR fileName) {
    const std::string direct = resolvePath(fileName);
    std::error_code error;
    if (std::filesystem::is_regular_file(direct, error)) return direct;
    return locateModuleFile(fileName);
}

// The version block of a module file, read from its embedded resources.
std::optional<std::vector<BYTE>> versionBlockOfFile(LPCSTR fileName) {
    const std::string path = fileName ? versionFile(fileName) : std::string();
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    auto bytes = detail::readEmbeddedResources(path);
    auto entries = bytes ? parseResourceFile(*bytes) : std::nullopt;
    if (!entries) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    for (const ResourceEntry& entry : *entries) {
        if (!entry.type.isNumber() || entry.type.number != kVersionType) continue;
        const std::span<const BYTE> data(bytes->data() + entry.offset, entry.size);
        auto root = readNode(data, 0, data.size());
        if (!root || root->end > data.size()) break;
        return std::vector<BYTE>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(root->end));
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
}

std::vector<std::string_view> pathComponents(std::string_view subBlock) {
    std::vector<std::string_view> parts;
    while (!subBlock.empty()) {
        const std::size_t cut = subBlock.find('\\');
        if (cut != 0) parts.push_back(subBlock.substr(0, cut));
        if (cut == std::string_view::npos) break;
        subBlock.remove_prefix(cut + 1);
    }
    return parts;
}

}  // namespace

extern "C" DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    auto block = versionBlockOfFile(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

extern "C" BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
    auto block = versionBlockOfFile(fileName);
    if (!block) return FALSE;
    if (!data || size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

extern "C" BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length) {
    const auto bytes = block && subBlock && value ? blockBytes(block) : std::span<const BYTE>();
    auto node = readNode(bytes, 0, bytes.size());
    if (!node) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto parts = pathComponents(subBlock);
    for (std::string_view part : parts) {
        node = findChild(bytes, *node, toWide(part));
        if (!node) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
    }
    const bool fixedInfo = parts.empty();
    if (fixedInfo && node->valueBytes < sizeof(VS_FIXEDFILEINFO)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }
    if (!fixedInfo && node->type == kTextValue) {
        std::u16string text(node->valueBytes / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), bytes.data() + node->valueOffset, text.size() * sizeof(char16_t));
        const char* ansi = internAnsi(std::u16string_view(text.c_str()));
        *value = const_cast<char*>(ansi);
        if (length) *length = static_cast<UINT>(std::strlen(ansi) + 1);
        return TRUE;
    }
    *value = const_cast<BYTE*>(bytes.data() + node->valueOffset);
    if (length) *length = static_cast<UINT>(fixedInfo ? sizeof(VS_FIXEDFILEINFO) : node->valueBytes);
    return TRUE;
}
