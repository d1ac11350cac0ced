// Feeds hostile bytes to the reader of clipboard records of the previous
// generation: the first byte is the project's language count, the rest the
// record. Short records and texts that run past the record must be refused
// without reading outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/touch/TimeBoxData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<BYTE> record(data + 1, data + size);
    CTimeBoxData box;
    const std::size_t taken = box.ReadFromClipBuffer(record, data[0] % 5);
    if (taken > record.size()) __builtin_trap();
    (void)box.GetText(0);
    return 0;
}
