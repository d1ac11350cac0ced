// Feeds hostile bytes to the reader of page-object archives pasted from the
// clipboard or dropped from another program: short archives, counts past the
// page limit, foreign classes and references back to earlier objects must
// paste nothing and leak nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pageview/clipboard/ObjectClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChunkArchiveContent content;
    const ArchiveReadResult result = ReadChunkArchive(std::span<const BYTE>(data, size), 0, content);
    if (result != ArchiveReadResult::Ok && !content.chunks.empty()) __builtin_trap();
    for (CObDataChunk* chunk : content.chunks) {
        const model::Rect rect = chunk->GetRect();
        (void)RescaleFromSourceCells(rect, content.panel, 8, 16);
    }
    return 0;
}
