// The trend directory and the text lines of a trend buffer.
#include <gtest/gtest.h>

#include "TrendRecords.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a ten-byte header, with its multi-byte fields high byte first, and appends the samples as
// given. The casts keep the low byte of each shift, so first = 86400 (0x00015180) becomes 00 01 51
// 80.
Bytes trendData(std::uint16_t flags, std::uint8_t sampleSize, const Bytes& samples, std::uint32_t first = 0,
                std::uint16_t period = 60) {
    Bytes data{kTrendFormatMark,     std::uint8_t(first >> 24), std::uint8_t(first >> 16), std::uint8_t(first >> 8),
               std::uint8_t(first),  std::uint8_t(period >> 8), std::uint8_t(period),      std::uint8_t(flags >> 8),
               std::uint8_t(flags),  sampleSize};
    data.insert(data.end(), samples.begin(), samples.end());
    return data;
}

// The header has no field for the number of samples, so count is passed separately and may be
// larger than what the data holds.
std::vector<std::string> linesOf(const Bytes& data, std::uint32_t count, char separator = ',') {
    std::vector<std::string> lines;
    WriteTrendLines([&](const std::string& line) { lines.push_back(line); }, "T", data.data(), data.size(), count,
                    separator);
    return lines;
}

TEST(TrendDirectory, NamesEndAtTheirZeroAndCountsComeFromAfterIt) {
    // After one leading byte, an entry is a two-byte number, a two-byte count, a length byte and
    // that many name bytes. Fan's 8 bytes are three letters, the zero and 00 01 86 A0, which
    // replaces the 16-bit count 9. Level announces 6 bytes but has 5.
    const Bytes directory{0xAA,
                          0, 1, 0, 7, 4, 'P', 'u', 'm', 'p',                      // name fills its field
                          0, 2, 0, 9, 8, 'F', 'a', 'n', 0, 0, 1, 0x86, 0xA0,     // 100000 after the zero
                          0, 3, 0, 5, 6, 'L', 'e', 'v', 'e', 'l'};                // cut short: ignored
    const auto entries = ParseTrendDirectory(directory.data(), directory.size());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].name, "Pump");
    EXPECT_EQ(entries[0].sampleCount, 7u);
    EXPECT_EQ(entries[1].number, 2);
    EXPECT_EQ(entries[1].name, "Fan");
    EXPECT_EQ(entries[1].sampleCount, 100000u);
    // A zero whose four count bytes were never received leaves the 16-bit count.
    const Bytes cut{0, 0, 4, 0, 3, 8, 'A', 0, 1};
    // The entry starts at offset 1, so its count is 00 03; one byte follows the zero where four
    // are needed.
    EXPECT_EQ(SampleCount(cut.data(), cut.size(), 1), 3u);
    EXPECT_TRUE(ParseTrendDirectory(cut.data(), cut.size()).empty());
    EXPECT_TRUE(ParseTrendDirectory(directory.data(), 1).empty());
}

TEST(TrendLines, ValuesFollowTheFormatFlagsAndSampleSize) {
    // With 0x8000 a 4-byte sample is a float, and 0x4000 then means high byte first. Without
    // 0x8000, integers are high byte first and 0x4000 makes them signed: FF 00 is -256 or 65280. A
    // size of 3 comes out as hex digits.
    const struct {
        std::uint16_t flags;
        std::uint8_t size;
        Bytes sample;
        const char* value;
    } cases[] = {
        {0x8001, 4, {0x00, 0x00, 0x80, 0x3F}, "1.000000"},
        {0xC001, 4, {0x3F, 0x80, 0x00, 0x00}, "1.000000"},
        {0x0001, 4, {0xFF, 0xFF, 0xFF, 0xFE}, "4294967294"},
        {0x4001, 4, {0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        {0x4001, 2, {0xFF, 0x00}, "-256"},
        {0x0001, 2, {0xFF, 0x00}, "65280"},
        {0x4001, 1, {0x80}, "-128"},
        {0x0001, 1, {0x80}, "128"},
        {0x0001, 3, {0x0A, 0xBC, 0x01}, "0ABC01"},
    };
    for (const auto& item : cases) {
        const auto lines = linesOf(trendData(item.flags, item.size, item.sample), 1);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], std::string("0,") + item.value + "\n") << item.flags << " size " << int(item.size);
    }
}

TEST(TrendLines, TimeStampsOrIndexesStartEachLine) {
    // With bit 0 clear, lines start with a time in seconds from 1995-01-01 00:00:00: 86400 is one
    // day later, and the period of 90 puts the second sample 1:30 after the first.
    const auto stamped = linesOf(trendData(0x0000, 1, {5, 6}, 86400, 90), 2, ';');
    EXPECT_EQ(stamped, (std::vector<std::string>{"; Trendbuffer       : T\n", "; Number of samples  : 2\n",
                                                 "1995-01-02 00:00:00;5\n", "1995-01-02 00:01:30;6\n"}));
    const auto indexed = linesOf(trendData(0x0001, 1, {5, 6, 7}), 3);
    EXPECT_EQ(indexed[2], "0,5\n");
    EXPECT_EQ(indexed[3], "1,6\n");
    EXPECT_EQ(indexed[4], "2,7\n");
}

TEST(TrendLines, SamplesThePanelDidNotSendAreMarkedNotValid) {
    // Ten bytes at two per sample give 5 values for a count of 8. After two header lines, lines[6]
    // is sample 4 and lines[7] the first one filled in with 0.
    const auto lines = linesOf(trendData(0x0001, 2, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5}), 8);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], "; Number of samples  : 8 (5 of them are valid)\n");
    EXPECT_EQ(lines[6], "4,5\n");
    EXPECT_EQ(lines[7], "5,0,(not valid)\n");
    EXPECT_EQ(lines[9], "7,0,(not valid)\n");
}

TEST(TrendLines, DataWithoutTheFormatMarkOrSamplesWritesLittle) {
    Bytes wrongMark = trendData(0x0001, 1, {1});
    wrongMark[0] = 8;
    EXPECT_TRUE(linesOf(wrongMark, 1).empty());
    EXPECT_TRUE(linesOf(Bytes{9, 0, 0}, 1).empty()) << "a header cut short";
    EXPECT_EQ(linesOf(trendData(0x0001, 0, {}), 4).size(), 2u) << "sample size 0: the header lines only";
    EXPECT_EQ(linesOf(trendData(0x0001, 1, {}), 0).size(), 2u);
}

}  // namespace
