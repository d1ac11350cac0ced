// A metafile's picture as the converters give it, mended where they do not
// draw what the records say: its size in pixels at the kit's resolution and
// its drawing as SVG. The bytes were checked by the kit before (libwmf and
// libemf2svg trust the sizes, counts and offsets in them).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace imaging::converter {

// The size (two 32-bit values, width then height) followed by the SVG, as
// the converter program hands it over; empty when the converter refuses the
// file or finds no size for it.
QByteArray convertMetafile(std::span<const std::uint8_t> bytes);

// Bounds the address space of the calling process to what it has mapped now
// and the converters' budget, so that a file that makes a converter
// allocate without bound ends the converter program.
void limitConverterMemory();

}  // namespace imaging::converter
