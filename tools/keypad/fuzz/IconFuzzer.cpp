// Reads mutated bytes both as an .ico file and as a stored icon block; an
// icon that was read must store and read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "keypad/IconResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::size_t offset = 0;
    (void)keypad::LoadIconBlock(bytes, offset);
    if (const auto icon = keypad::ParseIconFile(bytes)) {
        const auto block = keypad::StoreIconBlock(*icon);
        std::size_t at = 0;
        const auto back = keypad::LoadIconBlock(block, at);
        if (!back || at != block.size() || back->images.size() != icon->images.size())
            std::abort();
    }
    return 0;
}
