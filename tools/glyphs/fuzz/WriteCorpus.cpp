// Writes the seed corpus of the font file fuzz target: font files of each
// version, width and count that the writer makes.
#include <filesystem>
#include <fstream>
#include <string>

#include "glyphs/FonWriter.h"

using glyphs::FonFileSpec;
using glyphs::FonFontSpec;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int number = 0;
    auto store = [&](const FonFileSpec& spec) {
        std::ofstream(folder / ("font" + std::to_string(number++) + ".fon"), std::ios::binary)
            << glyphs::writeFon(spec).bytes;
    };
    for (int version : {0x0200, 0x0300})
        for (int width : {6, 8, 12}) {
            FonFontSpec font;
            font.version = version;
            font.width = width;
            font.first = 60;
            font.last = 70;
            store(FonFileSpec{{font}});
            store(FonFileSpec{{font, font, font}});
            FonFileSpec packed{{font, font}};
            packed.packed = true;
            store(packed);
        }
    FonFontSpec vector;
    vector.vector = true;
    vector.first = 65;
    vector.last = 66;
    store(FonFileSpec{{vector, vector}});
    return 0;
}
