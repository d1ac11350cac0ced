// Writes the seed corpus of the ROM font fuzz target: fixed and downloadable
// fonts, embedded images and fonts in a later bank.
#include <filesystem>
#include <fstream>
#include <string>

#include "RomWriter.h"

using glyphs::testing::RomSpec;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int number = 0;
    auto store = [&](const RomSpec& spec) {
        std::ofstream(folder / ("panel" + std::to_string(number++) + ".rom"), std::ios::binary)
            << glyphs::testing::writeRom(spec);
    };
    RomSpec fixed;
    store(fixed);
    fixed.headerKind = 1;
    fixed.embeddedStart = 0x40;
    store(fixed);
    RomSpec table;
    table.downloadable = true;
    table.codes = {32, 65, 66, 200};
    store(table);
    table.complete = true;
    table.height = 6;
    table.fontBank = 2;
    table.fontOffset = 0x20;
    store(table);
    RomSpec none;
    none.noFixedFont = true;
    store(none);
    return 0;
}
