// The writers of the head tables, the network and stored blocks, the modem
// strings and the recipe groups, called on an image buffer of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AreaMapWriters.h"
#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "HeadTableWriters.h"
#include "Image.h"
#include "ModemStrings.h"
#include "NetworkBlocks.h"
#include "NodeTable.h"
#include "SecondProtocol.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "UploadFields.h"

namespace saveget {
namespace {

using savegettest::TestProject;

class SettingWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCodecAllocator(&AppFmallocExport);
        CurrentPass() = {};
    }
    void TearDown() override {
        for (WORD number : strings) RemoveString(number, &project.project(), nullptr, 0, TRUE);
    }
    WORD text(const std::string& value) {
        const WORD number = CheckStringIn(value.c_str(), &project.project());
        strings.push_back(number);
        return number;
    }
    VADDR block(const std::vector<BYTE>& bytes) {
        const VADDR at = project.keep(bytes.size());
        std::memcpy(win32::resolve(at, bytes.size()).data(), bytes.data(), bytes.size());
        return at;
    }
    std::vector<BYTE> slice(DWORD from, DWORD count) const {
        return std::vector<BYTE>(buffer.begin() + from, buffer.begin() + from + count);
    }
    DWORD farPtr(DWORD at) const { return (buffer[at] - 1) * 0x8000u + (buffer[at + 1] | buffer[at + 2] << 8); }
    BYTE* p() { return project.bytes(); }

    TestProject project;
    std::vector<WORD> strings;
    std::vector<BYTE> buffer = std::vector<BYTE>(0x20000);
    Image image{buffer, 0x18000};
};

TEST_F(SettingWritersTest, MessageTablePointsEveryEntryAtItsText) {
    std::vector<BYTE> records(3 * 16);
    const WORD alarm = text("Motor hot");
    writeField<WORD>(records.data(), 2, alarm);
    records[0] = 0xFF;  // bit 7 comes from the text number, not the record
    records[1] = 7;
    writeField<WORD>(p(), 448, 3);
    writeField<VADDR>(p(), 450, block(records));
    const DWORD end = WriteMessageTable(project.project(), image, 100);
    ASSERT_EQ(end, 100u + 1280);
    EXPECT_EQ(slice(100, 2), (std::vector<BYTE>{0xFF, 7}));
    EXPECT_EQ(buffer[105], 0x00);  // record 1: no text number
    const DWORD textsEnd = WriteMessageTexts(project.project(), image, end);
    EXPECT_EQ(textsEnd, end + 10 + 255);
    EXPECT_EQ(farPtr(102), end);
    EXPECT_EQ(slice(end, 10), (std::vector<BYTE>{9, 'M', 'o', 't', 'o', 'r', ' ', 'h', 'o', 't'}));
    for (DWORD i = 1; i < 256; ++i) {
        const DWORD at = farPtr(100 + 5 * i + 2);
        EXPECT_EQ(at, end + 10 + (i - 1)) << i;
        EXPECT_EQ(buffer[at], 0) << i;
    }
}

TEST_F(SettingWritersTest, MessageTableWithoutReachableRecords) {
    writeField<WORD>(p(), 448, 3);
    writeField<VADDR>(p(), 450, 0x7FFFFFF0);  // names no block
    EXPECT_EQ(WriteMessageTable(project.project(), image, 100), 100u);
    EXPECT_EQ(WriteMessageTexts(project.project(), image, 2000), 2000u);
    EXPECT_EQ(projectWord(project.project(), 448), 3);  // the project is left as it was
    EXPECT_EQ(projectDword(project.project(), 450), 0x7FFFFFF0u);
    // No messages: an empty table, unless the download flags leave it out.
    writeField<WORD>(p(), 448, 0);
    EXPECT_EQ(WriteMessageTable(project.project(), image, 100), 100u + 1280);
    EXPECT_EQ(WriteMessageTexts(project.project(), image, 2000), 2000u);
    CurrentPass().downloadFlags = 1;
    EXPECT_EQ(WriteMessageTable(project.project(), image, 100), 100u);
}

TEST_F(SettingWritersTest, PasswordsAndTimeout) {
    std::vector<BYTE> records(2 * 20);
    std::memcpy(records.data(), "1234", 5);
    records[5] = 0xFF;
    writeField<WORD>(records.data(), 6, 3);
    writeField<WORD>(records.data(), 8, 9);
    p()[427] = 2;
    writeField<VADDR>(p(), 428, block(records));
    EXPECT_EQ(WritePasswordTable(project.project(), image, 10), 10u + 1 + 22);
    EXPECT_EQ(slice(10, 12), (std::vector<BYTE>{2, '1', '2', '3', '4', 0, 0, 0xDF, 3, 0, 9, 0}));
    p()[427] = 3;
    writeField<VADDR>(p(), 428, 0);  // a count without records: zero entries
    buffer.assign(buffer.size(), 0xEE);
    EXPECT_EQ(WritePasswordTable(project.project(), image, 10), 10u + 1 + 33);
    EXPECT_EQ(buffer[10], 3);

    struct Case {
        WORD timeout;
        BYTE unit;
        WORD stored;
    } cases[] = {{5, 1, 0x8005}, {5, 0, 50}, {0xFFFF, 1, 0xFFFF}, {60, 0, 600}};
    for (const Case& c : cases) {
        writeField<WORD>(p(), 432, c.timeout);
        p()[434] = c.unit;
        EXPECT_EQ(WritePasswordTimeout(project.project(), image, 40), 42u);
        EXPECT_EQ(image.get16(40), c.stored) << c.timeout << "/" << int(c.unit);
    }
}

TEST_F(SettingWritersTest, ByteStringsKeepTheirLengths) {
    p()[525] = 0;
    p()[526] = 3;
    writeField<VADDR>(p(), 531, block({0xB1, 0xB2, 0xB3}));
    buffer.assign(buffer.size(), 0xEE);
    EXPECT_EQ(WriteByteStrings(project.project(), image, 50), 55u);
    EXPECT_EQ(slice(50, 5), (std::vector<BYTE>{0, 3, 0xB1, 0xB2, 0}));
    p()[525] = 2;
    writeField<VADDR>(p(), 527, block({0xA1}));
    EXPECT_EQ(WriteByteStrings(project.project(), image, 50), 57u);
    EXPECT_EQ(slice(50, 7), (std::vector<BYTE>{2, 3, 0xA1, 0xB1, 0xB2, 0, 0}));
}

TEST_F(SettingWritersTest, CharacterDefinitionsDropTheSkippedByte) {
    writeField<WORD>(p(), 492, 2);
    std::memcpy(p() + 494, "USERSET1", 8);
    writeField<WORD>(p(), 503, 2);  // two data bytes per character
    writeField<VADDR>(p(), 505, block({'A', 0x77, 1, 2, 'B', 0x77, 3, 4}));
    EXPECT_EQ(WriteCharacterDefinitions(project.project(), image, 0), 13u + 6);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[9], 3);
    EXPECT_EQ(slice(13, 6), (std::vector<BYTE>{'A', 1, 2, 'B', 3, 4}));
    writeField<WORD>(p(), 492, 0);
    EXPECT_EQ(WriteCharacterDefinitions(project.project(), image, 0), 0u);
}

TEST_F(SettingWritersTest, TextListRecordsSitInOnePage) {
    std::vector<BYTE> records(2 * 14);
    records[0] = 1;
    records[1] = 2;
    writeField<WORD>(records.data(), 2, text("Start"));
    records[14] = 3;
    writeField<WORD>(records.data(), 16, text(std::string(20, 'x')));
    writeField<WORD>(p(), 551, 2);
    writeField<VADDR>(p(), 553, block(records));
    const DWORD at = 0x8000 - 20;  // the second record would cross into page 2
    const DWORD end = WriteTextList(project.project(), image, at);
    EXPECT_EQ(image.get16(at), 2);
    EXPECT_EQ(image.get16(at + 2), at + 6);
    EXPECT_EQ(slice(at + 6, 8), (std::vector<BYTE>{1, 2, 5, 'S', 't', 'a', 'r', 't'}));
    EXPECT_EQ(image.get16(at + 4), 0);  // moved to the start of page 2
    EXPECT_EQ(buffer[0x8000], 3);
    EXPECT_EQ(buffer[0x8002], 20);
    EXPECT_EQ(end, 0x8000u + 23);
    EXPECT_EQ(buffer[at + 14], 0xFF);
}

TEST_F(SettingWritersTest, NetworkBlockOnlyForANetworkProject) {
    EXPECT_EQ(WriteNetworkBlock(project.project(), image, 100), 100u);
    project.project().targetSetup.networkKind = 1;
    p()[project::kExtendedOptions] = 0x05;
    p()[415] = 0x11;
    p()[416] = 0x22;
    p()[417] = 0x33;
    EXPECT_EQ(WriteNetworkBlock(project.project(), image, 100), 114u);
    EXPECT_EQ(slice(100, 14), (std::vector<BYTE>{0, 0, 0, 0x09, 0x11, 1, 108, 0, 0, 2, 0, 0, 0x22, 0x33}));
    // Moved to the next page, its entry offset moves with it.
    const DWORD end = WriteNetworkBlock(project.project(), image, 0x8000 - 4);
    EXPECT_EQ(end, 0x8000u + 14);
    EXPECT_EQ(CurrentPass().elementStart, 0x8000u);
    EXPECT_EQ(image.get16(0x8006), 8);
}

TEST_F(SettingWritersTest, StoredBlocksAreAbsentWhenEmpty) {
    EXPECT_EQ(WriteStoredBlockA(project.project(), image, 10), 10u);  // length 0
    writeField<VADDR>(p(), 967, block({1, 2, 3}));
    EXPECT_EQ(WriteStoredBlockA(project.project(), image, 10), 10u);
    writeField<DWORD>(p(), 924, 3);
    EXPECT_EQ(WriteStoredBlockA(project.project(), image, 10), 17u);
    EXPECT_EQ(slice(10, 7), (std::vector<BYTE>{3, 0, 0, 0, 1, 2, 3}));
    writeField<DWORD>(p(), 924, 4);  // longer than its block
    EXPECT_EQ(WriteStoredBlockA(project.project(), image, 10), 10u);

    EXPECT_EQ(WriteStoredBlockB(project.project(), image, 10), 10u);
    std::vector<BYTE> record(8);
    writeField<DWORD>(p(), 991, block(record));
    EXPECT_EQ(WriteStoredBlockB(project.project(), image, 10), 10u);
    writeField<DWORD>(record.data(), 0, 2);
    writeField<DWORD>(record.data(), 4, block({9, 8}));
    writeField<DWORD>(p(), 991, block(record));
    EXPECT_EQ(WriteStoredBlockB(project.project(), image, 10), 16u);
    EXPECT_EQ(slice(10, 6), (std::vector<BYTE>{2, 0, 0, 0, 9, 8}));
}

TEST_F(SettingWritersTest, TransferSetupCopiesAtMost128Bytes) {
    EXPECT_EQ(WriteTransferSetup(project.project(), image, 0), 0u);
    p()[project::kTransferOptions] = 0x04;
    std::vector<BYTE> transfer(300, 0x5A);
    writeField<WORD>(transfer.data(), 0, 300);
    std::vector<BYTE> extension(420);
    writeField<VADDR>(extension.data(), 20, block(transfer));
    writeField<VADDR>(p(), project::kSetupBlock, block(extension));
    buffer.assign(buffer.size(), 0xEE);
    EXPECT_EQ(WriteTransferSetup(project.project(), image, 0), 132u);
    EXPECT_EQ(slice(0, 6), (std::vector<BYTE>{2, 2, 128, 0, 0x2C, 0x01}));
    EXPECT_EQ(buffer[131], 0x5A);
    EXPECT_EQ(buffer[132], 0xEE);
}

TEST_F(SettingWritersTest, PanelInfoCopyOfAShortRecordIsPadded) {
    EXPECT_EQ(WritePanelInfoCopy(project.project(), image, 0), 0u);
    std::vector<BYTE> info(131, 0x44);
    writeField<DWORD>(info.data(), 0, 127);
    writeField<VADDR>(p(), project::kPanelInfo, block(info));
    buffer.assign(buffer.size(), 0xEE);
    EXPECT_EQ(WritePanelInfoCopy(project.project(), image, 0), 131u);
    EXPECT_EQ(buffer[126], 0x44);
    EXPECT_EQ(slice(127, 4), std::vector<BYTE>(4, 0));
}

TEST_F(SettingWritersTest, ModemStrings) {
    EXPECT_EQ(WriteModemStrings(project.project(), image, 0), 109u);
    EXPECT_EQ(buffer[8], 1);
    for (DWORD at : {16u, 19u, 22u, 27u, 30u, 33u, 36u, 39u, 42u}) EXPECT_EQ(slice(at, 3), std::vector<BYTE>(3, 0));

    writeField<WORD>(p(), 874, text("ATDT"));
    writeField<WORD>(p(), 874 + 2 * 3, text(std::string(100, 'r')));  // start response
    p()[865] = 1;
    writeField<WORD>(p(), 866, 9600);
    writeField<WORD>(p(), 872, 0x1234);
    const DWORD end = WriteModemStrings(project.project(), image, 0);
    EXPECT_EQ(slice(109, 5), (std::vector<BYTE>{4, 'A', 'T', 'D', 'T'}));
    EXPECT_EQ(farPtr(16), 109u);
    EXPECT_EQ(farPtr(30), 114u);  // the start response follows the dial string
    EXPECT_EQ(buffer[114], 80);
    EXPECT_EQ(end, 114u + 81);
    EXPECT_EQ(slice(9, 3), (std::vector<BYTE>{1, 0x80, 0x25}));
    EXPECT_EQ(slice(25, 2), (std::vector<BYTE>{0x34, 0x12}));
    // A string that would cross a page starts on the next one.
    EXPECT_EQ(WriteModemStrings(project.project(), image, 0x8000 - 111), 0x8000u + 5 + 81);
}

TEST_F(SettingWritersTest, RecipeGroupsWithoutPagesAreAbsent) {
    std::vector<BYTE> groups(2 * 10);
    std::vector<BYTE> head(10);
    writeField<WORD>(head.data(), 4, 2);
    writeField<VADDR>(head.data(), 6, block(groups));
    writeField<VADDR>(p(), 934, block(head));
    EXPECT_EQ(WriteRecipeGroups(project.project(), image, 0), 0u);
    writeField<WORD>(groups.data(), 4, 3);
    writeField<VADDR>(groups.data(), 6, block({1, 0, 2, 0, 3, 0}));
    writeField<WORD>(groups.data(), 14, 1);
    writeField<VADDR>(groups.data(), 16, block({7, 0}));
    writeField<VADDR>(head.data(), 6, block(groups));
    writeField<VADDR>(p(), 934, block(head));
    EXPECT_EQ(WriteRecipeGroups(project.project(), image, 0), 12u + 12 + 8);
    EXPECT_EQ(farPtr(6), 12u);
    EXPECT_EQ(farPtr(9), 24u);
    EXPECT_EQ(slice(12, 12), (std::vector<BYTE>{0, 0, 0, 0, 3, 0, 1, 0, 2, 0, 3, 0}));
}

TEST_F(SettingWritersTest, SecondProtocolLineSpeeds) {
    const struct {
        BYTE communication;
        WORD baud;
    } cases[] = {{0x00, 150}, {0x13, 1200}, {0x05, 4800}, {0x06, 9600}, {0x07, 19200}, {0x98, 38400}, {0x09, 9600},
                 {0x0F, 9600}};
    for (const auto& c : cases) EXPECT_EQ(SecondProtocolBaudRate(c.communication), c.baud) << int(c.communication);
}

TEST_F(SettingWritersTest, NodeTablePointersMoveWithTheTable) {
    // Two records: sets in the table's page and sets already in the next one.
    const DWORD table = 0x8000;
    image.put16(table + 30, 3);
    image.putFarPtr(table + 32 + 28, 0x8100);
    image.putFarPtr(table + 32 + 31 + 28, 0x10010);
    EXPECT_EQ(image.readFarPtr(table + 32 + 62 + 28), 0u);
    FixNodeTablePointers(image, table, 0x200);
    EXPECT_EQ(image.readFarPtr(table + 32 + 28), 0x8300u);
    EXPECT_EQ(image.readFarPtr(table + 32 + 31 + 28), 0x10210u);
    EXPECT_EQ(image.readFarPtr(table + 32 + 62 + 28), 0u);  // no sets stay none

    WORD nodes[8];
    EXPECT_EQ(SubAddressNodes(0x0007, 0x85, nodes), 3);
    EXPECT_EQ(nodes[1], 0x8007);
    EXPECT_EQ(nodes[2], 0x8207);
    EXPECT_EQ(SubAddressNodes(0x0007, 0x80, nodes), 1);  // bit 7 adds none
}

}  // namespace
}  // namespace saveget
