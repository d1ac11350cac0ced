#include "mec/BaudRateNames.h"

#include <cstring>
#include <mutex>

#include "win32/memory.h"

namespace mec {

namespace {

VADDR buildTable() {
    std::size_t textBytes = 0;
    for (const char* name : kBaudRateNames) textBytes += std::strlen(name) + 1;
    const std::size_t tableBytes = kBaudRateNames.size() * sizeof(VADDR);
    const VADDR block = win32::heapCalloc(tableBytes + textBytes);
    std::span<BYTE> bytes = win32::resolve(block, tableBytes + textBytes);
    if (bytes.empty()) return 0;
    std::size_t offset = tableBytes;
    for (std::size_t i = 0; i < kBaudRateNames.size(); ++i) {
        const VADDR text = block + static_cast<VADDR>(offset);
        std::memcpy(bytes.data() + i * sizeof(VADDR), &text, sizeof text);
        const std::size_t length = std::strlen(kBaudRateNames[i]) + 1;
        std::memcpy(bytes.data() + offset, kBaudRateNames[i], length);
        offset += length;
    }
    return block;
}

}  // namespace

VADDR baudRateNameTableAddress() {
    static std::once_flag once;
    static VADDR table = 0;
    std::call_once(once, [] { table = buildTable(); });
    return table;
}

}  // namespace mec
