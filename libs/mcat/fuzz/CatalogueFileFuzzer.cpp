// Feeds hostile bytes to the catalogue file reader: short files, counts
// past the end, oversized texts and blocks, and data file names that leave
// the data folder must give no objects and read nothing outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mcat/CCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    std::vector<std::unique_ptr<CCatalogueOb>> objects;
    DWORD next = 0;
    const BOOL read = CCatalogue::Decode(bytes, "fuzz\\catalogue.pca", objects, next);
    if (!read && !objects.empty()) __builtin_trap();
    for (const auto& object : objects)
        for (const CCatalogueOb::Data& held : object->GetAllData())
            if (held.fileName.find_first_of("/\\:") != std::string::npos) __builtin_trap();
    return 0;
}
