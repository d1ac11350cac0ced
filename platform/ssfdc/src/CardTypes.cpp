#include "CardTypes.h"

namespace ssfdc {

// Blocks of 4 KB (1 to 2 MB, 256-byte pages), 8 KB (4 and 8 MB) and 16 KB.
const SSFDCTypeRecord kCardTypes[] = {
    {1, 1, 0x6E, 256, 16, 256, 8, 0x20, "SmartMedia 1MB"},
    {2, 2, 0xEA, 512, 16, 256, 8, 0x20, "SmartMedia 2MB"},
    {4, 3, 0xE3, 512, 16, 512, 16, 0x21, "SmartMedia 4MB"},
    {8, 4, 0xE6, 1024, 16, 512, 16, 0x21, "SmartMedia 8MB"},
    {16, 5, 0x73, 1024, 32, 512, 16, 0x25, "SmartMedia 16MB"},
    {32, 6, 0x75, 2048, 32, 512, 16, 0x25, "SmartMedia 32MB"},
    {64, 7, 0x76, 4096, 32, 512, 16, 0x35, "SmartMedia 64MB"},
    {128, 8, 0x79, 8192, 32, 512, 16, 0x35, "SmartMedia 128MB"},
};
const int kCardTypeCount = static_cast<int>(std::size(kCardTypes));

std::optional<ImageGeometry> geometryForImageSize(std::uint64_t bytes) {
    for (const auto& type : kCardTypes) {
        ImageGeometry geometry{&type};
        if (geometry.imageBytes() == bytes) return geometry;
    }
    return std::nullopt;
}

std::optional<ImageGeometry> geometryForSize(unsigned megabytes) {
    for (const auto& type : kCardTypes)
        if (type.sizeMB == megabytes) return ImageGeometry{&type};
    return std::nullopt;
}

}  // namespace ssfdc
