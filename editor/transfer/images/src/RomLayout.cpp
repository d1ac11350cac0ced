#include "images/RomLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace images {

bool DriverFits(DWORD romSize, std::size_t imageSize, Bytes driver) {
    if (driver.empty()) return false;
    const unsigned long long used = static_cast<unsigned long long>(imageSize) + driver.size();
    return romSize > used;
}

bool WriteDriverWithHeader(const ByteSink& sink, Bytes driver) {
    std::array<BYTE, kImageHeaderSize> header{};
    header[0] = 1;
    const auto size = static_cast<DWORD>(driver.size());
    std::memcpy(header.data() + kHeaderSizeAt, &size, sizeof size);
    return sink(header.data(), header.size()) && sink(driver.data(), driver.size());
}

bool WriteDriverReversed(const ByteSink& sink, Bytes driver) {
    const std::size_t blocks = (driver.size() + kDriverBlockSize - 1) / kDriverBlockSize;
    for (std::size_t block = blocks; block-- > 0;) {
        const std::size_t start = block * kDriverBlockSize;
        const std::size_t count = std::min(kDriverBlockSize, driver.size() - start);
        if (!sink(driver.data() + start, count)) return false;
    }
    return true;
}

bool WriteDriverAtRomEnd(const ByteSink& sink, DWORD romSize, std::size_t imageSize, Bytes driver) {
    if (!DriverFits(romSize, imageSize, driver)) return false;
    const std::vector<BYTE> fill(kDriverBlockSize, 0xFF);
    std::size_t left = romSize - imageSize - driver.size();
    while (left > 0) {
        const std::size_t piece = std::min(left, fill.size());
        if (!sink(fill.data(), piece)) return false;
        left -= piece;
    }
    return WriteDriverReversed(sink, driver);
}

bool WriteRomBody(const ByteSink& sink, const RomBody& body) {
    auto noRoom = [&body] {
        if (body.noRoomForDriver) body.noRoomForDriver();
    };
    const bool protocolOnly = body.options.contents == ROM_PROTOCOL_ONLY;
    const std::size_t countedImage = protocolOnly ? 0 : body.image.size();
    if (body.externalMemory) {
        if (DriverFits(body.options.romSize, countedImage, body.driver)) {
            if (!WriteDriverWithHeader(sink, body.driver)) return false;
        } else {
            noRoom();
        }
        return WriteImageWithHeader(sink, body.image);
    }
    if (!protocolOnly && !sink(body.image.data(), body.image.size())) return false;
    if (body.options.contents == ROM_PROJECT_ONLY || !body.driverAtEndAllowed) return true;
    if (!DriverFits(body.options.romSize, countedImage, body.driver)) {
        noRoom();
        return true;
    }
    return WriteDriverAtRomEnd(sink, body.options.romSize, countedImage, body.driver);
}

bool HasImageHeader(Bytes image) {
    return image.size() >= kImageHeaderSize && HeaderSize(image.data()) == image.size() - kImageHeaderSize;
}

bool WriteImageWithHeader(const ByteSink& sink, Bytes image) {
    if (HasImageHeader(image)) return sink(image.data(), image.size());
    std::array<BYTE, kImageHeaderSize> header{};
    const auto size = static_cast<DWORD>(image.size());
    std::memcpy(header.data() + kHeaderSizeAt, &size, sizeof size);
    return sink(header.data(), header.size()) && sink(image.data(), image.size());
}

Bytes ImageBody(Bytes image) { return HasImageHeader(image) ? image.subspan(kImageHeaderSize) : image; }

DWORD HeaderSize(const BYTE* header) {
    DWORD size = 0;
    std::memcpy(&size, header + kHeaderSizeAt, sizeof size);
    return size;
}

}  // namespace images
