// libFuzzer target: a raw 1 MB card, damaged by the input, is read the ways
// the card device reads it: main header and block table, WinCE directory,
// graphics table, a ROM file upload, image uploads, the contents listings,
// code and keyboard versions, WinCE file and font uploads, and on request a ROM
// download and a project delete over the damage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "GraphicsTable.h"
#include "RawCard.h"
#include "memcard/CardContents.h"
#include "memcard/CardProgress.h"
#include "ssfdc/Simulation.h"
#include "win32/messagebox.h"

namespace {

std::string folder, image;
rawfuzz::Bytes baseImage;
// The card the programmer serves: the base card with an input's patches.
rawfuzz::Bytes card;
CMirSSFDCDevice* device = nullptr;

// Runs a card operation; its card errors are the expected answers.
template <typename Body>
void tolerate(Body body) {
    try {
        body();
    } catch (CSSFDCLibException* failure) {
        delete failure;
    }
}

// Renews the checksum bytes for the length the (damaged) header states.
void renewChecksum(rawfuzz::Bytes& card) {
    auto data = [&](std::uint32_t offset) -> std::uint8_t& { return card[rawfuzz::imageOffset(offset)]; };
    const std::uint32_t length = std::uint32_t(data(97)) << 24 | std::uint32_t(data(98)) << 16 | data(99) << 8 | data(100);
    if (length < 103 || length > 4096 || length + (length >> 8) + 1 > 4096) return;
    for (std::uint32_t group = 0; group <= (length >> 8); ++group) {
        std::uint8_t sum = 0;
        for (std::uint32_t i = group * 256; i < std::min(length, group * 256 + 256); ++i) sum = std::uint8_t(sum + data(i));
        data(length + group) = sum;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = rawfuzz::prepareFolder();
    // The folder may lie in memory: it goes with the run.
    std::atexit([] { std::filesystem::remove_all(folder); });
    image = folder + "/card.img";
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    // Uploads ask for the progress window: a layer without one keeps the
    // window library out of the fuzzer.
    memcard::setProgressWindowLayer({nullptr, [] {}});
    device = new CMirSSFDCDevice;
    rawfuzz::writeBaseCard(*device, folder);
    baseImage = rawfuzz::readImage(image);
    // From here on the card lives in memory: an input renews it whole, and
    // a file would cost a stat and a read for every page the layers ask for.
    card = baseImage;
    ssfdc::serveCardFromMemory(&card);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (device == nullptr) LLVMFuzzerInitialize(nullptr, nullptr);
    if (size == 0) return 0;
    std::copy(baseImage.begin(), baseImage.end(), card.begin());
    for (size_t i = 1; i + 4 <= size; i += 4)
        card[rawfuzz::imageOffset(std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2])] = data[i + 3];
    if (data[0] & rawfuzz::RENEW_CHECKSUM) renewChecksum(card);

    using namespace memcard::mirfs;
    tolerate([] { device->IsFormatted(true); });
    tolerate([] { device->IsCardFilesOK(); });
    tolerate([] {
        CSSFDCStatus status;
        device->SSFDCInfo(status);
    });
    tolerate([] {
        CSSFDCMainHeader header(*device);
        header.ReadAndVerify();
        CSSFDCWCEDirectory directory(*device, header);
        directory.CheckIntegrity();
        directory.Open();
        directory.Find(4, 2);
        GraphicsTable graphics;
        LoadGraphicsTable(*device, header, graphics);
    });
    const std::string out = folder + "/out.bin";
    tolerate([&] { device->UploadROMFile(out.c_str()); });
    tolerate([&] { device->UploadApplication(out.c_str()); });
    tolerate([&] { device->UploadProject(out.c_str()); });
    // The listings and the WinCE area's readers over the damage.
    static FILE* sink = std::fopen("/dev/null", "w");
    tolerate([] {
        SSFDCContentsInfo info;
        device->MirakContents(info, false);
        info.Dump(sink, false);
    });
    tolerate([] { device->DumpBadBlocks(sink); });
    tolerate([] { device->DumpControlBlock(sink); });
    tolerate([] { device->getCodeVersion(MIRAKCODE_FIRMWARE, nullptr); });
    tolerate([] { device->getKbdVersion(3); });
    tolerate([] { device->CheckWCEHeaderIntegrity(); });
    tolerate([&] { device->UploadWinCEFile(out.c_str(), "", 2, 3); });
    tolerate([&] { device->FontUpload(out.c_str(), FONT_LARGE); });
    if (data[0] & rawfuzz::DOWNLOAD) tolerate([] { device->DownloadROMFile(rawfuzz::romFile(folder).c_str()); });
    if (data[0] & rawfuzz::DELETE_PROJECT) tolerate([] { device->DeleteProject(); });
    return 0;
}
