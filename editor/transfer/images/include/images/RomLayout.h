// How a ROM image places the project image and the panel-side protocol
// driver: the driver block with its 36-byte header in front of an external
// memory image, or the driver at the end of the ROM (0xFF fill, then its
// 16 KB blocks last first, so that its first block is the ROM's last 16 KB).
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "pavimoimages_export.h"
#include "sROMOPTIONS.h"
#include "win32/types.h"

namespace images {

inline constexpr std::size_t kDriverBlockSize = 16384;
inline constexpr std::size_t kImageHeaderSize = 36;  // the driver's and an external memory image's
inline constexpr std::size_t kHeaderSizeAt = 8;      // u32 size of what follows the header
inline constexpr std::size_t kGraphicsHeaderSize = 40;

using Bytes = std::span<const BYTE>;
// Where a layout goes: false when the bytes could not all be written.
using ByteSink = std::function<bool(const BYTE* data, std::size_t count)>;

// The room test: the driver is placed only when there is one and the ROM
// holds more than the image and the driver.
bool DriverFits(DWORD romSize, std::size_t imageSize, Bytes driver);

// The 36-byte driver header (byte 0 = 1, the driver size at 8 to 11), then
// the driver in order.
bool WriteDriverWithHeader(const ByteSink& sink, Bytes driver);
// The driver's 16 KB blocks, last first.
bool WriteDriverReversed(const ByteSink& sink, Bytes driver);
// 0xFF up to the driver (pieces of at most 16 KB), then the driver reversed.
bool WriteDriverAtRomEnd(const ByteSink& sink, DWORD romSize, std::size_t imageSize, Bytes driver);

// What the ROM body of a panel with a ROM of its size holds.
struct RomBody {
    sROMOPTIONS options{};
    bool externalMemory = false;
    // Panels that take the driver in a file of its own, or in none.
    bool driverAtEndAllowed = true;
    Bytes image;
    Bytes driver;
    // Told when the driver does not fit (or there is none); the rest goes on.
    std::function<void()> noRoomForDriver;
};

// External memory: the driver block with header, then the image. Otherwise
// the image (not with "protocol only", which counts it as 0 bytes), then the
// fill and the driver up to the ROM size when the ROM holds the protocol.
PAVIMOIMAGES_EXPORT bool WriteRomBody(const ByteSink& sink, const RomBody& body);

// The u32 little-endian size at byte 8 of a header.
DWORD HeaderSize(const BYTE* header);

// Whether an external memory image begins with its 36-byte header (the size
// at 8 to 11 is that of the rest). An encoder that makes none gets one
// written in front of the image, so the panel and the readers find the
// image's size where they look for it.
bool HasImageHeader(Bytes image);
bool WriteImageWithHeader(const ByteSink& sink, Bytes image);
// The image without its header, as the USB folder holds it.
PAVIMOIMAGES_EXPORT Bytes ImageBody(Bytes image);

}  // namespace images
