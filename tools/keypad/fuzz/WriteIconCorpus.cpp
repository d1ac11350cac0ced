// Writes the seed corpus of the icon fuzz target: icon files and the icon
// blocks made from them.
#include <filesystem>
#include <fstream>
#include <string>

#include "IconFiles.h"
#include "keypad/IconResource.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int number = 0;
    auto store = [&](const std::vector<uint8_t>& bytes, const char* extension) {
        std::ofstream(folder / ("icon" + std::to_string(number++) + extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    using keypad::testing::iconImage;
    using Images = std::vector<std::vector<uint8_t>>;
    for (const Images& images : {Images{iconImage(16, 16, 4)}, Images{iconImage(8, 8, 1), iconImage(4, 4, 8)},
                                 Images{iconImage(3, 2, 24)}}) {
        const auto file = keypad::testing::iconFile(images);
        store(file, ".ico");
        store(keypad::StoreIconBlock(*keypad::ParseIconFile(file)), ".blk");
    }
    return 0;
}
