// ROM files, applications and projects written to and read from cards of
// the card's own file system and FAT cards.
#include <algorithm>
#include <map>
#include <set>

#include "GraphicsTable.h"
#include "RawCardFixture.h"
#include "RomImage.h"
#include "memcard/FatCard.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FileSizeLimit.h"
#include "win32/messagebox.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;
using romimage::RomSections;
using romimage::RomLayout;

// Sends ROM files and single sections to simulated cards in the raw layout and in FAT, then
// compares what comes back byte by byte. A ROM file is a row of descriptor, application,
// descriptor, project and graphics; split takes an upload apart again in that order. Raw cards are
// judged by their header and block table, FAT cards by mtools and fsck.fat on an exported volume.
// Many tests take a snapshot of the card first, provoke a failure and then require the snapshot
// unchanged. Message boxes are caught in boxes_ so that no test waits for a user.
class ProjectImages : public RawCardTest {
protected:
    void SetUp() override {
        RawCardTest::SetUp();
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
        // The presenter is shared by the whole process and captures this object, so the previous
        // one is kept and must be put back in TearDown before the fixture is destroyed.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        win32::setMessageBoxPresenter(previous_);
        RawCardTest::TearDown();
    }
    // A call without a name replaces in.rom. Tests that need two ROM files on the disk at once
    // pass a name for the second.
    std::filesystem::path writeRom(const RomSections& rom, const char* name = "in.rom") {
        const auto path = folder_.path() / name;
        writeFile(path, rom.all());
        return path;
    }
    CString path(const std::filesystem::path& file) { return CString(file.c_str()); }
    // Blocks the table marks in use, block 0 aside.
    std::set<unsigned> usedBlocks() {
        auto read = header();
        std::set<unsigned> used;
        for (unsigned b = 1; b < read->blocks(); ++b)
            if (read->freeCounter(b) != card_.m_status.bytesPerBlock) used.insert(b);
        return used;
    }
    // Splits an uploaded ROM file into its sections.
    RomSections split(const Bytes& bytes) {
        RomSections rom;
        std::size_t at = 0;
        auto take = [&](std::size_t count) {
            // The count is limited to what is left, so a short file gives short or empty sections
            // instead of reading past the end.
            count = std::min(count, bytes.size() - at);
            Bytes part(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
            at += count;
            return part;
        };
        rom.applicationDescriptor = take(36);
        // The size is read from the descriptor only if all 36 bytes are there. With a shorter one
        // the section counts as empty.
        rom.application = take(rom.applicationDescriptor.size() == 36 ? sizeIn(rom.applicationDescriptor) : 0);
        rom.projectDescriptor = take(36);
        rom.project = take(rom.projectDescriptor.size() == 36 ? sizeIn(rom.projectDescriptor) : 0);
        // Graphics have no descriptor in front; they are whatever remains after the project.
        rom.graphics = take(bytes.size() - at);
        return rom;
    }
    static std::size_t sizeIn(const Bytes& descriptor) { return le32(descriptor.data() + 8); }
    // A card with a FAT volume (16 MB unless asked).
    void insertFatCard(unsigned megabytes = 16) {
        insertRawCard(megabytes);
        card_.formatFAT = true;
        card_.Format(false);
    }
    // Where the FAT card's partition starts, from its partition table.
    std::size_t partitionStart() {
        const Bytes first = exportVolume(1);
        // The first partition entry starts at byte 446 of the partition table's sector, and its
        // start sector is the 32-bit number 8 bytes into it. Sector 41 gives 20992.
        return std::size_t(le32(first.data() + 446 + 8)) * 512;
    }
    // Every file of the FAT card's MIRAK folder, as mtools reads it from the volume.
    std::map<std::string, Bytes> fatFiles() {
        const std::string image = exportVolumeFile("card.vol").string() + "@@" + std::to_string(partitionStart());
        const auto copy = folder_.path() / "fromcard";
        // Files copied by an earlier call would otherwise stay in the folder and appear in the map
        // although the card no longer has them.
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        const ToolRun run = runTool("mcopy -s -n -i " + image + " ::MIRAK " + copy.string());
        EXPECT_EQ(run.status, 0) << run.output;
        std::map<std::string, Bytes> files;
        // The key is the bare file name without its folder, so files with equal names in two
        // folders would share one key.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(copy))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
        return files;
    }
    // The card's project as an upload gives it back; empty when it cannot.
    Bytes uploadedRom() {
        const auto out = folder_.path() / "out.rom";
        EXPECT_EQ(cardError([&] { card_.UploadROMFile(path(out)); }), SSFDC_OK) << "no whole project on the card";
        return readFile(out);
    }
    // The FAT card's partition, for fsck.fat.
    std::filesystem::path partitionFile() {
        const Bytes volume = exportVolume();
        const auto file = folder_.path() / "partition.img";
        writeFile(file, Bytes(volume.begin() + std::ptrdiff_t(partitionStart()), volume.end()));
        return file;
    }
    void writeFatFile(const char* name, DWORD size) {
        CFatCard card(&card_);
        ASSERT_EQ(card.FatOpen(name, FAT_CREATE), FAT_OK);
        const Bytes bytes(size, 0xF1);
        ASSERT_EQ(card.FatWrite(bytes.data(), int(size)), int(size));
        ASSERT_EQ(card.FatClose(), FAT_OK);
    }

    std::vector<std::string> boxes_;
    win32::MessageBoxPresenter previous_;
};

TEST_F(ProjectImages, RomFilesComeBackFromTheCard) {
    struct Case {
        const char* name;
        RomLayout layout;
    };
    RomLayout version3;
    version3.indexEntries = 3;
    RomLayout noHuffman;
    // The three bitmaps have no Huffman table, and the last one is empty, so a body of zero bytes
    // has to survive the round trip too.
    noHuffman.bitmaps = {{100, false}, {16384, false}, {0, false}};
    RomLayout wideGlyphs;
    wideGlyphs.glyphs = 3;
    // 32778 bytes are two full pieces of 16384 and ten bytes more, so this bitmap ends in a barely
    // used third piece.
    wideGlyphs.bitmaps = {{16384 * 2 + 10, true}};
    insertFormattedRawCard(16);
    // The card is not formatted between the cases, so from the second one on a download also has
    // to replace a project of another shape.
    for (const Case& c : {Case{"version 2", RomLayout{}}, Case{"version 3", version3}, Case{"no Huffman tables", noHuffman},
                          Case{"three glyph descriptors", wideGlyphs}}) {
        SCOPED_TRACE(c.name);
        const RomSections rom = romimage::build(c.layout);
        card_.DownloadROMFile(path(writeRom(rom)));
        auto stored = header();
        EXPECT_EQ(stored->byte(H_GRAPHICS_VERSION), c.layout.indexEntries ? 3 : 2);
        EXPECT_EQ(stored->byte(H_DISPLAY), romimage::kDisplayCode);
        EXPECT_EQ(stored->byte(H_DISPLAY_SUB), romimage::kDisplayCode);
        // The index address is zero exactly when the layout has no index entries.
        EXPECT_EQ(stored->word(H_BITMAP_INDEX) != 0, c.layout.indexEntries != 0);
        EXPECT_EQ(card_.IsCardFilesOK(), 1);

        const auto out = folder_.path() / "out.rom";
        card_.UploadROMFile(path(out));
        const RomSections back = split(readFile(out));
        EXPECT_EQ(back.application, rom.application);
        EXPECT_EQ(back.applicationDescriptor[0], rom.applicationDescriptor[0]);
        // Of the application's descriptor only the first byte and the size are compared, while the
        // project's has to come back whole.
        EXPECT_EQ(le32(back.applicationDescriptor.data() + 8), c.layout.applicationSize);
        EXPECT_EQ(back.projectDescriptor, rom.projectDescriptor);
        EXPECT_EQ(back.project, rom.project);
        ASSERT_FALSE(back.graphics.empty());
        EXPECT_EQ(back.graphics[0], 2);
        // Both sides pass through withoutCardAddresses, so the addresses inside the graphics take
        // no part in the comparison.
        EXPECT_EQ(romimage::withoutCardAddresses(back.graphics, c.layout), romimage::withoutCardAddresses(rom.graphics, c.layout));
    }
}

TEST_F(ProjectImages, ASecondDownloadReusesTheBlocksOfTheFirst) {
    insertFormattedRawCard(1);
    RomLayout layout;
    layout.indexEntries = 2;
    const auto file = writeRom(romimage::build(layout));
    card_.DownloadROMFile(path(file));
    const std::size_t first = usedBlocks().size();
    card_.DownloadROMFile(path(file));
    EXPECT_EQ(usedBlocks().size(), first);
    // A project of another shape goes in between. If it left blocks behind, the count after the
    // return to the first file would be higher than before.
    card_.DownloadROMFile(path(writeRom(romimage::build(RomLayout{}), "other.rom")));
    card_.DownloadROMFile(path(file));
    EXPECT_EQ(usedBlocks().size(), first);
}

TEST_F(ProjectImages, AClusterBlockThatRefusesWritesIsMarkedBadAndTheGraphicsGoDownAgain) {
    insertFormattedRawCard(1);
    const RomSections rom = romimage::build(RomLayout{});
    const auto file = writeRom(rom);
    // The first download only serves to find out which block the graphics body gets. The test
    // relies on a download to a freshly formatted card placing the blocks the same way again.
    card_.DownloadROMFile(path(file));
    GraphicsTable graphics;
    {
        auto stored = header();
        ASSERT_TRUE(LoadGraphicsTable(card_, *stored, graphics));
    }
    const unsigned bodyBlock = nativeAddress(graphics.saved[graphics.savedBodyIndex(1)]).m_block;
    card_.Format(false);
    // The second page of the block refuses, so the block already holds a written page when the
    // failure comes.
    ssfdc::setFailingWritePages({bodyBlock * card_.m_status.pagesPerBlock + 1});
    card_.DownloadROMFile(path(file));
    // Just the refusing block may be marked bad, and the upload below must still deliver the
    // graphics complete.
    EXPECT_EQ(badBlocks(), std::vector<unsigned>{bodyBlock});
    const auto out = folder_.path() / "out.rom";
    card_.UploadROMFile(path(out));
    EXPECT_EQ(romimage::withoutCardAddresses(split(readFile(out)).graphics, RomLayout{}),
              romimage::withoutCardAddresses(rom.graphics, RomLayout{}));
}

TEST_F(ProjectImages, ShortRomFilesAreRefused) {
    insertFormattedRawCard(1);
    RomLayout previous;
    // Another fill than in the file that gets cut, so that bytes of the refused file on the card
    // would show in the upload.
    previous.fill = 4;
    card_.DownloadROMFile(path(writeRom(romimage::build(previous), "previous.rom")));
    const Bytes kept = uploadedRom();
    const Bytes whole = romimage::build(RomLayout{}).all();
    // The cuts fall into the first descriptor, the application, twice into the graphics, which
    // begin at 36 + 3000 + 36 + 5000 = 8072, and just before the last byte.
    for (const std::size_t cut : {std::size_t(20), std::size_t(36 + 100), std::size_t(36 + 3000 + 36 + 5000 + 30),
                                  std::size_t(36 + 3000 + 36 + 5000 + 40 + 60), whole.size() - 1}) {
        SCOPED_TRACE(cut);
        const auto file = folder_.path() / "short.rom";
        writeFile(file, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(file)); }), SSFDC_BINARY_TOO_SMALL);
        EXPECT_TRUE(card_.IsFormatted(true));
        EXPECT_EQ(card_.IsCardFilesOK(), 1);
        EXPECT_EQ(uploadedRom(), kept) << "the refused file changed the card's project";
    }
    // A file that cannot be opened has its own code, different from one that is too short.
    EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(folder_.path() / "missing.rom")); }), SSFDC_DISK_FILE_ERROR);
}

// A ROM file the card cannot hold is refused as such, and the card keeps
// the project it had, every byte of it.
TEST_F(ProjectImages, ARomFileTooLargeForTheCardLeavesItsProject) {
    insertFormattedRawCard(1);
    card_.DownloadROMFile(path(writeRom(romimage::build(RomLayout{}))));
    const Bytes kept = uploadedRom();
    const std::set<unsigned> used = usedBlocks();
    RomLayout tooLarge;
    // 1100 KB are more than the entire 1 MB card, so even giving up the old project would not make
    // enough room.
    tooLarge.applicationSize = 1100 * 1024;
    EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(writeRom(romimage::build(tooLarge), "large.rom"))); }),
              SSFDC_NO_FREE_SPACE);
    auto stored = header();
    EXPECT_NE(stored->byte(H_APP_VERSION), 0);
    EXPECT_NE(stored->byte(H_PROJECT_VERSION), 0);
    EXPECT_EQ(card_.IsCardFilesOK(), 1);
    // Equal block numbers, not just an equal count, show that the old project was not moved and
    // nothing was left allocated beside it.
    EXPECT_EQ(usedBlocks(), used);
    EXPECT_EQ(uploadedRom(), kept);
}

TEST_F(ProjectImages, ApplicationAndProjectAlone) {
    insertFormattedRawCard(1);
    const RomSections rom = romimage::build(RomLayout{});
    const auto application = folder_.path() / "app.bin", project = folder_.path() / "project.bin";
    writeFile(application, rom.application);
    writeFile(project, rom.project);
    card_.DownloadApplication(path(application));
    card_.DownloadProject(path(project));
    auto stored = header();
    EXPECT_EQ(stored->byte(H_APP_VERSION), 1);
    EXPECT_EQ(stored->byte(H_PROJECT_VERSION), 1);
    EXPECT_EQ(stored->word(H_PROJECT_SIZE), rom.project.size());
    EXPECT_EQ(stored->byte(H_DISPLAY), romimage::kDisplayCode);

    const auto back = folder_.path() / "back.bin";
    card_.UploadProject(path(back));
    EXPECT_EQ(readFile(back), rom.project);
    card_.UploadApplication(path(back));
    EXPECT_EQ(readFile(back), rom.application);

    // Without graphics an upload writes the two sections, then fails.
    const auto out = folder_.path() / "out.rom";
    EXPECT_EQ(cardError([&] { card_.UploadROMFile(path(out)); }), SSFDC_NO_GRAPHICS);
    // The length proves how far the upload got before it failed: 36 + 3000 + 36 + 5000 = 8072
    // bytes.
    EXPECT_EQ(readFile(out).size(), 36 + rom.application.size() + 36 + rom.project.size());

    const std::size_t used = usedBlocks().size();
    card_.DeleteProject();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Project is deleted successfully."});
    // The 5000 bytes of the project take two blocks of 4096 on a card of this size, and the
    // application's blocks stay in use.
    EXPECT_EQ(usedBlocks().size(), used - 2);
    EXPECT_EQ(cardError([&] { card_.DeleteProject(); }), SSFDC_NO_PROJECT);
    // The second attempt fails with an exception and must not report success, so no further box
    // appears.
    EXPECT_EQ(boxes_.size(), 1u);
    // On the raw layout, uploading a project that is not there is no error and leaves an empty
    // file.
    card_.UploadProject(path(back));
    EXPECT_EQ(readFile(back), Bytes{});
    card_.DeleteApplication();
    EXPECT_EQ(cardError([&] { card_.DeleteApplication(); }), SSFDC_NO_APPLICATION);
    EXPECT_EQ(usedBlocks(), std::set<unsigned>{});

    const auto empty = folder_.path() / "empty.bin";
    writeFile(empty, {});
    card_.DownloadApplication(path(empty));
    // An empty application is accepted, and the address 0 in the header says that none is stored.
    EXPECT_EQ(header()->word(H_APP_ADDRESS), 0u);
}

// An application written alone replaces the one on the card: beside it
// while there is room, in its place when the card holds only one, and a file
// the card cannot hold at all is refused with the card's application kept.
TEST_F(ProjectImages, AnApplicationAloneReplacesTheOldOneOrLeavesIt) {
    insertFormattedRawCard(1);
    const std::size_t card = std::size_t(card_.m_status.numberOfBlocks) * card_.m_status.bytesPerBlock;
    struct Row {
        const char* what;
        std::size_t size;
        DWORD code;
    };
    // The sizes follow the card. The third row cannot lie beside the second, as 60 and 70 percent
    // make 130, so the old application must give up its blocks first. The last row exceeds the
    // card even when it is empty.
    const Row rows[] = {
        {"a small application, beside the old one", card / 10, SSFDC_OK},
        {"more than half the card, in the old one's place", card * 6 / 10, SSFDC_OK},
        {"another of that size, in its place again", card * 7 / 10, SSFDC_OK},
        {"more than the card holds", card * 11 / 10, SSFDC_NO_FREE_SPACE},
    };
    const auto back = folder_.path() / "back.bin";
    Bytes onCard;
    std::uint32_t seed = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new seed for each row gives other bytes, so an application left over from an earlier
        // row cannot pass as the new one.
        const Bytes application = romimage::pattern(std::uint32_t(row.size), ++seed);
        const auto file = folder_.path() / "app.bin";
        writeFile(file, application);
        EXPECT_EQ(cardError([&] { card_.DownloadApplication(path(file)); }), row.code);
        // Only an accepted file changes the expectation: after the refusal in the last row the
        // upload has to return the application of the third.
        if (row.code == SSFDC_OK) onCard = application;
        EXPECT_EQ(cardError([&] { card_.UploadApplication(path(back)); }), SSFDC_OK);
        EXPECT_EQ(readFile(back), onCard);
        EXPECT_EQ(card_.IsCardFilesOK(), 1);
    }
}

TEST_F(ProjectImages, FatCardsHoldTheSectionsAsThreeFiles) {
    insertRawCard(16);
    card_.formatFAT = true;
    card_.Format(false);
    const RomSections rom = romimage::build(RomLayout{});
    card_.DownloadROMFile(path(writeRom(rom)));

    const std::string image = exportVolumeFile("card.vol").string() + "@@" + std::to_string(41 * 512);
    struct Case {
        const char* name;
        // The member refers to a section of rom and copies nothing, so rom must outlive the table.
        const Bytes& expected;
    };
    for (const Case& c : {Case{"PROJECT.APP", rom.application}, Case{"PROJECT.ROM", rom.project},
                          Case{"PROJECT.XRM", rom.graphics}}) {
        SCOPED_TRACE(c.name);
        const auto copy = folder_.path() / c.name;
        const ToolRun run = runTool("mcopy -n -i " + image + " ::MIRAK/" + c.name + " " + copy.string());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(readFile(copy), c.expected);
    }

    const auto out = folder_.path() / "out.rom";
    card_.UploadROMFile(path(out));
    const RomSections back = split(readFile(out));
    // The files on the card hold the bare sections, so the upload has to make up the descriptors:
    // 1 in the first byte, the size at byte 8 and zeros elsewhere.
    Bytes descriptor(36, 0);
    descriptor[0] = 1;
    romimage::put32(descriptor, 8, std::uint32_t(rom.application.size()));
    EXPECT_EQ(back.applicationDescriptor, descriptor);
    romimage::put32(descriptor, 8, std::uint32_t(rom.project.size()));
    EXPECT_EQ(back.projectDescriptor, descriptor);
    EXPECT_EQ(back.application, rom.application);
    EXPECT_EQ(back.project, rom.project);
    // The graphics are compared unmasked here, because the FAT layout stores them as they are in
    // the ROM file.
    EXPECT_EQ(back.graphics, rom.graphics);

    card_.DeleteProject();
    // Unlike on the raw layout, deleting the project from a FAT card shows no message box.
    EXPECT_EQ(boxes_, std::vector<std::string>{});
    EXPECT_EQ(cardError([&] { card_.DeleteProject(); }), SSFDC_NO_PROJECT);
    EXPECT_EQ(cardError([&] { card_.UploadROMFile(path(out)); }), SSFDC_NO_PROJECT);
    card_.DeleteApplication();
    EXPECT_EQ(cardError([&] { card_.DeleteApplication(); }), SSFDC_NO_APPLICATION);
}

// A ROM file the card refuses, or one that stops part way because the card
// is full, leaves every file of the card as it was, and no half-written one
// beside them; a good file then replaces the project whole.
TEST_F(ProjectImages, AFatCardKeepsItsProjectWhenADownloadFails) {
    insertFatCard();
    RomLayout small;
    small.applicationSize = 100;
    small.projectSize = 200;
    card_.DownloadROMFile(path(writeRom(romimage::build(small))));
    RomLayout large;
    large.applicationSize = 3000;
    large.projectSize = 60000;
    large.fill = 9;
    const RomSections next = romimage::build(large);

    // The card's cluster size, from a file of one byte.
    const DWORD freeBefore = CFatCard(&card_).FatFreeBytes();
    writeFatFile("MIRAK\\ONE.BIN", 1);
    // A file of one byte occupies a whole cluster, so the drop in free space is the cluster size.
    const DWORD cluster = freeBefore - CFatCard(&card_).FatFreeBytes();
    ASSERT_GT(cluster, 0u);

    struct Case {
        const char* what;
        Bytes file;
        DWORD code;
        bool fullCard = false;
    };
    RomSections promisesTooMuch = next;
    // The descriptor now promises 200000 bytes, while the project has 60000 and the file ends long
    // before that.
    romimage::put32(promisesTooMuch.projectDescriptor, 8, 200000);
    RomSections applicationTooLong = next;
    romimage::put32(applicationTooLong.applicationDescriptor, 8, 200000);
    const Bytes whole = next.all();
    // The case with the full card has to stay last: it writes FILL.BIN, which remains on the card
    // until it is deleted after the loop.
    const Case cases[] = {
        {"a project larger than the file", promisesTooMuch.all(), SSFDC_BINARY_TOO_SMALL},
        {"an application larger than the file", applicationTooLong.all(), SSFDC_BINARY_TOO_SMALL},
        {"a file that ends in its first descriptor", Bytes(whole.begin(), whole.begin() + 20), SSFDC_BINARY_TOO_SMALL},
        {"a file that ends in its second descriptor", Bytes(whole.begin(), whole.begin() + 36 + 3000 + 20),
         SSFDC_BINARY_TOO_SMALL},
        // Not even in the old project's place: the card says it is full, not that it failed.
        {"a card with room for the application only", whole, SSFDC_NO_FREE_SPACE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fullCard) {
            // Room for the new application and one cluster of the project.
            const DWORD room = (large.applicationSize + cluster - 1) / cluster * cluster + cluster;
            // The rounding takes whole clusters: with 16384 bytes per cluster, 3000 bytes need
            // one, and one more makes room 32768. The new project needs four clusters for its
            // 60000 bytes and cannot fit.
            writeFatFile("MIRAK\\FILL.BIN", CFatCard(&card_).FatFreeBytes() - room);
        }
        // The snapshot is taken after FILL.BIN is written, so that the filler counts as part of
        // the card to be kept.
        const auto before = fatFiles();
        const DWORD freeBytes = CFatCard(&card_).FatFreeBytes();
        // Three project files and ONE.BIN make four; FILL.BIN is the fifth.
        ASSERT_EQ(before.size(), c.fullCard ? 5u : 4u);
        const auto file = folder_.path() / "refused.rom";
        writeFile(file, c.file);
        EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(file)); }), c.code);
        EXPECT_EQ(fatFiles(), before);
        // Equal free space shows that the broken-off download gave back the clusters it had taken,
        // which a comparison of the files alone would not reveal.
        EXPECT_EQ(CFatCard(&card_).FatFreeBytes(), freeBytes);
        const ToolRun check = runTool("fsck.fat -n " + partitionFile().string());
        EXPECT_EQ(check.status, 0) << check.output;
    }

    ASSERT_EQ(CFatCard(&card_).FatDelete("MIRAK\\FILL.BIN"), FAT_OK);
    card_.DownloadROMFile(path(writeRom(next, "next.rom")));
    const std::map<std::string, Bytes> replaced{{"ONE.BIN", Bytes(1, 0xF1)},
                                                {"PROJECT.APP", next.application},
                                                {"PROJECT.ROM", next.project},
                                                {"PROJECT.XRM", next.graphics}};
    EXPECT_EQ(fatFiles(), replaced);
}

// An upload that the disk cuts short (a file-size limit of the process)
// fails with the disk error and leaves the file of that name as it was,
// with nothing beside it, on either layout.
TEST_F(ProjectImages, AnUploadTheDiskCutsShortLeavesTheFileThatWasThere) {
    RomLayout next;
    next.fill = 6;
    for (const bool fat : {false, true}) {
        SCOPED_TRACE(fat ? "FAT card" : "raw card");
        if (fat)
            insertFatCard(4);
        else
            insertFormattedRawCard(1);
        card_.DownloadROMFile(path(writeRom(romimage::build(RomLayout{}))));
        // The uploads get a folder of their own, because the test data in the main folder would
        // disturb the check that nothing lies beside the kept file.
        const auto uploads = folder_.path() / (fat ? "from-fat" : "from-raw");
        std::filesystem::create_directory(uploads);
        testsupport::expectACutWriteKeepsTheFile(uploads / "kept.rom", [&](const std::string& file, int round) {
            // The callback answers true for an upload that went through and false for one that was
            // cut, which must carry the disk error and no other code.
            const DWORD code = cardError([&] { card_.UploadROMFile(path(file)); });
            // Another project for the next round, written to the card while the disk has room.
            if (round == 0) card_.DownloadROMFile(path(writeRom(romimage::build(next), "next.rom")));
            if (code == SSFDC_OK) return true;
            EXPECT_EQ(code, SSFDC_DISK_FILE_ERROR);
            return false;
        });
    }
}

// A ROM file that ends after its project (a project without graphics) goes
// onto a FAT card with an empty graphics file, as the editor writes it; the
// card's own layout needs graphics and refuses it, keeping its project.
TEST_F(ProjectImages, AProjectWithoutGraphicsGoesOntoAFatCardOnly) {
    RomSections rom = romimage::build(RomLayout{});
    // The file now ends right after the project, at byte 8072, without any sign of graphics.
    rom.graphics.clear();
    insertFormattedRawCard(1);
    card_.DownloadROMFile(path(writeRom(romimage::build(RomLayout{}), "previous.rom")));
    const Bytes kept = uploadedRom();
    EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(writeRom(rom))); }), SSFDC_BINARY_TOO_SMALL);
    EXPECT_EQ(uploadedRom(), kept);

    insertFatCard();
    EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(writeRom(rom))); }), SSFDC_OK);
    const std::map<std::string, Bytes> files{
        {"PROJECT.APP", rom.application}, {"PROJECT.ROM", rom.project}, {"PROJECT.XRM", Bytes{}}};
    // PROJECT.XRM has to exist with no bytes in it; a missing file would fail the comparison too.
    EXPECT_EQ(fatFiles(), files);
}

// Every ROM file the card refuses leaves the project it held, on either
// layout: the raw card's project uploads byte for byte as before, the FAT
// card's files read back the same through mtools and fsck.fat finds the
// volume clean. A project larger than half the card then replaces another
// one of that size, which the card cannot hold beside it.
TEST_F(ProjectImages, RefusedRomFilesLeaveThePreviousProjectAndALargeOneReplacesALargeOne) {
    constexpr unsigned kCardMegabytes = 4;
    RomLayout large;
    // 2200 KB are more than half of 4096 KB. Two such projects would need 4400 KB, so replacing
    // one by the other cannot work side by side.
    large.projectSize = 2200 * 1024;
    large.fill = 3;
    RomLayout nextLarge = large;
    nextLarge.fill = 8;
    nextLarge.applicationSize = 4000;
    const RomSections previous = romimage::build(large), next = romimage::build(nextLarge);

    struct Refusal {
        const char* what;
        Bytes file;
        DWORD code;
    };
    RomSections promisesTooMuch = next;
    // One byte more than the project really has is already enough for the refusal.
    romimage::put32(promisesTooMuch.projectDescriptor, 8, nextLarge.projectSize + 1);
    const Bytes whole = next.all();
    RomLayout tooLarge;
    // This project has (4096 - 48) KB = 4048 KB, just under the nominal size of the card, so the
    // refusal must come from counting the space that is really available.
    tooLarge.projectSize = (kCardMegabytes * 1024 - 48) * 1024;  // the file is smaller than the card
    const Refusal refusals[] = {
        {"a project larger than the file", promisesTooMuch.all(), SSFDC_BINARY_TOO_SMALL},
        {"a file that ends in its first descriptor", Bytes(whole.begin(), whole.begin() + 20), SSFDC_BINARY_TOO_SMALL},
        {"a file that ends in its second descriptor", Bytes(whole.begin(), whole.begin() + 36 + 4000 + 20),
         SSFDC_BINARY_TOO_SMALL},
        {"a file cut in its bitmap bodies", Bytes(whole.begin(), whole.end() - 100), SSFDC_BINARY_TOO_SMALL},
        {"a project the card cannot hold", romimage::build(tooLarge).all(), SSFDC_NO_FREE_SPACE},
    };
    for (const bool fat : {false, true}) {
        SCOPED_TRACE(fat ? "FAT card" : "raw card");
        if (fat)
            insertFatCard(kCardMegabytes);
        else
            insertFormattedRawCard(kCardMegabytes);
        card_.DownloadROMFile(path(writeRom(previous, "previous.rom")));
        const Bytes kept = uploadedRom();
        // The map stays empty for a raw card, which has no folder that mtools could read.
        const std::map<std::string, Bytes> files = fat ? fatFiles() : std::map<std::string, Bytes>{};
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.what);
            const auto file = folder_.path() / "refused.rom";
            writeFile(file, refusal.file);
            EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(file)); }), refusal.code);
            // The check follows each refusal and not just the last, so a failure names the case
            // that damaged the project.
            EXPECT_EQ(uploadedRom(), kept) << "the card lost its project";
            if (fat) {
                EXPECT_EQ(fatFiles(), files);
                const ToolRun check = runTool("fsck.fat -n " + partitionFile().string());
                EXPECT_EQ(check.status, 0) << check.output;
            } else {
                EXPECT_EQ(card_.IsCardFilesOK(), 1);
            }
        }

        // The large download comes after all the refusals on the same card. Space lost by one of
        // them could make it fail.
        EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(writeRom(next, "next.rom"))); }), SSFDC_OK);
        const RomSections back = split(uploadedRom());
        EXPECT_EQ(back.application, next.application);
        EXPECT_EQ(back.project, next.project);
        if (fat) {
            EXPECT_EQ(back.graphics, next.graphics);
            const std::map<std::string, Bytes> replaced{
                {"PROJECT.APP", next.application}, {"PROJECT.ROM", next.project}, {"PROJECT.XRM", next.graphics}};
            EXPECT_EQ(fatFiles(), replaced);
            const ToolRun check = runTool("fsck.fat -n " + partitionFile().string());
            EXPECT_EQ(check.status, 0) << check.output;
        } else {
            EXPECT_EQ(romimage::withoutCardAddresses(back.graphics, nextLarge),
                      romimage::withoutCardAddresses(next.graphics, nextLarge));
            EXPECT_EQ(card_.IsCardFilesOK(), 1);
        }
    }
}


// A card image the host cannot write (here a file-size limit, its signal
// ignored) is no card with bad blocks: the download fails with the write
// problem and the image keeps its block marks. An upload onto a disk that is
// full says why the disk file failed.
TEST_F(ProjectImages, AHostThatRefusesTheCardImageMarksNoBlockBad) {
    insertFormattedRawCard(1);
    const auto file = writeRom(romimage::build(RomLayout{}));
    // The size of the image per block, taken from the file itself, so that whatever the image
    // stores beside the data of the pages is included.
    const std::uintmax_t blockFileBytes = std::filesystem::file_size(image_) / card_.m_status.numberOfBlocks;
    struct Case {
        const char* what;
        std::uintmax_t room;  // bytes of the card image the host lets be written
    };
    card_.DownloadROMFile(path(file));
    // The set is sorted, so its last element is the highest block the project uses. A limit of
    // that many blocks leaves just this one and those above it out of reach.
    const unsigned lastUsed = *usedBlocks().rbegin();
    for (const Case c : {Case{"only the header's block", blockFileBytes}, Case{"the first blocks", 3 * blockFileBytes},
                         Case{"all but the last block", lastUsed * blockFileBytes}}) {
        SCOPED_TRACE(c.what);
        // Formatting writes the image too, so it has to happen before the limit applies.
        card_.Format(false);
        DWORD code = SSFDC_OK;
        {
            // The limit ends with this scope. The checks that follow and the second download need
            // the image to be writable again.
            testsupport::FileSizeLimit limit(c.room);
            ASSERT_TRUE(limit.active());
            code = cardError([&] { card_.DownloadROMFile(path(file)); });
        }
        EXPECT_EQ(code, DWORD(SSFDC_WRITE_PROBLEM));
        // A block marked bad here would stay lost to the card although the fault lay with the
        // host.
        EXPECT_EQ(badBlocks(), std::vector<unsigned>{});
        // With room again, the same card takes the project.
        EXPECT_EQ(cardError([&] { card_.DownloadROMFile(path(file)); }), DWORD(SSFDC_OK));
    }
    CString message;
    {
        // 512 bytes are less than the ROM file to be written, so the upload runs into the limit
        // while the card is only read.
        testsupport::FileSizeLimit limit(512);
        ASSERT_TRUE(limit.active());
        try {
            card_.UploadROMFile(path(folder_.path() / "out.rom"));
        } catch (CSSFDCLibException* failure) {
            // The library throws a pointer, so the catcher has to delete the object. The message
            // is copied first because it goes with it.
            message = failure->m_message;
            delete failure;
        }
    }
    // The text must name the file asked for, not some temporary one, and give the reason after it.
    EXPECT_STREQ(message.GetString(),
                 ("Disk file IO system error: " + (folder_.path() / "out.rom").string() + ": the disk is full.").c_str());
}

}  // namespace
