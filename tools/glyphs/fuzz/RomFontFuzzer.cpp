// Finds and imports the font of mutated panel ROM files, into fonts that start
// at 0 and later.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "glyphs/RomFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glyphs::RomFont rom(std::vector<BYTE>(data, data + size));
    if (!rom.locate()) return 0;
    glyphs::CellTable cells{};
    rom.importInto(cells, 0, 255);
    rom.importInto(cells, 32, 127);
    return 0;
}
