// The card contents listings: the contents dump, plain and HTML, against
// golden listings, the bad-block line and the block owner table.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "RawCardFixture.h"
#include "RomImage.h"
#include "memcard/CardContents.h"
#include "win32/messagebox.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

// What a listing function prints.
template <typename Print>
std::string printed(Print print) {
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    print(stream);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::string golden(const std::string& name) {
    const auto path = std::filesystem::path(MEMCARD_GOLDEN_DIR) / name;
    if (std::getenv("PAVIMO_UPDATE_GOLDEN") != nullptr) return {};
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void updateGolden(const std::string& name, const std::string& text) {
    if (std::getenv("PAVIMO_UPDATE_GOLDEN") == nullptr) return;
    writeFile(std::filesystem::path(MEMCARD_GOLDEN_DIR) / name, Bytes(text.begin(), text.end()));
}

// The identification line depends on the library's version: it is left out.
std::string withoutIdentification(std::string text) {
    const std::size_t at = text.find("SSFDCID:");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at + 1);
    return text;
}

// A font or code file with a header of its own (dated 2024-03-05 10:20:30).
Bytes areaFile(const std::string& name, const Bytes& rest, const Bytes& data) {
    Bytes bytes = {1, 0, 0, 0, 0, 30, 20, 10, 5, 3, 0xE8, 0x07, BYTE(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), {0, 0, 0, 5, 0, 0, 0, 0, 12, 15});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    putLe32(bytes.data() + 17 + name.size(), DWORD(bytes.size()));
    return bytes;
}

class ContentsListing : public WindowlessCardTest {
protected:
    void SetUp() override {
        WindowlessCardTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
        previous_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDYES; });
    }
    void TearDown() override {
        win32::setMessageBoxPresenter(previous_);
        WindowlessCardTest::TearDown();
    }
    CString disk(const Bytes& bytes) {
        const auto path = folder_.path() / "in.bin";
        writeFile(path, bytes);
        return CString(path.c_str());
    }
    std::string contents(bool wceInconsistent = false) {
        SSFDCContentsInfo info;
        card_.MirakContents(info, false);
        return printed([&](FILE* stream) { info.Dump(stream, wceInconsistent); });
    }
    void markBad(std::initializer_list<unsigned> blocks) {
        auto working = header();
        for (unsigned block : blocks) working->markBad(block);
        working->StoreHeader();
    }

    win32::MessageBoxPresenter previous_;
};

TEST_F(ContentsListing, AFullCardListsEverySection) {
    insertFormattedRawCard(16);
    const auto rom = folder_.path() / "in.rom";
    writeFile(rom, romimage::build(romimage::RomLayout{}).all());
    card_.DownloadROMFile(CString(rom.c_str()));
    Bytes font = {2, 3, 0, 0};
    const Bytes body = areaFile("ARIAL", {8, 0, 0, 0, 2, 0, 0, 0, 0, 6, 9}, Bytes(16 + 4, 0x11));
    font.insert(font.end(), body.begin(), body.end());
    card_.FontDownload(disk(font));
    card_.DownloadMirakCode(disk(areaFile("FW05", {'0', '7', ' ', ' ', '1', '2', '3', 'A', ' ', '0', '5', ' ', ' '}, {1, 2})),
                            MIRAKCODE_FIRMWARE);
    card_.CreateWCEFSPlaceholder(-1, -1, -1);

    const std::string html = withoutIdentification(contents());
    EXPECT_EQ(html.rfind("<HTML>\n<H1>\n\nSSFDC general contents information.\n\n</H1>\n<PRE>\n", 0), 0u);
    updateGolden("contents.html", html);
    EXPECT_EQ(html, golden("contents.html"));

    enableHTMLTags(false);
    SSFDCContentsInfo plainInfo;  // a fresh record turns the tags on again
    enableHTMLTags(false);
    card_.MirakContents(plainInfo, false);
    const std::string plain = withoutIdentification(printed([&](FILE* stream) { plainInfo.Dump(stream, false); }));
    EXPECT_EQ(plain.find('<'), std::string::npos);
    updateGolden("contents.txt", plain);
    EXPECT_EQ(plain, golden("contents.txt"));

    EXPECT_NE(contents().find("<HTML>"), std::string::npos);
    const std::string suppressed = contents(true);
    EXPECT_NE(suppressed.find("Inconsistent directory record has been found."), std::string::npos);
    EXPECT_EQ(suppressed.find("Number of files:"), std::string::npos);
}

TEST_F(ContentsListing, AnEmptyCardHasNoGraphicsAndNoDirectory) {
    insertFormattedRawCard(16);
    const std::string text = contents();
    EXPECT_NE(text.find("<H2>\nGraphics is not found.\n</H2>\n"), std::string::npos);
    EXPECT_EQ(text.find("Glyphs:"), std::string::npos);
    EXPECT_NE(text.find("Application is not found.\n"), std::string::npos);
    EXPECT_NE(text.find("Project is not found.\n"), std::string::npos);
    EXPECT_NE(text.find("Directory record is not found.\n"), std::string::npos);
    EXPECT_NE(text.find("Number of blocks:                1024\n"), std::string::npos);
}

TEST_F(ContentsListing, BadBlockLines) {
    struct Case {
        std::initializer_list<unsigned> blocks;
        const char* text;
    };
    const Case cases[] = {
        {{}, "No bad blocks!\n"},
        {{7}, "1 bad block found: 7.\n"},
        {{12}, "2 bad blocks found: 7, 12.\n"},
    };
    insertFormattedRawCard(16);
    for (const Case& c : cases) {
        markBad(c.blocks);
        EXPECT_EQ(printed([&](FILE* stream) { card_.DumpBadBlocks(stream); }), c.text);
    }
    card_.Unformat();
    EXPECT_EQ(printed([&](FILE* stream) { card_.DumpBadBlocks(stream); }), "");
}

TEST_F(ContentsListing, ControlBlockNamesTheOwnersOfEachBlock) {
    insertFormattedRawCard(1);
    const auto rom = folder_.path() / "in.rom";
    romimage::RomLayout layout;
    layout.bitmaps = {{100, true}};
    writeFile(rom, romimage::build(layout).all());
    card_.DownloadROMFile(CString(rom.c_str()));
    {
        // The graphics table said to start in the project's block.
        auto working = header();
        working->setWord(H_GRAPHICS_TABLE, working->word(H_PROJECT_ADDRESS));
        working->StoreHeader();
    }
    int result = -1;
    const std::string text = printed([&](FILE* stream) { result = card_.DumpControlBlock(stream); });
    EXPECT_EQ(result, 0);
    const unsigned project = header()->address(H_PROJECT_ADDRESS).m_block;
    char line[64];
    std::snprintf(line, sizeof line, "%04X\tXXX\t%04X - (!!!) Project + Graphic\n", project, header()->next(project));
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.rfind("----------------------------------------------------\nPrj\t", 0), 0u);
    EXPECT_NE(text.find("--- - Free block\nXXX - Full block\n"), std::string::npos);
    EXPECT_NE(text.find("0000\tXXX\t0000 - \n"), std::string::npos);
}

TEST_F(ContentsListing, FatCardsListTheirFolders) {
    insertRawCard(16);
    card_.formatFAT = true;
    card_.Format(false);
    card_.DownloadMirakCode(disk(areaFile("FW05", Bytes(13, ' '), {1})), MIRAKCODE_BOOT);
    const std::string text = contents();
    EXPECT_NE(text.find("SSFDC is formatted on FAT file system.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Files in Mirak directory:"), std::string::npos);
    EXPECT_NE(text.find("\t...A\t       41\tBOOT.BIN\n"), std::string::npos) << text;
    EXPECT_EQ(printed([&](FILE* stream) { EXPECT_EQ(card_.DumpControlBlock(stream), 1); }), "");
}

}  // namespace
