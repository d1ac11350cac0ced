// The heap copies of folder texts. An entry holds the virtual address of its
// copy; reading one back never runs past the block it names.
#pragma once

#include <string_view>

#include "win32/types.h"

namespace pavutil2mfc {

// A zero-terminated heap copy of text; 0 when the heap is exhausted.
VADDR copyFolderText(std::string_view text);

// The text at address, up to its terminator or the end of its block; empty
// when the address names no live block.
std::string_view folderTextAt(VADDR address);

void freeFolderText(VADDR address);

}  // namespace pavutil2mfc
