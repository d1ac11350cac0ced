// The metafile converters are libraries we cannot make sound, so they run in
// a program of their own (the converter program): a file that makes one
// crash, loop or allocate without bound costs that program, and the program
// that opens the picture reports the file as not opened.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform_imaging_export.h"

namespace imaging {

// What the program `command[0]` (with the arguments after it) writes on its
// standard output, given `input` on its standard input; none when it cannot
// be started, fails, crashes, runs past the time limit, gives nothing, or
// gives more than `maxBytes`. The program is started afresh (spawned, not a
// copy of this process), so no lock another thread held here can stop it.
PLATFORM_IMAGING_EXPORT std::optional<QByteArray> runProgram(const std::vector<std::string>& command,
                                                             std::span<const std::uint8_t> input, std::size_t maxBytes);

}  // namespace imaging
