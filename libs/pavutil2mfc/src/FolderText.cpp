/*
 * Makes, reads and frees zero-terminated heap copies of texts, which callers hold by virtual
 * address. folderTextAt returns a view straight into the block, so it must not be used after
 * freeFolderText.
 */
#include "FolderText.h"

#include <cstring>

#include "win32/memory.h"

namespace pavutil2mfc {

VADDR copyFolderText(std::string_view text) {
    const VADDR address = win32::heapAlloc(text.size() + 1);
    if (address == 0) return 0;
    auto block = win32::resolve(address, text.size() + 1);
    if (block.empty()) {
        // Freed again so that a failed copy leaves nothing allocated.
        win32::heapFree(address);
        return 0;
    }
    // A zero byte inside the text is copied too, but folderTextAt will stop at it.
    std::memcpy(block.data(), text.data(), text.size());
    block[text.size()] = 0;
    return address;
}

std::string_view folderTextAt(VADDR address) {
    if (address == 0) return {};
    auto block = win32::resolve(address);
    // A damaged entry may name no live block at all.
    if (block.empty()) return {};
    const char* begin = reinterpret_cast<const char*>(block.data());
    const void* terminator = std::memchr(begin, 0, block.size());
    const std::size_t length =
        terminator ? static_cast<const char*>(terminator) - begin : block.size();
    return {begin, length};
}

void freeFolderText(VADDR address) { win32::heapFree(address); }

}  // namespace pavutil2mfc
