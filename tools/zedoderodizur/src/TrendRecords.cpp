#include "TrendRecords.h"

#include <cstdio>
#include <cstring>

#include "PanelTime.h"

namespace {

constexpr std::size_t kEntryHeaderSize = 5;

struct TrendHeader {
    std::uint32_t firstTime = 0;
    std::uint16_t period = 0;
    std::uint16_t flags = 0;
    std::uint8_t sampleSize = 0;

    bool floating() const { return (flags & 0x8000) != 0; }
    bool isSigned() const { return (flags & 0x4000) != 0; }
    bool timeStamped() const { return (flags & 0x0003) == 0; }
};

// The length of the name within its field of `length` bytes.
std::size_t nameLength(const std::uint8_t* field, std::size_t length) {
    const void* zero = std::memchr(field, 0, length);
    return zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - field) : length;
}

std::string prefixOf(const TrendHeader& header, std::uint32_t index, char separator) {
    char text[64];
    if (header.timeStamped()) {
        const PanelDateTime date = PanelTimeToDate(header.firstTime + std::uint32_t(header.period) * index);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%c", date.year, date.month, date.day, date.hour,
                      date.minute, date.second, separator);
    } else {
        std::snprintf(text, sizeof text, "%d%c", int(index), separator);
    }
    return text;
}

std::string floatText(const std::uint8_t* sample, bool bigEndian) {
    const std::uint32_t bits = bigEndian ? BigEndian32(sample)
                                         : std::uint32_t(sample[3]) << 24 | std::uint32_t(sample[2]) << 16 |
                                               std::uint32_t(sample[1]) << 8 | sample[0];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    char text[512];
    std::snprintf(text, sizeof text, "%f\n", double(value));
    return text;
}

std::string valueText(const TrendHeader& header, const std::uint8_t* sample) {
    char text[64];
    switch (header.sampleSize) {
        case 1:
            if (header.isSigned()) std::snprintf(text, sizeof text, "%d\n", int(std::int8_t(sample[0])));
            else std::snprintf(text, sizeof text, "%lu\n", static_cast<unsigned long>(sample[0]));
            return text;
        case 2:
            if (header.isSigned()) std::snprintf(text, sizeof text, "%d\n", int(std::int16_t(BigEndian16(sample))));
            else std::snprintf(text, sizeof text, "%lu\n", static_cast<unsigned long>(BigEndian16(sample)));
            return text;
        case 4:
            if (header.floating()) return floatText(sample, header.isSigned());
            if (header.isSigned()) std::snprintf(text, sizeof text, "%ld\n", long(std::int32_t(BigEndian32(sample))));
            else std::snprintf(text, sizeof text, "%lu\n", static_cast<unsigned long>(BigEndian32(sample)));
            return text;
        default: break;
    }
    std::string hex;
    for (std::size_t byte = 0; byte < header.sampleSize; ++byte) {
        std::snprintf(text, sizeof text, "%02X", unsigned(sample[byte]));
        hex += text;
    }
    return hex + "\n";
}

}  // namespace

std::uint32_t SampleCount(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    if (offset + kEntryHeaderSize > size) return 0;
    const std::uint8_t* entry = data + offset;
    const std::size_t fieldLength = std::min<std::size_t>(entry[4], size - offset - kEntryHeaderSize);
    const std::size_t length = nameLength(entry + kEntryHeaderSize, fieldLength);
    const std::size_t countOffset = offset + kEntryHeaderSize + length + 1;
    if (length < entry[4] && countOffset + 4 <= size) return BigEndian32(data + countOffset);
    return BigEndian16(entry + 2);
}

std::vector<TrendEntry> ParseTrendDirectory(const std::uint8_t* data, std::size_t size) {
    std::vector<TrendEntry> entries;
    for (std::size_t offset = 1; offset + kEntryHeaderSize <= size;) {
        const std::uint8_t* entry = data + offset;
        const std::size_t fieldLength = entry[4];
        if (offset + kEntryHeaderSize + fieldLength > size) break;
        const char* field = reinterpret_cast<const char*>(entry + kEntryHeaderSize);
        entries.push_back({BigEndian16(entry), std::string(field, nameLength(entry + kEntryHeaderSize, fieldLength)),
                           SampleCount(data, size, offset)});
        offset += kEntryHeaderSize + fieldLength;
    }
    return entries;
}

std::uint32_t WriteTrendLines(const LineWriter& writeLine, const std::string& name, const std::uint8_t* data,
                              std::size_t size, std::uint32_t sampleCount, char separator) {
    if (size < kTrendHeaderSize || data[0] != kTrendFormatMark) return sampleCount;
    const TrendHeader header{BigEndian32(data + 1), BigEndian16(data + 5), BigEndian16(data + 7), data[9]};
    writeLine("; Trendbuffer       : " + name + "\n");
    const std::size_t valid = header.sampleSize == 0 ? 0 : (size - kTrendHeaderSize) / header.sampleSize;
    char text[128];
    if (valid == sampleCount)
        std::snprintf(text, sizeof text, "; Number of samples  : %d\n", int(sampleCount));
    else
        std::snprintf(text, sizeof text, "; Number of samples  : %d (%d of them are valid)\n", int(sampleCount),
                      int(valid));
    writeLine(text);
    if (header.sampleSize == 0 || sampleCount < 1) return sampleCount;
    std::vector<std::uint8_t> missing(header.sampleSize, 0);  // what the panel did not deliver reads as zeros
    for (std::uint32_t index = 0; index < sampleCount; ++index) {
        const std::size_t offset = kTrendHeaderSize + std::size_t(index) * header.sampleSize;
        const bool received = index < valid;
        std::string line = prefixOf(header, index, separator) +
                           valueText(header, received ? data + offset : missing.data());
        if (!received) {
            line.pop_back();
            line += separator;
            line += "(not valid)\n";
        }
        writeLine(line);
    }
    return sampleCount;
}
