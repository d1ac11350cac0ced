// The media layer: formatting judged by sfdisk and fsck.fat, the ECC, block
// mapping and moves, identification failures, and damaged cards.
#include <cstring>
#include <regex>

#include "CardFixture.h"
#include "SmEcc.h"
#include "SmState.h"
#include "testsupport/Mutations.h"

namespace {

using namespace cardtest;
using memcard::sm::state;

unsigned le16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
// le16 returns unsigned, so shifting the upper half by 16 cannot overflow a signed int.
unsigned le32(const Bytes& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Adds helpers that turn a logical block into its place in the card image, so that tests can
// inspect or damage the raw pages behind a sector.
class SmartMedia : public CardTest {
protected:
    // The partition of an exported volume, as a file of its own.
    std::filesystem::path partitionFile(const Bytes& volume, unsigned firstSector) {
        const auto path = folder_.path() / "partition.img";
        // fsck.fat expects the boot sector at the start of its file, so everything before the
        // partition is cut off.
        writeFile(path, Bytes(volume.begin() + std::ptrdiff_t(firstSector) * 512, volume.end()));
        return path;
    }
    // Looks in zone 0 only. The answer goes stale as soon as the block moves, so ask again after a
    // write, a mount or a correcting read.
    WORD physicalBlockOf(int logicalBlock) { return state().table[0][logicalBlock]; }
    unsigned sectorsPerBlock() { return unsigned(state().model->sectorsPerBlock); }
    // Page number as imageBytes and patchImage take it. On cards with 512-byte pages, adding a
    // sector's position in the block gives that sector's page.
    unsigned firstPageOfBlock(unsigned physical) { return physical * device_.m_status.pagesPerBlock; }
};

TEST_F(SmartMedia, FormattedCardsPassTheDiskTools) {
    struct Case {
        unsigned megabytes, partitionStart, partitionSectors, type, sectorsPerCluster, sectorsPerFat;
        const char* fatName;
    };
    // Start and size add up to the whole volume in each row: 13 + 1987 = 2000, 41 + 31959 = 32000
    // and 35 + 63965 = 64000 sectors. The FAT size follows from the clusters: 31959 / 32 gives
    // 998, at 12 bits each about 1500 bytes, hence 3 sectors.
    const Case cases[] = {
        {1, 13, 1987, 1, 8, 1, "FAT12   "},
        {16, 41, 31959, 1, 32, 3, "FAT12   "},
        {32, 35, 63965, 1, 32, 6, "FAT12   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        insertFormattedCard(c.megabytes);
        const auto volumePath = exportVolumeFile("card.vol");
        const Bytes volume = readFile(volumePath);

        const ToolRun table = runTool("sfdisk --dump " + volumePath.string());
        // sfdisk pads its number columns, so the expression allows any number of spaces after each
        // equals sign.
        const std::regex entry("start= *" + std::to_string(c.partitionStart) + ", size= *" +
                               std::to_string(c.partitionSectors) + ", type=" + std::to_string(c.type));
        EXPECT_TRUE(std::regex_search(table.output, entry)) << table.output;

        // The partition's first sector is the boot sector. The offsets below are those of the
        // FAT12 boot sector: 13 cluster size, 22 sectors per FAT, 43 volume label, 54 type text.
        const std::size_t boot = std::size_t(c.partitionStart) * 512;
        EXPECT_EQ(volume[boot + 13], c.sectorsPerCluster);
        EXPECT_EQ(le16(volume, boot + 22), c.sectorsPerFat);
        EXPECT_EQ(std::string(volume.begin() + boot + 43, volume.begin() + boot + 54), "NO NAME    ");
        EXPECT_EQ(std::string(volume.begin() + boot + 54, volume.begin() + boot + 62), c.fatName);

        // With -n the tool only checks and changes nothing, and errors it finds give a non-zero
        // exit status.
        const ToolRun check = runTool("fsck.fat -n " + partitionFile(volume, c.partitionStart).string());
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

TEST_F(SmartMedia, LargestCardGetsFat16) {
    insertFormattedCard(128);
    // 48 sectors are just enough, since the boot sector checked below is sector 47.
    const Bytes head = exportVolume(48);
    // The first partition entry lies at byte 446 of sector 0, with its type at +4 and its start
    // sector at +8.
    EXPECT_EQ(head[446 + 4], 0x06);
    EXPECT_EQ(le32(head, 446 + 8), 47u);
    const std::size_t boot = 47 * 512;
    EXPECT_EQ(le16(head, boot + 22), 32u);
    // The 16-bit sector count must be 0 here because 255953 does not fit in it; the 32-bit count
    // at offset 32 holds the number instead.
    EXPECT_EQ(le16(head, boot + 19), 0u);
    EXPECT_EQ(le32(head, boot + 32), 255953u);
    EXPECT_EQ(std::string(head.begin() + boot + 54, head.begin() + boot + 62), "FAT16   ");
    EXPECT_EQ(state().model->zones, 8);
}

TEST_F(SmartMedia, FirstBlockIsMarkedFailedAndTheCisGoesToTheNext) {
    insertFormattedCard(16);
    // Byte 5 of the spare area, which follows the 512 data bytes of a page.
    EXPECT_EQ(imageBytes(0, 512 + 5, 1)[0], 0xF0);
    const Bytes head = {0x01, 0x03, 0xD9, 0x01, 0xFF, 0x18, 0x02, 0xDF, 0x01, 0x20};
    // Page 32 is the first page of block 1, at 32 pages per block. The same ten bytes must open
    // both 256-byte halves.
    EXPECT_EQ(imageBytes(32, 0, 10), head);
    EXPECT_EQ(imageBytes(32, 256, 10), head);
    const Bytes cisSpare = imageBytes(32, 512, 16);
    // Bytes 6, 7 and 11, 12 are the two copies of the block address; both must be zero in the CIS
    // block.
    EXPECT_EQ(cisSpare[6] | cisSpare[7] | cisSpare[11] | cisSpare[12], 0);

    // On a 1 MB card a sector is two 256-byte pages: the CIS is in block 1 too.
    insertFormattedCard(1);
    EXPECT_EQ(imageBytes(0, 256 + 5, 1)[0], 0xF0);
    // This card has 16 pages per block, so block 1 starts at page 16, and the second half of the
    // sector falls on page 17.
    EXPECT_EQ(imageBytes(16, 0, 10), head);
    EXPECT_EQ(imageBytes(17, 0, 10), head);
}

// An erased page has 0xFF in its ECC bytes as well, so with this result it passes the check
// without ever having been written.
TEST_F(SmartMedia, EccOfAnErasedHalfIsAllOnes) {
    const Bytes erased(256, 0xFF);
    const memcard::Ecc expected{0xFF, 0xFF, 0xFF};
    EXPECT_EQ(memcard::computeEcc(erased.data()), expected);
}

TEST_F(SmartMedia, EccCorrectsOneBitAndRefusesTwo) {
    Bytes half(256);
    for (int i = 0; i < 256; ++i) half[i] = BYTE(i * 7 + 3);
    const memcard::Ecc good = memcard::computeEcc(half.data());
    for (int byte : {0, 1, 77, 255}) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = half;
            damaged[byte] ^= BYTE(1u << bit);
            // A new copy for each call, because checkAndCorrect may rewrite the code it is given,
            // as the wrongEcc case below shows.
            memcard::Ecc stored = good;
            EXPECT_EQ(memcard::checkAndCorrect(damaged.data(), stored), memcard::EccCheck::correctedData);
            EXPECT_EQ(damaged, half) << byte << ":" << bit;
        }
    }
    memcard::Ecc wrongEcc = good;
    // One wrong bit in the code itself: the data is left as it is and the stored code is repaired.
    wrongEcc[1] ^= 0x10;
    Bytes copy = half;
    EXPECT_EQ(memcard::checkAndCorrect(copy.data(), wrongEcc), memcard::EccCheck::correctedEcc);
    EXPECT_EQ(wrongEcc, good);
    // The two wrong bits are in different bytes of the same half, which is one more than the code
    // can put right.
    copy[3] ^= 0x01;
    copy[9] ^= 0x10;
    memcard::Ecc stored = good;
    EXPECT_EQ(memcard::checkAndCorrect(copy.data(), stored), memcard::EccCheck::uncorrectable);
}

TEST_F(SmartMedia, FlippedBitReadsCorrectedAndItsBlockMoves) {
    insertFormattedCard(16);
    Bytes data(512 * 32);
    // 251 does not divide 512, so each of the 32 sectors starts at a different value and swapped
    // sectors would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i % 251);
    ASSERT_EQ(SmWriteSectors(32 * 5, 32, data.data()), 0);
    const WORD before = physicalBlockOf(5);
    const unsigned page = firstPageOfBlock(before) + 3;
    // The flip goes straight into the image, so the spare area keeps the ECC of the undamaged
    // data. XOR with the byte found there changes exactly one bit.
    patchImage(page, 100, {BYTE(imageBytes(page, 100, 1)[0] ^ 0x04)});

    Bytes back(data.size());
    ASSERT_EQ(SmMount(&device_), 0);
    ASSERT_EQ(SmReadSectors(32 * 5, 32, back.data()), 0);
    EXPECT_EQ(back, data);
    // A corrected read has a side effect: the block's contents go to another physical block and
    // the old one is erased.
    EXPECT_NE(physicalBlockOf(5), before);
    EXPECT_EQ(imageBytes(firstPageOfBlock(before), 512, 16), Bytes(16, 0xFF)) << "the old block is erased";

    // A second mount shows that the new place can be found again from the card's own spare areas.
    ASSERT_EQ(SmMount(&device_), 0);
    ASSERT_EQ(SmReadSectors(32 * 5, 32, back.data()), 0);
    EXPECT_EQ(back, data);
}

TEST_F(SmartMedia, TwoFlippedBitsInOneHalfFail) {
    insertFormattedCard(16);
    const Bytes data(512, 0x5A);
    ASSERT_EQ(SmWriteSectors(32 * 6 + 2, 1, data.data()), 0);
    const unsigned page = firstPageOfBlock(physicalBlockOf(6)) + 2;
    // Over data of 0x5A this changes bit 0 of byte 10 and bit 5 of byte 13. Both lie in the first
    // 256 bytes and so under the same ECC.
    patchImage(page, 10, {0x5B, 0x5A, 0x5A, 0x7A});
    Bytes back(512);
    ASSERT_EQ(SmMount(&device_), 0);
    EXPECT_EQ(SmReadSectors(32 * 6 + 2, 1, back.data()), SM_ERR_UNCORRECTABLE);
    // The block moved, its unreadable sector marked so: it still fails.
    ASSERT_EQ(SmMount(&device_), 0);
    EXPECT_EQ(SmReadSectors(32 * 6 + 2, 1, back.data()), SM_ERR_UNCORRECTABLE);
    // The sector before it in the same block is still readable, so the damage stays confined to
    // one sector.
    EXPECT_EQ(SmReadSectors(32 * 6 + 1, 1, back.data()), 0);
}

TEST_F(SmartMedia, OfTwoClaimsTheBlockWhoseLastSectorKeepsTheAddressWins) {
    // Which of the two copies loses its address in its last sector.
    for (const bool higherKeepsAddress : {false, true}) {
        SCOPED_TRACE(higherKeepsAddress);
        insertFormattedCard(16);
        const Bytes first(512 * 32, 0x11), second(512 * 32, 0x22);
        ASSERT_EQ(SmWriteSectors(32 * 9, 32, first.data()), 0);
        const WORD lower = physicalBlockOf(9);
        // A second copy of logical block 9 in a higher, free physical block.
        const WORD higher = WORD(lower + 40);
        ASSERT_FALSE(memcard::sm::isAssigned(0, higher));
        for (unsigned s = 0; s < 32; ++s) {
            // A page is 512 data bytes and 16 spare bytes. Copying the spare area gives the new
            // block the same logical address.
            Bytes page = imageBytes(firstPageOfBlock(lower) + s, 0, 528);
            std::fill(page.begin(), page.begin() + 512, 0x22);
            memcard::sm::Sector sector;
            std::memcpy(sector.data, page.data(), 512);
            std::memcpy(sector.spare, page.data() + 512, 16);
            // The copied ECC belongs to the 0x11 data, so it is computed anew for 0x22; otherwise
            // the copy would read as damaged.
            memcard::sm::setEcc(sector);
            std::memcpy(page.data() + 512, sector.spare, 16);
            patchImage(firstPageOfBlock(higher) + s, 0, page);
        }
        const WORD loser = higherKeepsAddress ? lower : higher;
        // The address is stored twice in the spare area, at 6 and at 11, and both copies must go.
        // Page 31 is the last sector of the block.
        patchImage(firstPageOfBlock(loser) + 31, 512 + 6, {0xFF, 0xFF});
        patchImage(firstPageOfBlock(loser) + 31, 512 + 11, {0xFF, 0xFF});

        ASSERT_EQ(SmMount(&device_), 0);
        EXPECT_EQ(physicalBlockOf(9), higherKeepsAddress ? higher : lower);
        Bytes back(512 * 32);
        ASSERT_EQ(SmReadSectors(32 * 9, 32, back.data()), 0);
        EXPECT_EQ(back, higherKeepsAddress ? second : first);
        // The losing block does not linger as a second claim: its first spare area reads erased.
        EXPECT_EQ(imageBytes(firstPageOfBlock(loser), 512, 16), Bytes(16, 0xFF));
    }
}

TEST_F(SmartMedia, CardsThatAreNoSmartMediaOrHaveNoCis) {
    // The card is inserted but not formatted, so it identifies correctly and fails only for want
    // of its format.
    insertCard(16);
    EXPECT_EQ(SmMount(&device_), SM_ERR_FORMAT_CORRUPTED);
    ssfdc::setReportedDeviceCode(BYTE{0x42});
    EXPECT_EQ(SmMount(&device_), SM_ERR_NOT_SMARTMEDIA);
    EXPECT_NE(SmFormatCard(&device_), 0);
    WORD c, h, s;
    // After a failed mount there is no geometry to give, even though an image is still inserted.
    EXPECT_EQ(SmGetGeometry(&c, &h, &s), SM_ERR_NO_CARD);
    // Removing the image stands for pulling the card. The device code override is dropped too, so
    // the missing card is the only cause left.
    std::filesystem::remove(image_);
    ssfdc::setReportedDeviceCode(std::nullopt);
    EXPECT_EQ(SmMount(&device_), SM_ERR_NO_CARD);
}

TEST_F(SmartMedia, PartialBlockWritesKeepTheirNeighbours) {
    insertFormattedCard(4);
    EXPECT_EQ(exportVolume(16 * 40).size(), 16u * 40 * 512);
    // Cards of this size have 16 sectors per block, so base is the first sector of logical block
    // 30.
    const DWORD base = 16 * 30;
    Bytes block(16 * 512);
    // Each sector is filled with its own number plus one, so a sector that ends up in the wrong
    // place is seen at once.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = BYTE(i / 512 + 1);
    ASSERT_EQ(SmWriteSectors(base, 16, block.data()), 0);
    const Bytes middle(3 * 512, 0xC3);
    ASSERT_EQ(SmWriteSectors(base + 5, 3, middle.data()), 0);
    // The expected block: sectors 5 to 7 new, the 13 around them as first written.
    std::copy(middle.begin(), middle.end(), block.begin() + 5 * 512);

    Bytes back(block.size());
    ASSERT_EQ(SmMount(&device_), 0);
    ASSERT_EQ(SmReadSectors(base, 16, back.data()), 0);
    EXPECT_EQ(back, block);

    // A first write into the middle of a block survives a new mount.
    ASSERT_EQ(SmWriteSectors(base + 16 + 7, 1, middle.data()), 0);
    ASSERT_EQ(SmMount(&device_), 0);
    ASSERT_EQ(SmReadSectors(base + 16 + 7, 1, back.data()), 0);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), Bytes(middle.begin(), middle.begin() + 512));

    // A block never written reads erased; a sector beyond the card is refused.
    ASSERT_EQ(SmReadSectors(base + 32, 1, back.data()), 0);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), Bytes(512, 0xFF));
    // Sectors count from 0, so totalSectors() is the first number past the end.
    EXPECT_EQ(SmReadSectors(totalSectors(), 1, back.data()), SM_ERR_OUT_OF_RANGE);
}

TEST_F(SmartMedia, WritesSpanZonesAndSurviveFailingBlocks) {
    insertFormattedCard(32);
    // A zone holds 1000 logical blocks of 32 sectors. The write below covers one block on each
    // side of the edge, 999 and 1000.
    const DWORD zoneEdge = 1000 * 32;
    Bytes data(64 * 512);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 13);
    // The block the next write would take refuses data: the write moves on.
    simulated_bad_blocks = {unsigned(state().cursor[0])};
    ASSERT_EQ(SmWriteSectors(zoneEdge - 32, 64, data.data()), 0);
    Bytes back(data.size());
    ASSERT_EQ(SmMount(&device_), 0);
    ASSERT_EQ(SmReadSectors(zoneEdge - 32, 64, back.data()), 0);
    EXPECT_EQ(back, data);
}

// A damaged card gives the layer's codes, never a crash or a hang.
TEST_F(SmartMedia, DamagedCardsAreRefusedCleanly) {
    insertFormattedCard(1);
    Bytes volume(2000 * 512, 0);
    for (std::size_t i = 0; i < volume.size(); ++i) volume[i] = BYTE(i * 31 >> 3);
    importVolume(volume);
    // Every round starts from this intact image, so damage does not pile up from one round to the
    // next.
    const Bytes valid = readFile(image_);
    // Damage lands in the first blocks (CIS, spare areas, address fields) and
    // anywhere else.
    testsupport::Mutator mutator;
    Bytes sector(512 * 8);
    for (int round = 0; round < 60; ++round) {
        Bytes image = valid;
        for (int hits = 0; hits < 40; ++hits) {
            // Odd rounds hit the whole image. Even rounds stay within the first 64 pages of 256 +
            // 8 bytes, which at 16 pages per block are blocks 0 to 3.
            const std::size_t at = round % 2 ? mutator.pick(image.size()) : mutator.pick(64 * 264);
            image[at] = BYTE(mutator.pick(256));
        }
        writeFile(image_, image);
        // A refused mount is a good outcome here, whatever its code; the reads are tried only on
        // cards that still mount.
        if (SmMount(&device_) != 0) continue;
        for (DWORD first = 0; first < 2000; first += 8) {
            const int result = SmReadSectors(first, 8, sector.data());
            // The data is not compared, since damage may change it. What counts is that no other
            // code comes back, such as out of range for a sector the card has.
            EXPECT_TRUE(result == 0 || result == SM_ERR_UNCORRECTABLE || result == SM_ERR_FORMAT_CORRUPTED) << result;
        }
    }
}

}  // namespace
