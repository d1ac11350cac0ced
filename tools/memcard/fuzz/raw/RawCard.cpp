#include "RawCard.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "MirFS.h"
#include "RomImage.h"

namespace rawfuzz {

// In memory where the system offers a memory file system: every input
// rewrites the 1 MB card and the uploads save their files whole and synced,
// which on a disk costs more than the card's own reading.
std::string prepareFolder() {
    std::string folder = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/memcard-rawfuzz-XXXXXX");
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    setenv("PAVIMO_SSFDC_IMAGE", (folder + "/card.img").c_str(), 1);
    return folder;
}

Bytes readImage(const std::string& image) {
    std::ifstream in(image, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Overwritten in place, so that the card keeps its file between inputs.
void writeImage(const std::string& image, const Bytes& bytes) {
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ::close(fd);
    if (!written) std::abort();
}

std::string romFile(const std::string& folder) { return folder + "/in.rom"; }

void writeBaseCard(CMirSSFDCDevice& device, const std::string& folder) {
    if (!device.setSimCardSize(1)) std::abort();
    device.initSSFDC(0);
    device.Format(false);
    romimage::RomLayout layout;
    layout.indexEntries = 2;
    const romimage::Bytes rom = romimage::build(layout).all();
    std::ofstream(romFile(folder), std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), std::streamsize(rom.size()));
    device.DownloadROMFile(romFile(folder).c_str());

    using namespace memcard::mirfs;
    CSSFDCMainHeader header(device);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(device, header);
    directory.Open();
    for (const BYTE subtype : {BYTE(1), BYTE(2)}) {
        CSSFDCFile file(device, &header);
        file.Allocate(300 * subtype);
        CSSFDCAddr address;
        file.Store(address, 1, 1, true);
        directory.AddEntry(4, subtype, address, file.m_size);
    }
    directory.StoreDirectory();

    // WinCE area files with headers: a keyboard and a font.
    const std::string keyboard = folder + "/keys.kbd";
    std::ofstream(keyboard, std::ios::binary) << "keyboard layout";
    device.DownloadWinCEFile(keyboard.c_str(), "KEYS", 6, 3, false);
    const std::string font = folder + "/font.nft";
    romimage::Bytes fontBytes = {2, 3, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 0xE8, 0x07, 5, 'A', 'R', 'I', 'A', 'L'};
    const romimage::Bytes description = {0, 0, 0, 0, 0, 0, 0, 0, 12, 15, 4, 0, 0, 0, 2, 0, 0, 0, 0, 6, 9};
    fontBytes.insert(fontBytes.end(), description.begin(), description.end());
    fontBytes.insert(fontBytes.end(), 8 + 4, 0x5A);
    std::ofstream(font, std::ios::binary).write(reinterpret_cast<const char*>(fontBytes.data()), std::streamsize(fontBytes.size()));
    device.FontDownload(font.c_str());
}

}  // namespace rawfuzz
