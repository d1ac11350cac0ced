// What the metafile converters are given is checked first: libwmf and
// libemf2svg trust the header's and the records' sizes, counts and offsets,
// and allocate or read by them. A file whose header or records claim more
// than the file holds, or pictures beyond the kit's pixel limit, is refused.
#pragma once

#include <cstdint>
#include <span>

namespace imaging {

// A plain or placeable WMF: the header's file and largest-record sizes, every
// record's size and the point, text, palette and bitmap counts in its records.
bool isConsistentWmf(std::span<const std::uint8_t> bytes);
// An EMF: the header record's sizes and description, every record's size,
// the object indexes, the point, text, palette, region and bitmap counts and
// offsets in its records, and the EMF+ records inside comments.
bool isConsistentEmf(std::span<const std::uint8_t> bytes);

}  // namespace imaging
