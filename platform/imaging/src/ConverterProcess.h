// The metafile converters are libraries we cannot make sound, so they run in
// a child process: a file that makes one crash, loop or allocate without
// bound costs the child, and the program that opens the picture reports the
// file as not opened.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <optional>

namespace imaging {

// The bytes `work` gives in a forked child with its own memory budget and a
// time limit; none when the child fails, crashes, runs out of its memory or
// time, gives nothing, or gives more than `maxBytes`.
std::optional<QByteArray> runInChildProcess(const std::function<QByteArray()>& work, std::size_t maxBytes);

}  // namespace imaging
