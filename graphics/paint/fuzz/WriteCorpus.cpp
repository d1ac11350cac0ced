// Writes the fuzz corpus of the .bmp reader: one small file of each depth,
// saved by the library itself, plus an 8-colour and a bit-field image.
#include <filesystem>
#include <string>

#include "paint/CDIBSection.h"
#include "win32ui/application.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    win32::ensureGuiApplication();
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const int bits : {1, 3, 4, 8, 16, 24, 32}) {
        CDIBSection image;
        if (!image.CreateBitmap(7, 5, 1, bits)) return 1;
        image.DrawLine(POINT{0, 0}, POINT{6, 4}, 1, RGB(255, 0, 0));
        image.SetPixel(3, 1, RGB(0, 0, 255));
        if (!image.Save((folder / ("depth" + std::to_string(bits) + ".bmp")).c_str())) return 1;
    }
    return 0;
}
