/*
 * Keeps one global memory block per clipboard format and offers the set either to the clipboard or
 * to a drag. The map owns its blocks from the moment they are cached until they are replaced or
 * emptied, so both ways out work on copies and the source can be used again afterwards.
 */
#include "afxui/COleDataSource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace {

HGLOBAL copyOf(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    // A movable block of zero bytes can't be locked, so an empty source still gets one byte.
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    void* target = GlobalLock(copy);
    const void* source = GlobalLock(block);
    if (target && source && size) std::memcpy(target, source, size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return target ? copy : 0;
}

}  // namespace

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(UINT format, HGLOBAL data) {
    if (data == 0) return;
    auto [slot, added] = data_.try_emplace(format, data);
    if (!added) {
        // Caching the same handle again must not free it, as the map would then hold a dead block.
        if (slot->second != data) GlobalFree(slot->second);
        slot->second = data;
    }
}

HGLOBAL COleDataSource::GetGlobalData(UINT format) const {
    auto found = data_.find(format);
    return found == data_.end() ? 0 : found->second;
}

void COleDataSource::Empty() {
    for (auto& [format, block] : data_) GlobalFree(block);
    data_.clear();
}

BOOL COleDataSource::SetClipboard() {
    if (!OpenClipboard(nullptr)) return FALSE;
    BOOL all = EmptyClipboard();
    for (const auto& [format, block] : data_) {
        const HGLOBAL copy = copyOf(block);
        // After a successful SetClipboardData the system owns the copy; only a refused one is
        // freed here. One failure makes the result FALSE, but the remaining formats are still
        // offered.
        if (!copy || SetClipboardData(format, copy) == 0) {
            if (copy) GlobalFree(copy);
            all = FALSE;
        }
    }
    CloseClipboard();
    return all;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowed) {
    win32::ui::DragRequest request;
    request.source = GetFocus();
    request.allowed = allowed;
    for (const auto& [format, block] : data_) {
        const SIZE_T size = GlobalSize(block);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
        if (!bytes) continue;
        // Text ends at its first zero byte, or at the block's end if it has none; other formats
        // keep the whole block.
        if (format == CF_TEXT)
            request.text.assign(reinterpret_cast<const char*>(bytes),
                                static_cast<std::size_t>(std::find(bytes, bytes + size, BYTE{0}) - bytes));
        else
            request.formats[format].assign(bytes, bytes + size);
        GlobalUnlock(block);
    }
    if (request.text.empty() && request.formats.empty()) return DROPEFFECT_NONE;
    return win32::ui::runDrag(request);
}
