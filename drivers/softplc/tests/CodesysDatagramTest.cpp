// The read datagrams of P32MPLC220, driven as the image codec drives them:
// items offered into message entries of a global image block, written behind
// them, moved, and found again.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

constexpr BYTE kInteger = 6, kString = 15, kNodeOverrideIp = 16;
constexpr DWORD kEntryBytes = 9;  // GA record and the total-size byte

// A panel address: node, area code, position, path length, tag index, size.
using Panel = std::array<BYTE, 8>;
// The defaults describe a two-byte integer with a path of 20, so a test names only what differs.
// Tag index and size go in low byte first.
Panel panel(WORD tagIndex, BYTE code = kInteger, BYTE path = 20, WORD size = 2, BYTE position = 0, BYTE node = 0) {
    return {node, code, position, path, static_cast<BYTE>(tagIndex), static_cast<BYTE>(tagIndex >> 8),
            static_cast<BYTE>(size), static_cast<BYTE>(size >> 8)};
}

// Plays the codec: place offers an address, write puts the datagrams behind the entries, locate
// finds an item again. The plug-in keeps its own list of entries between these calls and counts
// through messages and total, so a test runs them in that order on one image.
class CodesysDatagrams : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(220);
        ASSERT_TRUE(driver.IsValid());
        setup.common.model = 1;
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
        call<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(0);
    }
    void TearDown() override {
        // The plug-in's list refers to entries in the image. An align call empties it, so it comes
        // before the image is unlocked and freed.
        call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        GlobalUnlock(image);
        GlobalFree(image);
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc call(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    BYTE* entry(DWORD n) { return bytes + kListAt + n * kEntryBytes; }
    // valueBytes: what the codec gives, the field's value length.
    DWORD place(Panel address, DWORD valueBytes = 2, DWORD key = 0) {
        // The entry offered is the one behind the last used; the plug-in raises messages when it
        // opens it. Byte 8 of the entry receives the total size of the values.
        BYTE* message = entry(messages);
        return call<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, address.data(), message, message + 8, &messages, &total, key, 0, &setup);
    }
    DWORD write(DWORD position) {
        return call<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    DWORD locate(DWORD n, Panel address, DWORD* offset) {
        return call<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(n), 0, bytes, &setup,
                                                                                address.data(), offset);
    }

    static constexpr DWORD kImageSize = 1 << 18, kListAt = 100;
    MECPlcDriver driver;
    uPLCSETUP setup{};
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    WORD messages = 0, total = 0;
};

TEST_F(CodesysDatagrams, TenItemsFillADatagramAndTheEleventhOpensAnother) {
    for (WORD tag = 1; tag <= 11; ++tag) EXPECT_EQ(place(panel(tag)), 1u) << tag;
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(place(panel(3)), 1u) << "an item offered again is already there";
    EXPECT_EQ(messages, 2);

    // Position 40000 lies beyond the first 32768 bytes, which gives bank 2 and offset 40000 -
    // 32768 = 7232.
    const DWORD end = write(40000);
    EXPECT_EQ(end, 40000u + 3 + 4 * 10 + 3 + 4);
    // GA: node, marker, bank 2, offset 7232.
    EXPECT_EQ(entry(0)[1], 0x80);
    EXPECT_EQ(entry(0)[2], 2);
    EXPECT_EQ(entry(0)[3] | entry(0)[4] << 8, 7232);
    EXPECT_EQ(entry(0)[8], 20) << "ten values of two bytes";
    const BYTE* block = bytes + 40000;
    // The length counts its own three header bytes: 3 + 4 * 10 = 43. An item is the tag index, the
    // area code and the size.
    EXPECT_EQ(block[0] | block[1] << 8, 43);
    EXPECT_EQ(block[2], 10);
    EXPECT_EQ((std::array<BYTE, 4>{block[3], block[4], block[5], block[6]}), (std::array<BYTE, 4>{1, 0, kInteger, 2}));
    EXPECT_EQ(call<DWORD (*)()>("ExpGetGALength")(), 8u);

    DWORD offset = 0;
    // Tag 4 was placed with position 0 and is found with position 1: the position inside the value
    // is not compared, only added to the result, 1 + 6 = 7.
    ASSERT_EQ(locate(0, panel(4, kInteger, 20, 2, 1), &offset), 1u);
    EXPECT_EQ(offset, 1u + 3 * 2) << "its position plus the three values before it";
    EXPECT_EQ(locate(0, panel(11), &offset), 0u) << "the eleventh is in the second datagram";
    EXPECT_EQ(locate(1, panel(11), &offset), 1u);
}

TEST_F(CodesysDatagrams, SomeAddressesNeverJoinADatagram) {
    const struct { const char* why; Panel address; } cases[] = {
        {"no tag index", panel(0)},
        {"the node override address", panel(1, kNodeOverrideIp, 20, 1)},
        {"a whole array", panel(2, kInteger, 20, 20, 0x80)},
        {"a path of 129 characters", panel(3, kInteger, 129)},
        {"a value the item cannot size", panel(4, kString, 20, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(place(c.address, 81), 0u) << c.why;
    // A refused address opens no entry, so both counters stay at zero.
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(place(panel(5, kInteger, 128)), 1u) << "a path of 128 characters";
}

TEST_F(CodesysDatagrams, TheMessageLengthLimitsTheValuesOfADatagram) {
    const struct { WORD set; DWORD perDatagram; } cases[] = {{40, 40}, {100, 224}};
    for (const auto& c : cases) {
        call<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(c.set);
        messages = total = 0;
        // Values of 20 bytes: a path of 1 keeps the request small.
        for (WORD tag = 1; tag <= 12; ++tag) ASSERT_EQ(place(panel(tag, kInteger, 1, 20), 20, c.set), 1u);
        // The division rounds up. At 40, two values fit and 240 bytes need 6 datagrams; at 100 the
        // limit is 224, so eleven values fit and the twelfth needs a second datagram.
        EXPECT_EQ(messages, (12 * 20 + c.perDatagram - 1) / c.perDatagram) << c.set;
    }
}

// The codec moves the whole image: the entries move with it, and the stored
// position grows by the whole distance, past 16 bits too.
TEST_F(CodesysDatagrams, MovingTheImageMovesTheStoredPositions) {
    ASSERT_EQ(place(panel(1)), 1u);
    ASSERT_EQ(write(1000), 1000u + 3 + 4);
    constexpr DWORD kShift = 70000;
    // The 2000 bytes cover the entry list at 100 and the block at 1000. The copy comes before the
    // align call, which writes the new position into the moved entry; the other way round the copy
    // would overwrite it with the old one.
    std::memmove(bytes + kShift, bytes, 2000);
    call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(kShift);
    const BYTE* moved = entry(0) + kShift;
    // Position 71000 is bank 3: 2 * 32768 + 5464.
    EXPECT_EQ((moved[2] - 1) * 32768 + (moved[3] | moved[4] << 8), 71000);
    DWORD offset = 0;
    EXPECT_EQ(call<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(const_cast<BYTE*>(moved), 0, bytes,
                                                                              &setup, panel(1).data(), &offset),
              1u);
    // The list is empty after a move.
    call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(100);
    // The second align call finds no entry to move, so 71000 stays.
    EXPECT_EQ((moved[2] - 1) * 32768 + (moved[3] | moved[4] << 8), 71000);
}

TEST_F(CodesysDatagrams, TheTagIndexLivesInTheAddress) {
    auto index = call<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex");
    Panel address = panel(0);
    // The tag index takes bytes 4 and 5, so an address of fewer than 6 bytes has no room for it.
    // The second argument chooses between storing (1) and reading (0).
    EXPECT_EQ(index(address.data(), 1, 0x1234, 5), 0u) << "requests below 6";
    EXPECT_EQ(index(address.data(), 1, 0x1234, 6), 0x1234u);
    EXPECT_EQ(address[4], 0x34);
    EXPECT_EQ(index(address.data(), 0, 0, 6), 0x1234u);
    WORD node = 0;
    address[0] = 7;
    EXPECT_EQ(call<decltype(&ExpGetSlaveIDFromGA)>("ExpGetSlaveIDFromGA")(address.data(), &setup, &node), 1u);
    EXPECT_EQ(node, 7);
}

}  // namespace
