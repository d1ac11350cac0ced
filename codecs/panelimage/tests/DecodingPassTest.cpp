// GetProject through the loaded codec: the checks of the frame, the plug-in
// binding, the defaults, and projects that the encoder wrote coming back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "UploadFields.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace savegettest {
namespace {

using saveget::readField;
using saveget::writeField;

// Both the encode and the decode helper use this plug-in unless a test names another one.
// loadByRequest below hands it out for protocol 30, the same protocol the failed load further down
// reports.
constexpr const char* kReferencePlugin = "P32MPLC014.dll";

// Recomputes the block sums of an image whose bytes a test changed.
void resum(std::vector<BYTE>& image) {
    // Bytes 34 to 36 say where the data ends and the sums begin, so a test that changes them must
    // do so before calling this. The sums cover the head too, since block 0 starts at byte 0.
    const DWORD end = (image[34] - 1) * 0x8000u + (image[35] | image[36] << 8);
    // Only whole blocks of 256 bytes have a sum. With an end of 0x350 the loop covers blocks 0 to
    // 2 and writes their sums at 0x350 to 0x352; the last 0x50 data bytes stay without one.
    for (DWORD block = 0; block < end / 256; ++block) {
        unsigned sum = 0;
        for (DWORD i = 0; i < 256; ++i) sum += image[block * 256 + i];
        // The cast keeps the low byte of the sum, so a block that adds up to 0x1234 is stored as
        // 0x34.
        image[end + block] = static_cast<BYTE>(sum);
    }
}

// Reads a three-byte pointer: a page counted from 1, then a little-endian offset, with 0x8000
// bytes to a page. The bytes 2, 0x10, 0 give 0x8010. Page 0 means no target, and the subtraction
// would wrap, so check the page byte first where an element may be absent.
DWORD farPtr(const std::vector<BYTE>& image, DWORD at) {
    return (image[at] - 1) * 0x8000u + (image[at + 1] | image[at + 2] << 8);
}

// A decoded project, locked while the test reads it.
class Decoded {
public:
    // Takes over the handle, so one handle must go to one Decoded only. A null handle is accepted
    // and stands for a refused image, which the tests query through the bool conversion.
    explicit Decoded(HGLOBAL handle) : handle_(handle) {
        if (handle_) GlobalLock(handle_);
    }
    // The lock from the constructor is given back before the block is freed. Vectors returned by
    // block() are copies and stay valid after this.
    ~Decoded() {
        if (!handle_) return;
        GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    explicit operator bool() const { return handle_ != 0; }
    sPROJECT& project() { return *win32::resolveAs<sPROJECT>(handle_); }
    BYTE* bytes() { return reinterpret_cast<BYTE*>(&project()); }
    BYTE byte(std::size_t at) { return bytes()[at]; }
    WORD word(std::size_t at) { return readField<WORD>(bytes(), at); }
    DWORD dword(std::size_t at) { return readField<DWORD>(bytes(), at); }
    // Copies exactly size bytes out of the project's memory. An address that does not resolve
    // gives an empty vector, which is why callers assert the size before they index into the
    // result.
    std::vector<BYTE> block(VADDR address, std::size_t size) {
        const auto span = win32::resolve(address, size);
        return span.empty() ? std::vector<BYTE>{} : std::vector<BYTE>(span.begin(), span.begin() + size);
    }
    // The zeroed buffer makes the result a terminated, empty string when nothing is written to it.
    // FALSE is passed here because the text is only read; TearDown passes TRUE to give its strings
    // back.
    std::string text(WORD number) {
        char buffer[512] = {};
        RemoveString(number, &project(), buffer, sizeof buffer, FALSE);
        return buffer;
    }

private:
    HGLOBAL handle_;
};

class DecodingPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion that fails here ends the test before its body runs, so no test calls
        // through a null function pointer.
        ASSERT_NE(codec.getProject, nullptr);
        project.setTitle("Line 3");
        project.addPanelInfo(2, 5, 0);
        project.project().targetSetup.projectMemory = 4;
    }
    void TearDown() override {
        // Gives back each string that text() entered, once per call, since text() records a number
        // every time it is used.
        for (WORD number : strings) RemoveString(number, &project.project(), nullptr, 0, TRUE);
    }
    // Saves the fixture's project as it stands at the moment of the call, so fields must be set
    // before it. The image is copied to a vector and its block freed; a save without an image
    // gives an empty vector.
    std::vector<BYTE> encode() {
        HGLOBAL image = 0;
        HGLOBAL defaults = 0;
        const SaveCallbacks callbacks = callbacksFor(kReferencePlugin);
        const LONG size = codec.saveProject(project.reference(), &image, &defaults, &callbacks, capability);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a vector.
        EXPECT_GT(size, 0);
        if (!image) return {};
        auto bytes = blockBytes(image);
        GlobalFree(image);
        return bytes;
    }
    // The image in a new movable block, decoded by handle.
    HGLOBAL decode(const std::vector<BYTE>& image, const std::string& plugin = kReferencePlugin) {
        const HGLOBAL block = GlobalAlloc(GHND, image.size());
        std::memcpy(win32::resolve(block, image.size()).data(), image.data(), image.size());
        const saveget::UploadCallbacks callbacks = uploadCallbacksFor(plugin);
        const HGLOBAL decoded = codec.getProject({block, 0, 0}, &callbacks, capability);
        // The lock count has to be read while the block still exists. Zero shows that the codec
        // undid each lock it took on the image, also when it refused the project.
        lockCountAfter = GlobalFlags(block) & GMEM_LOCKCOUNT;
        // The image is gone before the caller looks at the project, so whatever the tests read
        // afterwards has to live in memory of the project's own.
        GlobalFree(block);
        return decoded;
    }
    // Enters a string in the source project and remembers its number for TearDown. The number is
    // what the project fields store, not the characters.
    WORD text(const std::string& value) {
        const WORD number = CheckStringIn(value.c_str(), &project.project());
        strings.push_back(number);
        return number;
    }
    // Copies the bytes into memory obtained from the test project and returns the address to be
    // stored in a project field. The local vector can then change or go away without affecting the
    // project.
    VADDR block(const std::vector<BYTE>& bytes) {
        const VADDR at = project.keep(bytes.size());
        std::memcpy(win32::resolve(at, bytes.size()).data(), bytes.data(), bytes.size());
        return at;
    }
    // The slot is a byte offset into the directory, not an index: entries are three bytes long, so
    // slot 54 is entry 18. The result is the position of the entry's pointer; apply farPtr to it
    // once more to reach the element itself.
    DWORD directorySlot(const std::vector<BYTE>& image, DWORD slot) { return farPtr(image, 25) + slot; }

    Codec codec;
    TestProject project;
    std::vector<WORD> strings;
    BYTE capability[200] = {};
    UINT lockCountAfter = 0;
};

TEST_F(DecodingPassTest, AnEncodedProjectComesBack) {
    BYTE* p = project.bytes();
    // The values from here on differ from byte to byte, so a field that comes back shifted or
    // swapped fails the comparison below.
    std::memcpy(p + 2, "\x11\x22\x33\x44", 4);
    writeField<WORD>(p, 6, 0x1234);
    writeField<WORD>(p, 8, 0x5678);
    p[10] = 5;
    p[11] = 6;
    p[12] = 7;
    writeField<WORD>(p, saveget::project::kOptionWord3, 0x0102);
    std::memcpy(p + 418, "\x08\x09\x0A\x0B\x0C", 5);
    p[462] = 0x84;  // the alarm display option, in a project without alarms
    project.project().targetSetup.keysAreaCycle = 20;
    project.project().targetSetup.panelAreaCycle = 30;
    project.project().targetSetup.alarmAreaOff = 0xFFFF;
    project.project().targetSetup.extraArea1Cycle = 4;
    project.project().targetSetup.extraArea2Cycle = 6;

    // Two records of 20 bytes, with the text at 0, a single byte at 5 and words at 6 and 8. The
    // second record begins at byte 20, and only its text is filled.
    std::vector<BYTE> passwords(2 * 20);
    std::memcpy(passwords.data(), "1111", 4);
    passwords[5] = 0xC3;
    writeField<WORD>(passwords.data(), 6, 2);
    writeField<WORD>(passwords.data(), 8, 4);
    std::memcpy(passwords.data() + 20, "2222", 4);
    // The count and the address belong together: byte 427 says how many 20-byte records the
    // address at 428 leads to.
    p[427] = 2;
    writeField<VADDR>(p, 428, block(passwords));
    writeField<WORD>(p, 432, 45);
    p[434] = 1;

    p[525] = 3;
    p[526] = 2;
    writeField<VADDR>(p, 527, block({0xA1, 0xA2}));
    writeField<VADDR>(p, 531, block({0xB1}));

    writeField<WORD>(p, 492, 1);
    std::memcpy(p + 494, "SET-NAME", 8);
    writeField<WORD>(p, 503, 3);
    // The zero in the middle belongs to the data. The block is therefore compared as five bytes
    // further down and not as text, which would stop after the Z.
    writeField<VADDR>(p, 505, block({'Z', 0, 7, 8, 9}));

    std::vector<BYTE> textList(14);
    textList[0] = 4;
    textList[1] = 5;
    // The record holds a string number. The decoded project may number its strings differently, so
    // the check compares the text behind the number and never the number itself.
    writeField<WORD>(textList.data(), 2, text("Valve open"));
    writeField<WORD>(p, 551, 1);
    writeField<VADDR>(p, 553, block(textList));

    const BYTE modem[8] = {1, 0x80, 0x25, 2, 8, 1, 1, 0x10};
    std::memcpy(p + 865, modem, sizeof modem);
    const std::vector<std::string> modemTexts = {"ATDT", "+++", "ATH", "OK", "AT", "", "ATZ", "CONF", "AT&F"};
    // Nine string numbers in a row, from byte 874 to byte 890. The empty text is stored as number
    // 0 at byte 884 and has to read back as an empty string.
    for (int i = 0; i < 9; ++i) writeField<WORD>(p, 874 + 2 * i, modemTexts[i].empty() ? 0 : text(modemTexts[i]));

    // Three levels of addresses: the project leads to a head, the head to two 10-byte records, and
    // each record to its own list of words. Each level keeps its count at 4 and its address at 6,
    // so the second record's fields are at 14 and 16.
    std::vector<BYTE> groups(2 * 10);
    writeField<WORD>(groups.data(), 4, 3);
    writeField<VADDR>(groups.data(), 6, block({1, 0, 2, 0, 3, 0}));
    writeField<WORD>(groups.data(), 14, 1);
    writeField<VADDR>(groups.data(), 16, block({9, 0}));
    std::vector<BYTE> groupHead(10);
    writeField<WORD>(groupHead.data(), 4, 2);
    writeField<VADDR>(groupHead.data(), 6, block(groups));
    writeField<VADDR>(p, 934, block(groupHead));

    // Modules 0x21 and 0x23 of the panel model feed the input area, 0x23 the output area.
    const VADDR modules = block({0x21, 0, 4, 0, 0x22, 0, 0, 0, 0x23, 0, 2, 6});
    // The list names the modules 0x21 to 0x23 in the words at 2, 4 and 6, and its address at 18
    // leads to the module table. That table has 4 bytes a module: a number word, then one byte for
    // input and one for output, so 0x22 with two zeros feeds neither area.
    std::vector<BYTE> areaList(24);
    areaList[0] = 1;
    areaList[1] = 3;
    for (int i = 0; i < 3; ++i) writeField<WORD>(areaList.data(), 2 + 2 * i, static_cast<WORD>(0x21 + i));
    writeField<VADDR>(areaList.data(), 18, modules);
    writeField<WORD>(areaList.data(), 22, 3);
    writeField<VADDR>(p, 930, block(areaList));
    project.project().targetSetup.panelInputCycle = 5;
    project.project().targetSetup.panelOutputCycle = 7;

    const auto image = encode();
    MessageLog log;
    Decoded decoded(decode(image));
    ASSERT_TRUE(decoded);
    // An intact image of a project with a loadable plug-in must decode without a single message
    // box.
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_EQ(lockCountAfter, 0u);
    EXPECT_EQ(decoded.text(decoded.word(0)), "Line 3");

    const std::size_t settings[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 407, 408, 412, 413,
                                    418, 419, 420, 421, 422, 395, 396, 397, 398, 399, 400, 401, 402, 339, 373,
                                    462};
    // The expected bytes are taken from the source project rather than written out again, so a
    // changed setting above needs no change here. Byte 14 is left out of the list and has a fixed
    // expected value of its own.
    for (std::size_t at : settings) EXPECT_EQ(decoded.byte(at), p[at]) << "project byte " << at;
    EXPECT_EQ(decoded.byte(14), 2);

    ASSERT_EQ(decoded.byte(427), 2);
    const auto backPasswords = decoded.block(decoded.dword(428), 40);
    ASSERT_EQ(backPasswords.size(), 40u);
    // The first ten bytes show the whole layout of a record: the text with its zero, 0xC3 at 5,
    // then the words 2 and 4 in little-endian order.
    EXPECT_EQ(std::vector<BYTE>(backPasswords.begin(), backPasswords.begin() + 10),
              (std::vector<BYTE>{'1', '1', '1', '1', 0, 0xC3, 2, 0, 4, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(backPasswords.data() + 20), 4), "2222");
    EXPECT_EQ(decoded.word(432), 45);
    EXPECT_EQ(decoded.byte(434) & 1, 1);

    EXPECT_EQ(decoded.byte(525), 3);
    EXPECT_EQ(decoded.byte(526), 2);
    EXPECT_EQ(decoded.block(decoded.dword(527), 2), (std::vector<BYTE>{0xA1, 0xA2}));
    EXPECT_EQ(decoded.block(decoded.dword(531), 1), (std::vector<BYTE>{0xB1}));

    EXPECT_EQ(decoded.word(492), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.bytes() + 494), 8), "SET-NAME");
    EXPECT_EQ(decoded.word(503), 3);
    EXPECT_EQ(decoded.block(decoded.dword(505), 5), (std::vector<BYTE>{'Z', 0, 7, 8, 9}));

    ASSERT_EQ(decoded.word(551), 1);
    const auto backList = decoded.block(decoded.dword(553), 14);
    ASSERT_EQ(backList.size(), 14u);
    EXPECT_EQ(backList[0], 4);
    EXPECT_EQ(backList[1], 5);
    EXPECT_EQ(decoded.text(readField<WORD>(backList.data(), 2)), "Valve open");

    EXPECT_EQ(std::vector<BYTE>(decoded.bytes() + 865, decoded.bytes() + 873), std::vector<BYTE>(modem, modem + 8));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(decoded.text(decoded.word(874 + 2 * i)), modemTexts[i]) << i;

    const auto backHead = decoded.block(decoded.dword(934), 10);
    ASSERT_EQ(backHead.size(), 10u);
    ASSERT_EQ(readField<WORD>(backHead.data(), 4), 2);
    // The addresses read from the copies point into the decoded project's memory, so each level
    // can be followed only while that project is alive.
    const auto backGroups = decoded.block(readField<VADDR>(backHead.data(), 6), 20);
    ASSERT_EQ(backGroups.size(), 20u);
    EXPECT_EQ(readField<WORD>(backGroups.data(), 4), 3);
    EXPECT_EQ(decoded.block(readField<VADDR>(backGroups.data(), 6), 6), (std::vector<BYTE>{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(readField<WORD>(backGroups.data(), 14), 1);
    EXPECT_EQ(decoded.block(readField<VADDR>(backGroups.data(), 16), 2), (std::vector<BYTE>{9, 0}));

    const auto backAreas = decoded.block(decoded.dword(930), 24);
    ASSERT_EQ(backAreas.size(), 24u);
    // Only the first eight bytes are compared with the source. The address at 18 belongs to
    // another project and cannot be expected to match.
    EXPECT_EQ(std::vector<BYTE>(backAreas.begin(), backAreas.begin() + 8),
              std::vector<BYTE>(areaList.begin(), areaList.begin() + 8));
    // These two bytes are the panel input and output cycles, set to 5 and 7 above through the
    // named fields.
    EXPECT_EQ(decoded.byte(253), 5);
    EXPECT_EQ(decoded.byte(296), 7);

    const auto info = decoded.block(decoded.dword(963), 131);
    ASSERT_EQ(info.size(), 131u);
    // The first double word of the panel information is its own length. Bytes 6 and 7 are the 2
    // and the 5 that SetUp passed to addPanelInfo.
    EXPECT_EQ(readField<DWORD>(info.data(), 0), 131u);
    EXPECT_EQ(info[6], 2);
    EXPECT_EQ(info[7], 5);

    // The setup extension: its identifier, its marker and the image's editor version.
    const auto extension = decoded.block(decoded.dword(995), 420);
    ASSERT_EQ(extension.size(), 420u);
    const BYTE id[16] = {0x2F, 0x88, 0x77, 0x47, 0xD5, 0x6F, 0xF8, 0x48, 0xA3, 0x66, 0x2F, 0x78, 0x3D, 0x42, 0x4D, 0xDF};
    EXPECT_EQ(std::memcmp(extension.data(), id, 16), 0);
    EXPECT_EQ(readField<DWORD>(extension.data(), 16), 24u);
    EXPECT_EQ(std::memcmp(extension.data() + 36, image.data() + 8, 4), 0);
    // The address at 40 must lead to a real block: an address that does not resolve would give an
    // empty vector, which is not equal to eight zeros.
    EXPECT_EQ(decoded.block(readField<VADDR>(extension.data(), 40), 8), std::vector<BYTE>(8, 0));
    // This test stores no second protocol, yet the decoded project still has the 80-byte record
    // for one, with 1 at byte 10. SecondProtocolComesBack covers a record that was filled in.
    const auto second = decoded.block(decoded.dword(971), 80);
    ASSERT_EQ(second.size(), 80u);
    EXPECT_EQ(second[10], 1);
    EXPECT_EQ(decoded.byte(855), 1);
    EXPECT_EQ(DriverCallbacks::loads, 1);
    EXPECT_EQ(DriverCallbacks::releases, 1);
}

// Every node is served by the main plug-in, the reference one.
HMODULE loadReferenceForNode(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE main) { return main; }

TEST_F(DecodingPassTest, NetworkNodeTableComesBack) {
    BYTE* p = project.bytes();
    project.project().targetSetup.networkKind = 1;
    project.project().targetSetup.networkNode = 1;
    p[saveget::project::kNetworkMode] = 1;
    std::vector<BYTE> nodes(2 * 64);
    for (int i = 0; i < 2; ++i) {
        BYTE* node = nodes.data() + 64 * i;
        // Word 34 is the node number, counted from 1. The other values differ between the two
        // nodes where possible, so mixed-up records are noticed.
        writeField<WORD>(node, 34, static_cast<WORD>(1 + i));
        node[45] = static_cast<BYTE>(0x40 + i);
        writeField<WORD>(node, 46, static_cast<WORD>(0x1111 * (i + 1)));
        writeField<WORD>(node, 48, 0x0203);
        node[52] = 30;
        node[53] = 3;
        node[54] = 4;
        node[55] = 5;
        node[56] = 6;
    }
    nodes[62] = 0x05;  // node 1 asks for sub-addresses 0 and 2
    // Node 2 has two further parameter sets.
    const HGLOBAL sets = GlobalAlloc(GHND, 2 * 64);
    // The word at 38 and the handle at 40 describe the further sets, 2 of 64 bytes each. The
    // project's own record at 630 uses the same places for its nodes, with a count of 2 and the
    // address of the table.
    writeField<WORD>(nodes.data() + 64, 38, 2);
    writeField<DWORD>(nodes.data() + 64, 40, sets);
    nodes[64 + 44] = 0x01;
    writeField<WORD>(p, 630 + 38, 2);
    writeField<VADDR>(p, 630 + 40, block(nodes));
    p[630 + 44] = 1;

    SaveCallbacks save = callbacksFor(kReferencePlugin);
    save.loadDriverByProtocol = &loadReferenceForNode;
    HGLOBAL encoded = 0;
    HGLOBAL defaults = 0;
    ASSERT_GT(codec.saveProject(project.reference(), &encoded, &defaults, &save, capability), 0);
    const auto image = blockBytes(encoded);
    GlobalFree(encoded);
    // The sets had to exist until the save was done. They are freed before decoding, so the ones
    // found later were made by the decoder.
    GlobalFree(sets);
    // loadReferenceForNode returns the main module without counting a load. Releasing that module
    // again for a node would therefore upset the balance.
    EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads);

    const DWORD table = farPtr(image, directorySlot(image, 0));
    ASSERT_EQ(readField<WORD>(image.data(), table + 30), 4);  // two nodes, two sub-addresses
    EXPECT_EQ(image[table + 5], 0x40);                        // byte 45 of the own node
    // The two nodes come first, then the sub-addresses of node 1. Such a word is 0x8000 plus the
    // sub-address in the high byte plus the node: sub-address 2 of node 1 gives 0x8000 + 0x0200 +
    // 1 = 0x8201.
    const WORD expected[4] = {1, 2, 0x8001, 0x8201};
    for (int i = 0; i < 4; ++i) {
        // The table head takes 32 bytes and each record 31, so the records start at 32, 63, 94 and
        // 125 from the table.
        const DWORD record = table + 32 + 31 * i;
        EXPECT_EQ(image[record], 1) << i;
        EXPECT_EQ(readField<WORD>(image.data(), record + 1), expected[i]) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + record + 20), 2), "VP") << i;
        EXPECT_NE(image[record + 28], 0) << i;  // the parameter sets
    }

    Decoded decoded(decode(image));
    ASSERT_TRUE(decoded);
    // The sub-address records mark their node instead of adding one.
    ASSERT_EQ(decoded.word(630 + 38), 2);
    EXPECT_EQ(decoded.byte(630 + 44) & 1, 1);
    const auto back = decoded.block(decoded.dword(630 + 40), 128);
    ASSERT_EQ(back.size(), 128u);
    for (int i = 0; i < 2; ++i) {
        const BYTE* node = back.data() + 64 * i;
        const BYTE* original = nodes.data() + 64 * i;
        EXPECT_EQ(readField<WORD>(node, 34), 1 + i);
        // Only fields that hold plain values are compared. The count, the address and the flag at
        // 38 to 44 are checked on their own below, because addresses differ between projects.
        for (std::size_t at : {45u, 46u, 47u, 48u, 49u, 52u, 53u, 54u, 55u, 56u})
            EXPECT_EQ(node[at], original[at]) << "node " << i << " byte " << at;
    }
    // The mask is rebuilt from the records 0x8001 and 0x8201: sub-address 0 sets bit 0 and
    // sub-address 2 sets bit 2, which makes 0x05.
    EXPECT_EQ(back[62], 0x05);
    EXPECT_EQ(back[64 + 44] & 1, 1);
    ASSERT_EQ(readField<WORD>(back.data() + 64, 38), 2);
    const HGLOBAL backSets = readField<DWORD>(back.data() + 64, 40);
    // Two sets of 64 bytes. Node 1 had none, and its count must still be 0 afterwards, so the sets
    // have not moved to the wrong node.
    EXPECT_EQ(GlobalSize(backSets), 128u);
    EXPECT_EQ(readField<WORD>(back.data(), 38), 0);
    EXPECT_EQ(decoded.byte(saveget::project::kNetworkMode), 1);
    // The main protocol setup is the own node's entry of the folder.
    EXPECT_EQ(decoded.word(409), 1);
    // The main setup begins at byte 17 and has the layout of a node record here, so 17 + 34 is the
    // node number and 17 + 45 the byte that was 0x40 for node 1.
    EXPECT_EQ(readField<WORD>(decoded.bytes() + 17, 34), 1);
    EXPECT_EQ(decoded.byte(17 + 45), 0x40);
}

// The plug-in file of a protocol: the reference plug-in for 30, a second one else.
std::string secondPluginFile;
HMODULE loadByRequest(DWORD, DriverRequest* request) {
    // A test must set secondPluginFile before the codec runs, as the name is read at the moment of
    // the request. Only a successful load is counted, so a failed one needs no matching release.
    const HMODULE module = LoadLibrary(request->protocol == 30 ? kReferencePlugin : secondPluginFile.c_str());
    if (module) ++DriverCallbacks::loads;
    return module;
}

TEST_F(DecodingPassTest, SecondProtocolComesBack) {
    struct Case {
        const char* plugin;
        WORD protocol;
        bool areaDefaults;  // the plug-in fills the area parameters
    } cases[] = {{"TestPlcPlugin.dll", 238, true}, {"SaveGetStubDriver.dll", 30, false}};
    for (const Case& c : cases) {
        secondPluginFile = c.plugin;
        // The record is built anew for each case, and project.keep gives it a fresh block, so the
        // second case does not inherit bytes from the first.
        std::vector<BYTE> second(80);
        second[10] = 3;
        second[11] = 1;
        writeField<WORD>(second.data(), 12, c.protocol);
        writeField<WORD>(second.data(), 14, 0x4321);
        second[16] = 0x16;  // 9600 baud, 8 data bits, parity 0, one stop bit
        writeField<VADDR>(project.bytes(), 971, block(second));

        SaveCallbacks save = callbacksFor(kReferencePlugin);
        save.loadDriver = &loadByRequest;
        HGLOBAL encoded = 0;
        HGLOBAL defaults = 0;
        ASSERT_GT(codec.saveProject(project.reference(), &encoded, &defaults, &save, capability), 0) << c.plugin;
        const auto image = blockBytes(encoded);
        GlobalFree(encoded);
        EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads) << c.plugin;
        // A page byte of 0 would mean that the element was not written. The test has to stop here
        // then, because the pointer could not be followed.
        ASSERT_NE(image[directorySlot(image, 123)], 0) << c.plugin;
        const DWORD at = farPtr(image, directorySlot(image, 123));
        EXPECT_EQ(readField<WORD>(image.data(), at + 4), 9600);
        EXPECT_EQ(image[at + 7], 8);
        EXPECT_EQ(image[at + 8], 1);
        // The image element keeps the low byte of the protocol at this place: 238 is stored as
        // 0xEE and 30 as 0x1E.
        EXPECT_EQ(image[at + 9], c.protocol & 0xFF) << c.plugin;
        const std::vector<BYTE> area(image.begin() + at + 47, image.begin() + at + 67);
        // The 20 bytes from 47 to 66 are zero unless the plug-in filled them, so comparing with a
        // zero vector tells the two cases apart without fixing the plug-in's values.
        EXPECT_EQ(area != std::vector<BYTE>(20, 0), c.areaDefaults) << c.plugin;
        const DWORD trailer = farPtr(image, at + 14);
        // The two middle bytes are the word 0x4321 from the record, low byte first, and the last
        // one equals the 3 stored at its byte 10.
        EXPECT_EQ(std::vector<BYTE>(image.begin() + trailer, image.begin() + trailer + 4),
                  (std::vector<BYTE>{1, 0x21, 0x43, 3}));

        // Starts the counters again, so that the balance checked after decoding is that of the
        // decoder alone.
        DriverCallbacks::reset(kReferencePlugin);
        saveget::UploadCallbacks upload = uploadCallbacksFor(kReferencePlugin);
        upload.loadDriver = &loadByRequest;
        // The decode helper is not used because it builds its own callbacks, and this test needs
        // loadByRequest among them.
        const HGLOBAL block = GlobalAlloc(GHND, image.size());
        std::memcpy(win32::resolve(block, image.size()).data(), image.data(), image.size());
        Decoded decoded(codec.getProject({block, 0, 0}, &upload, capability));
        GlobalFree(block);
        ASSERT_TRUE(decoded) << c.plugin;
        EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads) << c.plugin;
        const auto back = decoded.block(decoded.dword(971), 80);
        ASSERT_EQ(back.size(), 80u);
        EXPECT_EQ(back[10], 3);
        EXPECT_EQ(back[11], 1);
        EXPECT_EQ(readField<WORD>(back.data(), 12), c.protocol);
        EXPECT_EQ(readField<WORD>(back.data(), 14), 0x4321);
    }
}

TEST_F(DecodingPassTest, DamagedBlockAsksWhetherToGoOn) {
    auto image = encode();
    ASSERT_GT(image.size(), 600u);
    // An exclusive or with a value other than 0 always changes the byte, and with it the low byte
    // of the block's sum. The stored sum is left as it was on purpose: byte 300 lies in block 300
    // / 256 = 1.
    image[300] ^= 0x5A;  // block 1
    for (const int answer : {IDNO, IDYES}) {
        std::vector<win32::MessageBoxRequest> boxes;
        const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& request) {
            boxes.push_back(request);
            return answer;
        });
        Decoded decoded(decode(image));
        // The presenter refers to locals of this loop, so the previous one goes back before any
        // ASSERT can leave the function.
        win32::setMessageBoxPresenter(previous);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("Bad checksums in project file"), std::string::npos);
        // The low four bits of the type select the buttons; the icon and other flags above them
        // are not part of the check.
        EXPECT_EQ(boxes[0].type & 0x0F, UINT{MB_YESNO});
        // The damage itself does not stop the decoder: Yes continues with the same bytes and
        // yields a project, No yields none.
        EXPECT_EQ(static_cast<bool>(decoded), answer == IDYES);
        EXPECT_EQ(lockCountAfter, 0u);
    }
}

TEST_F(DecodingPassTest, EndPointersThatLeaveNothingToTestOrNothingToTrust) {
    auto image = encode();
    const DWORD end = farPtr(image, 34);
    struct Case {
        const char* name;
        BYTE page;
        WORD offset;
        bool asks;
        bool decodes;  // answered No when asked
    } cases[] = {
        {"below one block", 1, 200, false, true},
        {"zero", 0, 0, false, false},
        {"page 0 with an offset", 0, 0x300, false, false},
        {"sums past the image", 1, static_cast<WORD>(image.size() - 1), true, false},
    };
    for (const Case& c : cases) {
        auto changed = image;
        changed[34] = c.page;
        changed[35] = static_cast<BYTE>(c.offset);
        changed[36] = static_cast<BYTE>(c.offset >> 8);
        int asked = 0;
        const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest&) {
            ++asked;
            return IDNO;
        });
        Decoded decoded(decode(changed));
        win32::setMessageBoxPresenter(previous);
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.name;
        EXPECT_EQ(static_cast<bool>(decoded), c.decodes) << c.name;
    }
    // The unchanged image has at least one whole block, so the missing question in the first case
    // comes from the shortened end and not from a small project.
    EXPECT_GT(end, 256u);
}

// Shorter than its head, or a head that says nothing about where its data
// ends: there is nothing to decode, so nothing is asked and nothing is made,
// whatever the answer to a question would have been.
TEST_F(DecodingPassTest, AnImageWithNoDataIsRefusedBeforeAnyQuestion) {
    auto head = encode();
    // 37 bytes are just enough to hold the end pointer at 34 to 36, which is then zeroed. The
    // 36-byte image below lacks the last byte of that pointer.
    head.resize(37);
    head[34] = head[35] = head[36] = 0;
    std::vector<std::vector<BYTE>> images = {std::vector<BYTE>(1, 0), std::vector<BYTE>(20, 0x25),
                                             std::vector<BYTE>(36, 0), head};
    for (const auto& image : images) {
        std::vector<win32::MessageBoxRequest> asked;
        const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& request) {
            asked.push_back(request);
            // Yes is the answer that would let decoding continue, so a refusal cannot be the
            // result of the reply.
            return IDYES;
        });
        const std::size_t before = win32::liveBlockCount();
        Decoded decoded(decode(image));
        win32::setMessageBoxPresenter(previous);
        EXPECT_FALSE(decoded) << image.size() << " bytes";
        EXPECT_TRUE(asked.empty()) << image.size() << " bytes";
        // The helper frees the image block itself, so an equal count means that the refused call
        // left no memory behind.
        EXPECT_EQ(win32::liveBlockCount(), before) << image.size() << " bytes";
        EXPECT_EQ(lockCountAfter, 0u);
    }
}

TEST_F(DecodingPassTest, UnloadableProtocolFailsBeforeProjectMemoryIsTaken) {
    const auto image = encode();
    const HGLOBAL block = GlobalAlloc(GHND, image.size());
    std::memcpy(win32::resolve(block, image.size()).data(), image.data(), image.size());
    MessageLog log;
    const saveget::UploadCallbacks callbacks = uploadCallbacksFor("");
    // The error box takes its caption from the about library: loaded here first, its
    // own resource block is not counted as project memory.
    const HMODULE about = LoadLibrary("PavAbout.dll");
    // Taken after the image block and the about library exist, so the two counts differ only by
    // what getProject itself leaves allocated.
    const std::size_t before = win32::liveBlockCount();
    EXPECT_EQ(codec.getProject({block, 0, 0}, &callbacks, capability), 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);
    if (about) FreeLibrary(about);
    GlobalFree(block);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Can't load PLC Driver");
    EXPECT_EQ(DriverCallbacks::lastRequest.protocol, 30);
    EXPECT_EQ(DriverCallbacks::lastRequest.kind, 2u);

    // A second log takes the box of the second failure. Here the plug-in does load but lacks an
    // export, so it also has to be released, as the counters confirm.
    MessageLog lacking;
    Decoded decoded(decode(image, "SaveGetStubDriverLacking.dll"));
    EXPECT_FALSE(decoded);
    ASSERT_EQ(lacking.boxes.size(), 1u);
    EXPECT_EQ(lacking.boxes[0].text, "Can't find exported function");
    EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads);
}

TEST_F(DecodingPassTest, ImageWithoutDirectoryGetsTheDefaults) {
    auto image = encode();
    image[25] = image[26] = image[27] = 0;
    // The directory pointer lies in block 0. Without new sums the decoder would ask about bad
    // checksums and the log would not stay empty.
    resum(image);
    MessageLog log;
    Decoded decoded(decode(image));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(log.boxes.empty());
    // The title returns although the directory is gone, so it is not reached through a directory
    // entry.
    EXPECT_EQ(decoded.text(decoded.word(0)), "Line 3");
    EXPECT_EQ(decoded.byte(855), 1);
    EXPECT_EQ(decoded.byte(856), 0);
    EXPECT_EQ(decoded.dword(861), 0u);
    EXPECT_EQ(decoded.byte(saveget::project::kPanelNetwork), 0);
    const auto info = decoded.block(decoded.dword(963), 131);
    ASSERT_EQ(info.size(), 131u);
    EXPECT_EQ(readField<DWORD>(info.data(), 0), 131u);
    // The record keeps its full size and its length field, while the 2 and the 5 of the source
    // project are replaced by zeros.
    EXPECT_EQ(std::vector<BYTE>(info.begin() + 4, info.end()), std::vector<BYTE>(127, 0));
    EXPECT_EQ(decoded.word(432), 0);
}

TEST_F(DecodingPassTest, PasswordTimeoutForms) {
    const auto image = encode();
    const DWORD slot = directorySlot(image, 54);
    // Found in the unchanged image, so the stored word goes to the same place even in the cases
    // that replace the pointer.
    const DWORD at = farPtr(image, slot);
    struct Case {
        const char* name;
        std::vector<BYTE> pointer;  // empty: keep the encoder's
        WORD stored;
        WORD timeout;
        BYTE unit;
    } cases[] = {
        {"absent", {0, 0, 0}, 0, 0, 0},
        {"offset 0", {1, 0, 0}, 0, 600, 0},
        {"unit bit", {}, 0x8123, 0x0123, 1},
        {"tenths", {}, 0x00B4, 18, 0},
    };
    for (const Case& c : cases) {
        auto changed = image;
        if (!c.pointer.empty()) std::copy(c.pointer.begin(), c.pointer.end(), changed.begin() + slot);
        changed[at] = static_cast<BYTE>(c.stored);
        changed[at + 1] = static_cast<BYTE>(c.stored >> 8);
        resum(changed);
        Decoded decoded(decode(changed));
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded.word(432), c.timeout) << c.name;
        EXPECT_EQ(decoded.byte(434) & 1, c.unit) << c.name;
    }
}

TEST_F(DecodingPassTest, PanelInformationIsCutOrPaddedTo131Bytes) {
    auto image = encode();
    const DWORD at = farPtr(image, directorySlot(image, 120));
    // The fill starts at 4 to leave the length in place, and it runs to the last byte of the 131.
    for (DWORD i = 4; i < 131; ++i) image[at + i] = 0x33;
    for (const DWORD length : {200u, 100u}) {
        auto changed = image;
        writeField<DWORD>(changed.data(), at, length);
        resum(changed);
        Decoded decoded(decode(changed));
        ASSERT_TRUE(decoded);
        const auto info = decoded.block(decoded.dword(963), 131);
        ASSERT_EQ(info.size(), 131u);
        EXPECT_EQ(readField<DWORD>(info.data(), 0), 131u) << length;
        EXPECT_EQ(info[99], 0x33) << length;
        // A length of 200 is cut, so byte 130 still comes from the image. With 100 the bytes 0 to
        // 99 are taken and 100 to 130 are zero. The length reported afterwards is 131 either way.
        EXPECT_EQ(info[130], length == 200 ? 0x33 : 0) << length;
    }
}

TEST_F(DecodingPassTest, LanguageTableCountAndCurrentLanguage) {
    const auto image = encode();
    // A language element laid over the modem string block: two null names, codes 7 and 9.
    const DWORD at = farPtr(image, directorySlot(image, 93));
    struct Case {
        BYTE count;
        BYTE current;  // as stored: the current language plus 1
        BYTE expectedCount;
        BYTE expectedCurrent;
    } cases[] = {{2, 2, 2, 1}, {2, 1, 2, 0}, {2, 0, 2, 0}, {2, 3, 2, 0}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        auto changed = image;
        // Slot 75 receives the pointer of slot 93, so both entries lead to the same bytes. The
        // position is computed from the unchanged image.
        std::copy(image.begin() + directorySlot(image, 93), image.begin() + directorySlot(image, 93) + 3,
                  changed.begin() + directorySlot(image, 75));
        std::fill(changed.begin() + at, changed.begin() + at + 14, 0);
        changed[at + 4] = c.count;
        changed[at + 5] = c.current;
        // The codes follow the three-byte name pointers, so their place depends on the count: with
        // two languages they are at 6 + 6 = 12 and 13, the last of the 14 cleared bytes.
        changed[at + 6 + 3 * c.count] = 7;
        changed[at + 7 + 3 * c.count] = 9;
        resum(changed);
        Decoded decoded(decode(changed));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.byte(855), c.expectedCount) << int(c.count) << "/" << int(c.current);
        EXPECT_EQ(decoded.byte(856), c.expectedCurrent) << int(c.count) << "/" << int(c.current);
        if (c.count == 0) {
            EXPECT_EQ(decoded.dword(861), 0u);
            continue;
        }
        // Each decoded language takes 11 bytes, with the name's string number at 0 and the code at
        // 2. The second code is therefore at 11 + 2 = 13.
        const auto languages = decoded.block(decoded.dword(861), 22);
        ASSERT_EQ(languages.size(), 22u);
        EXPECT_EQ(languages[2], 7);
        EXPECT_EQ(languages[13], 9);
        EXPECT_EQ(readField<WORD>(languages.data(), 0), 0);  // no name
    }
}

TEST_F(DecodingPassTest, LanguageTableAbsentGivesOneLanguage) {
    auto image = encode();
    // Guards the premise: if the encoder began to write this element, the test would no longer
    // cover its absence.
    ASSERT_EQ(image[directorySlot(image, 75)], 0);  // no language element in this project
    Decoded decoded(decode(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.byte(855), 1);
    EXPECT_EQ(decoded.byte(856), 0);
}

}  // namespace
}  // namespace savegettest
