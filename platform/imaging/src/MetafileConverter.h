// Where the kit's metafile conversion runs: by default in the converter
// program beside the libraries, started for each file. A fuzz target puts it
// in its own process instead, so that the converters' faults are its finds.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <span>

#include "platform_imaging_export.h"

namespace imaging {

// Given a metafile the kit has checked, the size and drawing as
// imaging::converter::convertMetafile packs them; empty when refused.
using MetafileConverter = std::function<QByteArray(std::span<const std::uint8_t>)>;

PLATFORM_IMAGING_EXPORT void setMetafileConverter(MetafileConverter converter);

}  // namespace imaging
