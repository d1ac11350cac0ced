// The SVG entries of a download, byte for byte.
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "projecttext/SVGROMImage.h"

namespace {

std::vector<BYTE> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Sets the file's modification time to a local date and time.
void touch(const std::filesystem::path& file, int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0; tm_isdst -1 lets mktime work out summer
    // time itself, so the hour given stays the local hour.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    // A failed assertion here only leaves touch; the calling test goes on.
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

TEST(SVGROMImageTest, TheEntryIsTheHeadTheNameAndTheFileUnchanged) {
    testsupport::TempFolder folder;
    const auto file = folder.write("ab.svg", "<svg>12345");
    touch(file, 2009, 12, 31, 23, 58, 7);
    // 39 is 13 bytes of head, 6 of name, 10 between name and data, and 10 of data.
    EXPECT_EQ(GetSvgRomEntrySize(file.c_str()), 39);
    CSVGROMImage image;
    ASSERT_TRUE(image.Build(file.c_str()));
    // The time runs from seconds up to the year: 7, 58, 23, 31, 12, then 2009 = 0x07D9 with its
    // low byte first. The last byte, 6, is the length of "ab.svg".
    std::vector<BYTE> expected{1, 0, 0, 0, 0, 7, 58, 23, 31, 12, 0xD9, 0x07, 6};
    for (BYTE b : bytesOf("ab.svg")) expected.push_back(b);
    for (BYTE b : {0, 0, 0, 0, 39, 0, 0, 0, 0, 0}) expected.push_back(b);
    for (BYTE b : bytesOf("<svg>12345")) expected.push_back(b);
    EXPECT_EQ(image.GetEntry(), expected);
}

TEST(SVGROMImageTest, TheNameDecidesWhereTheDataBegins) {
    testsupport::TempFolder folder;
    const struct {
        std::string name;
        std::string data;
    } cases[] = {{"twelve_c.svg", "<svg/>"}, {"empty.svg", ""}, {std::string(251, 'n') + ".svg", "x"}};
    // The last name has 251 + 4 = 255 characters, the most one length byte can hold; its entry of
    // 23 + 255 + 1 = 279 bytes also needs the second size byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const auto file = folder.write(c.name, c.data);
        const std::size_t n = c.name.size();
        CSVGROMImage image;
        ASSERT_TRUE(image.Build(file.c_str()));
        const std::vector<BYTE>& entry = image.GetEntry();
        ASSERT_EQ(entry.size(), 23 + n + c.data.size());
        EXPECT_EQ(GetSvgRomEntrySize(file.c_str()), static_cast<int>(entry.size()));
        EXPECT_EQ(entry[12], n);
        // The size follows the name and four more bytes, low byte first: 279 is stored as 23, 1.
        EXPECT_EQ(entry[17 + n] | entry[18 + n] << 8, static_cast<int>(entry.size()));
        EXPECT_EQ(std::string(entry.begin() + 23 + n, entry.end()), c.data);
    }
}

TEST(SVGROMImageTest, AMissingFileGivesNoEntry) {
    testsupport::TempFolder folder;
    const std::string missing = (folder.path() / "missing.svg").string();
    EXPECT_EQ(GetSvgRomEntrySize(missing.c_str()), 0);
    EXPECT_EQ(GetSvgRomEntrySize(nullptr), 0);
    CSVGROMImage image;
    EXPECT_FALSE(image.Build(missing.c_str()));
    // A folder exists but is no file to read, so Build refuses it like a missing file and the
    // entry stays empty.
    EXPECT_FALSE(image.Build(folder.path().c_str()));
    EXPECT_TRUE(image.GetEntry().empty());
}

}  // namespace
