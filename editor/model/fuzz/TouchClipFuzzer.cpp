// Feeds hostile bytes to the reader of clipboard records of the previous
// generation: the first byte is the project's language count, the rest the
// record, read by an object of the kind its first word names, as the paste
// makes it. Short records and texts that run past the record must be refused
// without reading outside the input, and the object keeps its kind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/touch/TouchPageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::vector<BYTE> record(data + 1, data + size);
    const WORD kind = static_cast<WORD>(record[0] | record[1] << 8);
    std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(kind));
    if (!object) return 0;
    const std::size_t taken = object->ReadFromClipBuffer(record, data[0] % 5);
    if (taken > record.size() || object->GetKindCode() != kind) __builtin_trap();
    (void)object->GetText(0);
    return 0;
}
