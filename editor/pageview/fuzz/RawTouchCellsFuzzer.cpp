// Feeds hostile bytes to the reader of the older raw buffer of touch objects
// pasted from the clipboard: counts past the records, kinds without a
// class, records whose text runs past the buffer must read nothing beyond
// the buffer and leak nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pageview/clipboard/RawTouchPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& touch : ReadRawTouchCells(std::span<const BYTE>(data, size), 2)) (void)touch->GetRect();
    return 0;
}
