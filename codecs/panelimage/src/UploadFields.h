// Project fields, image positions and records that the decoding pass and the
// writers of the settings, network and head-table elements use, by byte offset.
#pragma once

#include <cstddef>

#include "P32SAVEGET.h"
#include "ProjectFields.h"
#include "win32/types.h"

namespace saveget {

inline constexpr std::size_t kPasswordRecordSize = 20;
inline constexpr std::size_t kPasswordEntrySize = 11;
inline constexpr std::size_t kLanguageRecordSize = 11;
inline constexpr std::size_t kTextListRecordSize = 14;
inline constexpr std::size_t kCommRecordSize = 64;

}  // namespace saveget
