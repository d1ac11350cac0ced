// The card device on the card's own file system: identification, the main
// header and its block table, files of chained blocks, formatting and bad
// blocks, the consistency check and the surface test.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "RawCardFixture.h"
#include "afx/CThreadSync.h"
#include "memcard/CardProgress.h"
#include "win32/path.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

DWORD be32At(const Bytes& bytes, unsigned offset) { return be32(bytes.data() + offset); }
WORD be16At(const Bytes& bytes, unsigned offset) { return be16(bytes.data() + offset); }

class RawCard : public RawCardTest {};

TEST_F(RawCard, FormatLaysDownTheMainHeader) {
    insertFormattedRawCard(16);
    const Bytes block0 = blockData(0);
    EXPECT_EQ(block0[0], 1);
    EXPECT_EQ(be16At(block0, 101), 1024);
    EXPECT_EQ(be32At(block0, 97), 4199u);
    EXPECT_EQ(be32At(block0, 11), 4216u);
    EXPECT_EQ(std::memcmp(block0.data() + 1, card_.ssfdcID.GetString(), 5), 0);
    for (unsigned group = 0; group <= 4199 / 256; ++group) {
        BYTE sum = 0;
        for (unsigned i = group * 256; i < std::min(4199u, group * 256 + 256); ++i) sum = BYTE(sum + block0[i]);
        EXPECT_EQ(block0[4199 + group], sum) << group;
    }
    EXPECT_EQ(be32At(block0, 103), 0u);
    for (unsigned block = 1; block < 1024; ++block) EXPECT_EQ(be32At(block0, 103 + 4 * block), 16384u << 16) << block;
    EXPECT_TRUE(card_.IsFormatted(true));
    EXPECT_EQ(card_.IsCardFilesOK(), 1);
}

TEST_F(RawCard, DamagedOrErasedHeadersReadAsNotFormatted) {
    struct Case {
        const char* name;
        unsigned offset;
        BYTE flip;  // bits changed
        DWORD code;
    };
    const Case cases[] = {
        {"version 2", 0, 0x03, SSFDC_NOT_FORMATTED},
        {"changed checksum byte", 4199 + 3, 0x01, SSFDC_BAD_HEADER_CHECKSUM},
        {"changed table byte", 103 + 4 * 500, 0x40, SSFDC_BAD_HEADER_CHECKSUM},
        {"L beyond the block", 97, 0x7F, SSFDC_BAD_HEADER_CHECKSUM},
    };
    insertFormattedRawCard(16);
    const Bytes good = blockData(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        patchImage(c.offset / 512, c.offset % 512, {BYTE(good[c.offset] ^ c.flip)});
        EXPECT_EQ(cardError([&] { header(); }), c.code);
        EXPECT_FALSE(card_.IsFormatted(true));
        patchImage(c.offset / 512, c.offset % 512, {good[c.offset]});
        EXPECT_TRUE(card_.IsFormatted(true));
    }
    card_.Unformat();
    EXPECT_FALSE(card_.IsFormatted(true));
    EXPECT_EQ(card_.IsCardFilesOK(), 0);

    // A header that cannot be read is no answer of "not formatted".
    card_.Format(false);
    ssfdc::setFailingReadPages({2});
    EXPECT_EQ(cardError([&] { card_.IsFormatted(true); }), SSFDC_READ_PROBLEM);
    EXPECT_EQ(cardError([&] { card_.IsCardFilesOK(); }), SSFDC_READ_PROBLEM);
}

TEST_F(RawCard, AHeaderForFewerBlocksVerifiesButOneForMoreDoesNot) {
    insertFormattedRawCard(1);
    for (const WORD blocks : {WORD(100), WORD(300)}) {
        SCOPED_TRACE(blocks);
        CSSFDCMainHeader written(card_);
        written.Create("small");
        written.m_data.resize(kHeaderFixedBytes + 4 * blocks);
        putBe16(written.at(H_BLOCK_COUNT), blocks);
        // StoreHeader writes only what fits; a header for more blocks than
        // the card has is made by hand.
        written.StoreHeader();
        if (blocks <= 256) {
            EXPECT_EQ(header()->blocks(), blocks);
        } else {
            EXPECT_EQ(cardError([&] { header(); }), SSFDC_BAD_HEADER_CHECKSUM);
        }
    }
}

TEST_F(RawCard, SetsTheIdentificationFromTheLibraryVersion) {
    EXPECT_EQ(CString(card_.setSSFDCID(3)), "1.2.05");
    EXPECT_EQ(card_.ssfdcID, ".30102005");
    EXPECT_EQ(CMirSSFDCDevice().ssfdcID, ".00102005");
}

TEST_F(RawCard, InitialisationFailuresBecomeCardErrors) {
    insertCard(1);
    EXPECT_EQ(cardError([&] { card_.initSSFDC(99); }), SSFDC_UNKNOWN_CARD_TYPE);
    std::filesystem::remove(image_);
    EXPECT_EQ(cardError([&] { card_.initSSFDC(0); }), SSFDC_CANNOT_ACCESS);
    EXPECT_EQ(cardError([&] { card_.IsFormatted(true); }), SSFDC_CANNOT_ACCESS);
}

TEST_F(RawCard, ChainedFilesComeBackAndFreeTheirBlocks) {
    insertFormattedRawCard(1);
    auto working = header();
    const DWORD blockBytes = card_.m_status.bytesPerBlock;
    for (const DWORD size : {DWORD(1), blockBytes, 2 * blockBytes, 2 * blockBytes + 300}) {
        SCOPED_TRACE(size);
        CSSFDCFile file(card_, working.get());
        file.Allocate(size);
        for (DWORD i = 0; i < size; ++i) file.m_data[i] = BYTE(i * 7 + size);
        CSSFDCAddr address;
        ASSERT_TRUE(file.Store(address, 1, 1, true));
        const DWORD blocks = (size - 1) / blockBytes + 1;
        unsigned used = 0;
        for (unsigned b = 1; b < working->blocks(); ++b) used += working->freeCounter(b) == 0;
        EXPECT_EQ(used, blocks);

        CSSFDCFile loaded(card_, working.get());
        loaded.LoadChained(address, size);
        EXPECT_EQ(loaded.m_data, file.m_data);
        file.Release(1);
        for (unsigned b = 1; b < working->blocks(); ++b) EXPECT_EQ(working->freeCounter(b), blockBytes) << b;
    }
    CSSFDCFile empty(card_, working.get());
    CSSFDCAddr address;
    EXPECT_FALSE(empty.Store(address, 1, 1, true));
}

TEST_F(RawCard, AFailedFirstBlockMovesTheFileWithRetryMode1) {
    insertFormattedRawCard(1);
    auto working = header();
    const DWORD pages = card_.m_status.pagesPerBlock;
    ssfdc::setFailingWritePages({1 * pages + 3});
    CSSFDCFile file(card_, working.get());
    file.Allocate(5000);
    for (DWORD i = 0; i < 5000; ++i) file.m_data[i] = BYTE(i);
    CSSFDCAddr address;
    ASSERT_TRUE(file.Store(address, 1, 1, true));
    EXPECT_EQ(address.m_block, 2);
    EXPECT_EQ(working->freeCounter(1), kBadBlock);
    EXPECT_EQ(working->next(2), 3);
    CSSFDCFile loaded(card_, working.get());
    loaded.LoadChained(address, 5000);
    EXPECT_EQ(loaded.m_data, file.m_data);

    struct Case {
        int retryMode;
        DWORD code;
    };
    for (const Case c : {Case{0, SSFDC_WRITE_PROBLEM}}) {
        ssfdc::setFailingWritePages({4 * pages});
        CSSFDCFile again(card_, working.get());
        again.Allocate(10);
        CSSFDCAddr at;
        EXPECT_EQ(cardError([&] { again.Store(at, 1, c.retryMode, true); }), c.code);
    }
    CSSFDCFile continuous(card_, working.get());
    continuous.Allocate(10);
    EXPECT_THROW(continuous.Store(address, 1, 2, true), DoContinuousRetry);
}

TEST_F(RawCard, BrokenChainsEndInCardErrors) {
    insertFormattedRawCard(1);
    auto working = header();
    CSSFDCFile file(card_, working.get());
    file.Allocate(3 * card_.m_status.bytesPerBlock);
    CSSFDCAddr address;
    ASSERT_TRUE(file.Store(address, 1, 1, true));
    const unsigned first = address.m_block, second = working->next(first);
    struct Case {
        const char* name;
        WORD next;
    };
    for (const Case& c : {Case{"ends early", 0}, Case{"leaves the card", 4000}, Case{"loops", WORD(first)}}) {
        SCOPED_TRACE(c.name);
        working->setEntry(second, 0, c.next);
        CSSFDCFile loaded(card_, working.get());
        EXPECT_EQ(cardError([&] { loaded.LoadChained(address, 3 * card_.m_status.bytesPerBlock); }),
                  SSFDC_EOF_WHILE_READING);
    }
    working->setEntry(second, 0, 4000);
    EXPECT_EQ(cardError([&] { working->DeleteChain(address, 3 * card_.m_status.bytesPerBlock); }),
              SSFDC_EOF_WHILE_DELETING);
    EXPECT_EQ(cardError([&] { CSSFDCFile(card_, working.get()).LoadChained(CSSFDCAddr(300, 0, 0), 10); }),
              SSFDC_EOF_WHILE_READING);
}

TEST_F(RawCard, QuickFormatKeepsTheBadBlocksOfTheOldHeader) {
    insertFormattedRawCard(16);
    {
        auto written = header();
        written->markBad(7);
        written->markBad(12);
        written->StoreHeader();
    }
    card_.storeBadBlocksInfo();
    EXPECT_TRUE(card_.isAlreadyMarkedAsBad(12));
    card_.Format(false);
    EXPECT_EQ(badBlocks(), (std::vector<unsigned>{7, 12}));
    CSSFDCStatus status;
    card_.SSFDCInfo(status);
    EXPECT_EQ(status.badBlocks, 2u);

    CMirSSFDCDevice fresh;
    fresh.initSSFDC(0);
    fresh.Format(false);
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{});
}

TEST_F(RawCard, FormattingFindsBadBlocks) {
    insertRawCard(1);
    // A quick format marks a block whose erase reports failure.
    simulated_bad_blocks = {9};
    card_.Format(false);
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{9});

    // A tested format finds a block whose pages refuse writes.
    simulated_bad_blocks = {20};
    card_.Format(true);
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{20});

    // The programmer's own test answers for the block: it is not erased.
    ssfdc::enableProgrammerBlockTest(true);
    const unsigned pages = card_.m_status.pagesPerBlock;
    patchImage(30 * pages, 0, {0x12, 0x34});
    simulated_bad_blocks = {30};
    card_.Format(true);
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{30});
    EXPECT_EQ(imageBytes(30 * pages, 0, 2), (Bytes{0x12, 0x34}));
}

TEST_F(RawCard, RawFormatRefusesCardsWhoseHeaderDoesNotFitBlock0) {
    insertRawCard(64);
    patchImage(0, 0, {0x42});
    patchImage(5 * 32, 0, {0x43});
    EXPECT_EQ(cardError([&] { card_.Format(false); }), SSFDC_NO_FREE_SPACE);
    EXPECT_EQ(imageBytes(0, 0, 1), Bytes{0x42});
    EXPECT_EQ(imageBytes(5 * 32, 0, 1), Bytes{0x43});
}

TEST_F(RawCard, ConsistencyCheckLooksAtTheFilesAddresses) {
    // On an 8 MB card the header's length, read as an address, would name block 1.
    insertFormattedRawCard(8);
    EXPECT_EQ(card_.IsCardFilesOK(), 1);
    auto written = header();
    written->setAddress(H_PROJECT_ADDRESS, CSSFDCAddr(5, 0, 0));
    written->StoreHeader();
    EXPECT_EQ(card_.IsCardFilesOK(), 0);
    written->setEntry(5, 0, 0);
    written->StoreHeader();
    EXPECT_EQ(card_.IsCardFilesOK(), 1);
}

TEST_F(RawCard, FatCardsAnswerForTheirVolume) {
    insertRawCard(16);
    card_.formatFAT = true;
    card_.Format(false);
    EXPECT_TRUE(card_.useFAT);
    EXPECT_FALSE(card_.IsFormatted(false));
    EXPECT_TRUE(card_.IsFormatted(true));
    CSSFDCStatus status;
    status.badBlocks = 7;
    card_.SSFDCInfo(status);
    EXPECT_EQ(status.badBlocks, 0u);
    EXPECT_EQ(card_.IsCardFilesOK(), 1);
    card_.storeBadBlocksInfo();
    EXPECT_EQ(card_.badBlockList, nullptr);

    CMirSSFDCDevice other;
    other.initSSFDC(0);
    EXPECT_FALSE(other.IsFormatted(true));
    other.SetUseFAT();
    EXPECT_TRUE(other.IsFormatted(true));
}

TEST_F(RawCard, SurfaceTestLeavesAnEmptyHeader) {
    insertRawCard(1);
    simulated_bad_blocks = {};
    testing::internal::CaptureStdout();
    card_.StartTestMode();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Press Ctrl+C to break the test...\n"), std::string::npos);
    EXPECT_NE(output.find("[\\] Testing page   4096 ["), std::string::npos) << output.substr(output.size() - 200);
    EXPECT_NE(output.find("\nTest successfully performed.\nThe SSFDC programmer device works properly.\n"
                          "Apply '/format' command before next operation.\n"),
              std::string::npos);
    EXPECT_TRUE(card_.IsFormatted(true));
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{});

    ssfdc::setFailingReadPages({5 * card_.m_status.pagesPerBlock + 1});
    card_.Unformat();
    testing::internal::CaptureStdout();
    card_.StartTestMode();
    const std::string failed = testing::internal::GetCapturedStdout();
    EXPECT_NE(failed.find("\nError: Problem while reading page [ZEROES] 81.\n"), std::string::npos);
    EXPECT_FALSE(card_.IsFormatted(true));

    std::filesystem::remove(image_);
    testing::internal::CaptureStdout();
    card_.StartTestMode();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"Error: Can not read the SSFDC status.\n\"");
}

}  // namespace

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

TEST_F(RawCard, WinCEDirectoryKeepsItsEntriesAndChecksum) {
    insertFormattedRawCard(1);
    auto working = header();
    CSSFDCWCEDirectory directory(card_, *working);
    directory.Open();
    EXPECT_EQ(directory.m_data, (Bytes{1, 0, 0, 10, 0, 0, 0, 0, 11}));
    for (const BYTE subtype : {BYTE(1), BYTE(2), BYTE(1)}) {
        CSSFDCFile file(card_, working.get());
        file.Allocate(100);
        CSSFDCAddr address;
        file.Store(address, 1, 1, true);
        directory.AddEntry(4, subtype, address, 100);
    }
    directory.StoreDirectory();
    auto stored = header();
    EXPECT_EQ(stored->byte(H_WCE_PRESENT), 1);
    CSSFDCWCEDirectory reopened(card_, *stored);
    reopened.Open();
    EXPECT_EQ(reopened.count(), 3);
    EXPECT_EQ(reopened.Find(4, 2), 5 + 10);
    EXPECT_EQ(reopened.Find(2, 2), -1);
    EXPECT_FALSE(reopened.Remove(2, 2));
    EXPECT_EQ(reopened.count(), 3);
    bool all = true;
    EXPECT_TRUE(reopened.Remove(4, 1, &all));
    EXPECT_FALSE(all);
    EXPECT_EQ(reopened.count(), 1);
    reopened.StoreDirectory();
    auto after = header();
    unsigned full = 0;
    for (unsigned b = 1; b < after->blocks(); ++b) full += after->freeCounter(b) == 0;
    EXPECT_EQ(full, 2u);  // the remaining file and the directory

    // A damaged directory is refused by Open and reported by the check.
    CSSFDCAddr at;
    at.ConvertFromLong(after->word(H_WCE_ADDRESS));
    patchImage(at.m_block * card_.m_status.pagesPerBlock, 6, {0x77});
    CSSFDCWCEDirectory damaged(card_, *after);
    EXPECT_FALSE(damaged.CheckIntegrity());
    EXPECT_EQ(cardError([&] { damaged.Open(); }), SSFDC_WCE_BAD_CHECKSUM);
}

TEST_F(RawCard, WithoutAWindowAnOperationWaitsForTheLockAndThenRuns) {
    insertRawCard(1);
    // A window layer whose window never opens.
    memcard::setProgressWindowLayer({nullptr, [] {}});
    CMirSSFDCDevice withLock(CString("programmer"));
    ASSERT_NE(CMirSSFDCDevice::getSyncObject(), nullptr);
    EXPECT_FALSE(CMirSSFDCDevice::getSyncObject()->State());
    withLock.initSSFDC(0);
    withLock.StartDialogThread(false);
    EXPECT_FALSE(CMirSSFDCDevice::isProgressThreadStarted());
    withLock.StartDialogThread(true);
    EXPECT_TRUE(CMirSSFDCDevice::isProgressThreadStarted());
    // The waits are counted, not slept (5 s by default).
    std::vector<unsigned> waits;
    CThreadSync::SetSleeper([&](unsigned milliseconds) { waits.push_back(milliseconds); });
    withLock.Format(false);
    CThreadSync::SetSleeper({});
    EXPECT_EQ(waits, std::vector<unsigned>(CThreadSync::kWaits, CThreadSync::kWaitMilliseconds)) << "waited in full";
    EXPECT_FALSE(CMirSSFDCDevice::getSyncObject()->State());
    EXPECT_TRUE(withLock.IsFormatted(true));
    memcard::setProgressWindowLayer({});
}

}  // namespace

namespace {

// The card library and its programs without windows must load without the
// window layer: the progress window lives in a library of its own.
TEST(CardLibrary, NeedsNoWindowLayer) {
    const cardtest::ToolRun needed =
        cardtest::runTool("readelf -d " + (std::filesystem::path(win32::programFolder()) / "P32SSFDCApp.so").string());
    ASSERT_EQ(needed.status, 0) << needed.output;
    // Only the NEEDED entries: the run path names the build folder, whatever its name holds.
    std::string libraries;
    std::istringstream lines(needed.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("(NEEDED)") != std::string::npos) libraries += line + "\n";
    EXPECT_NE(libraries.find("platform_afx"), std::string::npos) << needed.output;
    for (const char* library : {"Qt", "win32ui", "afxui", "P32SSFDCAppUI"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << "\n" << libraries;
}

}  // namespace

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

TEST_F(RawCard, RunsOfEmptyBlocksSkipUsedAndFailingBlocks) {
    insertFormattedRawCard(1);
    simulated_bad_blocks = {6};
    auto working = header();
    const DWORD blockBytes = card_.m_status.bytesPerBlock;
    working->setEntry(3, 0, 0);
    struct Case {
        unsigned from;
        DWORD size;
        unsigned first;
    };
    // Block 3 is in use; 6 fails to erase and is marked bad on the way.
    for (const Case c : {Case{1, 2 * blockBytes, 1}, Case{1, 3 * blockBytes, 7}, Case{4, 2 * blockBytes, 4},
                         Case{250, 6 * blockBytes, 250}, Case{2, 1, 2}}) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(working->TakeFreeRun(c.from, c.size), c.first);
    }
    EXPECT_EQ(working->freeCounter(6), kBadBlock);
    EXPECT_EQ(cardError([&] { working->TakeFreeRun(251, 6 * blockBytes); }), SSFDC_NO_FREE_SPACE);
    EXPECT_EQ(cardError([&] { working->TakeFreeRun(1, 300 * blockBytes); }), SSFDC_NO_FREE_SPACE);
}

}  // namespace
