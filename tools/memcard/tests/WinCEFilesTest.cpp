// WinCE area files on raw and FAT cards: generated headers, generic names,
// deletes by pattern and kind, the placeholder.
#include "RawCardFixture.h"
#include "WCEHeader.h"
#include "memcard/CardProgress.h"
#include "memcard/FatCard.h"
#include "win32/messagebox.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

// Runs without windows: message boxes are caught, their texts are kept in boxes_ and each gets
// answer_ as its reply.
class WinCEFiles : public WindowlessCardTest {
protected:
    void SetUp() override {
        WindowlessCardTest::SetUp();
        // Keeps mtools from rejecting the card images over its own geometry checks.
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
        // The presenter holds a pointer to this fixture, so TearDown must put the previous one
        // back before the fixture is gone.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return answer_;
        });
    }
    void TearDown() override {
        win32::setMessageBoxPresenter(previous_);
        WindowlessCardTest::TearDown();
    }
    // Writes the file to be downloaded and returns its path. The name is only the local one; the
    // card name is passed to the download separately.
    CString disk(const char* name, const Bytes& bytes) {
        const auto path = folder_.path() / name;
        writeFile(path, bytes);
        return CString(path.c_str());
    }
    CString out() { return CString((folder_.path() / "out.bin").c_str()); }
    // Reads the header and directory from the card on each call, so a result shows the card as it
    // is now, not as an earlier call found it.
    std::vector<CSSFDCWCEDirectory::Entry> entries() {
        auto read = header();
        CSSFDCWCEDirectory directory(card_, *read);
        directory.Open();
        return directory.Entries();
    }
    Bytes fileOf(const CSSFDCWCEDirectory::Entry& entry) {
        auto read = header();
        CSSFDCFile file(card_, read.get());
        // Loads size bytes from the entry's address along the block chain. The result still
        // includes the file's own header, which UploadWinCEFile may strip.
        file.LoadChained(entry.address, entry.size);
        return file.m_data;
    }
    // A file carrying its own header, named `name`.
    static Bytes withHeader(const std::string& name, const Bytes& data) {
        Bytes bytes(23 + name.size(), 0);
        bytes[0] = 1;
        bytes[12] = BYTE(name.size());
        std::copy(name.begin(), name.end(), bytes.begin() + 13);
        putLe32(bytes.data() + 17 + name.size(), DWORD(bytes.size() + data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    }

    std::vector<std::string> boxes_;
    int answer_ = IDOK;
    win32::MessageBoxPresenter previous_;
};

// Mode texts a progress window was sent.
std::vector<std::string> modes;
LRESULT recordMode(HWND, UINT message, WPARAM, LPARAM lParam) {
    // For this message lParam is the address of a CString, so the text is copied here and not just
    // pointed to.
    if (message == CPM_SETMODE) modes.emplace_back(reinterpret_cast<const CString*>(lParam)->GetString());
    return 0;
}

// Bytes 1, 2 and 3 after the text show that the file is carried as binary.
const Bytes kSvg = {'<', 's', 'v', 'g', '/', '>', 1, 2, 3};

TEST_F(WinCEFiles, GenericFilesRoundTripOnRawCards) {
    insertFormattedRawCard(16);
    memcard::setProgressWindowLayer({recordMode, [] {}});
    // recordMode ignores the handle, so a made-up value is enough to stand for an open progress
    // window.
    memcard::setProgressWindow(reinterpret_cast<HWND>(1));
    card_.DownloadWinCEFile(disk("x.svg", kSvg), "x.svg", 64, 0, true);
    card_.DownloadWinCEFile(disk("x.bin", {1}), "x.bin", 80, 0, true);
    memcard::setProgressWindow(nullptr);
    // The file was stored as x.bin, so this also shows that names are compared without regard to
    // case.
    card_.DeleteWinCEFile("X.BIN");
    EXPECT_EQ(modes, (std::vector<std::string>{"Downloading SVG graphic file", "Downloading generic file"}));
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].type, 64);
    EXPECT_EQ(stored[0].subtype, 1);
    const Bytes file = fileOf(stored[0]);
    // The length of x.svg. The stored file is then 9 + 23 + 5 = 37 bytes, and its size field lies
    // at offset 22.
    const unsigned n = 5;
    ASSERT_EQ(file.size(), kSvg.size() + 23 + n);
    EXPECT_EQ(file[0], 64);
    EXPECT_EQ(file[12], n);
    EXPECT_EQ(le32(file.data() + 17 + n), kSvg.size() + 23 + n);
    EXPECT_EQ(file[21 + n], 12);
    EXPECT_EQ(file[22 + n], 0);
    EXPECT_EQ(Bytes(file.begin() + 23 + n, file.end()), kSvg);

    // Found by name, with type and subtype 0. What comes back is the original file without the
    // header that the download put in front.
    card_.UploadWinCEFile(out(), "X.SVG", 0, 0);
    EXPECT_EQ(readFile(out().GetString()), kSvg);

    // Another name of the same type takes the next subtype; the same name replaces.
    card_.DownloadWinCEFile(disk("y.bin", {9}), "y.bin", 64, 0, false);
    card_.DownloadWinCEFile(disk("x.svg", {7, 7}), "x.svg", 64, 0, false);
    std::vector<std::pair<int, int>> pairs;
    for (const auto& entry : entries()) pairs.emplace_back(entry.type, entry.subtype);
    // Replacing x.svg takes its old entry out and adds the new one at the end, where it has
    // subtype 1 again.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{64, 2}, {64, 1}}));
    // With an empty name, the type and subtype choose the file.
    card_.UploadWinCEFile(out(), "", 64, 1);
    EXPECT_EQ(readFile(out().GetString()), (Bytes{7, 7}));
}

TEST_F(WinCEFiles, SystemNamesAndFilesAreProtected) {
    insertFormattedRawCard(16);
    // System files bring their own header, so the name comes from the file and the name argument
    // stays empty.
    card_.DownloadWinCEFile(disk("font", withHeader("ARIAL", {1, 2, 3})), "", 2, 3, false);
    card_.DownloadWinCEFile(disk("kbd", withHeader("KEYS", {4})), "", 6, 3, false);
    const Bytes before = blockData(0);
    // The new file is generic and its name differs in case, yet it clashes with the font ARIAL.
    // Block 0 must then be unchanged.
    EXPECT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("arial", {1}), "arial", 64, 0, false); }), SSFDC_NAME_OCCUPIED);
    EXPECT_EQ(blockData(0), before);

    // A keyboard comes back with its header, a font without.
    card_.UploadWinCEFile(out(), "", 6, 3);
    EXPECT_EQ(readFile(out().GetString()), withHeader("KEYS", {4}));
    card_.UploadWinCEFile(out(), "arial", 0, 0);
    EXPECT_EQ(readFile(out().GetString()), (Bytes{1, 2, 3}));
    EXPECT_EQ(cardError([&] { card_.UploadWinCEFile(out(), "none", 0, 0); }), SSFDC_WCE_NOT_FOUND);

    // Only system files are on the card, so the pattern finds nothing it may delete and reports
    // that as an error.
    EXPECT_EQ(cardError([&] { card_.DeleteWinCEFile("*"); }), SSFDC_NAME_OCCUPIED);
    card_.DeleteFont(FONT_ALL, true);
    EXPECT_EQ(boxes_, std::vector<std::string>{"All font files are successfully deleted."});
    ASSERT_EQ(entries().size(), 1u);
    // No fonts are left by now; the call must still not touch the keyboard.
    card_.DeleteFont(FONTTYPE(1), false);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(WinCEFiles, PatternsMatchWholeNames) {
    insertFormattedRawCard(16);
    // The second name merely ends in the pattern, and the third fits only if the dot is read as
    // any character. Both must survive the first delete.
    for (const char* name : {"recipe.dat", "old_recipe.dat", "recipeXdat", "other.txt"})
        card_.DownloadWinCEFile(disk("f", {1}), name, 80, 0, false);
    card_.DeleteWinCEFile("recipe.dat");
    std::vector<std::string> left;
    {
        // entryName needs the header as well, so it is held here for the whole loop.
        auto read = header();
        for (const auto& entry : entries()) left.push_back(memcard::wce::entryName(card_, *read, entry));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"old_recipe.dat", "recipeXdat", "other.txt"}));
    card_.DeleteWinCEFile("*");
    EXPECT_TRUE(entries().empty());
    // Deleting the last file also clears the flag in the card header, and the header must still
    // pass its integrity check.
    EXPECT_EQ(header()->byte(H_WCE_PRESENT), 0);
    EXPECT_TRUE(card_.CheckWCEHeaderIntegrity());
}

TEST_F(WinCEFiles, WildcardsAreWholeNameFileNamePatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A star may stand for nothing, a question mark for exactly one character, and case does not
    // count. R*E*T needs two stars in one match: R, ECIP, E, .DA, T.
    const Case cases[] = {
        {"*", "", true},           {"*", "ANY.TXT", true},          {"A?C", "abc", true},
        {"A?C", "abcd", false},    {"RECIPE.DAT", "RECIPEXDAT", false}, {"*.DAT", "OLD.DAT", true},
        {"R*E*T", "RECIPE.DAT", true}, {"X", "OLD_X", false},
    };
    for (const Case& c : cases) EXPECT_EQ(memcard::wce::wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(WinCEFiles, PlaceholderReservesTheEndOfTheCard) {
    insertFormattedRawCard(16);
    // With -1 for all three values the defaults apply: 512 blocks at the end of the card, type 6,
    // subtype 0.
    card_.CreateWCEFSPlaceholder(-1, -1, -1);
    auto read = header();
    for (unsigned block = 512; block < 1024; ++block) {
        EXPECT_EQ(read->freeCounter(block), 0) << block;
        // The blocks form one chain in rising order, and the 0 in block 1023 ends it.
        EXPECT_EQ(read->next(block), block < 1023 ? block + 1 : 0) << block;
    }
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].type, 6);
    EXPECT_EQ(stored[0].subtype, 0);
    EXPECT_EQ(stored[0].address.m_block, 512);
    EXPECT_EQ(stored[0].size, 512u * card_.m_status.bytesPerBlock);

    // The first value is a number of blocks. 2000 is more than the 1024 the card has, so the user
    // gets a message and no error is thrown.
    card_.CreateWCEFSPlaceholder(2000, 6, 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Card is not big enough to create placeholder of specified size."});
}

TEST_F(WinCEFiles, PlaceholderOverAKeyboardFreesOnlyThatKeyboard) {
    insertFormattedRawCard(16);
    // With its 27-byte header this takes 40027 bytes, which is three blocks of 16 KB. Freeing it
    // therefore means following a chain, not just clearing one block.
    card_.DownloadWinCEFile(disk("kbd", withHeader("KEYS", Bytes(40000, 5))), "", 6, 3, false);
    card_.DownloadWinCEFile(disk("font", withHeader("ARIAL", {1, 2, 3})), "", 2, 3, false);
    const auto before = entries();
    const unsigned fontBlock = before[1].address.m_block;
    // The font must lie behind the keyboard, so that freeing too many blocks from the keyboard on
    // would hit it.
    ASSERT_GT(fontBlock, before[0].address.m_block);
    // Same type and subtype as the keyboard, so the placeholder takes its place. Four blocks at
    // the end of 1024 start at 1020.
    card_.CreateWCEFSPlaceholder(4, 6, 3);
    const auto after = entries();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].type, 2);
    EXPECT_EQ(fileOf(after[0]), fileOf(before[1]));
    EXPECT_EQ(after[1].type, 6);
    EXPECT_EQ(after[1].address.m_block, 1020);
    // In use below the placeholder: the font's block and the directory's.
    auto read = header();
    unsigned used = 0;
    // A block whose free counter is below its full size is in use. Block 0 is left out of the
    // count.
    for (unsigned block = 1; block < 1020; ++block) used += read->freeCounter(block) != card_.m_status.bytesPerBlock;
    EXPECT_EQ(used, 2u);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(WinCEFiles, FatCardsHoldNamedFiles) {
    insertRawCard(16);
    // Must be set before Format, which otherwise lays out the card as raw.
    card_.formatFAT = true;
    card_.Format(false);
    ASSERT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("x.svg", kSvg), "x.svg", 64, 0, false); }), SSFDC_OK);
    ASSERT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("kbd", withHeader("KEYS", {4})), "", 6, 3, false); }), SSFDC_OK);
    ASSERT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("readme", {1, 2}), "README.TXT", 100, 0, false); }), SSFDC_OK);
    // mtools takes the byte offset of a partition after the @@. On a 16 MB card the partition
    // starts at sector 41.
    const std::string image = exportVolumeFile("card.vol").string() + "@@" + std::to_string(41 * 512);
    const ToolRun run = runTool("mdir -b -i " + image + " ::MIRAK");
    EXPECT_NE(run.output.find("x.svg"), std::string::npos) << run.output;
    // On FAT cards the subtype goes into the file name of a keyboard, in front of the name from
    // its header.
    EXPECT_NE(run.output.find("3_KEYS.KBD"), std::string::npos) << run.output;

    ASSERT_EQ(cardError([&] { card_.UploadWinCEFile(out(), "x.svg", 64, 0); }), SSFDC_OK);
    EXPECT_EQ(readFile(out().GetString()), kSvg);
    ASSERT_EQ(cardError([&] { card_.UploadWinCEFile(out(), "", 6, 3); }), SSFDC_OK);
    EXPECT_EQ(readFile(out().GetString()), withHeader("KEYS", {4}));
    // The text file was downloaded as type 100 but is found here as type 48, subtype 1.
    ASSERT_EQ(cardError([&] { card_.UploadWinCEFile(out(), "", 48, 1); }), SSFDC_OK);
    EXPECT_EQ(readFile(out().GetString()), (Bytes{1, 2}));

    // The project and the code files stay out of reach of name patterns.
    CFatCard fat(&card_);
    // Puts a project file on the card directly, past the checks that the download functions make.
    ASSERT_EQ(fat.FatOpen("MIRAK\\PROJECT.APP", FAT_CREATE), FAT_OK);
    fat.FatClose();
    EXPECT_EQ(cardError([&] { card_.DeleteWinCEFile("*"); }), SSFDC_NAME_OCCUPIED);
    // FatListFirst returns an empty string when nothing matches.
    EXPECT_EQ(CFatCard(&card_).FatListFirst("*"), CString());
    // A system file that name patterns must leave alone can still be deleted by its type and
    // subtype.
    card_.DeleteWCEFile(6, 3);
    EXPECT_EQ(CFatCard(&card_).FatListFirst("MIRAK\\*.KBD"), CString());
    EXPECT_EQ(cardError([&] { card_.UploadWinCEFile(out(), "", 6, 3); }), SSFDC_WCE_NOT_FOUND);
}

// Card names of the project and of the panel's code, as callers may spell
// them, downloaded by name under generic and system kinds.
struct NamedDownload {
    unsigned type;
    const char* name;
};
// The spellings vary in case, in slash direction, in leading and doubled slashes and in whether
// the folder is given, so a plain string comparison would miss some. The types show that the
// refusal does not depend on the kind of file.
const NamedDownload kProtectedNames[] = {
    {80, "MIRAK\\PROJECT.APP"}, {64, "project.app"},       {100, "/mirak//Project.Rom"},
    {48, "MIRAK/WCE.BIN"},       {1, "MIRAK\\BOOT.BIN"},  {3, "\\MIRAK\\PROJECT.XRM"},
};

TEST_F(WinCEFiles, DownloadsByNameNeverReplaceTheProjectOrTheCodeOnRawCards) {
    insertFormattedRawCard(16);
    const Bytes before = blockData(0);
    for (const auto& download : kProtectedNames)
        EXPECT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("b.bin", {1, 2, 3}), download.name, download.type, 0, false); }),
                  SSFDC_NAME_OCCUPIED)
            << download.name;
    // Compared with == inside EXPECT_TRUE, so a failure prints the short message and not the bytes
    // of two whole blocks.
    EXPECT_TRUE(blockData(0) == before) << "nothing was stored";
    // The whole file name counts: another extension makes PROJECT an ordinary name.
    EXPECT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("b.bin", {1, 2, 3}), "PROJECT.TXT", 64, 0, false); }),
              SSFDC_OK);
}

TEST_F(WinCEFiles, DownloadsByNameNeverReplaceTheProjectOrTheCodeOnFatCards) {
    insertRawCard(16);
    card_.formatFAT = true;
    card_.Format(false);
    ASSERT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("x.svg", kSvg), "x.svg", 64, 0, false); }), SSFDC_OK);
    for (const char* name : {"MIRAK\\PROJECT.APP", "MIRAK\\PROJECT.ROM", "MIRAK\\PROJECT.XRM", "MIRAK\\BOOT.BIN"}) {
        CFatCard fat(&card_);
        // The files must exist first, so that a download that got through would visibly replace
        // their contents.
        ASSERT_EQ(fat.FatOpen(name, FAT_CREATE), FAT_OK);
        ASSERT_EQ(fat.FatWrite("kept", 4), 4);
        ASSERT_EQ(fat.FatClose(), FAT_OK);
    }
    for (const auto& download : kProtectedNames)
        EXPECT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("b.bin", {1, 2, 3}), download.name, download.type, 0, false); }),
                  SSFDC_NAME_OCCUPIED)
            << download.name;
    // The code file kind still writes its own file.
    EXPECT_EQ(cardError([&] { card_.DownloadWinCEFile(disk("boot.bin", {'n', 'e', 'w'}), "", 4, 1, false); }), SSFDC_OK);
    const std::string image = exportVolumeFile("card.vol").string() + "@@" + std::to_string(41 * 512);
    // mtype prints the contents of a file, so this shows that the refused downloads left all three
    // project files as they were.
    for (const char* name : {"PROJECT.APP", "PROJECT.ROM", "PROJECT.XRM"})
        EXPECT_EQ(runTool("mtype -i " + image + " ::MIRAK/" + name).output, "kept") << name;
    EXPECT_EQ(runTool("mtype -i " + image + " ::MIRAK/BOOT.BIN").output, "new");
}

}  // namespace
