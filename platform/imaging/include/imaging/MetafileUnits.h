// The units the kit gives metafiles in, shared with the converter program.
#pragma once

#include <cstddef>

namespace imaging {

// A metafile's size is given in pixels at this many dots per inch.
constexpr int kMetafileResolution = 96;
// Larger files are not taken for metafiles.
constexpr std::size_t kMaxMetafileBytes = std::size_t(64) << 20;

}  // namespace imaging
