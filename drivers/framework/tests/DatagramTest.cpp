// Read datagrams of the datagram build of the test plug-in, driven the way
// the image codec drives them: fields offered one by one into the message
// entries of a page list inside a global image block, the datagrams written
// behind the lists, the lists moved, and fields located afterwards.
// Neutral address: node 0, area code 1 (10 for "D"), byte position 2-3.
#include <array>
#include <cstring>
#include <vector>

#include "tagFIELDREC.h"
#include "win32/memory.h"

#include "PluginFixture.h"

namespace {

constexpr BYTE kDataCode = 10, kMarker = 0x80;
constexpr DWORD kEntryBytes = 6;  // neutral address and length byte

using Address = std::array<BYTE, 5>;
Address panel(WORD position, BYTE code = kDataCode, BYTE node = 0) {
    return {node, code, static_cast<BYTE>(position), static_cast<BYTE>(position >> 8), 0};
}

class DatagramFixture : public PluginTest {
protected:
    // stride: bytes of one message entry of the list (neutral address and length field)
    DatagramFixture(const char* plugin, DWORD stride) : plugin(plugin), stride(stride) {}
    void SetUp() override {
        driver.LoadDriver(CString(plugin));
        ASSERT_TRUE(driver.IsValid());
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
        setMessageLength(0);
    }
    void TearDown() override {
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
        GlobalUnlock(image);
        GlobalFree(image);
        PluginTest::TearDown();
    }

    void setMessageLength(WORD length) { PLC_EXPORT(SetMaxOptMsgLen)(length); }
    BYTE* entry(DWORD n, BYTE* base = nullptr) { return (base ? base : bytes) + kListAt + 2 + n * stride; }

    // Offers one item for the entry the codec has reached; 1 when placed.
    DWORD place(Address address, DWORD valueBytes, DWORD key = 0, BYTE* base = nullptr) {
        BYTE* message = entry(messages, base);
        return PLC_EXPORT(ExpPlaceDataItemInDataGram)(valueBytes, address.data(), message, message + 5, &messages,
                                                       &total, key, 0, &setup);
    }
    DWORD write(DWORD position, BYTE* base = nullptr) {
        return PLC_EXPORT(ExpPlaceDataGramsInProjectFile)(base ? base : bytes, position);
    }
    // 1-based number of the entry's datagram reply byte, or 0 when it holds none.
    DWORD locate(DWORD n, Address address, DWORD* offset, BYTE* base = nullptr) {
        return PLC_EXPORT(ExpDataItemInDataGram)(entry(n, base), 0, base ? base : bytes, &setup, address.data(),
                                                  offset);
    }
    static DWORD entryPosition(const BYTE* e) { return (e[2] - 1u) * 32768 + (e[3] | e[4] << 8); }

    static constexpr DWORD kImageSize = 65536, kListAt = 100;
    const char* plugin;
    DWORD stride;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    uPLCSETUP setup = setupOf(1);
    WORD messages = 0, total = 0;
};

class DatagramTest : public DatagramFixture {
protected:
    DatagramTest() : DatagramFixture("TestPlcDatagramPlugin.dll", kEntryBytes) {}
};

// Three fields offered in the codec's order: the two neighbouring words share
// one item, the double word gets its own, the bit field is never offered.
TEST_F(DatagramTest, FieldsLandInTheDatagramAndAtTheirImageOffsets) {
    setMessageLength(60);
    struct Field { WORD area, offset, format; DWORD expectOptimised; };
    const Field fields[] = {
        {kData, 10, kWord, 1}, {kData, 11, kWord, 1}, {kData, 40, kDword, 1}, {kMarkers, 3, kBit, 0}};
    for (const Field& f : fields) {
        tagFIELDREC field{};
        field.fieldClass = 2;
        field.address = addressOf(f.area, f.offset, f.format);
        BYTE count = 0;
        ASSERT_EQ(PLC_EXPORT(ExpOptimizationSupported)(&setup, &field, &count), f.expectOptimised);
        if (!f.expectOptimised) continue;
        Address address{};
        BYTE bit = 0;
        ASSERT_EQ(PLC_EXPORT(ExpConvertAddressProject2PLC)(address.data(), &field.address, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(place(address, count), 1u) << f.offset;
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(total, 1);
    // A second page (key 1) opens its own datagram on its own entry.
    EXPECT_EQ(place(panel(20), 2, 1), 1u);
    EXPECT_EQ(messages, 2);

    // Position 40000: page 2, offset 7232.
    EXPECT_EQ(write(40000), 40000u + 11 + 7);
    const BYTE first[] = {11, 0, 2, kDataCode, 20, 0, 4, kDataCode, 80, 0, 4};
    const BYTE second[] = {7, 0, 1, kDataCode, 20, 0, 2};
    EXPECT_EQ(std::memcmp(bytes + 40000, first, sizeof first), 0);
    EXPECT_EQ(std::memcmp(bytes + 40011, second, sizeof second), 0);
    const BYTE entry0[] = {0, kMarker, 2, 7232 & 0xFF, 7232 >> 8, 8};
    EXPECT_EQ(std::memcmp(entry(0), entry0, sizeof entry0), 0);
    EXPECT_EQ(entryPosition(entry(1)), 40011u);
    EXPECT_EQ(entry(1)[5], 2);

    const struct { DWORD entry; WORD position; DWORD found, offset; } lookups[] = {
        {0, 20, 1, 0}, {0, 23, 1, 3}, {0, 82, 1, 6}, {0, 30, 0, 0}, {1, 21, 1, 1}, {1, 22, 0, 0},
    };
    for (const auto& c : lookups) {
        DWORD offset = 0;
        EXPECT_EQ(locate(c.entry, panel(c.position), &offset), c.found) << c.entry << " " << c.position;
        if (c.found) {
            EXPECT_EQ(offset, c.offset) << c.entry << " " << c.position;
        }
    }
    DWORD offset = 0;
    EXPECT_EQ(locate(0, panel(20, kDataCode, 3), &offset), 0u) << "another node";
}

// The codec moves its lists and the datagrams behind them; the entries then
// name the datagrams' new places and the list is empty for the next image.
TEST_F(DatagramTest, EntriesFollowTheImageWhenItMoves) {
    ASSERT_EQ(place(panel(20), 2), 1u);
    const DWORD end = write(1000);
    ASSERT_EQ(end, 1007u);
    const LONG shift = 32768 - 50;
    std::memmove(bytes + kListAt + shift, bytes + kListAt, end - kListAt);
    PLC_EXPORT(ExpAlignPointersToDataGrams)(shift);
    BYTE* moved = bytes + shift;
    EXPECT_EQ(entryPosition(entry(0, moved)), 1000u + shift);
    EXPECT_EQ(entry(0, moved)[2], 2) << "the page carries";
    DWORD offset = 9;
    EXPECT_EQ(locate(0, panel(21), &offset), 1u);
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(write(5000), 5000u) << "the list was emptied";
}

// How many datagrams items of 20 bytes fill under the message length the host
// set: 60 bytes while none was set, the set length up to 60, 224 above it;
// eight items at most per datagram.
TEST_F(DatagramTest, MessageLengthAndItemCountBoundADatagram) {
    const struct { WORD length; int items; WORD datagrams; } cases[] = {
        {0, 3, 1}, {0, 4, 2}, {40, 2, 1}, {40, 3, 2}, {60, 3, 1}, {100, 8, 1}, {100, 9, 2},
    };
    for (const auto& c : cases) {
        setMessageLength(c.length);
        messages = total = 0;
        for (int i = 0; i < c.items; ++i) EXPECT_EQ(place(panel(static_cast<WORD>(i * 40)), 20), 1u);
        EXPECT_EQ(messages, c.datagrams) << c.length << " " << c.items;
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
    }
}

TEST_F(DatagramTest, ItemsMergeCoverOrStaySeparate) {
    const struct { const char* what; WORD second; DWORD secondBytes; DWORD size, dataBytes; } cases[] = {
        {"inside the first", 21, 1, 7, 4},
        {"within the span", 24, 4, 7, 8},  // 20..27
        {"beyond the span", 25, 4, 11, 8},  // 20..28 is 9 bytes
        {"before it", 16, 2, 7, 8},         // 16..23
    };
    for (const auto& c : cases) {
        ASSERT_EQ(place(panel(20), 4), 1u);
        ASSERT_EQ(place(panel(c.second), c.secondBytes), 1u) << c.what;
        const DWORD end = write(2000);
        EXPECT_EQ(end - 2000, c.size) << c.what;
        EXPECT_EQ(entry(0)[5], c.dataBytes) << c.what;
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
        messages = total = 0;
    }
}

TEST_F(DatagramTest, RefusedItemsLeaveNoDatagram) {
    EXPECT_EQ(place(panel(0), 21), 0u) << "over the item size";
    EXPECT_EQ(place(panel(0), 0), 0u);
    EXPECT_EQ(place(panel(0xFFFF), 2), 0u) << "past the 16-bit start";
    setMessageLength(10);
    EXPECT_EQ(place(panel(0), 20), 0u) << "over the message length";
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(write(3000), 3000u);
    const BYTE untouched[kEntryBytes] = {};
    EXPECT_EQ(std::memcmp(entry(0), untouched, kEntryBytes), 0);
}

TEST_F(DatagramTest, CreateGivesTheKeysDatagramUnlessAskedNotTo) {
    auto create = PLC_EXPORT(ExpCreateNewDataGram);
    Address first = panel(0, kDataCode, 4);
    BYTE* message = entry(0);
    EXPECT_EQ(create(message, message + 5, &messages, &total, 7, &setup, 1, nullptr, first.data()), 0u);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(create(message, message + 5, &messages, &total, 7, &setup, 0, nullptr, first.data()), 1u);
    EXPECT_EQ(message[0], 4);
    EXPECT_EQ(message[1], kMarker);
    EXPECT_EQ(create(message, message + 5, &messages, &total, 7, &setup, 0, nullptr, first.data()), 1u);
    EXPECT_EQ(create(entry(1), entry(1) + 5, &messages, &total, 8, &setup, 0, nullptr, first.data()), 2u);
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(total, 2);
}

// An encoding that stopped before the move leaves its list behind; the next
// image starts a list of its own instead of adding to entries that are gone.
TEST_F(DatagramTest, AnAbandonedListIsNotCarriedIntoTheNextImage) {
    HGLOBAL other = GlobalAlloc(GHND, kImageSize);
    BYTE* abandoned = static_cast<BYTE*>(GlobalLock(other));
    ASSERT_EQ(place(panel(20), 2, 0, abandoned), 1u);
    GlobalUnlock(other);
    GlobalFree(other);

    messages = total = 0;
    EXPECT_EQ(place(panel(22), 2), 1u);
    EXPECT_EQ(messages, 1) << "a datagram of this image";
    EXPECT_EQ(write(1000), 1007u);
    EXPECT_EQ(entryPosition(entry(0)), 1000u);
}

// Datagrams that do not fit the image block are left out (their fields are
// read one by one) and nothing is written past the block.
TEST_F(DatagramTest, DatagramsBeyondTheImageAreLeftOut) {
    ASSERT_EQ(place(panel(20), 2), 1u);
    EXPECT_EQ(write(kImageSize - 5), kImageSize - 5);
    EXPECT_EQ(entry(0)[2], 0) << "no position stored";
    DWORD offset = 0;
    EXPECT_EQ(locate(0, panel(20), &offset), 0u);
}

// A position past the image's block is not written even when another block
// lies there.
TEST_F(DatagramTest, DatagramsAreNotWrittenIntoAnotherBlock) {
    // The layer places blocks where it likes: take blocks until one lies
    // after the image, where a position can name it.
    const VADDR from = win32::addressOf(bytes);
    std::vector<HGLOBAL> taken;
    HGLOBAL other = 0;
    for (int tries = 0; tries < 64 && other == 0; ++tries) {
        const HGLOBAL block = GlobalAlloc(GHND, kImageSize);
        const VADDR at = win32::addressOf(static_cast<BYTE*>(GlobalLock(block)));
        GlobalUnlock(block);
        if (at > from + kImageSize) other = block;
        else taken.push_back(block);
    }
    for (const HGLOBAL block : taken) GlobalFree(block);
    ASSERT_NE(other, 0u);
    BYTE* neighbour = static_cast<BYTE*>(GlobalLock(other));
    const VADDR to = win32::addressOf(neighbour);
    ASSERT_EQ(place(panel(20), 2), 1u);
    EXPECT_EQ(write(to - from + 16), to - from + 16);
    const BYTE untouched[16] = {};
    EXPECT_EQ(std::memcmp(neighbour + 16, untouched, sizeof untouched), 0);
    EXPECT_EQ(entry(0)[2], 0);
    GlobalUnlock(other);
    GlobalFree(other);
}

// A datagram entry whose stored block does not hold the items it claims is not read.
TEST_F(DatagramTest, LocateChecksTheWrittenBlock) {
    ASSERT_EQ(place(panel(20), 2), 1u);
    ASSERT_EQ(write(1000), 1007u);
    DWORD offset = 0;
    bytes[1002] = 200;  // item count beyond the block's size
    EXPECT_EQ(locate(0, panel(20), &offset), 0u);
    bytes[1002] = 1;
    entry(0)[3] = 0xFE, entry(0)[4] = 0x7F;  // position 65534: the head runs past the block
    EXPECT_EQ(locate(0, panel(20), &offset), 0u);
}

// Word lists: a family's own item form and request estimate over the same list.
class WordListTest : public DatagramFixture {
protected:
    WordListTest() : DatagramFixture("TestPlcWordListPlugin.dll", 7) {}
};

// Two request bytes per word within the message length: 60 while none was
// set, the set length up to 60, 224 above it, and 60 words at most.
TEST_F(WordListTest, TheMessageLengthBoundsTheWordsOfAKey) {
    const struct { WORD length; int words; } cases[] = {{0, 30}, {20, 10}, {60, 30}, {100, 60}};
    for (const auto& c : cases) {
        setMessageLength(c.length);
        messages = total = 0;
        for (int i = 0; i < c.words; ++i)
            ASSERT_EQ(place(panel(static_cast<WORD>(i * 2)), 2), 1u) << c.length << " " << i;
        EXPECT_EQ(place(panel(static_cast<WORD>(c.words * 2)), 2), 0u) << c.length;
        EXPECT_EQ(messages, 1);
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
    }
}

TEST_F(WordListTest, WordsAreWrittenInTheFamilysFormAndFoundByTheirByte) {
    EXPECT_EQ(place(panel(0x1234), 2), 1u);
    EXPECT_EQ(place(panel(0x1235), 1), 1u) << "the same word";
    EXPECT_EQ(place(panel(0x0300, 12), 4), 1u);
    EXPECT_EQ(place(panel(8, 11), 1), 0u) << "a bit area";
    EXPECT_EQ(write(600), 600u + 3 + 8);
    const BYTE block[] = {9, 0, 2, kDataCode, 0, 0x09, 0x1A, 12, 0, 0x01, 0x80};
    EXPECT_EQ(std::memcmp(bytes + 600, block, sizeof block), 0);
    EXPECT_EQ(entry(0)[5] | entry(0)[6] << 8, 4) << "two reply bytes per word";
    const struct { Address address; DWORD found, offset; } lookups[] = {
        {panel(0x1234), 1, 0}, {panel(0x1235), 1, 1}, {panel(0x0301, 12), 1, 3}, {panel(0x1236), 0, 0},
    };
    for (const auto& c : lookups) {
        DWORD offset = 0;
        EXPECT_EQ(locate(0, c.address, &offset), c.found);
        if (c.found) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

TEST_F(WordListTest, AKeyServesTheFirstNodeItMet) {
    EXPECT_EQ(place(panel(0, kDataCode, 1), 2, 5), 1u);
    EXPECT_EQ(place(panel(0, kDataCode, 2), 2, 5), 0u);
    EXPECT_EQ(place(panel(0, kDataCode, 2), 2, 6), 1u) << "another key";
    EXPECT_EQ(place(panel(4, kDataCode, 1), 2, 5), 1u);
    EXPECT_EQ(messages, 2);
}

// Read groups: the count in the entry's byte only, the family's data limits
// and reply estimate.
class GroupTest : public DatagramFixture {
protected:
    GroupTest() : DatagramFixture("TestPlcGroupPlugin.dll", kEntryBytes) {}
};

TEST_F(GroupTest, LimitsAndTheReplyEstimateCloseAGroup) {
    // {set length, item bytes, items, groups}
    const struct { WORD length; DWORD bytes; int items; WORD groups; } cases[] = {
        {0, 40, 3, 1}, {0, 40, 4, 2},      // 128 data bytes
        {300, 70, 3, 1}, {300, 71, 3, 2},  // 210
        {300, 2, 10, 1}, {300, 2, 11, 2},  // ten items
        {300, 30, 6, 1}, {300, 30, 7, 2},  // the reply: 134 + 7 x 42 is over 400
    };
    for (const auto& c : cases) {
        setMessageLength(c.length);
        messages = total = 0;
        for (int i = 0; i < c.items; ++i) EXPECT_EQ(place(panel(static_cast<WORD>(i * 100), 10), c.bytes), 1u);
        EXPECT_EQ(messages, c.groups) << c.length << " " << c.bytes << " " << c.items;
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
    }
}

// A datagram keeps the frame of the model it was opened for: model 2's reply
// takes 600 bytes, so seven items of 30 bytes (134 + 7 x 42 = 428) share one;
// models 1 and 3 (and a model the frames do not list) close it at 400.
TEST_F(GroupTest, EachModelsFrameBoundsItsDatagrams) {
    setMessageLength(300);
    const struct { WORD model; WORD groups; } cases[] = {{1, 2}, {2, 1}, {3, 2}, {9, 2}};
    for (const auto& c : cases) {
        setup = setupOf(c.model);
        messages = total = 0;
        for (int i = 0; i < 7; ++i) ASSERT_EQ(place(panel(static_cast<WORD>(i * 100), 10), 30), 1u);
        EXPECT_EQ(messages, c.groups) << "model " << c.model;
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
    }
}

TEST_F(GroupTest, TheCountGoesToTheEntryAndTheBlockHoldsOnlyItems) {
    ASSERT_EQ(place(panel(10), 2), 1u);
    ASSERT_EQ(place(panel(200), 4), 1u);
    EXPECT_EQ(write(0), 10u) << "a group may start the image";
    const BYTE block[] = {10, 0, kDataCode, 10, 0, 2, kDataCode, 200, 0, 4};
    EXPECT_EQ(std::memcmp(bytes, block, sizeof block), 0);
    EXPECT_EQ(entry(0)[1], 0x11);
    EXPECT_EQ(entry(0)[5], 2) << "the item count";
    DWORD offset = 0;
    EXPECT_EQ(locate(0, panel(202), &offset), 1u);
    EXPECT_EQ(offset, 4u);
}

// Each field merged into an item, even one it already covers, adds 6 bytes
// to the reply estimate of 400.
TEST_F(GroupTest, EveryMergeCountsInTheReplyEstimate) {
    setMessageLength(300);
    ASSERT_EQ(place(panel(0), 2), 1u);  // 134 + 14
    for (int merge = 1; merge <= 42; ++merge) ASSERT_EQ(place(panel(0), 2), 1u) << merge;
    EXPECT_EQ(messages, 1) << "148 + 42 x 6 = 400";
    ASSERT_EQ(place(panel(0), 2), 1u);
    EXPECT_EQ(messages, 2) << "a 43rd merge, or a new item, would pass 400";
}

// The request estimate holds 142 bytes for the newest item: what it followed
// (8 bytes and the name, here address byte 4, per item) must stay within 500.
TEST_F(GroupTest, TheRequestEstimateCountsTheItemsBeforeTheNewest) {
    setMessageLength(300);
    for (int i = 0; i < 5; ++i) {
        Address named = panel(static_cast<WORD>(i * 100));
        named[4] = 100;
        ASSERT_EQ(place(named, 2), 1u);
        EXPECT_EQ(messages, i < 4 ? 1 : 2) << "item " << i << ": 142 + " << i << " x 108";
    }
}

TEST_F(GroupTest, TheFamilyDecidesWhichItemsMerge) {
    // {area code, second field's position, block bytes written}
    const struct { BYTE code; WORD second; DWORD written; } cases[] = {
        {kDataCode, 4, 6},  // neighbours merge
        {9, 4, 10},         // not in area 9
        {9, 0, 6},          // unless the range is the same
    };
    for (const auto& c : cases) {
        messages = total = 0;
        ASSERT_EQ(place(panel(0, c.code), 4), 1u);
        ASSERT_EQ(place(panel(c.second, c.code), 4), 1u);
        EXPECT_EQ(write(0), c.written) << int{c.code} << " " << c.second;
        PLC_EXPORT(ExpAlignPointersToDataGrams)(0);
    }
}

TEST(DatagramPlainTest, AFamilyWithoutDatagramsAnswersThePlainWay) {
    MECPlcDriver driver;
    driver.LoadDriver(CString("TestPlcPlugin.dll"));
    ASSERT_TRUE(driver.IsValid());
    auto placeItem = reinterpret_cast<decltype(&ExpPlaceDataItemInDataGram)>(
        GetProcAddress(driver.GetHandle(), "ExpPlaceDataItemInDataGram"));
    auto writeAll = reinterpret_cast<decltype(&ExpPlaceDataGramsInProjectFile)>(
        GetProcAddress(driver.GetHandle(), "ExpPlaceDataGramsInProjectFile"));
    ASSERT_NE(placeItem, nullptr);
    ASSERT_NE(writeAll, nullptr);
    HGLOBAL image = GlobalAlloc(GHND, 4096);
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(image));
    Address address = panel(20);
    WORD messages = 0, total = 0;
    uPLCSETUP setup{};
    EXPECT_EQ(placeItem(2, address.data(), bytes + 10, bytes + 15, &messages, &total, 0, 0, &setup), 0u);
    EXPECT_EQ(writeAll(bytes, 100), 100u);
    EXPECT_EQ(bytes[11], 0);
    GlobalUnlock(image);
    GlobalFree(image);
    driver.FreeDrivers();
}

}  // namespace
