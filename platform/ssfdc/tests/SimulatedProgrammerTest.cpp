// The simulated card programmer: image geometry, NAND rules (erase to 0xFF,
// programming clears bits), the read-back check, bad blocks and the test
// switches.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "ssfdc/P32SSFDCLib10.h"
#include "ssfdc/Simulation.h"
#include "testsupport/TempFolder.h"

namespace {

class SimulatedProgrammer : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = folder_.path() / "card.img";
        setenv("PAVIMO_SSFDC_IMAGE", image_.c_str(), 1);
        ssfdc::resetSimulation();
    }
    void TearDown() override {
        ssfdc::resetSimulation();
        unsetenv("PAVIMO_SSFDC_IMAGE");
    }
    // A programmer on a fresh card of that size.
    void insertCard(unsigned megabytes) {
        ASSERT_TRUE(programmer_.setSimCardSize(megabytes));
        ASSERT_TRUE(programmer_.initSSFDC(0));
    }
    std::vector<BYTE> page(unsigned number, unsigned length = 528) {
        std::vector<BYTE> bytes(length);
        EXPECT_TRUE(programmer_.readPage(number, bytes.data(), length));
        return bytes;
    }

    testsupport::TempFolder folder_;
    std::filesystem::path image_;
    CSSFDCInterface programmer_;
};

TEST_F(SimulatedProgrammer, CardSizesGiveTheirGeometry) {
    struct Case {
        unsigned megabytes;
        std::uintmax_t imageBytes;
        BYTE deviceCode;
        DWORD blocks, pagesPerBlock, bytesPerPage;
    };
    const Case cases[] = {
        {1, 4096ull * 264, 0x6E, 256, 16, 256},       {2, 8192ull * 264, 0xEA, 512, 16, 256},
        {4, 8192ull * 528, 0xE3, 512, 16, 512},       {8, 16384ull * 528, 0xE6, 1024, 16, 512},
        {16, 32768ull * 528, 0x73, 1024, 32, 512},    {32, 65536ull * 528, 0x75, 2048, 32, 512},
        {64, 131072ull * 528, 0x76, 4096, 32, 512},   {128, 262144ull * 528, 0x79, 8192, 32, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        std::filesystem::remove(image_);
        CSSFDCInterface programmer;
        ASSERT_TRUE(programmer.setSimCardSize(c.megabytes));
        EXPECT_EQ(std::filesystem::file_size(image_), c.imageBytes);
        ASSERT_TRUE(programmer.initSSFDC(0));
        CSSFDCStatus status;
        ASSERT_TRUE(programmer.getSSFDCInfo(status));
        EXPECT_EQ(status.deviceCode, c.deviceCode);
        EXPECT_EQ(status.numberOfBlocks, c.blocks);
        EXPECT_EQ(status.pagesPerBlock, c.pagesPerBlock);
        EXPECT_EQ(status.bytesPerPage, c.bytesPerPage);
        EXPECT_EQ(status.bytesPerBlock, c.pagesPerBlock * c.bytesPerPage);
        EXPECT_EQ(iSSFDCPages, static_cast<int>(c.pagesPerBlock));
    }
    CSSFDCTypes types;
    EXPECT_EQ(types.m_count, 8);
}

TEST_F(SimulatedProgrammer, ExistingImageIsKeptAndOddSizesRefused) {
    insertCard(16);
    const BYTE zero = 0;
    ASSERT_TRUE(programmer_.writePage(0, &zero, 1, true));
    EXPECT_TRUE(programmer_.setSimCardSize(1));
    EXPECT_EQ(page(0)[0], 0x00);
    std::filesystem::remove(image_);
    EXPECT_FALSE(programmer_.setSimCardSize(3));
    EXPECT_FALSE(std::filesystem::exists(image_));
}

TEST_F(SimulatedProgrammer, ErrorStatesTellWhyNothingHappened) {
    CSSFDCStatus status;
    EXPECT_FALSE(programmer_.initSSFDC(0));
    EXPECT_EQ(programmer_.m_errorState, CSSFDCInterface::errorNotReachable);

    ASSERT_TRUE(programmer_.setSimCardSize(1));
    CSSFDCInterface fresh;
    EXPECT_FALSE(fresh.getSSFDCInfo(status));
    EXPECT_EQ(fresh.m_errorState, CSSFDCInterface::errorNotInitialised);
    EXPECT_FALSE(fresh.initSSFDC(42));
    EXPECT_EQ(fresh.m_errorState, CSSFDCInterface::errorUnknownType);
    EXPECT_TRUE(fresh.initSSFDC(5));

    // A file of no card's size is no card.
    testsupport::TempFolder other;
    setenv("PAVIMO_SSFDC_IMAGE", other.write("odd.img", std::string(1000, '\xFF')).c_str(), 1);
    EXPECT_FALSE(fresh.getSSFDCInfo(status));
    EXPECT_EQ(fresh.m_errorState, CSSFDCInterface::errorNotReachable);
}

TEST_F(SimulatedProgrammer, ProgrammingClearsBitsAndEraseSetsThem) {
    insertCard(16);
    const std::vector<BYTE> first(528, 0x0F), second(528, 0x3C);
    ASSERT_TRUE(programmer_.writePage(33, first.data(), 528, false));
    ASSERT_TRUE(programmer_.writePage(33, second.data(), 528, false));
    EXPECT_EQ(page(33), std::vector<BYTE>(528, 0x0C));

    BYTE spare[16];
    ASSERT_TRUE(programmer_.readPageRedt(33, spare, 16));
    EXPECT_EQ(spare[15], 0x0C);

    bool bad = true;
    ASSERT_TRUE(programmer_.deleteBlock(32, bad));
    EXPECT_FALSE(bad);
    EXPECT_EQ(page(33), std::vector<BYTE>(528, 0xFF));
    EXPECT_FALSE(programmer_.readPage(32 * 1024, spare, 16));
    EXPECT_FALSE(programmer_.readPage(0, spare, 529 + 16));
}

TEST_F(SimulatedProgrammer, ReadBackCheckReportsBitsThatCouldNotBeSet) {
    insertCard(16);
    const std::vector<BYTE> zeros(528, 0x00), ones(528, 0xFF);
    ASSERT_TRUE(programmer_.writePage(5, zeros.data(), 528, true));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus, 0);
    ASSERT_TRUE(programmer_.writePage(5, ones.data(), 528, true));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus & 1, 1);

    programmer_.m_noReadBackCheck = true;
    ASSERT_TRUE(programmer_.writePage(5, ones.data(), 528, true));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus, 0);
}

TEST_F(SimulatedProgrammer, BadBlocksEraseButRefuseDataAndKeepMarks) {
    insertCard(16);
    simulated_bad_blocks = {2};
    bool bad = false;
    ASSERT_TRUE(programmer_.deleteBlock(64, bad));
    EXPECT_TRUE(bad);

    const std::vector<BYTE> zeros(528, 0x00);
    ASSERT_TRUE(programmer_.writePage(65, zeros.data(), 528, true));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus & 1, 1);
    EXPECT_EQ(page(65), std::vector<BYTE>(528, 0xFF));

    const BYTE mark[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0};
    ASSERT_TRUE(programmer_.writePageRedt(64, mark, 16, true));
    EXPECT_EQ(page(64)[512 + 5], 0xF0);
}

TEST_F(SimulatedProgrammer, ChosenPagesFailToWriteOrRead) {
    insertCard(1);
    ssfdc::setFailingWritePages({7});
    ssfdc::setFailingReadPages({9});
    const std::vector<BYTE> zeros(264, 0x00);
    ASSERT_TRUE(programmer_.writePage(7, zeros.data(), 264, false));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus & 1, 1);
    ASSERT_TRUE(programmer_.writePage(8, zeros.data(), 264, false));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus, 0);
    std::vector<BYTE> buffer(264);
    EXPECT_FALSE(programmer_.readPage(9, buffer.data(), 264));

    ssfdc::setReportedDeviceCode(BYTE{0x42});
    CSSFDCStatus status;
    ASSERT_TRUE(programmer_.getSSFDCInfo(status));
    EXPECT_EQ(status.deviceCode, 0x42);
}

TEST_F(SimulatedProgrammer, OwnBlockTestOnlyWhenAsked) {
    insertCard(16);
    EXPECT_EQ(GetSSFDCFeatures, nullptr);
    EXPECT_EQ(TestSSFDC, nullptr);
    ssfdc::enableProgrammerBlockTest(true);
    ASSERT_NE(GetSSFDCFeatures, nullptr);
    EXPECT_EQ(GetSSFDCFeatures() & SSFDC_FEATURE_BLOCK_TEST, SSFDC_FEATURE_BLOCK_TEST);
    simulated_bad_blocks = {1};
    EXPECT_EQ(TestSSFDC(0, 512, 32), SSFDC_TEST_GOOD);
    EXPECT_EQ(TestSSFDC(32, 512, 32), SSFDC_TEST_BAD);
    EXPECT_EQ(TestSSFDC(32 * 1024, 512, 32), SSFDC_TEST_NOT_TESTED);
}

// The programmer keeps the image file open between requests; a card swapped,
// pulled or cut down under the same name must still be what it sees.
TEST_F(SimulatedProgrammer, ImageReplacedOrRemovedUnderTheSameNameIsSeen) {
    insertCard(1);
    const std::vector<BYTE> zeros(264, 0x00);
    ASSERT_TRUE(programmer_.writePage(3, zeros.data(), 264, false));
    EXPECT_EQ(page(3, 264), zeros);

    // Another card put in its place: a new file renamed over the old one.
    const std::filesystem::path fresh = folder_.path() / "fresh.img";
    setenv("PAVIMO_SSFDC_IMAGE", fresh.c_str(), 1);
    ASSERT_TRUE(programmer_.setSimCardSize(1));
    setenv("PAVIMO_SSFDC_IMAGE", image_.c_str(), 1);
    std::filesystem::rename(fresh, image_);
    EXPECT_EQ(page(3, 264), std::vector<BYTE>(264, 0xFF));

    // Cut to a size of no card, then pulled out.
    std::filesystem::resize_file(image_, 1000);
    std::vector<BYTE> buffer(264);
    EXPECT_FALSE(programmer_.readPage(3, buffer.data(), 264));
    EXPECT_EQ(programmer_.m_errorState, CSSFDCInterface::errorNotReachable);
    std::filesystem::remove(image_);
    programmer_.m_errorState = CSSFDCInterface::errorNone;
    EXPECT_FALSE(programmer_.readPage(3, buffer.data(), 264));
    EXPECT_EQ(programmer_.m_errorState, CSSFDCInterface::errorNotReachable);
}

// A card served from memory takes every request the file would: reads see
// what the caller put there, writes and erases land in its bytes, a size of no
// card is no card, and no file is made or read.
TEST_F(SimulatedProgrammer, CardServedFromMemoryTakesTheFilesPlace) {
    std::vector<BYTE> card;
    ssfdc::serveCardFromMemory(&card);
    insertCard(1);
    ASSERT_EQ(card.size(), 4096u * 264);
    EXPECT_FALSE(std::filesystem::exists(image_));

    const std::vector<BYTE> zeros(264, 0x00);
    ASSERT_TRUE(programmer_.writePage(3, zeros.data(), 264, true));
    EXPECT_EQ(programmer_.m_status.lastOperationStatus, 0);
    EXPECT_EQ(std::vector<BYTE>(card.begin() + 3 * 264, card.begin() + 4 * 264), zeros);
    card[5 * 264 + 256] = 0x12;
    BYTE spare[8];
    ASSERT_TRUE(programmer_.readPageRedt(5, spare, 8));
    EXPECT_EQ(spare[0], 0x12);
    bool bad = true;
    ASSERT_TRUE(programmer_.deleteBlock(0, bad));
    EXPECT_EQ(page(3, 264), std::vector<BYTE>(264, 0xFF));
    EXPECT_TRUE(programmer_.setSimCardSize(16));
    EXPECT_EQ(card.size(), 4096u * 264);
    EXPECT_FALSE(programmer_.readPage(4096, spare, 8));

    card.resize(1000);
    EXPECT_FALSE(programmer_.readPage(3, spare, 8));
    EXPECT_EQ(programmer_.m_errorState, CSSFDCInterface::errorNotReachable);
    ssfdc::resetSimulation();
    EXPECT_FALSE(programmer_.initSSFDC(0));
    EXPECT_FALSE(std::filesystem::exists(image_));
}

}  // namespace

namespace {

// Installed, the program folder is read-only: without a chosen image the card
// lives in the user's data folder, which is made for it.
TEST(SimulatedCardImage, DefaultsToTheUsersDataFolder) {
    testsupport::TempFolder folder;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string kept = saved ? saved : "";
    unsetenv("PAVIMO_SSFDC_IMAGE");
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ssfdc::resetSimulation();
    CSSFDCInterface programmer;
    const std::filesystem::path expected = folder.path() / "data" / "pavimo" / "ssfdc.img";
    EXPECT_EQ(ssfdc::simulatedImagePath(), expected.string());
    EXPECT_TRUE(programmer.setSimCardSize(1));
    EXPECT_TRUE(std::filesystem::is_regular_file(expected));
    if (saved) setenv("XDG_DATA_HOME", kept.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

}  // namespace
