// Panel fonts on raw and FAT cards, and raw block transfers.
#include "RawCardFixture.h"
#include "memcard/FatCard.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

// A font file: kind 2, the subtype, two zero bytes, then the body (head,
// name, description with record size and count, records, closing bytes).
Bytes fontFile(BYTE subtype, const std::string& name, DWORD recordSize, DWORD records) {
    // These four bytes belong to the disk file only. A FAT card stores what follows them, and an
    // upload puts them back in front.
    Bytes bytes = {2, subtype, 0, 0};
    Bytes head(13, 0);
    head[0] = 1;
    // The length of the name is a single byte, so a name passed in must stay below 256 characters.
    head[12] = BYTE(name.size());
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), name.begin(), name.end());
    Bytes description(21, 0);
    // Record size and count stand in the description and tell how many bytes must follow; the name
    // "ARIAL" with 10 records of 32 gives a file of 4 + 13 + 5 + 21 + 320 + 4 = 367 bytes.
    putLe32(description.data() + 10, recordSize);
    putLe32(description.data() + 14, records);
    description[19] = 8;
    description[20] = 16;
    bytes.insert(bytes.end(), description.begin(), description.end());
    for (DWORD i = 0; i < recordSize * records; ++i) bytes.push_back(BYTE(i * 7));
    bytes.insert(bytes.end(), {0xC1, 0xC2, 0xC3, 0xC4});
    return bytes;
}

class FontTransfers : public WindowlessCardTest {
protected:
    void SetUp() override {
        WindowlessCardTest::SetUp();
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
    }
    // Calls without a name write over the same in.bin, so a path from an earlier call then leads
    // to the newer contents.
    CString disk(const Bytes& bytes, const char* name = "in.bin") {
        const auto path = folder_.path() / name;
        writeFile(path, bytes);
        return CString(path.c_str());
    }
    CString out() { return CString((folder_.path() / "out.bin").c_str()); }
};

TEST_F(FontTransfers, FatCardsHoldFontsAsNamedFiles) {
    insertRawCard(16);
    // Format reads this flag to choose the layout, so it has to be set first.
    card_.formatFAT = true;
    card_.Format(false);
    const Bytes font = fontFile(3, "ARIAL", 32, 10);
    card_.FontDownload(disk(font));
    const std::string image = exportVolumeFile("card.vol").string() + "@@" + std::to_string(41 * 512);
    const ToolRun listing = runTool("mdir -b -i " + image + " ::MIRAK");
    // The file name on the card is built from the subtype and the font's name: 3 and ARIAL give
    // 3_ARIAL.NFT.
    EXPECT_NE(listing.output.find("3_ARIAL.NFT"), std::string::npos) << listing.output;
    const auto copy = folder_.path() / "copy.nft";
    ASSERT_EQ(runTool("mcopy -n -i " + image + " ::MIRAK/3_ARIAL.NFT " + copy.string()).status, 0);
    EXPECT_EQ(readFile(copy), Bytes(font.begin() + 4, font.end()));

    // FONT_LARGE selects the font stored with subtype 3. No font of subtype 2 is on the card, so
    // FONT_DOUBLE is not found.
    card_.FontUpload(out(), FONT_LARGE);
    EXPECT_EQ(readFile(out().GetString()), font);
    EXPECT_EQ(cardError([&] { card_.FontUpload(out(), FONT_DOUBLE); }), SSFDC_WCE_NOT_FOUND);

    struct Case {
        const char* name;
        Bytes file;
        DWORD code;
    };
    Bytes longName = fontFile(3, std::string(65, 'N'), 1, 1);
    Bytes shortRecords = fontFile(3, "SHORT", 32, 10);
    // Ten bytes less remove the four closing bytes and the last six bytes of the records, while
    // the description still promises all ten records.
    shortRecords.resize(shortRecords.size() - 10);
    // The name would become part of a path on the card, so one with a backslash in it has to be
    // refused.
    Bytes folderName = fontFile(3, "..\\X", 1, 1);
    const Case cases[] = {
        {"zero length", {}, SSFDC_ZERO_LENGTH},
        {"name of 65", longName, SSFDC_UNKNOWN_WCE_TYPE},
        {"records past the end", shortRecords, SSFDC_BINARY_TOO_SMALL},
        {"name with a folder", folderName, SSFDC_UNKNOWN_WCE_TYPE},
        {"keyboard kind", Bytes{6, 3, 0, 0, 1, 2, 3}, SSFDC_BINARY_TOO_SMALL},
    };
    const Bytes before = exportVolume();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cardError([&] { card_.FontDownload(disk(c.file)); }), c.code);
        // A refusal must come before the first change to the card, hence the comparison of the
        // whole volume.
        EXPECT_TRUE(exportVolume() == before);
    }
}

TEST_F(FontTransfers, RawFontsMoveAwayFromBlocksThatFail) {
    insertFormattedRawCard(16);
    EXPECT_EQ(cardError([&] { card_.FontDownload(disk({})); }), SSFDC_ZERO_LENGTH);
    // Forty blocks of records: the first run would take blocks 1 to 40.
    const Bytes font = fontFile(2, "BIG", 16384, 40);
    // Page 5 of block 37 fails, near the end of the first run, so most of the font is already
    // written when the download has to start over elsewhere.
    ssfdc::setFailingWritePages({37 * 32 + 5});
    card_.FontDownload(disk(font));
    ssfdc::setFailingWritePages({});
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{37});
    auto read = header();
    CSSFDCWCEDirectory directory(card_, *read);
    directory.Open();
    const auto entries = directory.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The font needs one unbroken run of blocks, and a run across block 37 is no longer possible,
    // so it starts right behind it.
    EXPECT_EQ(entries[0].address.m_block, 38);
    // Below the font: the bad block and the directory's block only.
    unsigned used = 0;
    // A block whose free counter differs from a full block counts as used, which includes the bad
    // one.
    for (unsigned block = 1; block < 38; ++block) used += read->freeCounter(block) != card_.m_status.bytesPerBlock;
    EXPECT_EQ(used, 2u);

    card_.FontUpload(out(), FONT_DOUBLE);
    EXPECT_EQ(readFile(out().GetString()), font);
    EXPECT_EQ(cardError([&] { card_.FontUpload(out(), FONT_LARGE); }), SSFDC_WCE_NOT_FOUND);
}

TEST_F(FontTransfers, RawTransfersStayOnTheCard) {
    insertRawCard(16);
    const CSSFDCStatus& status = card_.m_status;
    Bytes data(10 * status.bytesPerBlock);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 13 + 1);
    // Ten blocks are asked for from block 1020, but the card ends at 1023. The transfer stops
    // there and handles four blocks in both directions.
    card_.RawDownload(disk(data), 10, 1020);
    card_.RawUpload(out(), 10, 1020);
    EXPECT_EQ(readFile(out().GetString()), Bytes(data.begin(), data.begin() + 4 * status.bytesPerBlock));

    // Block 1024 is the first one past the end. A start outside the card is an error, unlike a
    // count that runs over it.
    EXPECT_EQ(cardError([&] { card_.RawDownload(disk(data), 1, 1024); }), SSFDC_NOT_ENOUGH_PARAMETERS);
    EXPECT_EQ(cardError([&] { card_.RawUpload(out(), 1, 5000); }), SSFDC_NOT_ENOUGH_PARAMETERS);

    // A short file: the pages before the short one are on the card.
    const Bytes shortFile(status.bytesPerPage * 3 + 10, 0x42);
    EXPECT_EQ(cardError([&] { card_.RawDownload(disk(shortFile), 2, 100); }), SSFDC_BINARY_TOO_SMALL);
    card_.RawUpload(out(), 1, 100);
    const Bytes back = readFile(out().GetString());
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 3 * status.bytesPerPage), Bytes(3 * status.bytesPerPage, 0x42));
    // The ten bytes left over do not fill a page and are not written, so the fourth page still
    // reads as erased flash.
    EXPECT_EQ(back[3 * status.bytesPerPage], 0xFF);
}

}  // namespace
