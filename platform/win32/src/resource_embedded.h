// The compiled resources that the build embeds in a module file, read from the
// file itself without loading it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32::detail {

// The section that holds them; the build's generated source puts them there.
inline constexpr char kResourceSection[] = ".win32_resources";

// The section's bytes; nullopt when the file is no module of this machine, is
// damaged, or embeds no resources.
std::optional<std::vector<BYTE>> readEmbeddedResources(const std::string& path);

}  // namespace win32::detail
