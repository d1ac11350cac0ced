// The panel's trend buffers as raw bytes: the directory of buffers and the
// text lines of one buffer's samples. Every offset is checked against the
// bytes received; samples the panel did not deliver read as zero bytes and
// their lines end with "(not valid)".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr std::size_t kTrendBlockSize = 1048575;
constexpr std::size_t kTrendHeaderSize = 10;
constexpr std::uint8_t kTrendFormatMark = 9;

struct TrendEntry {
    std::uint16_t number = 0;  // trend buffer number
    std::string name;
    std::uint32_t sampleCount = 0;
};

// The entries from offset 1 on; an entry cut short by the end of the data
// ends the directory.
std::vector<TrendEntry> ParseTrendDirectory(const std::uint8_t* data, std::size_t size);

// The sample count of the entry at `offset`: the four big-endian bytes
// after the name's terminating zero when the name is shorter than its field
// (and those bytes were received), otherwise the 16-bit count of the entry.
std::uint32_t SampleCount(const std::uint8_t* data, std::size_t size, std::size_t offset);

// Hands the export lines of one buffer ("\n" ends each) to `writeLine`;
// nothing when the data does not start with the format mark. Returns the
// sample count.
using LineWriter = std::function<void(const std::string& line)>;
std::uint32_t WriteTrendLines(const LineWriter& writeLine, const std::string& name, const std::uint8_t* data,
                              std::size_t size, std::uint32_t sampleCount, char separator);
