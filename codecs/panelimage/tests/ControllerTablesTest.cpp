// Small project blocks of the image: the table of 16-byte records (its
// layout, offsets that point at the records, the records an upload gives
// back), the upload protection block, the two stored lists and the setup
// extension's list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PageFixtures.h"
#include "StringFolder.h"
#include "sTAGREC.h"
#include "sTFRJOB.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

// Tests plant blocks at raw byte offsets of the project root, encode, and look an element up with
// DirectorySlot, where 0 means the image has none. They then upload the image into a new project
// and compare. Planted blocks come from keep(), while an uploaded project is a global block that
// the test itself unlocks and frees.
class ControllerTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test calls through a null
        // export.
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
    }
    void setRecords(const std::vector<std::vector<BYTE>>& records) {
        // The extra byte keeps the requested size above zero for an empty list. A record must have
        // at least 16 bytes, because 16 are copied from it.
        const VADDR block = fixture.project.keep(16 * records.size() + 1);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(win32::resolve(block + 16 * i, 16).data(), records[i].data(), 16);
        const WORD count = static_cast<WORD>(records.size());
        // Copied bytewise because 607 and 609 are odd offsets, where a WORD or a block address is
        // not aligned.
        std::memcpy(fixture.project.bytes() + 607, &count, 2);
        std::memcpy(fixture.project.bytes() + 609, &block, 4);
    }
    // Saves the project as it stands now, so a test can change bytes and encode again. The log
    // covers the save: a message box is recorded and answered with its default instead of waiting
    // for a user.
    std::vector<BYTE> encode() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    PageProject fixture;
};

// Rising bytes make a shifted or lost byte visible: record(0x10) is 0x10 to 0x1F. Seeds above 0xF0
// wrap past 0xFF.
std::vector<BYTE> record(BYTE seed) {
    std::vector<BYTE> r(16);
    for (BYTE i = 0; i < 16; ++i) r[i] = static_cast<BYTE>(seed + i);
    return r;
}

TEST_F(ControllerTablesTest, RecordTableComesBack) {
    EXPECT_EQ(DirectorySlot(encode(), 24), 0u);  // no records, no element

    const std::vector<std::vector<BYTE>> records = {record(0x10), record(0x40), record(0x70)};
    setRecords(records);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 24);
    ASSERT_NE(element, 0u);
    // Byte 4 is the record count and the 16-bit offsets follow from byte 5, so three records put
    // the first one at 5 + 2 * 3 = 11.
    EXPECT_EQ(image[element + 4], 3);
    for (DWORD i = 0; i < 3; ++i) {
        // A stored offset counts from the start of the 0x8000-byte stretch that holds the element,
        // not from the image start: an element at 0x9000 has its base at 0x8000.
        const DWORD at = element / 0x8000 * 0x8000 + U16(image, element + 5 + 2 * i);
        EXPECT_EQ(at, element + 11 + 16 * i);
        const BYTE s = records[i][0];
        // Four zero bytes push the record back, so twelve of its sixteen bytes fit: for s = 0x10
        // the entry ends with 0x1B, and 0x1C to 0x1F are dropped.
        const std::vector<BYTE> expected = {0, 0, 0, 0, s, BYTE(s + 1), BYTE(s + 2), BYTE(s + 3), BYTE(s + 4),
                                            BYTE(s + 5), BYTE(s + 6), BYTE(s + 7), BYTE(s + 8), BYTE(s + 9),
                                            BYTE(s + 10), BYTE(s + 11)};
        EXPECT_EQ(std::vector<BYTE>(image.begin() + at, image.begin() + at + 16), expected) << i;
    }

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    WORD count = 0;
    VADDR back = 0;
    std::memcpy(&count, p + 607, 2);
    std::memcpy(&back, p + 609, 4);
    // A wrong count stops the test here, before the loop reads records that the returned block may
    // not hold.
    ASSERT_EQ(count, 3);
    for (DWORD i = 0; i < 3; ++i) {
        const BYTE* r = win32::resolve(back + 16 * i, 16).data();
        // Bytes 12-15 are not carried by the panel.
        EXPECT_EQ(std::vector<BYTE>(r, r + 12), std::vector<BYTE>(records[i].begin(), records[i].begin() + 12)) << i;
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// A controller reference the field stub converts: bytes 0-4 are the generic
// address, byte 5 the data type (4: a descriptor with size class 1, 2: none).
void setReference(BYTE* reference, BYTE seed, BYTE type = 4) {
    // Writes seven bytes, so the target needs that much room. Byte 6 gets a filler that the job
    // and extra area tests leave out of their comparisons; the extension test overwrites it with a
    // bit number.
    for (BYTE i = 0; i < 5; ++i) reference[i] = static_cast<BYTE>(seed + i);
    reference[5] = type;
    reference[6] = 0x11;
}

TEST_F(ControllerTablesTest, TransferJobsComeBack) {
    EXPECT_EQ(DirectorySlot(encode(), 21), 0u);  // no jobs, no element

    const VADDR jobs = fixture.project.keep(3 * sizeof(sTFRJOB));
    auto* job = reinterpret_cast<sTFRJOB*>(win32::resolve(jobs, 3 * sizeof(sTFRJOB)).data());
    // A job without write entries, one with two, one whose entry has no size class.
    job[0].mode = 0x7E;  // only bits 0-1 go down
    job[0].cycleTime = 0x85;
    job[0].size = 6;
    // The count says how many conversion bytes are in use; the read entry is expected to carry
    // just these two.
    job[0].conversionCount = 2;
    job[0].conversions[0] = 7;
    job[0].conversions[1] = 8;
    setReference(job[0].address, 0x10);
    job[1].mode = 1;
    job[1].size = 0;  // goes down as 2
    setReference(job[1].address, 0x20);
    const VADDR destinations = fixture.project.keep(2 * sizeof(sTFRDEST));
    auto* destination = reinterpret_cast<sTFRDEST*>(win32::resolve(destinations, 2 * sizeof(sTFRDEST)).data());
    destination[0].size = 4;
    destination[0].one = 1;
    destination[0].conversionCount = 3;
    std::memcpy(destination[0].conversions, "\x01\x02\x03", 3);
    setReference(destination[0].address, 0x30);
    destination[1].size = 4;
    destination[1].one = 1;
    setReference(destination[1].address, 0x40);
    job[1].destinationCount = 2;
    job[1].destinations = destinations;
    job[2].size = 8;
    setReference(job[2].address, 0x50, 2);
    const WORD count = 3;
    std::memcpy(fixture.project.bytes() + 601, &count, 2);
    std::memcpy(fixture.project.bytes() + 603, &jobs, 4);

    const auto image = encode();
    const DWORD element = DirectorySlot(image, 21);
    ASSERT_NE(element, 0u);
    // The word at image offset 2 leads to a block whose byte 26 is the length of a controller
    // address in the image. The twelve bytes expected of job 0's read entry need 7 + a = 12, so a
    // is 5 here.
    const DWORD a = image[U16(image, 2) + 26];
    // The offsets of the jobs and of their entries all count from this base, the 0x8000-byte
    // stretch of the element.
    const DWORD page = element / 0x8000 * 0x8000;
    ASSERT_EQ(image[element + 4], 3);
    // Takes the position of a stored offset, not the offset itself, and gives the image position
    // it points at.
    const auto at = [&](DWORD offsetAt) { return page + U16(image, offsetAt); };
    const auto bytes = [&](DWORD from, DWORD count) {
        return std::vector<BYTE>(image.begin() + from, image.begin() + from + count);
    };
    // Job 0: its 8-byte head, then its read entry.
    const DWORD job0 = at(element + 5);
    EXPECT_EQ(job0, element + 5 + 2 * 3);
    // Mode 0x7E keeps bits 0-1 and becomes 2. Bytes 5 and 6 point at the read entry right behind
    // the head: with job0 at page + 0x100 the offset is 0x108, stored as 08 01. The last byte
    // counts the write entries.
    EXPECT_EQ(bytes(job0, 8), (std::vector<BYTE>{2, 0, 0, 0, 0x85, BYTE(job0 + 8 - page), BYTE((job0 + 8 - page) >> 8), 0}));
    // Size 6 at byte 3, the conversion count at byte 4, the two conversions, then the five address
    // bytes.
    std::vector<BYTE> read0 = {4, 1, 0, 6, 2, 7, 8, 0x10, 0x11, 0x12, 0x13, 0x14};
    EXPECT_EQ(bytes(job0 + 8, 7 + a), read0);
    // Job 1: two write-entry offsets, its read entry, then the write entries.
    const DWORD job1 = at(element + 7);
    // Job 0 takes 8 head bytes, 5 fixed read bytes, 2 conversions and 5 address bytes, 20 in all.
    EXPECT_EQ(job1, job0 + 8 + 5 + 2 + a);
    EXPECT_EQ(image[job1 + 7], 2);
    const DWORD read1 = at(job1 + 5);
    // The two write-entry offsets sit between the head and the read entry and take 4 bytes.
    EXPECT_EQ(read1, job1 + 8 + 4);
    EXPECT_EQ(bytes(read1, 5), (std::vector<BYTE>{4, 1, 0, 2, 0}));
    const DWORD write0 = at(job1 + 8), write1 = at(job1 + 10);
    EXPECT_EQ(write0, read1 + 5 + a);
    // A write entry has one byte more than a read entry: the field named one stands between the
    // size and the conversion count.
    EXPECT_EQ(bytes(write0, 9), (std::vector<BYTE>{4, 1, 0, 4, 1, 3, 1, 2, 3}));
    // The first write entry is 6 + 3 + 5 = 14 bytes long. The second has no conversions and takes
    // 11, after which job 2 begins.
    EXPECT_EQ(write1, write0 + 6 + 3 + a);
    // Job 2: no size class, so the kind byte is the conversion's scratch byte marked.
    const DWORD job2 = at(element + 9);
    EXPECT_EQ(job2, write1 + 6 + a);
    // Byte 3 is where the other read entries hold their size. Job 2 was given size 8, but that
    // number does not reach the image, so the upload has nothing to restore it from.
    EXPECT_EQ(image[at(job2 + 5) + 3], 0x91);

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    WORD back = 0;
    VADDR table = 0;
    std::memcpy(&back, p + 601, 2);
    std::memcpy(&table, p + 603, 4);
    // Checked before the table is read, because the next lines take three records for granted.
    ASSERT_EQ(back, 3);
    const auto* got = reinterpret_cast<const sTFRJOB*>(win32::resolve(table, 3 * sizeof(sTFRJOB)).data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got[0].mode, 2);
    EXPECT_EQ(got[0].cycleTime, 0x85);
    EXPECT_EQ(got[0].size, 6);
    EXPECT_EQ(got[0].conversionCount, 2);
    EXPECT_EQ(got[0].conversions[1], 8);
    // Six bytes are compared: the five of the generic address and the data type.
    EXPECT_EQ(std::vector<BYTE>(got[0].address, got[0].address + 6), std::vector<BYTE>(job[0].address, job[0].address + 6));
    EXPECT_EQ(got[0].destinationCount, 0);
    EXPECT_EQ(got[1].size, 2);
    // The count guards the read of two write entries behind the returned block address.
    ASSERT_EQ(got[1].destinationCount, 2);
    const auto* d = reinterpret_cast<const sTFRDEST*>(win32::resolve(got[1].destinations, 2 * sizeof(sTFRDEST)).data());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d[0].size, 4);
    EXPECT_EQ(d[0].one, 1);
    EXPECT_EQ(d[0].conversionCount, 3);
    EXPECT_EQ(d[0].conversions[2], 3);
    EXPECT_EQ(std::vector<BYTE>(d[1].address, d[1].address + 6), std::vector<BYTE>(destination[1].address, destination[1].address + 6));
    EXPECT_EQ(got[2].size, 0);  // no size class: the kind does not come back
    GlobalUnlock(decoded);

    // Damaged offsets: a job whose read entry lies outside the image ends the element.
    auto damaged = image;
    // Makes job 1's read offset 0x7FFF, far behind the end of this small image.
    damaged[job1 + 5] = 0xFF;
    damaged[job1 + 6] = 0x7F;
    // The changed bytes need a new sum, so that the upload gets as far as the bad offset.
    Resum(damaged);
    const HGLOBAL partial = fixture.upload(damaged);
    ASSERT_NE(partial, 0u);
    std::memcpy(&back, static_cast<BYTE*>(GlobalLock(partial)) + 601, 2);
    // Job 0 was read before the damage and stays. Job 2 is lost too, although its own bytes are
    // intact, because reading stops at job 1.
    EXPECT_EQ(back, 1);
    GlobalUnlock(partial);
    GlobalFree(partial);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, ExtraAreaRecordComesBack) {
    const VADDR record = fixture.project.keep(108);
    BYTE* r = win32::resolve(record, 108).data();
    std::memcpy(r, "MBOX", 4);
    r[4] = 3;   // read mode
    r[6] = 20;  // cycle
    setReference(r + 8, 0x60);
    std::memcpy(fixture.project.bytes() + 466, &record, 4);
    EXPECT_EQ(DirectorySlot(encode(), 18), 0u);  // the area is off
    // The record is already attached at 466, so this byte alone makes the element appear.
    fixture.project.bytes()[464] = 1;
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 18);
    ASSERT_NE(element, 0u);
    const DWORD a = image[U16(image, 2) + 26];
    // Three zero bytes, read mode 3, cycle 20 and the descriptor 4, 1 make 7 bytes; the address
    // follows.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 7 + a),
              (std::vector<BYTE>{0, 0, 0, 3, 20, 4, 1, 0x60, 0x61, 0x62, 0x63, 0x64}));

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(p[464], 1);
    VADDR back = 0;
    std::memcpy(&back, p + 466, 4);
    const BYTE* got = win32::resolve(back, 108).data();
    ASSERT_NE(got, nullptr);
    // These letters are not among the element bytes checked above, so the upload has to put them
    // into the record itself.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got), 4), "MBOX");
    EXPECT_EQ(got[4], 3);
    EXPECT_EQ(got[6], 20);
    // The record planted at the start is still in the fixture's project and serves as the expected
    // value.
    EXPECT_EQ(std::vector<BYTE>(got + 8, got + 14), std::vector<BYTE>(r + 8, r + 14));
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// Reads a string by its number and passes FALSE, where the TestProject destructor passes TRUE to
// drop the title. The zeroed buffer gives an empty text when nothing is copied.
std::string stringText(sPROJECT* project, WORD number) {
    char buffer[256] = {};
    RemoveString(number, project, buffer, sizeof buffer, FALSE);
    return buffer;
}

TEST_F(ControllerTablesTest, TagListComesBack) {
    const VADDR records = fixture.project.keep(3 * sizeof(sTAGREC));
    auto* tag = reinterpret_cast<sTAGREC*>(win32::resolve(records, 3 * sizeof(sTAGREC)).data());
    // The ids have gaps so that renumbering shows, and the parents form a chain: Valve under Pump
    // under Plant.
    const struct {
        WORD id, parent;
        const char* name;
        BYTE flags, seed;
    } tags[] = {{10, 0, "Plant", kTagIsFolder, 0x10}, {20, 10, "Pump", 0, 0x20}, {30, 20, "Valve", 0x02, 0x30}};
    for (int i = 0; i < 3; ++i) {
        tag[i].id = tags[i].id;
        tag[i].parentId = tags[i].parent;
        // A record holds a string number, not the text, so the name must be entered in the
        // project's strings first.
        tag[i].nameText = fixture.string(tags[i].name);
        tag[i].flags = tags[i].flags;
        setReference(reinterpret_cast<BYTE*>(&tag[i].address), tags[i].seed);
    }
    BYTE* p = fixture.project.bytes();
    const WORD count = 3, text = fixture.string("Tags");
    const DWORD value = 0x01020304, word = 0x0A0B0C0D;
    std::memcpy(p + 802, &count, 2);
    std::memcpy(p + 804, &value, 4);
    std::memcpy(p + 808, &text, 2);
    // Three bits are set here, and the upload below is expected to give back 3: the third bit does
    // not travel.
    p[810] = 0x07;
    std::memcpy(p + 811, &word, 4);
    std::memcpy(p + 818, &records, 4);

    fixture.callbacks.optionFlagsA |= kOptionOmitTagList;
    EXPECT_EQ(DirectorySlot(encode(), 57), 0u);
    // Clears this one option and leaves the others. The cast is there because ~ works on an int,
    // which is wider than the flag byte.
    fixture.callbacks.optionFlagsA &= static_cast<BYTE>(~kOptionOmitTagList);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 57);
    ASSERT_NE(element, 0u);
    const DWORD a = image[U16(image, 2) + 26];
    EXPECT_EQ(image[element + 9], 3);
    EXPECT_EQ(U16(image, element + 10), 3);
    // Entries start at byte 19 and take 12 + a bytes, so with a = 5 the second one begins at
    // element + 36.
    const DWORD second = element + 19 + 12 + a;
    // Entry number 2, its parent at position 1, no folder bit, descriptor and address.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + second + 2, image.begin() + second + 7), (std::vector<BYTE>{2, 0, 1, 0, 0}));
    EXPECT_EQ(std::vector<BYTE>(image.begin() + second + 10, image.begin() + second + 17),
              (std::vector<BYTE>{4, 1, 0x20, 0x21, 0x22, 0x23, 0x24}));
    // Bytes 7 to 9 of the entry point at the name, which is stored as a length byte, 4 for Pump,
    // followed by the text.
    const DWORD name = FarPtr(image, second + 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + name + 1), image[name]), "Pump");

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    auto* project = static_cast<sPROJECT*>(GlobalLock(decoded));
    const BYTE* d = reinterpret_cast<const BYTE*>(project);
    WORD back = 0, backText = 0;
    DWORD backValue = 0, backWord = 0;
    VADDR backRecords = 0;
    std::memcpy(&back, d + 802, 2);
    std::memcpy(&backValue, d + 804, 4);
    std::memcpy(&backText, d + 808, 2);
    std::memcpy(&backWord, d + 811, 4);
    std::memcpy(&backRecords, d + 818, 4);
    // Guards the loop below, which reads three records.
    ASSERT_EQ(back, 3);
    EXPECT_EQ(backValue, value);
    EXPECT_EQ(backWord, word);
    EXPECT_EQ(d[810], 3);  // both flag bits
    EXPECT_EQ(stringText(project, backText), "Tags");
    const auto* got = reinterpret_cast<const sTAGREC*>(win32::resolve(backRecords, 3 * sizeof(sTAGREC)).data());
    ASSERT_NE(got, nullptr);
    // The tags come back numbered by position, their parents with them.
    for (WORD i = 0; i < 3; ++i) {
        // Ids 10, 20, 30 become 1, 2, 3 and parents 0, 10, 20 become 0, 1, 2, so the chain still
        // holds.
        EXPECT_EQ(int{got[i].id}, i + 1) << i;
        EXPECT_EQ(int{got[i].parentId}, i) << i;
        EXPECT_EQ(stringText(project, got[i].nameText), tags[i].name) << i;
        // Valve goes in with flag 0x02; the mask says that the folder bit is the one to expect
        // back.
        EXPECT_EQ(int{got[i].flags}, tags[i].flags & kTagIsFolder) << i;
        const BYTE* address = reinterpret_cast<const BYTE*>(&got[i].address);
        EXPECT_EQ(address[0], tags[i].seed) << i;
        EXPECT_EQ(address[4], tags[i].seed + 4) << i;
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// Copies the text with its end zero into a block the project keeps, so the caller frees nothing.
VADDR keepText(TestProject& project, const std::string& text) {
    const VADDR block = project.keep(text.size() + 1);
    std::memcpy(win32::resolve(block).data(), text.c_str(), text.size() + 1);
    return block;
}

std::string zeroEnded(VADDR block) {
    const auto bytes = win32::resolve(block);
    return bytes.empty() ? "<none>" : std::string(reinterpret_cast<const char*>(bytes.data()));
}

// The tag database binding at root offset 983: a 22-byte head, 12-byte node
// names and 15-byte tags with their 32-byte address blocks.
TEST_F(ControllerTablesTest, NamedListsComeBack) {
    TestProject& project = fixture.project;
    const VADDR block = project.keep(22), nodes = project.keep(24), tags = project.keep(30);
    BYTE* b = win32::resolve(block, 22).data();
    BYTE* n = win32::resolve(nodes, 24).data();
    BYTE* t = win32::resolve(tags, 30).data();
    // Bytewise copies, since many of these fields are not aligned: the second tag starts at byte
    // 15 of its block.
    const auto put16 = [](BYTE* at, WORD v) { std::memcpy(at, &v, 2); };
    const auto put32 = [](BYTE* at, DWORD v) { std::memcpy(at, &v, 4); };
    put16(b, 7);
    // The tag count comes before the node count, and below the tag block's address before the node
    // block's.
    put16(b + 2, 2);
    put16(b + 4, 2);
    put32(b + 6, tags);
    put32(b + 10, nodes);
    put32(b + 14, keepText(project, "plant.db"));
    const char* nodeNames[] = {"Press", "Oven"};
    for (int i = 0; i < 2; ++i) {
        // The two words of a node differ, 14 and 0 for the first and 15 and 1 for the second, so a
        // swap would show.
        put16(n + 12 * i, static_cast<WORD>(14 + i));
        put16(n + 12 * i + 2, static_cast<WORD>(i));
        put32(n + 12 * i + 4, keepText(project, nodeNames[i]));
    }
    const char* tagNames[] = {"Temp", "Speed"};
    for (int i = 0; i < 2; ++i) {
        const VADDR address = project.keep(32);
        // The 32 bytes hang on the tag by address; seeds 0x70 and 0x80 tell the two apart.
        setReference(win32::resolve(address, 32).data(), static_cast<BYTE>(0x70 + 0x10 * i));
        put32(t + 15 * i, keepText(project, tagNames[i]));
        put32(t + 15 * i + 4, address);
        put16(t + 15 * i + 8, static_cast<WORD>(3 + i));
    }
    std::memcpy(project.bytes() + 983, &block, 4);

    EXPECT_EQ(DirectorySlot(encode(), 132), 0u);  // only when asked
    fixture.callbacks.optionFlagsA |= kOptionNamedLists;
    const auto image = encode();
    const DWORD named = DirectorySlot(image, 132), addresses = DirectorySlot(image, 135);
    ASSERT_NE(named, 0u);
    ASSERT_NE(addresses, 0u);
    const DWORD a = image[U16(image, 2) + 26];
    const auto bytes = [&](DWORD from, DWORD count) {
        return std::vector<BYTE>(image.begin() + from, image.begin() + from + count);
    };
    EXPECT_EQ(bytes(named, 4), (std::vector<BYTE>{7, 0, 2, 0}));
    // The pointer leads to the first letter, not to the length byte in front of it at byte 7.
    EXPECT_EQ(FarPtr(image, named + 4), named + 8);
    EXPECT_EQ(bytes(named + 7, 9), (std::vector<BYTE>{8, 'p', 'l', 'a', 'n', 't', '.', 'd', 'b'}));
    // The path's eight letters fill bytes 8 to 15, so the nodes start at 16. Bytes 2 to 5 of the
    // entry are the node's own words 14 and 0, and the name follows its length byte.
    EXPECT_EQ(bytes(named + 16, 14), (std::vector<BYTE>{9, 0, 14, 0, 0, 0, 1, 0, 5, 'P', 'r', 'e', 's', 's'}));
    EXPECT_EQ(bytes(addresses, 4), (std::vector<BYTE>{7, 0, 2, 0}));
    const DWORD first = addresses + 4;
    // Bytes 2 and 3 carry the tag's word 3, bytes 4 and 5 the entry's number counted from 1, and
    // bytes 6 and 7 the descriptor.
    EXPECT_EQ(bytes(first, 8), (std::vector<BYTE>{12, 0, 3, 0, 1, 0, 4, 1}));
    // With a = 5 the length byte lies at 17 and the name starts at 18, again behind its length.
    EXPECT_EQ(FarPtr(image, first + 8), first + 13 + a);
    EXPECT_EQ(image[first + 11], 0x70);
    EXPECT_EQ(bytes(first + 12 + a, 5), (std::vector<BYTE>{4, 'T', 'e', 'm', 'p'}));
    // The first entry ends with the four letters of Temp, 17 + a bytes after its start. A longer
    // name would move the second entry.
    EXPECT_EQ(U16(image, first + 17 + a + 4), 2);  // the second entry's number

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    VADDR back = 0;
    std::memcpy(&back, p + 983, 4);
    const BYTE* got = win32::resolve(back, 22).data();
    ASSERT_NE(got, nullptr);
    WORD word = 0, tagCount = 0, nodeCount = 0;
    VADDR gotTags = 0, gotNodes = 0, path = 0;
    std::memcpy(&word, got, 2);
    std::memcpy(&tagCount, got + 2, 2);
    std::memcpy(&nodeCount, got + 4, 2);
    std::memcpy(&gotTags, got + 6, 4);
    std::memcpy(&gotNodes, got + 10, 4);
    std::memcpy(&path, got + 14, 4);
    EXPECT_EQ(word, 7);
    EXPECT_EQ(zeroEnded(path), "plant.db");
    ASSERT_EQ(nodeCount, 2);
    ASSERT_EQ(tagCount, 2);
    const BYTE* gn = win32::resolve(gotNodes, 24).data();
    const BYTE* gt = win32::resolve(gotTags, 30).data();
    ASSERT_NE(gn, nullptr);
    ASSERT_NE(gt, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The nodes' two words are compared as raw bytes with the planted ones. The name addresses
        // differ between the projects, so names are compared as text.
        EXPECT_EQ(std::vector<BYTE>(gn + 12 * i, gn + 12 * i + 4), std::vector<BYTE>(n + 12 * i, n + 12 * i + 4)) << i;
        VADDR name = 0, address = 0;
        std::memcpy(&name, gn + 12 * i + 4, 4);
        EXPECT_EQ(zeroEnded(name), nodeNames[i]);
        std::memcpy(&name, gt + 15 * i, 4);
        std::memcpy(&address, gt + 15 * i + 4, 4);
        EXPECT_EQ(zeroEnded(name), tagNames[i]);
        EXPECT_EQ(gt[15 * i + 8], 3 + i);
        const BYTE* ga = win32::resolve(address, 32).data();
        ASSERT_NE(ga, nullptr);
        EXPECT_EQ(ga[0], 0x70 + 0x10 * i);
        EXPECT_EQ(ga[5], 4);
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);

    // Without the named list the address list has no block to fill.
    auto alone = image;
    // Zeroes the first directory byte of the named list. The address list keeps its own entry, so
    // the upload still meets it.
    alone[FarPtr(image, 25) + 132] = 0;
    Resum(alone);
    const HGLOBAL skipped = fixture.upload(alone);
    ASSERT_NE(skipped, 0u);
    std::memcpy(&back, static_cast<BYTE*>(GlobalLock(skipped)) + 983, 4);
    // The upload succeeds without the list, and the root keeps no block address.
    EXPECT_EQ(back, 0u);
    GlobalUnlock(skipped);
    GlobalFree(skipped);
}

// The double-protocol record at root offset 942: flag, value, second switch,
// values 2 and 3.
TEST_F(ControllerTablesTest, DoubleProtocolValuesComeBack) {
    BYTE* p = fixture.project.bytes();
    const DWORD values[3] = {0x0A000001, 0x0A0000FE, 0xFFFFFF00};
    // The values lie at 943, 948 and 952. The second switch at 947 stands between the first two,
    // so they cannot be copied as one block.
    std::memcpy(p + 943, &values[0], 4);
    std::memcpy(p + 948, &values[1], 4);
    std::memcpy(p + 952, &values[2], 4);
    EXPECT_EQ(DirectorySlot(encode(), 117), 0u);  // the flag is clear
    p[942] = 1;
    auto image = encode();
    DWORD element = DirectorySlot(image, 117);
    ASSERT_NE(element, 0u);
    // The leading 1 is the low byte of 0x0A000001, not the flag. Values 2 and 3 are already set in
    // the project, and the zeros show that they stay out while byte 947 is 0.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 17),
              (std::vector<BYTE>{1, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    p[947] = 1;
    image = encode();
    // The image was made anew, so the element's position has to be looked up again.
    element = DirectorySlot(image, 117);
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 12),
              (std::vector<BYTE>{1, 0, 0, 10, 0xFE, 0, 0, 10, 0, 0xFF, 0xFF, 0xFF}));

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* d = static_cast<BYTE*>(GlobalLock(decoded));
    // Fourteen bytes from 942 cover both switches and the three values, so the upload must set the
    // switches again as well.
    EXPECT_EQ(std::vector<BYTE>(d + 942, d + 956), std::vector<BYTE>(p + 942, p + 956));
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// The plug-in extension record at root offsets 613 and 615: two groups (3
// items and none), two reference pairs and one slot, through a plug-in with
// the extension query (group 0 reserves its first slots).
TEST_F(ControllerTablesTest, ExtensionBlockBothWays) {
    // A 208-byte head, then for each group a 12-byte head and its 66-byte items: 208 + 12 + 198 +
    // 12 = 430. Group 1 starts at 418.
    const DWORD size = 208 + 12 + 3 * 66 + 12;
    const VADDR block = fixture.project.keep(size);
    BYTE* r = win32::resolve(block, size).data();
    const auto put16 = [](BYTE* at, WORD v) { std::memcpy(at, &v, 2); };
    // The first byte, 0xD0, is 208, the offset at which the groups begin.
    std::memcpy(r, "\xD0\0\0\0ENGH", 8);
    put16(r + 72, 2);
    put16(r + 74, 2);  // K
    r[76] = 0x5A;
    // The words run from 0x101 to 0x108. Their nonzero high bytes show further down that the image
    // takes the low bytes only.
    for (int v = 0; v < 8; ++v) put16(r + 80 + 2 * v, static_cast<WORD>(0x100 + v + 1));
    put16(r + 208, 3);
    BYTE* item = r + 220;
    // Bit 0x02 gives an item a reference pair and bit 0x04 a slot: item 0 has a pair, item 1 a
    // slot, item 2 both.
    const WORD flags[3] = {0x03, 0x05, 0x07};
    for (int k = 0; k < 3; ++k) {
        BYTE* it = item + 66 * k;
        put16(it, flags[k]);
        // Item 0's A is a word, type 2. The other two have type 0 and name a bit, which for item 2
        // is 3 + 2 = 5.
        setReference(it + 34, static_cast<BYTE>(0x10 * (k + 1)), k == 0 ? 2 : 0);  // A
        it[34 + 6] = static_cast<BYTE>(3 + k);                                    // its bit
        setReference(it + 2, 0x44, 2);                                            // B: group 0, slot k
        // Replaces two of the seeded bytes with the group and the slot; 0x47 and 0x48 remain
        // behind them and show up in the pair.
        it[2 + 1] = 0;
        it[2 + 2] = static_cast<BYTE>(k);
        it[2 + 6] = 0;
    }
    put16(r + 220 + 3 * 66, 0);  // group 1: no items
    std::memcpy(fixture.project.bytes() + 615, &block, 4);
    fixture.project.bytes()[613] = 1;

    EXPECT_EQ(DirectorySlot(encode(), 33), 0u);  // the plug-in has no extension query
    // The callbacks read the file name from static state, so this changes the plug-in for the
    // fixture's existing callbacks too.
    DriverCallbacks::reset("SaveGetFieldDriverExtension.dll");
    const auto image = encode();
    const DWORD s = DirectorySlot(image, 33);
    ASSERT_NE(s, 0u);
    const auto bytes = [&](DWORD from, DWORD count) {
        return std::vector<BYTE>(image.begin() + from, image.begin() + from + count);
    };
    EXPECT_EQ(bytes(s + 49, 9), (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8, 0x5A}));
    // Group table at 58 (10 bytes), count table at 68: P = 2, counts 3 and 0.
    EXPECT_EQ(bytes(s + 58, 6), (std::vector<BYTE>{0, 0, 0, 0, 68, 0}));
    // The 2 counts pairs, while the 3 counts the items of group 0, including item 1, which has no
    // pair.
    EXPECT_EQ(bytes(s + 68, 10), (std::vector<BYTE>{0, 0, 0, 0, 2, 0, 3, 0, 0, 0}));
    // Pair of item 0 (a word A) and of item 2 (a bit A).
    EXPECT_EQ(bytes(s + 78, 23), (std::vector<BYTE>{2, 0x10, 0x10, 0x11, 0x12, 0x13, 0x14, 0, 0, 0, 0, 0, 0x90,
                                                     0x44, 0, 0, 0x47, 0x48, 0, 0, 0, 0, 0}));
    // A pair takes 23 bytes, 13 for A and 10 for B, so the second starts at 78 + 23 = 101 and the
    // groups at 78 + 46 = 124.
    EXPECT_EQ(bytes(s + 101, 13), (std::vector<BYTE>{1, 5, 0x30, 0x31, 0x32, 0x33, 0x34, 0, 0, 0, 0, 0, 0x80}));
    // Group 0: K reserved slots, then the slot of item 2; group 1: none.
    EXPECT_EQ(U16(image, s + 64), 124);
    // The slot count of 3 is the K = 2 reserved slots and the one of item 2. Item 1 names slot 1,
    // which is below K, and so gets none of its own.
    EXPECT_EQ(bytes(s + 124, 6), (std::vector<BYTE>{0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(bytes(s + 130, 12), (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Slots are 12 bytes long, so the third is at 130 + 2 * 12 = 154. Its second byte is bit 5
    // with 0x80 added.
    EXPECT_EQ(bytes(s + 154, 7), (std::vector<BYTE>{1, 0x85, 0x30, 0x31, 0x32, 0x33, 0x34}));
    // 154 + 12 = 166 is where group 0 ends and group 1 begins.
    EXPECT_EQ(U16(image, s + 66), 166);
    EXPECT_EQ(bytes(s + 166, 6), (std::vector<BYTE>{0, 0, 0, 0, 0, 0}));
    // The size counts the four zero bytes and the sum byte; the sum is taken
    // before the size is written, as panels have always received it.
    EXPECT_EQ(U16(image, s + 4), 177);
    // Group 1 ends at 172 and four zero bytes follow, so the sum byte is at 176. The two size
    // bytes are added in the loop and must be taken out again.
    BYTE sum = 0;
    for (DWORD i = s; i < s + 176; ++i) sum = static_cast<BYTE>(sum + image[i]);
    sum = static_cast<BYTE>(sum - image[s + 4] - image[s + 5]);
    EXPECT_EQ(image[s + 176], sum);

    // Built by hand so that the upload uses the plug-in with the extension query. This resets the
    // load counts as well but names the same file, so the later encode still works with it.
    const auto upload = savegettest::uploadCallbacksFor("SaveGetFieldDriverExtension.dll");
    const HGLOBAL source = GlobalAlloc(GHND, image.size());
    std::memcpy(win32::resolve(source, image.size()).data(), image.data(), image.size());
    const HGLOBAL decoded = fixture.codec.getProject({source, 0, 0}, &upload, fixture.capability);
    // The image copy can go now; what is checked from here on is read from the decoded project.
    GlobalFree(source);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(p[613], 1);
    VADDR back = 0;
    std::memcpy(&back, p + 615, 4);
    const BYTE* got = win32::resolve(back, size).data();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got + 4), 4), "ENGH");
    EXPECT_EQ(U16(std::vector<BYTE>(got, got + 80), 72), 2);
    EXPECT_EQ(U16(std::vector<BYTE>(got, got + 80), 74), 8);  // the upload's K
    EXPECT_EQ(got[76], 0x5A);
    // The last word went in as 0x108 and comes back as 8; the first one's high byte, at 81, is 0
    // for the same reason.
    EXPECT_EQ(got[80 + 2 * 7], 8);
    EXPECT_EQ(got[81], 0);
    EXPECT_EQ(got[96], 0xFF);
    const BYTE* items = got + 220;
    // Item 0: its pair, A a word again; item 1 lay in the reserved slots;
    // item 2: its pair, A the bit.
    EXPECT_EQ(items[0], 0x03);
    EXPECT_EQ(std::vector<BYTE>(items + 34, items + 40), (std::vector<BYTE>{0x10, 0x11, 0x12, 0x13, 0x14, 2}));
    // Item 1 went down without a pair or a slot of its own, so the upload finds nothing to rebuild
    // it from.
    EXPECT_EQ(items[66], 0);
    // Went in as 0x07: the pair brings back the lower two bits, but the slot bit does not return.
    EXPECT_EQ(items[132], 0x03);
    EXPECT_EQ(std::vector<BYTE>(items + 132 + 34, items + 132 + 41), (std::vector<BYTE>{0x30, 0x31, 0x32, 0x33, 0x34, 0, 5}));
    EXPECT_EQ(std::vector<BYTE>(items + 132 + 2, items + 132 + 5), (std::vector<BYTE>{0x44, 0, 2}));
    GlobalUnlock(decoded);
    GlobalFree(decoded);

    // Without slot items a reserving group gets exactly its K reserved slots.
    put16(item + 66, 0x01);
    // Together with the line above this clears bit 0x04 in both slot items. Item 2 keeps its pair,
    // so the groups still start after two pairs.
    put16(item + 132, 0x03);
    const auto reserved = encode();
    const DWORD t = DirectorySlot(reserved, 33);
    const DWORD group0 = t + U16(reserved, t + 64);
    EXPECT_EQ(U16(reserved, group0 + 4), 2);
    // Group 0 is now a 6-byte head and two 12-byte slots, 30 bytes, and group 1 follows at once.
    EXPECT_EQ(U16(reserved, t + 66), group0 + 6 + 2 * 12 - t);
}

TEST_F(ControllerTablesTest, UploadProtectionOnlyWithAPassword) {
    BYTE* block = fixture.project.bytes() + 838;
    const BYTE word[4] = {1, 2, 3, 4};
    // The word is set while the password is still empty, so the missing element shows that the
    // word alone does not count.
    std::memcpy(block, word, 4);
    EXPECT_EQ(DirectorySlot(encode(), 87), 0u);  // empty password

    // Eight bytes are the seven letters and the end zero.
    std::memcpy(block + 4, "secret1", 8);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 87);
    ASSERT_NE(element, 0u);
    // Thirteen bytes are the four of the word and nine from the start of the password, copied to
    // the image unchanged.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 13),
              std::vector<BYTE>(block, block + 13));
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(std::vector<BYTE>(p + 838, p + 851), std::vector<BYTE>(block, block + 13));
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// Each entry carries exactly its m items, even when the editor's block of
// them holds more: two entries of one item each, the first in a block of two
// items' room whose second item is the editor's scratch (0x09).
TEST_F(ControllerTablesTest, StoredListsComeBackWithoutTheEditorsPointers) {
    // The two lists have the same shape and differ in root offset, directory slot and item size,
    // so one body checks both.
    struct Case {
        size_t pointerAt;
        DWORD slot;
        DWORD itemSize;
    } cases[] = {{975, 126, 10}, {979, 129, 6}};
    // Both lists depend on these option bits; the end of the test clears them and expects both
    // elements gone.
    fixture.callbacks.optionFlagsA = 0x80;
    fixture.callbacks.optionFlagsB = 0x01;
    const auto item = [](DWORD size, BYTE seed) {
        std::vector<BYTE> bytes(size);
        for (DWORD i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i);
        return bytes;
    };
    for (const Case& c : cases) {
        std::vector<BYTE> first = item(c.itemSize, 0x30);
        // Doubles the first block with 0x09 bytes. If the codec copied the whole block instead of
        // one item, they would stand where the second entry's item is expected.
        first.insert(first.end(), c.itemSize, 0x09);
        const std::vector<BYTE> second(c.itemSize, 0x02);
        const VADDR firstBlock = fixture.project.keep(first.size());
        std::memcpy(win32::resolve(firstBlock, first.size()).data(), first.data(), first.size());
        const VADDR secondBlock = fixture.project.keep(second.size());
        std::memcpy(win32::resolve(secondBlock, second.size()).data(), second.data(), second.size());
        // The pointer words hold the editor's values.
        const VADDR entries = fixture.project.keep(16);
        BYTE* e = win32::resolve(entries, 16).data();
        // An entry is two words, its own number and its item count, followed by the address of its
        // items. Both counts are 1.
        const WORD e0[2] = {7, 1}, e1[2] = {8, 1};
        std::memcpy(e, e0, 4);
        std::memcpy(e + 4, &firstBlock, 4);
        std::memcpy(e + 8, e1, 4);
        std::memcpy(e + 12, &secondBlock, 4);
        const VADDR head = fixture.project.keep(8);
        // The second word is the entry count; the address of the entries follows at byte 4.
        const WORD h[2] = {1, 2};
        std::memcpy(win32::resolve(head, 8).data(), h, 4);
        std::memcpy(win32::resolve(head, 8).data() + 4, &entries, 4);
        // Both lists are attached before the single encode below, so they are also tested side by
        // side in one image.
        std::memcpy(fixture.project.bytes() + c.pointerAt, &head, 4);
    }
    const auto image = encode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const DWORD element = DirectorySlot(image, c.slot);
        ASSERT_NE(element, 0u);
        // 8 + 8n + size x (m0 + m1) bytes, and nothing of the first block's scratch.
        std::vector<BYTE> expected = {1, 0, 2, 0, 0, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0, 8, 0, 1, 0, 0, 0, 0, 0};
        // With 10-byte items the element is 8 + 16 + 20 = 44 bytes, with 6-byte items 36. The
        // address fields in the first 24 bytes are expected as zeros.
        const std::vector<BYTE> firstItem = item(c.itemSize, 0x30);
        expected.insert(expected.end(), firstItem.begin(), firstItem.end());
        expected.insert(expected.end(), c.itemSize, 0x02);
        // Checked first, because the next line would otherwise build iterators behind the image's
        // end.
        ASSERT_LE(element + expected.size(), image.size());
        EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + expected.size()), expected);
    }
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        VADDR head = 0, entries = 0;
        std::memcpy(&head, p + c.pointerAt, 4);
        const BYTE* h = win32::resolve(head, 8).data();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h[0] | h[1] << 8, 1);
        EXPECT_EQ(h[2] | h[3] << 8, 2);
        std::memcpy(&entries, h + 4, 4);
        const BYTE* e = win32::resolve(entries, 16).data();
        ASSERT_NE(e, nullptr);
        // The items expected after the upload, without the scratch part of the first block.
        const std::vector<std::vector<BYTE>> items = {item(c.itemSize, 0x30), std::vector<BYTE>(c.itemSize, 0x02)};
        for (DWORD k = 0; k < 2; ++k) {
            EXPECT_EQ(e[8 * k], 7 + k);
            EXPECT_EQ(e[8 * k + 2] | e[8 * k + 3] << 8, 1);
            VADDR list = 0;
            // The addresses were zero in the image, so the upload must have made new blocks and
            // filled these in.
            std::memcpy(&list, e + 8 * k + 4, 4);
            const auto back = win32::resolve(list, c.itemSize);
            ASSERT_FALSE(back.empty()) << k;
            EXPECT_EQ(std::vector<BYTE>(back.begin(), back.begin() + c.itemSize), items[k]) << k;
        }
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);

    fixture.callbacks.optionFlagsA = 0;
    fixture.callbacks.optionFlagsB = 0;
    // The lists are still attached to the project; just the option bits have changed.
    const auto without = encode();
    EXPECT_EQ(DirectorySlot(without, 126), 0u);
    EXPECT_EQ(DirectorySlot(without, 129), 0u);
}

TEST_F(ControllerTablesTest, SetupExtensionListComesBack) {
    std::vector<BYTE> records(2 * 60);
    // Two 60-byte records filled with 0 to 119, so that every position has its own value.
    for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<BYTE>(i);
    const VADDR recordBlock = fixture.project.keep(records.size());
    std::memcpy(win32::resolve(recordBlock, records.size()).data(), records.data(), records.size());
    const VADDR head = fixture.project.keep(8);
    const WORD count = 2;
    std::memcpy(win32::resolve(head, 8).data(), &count, 2);
    std::memcpy(win32::resolve(head, 8).data() + 4, &recordBlock, 4);
    const VADDR extension = fixture.project.keep(420);
    // The records hang on a chain: setupBlock leads to a 420-byte extension, its byte 24 to the
    // head, and the head's byte 4 to the records.
    std::memcpy(win32::resolve(extension, 420).data() + 24, &head, 4);
    fixture.project.project().setupBlock = extension;

    const auto image = encode();
    const DWORD element = DirectorySlot(image, 147);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, element), 2);
    // The editor's own address of the records stays out of the image.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element + 4, image.begin() + element + 8), std::vector<BYTE>(4, 0));
    // In the image the records follow the 8-byte head directly and need no address.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element + 8, image.begin() + element + 8 + 120), records);

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const sPROJECT& p = *static_cast<sPROJECT*>(GlobalLock(decoded));
    VADDR backHead = 0, backRecords = 0;
    // The way back goes through the same chain in the new project, down to newly made blocks.
    std::memcpy(&backHead, win32::resolve(p.setupBlock, 420).data() + 24, 4);
    const BYTE* h = win32::resolve(backHead, 8).data();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h[0], 2);
    std::memcpy(&backRecords, h + 4, 4);
    const BYTE* r = win32::resolve(backRecords, 120).data();
    ASSERT_NE(r, nullptr);
    // Both records are compared as one run of 120 bytes, so a wrong step between them would show
    // too.
    EXPECT_EQ(std::vector<BYTE>(r, r + 120), records);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, StoredBlocksAndSetupWordComeBack) {
    EXPECT_EQ(DirectorySlot(encode(), 66), 0u);  // a setup word of 0 is not written
    const std::vector<BYTE> a = {1, 2, 3, 4, 5}, b = {9, 8, 7};
    const VADDR blockA = fixture.project.keep(a.size());
    std::memcpy(win32::resolve(blockA, a.size()).data(), a.data(), a.size());
    const VADDR bytesB = fixture.project.keep(b.size());
    std::memcpy(win32::resolve(bytesB, b.size()).data(), b.data(), b.size());
    // The second block is reached through a record of its length and address, while the first has
    // its length at 924 and its address at 967 in the root itself.
    const VADDR recordB = fixture.project.keep(8);
    // The lengths differ, 5 and 3, so that mixing up the two blocks would be noticed.
    const DWORD lengthA = 5, lengthB = 3;
    const WORD setupWord = 0x1234;
    std::memcpy(win32::resolve(recordB, 8).data(), &lengthB, 4);
    std::memcpy(win32::resolve(recordB, 8).data() + 4, &bytesB, 4);
    std::memcpy(fixture.project.bytes() + 924, &lengthA, 4);
    std::memcpy(fixture.project.bytes() + 967, &blockA, 4);
    std::memcpy(fixture.project.bytes() + 991, &recordB, 4);
    std::memcpy(fixture.project.bytes() + 423, &setupWord, 2);
    const auto image = encode();
    const DWORD word = DirectorySlot(image, 66);
    ASSERT_NE(word, 0u);
    // Four zero bytes come before the word, which is stored low byte first: 0x1234 as 34 12.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + word, image.begin() + word + 6), (std::vector<BYTE>{0, 0, 0, 0, 0x34, 0x12}));

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(p[423] | p[424] << 8, 0x1234);
    DWORD length = 0;
    VADDR back = 0;
    std::memcpy(&length, p + 924, 4);
    std::memcpy(&back, p + 967, 4);
    // The length is checked before that many bytes are read from the returned address.
    ASSERT_EQ(length, 5u);
    const auto backA = win32::resolve(back, 5);
    ASSERT_FALSE(backA.empty());
    EXPECT_EQ(std::vector<BYTE>(backA.begin(), backA.end()), a);
    // The variable is used again, now for the address of the second block's record.
    std::memcpy(&back, p + 991, 4);
    const BYTE* record = win32::resolve(back, 8).data();
    ASSERT_NE(record, nullptr);
    std::memcpy(&length, record, 4);
    // Replaces the record's address with that of the bytes; the record itself has been resolved
    // already and stays readable.
    std::memcpy(&back, record + 4, 4);
    ASSERT_EQ(length, 3u);
    const auto backB = win32::resolve(back, 3);
    ASSERT_FALSE(backB.empty());
    EXPECT_EQ(std::vector<BYTE>(backB.begin(), backB.end()), b);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
