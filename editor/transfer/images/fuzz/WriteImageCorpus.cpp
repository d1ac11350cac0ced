// The fuzz corpus of the image readers: ROM files and USB folders as the
// layouts write them, each one input of the fuzzer (selector byte, split
// byte, file bytes).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "images/RomLayout.h"

namespace {

using Buffer = std::vector<BYTE>;

// Both leading bytes are needed even when the split is unused, because the fuzzer takes the file
// bytes from offset 2.
void save(const std::filesystem::path& folder, const char* name, BYTE selector, BYTE split, const Buffer& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(selector)).put(static_cast<char>(split));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Buffer romOf(DWORD contents, bool externalMemory) {
    Buffer rom;
    const Buffer image(900, 0x5A), driver(images::kDriverBlockSize, 0xD0);
    images::RomBody body;
    body.options = {64 * 1024, contents, 0x04000000};
    body.externalMemory = externalMemory;
    // The body holds only spans, so both buffers must outlive the WriteRomBody call.
    body.image = image;
    body.driver = driver;
    images::WriteRomBody(
        [&rom](const BYTE* data, std::size_t count) {
            rom.insert(rom.end(), data, data + count);
            return true;
        },
        body);
    // The graphics size at byte 8 counts its own header: 40 + 20 = 60. The image header's size
    // covers only what follows it.
    if (externalMemory) {
        Buffer graphics(40, 0);
        const DWORD size = 60;
        std::memcpy(graphics.data() + 8, &size, sizeof size);
        graphics.resize(60, 0x47);
        rom.insert(rom.end(), graphics.begin(), graphics.end());
    }
    return rom;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::filesystem::path folder = argv[1];
    // An output stream does not create missing folders, so this must come before the first save.
    std::filesystem::create_directories(folder);
    save(folder, "external-memory.rom", 0, 0, romOf(ROM_BOTH, true));
    // At 64 KB the driver fits: 900 + 16384 = 17284 bytes, below 65536.
    save(folder, "project-only.rom", 0, 0, romOf(ROM_PROJECT_ONLY, false));
    save(folder, "protocol-only.rom", 0, 0, romOf(ROM_PROTOCOL_ONLY, false));
    Buffer usb(500, 0x21);
    Buffer graphics(40, 0);
    const DWORD size = 48;
    std::memcpy(graphics.data() + 8, &size, sizeof size);
    graphics.resize(48, 0x31);
    usb.insert(usb.end(), graphics.begin(), graphics.end());
    // Selector 1 is odd, which sends this input to the USB folder reader; the ROM inputs use 0.
    save(folder, "usb-folder", 1, static_cast<BYTE>(500 * 255 / usb.size()), usb);
    return 0;
}
