/*
 * Builds and reads the global memory block behind a file drop: a DROPFILES header, then
 * NUL-terminated paths, then one more NUL. The query functions treat the drop handle as that
 * block's handle and parse the whole list again on each call, so a malformed block answers 0 or
 * FALSE. DragFinish frees the block, so queries must come before it.
 */
#include <algorithm>
#include <cstring>

#include "win32/memory.h"
#include "win32ui/shellapi.h"

namespace win32::ui {

HGLOBAL makeDropFilesBlock(const std::vector<std::string>& paths, POINT point) {
    // Paths "/a" and "/bc" take the header plus 1 + 3 + 4 = 8 bytes: each path with its NUL, and
    // the closing NUL.
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) size += path.size() + 1;
    if (paths.empty()) ++size;  // an empty list still ends in two NULs
    const HGLOBAL block = GlobalAlloc(GHND, size);
    auto bytes = win32::resolve(block, size);
    if (bytes.size() < size) {
        GlobalFree(block);
        return 0;
    }
    DROPFILES header{sizeof(DROPFILES), point.x, point.y, FALSE, FALSE};
    std::memcpy(bytes.data(), &header, sizeof header);
    std::size_t at = sizeof header;
    for (const std::string& path : paths) {
        std::memcpy(bytes.data() + at, path.data(), path.size());
        at += path.size() + 1;  // the block came zero-filled
    }
    return block;
}

// No value means a malformed block; an empty vector is a well-formed list of no files.
std::optional<std::vector<std::string>> readDropFiles(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr || size < sizeof(DROPFILES)) return std::nullopt;
    DROPFILES header{};
    std::memcpy(&header, bytes, sizeof header);
    // An offset equal to the size is refused too, as it leaves no byte for the closing NUL.
    if (header.fWide || header.pFiles < sizeof(DROPFILES) || header.pFiles >= size) return std::nullopt;
    std::vector<std::string> paths;
    std::size_t at = header.pFiles;
    while (true) {
        if (at >= size) return std::nullopt;  // the final NUL is missing
        const void* end = std::memchr(bytes + at, '\0', size - at);
        if (end == nullptr) return std::nullopt;  // a path runs past the block
        const std::size_t length = static_cast<const BYTE*>(end) - (bytes + at);
        if (length == 0) return paths;
        paths.emplace_back(reinterpret_cast<const char*>(bytes + at), length);
        at += length + 1;
    }
}

std::optional<std::vector<std::string>> readDropFiles(HGLOBAL block) {
    if (block == 0) return std::nullopt;
    const std::size_t size = GlobalSize(block);
    const auto bytes = win32::resolve(block, size);
    if (bytes.size() < size) return std::nullopt;
    return readDropFiles(reinterpret_cast<const BYTE*>(bytes.data()), size);
}

}  // namespace win32::ui

namespace {

HGLOBAL blockOf(HDROP drop) { return static_cast<HGLOBAL>(reinterpret_cast<ULONG_PTR>(drop)); }

}  // namespace

extern "C" UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    const auto paths = win32::ui::readDropFiles(blockOf(drop));
    if (!paths) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths->size());
    if (index >= paths->size()) return 0;
    const std::string& path = (*paths)[index];
    if (buffer == nullptr || size == 0) return static_cast<UINT>(path.size());
    // One byte is kept for the NUL: "/home" into a buffer of 4 gives "/ho" and returns 3.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

extern "C" BOOL DragQueryPoint(HDROP drop, POINT* point) {
    const HGLOBAL block = blockOf(drop);
    // Parsing succeeds only if the block holds a whole DROPFILES, which the copy below relies on.
    if (!win32::ui::readDropFiles(block) || point == nullptr) return FALSE;
    DROPFILES header{};
    std::memcpy(&header, win32::resolve(block, sizeof header).data(), sizeof header);
    *point = POINT{header.ptX, header.ptY};
    // The point is filled in even when fNC makes the answer FALSE.
    return !header.fNC;
}

extern "C" void DragFinish(HDROP drop) {
    if (drop != nullptr) GlobalFree(blockOf(drop));
}

extern "C" void DragAcceptFiles(HWND window, BOOL accept) {
    const LONG_PTR style = GetWindowLongPtr(window, GWL_EXSTYLE);
    SetWindowLongPtr(window, GWL_EXSTYLE, accept ? (style | WS_EX_ACCEPTFILES) : (style & ~LONG_PTR(WS_EX_ACCEPTFILES)));
}
