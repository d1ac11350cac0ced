// The CIP plug-in's read groups: which fields share an item, when a group is
// full, the written form and where a field's data lies in the reply.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "FolderTestSupport.h"
#include "TagFolder.h"
#include "MemberFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

// Panel codes of INT [], DINT [], Timer CTL [], String DATA, Boolean [].
constexpr BYTE kIntArray = 35, kDintArray = 36, kTimerCtlArray = 38, kStringData = 16, kBoolArray = 32;
constexpr DWORD kEntryStride = 7;  // the 6-byte record and the count byte

using Record = std::array<BYTE, 6>;
// Builds the six bytes in panel order: node, code, then offset and tag number with the low byte
// first. record(35, 2, 5) gives {0, 35, 2, 0, 5, 0}; an offset of 300 would be stored as 44, 1.
Record record(BYTE code, WORD offset, WORD tag, BYTE node = 0) {
    return {node, code, static_cast<BYTE>(offset), static_cast<BYTE>(offset >> 8), static_cast<BYTE>(tag),
            static_cast<BYTE>(tag >> 8)};
}

// One locked 64 KB block stands in for the project image and serves both sides of the encoding:
// write() puts the groups at its low end, while the list of group entries starts at kListAt. The
// plug-in keeps the open groups itself between calls, so a test that starts over has to go through
// restart().
class CipGroups : public plctest::MemberFixture {
protected:
    // The member has to be loaded before an export can be called. GHND gives zeroed memory, and
    // the lock taken here is held until TearDown so that bytes stays valid for the whole test.
    void SetUp() override {
        load(159);
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
        setup.common.model = 1;
        setMessageLength(0);
    }
    void TearDown() override {
        // Ends the encoding while the member is still loaded and the host's tag folder still
        // exists. The plug-in may hold that folder's table since ExpPutSpecialFile, so deleting
        // the folder comes after this call.
        call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        GlobalUnlock(image);
        GlobalFree(image);
        DeleteTagFolder(&host.get()->tagFolder, host.get());
        MemberFixture::TearDown();
    }
    // Callers pass the decltype of the declared function, so the signature comes from the header
    // while the name is a plain string. The two have to be kept alike by hand, as a mismatch
    // compiles without complaint.
    template <typename Proc>
    Proc call(const char* name) {
        return exportOf<Proc>(name);
    }
    // The length stays in force for later calls until it is set again. 0 means unset and brings
    // back the default limits, such as 128 data bytes for a read group.
    void setMessageLength(WORD length) { call<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(length); }
    // Both halves are needed: the call makes the plug-in forget its open groups, and the counters
    // start again at the first list entry. The image keeps its old bytes, so compare just what has
    // been written since.
    void restart() {
        call<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        messages = total = 0;
    }
    // Entry 0 lies at 40000, entry 1 at 40007. The six record bytes come first and the item count
    // is byte 6.
    BYTE* entry(DWORD n) { return bytes + kListAt + n * kEntryStride; }
    // Offers one field to the grouping and returns 1 if a group took it, 0 if it has to be read
    // alone. The entry passed is the next free one, even when the field then joins an earlier
    // group; the export raises messages when it opens a new group, which moves the following call
    // on to the next entry.
    DWORD place(Record address, DWORD valueBytes, DWORD key = 0) {
        BYTE* message = entry(messages);
        return call<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, address.data(), message, message + 6, &messages, &total, key, 0, &setup);
    }
    // Writes the collected groups from the given position and returns the position behind the last
    // byte. It also fills the list entries with where their group lies, so entries are compared
    // after this call.
    DWORD write(DWORD position) {
        return call<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    // Asks whether group n covers the address and, if so, where its data starts within the reply.
    // It works from the list entry and the image, so write() has to run first.
    bool locate(DWORD n, Record address, DWORD& offset) {
        return call<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(n), 0, bytes, &setup,
                                                                                address.data(), &offset) == 1;
    }
    // The braces choose the vector's iterator constructor, because pointers do not convert to
    // BYTE; the result is a copy of count bytes.
    std::vector<BYTE> at(DWORD position, DWORD count) { return {bytes + position, bytes + position + count}; }

    // The tests write their groups from position 0 or 100, far below the list at 40000, so neither
    // can overwrite the other. Moving either constant must keep that gap.
    static constexpr DWORD kImageSize = 65536, kListAt = 40000;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    uPLCSETUP setup{};
    // Counters that the export reads and advances through their addresses; they have to start at 0
    // together with a fresh encoding.
    WORD messages = 0, total = 0;
    pavutil1test::HostProject host;
};

// Offsets 0 and 2 with two bytes each join to bytes 0 to 3, and the one-byte field at offset 1
// falls inside them. The group therefore takes 2 length bytes, which count themselves, plus one
// 6-byte item: 8 in all, from 100 to 108.
TEST_F(CipGroups, NeighbouringElementsOfATagShareOneItem) {
    ASSERT_EQ(place(record(kIntArray, 0, 5), 2), 1u);
    ASSERT_EQ(place(record(kIntArray, 2, 5), 2), 1u);
    ASSERT_EQ(place(record(kIntArray, 1, 5), 1), 1u) << "the second byte of element 0 lies inside";
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(write(100), 108u);
    EXPECT_EQ(at(100, 8), (std::vector<BYTE>{8, 0, 4, kIntArray, 0, 0, 5, 0})) << "one item of 4 bytes";
    EXPECT_EQ(at(kListAt, 7), (std::vector<BYTE>{0, 0x11, 1, 0, 100, 0, 1})) << "page 1, offset 100, one item";
    // Starts at a value the lookup cannot give here, so a success that left the offset alone would
    // show.
    DWORD offset = 99;
    ASSERT_TRUE(locate(0, record(kIntArray, 2, 5), offset));
    EXPECT_EQ(offset, 2u);
    EXPECT_FALSE(locate(0, record(kIntArray, 2, 6), offset)) << "another tag";
    EXPECT_FALSE(locate(0, record(kIntArray, 4, 5), offset)) << "beyond the item";
}

TEST_F(CipGroups, FieldsThePanelReadsAloneAreNotGrouped) {
    // The INT array entry is refused for its tag number 0, not for its type: the same code with
    // tag 5 is grouped in the test above.
    for (const Record& address : {record(kStringData, 0, 5), record(kBoolArray, 0, 5), record(kIntArray, 0, 0)})
        EXPECT_EQ(place(address, 2), 0u) << int{address[1]} << " tag " << int{address[4]};
    EXPECT_EQ(messages, 0);
    // With no group collected the position comes back unchanged; not even an empty length word is
    // written.
    EXPECT_EQ(write(100), 100u);
}

// The limit applies to the span from the first to the last byte: a DINT at 76 ends at 80 and still
// fits 82, one at 80 would end at 84 and becomes a second item. Timer CTL elements stay apart even
// when they are direct neighbours, as at offsets 0 and 4, and share an item for the same offset.
TEST_F(CipGroups, ItemsMergeWithinEightyTwoBytesAndMemberArraysOnlyOnTheirRange) {
    // {code, second field's offset, item bytes written}
    const struct { BYTE code; WORD second; std::vector<BYTE> written; } cases[] = {
        {kDintArray, 76, {4 + 76, kDintArray, 0, 0, 5, 0}},       // 80 bytes: one item
        {kDintArray, 80, {4, kDintArray, 0, 0, 5, 0, 4, kDintArray, 80, 0, 5, 0}},  // 84 would pass 82
        {kTimerCtlArray, 4, {4, kTimerCtlArray, 0, 0, 5, 0, 4, kTimerCtlArray, 4, 0, 5, 0}},
        {kTimerCtlArray, 0, {4, kTimerCtlArray, 0, 0, 5, 0}},      // the same element
    };
    for (const auto& c : cases) {
        // The rows reuse tag 5, so without a fresh start their fields would merge with those of
        // the row before.
        restart();
        ASSERT_EQ(place(record(c.code, 0, 5), 4), 1u);
        ASSERT_EQ(place(record(c.code, c.second, 5), 4), 1u);
        // Two bytes for the length word in front of the items: one item gives 8, two give 14. The
        // comparison below skips that word by starting at 2.
        const DWORD size = 2 + static_cast<DWORD>(c.written.size());
        EXPECT_EQ(write(0), size) << int{c.code} << " " << c.second;
        EXPECT_EQ(at(2, size - 2), c.written) << int{c.code} << " " << c.second;
    }
}

// Each limit is tried on both sides. 3 x 40 is 120 and fits 128, 4 x 40 is 160 and does not; with
// 300 set, 5 x 40 is 200 and fits the cap of 210, 240 does not; with 100 set, 96 fits and 144 does
// not. The ten-item rows carry about 40 bytes, so there the count decides and not the data.
TEST_F(CipGroups, CountDataAndMessageLengthCloseAGroup) {
    // {set length, tags, bytes each, groups}
    const struct { WORD length; int tags; DWORD bytes; WORD groups; } cases[] = {
        {0, 10, 4, 1}, {0, 11, 4, 2},      // ten items
        {0, 3, 40, 1}, {0, 4, 40, 2},      // 128 data bytes
        {300, 5, 40, 1}, {300, 6, 40, 2},  // at most 210
        {100, 2, 48, 1}, {100, 3, 48, 2},  // the set length below 210
        {0, 1, 84, 0},                     // an item longer than 82 bytes
    };
    for (const auto& c : cases) {
        restart();
        setMessageLength(c.length);
        // Numbers start at 1 because tag 0 is not grouped, and they differ so that no two fields
        // can merge into one item. The result is not checked here, since the last row expects a
        // refusal.
        for (int i = 0; i < c.tags; ++i) place(record(kDintArray, 0, static_cast<WORD>(i + 1)), c.bytes);
        EXPECT_EQ(messages, c.groups) << c.length << " " << c.tags << " x " << c.bytes;
    }
}

// A group belongs to one pair of node and key. The second field differs in node and the third in
// key, so both open new groups; the fourth matches the first again and goes back to group 0,
// although two groups were opened since.
TEST_F(CipGroups, KeysAndNodesKeepTheirOwnGroups) {
    ASSERT_EQ(place(record(kIntArray, 0, 5, 1), 2, 1), 1u);
    ASSERT_EQ(place(record(kIntArray, 2, 5, 2), 2, 1), 1u);
    ASSERT_EQ(place(record(kIntArray, 4, 5, 1), 2, 2), 1u);
    ASSERT_EQ(place(record(kIntArray, 6, 5, 1), 2, 1), 1u);
    EXPECT_EQ(messages, 3);
    // Three groups of one item each, 3 x 8 bytes. The item of node 1 under key 1 runs from offset
    // 0 to 7 and so also reads bytes 2 to 5, which none of its own fields asked for.
    EXPECT_EQ(write(0), 24u);
    EXPECT_EQ(entry(0)[6], 1) << "node 1 of key 1 took both of its fields in one item";
}

// The request names each tag: names of 60 characters under a folder of 20
// leave room for four items (142 + 3 x (8 + 60 + 20 + 13) <= 500).
TEST_F(CipGroups, LongTagNamesFillTheRequestEarlier) {
    uPLCADR folderAddress{};
    // The folder comes first because its number is the parent of the tags below; 0 would mean that
    // nothing was added.
    const WORD folder = AddTagElement(&host.get()->tagFolder, host.get(), std::string(20, 'F').c_str(), &folderAddress,
                                      0, 1, nullptr);
    ASSERT_NE(folder, 0);
    std::vector<WORD> tags;
    for (int i = 0; i < 5; ++i) {
        uPLCADR address{};
        address.bytes[5] = static_cast<BYTE>(i);
        std::string name(60, 'T');
        name[0] = static_cast<char>('A' + i);
        tags.push_back(AddTagElement(&host.get()->tagFolder, host.get(), name.c_str(), &address,
                                     static_cast<SHORT>(folder), 0, nullptr));
        ASSERT_NE(tags.back(), 0);
    }
    // Hands the project to the plug-in, which needs its tag table to find the length of each name.
    // Without this call the names do not count, as the last part of the test shows.
    call<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile")(host.get(), nullptr, 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(place(record(kDintArray, 0, tags[i]), 4), 1u);
        // The fourth tag brings the request to 142 + 303 = 445; a fifth would make 546, past 500,
        // and opens the second group.
        EXPECT_EQ(messages, i < 4 ? 1 : 2) << "tag " << i;
    }
    restart();
    // Five items of 4 bytes stay within ten items and 128 bytes, so one group is enough once the
    // names are out of reach. restart() ended the encoding and ExpPutSpecialFile has not been
    // called again.
    for (int i = 0; i < 5; ++i) place(record(kDintArray, 0, tags[i]), 4);
    EXPECT_EQ(messages, 1) << "the encoding's end let the tag table go";
}

// Which fields join optimised reads and writes, and in requests of what size.
TEST_F(CipGroups, OptimisationAnswersFollowTheDataType) {
    const auto supported = call<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    const auto readBytes = call<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto writeBytes = call<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization");
    // {data type, format, supported, read bytes unset / set, write bytes unset / set to 210}
    const struct { WORD type; WORD format; bool joins; DWORD read, readSet, write, writeSet; } cases[] = {
        {4, 4, true, 60, 210, 60, 210},     // Integer
        {12, 1, true, 30, 210, 30, 210},    // Counter Actual
        {13, 6, true, 30, 210, 30, 210},    // Control CTL
        {20, 6, true, 60, 210, 60, 210},    // Long Integer []
        {22, 6, true, 0, 0, 60, 210},       // Timer CTL []: no grouped reads
        {27, 6, true, 0, 0, 30, 210},       // Counter Actual []
        {31, 6, true, 0, 0, 60, 210},       // String LEN []
        {33, 4, true, 60, 210, 60, 210},    // String LEN
        {33, 2, false, 60, 210, 60, 210},
        {34, 8, true, 60, 210, 60, 210},    // String DATA
    };
    // Support and group size are separate answers. An array of Timer CTL is supported and yet gets
    // 0 read bytes, so a caller has to look at both; String LEN keeps its sizes but loses support
    // when the format changes from 4 to 2.
    for (const auto& c : cases) {
        tagFIELDREC field{};
        field.fieldClass = 2;
        field.width = 6;
        std::memcpy(field.address.bytes + 1, &c.format, 2);
        std::memcpy(field.address.bytes + 3, &c.type, 2);
        BYTE count = 0;
        EXPECT_EQ(supported(&setup, &field, &count) == 1, c.joins) << c.type << " " << c.format;
        // Unset again in each row, because the row before leaves 210 behind.
        setMessageLength(0);
        EXPECT_EQ(readBytes(&setup, &field.address), c.read) << c.type;
        EXPECT_EQ(writeBytes(&setup, &field.address), c.write) << c.type;
        setMessageLength(210);
        EXPECT_EQ(readBytes(&setup, &field.address), c.readSet) << c.type;
        EXPECT_EQ(writeBytes(&setup, &field.address), c.writeSet) << c.type;
    }
}

}  // namespace
