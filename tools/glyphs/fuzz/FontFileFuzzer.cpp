// Opens mutated font files; a file that opens is also saved in place, so the
// write path meets the same offsets.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "glyphs/PanelFontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("glyphs_fuzz_" + std::to_string(getpid()) + ".fon")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    glyphs::PanelFontFile font;
    if (font.open(path) == glyphs::FontOpenResult::Ok) {
        font.cells()[0].bytes[0] ^= 0x80;
        font.save();
    }
    std::remove(path.c_str());
    return 0;
}
