// The card sizes the simulated programmer knows, and how an image file of a
// card is laid out.
#pragma once

#include <cstdint>
#include <optional>

#include "ssfdc/P32SSFDCLib10.h"

namespace ssfdc {

extern const SSFDCTypeRecord kCardTypes[];
extern const int kCardTypeCount;

struct ImageGeometry {
    const SSFDCTypeRecord* type;
    unsigned pages() const { return type->numberOfBlocks * type->pagesPerBlock; }
    unsigned pageBytes() const { return type->bytesPerPage + type->spareBytesPerPage; }
    std::uint64_t imageBytes() const { return std::uint64_t(pages()) * pageBytes(); }
};

// The card whose image has exactly this many bytes.
std::optional<ImageGeometry> geometryForImageSize(std::uint64_t bytes);
std::optional<ImageGeometry> geometryForSize(unsigned megabytes);

}  // namespace ssfdc
