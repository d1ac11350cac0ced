// Writes the fuzz corpus: cards the library itself wrote, each as the
// patches that turn the base card into it (a version 2 ROM file, a deleted
// project, a marked bad block, an unformatted card), and the switches alone.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "MirFS.h"
#include "RawCard.h"
#include "RomImage.h"
#include "win32/messagebox.h"

namespace {

constexpr std::size_t kMostPatches = 2000;

// The data bytes where `changed` differs from `base`, as patches.
rawfuzz::Bytes patches(const rawfuzz::Bytes& base, const rawfuzz::Bytes& changed, std::uint8_t switches) {
    rawfuzz::Bytes input{switches};
    for (std::uint32_t offset = 0; offset < rawfuzz::kDataBytes && input.size() < 1 + 4 * kMostPatches; ++offset) {
        const std::size_t at = rawfuzz::imageOffset(offset);
        if (base[at] == changed[at]) continue;
        input.insert(input.end(), {std::uint8_t(offset >> 16), std::uint8_t(offset >> 8), std::uint8_t(offset), changed[at]});
    }
    return input;
}

void save(const std::filesystem::path& folder, const char* name, const rawfuzz::Bytes& input) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path corpus = argv[1];
    std::filesystem::create_directories(corpus);
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    const std::string folder = rawfuzz::prepareFolder();
    const std::string image = folder + "/card.img";
    try {
        CMirSSFDCDevice device;
        rawfuzz::writeBaseCard(device, folder);
        const rawfuzz::Bytes base = rawfuzz::readImage(image);
        for (const std::uint8_t switches : {0, 1, 2, 4, 7}) {
            char name[32];
            std::snprintf(name, sizeof name, "switches-%d", switches);
            save(corpus, name, {switches});
        }

        const romimage::Bytes version2 = romimage::build(romimage::RomLayout{}).all();
        const std::string other = folder + "/v2.rom";
        std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(version2.data()), std::streamsize(version2.size()));
        device.DownloadROMFile(other.c_str());
        save(corpus, "version-2-graphics", patches(base, rawfuzz::readImage(image), 2));

        rawfuzz::writeImage(image, base);
        device.DeleteProject();
        save(corpus, "no-project", patches(base, rawfuzz::readImage(image), 0));

        rawfuzz::writeImage(image, base);
        {
            memcard::mirfs::CSSFDCMainHeader header(device);
            header.ReadAndVerify();
            header.markBad(200);
            header.StoreHeader();
        }
        save(corpus, "bad-block", patches(base, rawfuzz::readImage(image), 1));

        rawfuzz::writeImage(image, base);
        device.Unformat();
        save(corpus, "unformatted", patches(base, rawfuzz::readImage(image), 0));
        // A header length whose checksum bytes run past 32 bits: renewing
        // them must not take the wrapped sum for a short header.
        save(corpus, "wrapping-header-length", {rawfuzz::RENEW_CHECKSUM, 0, 0, 97, 0xFF, 0, 0, 98, 0x01, 0, 0, 99, 0, 0, 0, 100, 0});
    } catch (CSSFDCLibException* failure) {
        std::fprintf(stderr, "%s\n", failure->Report(REPORT_RETURN_ONLY).GetString());
        delete failure;
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
