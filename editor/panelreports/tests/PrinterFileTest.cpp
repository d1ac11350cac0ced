// Printer definition files: the bytes written, reading them back, and files
// that are cut short or lie about their lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "panelreports/PrinterFile.h"

namespace {

// Gives each test its own folder under the temporary directory, named after the test so that files
// of different tests stay apart, and removes it with its contents afterwards.
class PrinterFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("prn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Stream buffer iterators take the bytes as they are, without skipping white space. A file
    // that can't be opened gives an empty vector.
    std::vector<unsigned char> Bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path folder_;
};

// Fixes the file layout by offset: 31 bytes of heading with its zero, one marker byte, the name
// length as a low-first word at 32, the name with its zero at 34, then reserved bytes and options.
// Escape slots start at 125, each a length word followed by its bytes. The size adds up as 125 +
// 21 * 2 + 2 = 169.
TEST_F(PrinterFileTest, ALaserDefinitionIsWrittenByteForByte) {
    CPrinterDef laser("laser");
    laser.escapes[1].Parse("27, 69");
    const auto path = folder_ / "laser.prn";
    ASSERT_TRUE(WritePrinterFile(path, laser));
    const auto bytes = Bytes(path);
    ASSERT_EQ(bytes.size(), 169u);
    const std::string head(bytes.begin(), bytes.begin() + 31);
    EXPECT_EQ(head, std::string("Pavimo Printer Definition File") + '\0');
    EXPECT_EQ(bytes[31], 0xCD);
    EXPECT_EQ(bytes[32], 5);
    EXPECT_EQ(std::string(bytes.begin() + 34, bytes.begin() + 40), std::string("laser") + '\0');
    const std::vector<unsigned char> reserved(bytes.begin() + 40, bytes.begin() + 47);
    EXPECT_EQ(reserved, (std::vector<unsigned char>{0, 0, 0, 0, 0, 1, 0}));
    const std::vector<unsigned char> options(bytes.begin() + 47, bytes.begin() + 65);
    EXPECT_EQ(options, (std::vector<unsigned char>{1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0x0C, 0}));
    EXPECT_EQ(bytes[125], 0) << "slot 0 empty";
    const std::vector<unsigned char> slot1(bytes.begin() + 127, bytes.begin() + 131);
    EXPECT_EQ(slot1, (std::vector<unsigned char>{2, 0, 0x1B, 0x45}));

    const auto read = ReadPrinterFile(path);
    EXPECT_EQ(*read, laser);
    EXPECT_EQ(ReadPrinterName(path), "laser");
}

TEST_F(PrinterFileTest, EveryOptionSurvivesTheFile) {
    CPrinterDef definition("dot matrix");
    definition.autoLineFeed = 0;
    definition.formFeedEject = 0;
    definition.formFeedDelay = 250;
    definition.graphicsPrinterCode = 3;
    definition.graphicsEnabled = 1;
    definition.ratioText = 2;
    definition.ratioGraphic = 5;
    definition.reverseBitmap = 0;
    definition.printerFlags = 0xA7;
    // The slot number makes every sequence different, so swapped slots would be noticed. The 0
    // inside each one shows that the stored length, not a zero byte, ends a sequence.
    for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) definition.escapes[slot].elements = {27, slot, 0, 255};
    const auto path = folder_ / "dot.prn";
    ASSERT_TRUE(WritePrinterFile(path, definition));
    EXPECT_EQ(*ReadPrinterFile(path), definition);
}

// Reading a definition falls back to the default one as a whole, while reading just the name
// reports failure with an empty optional.
TEST_F(PrinterFileTest, MissingAndDamagedFiles) {
    EXPECT_EQ(ReadPrinterFile("")->name, "Generic / Text Only");
    EXPECT_EQ(*ReadPrinterFile(folder_ / "none.prn"), CPrinterDef());
    EXPECT_FALSE(ReadPrinterName(folder_ / "none.prn").has_value());

    CPrinterDef laser("laser");
    // Fills the last slot, so that dropping a single byte already cuts into a sequence. The other
    // cuts end before the slots, inside the name and inside the heading.
    laser.escapes[20].elements = {1, 2, 3};
    const auto path = folder_ / "cut.prn";
    ASSERT_TRUE(WritePrinterFile(path, laser));
    auto bytes = Bytes(path);
    for (std::size_t cut : {bytes.size() - 1, std::size_t{100}, std::size_t{36}, std::size_t{10}}) {
        // The temporary stream closes at the end of this statement, so the shortened file is
        // complete on disk before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cut));
        EXPECT_EQ(*ReadPrinterFile(path), CPrinterDef()) << "cut at " << cut;
    }
    // A name length past the end of the file.
    bytes[32] = 0xFF;
    // The length now claims 65535 bytes. The vector still holds the whole file, since the cuts
    // only wrote shorter parts of it.
    bytes[33] = 0xFF;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(ReadPrinterName(path).has_value());
    // The writer does not create a missing parent folder; it returns false.
    EXPECT_FALSE(WritePrinterFile(folder_ / "no such folder" / "x.prn", laser));
}

}  // namespace
