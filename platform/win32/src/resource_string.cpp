// String tables: strings are kept in blocks of 16; block n holds the ids
// (n-1)*16 .. (n-1)*16+15, each as a WORD count of UTF-16 units and the units.
#include <cstring>
#include <string>

#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/resources.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

// The UTF-16 text of one string of a block; nullopt when the block is cut short.
std::optional<std::u16string> stringOfBlock(std::span<const BYTE> block, UINT index) {
    std::size_t offset = 0;
    for (UINT i = 0;; ++i) {
        if (block.size() - offset < sizeof(WORD)) return std::nullopt;
        WORD length;
        std::memcpy(&length, block.data() + offset, sizeof length);
        offset += sizeof(WORD);
        const std::size_t bytes = std::size_t{length} * sizeof(char16_t);
        if (block.size() - offset < bytes) return std::nullopt;
        if (i == index) {
            std::u16string text(length, u'\0');
            std::memcpy(text.data(), block.data() + offset, bytes);
            return text;
        }
        offset += bytes;
    }
}

std::optional<std::u16string> loadWideString(HINSTANCE module, UINT id) {
    const HRSRC resource = FindResource(module, MAKEINTRESOURCE(id / kStringsPerBlock + 1), RT_STRING);
    if (!resource) return std::nullopt;
    const HGLOBAL data = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    auto bytes = win32::resolve(data, size);
    if (bytes.empty()) return std::nullopt;
    return stringOfBlock(bytes.first(size), id % kStringsPerBlock);
}

int ansiLength(const char16_t* text, int units) {
    return units == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The longest prefix (in UTF-16 units, never splitting a character) whose
// ANSI form fits in `room` bytes.
int unitsThatFit(const std::u16string& text, int room) {
    if (ansiLength(text.data(), static_cast<int>(text.size())) <= room) return static_cast<int>(text.size());
    int units = 0;
    int used = 0;
    while (units < static_cast<int>(text.size())) {
        const int step = isHighSurrogate(text[units]) && units + 1 < static_cast<int>(text.size()) ? 2 : 1;
        const int bytes = ansiLength(text.data() + units, step);
        if (used + bytes > room) break;
        used += bytes;
        units += step;
    }
    return units;
}

}  // namespace

extern "C" int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    auto text = loadWideString(module, id);
    if (!text || text->empty()) {
        if (text) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const int units = unitsThatFit(*text, size - 1);
    const int written = units == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, text->data(), units, buffer, size - 1, nullptr, nullptr);
    buffer[written] = '\0';
    return written;
}
