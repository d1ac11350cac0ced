// The SVG entries of a download and the memory-card file records, byte for byte.
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "SVGROMImage.h"

namespace {

std::vector<BYTE> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Sets the file's access and modification times to a local date and time.
void touch(const std::filesystem::path& file, int year, int month, int day, int hour, int minute, int second) {
    const utimbuf times{localTime(year, month, day, hour, minute, second),
                        localTime(year, month, day, hour, minute, second)};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

TEST(SVGROMImageTest, TheEntryIsTheHeadTheNameAndTheFileUnchanged) {
    testsupport::TempFolder folder;
    const auto file = folder.write("ab.svg", "<svg>12345");
    touch(file, 2009, 12, 31, 23, 58, 7);
    EXPECT_EQ(GetSvgRomEntrySize(file.c_str()), 39);
    CSVGROMImage image;
    ASSERT_TRUE(image.Build(file.c_str()));
    std::vector<BYTE> expected{1, 0, 0, 0, 0, 7, 58, 23, 31, 12, 0xD9, 0x07, 6};
    for (BYTE b : bytesOf("ab.svg")) expected.push_back(b);
    for (BYTE b : {0, 0, 0, 0, 39, 0, 0, 0, 0, 0}) expected.push_back(b);
    for (BYTE b : bytesOf("<svg>12345")) expected.push_back(b);
    EXPECT_EQ(image.GetEntry(), expected);
}

TEST(SVGROMImageTest, TheCardRecordTakesTheAccessTimeAndTheFileSize) {
    // The download entry and the card record differ in the time they stamp
    // and in the length at 17+n only.
    testsupport::TempFolder folder;
    const auto file = folder.write("ab.svg", "<svg>12345");
    // Reading the file may move its access time on: the times are set again
    // before each build.
    const utimbuf times{localTime(2010, 1, 2, 3, 4, 5), localTime(2009, 12, 31, 23, 58, 7)};
    struct Case {
        bool record;
        std::vector<BYTE> time;
        BYTE length;
    };
    for (const Case& c : {Case{false, {7, 58, 23, 31, 12, 0xD9, 0x07}, 39}, Case{true, {5, 4, 3, 2, 1, 0xDA, 0x07}, 10}}) {
        SCOPED_TRACE(c.record ? "card record" : "download entry");
        ASSERT_EQ(utime(file.c_str(), &times), 0);
        CSVGROMImage image;
        ASSERT_TRUE(c.record ? image.Load(file.string()) : image.Build(file.c_str()));
        std::vector<BYTE> expected{1, 0, 0, 0, 0};
        expected.insert(expected.end(), c.time.begin(), c.time.end());
        expected.push_back(6);
        for (BYTE b : bytesOf("ab.svg")) expected.push_back(b);
        for (BYTE b : {0, 0, 0, 0, static_cast<int>(c.length), 0, 0, 0, 0, 0}) expected.push_back(static_cast<BYTE>(b));
        for (BYTE b : bytesOf("<svg>12345")) expected.push_back(b);
        EXPECT_EQ(image.Record(), expected);
    }
    EXPECT_EQ(CSVGROMImage::RecordSize(file.string()), 39);
}

TEST(SVGROMImageTest, TheNameDecidesWhereTheDataBegins) {
    testsupport::TempFolder folder;
    const struct {
        std::string name;
        std::string data;
    } cases[] = {{"twelve_c.svg", "<svg/>"}, {"empty.svg", ""}, {std::string(251, 'n') + ".svg", "x"}};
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
    EXPECT_FALSE(image.Build(folder.path().c_str()));
    EXPECT_TRUE(image.GetEntry().empty());
}

}  // namespace
