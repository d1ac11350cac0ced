// The alarm element with its texts, attribute sets and index, the older
// message table, and the alarms an image gives back on upload.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "StringFolder.h"
#include "testsupport/BytesHash.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

// Input for one 12-byte alarm record: text number at 0, key at 2, word at 4, byte at 6. The key
// selects the attribute set with the same key.
struct Alarm {
    std::string text;
    WORD key = 0;
    WORD word = 0;
    BYTE byte = 0;
};

// Input for one 118-byte alarm block. With recordsReachable false, setBlocks stores the alarm
// count but no handle to the records, which gives a block that claims alarms nobody can read.
struct Block {
    BYTE flags = 0;
    WORD word = 0;
    BYTE byte = 0;
    std::vector<Alarm> alarms;
    bool recordsReachable = true;
};

// Input for one 66-byte set record: name in the first 32 bytes, key at 32. The offsets in the
// field comments and names count from byte 34, so `flags` at 4 lands at 38 and `word10` at 44; the
// colours follow at 46.
struct Set {
    std::string name;
    WORD key = 0;
    BYTE attributes = 0;  // byte 0
    BYTE classByte = 0;   // byte 1
    WORD flags = 0;       // word at 4
    BYTE byte6 = 0;
    WORD word8 = 0, word10 = 0;
    BYTE colours[4] = {};
};

constexpr DWORD kOptionBlockSize = 203;

class AlarmElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the codec again.
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
    }
    // Copies bytewise because many of the offsets used here, such as 66 or 450, are not aligned
    // for a 4-byte value.
    template <class T>
    static void put(BYTE* at, T value) {
        std::memcpy(at, &value, sizeof value);
    }
    template <class T>
    static T get(const BYTE* at) {
        T value{};
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    // Builds the chain on first use: the project's setup block, whose handle at 32 leads to the
    // option block. The handle is kept, so later calls edit the same block and settings from
    // several helpers add up within a test.
    BYTE* options() {
        if (!optionBlock) {
            const VADDR extension = fixture.project.keep(420);
            optionBlock = fixture.project.keep(kOptionBlockSize);
            put<VADDR>(win32::resolve(extension, 420).data() + 32, optionBlock);
            fixture.project.project().setupBlock = extension;
        }
        return win32::resolve(optionBlock, kOptionBlockSize).data();
    }
    void setBlocks(const std::vector<Block>& blocks) {
        // The extra byte keeps the requested size above zero when the list is empty.
        const VADDR table = fixture.project.keep(118 * blocks.size() + 1);
        for (size_t i = 0; i < blocks.size(); ++i) {
            BYTE* b = win32::resolve(table + 118 * i, 118).data();
            const Block& want = blocks[i];
            put<WORD>(b + 4, static_cast<WORD>(want.alarms.size()));
            put<WORD>(b + 6, want.word);
            b[8] = want.byte;
            b[10] = want.flags;
            // The second byte carries the block number, so that no two blocks of a test share an
            // address; the first byte, 0x11, is what the width test looks for in the image.
            const BYTE address[5] = {0x11, static_cast<BYTE>(i), 0x33, 0x44, 0x55};
            std::memcpy(b + 12, address, sizeof address);
            // The count at 4 is already stored at this point, so an unreachable list still
            // announces its alarms.
            if (want.alarms.empty() || !want.recordsReachable) continue;
            const VADDR records = fixture.project.keep(12 * want.alarms.size());
            for (size_t r = 0; r < want.alarms.size(); ++r) {
                BYTE* rec = win32::resolve(records + 12 * r, 12).data();
                const Alarm& a = want.alarms[r];
                // Number 0 stands for no text, so an empty text never enters the string pool.
                put<WORD>(rec, a.text.empty() ? 0 : fixture.string(a.text.c_str()));
                put<WORD>(rec + 2, a.key);
                put<WORD>(rec + 4, a.word);
                rec[6] = a.byte;
            }
            put<VADDR>(b + 112, records);
        }
        fixture.project.project().alarmBlockCount = static_cast<BYTE>(blocks.size());
        fixture.project.project().alarmBlocks = table;
    }
    // Stores the sets behind an 8-byte table, with the count at 0 and the records' handle at 4,
    // which hangs at 66 in the option block. A repeated call replaces the table handle rather than
    // adding sets.
    void setSets(const std::vector<Set>& sets) {
        const VADDR records = fixture.project.keep(66 * sets.size());
        for (size_t i = 0; i < sets.size(); ++i) {
            BYTE* r = win32::resolve(records + 66 * i, 66).data();
            const Set& s = sets[i];
            // Cut at 32 bytes so that a long name cannot run into the key behind it.
            std::memcpy(r, s.name.data(), std::min<size_t>(s.name.size(), 32));
            put<WORD>(r + 32, s.key);
            r[34] = s.attributes;
            r[35] = s.classByte;
            put<WORD>(r + 38, s.flags);
            r[40] = s.byte6;
            put<WORD>(r + 42, s.word8);
            put<WORD>(r + 44, s.word10);
            std::memcpy(r + 46, s.colours, 4);
        }
        const VADDR table = fixture.project.keep(8);
        put<DWORD>(win32::resolve(table, 8).data(), static_cast<DWORD>(sets.size()));
        put<VADDR>(win32::resolve(table, 8).data() + 4, records);
        put<VADDR>(options() + 66, table);
    }
    // Fills the older message table: 16-byte records with the text number at 2, their count at 448
    // and their handle at 450 in the project. An empty text keeps its record, so the positions of
    // later messages do not shift.
    void setMessages(const std::vector<std::string>& texts) {
        const VADDR records = fixture.project.keep(16 * texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            put<WORD>(win32::resolve(records + 16 * i, 16).data() + 2,
                      texts[i].empty() ? 0 : fixture.string(texts[i].c_str()));
        BYTE* p = fixture.project.bytes();
        put<WORD>(p + 448, static_cast<WORD>(texts.size()));
        put<VADDR>(p + 450, records);
    }
    // Sets the two capability values that, together with the project's and blocks' flags, decide
    // the width of an alarm entry.
    void capability(WORD word, BYTE byte) {
        put<WORD>(fixture.capability + 162, word);
        fixture.capability[176] = byte;
    }
    std::vector<BYTE> encode() {
        MessageLog log;
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function.
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    // The image text (single language) at the far pointer at `at`.
    static std::string textAt(const std::vector<BYTE>& image, DWORD at) {
        const DWORD text = FarPtr(image, at);
        if (text == 0) return "<none>";
        return std::string(reinterpret_cast<const char*>(image.data() + text + 1), image[text]);
    }
    // Block i's start in the element.
    static DWORD blockAt(const std::vector<BYTE>& image, DWORD element, DWORD i) {
        // The element stores 16-bit offsets within its 0x8000-byte page. For an element at 0x12345
        // the page starts at 0x10000, so a stored 0x2400 means 0x12400. This holds only while
        // block and element share a page.
        return element / 0x8000 * 0x8000 + U16(image, element + 8 + 2 * i);
    }

    PageProject fixture;
    VADDR optionBlock = 0;
};

// What an uploaded project holds of its alarms.
struct Uploaded {
    // Both lists are indexed by block, then by record. They come from two handles in each block:
    // the 16-byte records from 108 and the 12-byte ones from 112.
    std::vector<std::vector<std::vector<BYTE>>> records16, records12;
    std::vector<BYTE> blockFlags;
    std::vector<std::vector<BYTE>> sets;
    std::vector<std::vector<BYTE>> messages;
    std::vector<std::string> messageTexts;
};

// Uploads an image and owns the resulting project: locked on construction, unlocked and freed on
// destruction. Pointers from bytes() and project() end with the object. Check ok() first, since
// the other readers use the project pointer untested.
class DecodedProject {
public:
    DecodedProject(PageProject& fixture, const std::vector<BYTE>& image) : handle_(fixture.upload(image)) {
        if (handle_) project_ = static_cast<BYTE*>(GlobalLock(handle_));
    }
    ~DecodedProject() {
        if (!handle_) return;
        GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    bool ok() const { return project_ != nullptr; }
    const BYTE* bytes() const { return project_; }
    sPROJECT& project() const { return *reinterpret_cast<sPROJECT*>(project_); }
    std::string text(WORD number) const {
        if (number == 0) return "";
        char buffer[512] = {};
        RemoveString(number, &project(), buffer, sizeof buffer, FALSE);
        return buffer;
    }
    // Copies everything the tests compare out of the project's raw bytes, so the result stays
    // valid after the project is freed. The block count is read at 454 and the block table's
    // handle at 458.
    Uploaded alarms() const {
        Uploaded out;
        const BYTE n = project_[454];
        VADDR table = 0;
        std::memcpy(&table, project_ + 458, 4);
        for (BYTE i = 0; i < n; ++i) {
            const BYTE* b = win32::resolve(table + 118 * i, 118).data();
            // Every uploaded block must open with this tag; a mismatch is reported, but reading
            // goes on.
            EXPECT_EQ(std::memcmp(b, "NABS", 4), 0);
            WORD m = 0;
            std::memcpy(&m, b + 4, 2);
            out.blockFlags.push_back(b[10]);
            out.records16.push_back(records(b + 108, m, 16));
            out.records12.push_back(records(b + 112, m, 12));
        }
        // Follows the same chain that options() and setSets() build: setup block, option block at
        // 32, set table at 66. Without a set table the list of sets stays empty.
        VADDR extension = project().setupBlock, options = 0, setTable = 0, setRecords = 0;
        std::memcpy(&options, win32::resolve(extension, 36).data() + 32, 4);
        std::memcpy(&setTable, win32::resolve(options, 203).data() + 66, 4);
        if (setTable) {
            DWORD count = 0;
            std::memcpy(&count, win32::resolve(setTable, 8).data(), 4);
            std::memcpy(&setRecords, win32::resolve(setTable, 8).data() + 4, 4);
            for (DWORD i = 0; i < count; ++i) {
                const BYTE* r = win32::resolve(setRecords + 66 * i, 66).data();
                out.sets.emplace_back(r, r + 66);
            }
        }
        WORD count = 0;
        VADDR messages = 0;
        std::memcpy(&count, project_ + 448, 2);
        std::memcpy(&messages, project_ + 450, 4);
        out.messages = count ? records(project_ + 450, count, 16) : std::vector<std::vector<BYTE>>{};
        // The text number is little-endian at bytes 2 and 3: 05 01 is number 0x0105.
        for (const auto& m : out.messages) out.messageTexts.push_back(text(static_cast<WORD>(m[2] | m[3] << 8)));
        return out;
    }

private:
    // Cuts the memory behind a handle into `m` records of `size` bytes; record 1 of size 16 is
    // bytes 16 to 31. A null handle gives an empty list, so a test sees missing records as a wrong
    // size.
    static std::vector<std::vector<BYTE>> records(const BYTE* handleAt, WORD m, DWORD size) {
        VADDR handle = 0;
        std::memcpy(&handle, handleAt, 4);
        std::vector<std::vector<BYTE>> out;
        if (!handle) return out;
        const BYTE* r = win32::resolve(handle, std::size_t{m} * size).data();
        for (WORD i = 0; i < m; ++i) out.emplace_back(r + i * size, r + (i + 1) * size);
        return out;
    }
    HGLOBAL handle_;
    BYTE* project_ = nullptr;
};

using testsupport::Fnv1a;

// Chosen so that each field can be told apart. Attribute bit 7 is set on purpose: in an entry that
// bit reports a text, so it must not come back as an attribute. Of the flag bits 8 to 12 only bit
// 8 is clear.
const Set kRed{"Red", 7, 0x85, 9, 0x1E03, 0x21, 0x0102, 0x0304, {1, 2, 3, 4}};

TEST_F(AlarmElementTest, WithoutBlocksTheMessageTextsAreWrittenInstead) {
    setMessages({"one", "two"});
    auto image = encode();
    EXPECT_EQ(DirectorySlot(image, 6), 0u);
    // The word at image offset 6 locates the message table, and its first text pointer lies 2
    // bytes in.
    const DWORD table = U16(image, 6);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(textAt(image, table + 2), "one");

    setBlocks({{0, 0, 0, {{"alarm"}}}});
    image = encode();
    EXPECT_NE(DirectorySlot(image, 6), 0u);
    EXPECT_EQ(FarPtr(image, U16(image, 6) + 2), 0u);  // the alarm texts take their place
}

// The block's flag bit 0 raises the width from 5 to 11, and capability bit 0x2000 gives 16
// whatever the block says. Width 20 appears only with capability bit 0x8000, capability byte 0x80
// and project bit 0x02 together; losing the project bit falls back to 16.
TEST_F(AlarmElementTest, EntryWidthFollowsCapabilityAndBlockFlags) {
    struct Case {
        WORD capabilityWord;
        BYTE capabilityByte;
        BYTE optionBits;
        BYTE blockFlags;
        BYTE width;
    } cases[] = {
        {0, 0, 0, 0, 5},
        {0, 0, 0, 1, 11},
        {0x2000, 0, 0, 0, 16},
        {0x2000, 0, 0, 1, 16},
        {0xA000, 0x80, 0x02, 1, 20},
        {0xA000, 0x80, 0x00, 1, 16},  // the project's extended bit is off
        {0x8000, 0x00, 0x02, 0, 5},   // the capability byte is off
    };
    for (const Case& c : cases) {
        capability(c.capabilityWord, c.capabilityByte);
        fixture.project.project().alarmFlags = c.optionBits;
        options()[0] = 0x02;
        options()[61] = 0;
        setSets({kRed});
        // The second block is empty, and its start marks the end of the first, which lets the
        // address length be measured below.
        setBlocks({{c.blockFlags, 0x1234, 0x56, {{"Hi", 7, 0x0809, 0x0A}}}, {}});
        const auto image = encode();
        const DWORD element = DirectorySlot(image, 6);
        ASSERT_NE(element, 0u);
        EXPECT_EQ(image[element + 7], c.width) << c.capabilityWord << "/" << int(c.blockFlags);
        EXPECT_EQ(image[element + 6], 2);
        EXPECT_EQ(image[element + 1], c.width == 20 ? 1 : 0);
        EXPECT_EQ(image[element + 2], c.width == 20 ? 0x02 : 0);
        const DWORD block = blockAt(image, element, 0);
        // Eight header bytes and two 2-byte block offsets come before the first block; the 20-byte
        // form puts 190 more bytes in between.
        EXPECT_EQ(block, element + 8 + 4 + (c.width == 20 ? 190 : 0));
        EXPECT_EQ(U16(image, block + 4), 1);
        EXPECT_EQ(U16(image, block + 6), 0x1234);
        EXPECT_EQ(image[block + 8], 0x56);
        EXPECT_EQ(image[block + 9], 0x11);  // the address through the plug-in
        // What remains of block 0 after its 9 fixed bytes and its single entry is the address.
        // Blocks 30 bytes apart with width 16 leave 30 - 9 - 16 = 5.
        const DWORD a = blockAt(image, element, 1) - block - 9 - c.width;
        const DWORD e = block + 9 + a;
        EXPECT_EQ(image[e], 0x85);  // attribute bits 0-6, and bit 7 for the text
        EXPECT_EQ(image[e + 1], 9);
        EXPECT_EQ(textAt(image, e + 2), "Hi");
        // Room for these values is not enough: a 16-byte entry of a block without flag bit 0 holds
        // zeros in them. Bytes 5 and 7-8 come from the alarm, bytes 6 and 9-10 from its set.
        const bool history = c.width > 5 && (c.blockFlags & 1);
        if (c.width > 5) {
            EXPECT_EQ(image[e + 5], history ? 0x0A : 0);
            EXPECT_EQ(image[e + 6], history ? 0x21 : 0);
            EXPECT_EQ(U16(image, e + 7), history ? 0x0809 : 0);
            EXPECT_EQ(U16(image, e + 9), history ? 0x0304 : 0);
        }
        if (c.width >= 16) {
            // The expected sum is 0x17; the 0x00 term keeps the place of the clear bit 8.
            EXPECT_EQ(image[e + 11], 0x01 | 0x02 | 0x04 | 0x00 | 0x10);  // flags 0x1E03: bits 9-12 set, bit 8 clear
            EXPECT_EQ(std::vector<BYTE>(image.begin() + e + 12, image.begin() + e + 16), (std::vector<BYTE>{1, 2, 3, 4}));
        }
    }
}

TEST_F(AlarmElementTest, KeyWithoutSetTakesTheStandInSet) {
    capability(0x2000, 0);
    setSets({kRed});
    // Block 0 names no existing set; block 1's first found set has bit 12.
    setBlocks({{0, 0, 0, {{"a", 99}}}, {0, 0, 0, {{"b", 98}, {"c", 7}}}});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 6);
    ASSERT_NE(element, 0u);
    ASSERT_EQ(image[element + 7], 16);
    // Block 0 holds one 16-byte entry, which is taken off along with the 9 fixed bytes.
    const DWORD a = blockAt(image, element, 1) - blockAt(image, element, 0) - 9 - 16;
    const DWORD first = blockAt(image, element, 0) + 9 + a;
    EXPECT_EQ(image[first + 13], 15);
    EXPECT_EQ(image[first + 15], 15);
    EXPECT_EQ(image[first + 11] & 0x10, 0);
    const DWORD second = blockAt(image, element, 1) + 9 + a;
    EXPECT_EQ(image[second + 13], 255);
    EXPECT_EQ(image[second + 11] & 0x10, 0x10);
}

TEST_F(AlarmElementTest, BlockWithoutReachableListHasNoEntries) {
    setBlocks({{0, 0, 0, {{"a"}, {"b"}}, false}, {0, 0, 0, {{"c"}}}});
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 6);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, blockAt(image, element, 0) + 4), 0);
    EXPECT_EQ(U16(image, blockAt(image, element, 1) + 4), 1);
    // No entry width is subtracted, since block 0 must have written no entries. If its two
    // announced alarms took up space, the address length would come out too large and the text of
    // "c" would not be found.
    const DWORD a = blockAt(image, element, 1) - blockAt(image, element, 0) - 9;
    EXPECT_EQ(textAt(image, blockAt(image, element, 1) + 9 + a + 2), "c");
}

// Encodes two blocks in each width, with and without the class index, then replaces the format
// byte and uploads the result. Without the index the reported byte is 2 below the written one for
// widths 5, 11 and 16; width 20 is reported unchanged.
TEST_F(AlarmElementTest, EveryEntryFormComesBack) {
    // The format byte the panel reports, the one written, and the width.
    struct Case {
        WORD capabilityWord;
        BYTE capabilityByte;
        BYTE written;
        BYTE reported;
        bool index;
    } cases[] = {
        {0, 0, 11, 9, false}, {0x2000, 0, 16, 14, false}, {0xA000, 0x80, 20, 20, false}, {0, 0, 5, 3, false},
        {0, 0, 11, 11, true}, {0x2000, 0, 16, 16, true},  {0xA000, 0x80, 20, 20, true},  {0, 0, 5, 5, true},
    };
    for (const Case& c : cases) {
        capability(c.capabilityWord, c.capabilityByte);
        fixture.project.project().alarmFlags = 0x02;
        options()[61] = c.index ? 1 : 0;
        std::memset(options() + 1, 'f', 60);
        // "Blue" has only flag bit 8, the one that "Red" lacks, so swapped sets or flags would
        // show.
        setSets({kRed, {"Blue", 3, 0x01, 2, 0x0100, 5, 6, 7, {9, 9, 9, 9}}});
        const BYTE flags = c.written == 5 ? 0 : 1;
        setBlocks({{flags, 2, 3, {{"first", 7, 0x0405, 0x01}, {"", 3, 0, 0}}}, {flags, 4, 5, {{"third", 3, 9, 1}}}});
        auto image = encode();
        const DWORD element = DirectorySlot(image, 6);
        ASSERT_NE(element, 0u);
        ASSERT_EQ(image[element + 7], c.written);
        // Option byte 61 alone decides whether the index appears in directory slot 153.
        EXPECT_EQ(DirectorySlot(image, 153) != 0, c.index);
        image[element + 7] = c.reported;
        Resum(image);
        DecodedProject back(fixture, image);
        ASSERT_TRUE(back.ok());
        const Uploaded u = back.alarms();
        ASSERT_EQ(u.records16.size(), 2u) << int(c.reported);
        ASSERT_EQ(u.records16[0].size(), 2u);
        ASSERT_EQ(u.records16[1].size(), 1u);
        const auto& r = u.records16[0][0];
        // The set's 0x85 returns as 0x05, because bit 7 of the entry only told that a text exists.
        EXPECT_EQ(r[0], 0x05);
        EXPECT_EQ(r[1], 9);
        EXPECT_EQ(back.text(static_cast<WORD>(r[2] | r[3] << 8)), "first");
        EXPECT_EQ(u.records16[0][1][2] | u.records16[0][1][3], 0);  // no text
        EXPECT_EQ(u.blockFlags[0] & 1, c.written == 5 ? 0 : 1);
        if (c.written != 5) {
            EXPECT_EQ(r[4], 0x01);
            // The 16-byte record keeps the alarm's word at 8 and the set's word10 at 10, while its
            // byte sits at 4.
            EXPECT_EQ(r[8] | r[9] << 8, 0x0405);
            EXPECT_EQ(r[10] | r[11] << 8, 0x0304);
        }
        if (c.written >= 16) {
            EXPECT_EQ(r[5], 0x06);  // flags bits 9 and 10 back; bit 8 clear
            EXPECT_EQ(std::vector<BYTE>(r.begin() + 12, r.end()), (std::vector<BYTE>{1, 2, 3, 4}));
        }
        // The records the next download writes the alarms from: from the
        // index, or without one from the entries, each alarm's key being that
        // of the set its attributes came from; only the short form without an
        // index lacks the word and the byte.
        const bool values = c.index || c.written != 5;
        ASSERT_EQ(u.records12.size(), 2u);
        ASSERT_EQ(u.records12[0].size(), 2u);
        ASSERT_EQ(u.records12[1].size(), 1u);
        // The 12-byte record has the layout that setBlocks writes: text number at 0, key at 2,
        // word at 4, byte at 6. This is what makes an upload usable as the source of another
        // download.
        const auto& i0 = u.records12[0][0];
        EXPECT_EQ(back.text(static_cast<WORD>(i0[0] | i0[1] << 8)), "first");
        EXPECT_EQ(i0[2] | i0[3] << 8, 7);
        EXPECT_EQ(i0[4] | i0[5] << 8, values ? 0x0405 : 0);
        EXPECT_EQ(i0[6], values ? 0x01 : 0);
        EXPECT_EQ(u.records12[0][1][2], 3);
        EXPECT_EQ(u.records12[1][0][2], 3);
        EXPECT_EQ(u.records12[1][0][4], values ? 9 : 0);
        ASSERT_EQ(u.sets.size(), 2u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(u.sets[0].data())), "Red");
        EXPECT_EQ(u.sets[0][32], 7);
        EXPECT_EQ(u.sets[0][34], 0x05);
        EXPECT_EQ(u.sets[0][35], 9);
        // Bit 12 of the flags travels only in the entries of the 16- and 20-byte forms.
        EXPECT_EQ(u.sets[0][38] | u.sets[0][39] << 8, c.written >= 16 ? 0x1E03 : 0x0E03);
        EXPECT_EQ(u.sets[0][40], 0x21);
        EXPECT_EQ(u.sets[0][42] | u.sets[0][43] << 8, 0x0102);
        EXPECT_EQ(u.sets[0][44] | u.sets[0][45] << 8, 0x0304);
        EXPECT_EQ(std::vector<BYTE>(u.sets[0].begin() + 46, u.sets[0].begin() + 50), (std::vector<BYTE>{1, 2, 3, 4}));
        // This set never had bit 12, so its flags return whole in every form.
        EXPECT_EQ(u.sets[1][38] | u.sets[1][39] << 8, 0x0100);
    }
}

// The alarm element, class sets and class index of each entry form, and what
// an upload makes of them, pinned to the bytes panels and projects already
// hold: a change to how they are written or read shows here.
TEST_F(AlarmElementTest, EveryFormKeepsItsPinnedBytes) {
    // `written` is the hash of the image parts and `uploaded` that of the decoded records. Widths
    // 16 and 20 share one `uploaded` value, so both forms must decode to the same alarms and sets.
    struct Case {
        WORD capabilityWord;
        BYTE capabilityByte;
        BYTE width;
        std::uint64_t written, uploaded;
    } cases[] = {
        {0, 0, 5, 0x57bd2ef9af88d0ccULL, 0x86ae8c2c54832d95ULL},
        {0, 0, 11, 0xf53b98bcfef909e4ULL, 0x164ee327fb1e8839ULL},
        {0x2000, 0, 16, 0xbf336c90f805c98cULL, 0xced8eab8600d61e3ULL},
        {0xA000, 0x80, 20, 0x3b54b2fe3a431e89ULL, 0xced8eab8600d61e3ULL},
    };
    for (const Case& c : cases) {
        capability(c.capabilityWord, c.capabilityByte);
        fixture.project.project().alarmFlags = 0x1F;
        options()[0] = 0x05;
        options()[61] = 1;
        for (int i = 0; i < 60; ++i) options()[1 + i] = static_cast<BYTE>(0x40 + i);
        // Each run holds distinct values, so a shifted or swapped copy changes the hash. The cast
        // wraps: index 112 gives 0x90 + 112 = 0x100, stored as 0.
        for (int i = 0; i < 64 + 56; ++i) options()[74 + i] = static_cast<BYTE>(0x90 + i);  // icon pairs, rectangles
        setSets({kRed, {"Blue", 3, 0x01, 2, 0x0100, 5, 6, 7, {9, 8, 7, 6}}});
        const BYTE flags = c.width == 5 ? 0 : 1;
        setBlocks({{flags, 0x1234, 0x56, {{"first", 7, 0x0405, 0x01}, {"", 3, 0x0607, 0x08}}},
                   {flags, 0x789A, 0xBC, {{"third", 3, 9, 0x0A}}}});
        auto image = encode();
        const DWORD element = DirectorySlot(image, 6);
        const DWORD sets = DirectorySlot(image, 150);
        const DWORD index = DirectorySlot(image, 153);
        ASSERT_NE(element, 0u);
        ASSERT_NE(sets, 0u);
        ASSERT_NE(index, 0u);
        ASSERT_EQ(image[element + 7], c.width);
        // Block 1 is as long as block 0 less one entry, because it has one alarm where block 0 has
        // two. Changing the alarm counts above means changing this sum too.
        const DWORD blocksEnd = blockAt(image, element, 1) + (blockAt(image, element, 1) - blockAt(image, element, 0)) -
                                c.width;
        DWORD setsEnd = sets + 7;
        // A stored set is 16 bytes, the last of them the name's length, followed by the name:
        // "Red" takes 19 bytes and "Blue" 20.
        for (int i = 0; i < 2; ++i) setsEnd += 16 + image[setsEnd + 15];
        // Seven header bytes, then per block 16 bytes and 8 per alarm: 7 + 32 + 24 = 63 bytes for
        // two alarms and one.
        const DWORD indexEnd = index + 7 + (16 + 2 * 8) + (16 + 8);
        std::vector<BYTE> written(image.begin() + element, image.begin() + blocksEnd);
        written.insert(written.end(), image.begin() + sets, image.begin() + setsEnd);
        written.insert(written.end(), image.begin() + index, image.begin() + indexEnd);
        // The texts the entries point at, in the order of the entries.
        for (DWORD i = 0; i < 2; ++i) {
            // Two entries are subtracted here, since block 0 has two alarms in this test.
            const DWORD a = blockAt(image, element, 1) - blockAt(image, element, 0) - 9 - 2 * c.width;
            const DWORD m = U16(image, blockAt(image, element, i) + 4);
            for (DWORD r = 0; r < m; ++r) {
                const std::string text = textAt(image, blockAt(image, element, i) + 9 + a + r * c.width + 2);
                written.insert(written.end(), text.begin(), text.end());
            }
        }
        // A mismatch prints the new hash in hex; the width comes before std::hex and so stays
        // decimal.
        EXPECT_EQ(Fnv1a(written), c.written) << int(c.width) << ": 0x" << std::hex << Fnv1a(written);

        DecodedProject back(fixture, image);
        ASSERT_TRUE(back.ok());
        const Uploaded u = back.alarms();
        std::vector<BYTE> uploaded;
        auto add = [&uploaded](const std::vector<BYTE>& bytes) {
            uploaded.insert(uploaded.end(), bytes.begin(), bytes.end());
        };
        // The address of the list tells the record form, and with it where the text number sits:
        // at 2 in the 16-byte records, at 0 in the 12-byte ones. The number is zeroed and the text
        // itself is hashed in its place.
        for (const auto* records : {&u.records16, &u.records12})
            for (const auto& block : *records)
                for (const auto& record : block) {
                    std::vector<BYTE> plain = record;
                    // The text numbers depend on the pool; the texts are checked instead.
                    const std::size_t at = records == &u.records16 ? 2 : 0;
                    const std::string text = back.text(static_cast<WORD>(plain[at] | plain[at + 1] << 8));
                    plain[at] = plain[at + 1] = 0;
                    add(plain);
                    add(std::vector<BYTE>(text.begin(), text.end()));
                }
        add(u.blockFlags);
        // All 66 bytes of a set go into the hash, so a change outside the fields checked by name
        // shows as well.
        for (const auto& set : u.sets) add(set);
        EXPECT_EQ(Fnv1a(uploaded), c.uploaded) << int(c.width) << ": 0x" << std::hex << Fnv1a(uploaded);
    }
}

// Only the last of the six messages has a text. It must return at index 5, which shows that blank
// messages keep their places and are counted.
TEST_F(AlarmElementTest, MessageTableStandsInForMissingBlocks) {
    std::vector<std::string> texts(6);
    texts[5] = "six";
    texts[2] = "";
    setMessages(texts);
    auto image = encode();
    {
        // The inner scope frees this project before the next image is encoded.
        DecodedProject back(fixture, image);
        ASSERT_TRUE(back.ok());
        const Uploaded u = back.alarms();
        ASSERT_EQ(u.messages.size(), 6u);
        EXPECT_EQ(u.messageTexts[5], "six");
        EXPECT_TRUE(u.records16.empty());
    }
    // An alarm element of no blocks gives the message table too.
    setBlocks({{0, 0, 0, {{"alarm"}}}});
    image = encode();
    const DWORD element = DirectorySlot(image, 6);
    ASSERT_NE(element, 0u);
    // Zeroes the block count in the element's header, while the directory slot still points at the
    // element.
    image[element + 6] = 0;
    Resum(image);
    DecodedProject back(fixture, image);
    ASSERT_TRUE(back.ok());
    const Uploaded u = back.alarms();
    EXPECT_TRUE(u.records16.empty());
    // Only the count is compared: with an alarm block in the project the messages were written
    // without their texts.
    EXPECT_EQ(u.messages.size(), 6u);
}

// Changes one place of a sound image at a time and uploads it. The test asks only that the upload
// still gives a project and that its alarms can be read through; the values found are not
// compared.
TEST_F(AlarmElementTest, DamagedAlarmElementsStayInsideTheImage) {
    fixture.project.project().alarmFlags = 0x02;
    options()[61] = 1;
    setSets({kRed});
    setBlocks({{1, 0, 0, {{"a", 7}, {"b", 7}}}});
    const auto good = encode();
    const DWORD element = DirectorySlot(good, 6);
    const DWORD sets = DirectorySlot(good, 150);
    const DWORD index = DirectorySlot(good, 153);
    ASSERT_NE(element, 0u);
    ASSERT_NE(sets, 0u);
    ASSERT_NE(index, 0u);
    const DWORD block = blockAt(good, element, 0);
    // `at` is an offset into the whole image, and the bytes replace what is there without changing
    // its size. The first patch stores 0x7FF0 as block offset, 16 bytes before the end of a
    // 0x8000-byte page.
    struct Patch {
        DWORD at;
        std::vector<BYTE> bytes;
    } patches[] = {
        {element + 8, {0xF0, 0x7F}},   // block offset at the page end
        {block + 4, {0xFF, 0xFF}},     // alarm count past the image
        {sets, {0xFF, 0xFF, 0, 0}},    // set count past the image
        {sets + 7 + 15, {200}},        // name longer than the record
        {index, {0xFF, 0, 0, 0}},      // more lists than blocks
        {index + 7 + 4, {0}},          // kind 0 index: key taken from the set table
    };
    for (const Patch& p : patches) {
        // A fresh copy each time, so the patches do not add up.
        auto image = good;
        std::memcpy(image.data() + p.at, p.bytes.data(), p.bytes.size());
        Resum(image);
        DecodedProject back(fixture, image);
        ASSERT_TRUE(back.ok()) << p.at;
        // The result is dropped on purpose; walking the blocks, records, sets and texts is the
        // check.
        back.alarms();
    }
}

}  // namespace
}  // namespace savegettest
