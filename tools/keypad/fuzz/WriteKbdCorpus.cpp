// Writes the seed corpus of the keypad file fuzz target: an empty keypad,
// one with a key carrying an icon and a value box, and one with a
// background image.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IconFiles.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/SymValue.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    const std::vector<uint8_t> bitmap = keypad::testing::bitmapFile(0x33, 0x66, 0x99);
    const auto bitmapPath = folder / "background.bmp.tmp";
    std::ofstream(bitmapPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bitmap.data()), static_cast<std::streamsize>(bitmap.size()));

    for (int number = 0; number < 3; ++number) {
        keypad::CMirKeyDoc doc;
        keypad::CMirKeyModel& model = doc.GetModel();
        if (number >= 1) {
            auto key = std::make_unique<keypad::CMirButton>();
            key->InitSymbol(48, 32);
            key->SetBounds({16, 32, 64, 64});
            key->SetIcon(keypad::ParseIconFile(keypad::testing::iconFile({keypad::testing::iconImage(8, 8, 4)})));
            model.AppendChild(std::move(key));
            auto box = std::make_unique<keypad::CSymValue>();
            box->InitSymbol(48, 32);
            box->SetBounds({80, 32, 128, 64});
            model.AppendChild(std::move(box));
        }
        if (number == 2 && !model.LoadBackgroundImage(bitmapPath)) return 1;
        const auto path = folder / ("keypad" + std::to_string(number) + ".kbd");
        if (!doc.OnSaveDocument(path.string().c_str())) return 1;
    }
    std::filesystem::remove(bitmapPath);
    return 0;
}
