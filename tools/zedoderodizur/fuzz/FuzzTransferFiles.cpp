// Feeds arbitrary bytes to the readers of the files and lists that the
// transfers take from panels and users: the memory card's file list, the
// header of a card file, and two protocol drivers to be merged. None may
// read or write outside the bytes it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "CardFileList.h"
#include "ProtocolMerge.h"

namespace {

// A driver of 0 to 3 blocks whose first bytes come from the input.
ByteVector driverFrom(const std::uint8_t* data, std::size_t size, std::uint8_t blocks) {
    ByteVector driver(std::size_t(blocks % 4) * kDriverBlockSize, 0);
    std::copy_n(data, std::min(size, driver.size()), driver.begin());
    return driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t* body = data + 3;
    const std::size_t bodySize = size - 3;
    switch (data[0] % 3) {
        case 0:
            for (const CardFileEntry& entry : ParseCardFileList(body, bodySize)) IsPlainFileName(entry.name);
            break;
        case 1: {
            std::uint32_t total = 0;
            CardFileBodyStart(body, bodySize, total);
            break;
        }
        default: {
            const std::size_t half = bodySize / 2;
            std::string error;
            MergeProtocolDrivers(driverFrom(body, half, data[1]), driverFrom(body + half, bodySize - half, data[2]), error);
            break;
        }
    }
    return 0;
}
