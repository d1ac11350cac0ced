// Boot code files come from the firmware folder: the header of an older
// panel's file names its own length. The first input byte chooses the panel
// kind, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BootFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> file(data + 1, data + size);
    const auto image = BootImageOf(file, (data[0] & 1) != 0);
    if (image && (image->empty() || image->size() > file.size())) std::abort();
    return 0;
}
