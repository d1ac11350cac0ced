// The FAT volume on the card, judged by mtools and fsck.fat, and volumes made
// by those tools read back through it.
#include <cstring>
#include <memory>

#include "CardFixture.h"
#include "SmState.h"
#include "memcard/FatCard.h"
#include "testsupport/Mutations.h"

namespace {

using namespace cardtest;

// Checks CFatCard on the simulated card of the CardTest base by comparing its results with what
// mtools and fsck.fat report about the exported volume. The helpers make a new CFatCard for each
// call on the shared device_, so a later step depends on what reached the card layer and not on
// the state of an earlier object. A check by an outside tool needs a fresh export after the last
// write, and a volume edited as a file goes back through importVolume. The damage tests change
// bytes of the volume or the image and expect a defined error code.
class FatCard : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // mtools refuses volumes whose boot sector geometry does not suit its own checks. The
        // variable turns those checks off, and the tools started later inherit it from this
        // process.
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
    }
    std::unique_ptr<CFatCard> card() { return std::make_unique<CFatCard>(&device_); }

    // A failed ASSERT ends only this helper, so the calling test goes on. The result of FatClose
    // is checked as well, because data that FatWrite accepted can still fail to reach the card at
    // the close.
    void writeFileOnCard(const char* path, const std::string& contents, int mode = FAT_CREATE) {
        auto fat = card();
        ASSERT_EQ(fat->FatOpen(path, mode), 0) << path;
        ASSERT_EQ(fat->FatWrite(contents.data(), int(contents.size())), int(contents.size()));
        ASSERT_EQ(fat->FatClose(), 0);
    }
    // The read asks for ten bytes more than FatGetSize reports and must return the size alone: a
    // file of 3 bytes is read with a count of 13 and gives 3. The checks are EXPECT because ASSERT
    // cannot stand in a function that returns a value.
    std::string readFileOnCard(const char* path) {
        auto fat = card();
        EXPECT_EQ(fat->FatOpen(path, FAT_READ), 0) << path;
        std::string contents(fat->FatGetSize(), '\0');
        EXPECT_EQ(fat->FatRead(contents.data(), int(contents.size()) + 10), int(contents.size()));
        return contents;
    }
    // The card's volume for mtools: "file@@offset" of the partition.
    std::string mtoolsImage(unsigned partitionStart = 41) {
        // The offset is in bytes: partition sector 41 gives "@@20992". The exported file is a copy
        // of the volume at this moment, so writes made to the card afterwards need another call.
        return exportVolumeFile("card.vol").string() + "@@" + std::to_string(partitionStart * 512);
    }
    std::filesystem::path partitionFile(unsigned partitionStart = 41) {
        const Bytes volume = exportVolume();
        const auto path = folder_.path() / "partition.img";
        // fsck.fat expects the boot sector at the start of its file, so the sectors before the
        // partition, the partition table among them, are cut off.
        writeFile(path, Bytes(volume.begin() + std::ptrdiff_t(partitionStart) * 512, volume.end()));
        return path;
    }
    std::vector<std::string> list(const char* pattern) {
        auto fat = card();
        std::vector<std::string> names;
        // The first and the following names must come from one object, which keeps the position of
        // the listing. An empty name ends it, so a folder that does not exist gives an empty list.
        for (CString name = fat->FatListFirst(pattern); !name.IsEmpty(); name = fat->FatListNext())
            names.emplace_back(name.GetString());
        return names;
    }
};

TEST_F(FatCard, FilesAreWhatTheDiskToolsSee) {
    insertFormattedCard(16);
    ASSERT_EQ(card()->FatMakeDir("MIRAK"), 0);
    writeFileOnCard("MIRAK\\Readme.txt", "Read me first.\r\n");
    // 40003 bytes need three clusters of 16384, and the closing "end" lies in the third. A chain
    // that is cut or linked wrongly shows in the comparison of the contents.
    writeFileOnCard("MIRAK\\a b.txt", std::string(40000, 'x') + "end");
    writeFileOnCard("MIRAK\\FONTFILE1.NFT", "one");
    writeFileOnCard("MIRAK\\FONTFILE2.NFT", "two");
    // Two spaces instead of one make a different long name, but both shorten to AB, so this file
    // must get the tail ~2.
    writeFileOnCard("MIRAK\\a  b.txt", "second AB");

    const std::string image = mtoolsImage();
    const ToolRun listing = runTool("mdir -i " + image + " ::MIRAK");
    EXPECT_EQ(listing.status, 0) << listing.output;
    for (const char* expected : {"README   TXT", "Readme.txt", "AB~1     TXT", "a b.txt", "FONTF~1  NFT",
                                 "FONTFILE1.NFT", "FONTF~2  NFT", "FONTFILE2.NFT", "AB~2     TXT"})
        EXPECT_NE(listing.output.find(expected), std::string::npos) << expected << "\n" << listing.output;

    EXPECT_EQ(runTool("mtype -i " + image + " ::MIRAK/Readme.txt").output, "Read me first.\r\n");
    EXPECT_EQ(runTool("mtype -i " + image + " ::MIRAK/AB~1.TXT").output, std::string(40000, 'x') + "end");
    EXPECT_EQ(runTool("mtype -i " + image + " ::MIRAK/FONTFILE2.NFT").output, "two");

    const ToolRun check = runTool("fsck.fat -n " + partitionFile().string());
    EXPECT_EQ(check.status, 0) << check.output;
    // The folder and the file are asked for in another case than they were created in, so the
    // lookup has to ignore case.
    EXPECT_EQ(readFileOnCard("mirak\\README.TXT"), "Read me first.\r\n");
}

TEST_F(FatCard, VolumesMadeByOtherToolsList) {
    struct Case {
        const char* mkfs;       // options of mkfs.fat
        unsigned start, sectors;
    };
    // The second volume has 4083 clusters: FAT12 by the general rule.
    const Case cases[] = {{"-F 12", 63, 31000}, {"-a -F 12 -s 1 -r 256 -f 2 -R 1", 100, 4124}};
    // The cluster count of the second volume: 4124 sectors less 1 reserved, 2 FATs of 12 and 16
    // for the 256 root entries leave 4083 clusters of one sector. FAT12 ends below 4085, so this
    // volume lies close to the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mkfs);
        insertFormattedCard(16);
        const auto volume = folder_.path() / "made.vol";
        writeFile(volume, Bytes(32000 * 512, 0));
        const std::string at = volume.string() + "@@" + std::to_string(c.start * 512);
        // sfdisk counts in sectors here, and type 1 is the partition type of FAT12.
        const std::string partition = "start=" + std::to_string(c.start) + ", size=" + std::to_string(c.sectors) + ", type=1";
        ASSERT_EQ(runTool("echo '" + partition + "' | sfdisk " + volume.string()).status, 0);
        // mkfs.fat takes the offset in sectors but the size in blocks of 1024 bytes, hence the
        // halving: 4124 sectors are 2062 blocks. The offset keeps it away from the partition table
        // written just before.
        const ToolRun made = runTool("mkfs.fat " + std::string(c.mkfs) + " --offset " + std::to_string(c.start) + " " +
                                     volume.string() + " " + std::to_string(c.sectors / 2));
        ASSERT_EQ(made.status, 0) << made.output;
        const auto source = folder_.write("keys.kbd", "keyboard one");
        // Longer than a cluster, so that reading it follows the FAT.
        std::string second;
        // Numbered lines make each part of the file different, so clusters read in the wrong order
        // cannot pass as the right contents.
        for (int i = 0; second.size() < 40000; ++i) second += "keyboard two, line " + std::to_string(i) + "\n";
        folder_.write("Second Keyboard.KBD", second);
        folder_.write("font.nft", "a font");
        ASSERT_EQ(runTool("mmd -i " + at + " ::MIRAK").status, 0);
        const std::string files = source.string() + " '" + (folder_.path() / "Second Keyboard.KBD").string() + "' " +
                                  (folder_.path() / "font.nft").string();
        const ToolRun copied = runTool("mcopy -i " + at + " " + files + " ::MIRAK/");
        ASSERT_EQ(copied.status, 0) << copied.output;

        importVolume(readFile(volume));
        ASSERT_EQ(SmMount(&device_), 0);
        // The file copied as keys.kbd is listed by its short name in capitals, the one with a long
        // name as it was written, and the font is left out by the pattern.
        EXPECT_EQ(list("MIRAK\\*.KBD"), (std::vector<std::string>{"KEYS.KBD", "Second Keyboard.KBD"}));
        EXPECT_EQ(readFileOnCard("MIRAK\\second keyboard.kbd"), second);
        EXPECT_TRUE(card()->FatIsFormatted(&device_));
    }
}

TEST_F(FatCard, ErrorsOfTheOperations) {
    insertFormattedCard(4);
    ASSERT_EQ(card()->FatMakeDir("MIRAK"), 0);
    writeFileOnCard("MIRAK\\FILE.BIN", "data");
    struct Case {
        const char* what;
        std::function<int(CFatCard&)> run;
        int expected;
    };
    char buffer[16];
    // The cases run in this order on one card, so what one leaves behind is there for the next:
    // NEW.BIN stays and is deleted below. The operator ?: without a middle part is a GNU
    // extension; it returns the code of FatOpen if that is not 0 and otherwise makes the second
    // call.
    const Case cases[] = {
        {"open a missing file", [](CFatCard& f) { return f.FatOpen("MIRAK\\NONE.BIN", FAT_READ); }, FAT_ERR_NOT_FOUND},
        {"update a missing file", [](CFatCard& f) { return f.FatOpen("MIRAK\\NONE.BIN", FAT_UPDATE); }, FAT_ERR_NOT_FOUND},
        {"open a directory", [](CFatCard& f) { return f.FatOpen("MIRAK", FAT_READ); }, FAT_ERR_IS_DIRECTORY},
        {"open in mode 3", [](CFatCard& f) { return f.FatOpen("MIRAK\\FILE.BIN", 3); }, FAT_ERR_WRONG_MODE},
        {"missing folder", [](CFatCard& f) { return f.FatOpen("NOPE\\FILE.BIN", FAT_CREATE); }, FAT_ERR_NO_FOLDER},
        {"file as folder", [](CFatCard& f) { return f.FatOpen("MIRAK\\FILE.BIN\\X", FAT_CREATE); }, FAT_ERR_NO_FOLDER},
        {"invalid name", [](CFatCard& f) { return f.FatOpen("MIRAK\\A*B.BIN", FAT_CREATE); }, FAT_ERR_INVALID_NAME},
        {"name too long", [](CFatCard& f) { return f.FatOpen(("MIRAK\\" + std::string(64, 'n')).c_str(), FAT_CREATE); },
         FAT_ERR_INVALID_NAME},
        {"make an existing directory", [](CFatCard& f) { return f.FatMakeDir("MIRAK"); }, FAT_ERR_IS_DIRECTORY},
        {"delete a directory with a file", [](CFatCard& f) { return f.FatDelete("MIRAK"); }, FAT_ERR_ACCESS_DENIED},
        {"delete a missing file", [](CFatCard& f) { return f.FatDelete("MIRAK\\NONE.BIN"); }, FAT_ERR_NOT_FOUND},
        {"read a created file",
         [&](CFatCard& f) { return f.FatOpen("MIRAK\\NEW.BIN", FAT_CREATE) ?: f.FatRead(buffer, 4); }, FAT_ERR_WRONG_MODE},
        {"write a file opened for reading",
         [&](CFatCard& f) { return f.FatOpen("MIRAK\\FILE.BIN", FAT_READ) ?: f.FatWrite("x", 1); }, FAT_ERR_WRONG_MODE},
    };
    for (const Case& c : cases) {
        auto fat = card();
        EXPECT_EQ(c.run(*fat), c.expected) << c.what;
        // The returned code must also stay readable in m_error. A new object for each case keeps
        // an older error from passing this check.
        EXPECT_EQ(fat->m_error, c.expected) << c.what;
    }
    // An emptied folder can go; the deleted entries leave no file behind.
    ASSERT_EQ(card()->FatDelete("MIRAK\\FILE.BIN"), 0);
    ASSERT_EQ(card()->FatDelete("MIRAK\\NEW.BIN"), 0);
    EXPECT_EQ(card()->FatDelete("MIRAK"), 0);
    // The search fails at the folder before it gets to the file, hence FAT_ERR_NO_FOLDER and not
    // FAT_ERR_NOT_FOUND.
    EXPECT_EQ(card()->FatOpen("MIRAK\\FILE.BIN", FAT_READ), FAT_ERR_NO_FOLDER);
}

TEST_F(FatCard, ProtectedFilesAndUpdates) {
    insertFormattedCard(16);
    writeFileOnCard("LOCKED.TXT", "locked");
    writeFileOnCard("OPEN.TXT", "0123456789");
    ASSERT_EQ(runTool("mattrib -i " + mtoolsImage() + " +r ::LOCKED.TXT").status, 0);
    // mattrib changed card.vol on the disk, not the card. The file has to be imported before
    // another mtoolsImage call writes over it.
    importVolume(readFile(folder_.path() / "card.vol"));
    for (int mode : {FAT_CREATE, FAT_UPDATE}) EXPECT_EQ(card()->FatOpen("LOCKED.TXT", mode), FAT_ERR_ACCESS_DENIED);
    EXPECT_EQ(card()->FatDelete("LOCKED.TXT"), FAT_ERR_ACCESS_DENIED);
    // The refused create must not have truncated the file, nor the refused update have changed it.
    EXPECT_EQ(readFileOnCard("LOCKED.TXT"), "locked");

    // Update overwrites from the start and keeps the rest; create truncates.
    writeFileOnCard("OPEN.TXT", "abc", FAT_UPDATE);
    // Three new bytes replace "012", and the size stays at 10.
    EXPECT_EQ(readFileOnCard("OPEN.TXT"), "abc3456789");
    writeFileOnCard("OPEN.TXT", "new", FAT_CREATE);
    EXPECT_EQ(readFileOnCard("OPEN.TXT"), "new");
    // Opening without writing changes nothing.
    auto fat = card();
    ASSERT_EQ(fat->FatOpen("OPEN.TXT", FAT_UPDATE), 0);
    EXPECT_EQ(fat->FatClose(), 0);
    BYTE attribute = 0;
    DWORD size = 0;
    FatTime time;
    ASSERT_EQ(fat->FatOpen("OPEN.TXT", FAT_READ), 0);
    fat->FatGetInfo(&attribute, &size, &time);
    // 0x20 is the archive attribute alone. The size of 3 shows that the update opened and closed
    // without a write kept "new".
    EXPECT_EQ(attribute, 0x20);
    EXPECT_EQ(size, 3u);
    EXPECT_GE(time.year, 2020);
    EXPECT_EQ(runTool("fsck.fat -n " + partitionFile().string()).status, 0);
}

TEST_F(FatCard, WritesTakeTheLowestFreeClusterAndStopWhenFull) {
    insertFormattedCard(1);
    auto fat = card();
    const DWORD free = fat->FatFreeBytes();
    ASSERT_GT(free, 0u);
    writeFileOnCard("A.BIN", std::string(4096, 'a'));
    writeFileOnCard("B.BIN", std::string(4096, 'b'));
    ASSERT_EQ(card()->FatDelete("A.BIN"), 0);
    // C takes A's freed cluster first, then the ones after B.
    writeFileOnCard("C.BIN", std::string(8192, 'c'));
    ASSERT_EQ(runTool("fsck.fat -n " + partitionFile(13).string()).status, 0);
    const ToolRun clusters = runTool("mshowfat -i " + mtoolsImage(13) + " ::C.BIN");
    // mshowfat prints a run of neighbouring clusters as one range, so "<2>" and "<4>" apart show
    // that the file is split around B.
    EXPECT_NE(clusters.output.find("<2>"), std::string::npos) << clusters.output;
    EXPECT_NE(clusters.output.find("<4>"), std::string::npos) << clusters.output;

    const std::string big(free, 'z');
    fat = card();
    ASSERT_EQ(fat->FatOpen("FULL.BIN", FAT_CREATE), 0);
    const int written = fat->FatWrite(big.data(), int(big.size()));
    // B holds one cluster and C two, so 12288 bytes less than the empty volume offered can be
    // written. FatWrite reports this shorter count instead of an error, and the close still
    // succeeds.
    EXPECT_EQ(written, int(free - 3 * 4096));
    EXPECT_EQ(fat->FatClose(), 0);
    EXPECT_EQ(card()->FatFreeBytes(), 0u);
    EXPECT_EQ(runTool("fsck.fat -n " + partitionFile(13).string()).status, 0);
}

TEST_F(FatCard, ListingsFollowThePattern) {
    insertFormattedCard(16);
    ASSERT_EQ(card()->FatMakeDir("MIRAK"), 0);
    // A folder whose name fits *.KBD: neither pattern below may list it, since listings give files
    // only.
    ASSERT_EQ(card()->FatMakeDir("MIRAK\\SUB.KBD"), 0);
    for (const char* name : {"ONE.KBD", "Keyboard Two.kbd", "FONT.NFT", "THREE.KBD"}) {
        std::string path = std::string("MIRAK\\") + name;
        writeFileOnCard(path.c_str(), name);
    }
    ASSERT_EQ(card()->FatDelete("MIRAK\\ONE.KBD"), 0);
    EXPECT_EQ(list("MIRAK\\*.KBD"), (std::vector<std::string>{"Keyboard Two.kbd", "THREE.KBD"}));
    EXPECT_EQ(list("MIRAK\\*"), (std::vector<std::string>{"Keyboard Two.kbd", "FONT.NFT", "THREE.KBD"}));
    // The pattern is also tried on the short name, but the listing returns the long one.
    EXPECT_EQ(list("MIRAK\\KEYBO~1.KBD"), (std::vector<std::string>{"Keyboard Two.kbd"}));
    EXPECT_TRUE(list("NONE\\*").empty());
}

TEST_F(FatCard, DirectoriesGrowBeyondOneCluster) {
    insertFormattedCard(1);  // 8 sectors per cluster: 128 entries
    ASSERT_EQ(card()->FatMakeDir("MIRAK"), 0);
    // Each name of 20 or 21 characters takes two long-name entries and a short one. With the two
    // dot entries that makes 70 * 3 + 2 = 212 entries, more than the 128 of one cluster.
    for (int i = 0; i < 70; ++i) {
        const std::string path = "MIRAK\\Long file name " + std::to_string(i) + ".txt";
        writeFileOnCard(path.c_str(), std::to_string(i));
    }
    EXPECT_EQ(list("MIRAK\\*.txt").size(), 70u);
    EXPECT_EQ(readFileOnCard("MIRAK\\long file name 69.TXT"), "69");
    EXPECT_EQ(runTool("fsck.fat -n " + partitionFile(13).string()).status, 0);

    // The root directory does not grow.
    int result = 0;
    // The root has 16 sectors of 16 entries, 256 in total, and these names take one entry each.
    // The 300 attempts are therefore enough to fill it.
    for (int i = 0; i < 300 && result == 0; ++i) {
        auto fat = card();
        result = fat->FatOpen(("R" + std::to_string(i) + ".TXT").c_str(), FAT_CREATE);
    }
    EXPECT_EQ(result, FAT_ERR_NO_ROOM);
}

// Volumes and chains that cannot be right are refused with the layer's codes.
TEST_F(FatCard, DamagedVolumesGiveCodes) {
    insertFormattedCard(16);
    writeFileOnCard("LOOP.BIN", std::string(3 * 16384, 'l'));
    writeFileOnCard("AWAY.BIN", std::string(2 * 16384, 'w'));
    Bytes volume = exportVolume();
    const auto setFat12 = [&](std::size_t fat, unsigned n, unsigned value) {
        // Two FAT12 entries share three bytes, so entry n starts at byte n + n / 2. Entry 5 starts
        // at byte 7 and owns its high half and all of byte 8; entry 4 owns byte 6 and the low half
        // of byte 7. The masks keep the neighbour's half.
        const std::size_t at = fat + n + n / 2;
        if (n & 1) {
            volume[at] = BYTE((volume[at] & 0x0F) | (value << 4 & 0xF0));
            volume[at + 1] = BYTE(value >> 4);
        } else {
            volume[at] = BYTE(value);
            volume[at + 1] = BYTE((volume[at + 1] & 0xF0) | (value >> 8 & 0x0F));
        }
    };
    // The partition starts at sector 41 with one boot sector, followed by two FATs of three
    // sectors: the FATs begin at sectors 42 and 45 and the root directory at 48.
    const std::size_t fat1 = (41 + 1) * 512, fat2 = fat1 + 3 * 512, root = fat2 + 3 * 512;
    // Both copies get the same damage, so the outcome does not depend on which FAT is read.
    for (std::size_t fat : {fat1, fat2}) {
        setFat12(fat, 4, 2);       // LOOP: 2, 3, 4, back to 2
        setFat12(fat, 5, 0xFF0);   // AWAY: 5 leads outside the volume
    }
    // Bytes 28 to 31 of a directory entry hold the size, and LOOP.BIN has the first entry. With
    // its true size the read would end after three clusters and not follow the loop.
    for (int i = 0; i < 4; ++i) volume[root + 28 + std::size_t(i)] = 0xFF;  // LOOP claims 4 GB
    importVolume(volume);

    std::string buffer(1 << 20, '\0');
    auto fat = card();
    ASSERT_EQ(fat->FatOpen("LOOP.BIN", FAT_READ), 0);
    int result = 0;
    // Forty reads of 1 MB ask for more than the 16 MB card holds, so the error must come within
    // them. The bound keeps the test from hanging if it does not.
    for (int round = 0; round < 40 && (result = fat->FatRead(buffer.data(), int(buffer.size()))) > 0; ++round) {}
    EXPECT_EQ(result, FAT_ERR_BAD_CLUSTER) << "a chain longer than the volume is an error";
    fat = card();
    ASSERT_EQ(fat->FatOpen("AWAY.BIN", FAT_READ), 0);
    // Cluster 5 itself can be read; the step to the next one fails, and the call gives the code
    // instead of a partial count.
    EXPECT_EQ(fat->FatRead(buffer.data(), 2 * 16384), FAT_ERR_BAD_CLUSTER);
    EXPECT_EQ(card()->FatDelete("AWAY.BIN"), 0) << "freeing stops where the chain leaves the volume";

    // A boot sector with 1024-byte sectors is no volume of ours.
    Bytes boot(512);
    ASSERT_EQ(SmReadSectors(41, 1, boot.data()), 0);
    // Bytes 11 and 12 hold the sector size, low byte first: 0x0200 becomes 0x0400, which is 1024.
    boot[12] = 0x04;
    ASSERT_EQ(SmWriteSectors(41, 1, boot.data()), 0);
    EXPECT_EQ(card()->FatOpen("LOOP.BIN", FAT_READ), FAT_ERR_NOT_FAT);
    EXPECT_FALSE(card()->FatIsFormatted(&device_));
}

TEST_F(FatCard, MediaFailuresHaveTheirOwnCode) {
    insertFormattedCard(16);
    writeFileOnCard("DATA.BIN", std::string(512, 'd'));
    // The file's first cluster is cluster 2: the first sector after the root.
    const DWORD dataSector = 41 + 1 + 6 + 16;
    const int logical = int(dataSector / 32);
    // Sector 64 is logical block 2, page 0. The table gives the physical block that holds it, and
    // 32 pages per block turn that into a page of the image.
    const unsigned page = memcard::sm::state().table[0][logical] * 32u + dataSector % 32;
    // One bit is flipped in byte 20 and one in byte 23. The error correction of SmartMedia repairs
    // a single bit in 256 bytes, so two are beyond it.
    patchImage(page, 20, {'d' ^ 0x01, 'd', 'd', 'd' ^ 0x40});
    ASSERT_EQ(SmMount(&device_), 0);
    auto fat = card();
    ASSERT_EQ(fat->FatOpen("DATA.BIN", FAT_READ), 0);
    std::string buffer(512, '\0');
    EXPECT_EQ(fat->FatRead(buffer.data(), 512), FAT_ERR_MEDIA) << "uncorrectable data never passes as contents";

    // A card whose every block refuses data: the close cannot store the file.
    insertFormattedCard(16);
    writeFileOnCard("DATA.BIN", std::string(512, 'd'));
    // The blocks turn bad only after DATA.BIN is stored, so opening and FatWrite still succeed and
    // the failure appears at FatClose.
    for (unsigned block = 0; block < 1024; ++block) simulated_bad_blocks.insert(block);
    fat = card();
    ASSERT_EQ(fat->FatOpen("DATA.BIN", FAT_UPDATE), 0);
    ASSERT_EQ(fat->FatWrite("new", 3), 3);
    EXPECT_EQ(fat->FatClose(), FAT_ERR_MEDIA);
}

TEST_F(FatCard, FormatAndFormattedTest) {
    insertCard(16);
    EXPECT_FALSE(card()->FatIsFormatted(&device_));
    EXPECT_EQ(card()->FatOpen("X.TXT", FAT_CREATE), FAT_ERR_NOT_FAT);
    EXPECT_EQ(card()->FatFormat(&device_), 0);
    EXPECT_TRUE(card()->FatIsFormatted(&device_));
    ssfdc::setReportedDeviceCode(BYTE{0x42});
    EXPECT_EQ(card()->FatFormat(&device_), FAT_ERR_FORMAT_FAILED);
}

// A damaged 1 MB card: mounting, listing, reading and writing give codes,
// never a crash or a hang.
TEST_F(FatCard, MutatedCardsAreHandledSafely) {
    insertFormattedCard(1);
    ASSERT_EQ(card()->FatMakeDir("MIRAK"), 0);
    writeFileOnCard("MIRAK\\Readme.txt", std::string(9000, 'r'));
    writeFileOnCard("MIRAK\\KEYS.KBD", "keys");
    const Bytes valid = exportVolume();
    testsupport::Mutator mutator;
    std::string buffer(16384, '\0');
    for (int round = 0; round < 150; ++round) {
        // Each round starts from the undamaged volume, so the damage of earlier rounds does not
        // add up.
        Bytes volume = valid;
        // Damage where the volume's structures are: MBR, boot sector, FATs,
        // root directory and the first clusters.
        for (int hits = 1 + int(mutator.pick(6)); hits > 0; --hits) {
            // The range covers 72 sectors: 32 up to the end of the root directory and 40 of data,
            // five clusters of 8. These are as many as the folder and its two files use: 1 + 3 +
            // 1.
            const std::size_t at = mutator.pick(std::size_t(13 + 1 + 2 + 16 + 40) * 512);
            if (mutator.pick(2)) volume[at] ^= BYTE(1u << mutator.pick(8));
            else volume[at] = BYTE(mutator.pick(256));
        }
        importVolume(volume);
        auto fat = card();
        for (CString name = fat->FatListFirst("MIRAK\\*"); !name.IsEmpty(); name = fat->FatListNext()) {
            // A second object reads the file, so that opening it does not disturb the position of
            // the listing in fat.
            auto reader = card();
            if (reader->FatOpen((CString("MIRAK\\") + name).GetString(), FAT_READ) == 0) {
                // Error codes are not positive and pass too. The check is that a damaged size does
                // not lead to a count larger than the buffer.
                EXPECT_LE(reader->FatRead(buffer.data(), int(buffer.size())), int(buffer.size()));
            }
        }
        card()->FatFreeBytes();
        // Changing a damaged volume gives codes too.
        fat = card();
        if (fat->FatOpen("MIRAK\\New file.txt", FAT_CREATE) == 0) {
            EXPECT_LE(fat->FatWrite(buffer.data(), 3000), 3000);
            fat->FatClose();
        }
        card()->FatMakeDir("MIRAK\\SUB");
        card()->FatDelete("MIRAK\\KEYS.KBD");
    }
}

}  // namespace
