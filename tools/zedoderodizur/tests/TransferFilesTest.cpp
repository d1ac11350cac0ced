// The files the transfers make and read without a panel: the double-protocol
// merge, the programmable-logic and embedded-system images, the card file
// record, the binary header, code file names and card file lists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "CardFileList.h"
#include "CodeTransfers.h"
#include "DownloadImages.h"
#include "MirROM.h"
#include "ProtocolMerge.h"
#include "SVGROMImage.h"
#include "testsupport/TempFolder.h"

namespace {

// A driver of `blocks` blocks whose every byte is `fill` except its header.
ByteVector driver(BYTE blocks, BYTE fill, BYTE flags = 0x80) {
    // There must be at least one block, because the header writes below reach byte 16. The rising
    // bytes 0 to 15 differ from the fill, so a copied header can be recognised.
    ByteVector bytes(blocks * kDriverBlockSize, fill);
    for (BYTE i = 0; i < 16; ++i) bytes[i] = BYTE(fill + i);
    // Byte 13 is 0 in a single driver. The merge writes the total number of blocks there, and a
    // file that already has one is refused as input.
    bytes[13] = 0;
    // Bit 0x80 allows the double protocol: the tests below have drivers with 0x00 and 0x7F
    // refused.
    bytes[15] = flags;
    bytes[16] = blocks;
    return bytes;
}

TEST(ProtocolMerge, EveryBlockCarriesItsDriversHeaderAndBothCounts) {
    const ByteVector first = driver(2, 0x10), second = driver(3, 0x40);
    std::string error;
    const std::optional<ByteVector> merged = MergeProtocolDrivers(first, second, error);
    ASSERT_TRUE(merged) << error;
    ASSERT_EQ(merged->size(), 5 * kDriverBlockSize);
    // Byte 16 keeps the block count of the block's own driver, while byte 13 holds the sum 2 + 3 =
    // 5 in all five blocks.
    const BYTE counts[] = {2, 2, 3, 3, 3};
    for (std::size_t block = 0; block < 5; ++block) {
        const BYTE* at = merged->data() + block * kDriverBlockSize;
        const ByteVector& own = block < 2 ? first : second;
        EXPECT_EQ(at[13], 5) << block;
        EXPECT_EQ(at[16], counts[block]) << block;
        EXPECT_EQ(at[14], own[14]) << block;
        // Later blocks of a driver start with plain fill bytes, so this holds for them only if the
        // merge copied the header of the driver's first block.
        EXPECT_EQ(std::memcmp(at, own.data(), 13), 0) << block;
        EXPECT_EQ(at[17], own[17]) << "bytes from 17 on stay";
        EXPECT_EQ(at[kDriverBlockSize - 1], own[kDriverBlockSize - 1]);
    }
    // The same driver twice is a double protocol too.
    EXPECT_TRUE(MergeProtocolDrivers(first, first, error));
}

TEST(ProtocolMerge, RefusesWhatIsNoSingleDoubleProtocolDriver) {
    std::string error;
    const ByteVector good = driver(1, 0x20);
    ASSERT_TRUE(MergeProtocolDrivers(good, good, error));
    // The result may be dereferenced because the same call was asserted one line earlier.
    const ByteVector merged = *MergeProtocolDrivers(good, good, error);
    ByteVector noBlocks = good;
    noBlocks[16] = 0;
    ByteVector tooShort = driver(2, 0x20);
    // The header announces two blocks, but the file ends 100 bytes into the second.
    tooShort.resize(kDriverBlockSize + 100);
    struct Case {
        ByteVector first, second;
        const char* error;
    };
    const Case cases[] = {
        {merged, good, "First file isn't a valid protocol file"},
        {good, merged, "Second file isn't a valid protocol file"},
        {noBlocks, good, "First file isn't a valid protocol file"},
        {good, tooShort, "Second file isn't a valid protocol file"},
        {ByteVector(10, 0), good, "First file isn't a valid protocol file"},
        {driver(1, 0x20, 0x00), good, "First file isn't enabled for double protocol"},
        {good, driver(1, 0x20, 0x7F), "Second file isn't enabled for double protocol"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the previous case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(MergeProtocolDrivers(c.first, c.second, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ProtocolMerge, FilesThatCannotBeReadAreNamed) {
    testsupport::TempFolder folder;
    const ByteVector good = driver(1, 0x20);
    const std::string path = (folder.path() / "a.bin").string();
    ASSERT_TRUE(WriteFileBytes(path, good));
    std::string error;
    EXPECT_EQ(MergeProtocolDriverFiles((folder.path() / "none").string(), path, error), "");
    EXPECT_EQ(error, "Can't open first file");
    error.clear();
    EXPECT_EQ(MergeProtocolDriverFiles(path, (folder.path() / "none").string(), error), "");
    EXPECT_EQ(error, "Can't open second file");
    error.clear();
    // On success the result is the path of a newly written file, which the caller has to remove.
    // An empty path means failure, with the reason in error.
    const std::string merged = MergeProtocolDriverFiles(path, path, error);
    ASSERT_FALSE(merged.empty()) << error;
    EXPECT_EQ(NameOfPath(merged).rfind("dpr", 0), 0u) << "temporary names keep three letters of the prefix";
    EXPECT_EQ(ReadFileBytes(merged)->size(), 2 * kDriverBlockSize);
    RemoveFile(merged);
}

TEST(DownloadImages, LogicImageIsPaddedInFrontTo64KB) {
    const ByteVector file(1000, 0x12);
    const ByteVector image = LogicImage(file);
    ASSERT_EQ(image.size(), 65536u);
    // 65536 - 1000 = 64536 bytes of 0xFF come first, so the file ends exactly at the end of the 64
    // KB.
    EXPECT_EQ(std::count(image.begin(), image.begin() + 64536, 0xFF), 64536);
    EXPECT_EQ(std::count(image.begin() + 64536, image.end(), 0x12), 1000);
    EXPECT_EQ(LogicImage(ByteVector(70000, 1)).size(), 70000u) << "a large file gets no padding";
}

TEST(DownloadImages, EmbeddedSystemImageRecord) {
    std::tm when{};
    when.tm_year = 2013 - 1900;
    when.tm_mon = 4;
    when.tm_mday = 17;
    when.tm_hour = 9;
    when.tm_min = 8;
    when.tm_sec = 7;
    // Lets mktime() find out about daylight saving, so the hour 9 comes back unchanged in the
    // record's local time.
    when.tm_isdst = -1;
    const ByteVector file(100, 0xAB);
    const ByteVector record = EmbeddedSystemImage(32, file, std::mktime(&when));
    // 13 bytes up to the name, 8 for "WceImage", 4 + 4 + 2 for the fields after it, and the 100
    // bytes of the file.
    ASSERT_EQ(record.size(), 131u);
    EXPECT_EQ(record[0], 5);
    // Seconds, minutes, hours, day, month counted from 1, and the year with its low byte first:
    // 0x07DD is 2013.
    EXPECT_EQ(ByteVector(record.begin() + 5, record.begin() + 12), (ByteVector{7, 8, 9, 17, 5, 0xDD, 0x07}));
    EXPECT_EQ(record[12], 8);
    EXPECT_EQ(std::string(record.begin() + 13, record.begin() + 21), "WceImage");
    EXPECT_EQ(ByteVector(record.begin() + 21, record.begin() + 25), (ByteVector{0, 0, 0, 4}));
    EXPECT_EQ(ReadLittle32(&record[25]), 131u);
    EXPECT_EQ(record[29], 0x0C);
    EXPECT_EQ(record[30], 0x0F);
    EXPECT_EQ(record[31], 0xAB);
    const ByteVector boot = EmbeddedSystemImage(31, file, 0);
    EXPECT_EQ(boot[0], 1);
    EXPECT_EQ(std::string(boot.begin() + 13, boot.begin() + 20), "WceBoot");
    // "WceBoot" is one letter shorter, so the fields after the name move one byte forward and the
    // total is 130.
    EXPECT_EQ(ReadLittle32(&boot[24]), 130u);
}

TEST(ImageSizes, EndPointerAndGraphicsHeader) {
    BYTE header[37] = {};
    EXPECT_EQ(CMirROM::ImageSize(header), 0u);
    header[34] = 1;
    // Byte 34 counts 32 KB windows and the next two bytes hold the offset in the last one, low
    // byte first. One byte per 256 is added: 0x1234 + 0x12 = 0x1246. With 3 windows it is 2 *
    // 0x8000 + 0x1234 = 0x11234, plus 0x112.
    header[35] = 0x34;
    header[36] = 0x12;
    EXPECT_EQ(CMirROM::ImageSize(header), 0x1246u);
    header[34] = 3;  // two full windows and the offset
    EXPECT_EQ(CMirROM::ImageSize(header), 0x11234u + 0x11234u / 256);
    const BYTE graphics[5] = {9, 0x10, 0x20, 0, 0};
    EXPECT_EQ(CMirROM::GraphicsSize(graphics), 0x2010u);
    BYTE identification[65] = {};
    identification[58] = 1;
    EXPECT_TRUE(CMirROM::IsUploadProtected(identification));
    identification[58] = 3;
    EXPECT_FALSE(CMirROM::IsUploadProtected(identification));
}

TEST(SvgRecord, WrapsAFileWithItsNameAndSize) {
    testsupport::TempFolder folder;
    const std::string path = folder.write("ab.svg", "0123456789").string();
    CSVGROMImage image;
    ASSERT_TRUE(image.Load(path));
    // 13 bytes up to the name, 6 for "ab.svg", 4 + 4 + 2 for the fields after it, and the 10 bytes
    // of content.
    EXPECT_EQ(CSVGROMImage::RecordSize(path), 39);
    const ByteVector& record = image.Record();
    ASSERT_EQ(record.size(), 39u);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[12], 6);
    EXPECT_EQ(std::string(record.begin() + 13, record.begin() + 19), "ab.svg");
    EXPECT_EQ(ReadLittle32(&record[23]), 10u);
    EXPECT_EQ(record[27], 0);
    EXPECT_EQ(record[28], 0);
    EXPECT_EQ(std::string(record.begin() + 29, record.end()), "0123456789");
    // The record is a card file whose body is the file.
    EXPECT_EQ(GetCardFileBodyOffset(record), 0u) << "its size field is the file's size, not the record's";
    EXPECT_FALSE(image.Load((folder.path() / "missing.svg").string()));
    EXPECT_EQ(CSVGROMImage::RecordSize((folder.path() / "missing.svg").string()), 0);
}

TEST(CodeFiles, BinaryHeaderIsAddedOnceAndOnlyWhenAsked) {
    ByteVector data(100, 7);
    EnsureBinaryHeader(data, 0);
    EXPECT_EQ(data.size(), 100u);
    EnsureBinaryHeader(data, 1);
    ASSERT_EQ(data.size(), 136u);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(ReadLittle32(&data[8]), 100u);
    // Of the 35 bytes after the first, one is not 0: the 100 that stands in byte 8 as the size.
    EXPECT_EQ(std::count(data.begin() + 1, data.begin() + 36, 0), 34) << "every other header byte is 0";
    EnsureBinaryHeader(data, 1);
    EXPECT_EQ(data.size(), 136u) << "a matching header stays";
}

TEST(CodeFiles, NamesTellKindAndVersion) {
    struct Case {
        const char* name;
        bool boot, firmware, mips, mser;
        int version;
    };
    // Upper and lower case count the same. The version is the number after the kind, so the 3 in
    // "fwt3bl07x" is skipped and 07 gives 7. A name without a number, such as "mser", has version
    // 0.
    const Case cases[] = {{"FIRM12.bin", false, true, false, false, 12}, {"fwt3bl07x", true, false, false, false, 7},
                          {"Boot4x.bin", true, false, false, false, 4},  {"MIPS55", false, false, true, false, 55},
                          {"mser", false, false, false, true, 0},        {"FWT3DL99", false, true, false, false, 99}};
    for (const Case& c : cases) {
        const std::optional<CodeFileName> file = ParseCodeFileName(c.name);
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(file->boot, c.boot) << c.name;
        EXPECT_EQ(file->firmware, c.firmware) << c.name;
        EXPECT_EQ(file->mips, c.mips) << c.name;
        EXPECT_EQ(file->mser, c.mser) << c.name;
        EXPECT_EQ(file->version, c.version) << c.name;
    }
    EXPECT_FALSE(ParseCodeFileName("driver.bin"));
}

TEST(CodeFiles, FamiliesAcceptTheirHardware) {
    EXPECT_TRUE(FamilyAcceptsHardware(0, 77)) << "family 0 accepts any panel";
    EXPECT_TRUE(FamilyAcceptsHardware(3, 0)) << "hardware 0 passes every family";
    EXPECT_TRUE(FamilyAcceptsHardware(5, 49));
    EXPECT_FALSE(FamilyAcceptsHardware(6, 33));
    EXPECT_FALSE(FamilyAcceptsHardware(2, -1));
}

// A card file: the header with its name, total and second field, then the body.
ByteVector cardFile(const std::string& name, const std::string& second, const std::string& body) {
    ByteVector file(12, 0xEE);
    file.push_back(BYTE(name.size()));
    file.insert(file.end(), name.begin(), name.end());
    file.insert(file.end(), 4, 0);
    // The fixed parts are 12 bytes, the name's length, two 4-byte fields, a zero byte and the
    // second field's length: 12 + 1 + 4 + 4 + 1 + 1 = 23.
    const std::size_t total = 23 + name.size() + second.size() + body.size();
    file.insert(file.end(), {BYTE(total), BYTE(total >> 8), BYTE(total >> 16), BYTE(total >> 24)});
    file.push_back(0);
    file.push_back(BYTE(second.size()));
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(CardFiles, BodyOffsetOnlyForAWholeHeader) {
    const ByteVector file = cardFile("x.bin", "abc", "BODY");
    EXPECT_EQ(GetCardFileBodyOffset(file), 23u + 5 + 3);
    ByteVector longer = file;
    longer.push_back(0);
    EXPECT_EQ(GetCardFileBodyOffset(longer), 0u) << "the total must be the file's length";
    ByteVector secondTooLong = file;
    // The second field's length byte is at 22 plus the name's 5 letters. 200 would run past the
    // end of the file.
    secondTooLong[22 + 5] = 200;
    EXPECT_EQ(GetCardFileBodyOffset(secondTooLong), 0u);
    EXPECT_EQ(GetCardFileBodyOffset(ByteVector(file.begin(), file.begin() + 20)), 0u);
    ByteVector nameTooLong(14, 0);
    nameTooLong[12] = 250;
    EXPECT_EQ(GetCardFileBodyOffset(nameTooLong), 0u);
    std::uint32_t total = 0;
    // This start does not count the second field: 23 + 5 = 28, three less than the body offset 31
    // for the same file.
    EXPECT_EQ(CardFileBodyStart(file.data(), file.size(), total), 28u);
    EXPECT_EQ(total, file.size());
}

ByteVector listEntry(BYTE kind, BYTE number, const std::string& name, std::size_t extra = 0) {
    ByteVector entry(18, 0);
    entry[1] = kind;
    entry[2] = number;
    entry[17] = BYTE(name.size());
    entry.insert(entry.end(), name.begin(), name.end());
    entry.insert(entry.end(), extra, 0);
    // Written last because the entry's length includes the name and the extra bytes. It is one
    // byte, so an entry must stay below 256 bytes.
    entry[0] = BYTE(entry.size());
    return entry;
}

TEST(CardFiles, ListEntriesAreCheckedAgainstTheList) {
    ByteVector list = listEntry(0x40, 3, "a.svg");
    const ByteVector folder = listEntry(0x10, 4, "DIR");
    // The two extra bytes after the name show that the walk moves on by the entry's length, while
    // the name ends at its own length.
    const ByteVector second = listEntry(0x40, 5, "B.SVG", 2);
    list.insert(list.end(), folder.begin(), folder.end());
    list.insert(list.end(), second.begin(), second.end());
    std::vector<CardFileEntry> entries = ParseCardFileList(list.data(), list.size());
    // The entry of kind 0x10 between the two files is passed over.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].number, 5);
    EXPECT_EQ(entries[1].name, "B.SVG");
    // An entry running past the list, or a name past its entry, ends the walk.
    EXPECT_EQ(ParseCardFileList(list.data(), list.size() - 1).size(), 1u);
    ByteVector badName = listEntry(0x40, 6, "c.svg");
    // The entry is 18 + 5 = 23 bytes long, so a name of 40 bytes cannot lie inside it.
    badName[17] = 40;
    EXPECT_TRUE(ParseCardFileList(badName.data(), badName.size()).empty());
}

TEST(CardFiles, OnlyPlainNamesBecomeFileNames) {
    for (const char* bad : {"", ".", "..", "..\\x.svg", "a/b.svg", "sub\\a.svg"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // The length is given because the name contains a zero byte, at which a plain literal would
    // end.
    EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
    for (const char* good : {"a.svg", "..a.svg", "B.SVG"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
}

}  // namespace
