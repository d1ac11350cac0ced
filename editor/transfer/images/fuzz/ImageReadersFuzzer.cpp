// The ROM file and USB folder readers on hostile files: the first input byte
// picks the reader, the rest is the ROM file or "project.rom"/"project.xrm"
// (split at the second byte's share). The decoders only check that every
// part handed to them lies inside its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "images/ImageReaders.h"
#include "win32/memory.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workFolder() {
    static const fs::path folder = [] {
        char name[] = "/tmp/pav-image-fuzz-XXXXXX";
        return fs::path(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

void write(const fs::path& path, const uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

images::ImageReaders checkingReaders() {
    images::ImageReaders readers;
    readers.decodeImage = [](HGLOBAL image, DWORD size, HGLOBAL, bool& externalMemory) -> HGLOBAL {
        if (win32::resolve(image, size).size() != size) std::abort();
        externalMemory = size % 2 == 0;
        return GlobalAlloc(GMEM_MOVEABLE, 4);
    };
    readers.decodeGraphics = [](HGLOBAL, HGLOBAL graphics, DWORD size, bool) {
        if (win32::resolve(graphics, size).size() != size) std::abort();
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const fs::path folder = workFolder();
    const images::ImageReaders readers = checkingReaders();
    HGLOBAL project = 0;
    if (data[0] % 2 == 0) {
        write(folder / "Panel.rom", data + 2, size - 2);
        project = images::LoadProjectFromRomFile((folder / "Panel.rom").string(), readers);
    } else {
        const std::size_t split = (size - 2) * data[1] / 255;
        write(folder / "project.rom", data + 2, split);
        write(folder / "project.xrm", data + 2 + split, size - 2 - split);
        project = images::LoadProjectFromUsbFolder(folder.string(), readers);
    }
    if (project != 0) GlobalFree(project);
    return 0;
}
