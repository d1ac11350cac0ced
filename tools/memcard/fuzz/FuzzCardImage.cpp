// libFuzzer target: a 1 MB card holding a FAT volume with files, damaged by
// the input, is mounted, listed, read and changed. The input is a list of patches
// (three bytes of offset, one byte of value) laid over the card image, so
// the fuzzer works on the card's structures instead of a megabyte of bytes.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "memcard/FatCard.h"
#include "memcard/SmartMedia.h"
#include "ssfdc/P32SSFDCLib10.h"

namespace {

// Keeps one card image file and one device for the whole run. The initializer formats the card,
// fills it and keeps its bytes as the base. Each input then patches a fresh copy, writes it to the
// file and mounts it, so no damage carries over from one input to the next. Reading comes before
// changing, while the structures are still as the input left them.
std::string imagePath;
std::vector<uint8_t> baseImage;
CSSFDCInterface* device = nullptr;

std::vector<uint8_t> readImage() {
    std::vector<uint8_t> bytes;
    const int fd = ::open(imagePath.c_str(), O_RDONLY);
    uint8_t buffer[65536];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
    if (fd >= 0) ::close(fd);
    return bytes;
}

void writeImage(const std::vector<uint8_t>& bytes) {
    // Opened without O_CREAT: the file must already exist from the initializer's formatting.
    const int fd = ::open(imagePath.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    ::close(fd);
}

void writeFile(const char* path, const std::string& contents) {
    CFatCard card(device);
    if (card.FatOpen(path, FAT_CREATE) != 0) std::abort();
    card.FatWrite(contents.data(), int(contents.size()));
    card.FatClose();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A writable array, because mkdtemp puts the final name in place of the X characters.
    char folder[] = "/tmp/memcard-fuzz-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    imagePath = std::string(folder) + "/card.img";
    setenv("PAVIMO_SSFDC_IMAGE", imagePath.c_str(), 1);
    device = new CSSFDCInterface("");
    if (!device->setSimCardSize(1) || !device->initSSFDC(0) || SmFormatCard(device) != 0) std::abort();
    {
        CFatCard card(device);
        card.FatMakeDir("MIRAK");
    }
    writeFile("MIRAK\\Readme.txt", std::string(5000, 'r'));
    writeFile("MIRAK\\a b.txt", "spaces");
    writeFile("MIRAK\\KEYS.KBD", "keys");
    writeFile("ROOT.BIN", std::string(20000, 'b'));
    // Taken after the last file is written, since every input starts from these bytes.
    baseImage = readImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image = baseImage;
    for (size_t i = 0; i + 4 <= size; i += 4) {
        // The bytes 00 02 10 FF put FF at offset 528. Three bytes reach far past 1 MB, so the
        // remainder brings larger offsets back into the image.
        const size_t offset = (size_t(data[i]) << 16 | size_t(data[i + 1]) << 8 | data[i + 2]) % image.size();
        image[offset] = data[i + 3];
    }
    writeImage(image);
    // A card too damaged to mount is a valid outcome and ends the input.
    if (SmMount(device) != 0) return 0;
    std::vector<char> buffer(32768);
    for (const char* pattern : {"MIRAK\\*", "*", "MIRAK\\*.KBD"}) {
        CFatCard lister(device);
        int files = 0;
        // A damaged directory may list far more names than were stored, so each pattern stops at
        // 64.
        for (CString name = lister.FatListFirst(pattern); !name.IsEmpty() && files < 64; name = lister.FatListNext(), ++files) {
            // FatOpen needs the folder that the listed name lacks: "MIRAK\\*.KBD" gives the part
            // up to and including the backslash, and "*" gives an empty path.
            std::string path = std::string(pattern).substr(0, std::string(pattern).rfind('\\') + 1);
            if (path.find('\\') == std::string::npos) path.clear();
            CFatCard reader(device);
            if (reader.FatOpen((path + name.GetString()).c_str(), FAT_READ) == 0)
                reader.FatRead(buffer.data(), int(buffer.size()));
        }
    }
    CFatCard(device).FatFreeBytes();
    {
        CFatCard writer(device);
        if (writer.FatOpen("MIRAK\\New file.txt", FAT_CREATE) == 0) {
            writer.FatWrite(buffer.data(), 3000);
            writer.FatClose();
        }
    }
    // Results are ignored, as a damaged card may refuse either change. The deleted file is the one
    // the third pattern looks for, so it goes last.
    CFatCard(device).FatMakeDir("MIRAK\\SUB");
    CFatCard(device).FatDelete("MIRAK\\KEYS.KBD");
    return 0;
}
