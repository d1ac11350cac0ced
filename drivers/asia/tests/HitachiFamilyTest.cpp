// The Hitachi family through the driver manager: identity, address texts,
// the neutral address, moves and the read datagrams.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "plcframework/PlcExports.h"
#include "_tagDEFIELD.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "sTARGSETUP.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// The numbering starts at 1, so a zeroed address carries format 0, which is none of these.
// EhvSerialMirrorsNoBytes relies on that to see that a conversion left the format alone. The
// numbers are those that the EHV members store for a format; on member 24 the number 10 goes with
// the name "SPC FORM 2", as HSeriesSerialMember checks.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kAsciiInv, kFloat };

// The Hitachi member of uPLCADR.
struct Hitachi {
    // Order matters here: the tests fill this struct by position as format, area, offset, bit,
    // master, unit, slot. {kBit, 1, 5, 0, 0, 1, 2} therefore means area 1, offset 5, bit 0, master
    // 0, unit 1, slot 2. A shorter list leaves the rest at 0. Moving a field silently changes the
    // meaning of every table below.
    WORD format = 0;
    WORD area = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE master = 0, unit = 0, slot = 0;
};
// Packs the fields at their byte positions: format at 1, area at 3, bit at 7, master, unit and
// slot at 10 to 12. The 32-bit offset is split, low word at 5 and high word at 13, so 0x12345 is
// stored as 0x2345 and 1. The positions are odd, hence memcpy instead of WORD pointers. Byte 0,
// the node, stays 0, and a caller that needs one sets it afterwards.
uPLCADR addressOf(const Hitachi& h) {
    uPLCADR a{};
    const WORD low = static_cast<WORD>(h.offset), high = static_cast<WORD>(h.offset >> 16);
    std::memcpy(a.bytes + 1, &h.format, 2);
    std::memcpy(a.bytes + 3, &h.area, 2);
    std::memcpy(a.bytes + 5, &low, 2);
    std::memcpy(a.bytes + 7, &h.bit, 2);
    a.bytes[10] = h.master;
    a.bytes[11] = h.unit;
    a.bytes[12] = h.slot;
    std::memcpy(a.bytes + 13, &high, 2);
    return a;
}
// Exact inverse of addressOf, and the two must change together. Byte 0 isn't returned, so a test
// that cares about the node has to look at the raw address.
Hitachi read(const uPLCADR& a) {
    Hitachi h;
    WORD low = 0, high = 0;
    std::memcpy(&h.format, a.bytes + 1, 2);
    std::memcpy(&h.area, a.bytes + 3, 2);
    std::memcpy(&low, a.bytes + 5, 2);
    std::memcpy(&h.bit, a.bytes + 7, 2);
    h.master = a.bytes[10];
    h.unit = a.bytes[11];
    h.slot = a.bytes[12];
    std::memcpy(&high, a.bytes + 13, 2);
    // The high word is widened to DWORD before the shift, and the shift binds tighter than the OR:
    // high 1 and low 0x2345 give 0x12345.
    h.offset = DWORD{high} << 16 | low;
    return h;
}

class HitachiMember : public plctest::MemberFixture {};

// The rows tie together several spellings of the same numbers. In "233.233.68" the first two parts
// are the type and the last is the version in decimal, 0x44 being 68. A new version therefore
// changes the string, the version byte and perhaps the header text of a row.
TEST_F(HitachiMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        DWORD type;
        const char* string1;
        BYTE interface;
        BYTE version;
        const char* header;
    } members[] = {
        {215, 233, "233.233.68", 0x88, 0x44, "Hitachi EHV ETH 4.04"},
        {157, 175, "175.175.83", 0x88, 0x53, "Hitachi ETH v4.19"},
        {24, 42, "42.42.70", 0xC0, 0x46, "Hitachi H V4.06"},
        {216, 234, "234.234.65", 0xC0, 0x41, "Hitachi EHV V4.01"},
    };
    for (const auto& m : members) {
        // One member is loaded at a time. The exports are looked up in the driver that is loaded
        // at that moment, so each pass frees its driver before the next one loads.
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
        expectPanelDriver(m.interface, static_cast<BYTE>(m.type), m.version, m.header);
        driver.FreeDrivers();
    }
}

// One row for HitachiTexts::check. startFormat is the format the address holds before parsing, and
// it can decide the outcome: "WR0010.5" becomes area 30 from kWord but area 14 from kBit. With
// taken false, expected and written aren't looked at.
struct TextCase {
    const char* input;
    WORD model;
    WORD startFormat;
    bool taken;
    Hitachi expected;
    const char* written;  // what the address formats back to
};

class HitachiTexts : public HitachiMember {
protected:
    // Runs each text through parse and, if it is taken, through format again under the same setup.
    // The driver must already be loaded by the test, since the same rows give other results on
    // other members. Expectations, not assertions, are used throughout, so one bad row doesn't
    // hide the following ones, and each failure prints the input text.
    void check(std::initializer_list<TextCase> cases) {
        for (const auto& c : cases) {
            // Area 11 with offset 0x22 is a start value that differs from zero, so a refused text
            // that cleared or half filled the address shows up in the comparison below.
            uPLCADR address = addressOf({c.startFormat, 11, 0x22, 0, 0, 0, 0});
            // addressOf leaves the node at 0. A value of 3 lets the last checks tell a node that
            // was kept from one that was reset.
            address.bytes[0] = 3;
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
            if (!c.taken) {
                // All bytes are compared, not just the parsed fields, because a refused text must
                // leave the address exactly as it was, including bytes that read doesn't cover.
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            const Hitachi got = read(address);
            EXPECT_EQ(got.format, c.expected.format) << c.input;
            EXPECT_EQ(got.area, c.expected.area) << c.input;
            EXPECT_EQ(got.offset, c.expected.offset) << c.input;
            EXPECT_EQ(got.bit, c.expected.bit) << c.input;
            EXPECT_EQ(got.master, c.expected.master) << c.input;
            EXPECT_EQ(got.unit, c.expected.unit) << c.input;
            EXPECT_EQ(got.slot, c.expected.slot) << c.input;
            EXPECT_EQ(address.bytes[0], 3) << c.input << " changed the node";
            // The written form is normalised and may differ from the input: "x0 0 1 2 05" comes
            // back as "X001205", without blanks and in capitals.
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
        }
    }
};

// The start format steers the "." form. From kWord, "WR0010.5" goes to area 30, whose offset
// counts bits: 0x10 * 16 + 5 = 0x105. From kBit it stays in area 14 with word offset 0x10 and bit
// 5. In "M0010F" the last digit is the bit, F being 15, and the digits before it are the word.
// "DM0100" turns a word address into a kDword one, and the suffix ".FL" into kFloat. The model
// matters too: "X11205" is refused on model 21 but taken on model 1.
TEST_F(HitachiTexts, EhvEthernetTextsReadAndWriteBack) {
    load(215);
    check({
        {"wr 00f0", 21, kWord, true, {kWord, 14, 0xF0}, "WR00F0"},
        {"x0 0 1 2 05", 21, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "X001205"},
        {"X001205", 21, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "X001205"},
        {"X11205", 21, kWord, false, {}, ""},
        {"X11205", 1, kWord, true, {kBit, 5, 5, 0, 1, 1, 2}, "X11205"},
        {"DM0100", 21, kWord, true, {kDword, 11, 0x100}, "DM0100"},
        {"DM0100.FL", 21, kWord, true, {kFloat, 11, 0x100}, "DM0100.FL"},
        {"M0010F", 21, kBit, true, {kBit, 11, 0x10, 15}, "M0010F"},
        {"WR0010.5", 21, kWord, true, {kBit, 30, 0x105, 5}, "WR0010.5"},
        {"WR0010.5", 21, kBit, true, {kBit, 14, 0x10, 5}, "WR0010.5"},
        {"WL1000", 21, kWord, true, {kWord, 10, 0x1000}, "WL1000"},
        {"L5", 21, kBit, false, {}, ""},
        {"", 21, kWord, false, {}, ""},
        {"   ", 21, kWord, false, {}, ""},
        {"ZZ100", 21, kWord, false, {}, ""},
        // Timer numbers are hexadecimal on the EHV models, decimal on the others.
        {"TC0FF", 21, kWord, true, {kWord, 17, 0xFF}, "TC0FF"},
        {"TC0255", 1, kWord, true, {kWord, 17, 255}, "TC255"},
        // A master digit outside the model's range: no area takes the text.
        {"X05205", 21, kWord, false, {}, ""},
    });
}

// The panel's form of an address, nine bytes long. parts holds the unit in its high half and the
// master in its low half, so unit 2 with master 1 is 0x21. offset counts bytes for word areas, not
// words. The bit number isn't in here; it travels in a separate byte.
struct Neutral {
    BYTE node, code, parts, slot;
    DWORD offset;
    BYTE format;
};
// Reads bytes 0 to 8 of p, so the buffer must hold at least nine. The offset starts at 0 in the
// initialiser and is then copied from bytes 4 to 7, low byte first on this platform.
Neutral neutralOf(const BYTE* p) {
    Neutral n{p[0], p[1], p[2], p[3], 0, p[8]};
    std::memcpy(&n.offset, p + 4, 4);
    return n;
}

// Area 30 counts bits here as well, which explains the WR8000 row: the text is taken as bit offset
// 0x8000, and 0x8000 / 16 = 0x800 with bit 0 left over, hence "WR0800.0". WR7FFF is the last text
// that still lands in the word area 14.
TEST_F(HitachiTexts, HAndEhEthernetOffsetsKeepToSixteenBits) {
    load(157);
    check({
        {"WR00F0", 13, kWord, true, {kWord, 14, 0xF0}, "WR00F0"},
        // No FLOAT form: the suffix is text after the number.
        {"DM0100.FL", 13, kWord, true, {kDword, 11, 0x100}, "DM100"},
        // The Micro-EH: 32768 words of WR, no link areas.
        {"WR7FFF", 14, kWord, true, {kWord, 14, 0x7FFF}, "WR7FFF"},
        // Beyond them the bit-specified WR takes the text; the field checks
        // refuse that area afterwards, as no model has it.
        {"WR8000", 14, kWord, true, {kBit, 30, 0x8000}, "WR0800.0"},
        {"X001205", 14, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "X001205"},
        {"X00805", 14, kWord, false, {}, ""},  // slot 8 of 0 to 7
    });
}

class HitachiConversions : public HitachiMember {
protected:
    void SetUp() override { load(215); }
    void TearDown() override {}
    // Converts one address with the driver that is loaded and expects the export to return 1. A
    // caller that doesn't care about the bit number passes no pointer, and a local byte takes it,
    // so the export is always given a place to write. Model 21 is the default because the fixture
    // loads member 215.
    Neutral toNeutral(const Hitachi& h, BYTE* bit = nullptr, WORD model = 21) {
        uPLCADR a = addressOf(h);
        uPLCSETUP s = setupOf(model);
        BYTE panel[16] = {};
        BYTE ignored = 0;
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel, &a, &s, bit ? bit : &ignored, 0, 0),
                  1u);
        return neutralOf(panel);
    }
    // The way back, from neutral bytes to an address that starts out zeroed, so whatever the
    // export doesn't write reads as 0. extra holds what the nine bytes can't: for a bit code its
    // second byte is the bit number. The word codes are tested with a null extra.
    Hitachi back(const Neutral& n, BYTE* extra, WORD model = 21) {
        BYTE panel[9] = {n.node, n.code, n.parts, n.slot, 0, 0, 0, 0, n.format};
        std::memcpy(panel + 4, &n.offset, 4);
        uPLCADR a{};
        uPLCSETUP s = setupOf(model);
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&a, panel, &s, extra, 0, 0);
        return read(a);
    }
};

TEST_F(HitachiConversions, AddressesTravelThroughTheNeutralForm) {
    // A word of M/WM: code 12, two bytes a word.
    Neutral n = toNeutral({kWord, 11, 0x10});
    // Word 0x10 lies at byte 0x10 * 2 = 0x20, and the way back halves it again.
    EXPECT_EQ(n.code, 12);
    EXPECT_EQ(n.offset, 0x20u);
    Hitachi h = back(n, nullptr);
    EXPECT_EQ(h.area, 11);
    EXPECT_EQ(h.offset, 0x10u);

    // A bit of M: the bit code 4, the byte mirrored in its word; back in bit form.
    BYTE bit = 0;
    n = toNeutral({kBit, 11, 0x10, 3}, &bit);
    EXPECT_EQ(n.code, 4);
    // Bit 3 belongs to byte 3 / 8 = 0 of word 0x10, that is byte 0x20. Mirroring swaps the two
    // bytes of a word, which makes it 0x21. Member 216 leaves this step out and gives 0x20 for the
    // same address.
    EXPECT_EQ(n.offset, 0x21u);
    EXPECT_EQ(bit, 3);
    // The bit number sits in the second byte; the first is unused by these checks and stays 0.
    BYTE extra[2] = {0, 3};
    h = back(n, extra);
    EXPECT_EQ(h.area, 11);
    EXPECT_EQ(h.offset, 0x10u);
    EXPECT_EQ(h.bit, 3);
    EXPECT_EQ(h.format, kBit);

    // An external input bit: byte 1, bit 5, then mirrored in the swapped word.
    n = toNeutral({kBit, 1, 13, 0, 0, 1, 2}, &bit);
    // Input 13 is byte 13 / 8 = 1 with bit 13 % 8 = 5. The mirror turns byte 1 into byte 0 and
    // leaves the bit number as it is.
    EXPECT_EQ(n.offset, 0u);
    EXPECT_EQ(bit, 5);
    EXPECT_EQ(n.parts, 0x10);
    EXPECT_EQ(n.slot, 2);

    // A code no available area has: the model's default area at its first offset.
    h = back({0, 99, 0, 0, 0x40, kWord}, nullptr);
    // Byte offset 0x40 was passed in but doesn't survive: with an unknown code the offset has no
    // area to belong to, so it is dropped along with the code.
    EXPECT_EQ(h.area, 11);
    EXPECT_EQ(h.offset, 0u);
}

// A neutral address from an uploaded image may name a place no area has:
// the address then lies at the first offset of its area, never beyond the area.
TEST_F(HitachiConversions, NeutralOffsetsBeyondTheAreaAreRefused) {
    const struct {
        BYTE code;
        DWORD byteOffset;
        WORD area;
        DWORD offset;
    } cases[] = {
        {12, 0x40000000, 11, 0},        // M/WM
        {11, 0xFFFFFFFE, 27, 28672},    // the last link loop that model 21 has
        {12, 2 * 32767, 11, 32767},     // the last word of M/WM
    };
    for (const auto& c : cases) {
        const Hitachi h = back({0, c.code, 0, 0, c.byteOffset, kWord}, nullptr);
        EXPECT_EQ(h.area, c.area) << c.byteOffset;
        EXPECT_EQ(h.offset, c.offset) << c.byteOffset;
    }
}

// A bit code and a word code match when they are 8 apart: 0 with 8, 1 with 9, 3 with 11, 4 with
// 12. Codes 2 and 10 are the exception, although they too are 8 apart. 0 with 9 proves that being
// bit and word isn't enough. The order of the two doesn't matter.
TEST_F(HitachiConversions, BitAndWordAreasShareReadBlocks) {
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    const struct {
        BYTE first, second;
        DWORD expected;
    } cases[] = {{0, 8, 1}, {8, 0, 1}, {1, 9, 1}, {3, 11, 1}, {4, 12, 1}, {2, 10, 0}, {12, 12, 1}, {0, 9, 0}};
    for (const auto& c : cases) {
        BYTE a[9] = {1, c.first, 0x10, 2, 0, 0, 0, 0, kWord}, b[9] = {1, c.second, 0x10, 2, 0, 0, 0, 0, kWord};
        EXPECT_EQ(compatible(a, b), c.expected) << int(c.first) << "/" << int(c.second);
    }
    // Codes 0 and 8 match on their own, as the table shows. Only the third byte differs, 0x10
    // against 0x11, so the result of 0 comes from that byte alone.
    BYTE a[9] = {1, 0, 0x10, 2, 0, 0, 0, 0, kWord}, b[9] = {1, 8, 0x11, 2, 0, 0, 0, 0, kWord};
    EXPECT_EQ(compatible(a, b), 0u) << "another unit";
}

// The fourth argument is the direction, 1 up and 0 down, and the fifth is a count of bytes. A move
// that fits returns 0, one that is cut short at an end of the area returns 2, and a count of 0
// returns -1.
TEST_F(HitachiConversions, MovesStopAtTheAreaEnd) {
    auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    uPLCSETUP s = setupOf(21);
    uPLCADR a = addressOf({kWord, 9, 0x3F0});
    // 0x400 bytes are 0x200 words. 0x3F0 + 0x200 = 0x5F0 is past the end, so the address stops at
    // 0x3FF.
    EXPECT_EQ(move(&a, &s, 0, 1, 0x400, 1), 2);
    EXPECT_EQ(read(a).offset, 0x3FFu);
    EXPECT_EQ(move(&a, &s, 0, 1, 0, 1), -1);
    a = addressOf({kWord, 10, 0x1002});
    // 0x1002 - 4 = 0xFFE is below the start of area 10, which begins at 0x1000 and not at 0. The
    // lower limit is the first offset of the area.
    EXPECT_EQ(move(&a, &s, 0, 0, 8, 1), 2);  // counts are bytes: 4 words down
    EXPECT_EQ(read(a).offset, 0x1000u);
    a = addressOf({kDword, 11, 0x10});
    EXPECT_EQ(move(&a, &s, 0, 1, 8, 1), 0);
    // Offsets count words for every format: 8 bytes are 4 words, so the kDword address goes from
    // 0x10 to 0x14 and not to 0x12.
    EXPECT_EQ(read(a).offset, 0x14u);
}

// Plays the host that builds a project image. The block of memory holds the reference entries near
// its start and receives the datagram bodies further up. The driver keeps a list of the datagrams
// between calls, so tests here depend on the order of their calls.
class HitachiDatagrams : public HitachiMember {
protected:
    void SetUp() override {
        load(215);
        // GHND gives movable memory filled with zeros, so entries start out empty. Movable memory
        // has to be locked before it has an address, and it stays locked until TearDown.
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
    }
    void TearDown() override {
        // An argument of 0 releases the driver's list without moving anything. This and the reset
        // of the message length go through exports of the loaded driver, so both come before the
        // base class's TearDown.
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        // The serial H member sets no message length.
        if (auto set = reinterpret_cast<decltype(&SetMaxOptMsgLen)>(GetProcAddress(driver.GetHandle(), "SetMaxOptMsgLen")))
            set(0);
        // The lock is undone first and the memory freed after that. Nothing may use bytes or entry
        // from here on.
        GlobalUnlock(image);
        GlobalFree(image);
        HitachiMember::TearDown();
    }
    // An entry is 11 bytes long: the reference to the body in front and a two-byte length of the
    // reply at 9. Key 0 lies at byte 100 and key 1 at 111.
    BYTE* entry(DWORD key) { return bytes + kListAt + 11 * key; }
    // A word of WM (code 12) on a node, with master 1, unit 2 and slot 3.
    static std::array<BYTE, 9> word(DWORD byteOffset, BYTE node = 1, BYTE code = 12) {
        std::array<BYTE, 9> a{node, code, 0x21, 3, 0, 0, 0, 0, kWord};
        // The caller gives the offset in bytes, so 0x20 and 0x21 name the same word 0x10. The
        // tests use odd offsets to see how a single byte of a word is found.
        std::memcpy(a.data() + 4, &byteOffset, 4);
        return a;
    }
    // Offers one item to the datagram of the given key and returns 1 if it was taken. The export
    // wants a pointer it may write through, so it gets a copy and the caller's array stays
    // unchanged. messages and total are members and carry on from call to call, as they do for a
    // host that places many items.
    DWORD place(const std::array<BYTE, 9>& address, DWORD priority = 0, DWORD key = 0) {
        auto copy = address;
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            priority, copy.data(), entry(key), entry(key) + 9, &messages, &total, key, 0, nullptr);
    }
    // How many distinct words one datagram takes before one is refused.
    int capacity() {
        // The offset grows by 2 per pass, because a word that is already in the list would be
        // shared and never fill the datagram. For the same reason the list must be released before
        // a second run, which begins again at offset 0. The limit of 100 ends the loop should the
        // driver never refuse.
        int placed = 0;
        while (placed < 100 && place(word(2 * placed)) == 1) ++placed;
        return placed;
    }
    // The size leaves room for bodies at 33000, which is past the first 32768 bytes. That position
    // is needed to test a reference to the second bank.
    static constexpr DWORD kImageSize = 40000, kListAt = 100;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    WORD messages = 0, total = 0;
};

// The list is released before every change of the length, so that each run fills an empty
// datagram. Length 20 allows 20 / 2 = 10 words, while 100 no longer decides anything, as 60 items
// are reached first.
TEST_F(HitachiDatagrams, TheMessageLengthLimitsTheItems) {
    EXPECT_EQ(capacity(), 30);  // 31 items would ask for 62 bytes of 60
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(100);
    EXPECT_EQ(capacity(), 60);  // 224 bytes: the item count stops it
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(20);
    EXPECT_EQ(capacity(), 10);
}

// Only the first call makes a datagram. 0x21 is the odd byte of word 0x10 and shares the item of
// 0x20. With priority 3 the answer is 0, whether the word is already listed (0x20) or new (0x40).
// After the refusals messages must still be 1, so a refused item leaves no empty datagram behind.
TEST_F(HitachiDatagrams, ItemsAreSharedAndKeysKeepTheirNode) {
    EXPECT_EQ(place(word(0x20)), 1u);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(place(word(0x21)), 1u);  // the same word: no new item
    EXPECT_EQ(place(word(0x20), 3), 0u);
    EXPECT_EQ(place(word(0x40), 3), 0u);
    EXPECT_EQ(place(word(0x20, 2)), 0u) << "key 0 serves node 1";
    EXPECT_EQ(place(word(0x20, 1, 2)), 0u) << "R areas are read otherwise";
    EXPECT_EQ(messages, 1);
    // The same word on node 2 is accepted as soon as it has a key of its own, which raises both
    // counters to 2.
    EXPECT_EQ(place(word(0x20, 2), 0, 1), 1u);
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(total, 2);
    auto create = exportOf<decltype(&ExpCreateNewDataGram)>("ExpCreateNewDataGram");
    auto node2 = word(0, 2);
    // Key 0 already has its datagram, serving node 1, and the call for node 2 is turned down. Key
    // 5 is unused, so the 0 in the next call comes from the seventh argument.
    EXPECT_EQ(create(entry(0), entry(0) + 9, &messages, &total, 0, nullptr, 0, nullptr, node2.data()), 0u);
    EXPECT_EQ(create(entry(5), entry(5) + 9, &messages, &total, 5, nullptr, 1, nullptr, node2.data()), 0u) << "skip";
}

TEST_F(HitachiDatagrams, BodiesAreWrittenAndFound) {
    ASSERT_EQ(place(word(0x20)), 1u);
    ASSERT_EQ(place(word(0x31)), 1u);
    const DWORD end = exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, 33000);
    // A body is a head of 3 bytes and 4 bytes for each item: 3 + 2 * 4 = 11. The return value is
    // the first free byte after it.
    EXPECT_EQ(end, 33000u + 3 + 2 * 4);
    // Each item begins with its code, 12, and ends with the low byte of its word offset. Byte
    // offset 0x20 gives 0x10, and 0x31 gives 0x18, the odd byte being dropped.
    const BYTE body[] = {9, 0, 2, 12, 0x01, 0x23, 0x10, 12, 0x01, 0x23, 0x18};
    EXPECT_EQ(std::memcmp(bytes + 33000, body, sizeof body), 0);
    const BYTE* e = entry(0);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[1], 0x80);
    EXPECT_EQ(e[2], 2);  // bank 2
    // Banks are 32768 bytes long and counted from 1. Position 33000 is therefore bank 2 with
    // offset 232, stored low byte first.
    EXPECT_EQ(e[3] | e[4] << 8, 33000 - 32768);
    EXPECT_EQ(e[9] | e[10] << 8, 4);  // two bytes a word

    auto find = exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram");
    // 99 is no possible answer here, so a lookup that succeeds without setting the position is
    // noticed.
    DWORD at = 99;
    auto second = word(0x31);
    EXPECT_EQ(find(entry(0), 0, bytes, nullptr, second.data(), &at), 1u);
    // The first item takes reply bytes 0 and 1, the second 2 and 3. Offset 0x31 is odd, so its
    // byte is 2 + 1 = 3.
    EXPECT_EQ(at, 3u);  // after one word, the odd byte
    auto absent = word(0x50);
    EXPECT_EQ(find(entry(0), 0, bytes, nullptr, absent.data(), &at), 0u);

    // The image moved: the entry follows, the list is released.
    std::memcpy(bytes + 200, entry(0), 11);
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(100);
    EXPECT_EQ(bytes[202], 2);
    EXPECT_EQ(bytes[203] | bytes[204] << 8, 33100 - 32768);
    // With the list released there is nothing to write, so the end equals the start position, 500.
    EXPECT_EQ(exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, 500), 500u);
}

// Starts every test from the defaults that member 215 writes into target and setup. The tests then
// change setup in place, and a dialog closed with OK writes into it as well.
class HitachiSetup : public HitachiMember {
protected:
    void SetUp() override {
        load(215);
        target = std::make_unique<sTARGSETUP>();
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    }
    // Builds the word from single bytes, low byte first, because the fields lie at odd positions.
    // The default port at 13 is 0xBC, 0x0B, which gives 0x0BBC = 3004.
    static WORD wordAt(const uPLCSETUP& s, std::size_t at) { return static_cast<WORD>(s.bytes[at] | s.bytes[at + 1] << 8); }
    std::unique_ptr<sTARGSETUP> target;
    uPLCSETUP setup{};
};

TEST_F(HitachiSetup, NewSetupsAndTheDialogKeepValuesInRange) {
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 21);
    EXPECT_EQ(wordAt(setup, 3), 300);   // wait state
    EXPECT_EQ(wordAt(setup, 13), 3004); // port
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    // The reserved area's layout marks of the Ethernet members: 100 beside the 50 of the fourth parameter.
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[183], 50);
    EXPECT_EQ(bytes[407], 100);
    EXPECT_EQ(bytes[408], 100);
    // Two kinds of limit are at work. The wait state is moved to the nearest end of 5 to 2000.
    // Port and octet become 0 when too large, and they aren't just cut off: 70000 would leave 4464
    // in 16 bits, and 300 would leave 44 in 8. The third row holds the highest values that are
    // kept.
    const struct {
        const char* wait;
        const char* port;
        const char* octet;
        WORD waitAfter, portAfter;
        BYTE octetAfter;
    } cases[] = {
        {"3", "70000", "300", 5, 0, 0},
        {"5000", "502", "10", 2000, 502, 10},
        {"40", "65535", "255", 40, 65535, 255},
    };
    for (const auto& c : cases) {
        // The script has to be queued before DoPlc, which doesn't return until the dialog is
        // closed. The script runs inside that call, so capturing c by reference is fine.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Hitachi EHV ETH - PLC Setup");
            EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) EHV CPU128", "2) EHV CPU64,32,16"}));
            pilot.setText(534, c.wait);
            pilot.setText(525, c.port);
            pilot.setText(553, c.octet);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(wordAt(setup, 3), c.waitAfter) << c.wait;
        EXPECT_EQ(wordAt(setup, 13), c.portAfter) << c.port;
        EXPECT_EQ(setup.bytes[12], c.octetAfter) << c.octet;
    }
    // This dialog is opened just for its picture and closed with Cancel, so the result of DoPlc
    // isn't checked.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC215-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

// Built on HitachiMember and not on HitachiSetup, whose SetUp loads member 215. For that reason
// the defaults are set up here by hand.
TEST_F(HitachiMember, HAndEhEthernetSetupOffersEveryModel) {
    load(157);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Hitachi ETH. - PLC Setup");
        EXPECT_EQ(pilot.items(518).size(), 14u);
        picture(pilot.dialog(), "P32MPLC157-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

TEST_F(HitachiSetup, SlavesAreToldApartByIpAddress) {
    win32::MessageBoxSink boxes;
    // Several controllers with none configured: the dialog stays open.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        pilot.press(IDOK);
        // OK was refused, so the window must still exist. The Cancel that follows is needed to let
        // DoPlc return.
        EXPECT_TRUE(IsWindow(pilot.dialog()));
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("There are no configured PLC Slaves.", 0), 0u);

    // Makes a script that fills in 10.0.0.x and confirms. last is captured by value, since the
    // script runs after this function has returned.
    const auto slave = [](const char* last) {
        return [last](win32::DialogPilot& pilot) {
            pilot.setText(550, "10");
            pilot.setText(551, "0");
            pilot.setText(552, "0");
            pilot.setText(553, last);
            pilot.press(IDOK);
        };
    };
    std::vector<std::string> lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // Pressing 539 opens a second dialog from within the first, so its script is queued just
        // before each press. The second "7" repeats an address and is rejected with a message; "8"
        // differs in the last octet alone and is accepted. That leaves two lines from three
        // attempts.
        for (const char* last : {"7", "7", "8"}) {
            win32::scriptNextDialog(slave(last));
            pilot.press(539);
        }
        // The list is read before OK, because its control is gone once the dialog has closed.
        lines = pilot.items(528);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{" 10.  0.  0.  7\t1) EHV CPU128", " 10.  0.  0.  8\t1) EHV CPU128"}));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text.rfind("Entry not accepted. An IP address already exists.", 0), 0u);
}

// Takes a setup to the panel's 13-byte block and back. In the block, 0xBC 0x0B is port 3004 and
// 0x2C 0x01 is the wait state 300, both defaults from SetUp. The address, model 22 and node 5 are
// the values set here.
TEST_F(HitachiSetup, PanelBlockAndControllerTexts) {
    const BYTE ip[] = {192, 168, 0, 9};
    std::memcpy(setup.bytes + 9, ip, 4);
    setup.bytes[5] = 1;
    setup.bytes[15] = 1;
    setup.common.model = 22;
    setup.common.nodeId = 5;
    BYTE block[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(block, &setup,
                                                                                                         nullptr);
    EXPECT_EQ(std::vector<BYTE>(block, block + 13),
              (std::vector<BYTE>{1, 0xBC, 0x0B, 0x2C, 0x01, 0x81, 192, 168, 0, 9, 22, 0x05, 0x80}));
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(block, &back,
                                                                                                         nullptr);
    // Only the listed positions make the round trip and are compared. If a field is added to the
    // block, its position belongs in this list.
    for (const std::size_t at : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 36})
        EXPECT_EQ(back.bytes[at], setup.bytes[at]) << at;

    using NodeText = DWORD (*)(uPLCSETUP*, char*);
    const auto nodeText = exportOf<NodeText>("ExpGetPLCNodeStringAsIP");
    char text[32] = {};
    ASSERT_NE(nodeText, nullptr);
    EXPECT_EQ(nodeText(&setup, text), 1u);
    // Each octet is padded with blanks to three characters, the same form the slave list shows.
    EXPECT_STREQ(text, "192.168.  0.  9");

    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    const auto fromText = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    fromText("Hitachi ETH EHV-EHV CPU64.32.16", project.get());
    // The part after the dash picks the model. With nothing after the dash the result is 21, the
    // default model of this member, and the earlier 22 doesn't remain.
    EXPECT_EQ(project->targetSetup.plcSetup[1], 22);
    fromText("Hitachi ETH EHV-", project.get());
    EXPECT_EQ(project->targetSetup.plcSetup[1], 21);
    char stored[64] = {};
    project->targetSetup.plcSetup[1] = 22;
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(stored, project.get());
    EXPECT_STREQ(stored, "Hitachi ETH EHV-EHV CPU64.32.16");

    auto fresh = std::make_unique<sTARGSETUP>();
    ASSERT_TRUE(driver.InitPlcDefaults(fresh.get(), nullptr, &setup, nullptr, 2));
    const WORD protocol = fresh->protocolNumber;
    EXPECT_EQ(protocol, 233);
    EXPECT_EQ(fresh->protocolVersion, 0x44);
}

Hitachi addressOn(const ReferencePage& page) { return read(page.field->address); }

// Each block opens a page of its own on another address, and the next one starts after the first
// has been destroyed. Edits are checked twice, in the field's address and in the text of control
// 407, since the two must agree.
TEST_F(HitachiMember, PageEditsTheAddressParts) {
    load(215);
    {
        ReferencePage page(driver.GetHandle(), addressOf({kBit, 5, 5, 0, 2, 1, 2}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(404), "2");
        EXPECT_EQ(page.pilot().text(407), "X21205");
        // A value outside the range isn't cut to the nearest end: 12 gives 1, not 4.
        page.enter(404, "12");  // above 1 to 4: the lowest
        EXPECT_EQ(addressOn(page).master, 1);
        page.enter(406, "7");
        EXPECT_EQ(addressOn(page).unit, 7);
        EXPECT_EQ(page.pilot().text(407), "X17205");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page, 428))) << "a bit area has no bit number";
        picture(g_page, "P32MPLC215-FIELDREFPPG.png");
    }
    // Spinning with 1 goes down. From the first offset, 0x1000, it wraps to the last, and spinning
    // with 0 wraps back. A kDword takes two words, so its last start is one lower, 0x13FE, or its
    // second word would lie outside the area.
    for (const auto& [format, top] : {std::pair<WORD, DWORD>{kWord, 0x13FF}, {kDword, 0x13FE}}) {
        ReferencePage page(driver.GetHandle(), addressOf({format, 10, 0x1000}), setupOf(21));
        ASSERT_TRUE(page.attached);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(g_page, 404))) << "link areas have no master";
        page.spin(418, 1);
        EXPECT_EQ(addressOn(page).offset, top);
        EXPECT_EQ(page.pilot().text(405), format == kWord ? "13FF" : "13FE");
        page.spin(418, 0);
        EXPECT_EQ(addressOn(page).offset, 0x1000u);
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kBit, 11, 0x10, 3}), setupOf(21));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page, 428)));
        // Four steps are needed: from 3 to 2, 1 and 0, and the fourth wraps to 15. The offset
        // stays at 0x10, as the text M0010F shows.
        page.spin(420, 1);
        page.spin(420, 1);
        page.spin(420, 1);
        page.spin(420, 1);
        EXPECT_EQ(addressOn(page).bit, 15) << "the bit wraps below 0";
        EXPECT_EQ(page.pilot().text(407), "M0010F");
    }
    {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 14, 0x10}), setupOf(21), 1u << 22);
        // With bit 22 set in the last argument the list offers two areas, and area 14, where the
        // address lies, isn't spelled out among them by its own name.
        EXPECT_EQ(page.pilot().items(403), (std::vector<std::string>{"Data area M/WM", "Internal Memory"}));
    }
}

// Offsets are written with as many digits as the area needs on this member, so WL0010 comes back
// as WL010 and WR10 as WR0010. The same text can pass or fail by model alone: 0x10 is 16, beyond
// the 8 words that model 1 has in area 9, but fine on model 3.
TEST_F(HitachiTexts, HSeriesSerialTexts) {
    load(24);
    check({
        // Areas 1 to 4 carry unit and slot, 5 to 8 a master before them.
        {"X01205", 12, kWord, true, {kBit, 1, 5, 0, 0, 1, 2}, "X01205"},
        {"X11205", 3, kWord, true, {kBit, 5, 5, 0, 1, 1, 2}, "X11205"},
        {"WL0010", 3, kWord, true, {kWord, 9, 0x10}, "WL010"},
        {"WL0010", 1, kWord, false, {}, ""},  // model 1 has 8 words of link loop 1
        {"M0010F", 12, kBit, true, {kBit, 11, 0x10, 15}, "M010F"},
        // No "." forms: the bit-specified WR areas do not exist here.
        {"WR0010.5", 12, kWord, true, {kWord, 14, 0x10}, "WR0010"},
        // The offset is as wide as the area's widest model (model 1 has 1023 words of WR).
        {"WR10", 1, kWord, true, {kWord, 14, 0x10}, "WR0010"},
    });
}

TEST_F(HitachiMember, HSeriesSerialMember) {
    load(24);
    // The Micro-EH has no link areas: its page moves such a field to an area it has.
    for (const auto& [model, kept] : {std::pair<WORD, bool>{16, false}, {1, true}}) {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 9, 0x2}), setupOf(model));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(addressOn(page).area == 9, kept) << model;
    }

    // Names are matched without regard to case. A name the member doesn't know gives 0, and so
    // does an empty one. FLOAT is among the unknown ones here.
    auto idOf = exportOf<decltype(&ExpGetDataFormatIdFromString)>("ExpGetDataFormatIdFromString");
    const struct {
        const char* text;
        DWORD id;
    } names[] = {{"bool", 1}, {"BOOL", 1}, {"WORD(BCD)", 5}, {"word(bin)", 4}, {"FLOAT", 0}, {"SPC FORM 2", 10}, {"", 0}};
    for (const auto& n : names) EXPECT_EQ(idOf(n.text), n.id) << n.text;

    using Descriptor = BOOL (*)(char*, int*, int*);
    const auto descriptor = exportOf<Descriptor>("ExpGetTagImportColumnOrderAndFormat");
    ASSERT_NE(descriptor, nullptr);
    char buffer[80];
    // The filler makes any stray write visible, both in the call that must write nothing and
    // behind the end of the one that succeeds.
    std::memset(buffer, 'x', sizeof buffer);
    // The text has 53 characters and needs 54 bytes with its final zero, so 53 is the largest size
    // that is still too small. The first call returns -1 and reports the needed size, with which
    // the second call succeeds.
    int size = 53, flag = 7;
    EXPECT_EQ(descriptor(buffer, &size, &flag), -1);
    EXPECT_EQ(size, 54);
    EXPECT_EQ(buffer[0], 'x') << "nothing written into a short buffer";
    size = 54;
    EXPECT_EQ(descriptor(buffer, &size, &flag), 54);
    EXPECT_STREQ(buffer, "ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(buffer[54], 'x') << "nothing past the given size";
    // HitachiDatagrams::TearDown looks this export up before using it because of this member.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "SetMaxOptMsgLen"), nullptr);

    // Merged writes: 60 bytes where a numeric field may write from offset 0.
    auto writeBytes = exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization");
    const struct {
        WORD area;
        DWORD bytes;
    } writes[] = {{3, 60}, {11, 60}, {1, 0}, {10, 0}, {12, 0}, {13, 0}, {15, 0}};
    for (const auto& w : writes) {
        uPLCSETUP setup = setupOf(12);
        uPLCADR a = addressOf({kWord, w.area, 0});
        EXPECT_EQ(writeBytes(&setup, &a), w.bytes) << w.area;
    }

    // The panel block: a fixed head, the later-model flag, the clock coding.
    uPLCSETUP s = setupOf(12);
    s.bytes[9] = 1;
    s.common.nodeId = 5;
    s.common.flags = kPlcSetupNodeIdSet;
    BYTE block[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(block, &s, nullptr);
    EXPECT_EQ(std::vector<BYTE>(block, block + 13),
              (std::vector<BYTE>{0, 0, 0xFF, 0xFF, 0, 0, 1, 1, 0, 0, 12, 0x05, 0x80}));
}

// The slaves of this member are told apart by a number and not by an IP address, so the entry
// dialog has the single field 517. The id is listed with two digits, 5 as "05".
TEST_F(HitachiMember, HSeriesSlavesListByTheirId) {
    load(24);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 12);
    std::vector<std::string> lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Hitachi H Series - PLC Setup");
        pilot.check(537, true);
        // Queued before 539 is pressed, since that press opens the entry dialog and returns after
        // it has closed.
        win32::scriptNextDialog([](win32::DialogPilot& entry) {
            entry.setText(517, "5");
            entry.press(IDOK);
        });
        pilot.press(539);
        lines = pilot.items(528);
        picture(pilot.dialog(), "P32MPLC024-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{"05\tn) EH150 CPU208"}));
}

// The start format decides once more, but differently from member 215: from kWord, "WR0010.5"
// loses its suffix and stays a word of area 14, while from kBit the 5 is the bit number.
TEST_F(HitachiTexts, EhvSerialTexts) {
    load(216);
    check({
        // A "." names no bit-specified area here: the text after the number is ignored.
        {"WR0010.5", 21, kWord, true, {kWord, 14, 0x10}, "WR0010"},
        {"WR0010.5", 21, kBit, true, {kBit, 14, 0x10, 5}, "WR0010.5"},
        {"DM0100.FL", 21, kWord, true, {kFloat, 11, 0x100}, "DM0100.FL"},
        {"EX00100FF", 21, kBit, true, {kBit, 33, 0xFF, 0, 0, 0, 1}, "EX001FF"},
        {"WR7FFF", 20, kWord, true, {kWord, 14, 0x7FFF}, "WR7FFF"},
        {"WR1000", 16, kWord, false, {}, ""},  // the Micro-EH ends at 4095
        // The older models keep the EHV syntax (a master digit of 0) with
        // their own ranges; the Micro-EH has units 0 to 4.
        {"X004005", 16, kWord, true, {kBit, 1, 5, 0, 0, 4, 0}, "X004005"},
        {"X00505", 16, kWord, false, {}, ""},
    });
}

TEST_F(HitachiConversions, EhvSerialMirrorsNoBytes) {
    // SetUp has already loaded member 215, so it is freed before member 216 takes its place.
    // toNeutral and back then work on the new driver unchanged.
    driver.FreeDrivers();
    load(216);
    BYTE bit = 0;
    Neutral n = toNeutral({kBit, 11, 0x10, 3}, &bit);
    EXPECT_EQ(n.code, 4);
    // Word 0x10 is byte 0x20, and bit 3 lies in that byte. Without the mirror it stays 0x20, where
    // member 215 gives 0x21.
    EXPECT_EQ(n.offset, 0x20u);
    EXPECT_EQ(bit, 3);
    BYTE extra[2] = {0, 3};
    Hitachi h = back(n, extra);
    EXPECT_EQ(h.area, 11);
    EXPECT_EQ(h.offset, 0x10u);
    EXPECT_EQ(h.bit, 3);
    // The address was zeroed by back, and this member doesn't write a format into it. Member 215
    // sets kBit in the same case.
    EXPECT_EQ(h.format, 0) << "the address keeps its own format";
    n = toNeutral({kBit, 1, 13}, &bit);
    // 13 / 8 = 1 is passed on as it is; member 215 gives 0 here.
    EXPECT_EQ(n.offset, 1u);
    EXPECT_EQ(bit, 5);
}

// Start offsets for the two areas tried in EhvSerialMember, first for area 22, then for area 28.
// They aren't interchangeable, as link offsets don't begin at 0.
constexpr DWORD kFirstLinkLoop3[] = {0x2000, 0x10};

TEST_F(HitachiMember, EhvSerialMember) {
    load(216);
    uPLCSETUP s = setupOf(22);
    s.common.nodeId = 5;
    s.common.flags = kPlcSetupNodeIdSet;
    BYTE block[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(block, &s, nullptr);
    EXPECT_EQ(std::vector<BYTE>(block, block + 13),
              (std::vector<BYTE>{0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 22, 0x05, 0x80}));

    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    const auto fromText = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    fromText("Hitachi H Series-MODEL H300.", project.get());
    // The text names a model of the older series, and this member still maps it to a number of its
    // own list, 3.
    EXPECT_EQ(project->targetSetup.plcSetup[1], 3);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpGetPLCNodeStringAsIP"), nullptr);
    EXPECT_NE(GetProcAddress(driver.GetHandle(), "ExpGetTagImportColumnOrderAndFormat"), nullptr);

    // FLOAT: not in the link loops 3 to 8, but in WN.
    for (const auto& [area, listed] : {std::pair<WORD, bool>{22, false}, {28, true}}) {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, area, kFirstLinkLoop3[area == 22 ? 0 : 1]}), setupOf(21));
        ASSERT_TRUE(page.attached);
        const auto formats = page.pilot().items(402);
        EXPECT_EQ(std::find(formats.begin(), formats.end(), "FLOAT") != formats.end(), listed) << area;
    }

    // The page clears what lies between the address and the host's words,
    // keeping the offset's high word at 14.
    {
        uPLCADR a = addressOf({kWord, 11, 0x10});
        a.bytes[14] = 0;
        // Bytes 16 to 21 are filled with a pattern that can't be mistaken for cleared memory.
        // Without it the check below would pass on an address that was zero from the start.
        std::memset(a.bytes + 16, 0xAA, 6);
        ReferencePage page(driver.GetHandle(), a, setupOf(21));
        ASSERT_TRUE(page.attached);
        for (std::size_t at = 14; at < 22; ++at) EXPECT_EQ(page.field->address.bytes[at], 0) << at;
        EXPECT_EQ(page.pilot().text(407), "WM0010");
    }

    // The reserved area's layout marks.
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[183], 129);
    EXPECT_EQ(bytes[407], 129);
    EXPECT_EQ(bytes[408], 129);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Hitachi EHV SER - PLC Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) EHV CPU128", "2) EHV CPU64,32,16"}));
        picture(pilot.dialog(), "P32MPLC216-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

class EhvSerialDatagrams : public HitachiDatagrams {
protected:
    // The base SetUp allocates the image and loads member 215, which is then exchanged for 216.
    // The image doesn't belong to the driver and survives the exchange. TearDown needs no change,
    // as it looks up its exports in whatever driver is loaded by then.
    void SetUp() override {
        HitachiDatagrams::SetUp();
        driver.FreeDrivers();
        load(216);
    }
};

TEST_F(EhvSerialDatagrams, ShorterMessagesAndNoAsciiInv) {
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(50);
    // 25 words of two bytes fill exactly 50. With 100 the count of 60 items stops the run, the
    // same as on member 215.
    EXPECT_EQ(capacity(), 25);
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen")(100);
    EXPECT_EQ(capacity(), 60);
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    auto inverted = word(0x20);
    // Byte 8 is the format, the last of the nine. The address itself is an ordinary one that is
    // accepted with kWord, so the refusal is due to the format.
    inverted[8] = kAsciiInv;
    // The two runs before have already raised the counter, and releasing the list isn't assumed to
    // reset it. The comparison is therefore with the value at this point and not with 0.
    const WORD before = messages;
    EXPECT_EQ(place(inverted), 0u);
    EXPECT_EQ(messages, before) << "no datagram made for it";
}

class HSeriesDatagrams : public HitachiDatagrams {
protected:
    // Exchanges the driver in the same way as EhvSerialDatagrams, here for the member that has no
    // SetMaxOptMsgLen, so tests in this fixture can't set a length.
    void SetUp() override {
        HitachiDatagrams::SetUp();
        driver.FreeDrivers();
        load(24);
    }
};

// A moved image moves each datagram's reference to the bank and offset of
// its new place, and every item before the found one takes a word of the reply.
TEST_F(HSeriesDatagrams, MovedReferencesNameTheNewPlace) {
    auto x = word(0x20, 1, 0);  // a bit of X: read as its WX word
    ASSERT_EQ(place(x), 1u);
    ASSERT_EQ(place(word(0x31)), 1u);
    const DWORD end = exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, 1000);
    EXPECT_EQ(end, 1000u + 3 + 2 * 4);
    // The first item starts after the head of 3 bytes, at 1003. The address was given with code 0
    // and is written with code 8, the word code that shares its read block.
    EXPECT_EQ(bytes[1003], 8);
    auto find = exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram");
    DWORD at = 0;
    auto second = word(0x31);
    EXPECT_EQ(find(entry(0), 0, bytes, nullptr, second.data(), &at), 1u);
    EXPECT_EQ(at, 3u);
    // The entry is copied from 100 to 300 to imitate a move by 200. 1000 + 200 = 1200 is below
    // 32768, so the bank stays 1 and only the offset changes.
    std::memcpy(bytes + 300, entry(0), 11);
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(200);
    EXPECT_EQ(bytes[302], 1) << "still the first bank";
    EXPECT_EQ(bytes[303] | bytes[304] << 8, 1200);
}

}  // namespace
