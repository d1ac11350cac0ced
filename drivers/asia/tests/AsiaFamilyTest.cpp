// The table-driven Asian family through the driver manager: identity,
// address texts, the neutral address, moves and the area descriptor table.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "tagFIELDREC.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "sNETNODEREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// The values count up from 1, so kByte is 2, kWord 4, kDword 6 and kAscii 8. They are stored raw
// in bytes 1 and 2 of an address, so inserting a name in the middle would change what the later
// tables mean. Some tests also use a format 9, which has no name here.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
// This is the data-form argument of the limit and recipe conversions. It is a different number
// from format 9, which the address itself carries in the same tests.
constexpr WORD kTimerCounterForm = 128;

// An unpacked view of bytes 1 to 11 of an address whose offset has 32 bits. The tables fill it by
// position, so {kBit, 11, 100, 3, 0} means format, area, offset, bit, position; reordering the
// members would silently change each table row.
struct Q12 {
    WORD format;
    WORD area;
    DWORD offset;
    WORD bit;
    BYTE position;
};
// Starts from a zeroed address, so byte 0 and the bytes from 12 on are zero unless a test sets
// them. The fields begin at odd byte positions, which is why they are copied with memcpy instead
// of being stored through a cast pointer.
uPLCADR address12(const Q12& q) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &q.format, 2);
    std::memcpy(a.bytes + 3, &q.area, 2);
    std::memcpy(a.bytes + 5, &q.offset, 4);
    std::memcpy(a.bytes + 9, &q.bit, 2);
    a.bytes[11] = q.position;
    return a;
}
// The exact reverse of address12, with the same five positions. Because the offset takes four
// bytes, the bit is at bytes 9 and 10; in melsecAddress, where the offset has two bytes, the bit
// is at 7. The wrong reader would mix offset and bit.
Q12 read12(const uPLCADR& a) {
    Q12 q{};
    std::memcpy(&q.format, a.bytes + 1, 2);
    std::memcpy(&q.area, a.bytes + 3, 2);
    std::memcpy(&q.offset, a.bytes + 5, 4);
    std::memcpy(&q.bit, a.bytes + 9, 2);
    q.position = a.bytes[11];
    return q;
}

// Adds the text round trip and the validity check to the base fixture. Both helpers work on
// whichever driver the test loaded last, so a test must call load before using them.
class AsiaMember : public plctest::MemberFixture {
protected:
    // One row of a text table. A row with taken false may leave expected empty and written null,
    // because checkTexts moves on to the next row before it looks at either.
    struct TextCase {
        const char* input;
        // The format that the address has before reading, which can decide the outcome: in the
        // table for driver 201, "D12287" is taken into a word address and refused for a double
        // word.
        WORD startFormat;
        bool taken;
        // checkTexts compares format, area and offset, and the bit only when the address read is a
        // bit. The position byte is not compared, so a wrong value there would go unnoticed.
        Q12 expected;
        const char* written;
    };
    // Reads each text into an address of its start format in `startArea` and
    // writes the result back; a text no area takes leaves the address alone.
    void checkTexts(WORD model, WORD startArea, std::initializer_list<TextCase> cases) {
        for (const auto& c : cases) {
            // Offset 5 is a marker: a refused text that had reset the offset to zero would differ
            // from the copy taken on the next line.
            uPLCADR address = address12({c.startFormat, startArea, 5, 0, 0});
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(model)), c.taken) << c.input;
            if (!c.taken) {
                // The whole address is compared, not just the fields, so a refused text may not
                // touch the bytes outside Q12 either.
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            const Q12 got = read12(address);
            EXPECT_EQ(got.format, c.expected.format) << c.input;
            EXPECT_EQ(got.area, c.expected.area) << c.input;
            EXPECT_EQ(got.offset, c.expected.offset) << c.input;
            // For other formats the bit carries no meaning in these tables, so a leftover value
            // there is not treated as an error.
            if (got.format == kBit) {
                EXPECT_EQ(got.bit, c.expected.bit) << c.input;
            }
            // Formats the address that was just read, so this step depends on the parse above. It
            // also shows how the text is normalised: "  d 100" comes back as "D100" and "W0x1A" as
            // "W1A".
            EXPECT_EQ(format(address, setupOf(model)), c.written) << c.input;
        }
    }
    // Whether a field of the display type and kind flags may use the address.
    bool valid(const uPLCADR& address, WORD model, BYTE displayType, DWORD kindFlags) {
        // GHND gives moveable, zero-filled memory, so each field member that is not set below
        // reads as zero. The block must stay locked until the check has returned, since the
        // context refers to the locked field.
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->display.displayType = displayType;
        field->address = address;
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        context.field = win32::addressOf(field);
        context.kindFlags = kindFlags;
        context.nodeSetup.common.model = model;
        // The export takes a pointer it could write through, so it gets a copy and the caller's
        // address stays const.
        uPLCADR copy = address;
        WORD format = 0;
        // The format is passed a second time as its own argument. Taking it from bytes 1 and 2 of
        // the address keeps the two in agreement for each caller.
        std::memcpy(&format, address.bytes + 1, 2);
        const auto check = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        const bool result = check(&context, &copy, format) != FALSE;
        GlobalUnlock(block);
        GlobalFree(block);
        return result;
    }
};


// Ties three sources of a member's identity together: the type number, string 1 and the panel
// program in its resources. String 1 holds the type twice and then the version byte in decimal, so
// type 219 with version 0x41 must read "219.219.65".
TEST_F(AsiaMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        // Mostly the library number plus 18, as 201 gives 219, but library 4 has type 23. The type
        // therefore can't be computed from the number and each row states it.
        DWORD type;
        const char* string1;
        BYTE interface;
        BYTE version;
        const char* header;
    } members[] = {
        {201, 219, "219.219.65", 0xC0, 0x41, "Mitsubishi Q V4.01"},
        {205, 223, "223.223.67", 0x88, 0x43, "Mitsubishi Q ET v4.3"},
        {209, 227, "227.227.68", 0xC0, 0x44, "Fatek PLC v4.4"},
        {149, 167, "167.167.64", 0xC0, 0x40, "Taian V4.00"},
        {35, 53, "53.53.64", 0xC0, 0x40, "Koyo DL V4.00"},
        {18, 36, "36.36.64", 0xC0, 0x40, "Mitsubishi A V4.00"},
        {4, 23, "23.23.64", 0xC0, 0x40, "Matsushita FP V4.00"},
        {61, 79, "79.79.64", 0xC0, 0x40, "Samsung Brain V4.00"},
        {9, 27, "27.27.64", 0xC0, 0x40, "Mitsubishi FX V4.00"},
        {213, 231, "231.231.67", 0x88, 0x43, "Mitsubishi FX E v4.3"},
        {34, 52, "52.52.66", 0xC0, 0x42, "Keyence KV V4.02"},
        {19, 37, "37.37.65", 0xC0, 0x41, "IDEC FA Series V4.01"},
        {42, 60, "60.60.64", 0xC0, 0x40, "IDEC MICRO/ONC V4.00"},
        {32, 50, "50.50.64", 0xC0, 0x40, "Hitachi EM/EC V4.00"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        // The assertion stops here if the resource is missing, because the calls below would
        // otherwise work on a null handle.
        ASSERT_NE(found, nullptr) << m.dll;
        EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 32768u) << m.dll;
        // The bytes belong to the loaded module. They must be read before FreeDrivers at the end
        // of the round, after which the pointer is no longer valid.
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], m.interface) << m.dll;
        EXPECT_EQ(bytes[16], 2) << m.dll;
        // The program stores the type in one byte. The cast loses nothing for these rows, whose
        // largest type is 231.
        EXPECT_EQ(bytes[256], static_cast<BYTE>(m.type)) << m.dll;
        EXPECT_EQ(bytes[257], m.version) << m.dll;
        // Reads up to the terminating zero, so the header has to match in full, including its case
        // and the form of its version.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), m.header);
        // Unloads the member before the next round loads another one into the same driver object.
        driver.FreeDrivers();
    }
}

// Texts of the serial Q driver, model 2: what each reads as, and what the
// address then formats back to.
TEST_F(AsiaMember, QTextsReadAndWriteBack) {
    // Letters in numbers depend on the area: "x1f" gives 31 because X counts in hexadecimal, while
    // D counts in decimal. The last word of D is 12287, so a double word at 12287 would need word
    // 12288 and is refused, while the same text fits a word. A bit after the dot is stored as
    // written: "D100.10" gives bit 10.
    load(201);
    checkTexts(2, 11, {
        {"x1f", kBit, true, {kBit, 7, 31, 0, 0}, "X1F"},
        {"SB1F", kBit, true, {kBit, 10, 31, 0, 0}, "SB1F"},
        {"SM10", kBit, true, {kBit, 2, 10, 0, 0}, "SM10"},
        {"D100", kBit, true, {kWord, 11, 100, 0, 0}, "D100"},
        {"D100.3", kWord, true, {kBit, 11, 100, 3, 0}, "D100.3"},
        {"D100.10", kWord, true, {kBit, 11, 100, 10, 0}, "D100.10"},
        {"D100.xyz", kWord, true, {kWord, 11, 100, 0, 0}, "D100"},
        {"  d 100", kWord, true, {kWord, 11, 100, 0, 0}, "D100"},
        {"W0x1A", kWord, true, {kWord, 13, 0x1A, 0, 0}, "W1A"},
        {"D12287", kDword, false, {}, nullptr},
        {"D12287", kWord, true, {kWord, 11, 12287, 0, 0}, "D12287"},
        {"D12288", kWord, false, {}, nullptr},
        {"D-1", kWord, false, {}, nullptr},
        {"D100Q", kWord, false, {}, nullptr},
        {"Q100", kWord, false, {}, nullptr},
        {"", kWord, false, {}, nullptr},
    });
}

// Sends a word and then a bit of the same register to the panel form and back. The bit case reuses
// the panel buffer and the address left by the word case, so the order of the two halves matters.
TEST_F(AsiaMember, QAddressesTravelThroughTheNeutralForm) {
    load(201);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // Six bytes hold the area code at byte 1 and a 32-bit position in bytes 2 to 5, which is where
    // the checks below look.
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    uPLCSETUP setup = setupOf(2);

    // The position byte is set to 1 here and expected as 0 after the return trip, because it is
    // not carried for a word.
    uPLCADR word = address12({kWord, 11, 100, 0, 1});
    BYTE panel[8] = {};
    // A marker value, so the bit number checked further down must have been written by a call.
    BYTE bit = 0xEE;
    ASSERT_EQ(toPanel(panel, &word, &setup, &bit, 0, 0), 1u);
    // The code is one less than the area number here: area 11 travels as 10.
    EXPECT_EQ(panel[1], 10);
    DWORD position = 0;
    std::memcpy(&position, panel + 2, 4);
    // The position counts bytes while the offset counts words, so word 100 lies at byte 200.
    EXPECT_EQ(position, 200u);
    BYTE wordForm[2] = {2, 1};
    // Begins in another area, with another offset and position 7, so each value checked afterwards
    // must come from the conversion and not from the starting address.
    uPLCADR back = address12({kWord, 1, 0, 0, 7});
    ASSERT_EQ(fromPanel(&back, panel, &setup, wordForm, 0, 6), 1u);
    EXPECT_EQ(read12(back).area, 11);
    EXPECT_EQ(read12(back).offset, 100u);
    EXPECT_EQ(read12(back).position, 0);
    // Byte 0 was zero before the call, so the conversion itself sets 0xFF when a data-form record
    // is given.
    EXPECT_EQ(back.bytes[0], 0xFF);

    uPLCADR bitAddress = address12({kBit, 11, 100, 3, 0});
    ASSERT_EQ(toPanel(panel, &bitAddress, &setup, &bit, 0, 0), 1u);
    std::memcpy(&position, panel + 2, 4);
    EXPECT_EQ(position, 200u);
    // Bits count from 1 in this field address and from 0 in the panel form. Bit 3 leaves as 2,
    // while the byte position stays at 200.
    EXPECT_EQ(bit, 2);
    // The second byte of the data form carries the panel's zero-based bit. Handing back 2 is what
    // makes bit 3 appear again below.
    BYTE bitForm[2] = {0, 2};
    ASSERT_EQ(fromPanel(&back, panel, &setup, bitForm, 0, 6), 1u);
    EXPECT_EQ(read12(back).offset, 100u);
    EXPECT_EQ(read12(back).bit, 3);

    // An uploaded position past every area of its code becomes no field
    // address beyond the area.
    const DWORD huge = 0xFFFFFFF0u;
    std::memcpy(panel + 2, &huge, 4);
    ASSERT_EQ(fromPanel(&back, panel, &setup, wordForm, 0, 6), 1u);
    // The area is still found from the code, and the offset is held to the area's end. The limit
    // is tested instead of an exact number, so it is left open which offset inside the area is
    // chosen.
    EXPECT_EQ(read12(back).area, 11);
    EXPECT_LE(read12(back).offset, 12287u);
}

// Starting one word before the end, a move by 4 can't be carried out in full: the address stops at
// 12287, the last word, and the call answers 2. The second call starts from that end, asks for 0,
// and answers -1.
TEST_F(AsiaMember, QMovesStopAtTheAreaEnd) {
    load(201);
    const auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    uPLCSETUP setup = setupOf(2);
    uPLCADR address = address12({kWord, 11, 12286, 0, 0});
    EXPECT_EQ(move(&address, &setup, 0, 1, 4, 1), 2);
    EXPECT_EQ(read12(address).offset, 12287u);
    EXPECT_EQ(move(&address, &setup, 0, 1, 0, 1), -1);
}

// The descriptor table of one controller of model 2.
TEST_F(AsiaMember, QDescriptorTableListsTheModelsAreas) {
    // The table starts at byte 100 of the image instead of 0, so positions stored relative to the
    // image can be told from positions relative to the table.
    load(201);
    const auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
    static sPROJECT project{};
    // The object is static and keeps its contents between runs in one process, so it is cleared
    // explicitly each time.
    std::memset(&project, 0, sizeof project);
    uPLCSETUP setup = setupOf(2);
    std::memcpy(project.targetSetup.plcSetup, &setup, sizeof setup);
    const DWORD start = 100;
    // Seven header bytes, three for the controller, 28 for the model and 56 for each of 17 areas:
    // 38 + 952 = 990 bytes.
    const DWORD size = 7 + 3 + 28 + 17 * 56;
    // The block asks for just 100 + 990 = 1090 bytes, so the table ends exactly at its end. The
    // last part of the test relies on that.
    HGLOBAL block = GlobalAlloc(GHND, start + size);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(image, nullptr);
    // The answer is the position after the table, not its length. A caller can place the next item
    // there.
    EXPECT_EQ(put(&project, image, start), start + size);
    const BYTE* header = image + start;
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[7], 1);
    WORD at = 0;
    std::memcpy(&at, header + 8, 2);
    // The controller entry stores where its model record begins, counted from the start of the
    // image: 100 + 7 + 3 = 110.
    EXPECT_EQ(at, start + 10);
    const BYTE* model = image + at;
    // The name fills 15 characters without a terminating zero, so the string is built with an
    // explicit length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(model), 15), "Q02/Q06/Q12/Q25");
    for (int j = 0; j < 6; ++j) EXPECT_EQ(model[15 + j], j);
    WORD count = 0;
    std::memcpy(&count, model + 26, 2);
    EXPECT_EQ(count, 17);
    // The descriptors start after the 28 bytes of the model record. Index 10 is the eleventh one
    // and lies 28 + 560 = 588 bytes into the record.
    const BYTE* d = model + 28 + 10 * 56;
    EXPECT_EQ(d[1], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 10), 4), "D   ");
    // The two values start as 1 and 0, the opposite of what is expected, so an unread value could
    // not pass as the range 0 to 12287.
    DWORD low = 1, high = 0;
    std::memcpy(&low, d + 16, 4);
    std::memcpy(&high, d + 20, 4);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 12287u);
    EXPECT_EQ(d[48], 2);
    EXPECT_EQ(d[49], 2);
    EXPECT_EQ(d[50], 0x88);
    EXPECT_EQ(d[51], 4);

    // A table that would pass the end of the image block is not written.
    std::memset(image, 0, start + size);
    // One byte further on, the same 990 bytes would end at 1091 in a block of 1090. The call
    // answers 0, and the zeros written just before show that it did not start the table either.
    EXPECT_EQ(put(&project, image, start + 1), 0u);
    EXPECT_EQ(image[start + 1], 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

// Reading a text and being allowed to use the address are separate steps in this driver. SM10 is
// read into area 2 and then refused by the validity check, while M10 passes both.
TEST_F(AsiaMember, EthernetQOffersOnlyItsAreasAndSetsPortsByModel) {
    load(205);
    // Both texts are read into the same address, the second one over the result of the first.
    uPLCADR address = address12({kBit, 1, 0, 0, 0});
    ASSERT_TRUE(parse("SM10", address, setupOf(1)));
    EXPECT_EQ(read12(address).area, 2);
    EXPECT_FALSE(valid(address, 1, 0, 0));
    ASSERT_TRUE(parse("M10", address, setupOf(1)));
    EXPECT_TRUE(valid(address, 1, 0, 0));
    const auto init = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
    static sTARGSETUP target{};
    uPLCSETUP network{}, setup{};
    tagFIELDREC field{};
    ASSERT_TRUE(init(&target, &network, &setup, &field, 0));
    WORD port = 0;
    // The port is a 16-bit value that begins at the odd byte 7 of the setup, hence the copy.
    std::memcpy(&port, setup.bytes + 7, 2);
    // Copied into a local before the comparison, since the expectation macro binds its arguments
    // by reference and a packed member can't be bound that way.
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    EXPECT_EQ(port, 5002);
}

// The prefix may carry the format: WX10 read into a word address ends up as the bit X10. RUN and
// STOP have no number and give offset 0. RT5 must be found before R5's area, as both begin with R.
// A double word at 65534 uses 65535 as its second word, so 65534 is the last one accepted.
TEST_F(AsiaMember, FatekTextsFollowTheirFormatsPrefixes) {
    load(209);
    checkTexts(1, 10, {
        {"X10", kBit, true, {kBit, 1, 10, 0, 0}, "X10"},
        {"WX10", kWord, true, {kBit, 1, 10, 0, 0}, "X10"},
        {"STOP", kBit, true, {kBit, 12, 0, 0, 0}, "STOP"},
        {"RUN", kBit, true, {kBit, 11, 0, 0, 0}, "RUN"},
        {"RT5", kWord, true, {kWord, 7, 5, 0, 0}, "RT5"},
        {"R5", kWord, true, {kWord, 9, 5, 0, 0}, "R5"},
        {"D65535", kDword, false, {}, nullptr},
        {"D65534", kDword, true, {kDword, 10, 65534, 0, 0}, "D65534"},
        {"D10.15", kWord, true, {kBit, 10, 10, 16, 0}, "D10.15"},
    });
}

// The length set by SetMaxOptMsgLen is kept inside the driver and shapes the answers of later
// calls, so the order of the calls here is part of the test.
TEST_F(AsiaMember, FatekReadBlocksFollowTheMessageLength) {
    load(209);
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCSETUP setup = setupOf(1);
    uPLCADR d = address12({kWord, 10, 0, 0, 0});
    uPLCADR run = address12({kBit, 11, 0, 0, 0});
    // With 64 set, a block of D may have 64 bytes. The RUN area answers 0, which means its reads
    // are not merged whatever the length is.
    setLength(64);
    EXPECT_EQ(bytes(&setup, &d), 64u);
    EXPECT_EQ(bytes(&setup, &run), 0u);
    // Zero does not mean blocks without bytes: the driver then answers 60.
    setLength(0);
    EXPECT_EQ(bytes(&setup, &d), 60u);
    DWORD capability[5] = {};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 0x21u);
    // One byte more than the six bytes of driver 201. The extra byte, at position 6, holds the
    // format and is checked below.
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 7u);

    // The neutral address carries the format; ASCII keeps blocks apart.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE word[8] = {}, ascii[8] = {}, dword[8] = {};
    uPLCADR a = address12({kAscii, 10, 4, 0, 0});
    uPLCADR w = address12({kDword, 10, 6, 0, 0});
    toPanel(word, &d, &setup, nullptr, 0, 0);
    // The ASCII case passes 8 as the last argument, where the two numeric cases pass 0.
    toPanel(ascii, &a, &setup, nullptr, 0, 8);
    toPanel(dword, &w, &setup, nullptr, 0, 0);
    EXPECT_EQ(word[6], kWord);
    // A word at 0 and a double word at 6 of the same area may be read in one block, although their
    // formats differ. The ASCII field lies in that area too and is refused, so the format byte
    // must be the reason.
    EXPECT_EQ(compatible(word, dword), 1u);
    EXPECT_EQ(compatible(word, ascii), 0u);
}

// Offsets here start at 1, so X0 names nothing and X384 is the last input. Areas without a number
// in their text, such as RUN and PS, get offset 1.
TEST_F(AsiaMember, TaianNumbersFromOneAndGatesItsCommandAreas) {
    load(149);
    const struct {
        const char* input;
        bool taken;
        WORD area;
        WORD offset;
        WORD bit;
    } cases[] = {
        {"X0", false, 0, 0, 0},   {"X385", false, 0, 0, 0}, {"X384", true, 1, 384, 0},
        {"RUN", true, 13, 1, 0},  {"V10.16", true, 5, 10, 16}, {"SC33", true, 4, 33, 0},
        {"PS", true, 9, 1, 0},
    };
    for (const auto& c : cases) {
        uPLCADR address{};
        // This member keeps the offset in 16 bits, so the address is set through the common
        // members instead of address12, which would write a 32-bit offset.
        address.common.format = kWord;
        address.common.area = 5;
        address.common.offset = 1;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) continue;
        // Copies of the packed members, taken because the macros bind their arguments by
        // reference.
        const WORD area = address.common.area, offset = address.common.offset, bit = address.common.bit;
        EXPECT_EQ(area, c.area) << c.input;
        EXPECT_EQ(offset, c.offset) << c.input;
        // A zero in the table means that the bit is left out of the comparison; here only V10.16
        // states one.
        if (c.bit) {
            EXPECT_EQ(bit, c.bit) << c.input;
        }
        // Each accepted text in this table is already in its normal spelling, so it must come back
        // unchanged.
        EXPECT_EQ(format(address, setupOf(1)), c.input) << c.input;
    }
    // SC33 lies beyond the range a writing field may use.
    uPLCADR sc{};
    sc.common.area = 4;
    sc.common.format = kBit;
    sc.common.offset = 1;
    uPLCSETUP setup = setupOf(1);
    const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    // The same text was accepted by the plain read above, so the refusal comes from the arguments
    // of this call and not from the spelling. A byte that starts at 33 would run to 40.
    EXPECT_FALSE(decode(const_cast<char*>("SC33"), nullptr, &setup, &sc, 1, 1, 1));
    // A writing field takes a whole byte of bits: 25 to 32.
    EXPECT_TRUE(decode(const_cast<char*>("SC25"), nullptr, &setup, &sc, 1, 1, 1));

    // These two bits of the kind flags open the command areas and the clock area. Without them the
    // checks below refuse addresses that are otherwise well formed.
    constexpr DWORD kCommandKind = 1u << 29, kClockKind = 1u << 28;
    uPLCADR run{};
    run.common.area = 13;
    run.common.format = kAscii;
    run.common.offset = 1;
    // The address and the display type are the same in both calls; the kind flag alone turns the
    // refusal into an acceptance.
    EXPECT_FALSE(valid(run, 1, 2, 0));
    EXPECT_TRUE(valid(run, 1, 2, kCommandKind));
    uPLCADR clock{};
    clock.common.area = 10;
    clock.common.format = kByte;
    clock.common.offset = 1;
    EXPECT_FALSE(valid(clock, 1, 0, 0));
    EXPECT_TRUE(valid(clock, 1, 0, kClockKind));
    // Five words are provided for the answer, and the first one is compared.
    DWORD capability[5] = {};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 1u);
}

// The table is laid out as in the test for driver 201, but for nine areas and starting at image
// byte 0. It also looks at the header bytes that hold the two ends of the node range, 99 and 1.
TEST_F(AsiaMember, TaianDescriptorListsNineAreasAndTheNodeRange) {
    load(149);
    const auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
    static sPROJECT project{};
    std::memset(&project, 0, sizeof project);
    uPLCSETUP setup = setupOf(1);
    // The header bytes are checked with a setup that has the multiple-controller flag set, so the
    // flag has to be in place before the setup is copied into the project.
    setup.common.flags = kPlcSetupMultipleControllers;
    std::memcpy(project.targetSetup.plcSetup, &setup, sizeof setup);
    // 7 + 3 + 28 = 38 bytes, then 9 * 56 = 504 for the areas: 542 in all, which is also the end
    // position because the start is 0.
    const DWORD size = 7 + 3 + 28 + 9 * 56;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(put(&project, image, 0), size);
    EXPECT_EQ(image[1], 99);
    EXPECT_EQ(image[2], 1);
    WORD count = 0;
    // The model record begins at byte 10, after the header and one controller entry, and keeps its
    // count of areas at byte 26.
    std::memcpy(&count, image + 10 + 26, 2);
    EXPECT_EQ(count, 9);
    GlobalUnlock(block);
    GlobalFree(block);
}

// The page shows one address in several controls. Each step below changes one control and then
// checks the others and the stored address, so the steps build on one another and can't be
// reordered freely.
TEST_F(AsiaMember, QPageKeepsTextFormatAndOffsetInStep) {
    load(201);
    uPLCADR start = address12({kWord, 11, 100, 0, 0});
    // Puts rubbish into bytes 12 to 21. The page has to clear them when it opens, which the loop
    // after its construction checks.
    for (int i = 12; i < 22; ++i) start.bytes[i] = 0xAA;
    // These members are set after the rubbish, so the loop above can't overwrite them whatever
    // their position in the record.
    start.record.protocolCode = 0x1000;
    start.record.linkFlags = 0x80;
    start.record.tagIndex = 5;
    ReferencePage page(driver.GetHandle(), start, setupOf(2));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    for (int i = 12; i < 22; ++i) EXPECT_EQ(page.field->address.bytes[i], 0) << "byte " << i;
    const WORD protocol = page.field->address.record.protocolCode;
    EXPECT_EQ(protocol, 0x1000);
    EXPECT_EQ(pilot.text(407), "D100");
    EXPECT_EQ(pilot.text(411), "Number");
    // The list for the bit stays hidden as long as the address is a word, and appears when the
    // format changes below.
    EXPECT_FALSE(pilot.isVisible(428));
    picture(g_page, "P32MPLC201-FIELDREFPPG.png");

    ASSERT_TRUE(pilot.chooseText(402, "BIT"));
    EXPECT_TRUE(pilot.isVisible(428));
    EXPECT_EQ(pilot.items(428).size(), 16u);
    // List entries count from 0 and bits from 1, so the first entry stands for bit 1 and the text
    // becomes D100.1.
    EXPECT_EQ(pilot.selection(428), 0);
    EXPECT_EQ(read12(page.field->address).bit, 1);
    EXPECT_EQ(pilot.text(407), "D100.1");

    ASSERT_TRUE(pilot.chooseText(402, "WORD(Bin)"));
    page.enter(404, "12287");
    // Argument 0 moves up and 1 moves down. From 12287, the last word, a step up arrives at 0.
    page.spin(0);
    EXPECT_EQ(read12(page.field->address).offset, 0u) << "up from the top wraps to the first word";
    // A double word covers two words, so its last start is 12286 and not 12287. The step down from
    // 0 has to use the range of the current format.
    ASSERT_TRUE(pilot.chooseText(402, "DBLE WORD(Bin)"));
    page.spin(1);
    EXPECT_EQ(read12(page.field->address).offset, 12286u) << "down from 0 wraps to the last double word";

    page.enter(407, "QQ12");
    EXPECT_EQ(pilot.text(407), "D12286") << "a text no area takes shows the address again";
    EXPECT_EQ(read12(page.field->address).offset, 12286u);
    // Lower case is accepted and the area follows from the text. W counts in hexadecimal, so the
    // offset box shows 1F where the address holds 31.
    page.enter(407, "w1f");
    EXPECT_EQ(read12(page.field->address).area, 13);
    EXPECT_EQ(pilot.text(404), "1F");

    // Accepting the page is what clears the link: flag 0x80 and the tag index 5 were set at the
    // start and were not touched by the edits before this.
    page.command(IDOK);
    EXPECT_EQ(page.field->address.record.linkFlags & 0x80, 0);
    const WORD tag = page.field->address.record.tagIndex;
    EXPECT_EQ(tag, 0);
}

// Opens the page twice on the same network, first with a node that is not configured and then with
// one that is. The first half also checks which areas the list leaves out.
TEST_F(AsiaMember, EthernetQPageListsItsAreasAndMovesAFieldToAConfiguredSlave) {
    load(205);
    // The network record is a global block that the pages reach through its address, so it must
    // stay locked and allocated until both pages have closed.
    HGLOBAL networkBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* network = static_cast<sNETNODEREC*>(GlobalLock(networkBlock));
    // Marks the setup as one with several controllers. The slaves are registered in this record
    // right afterwards.
    network->flags = kPlcSetupMultipleControllers;
    for (const WORD id : {7, 9}) {
        sNETNODEREC slave{};
        slave.nodeId = id;
        ASSERT_TRUE(ExpRegisterNetNodeData(network, &slave));
    }
    uPLCADR start = address12({kWord, 11, 0, 0, 0});
    // Neither of the two registered slaves has number 3, so the page is expected to replace it
    // with 7, the first one registered.
    start.record.nodeKey = 3;
    {
        ReferencePage page(driver.GetHandle(), start, setupOf(3), 0, 0, win32::addressOf(network));
        ASSERT_TRUE(page.attached);
        const WORD node = page.field->address.record.nodeKey;
        EXPECT_EQ(node, 7) << "a field of no configured slave goes to the first";
        const auto areas = page.pilot().items(403);
        for (const char* missing : {"Spcl. Internal Relay", "Latch Relay", "Edge Relay", "Step Relay", "Spcl. Link Relay",
                                    "Spcl. Data Register", "Spcl. Link Register", "Index Register"})
            EXPECT_EQ(std::count(areas.begin(), areas.end(), missing), 0) << missing;
        // Checked together with the missing names: the count would also reveal an extra area or
        // one that was dropped by mistake.
        EXPECT_EQ(areas.size(), 13u);
    }
    start.record.nodeKey = 9;
    {
        ReferencePage page(driver.GetHandle(), start, setupOf(3), 0, 0, win32::addressOf(network));
        const WORD node = page.field->address.record.nodeKey;
        EXPECT_EQ(node, 9) << "a field of a configured slave stays with it";
    }
    // The slaves are removed before the record they were registered in is released.
    ExpDeleteNetNodeData(network, 7);
    ExpDeleteNetNodeData(network, 9);
    GlobalUnlock(networkBlock);
    GlobalFree(networkBlock);
}

// Leaving the page tells the host about command areas (kind flag bit 1 and
// the area's name) and, in the Taian driver, clock and ROM areas (bit 0).
TEST_F(AsiaMember, PagesReportCommandAndClockAreasWhenLeft) {
    // The same two kind flags as in the validity checks. Here they let a page open on a command or
    // clock address.
    constexpr DWORD kCommandKind = 1u << 29, kClockKind = 1u << 28;
    const struct {
        unsigned short dll;
        Q12 at;
        // True for the member with 16-bit offsets, whose address must be rebuilt through the
        // common members. Passing it through address12 alone would store a 32-bit offset.
        bool tenBytes;
        DWORD kind;
        BYTE displayType;
        // The low two kind bits that must remain after the page was left. They start as 0x3, so a
        // bit that the page is responsible for has to be cleared by it, and a bit that it leaves
        // alone stays set.
        DWORD flags;
        // The expected report word, which is 900 plus the area number: area 12 gives 912 and area
        // 13 gives 913. Zero means that the word is not checked.
        DWORD report;
    } cases[] = {
        {209, {kBit, 12, 0, 0, 0}, false, 0, 0, 0x3, 912},  // bit 0 is no business of the Fatek page
        {209, {kWord, 10, 0, 0, 0}, false, 0, 0, 0x1, 0},
        {149, {kByte, 10, 1, 0, 0}, true, kClockKind, 0, 0x1, 0},
        {149, {kAscii, 13, 1, 0, 0}, true, kCommandKind, 2, 0x2, 913},
        {149, {kWord, 5, 1, 0, 0}, true, 0, 0, 0x0, 0},
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCADR address = address12(c.at);
        if (c.tenBytes) {
            address = uPLCADR{};
            address.common.format = c.at.format;
            address.common.area = c.at.area;
            address.common.offset = static_cast<WORD>(c.at.offset);
        }
        {
            // Both report bits are set before the page opens. In the ordinary word area of driver
            // 149 both must be gone afterwards (0x0), while driver 209 clears bit 1 and leaves bit
            // 0 (0x1).
            ReferencePage page(driver.GetHandle(), address, setupOf(1), c.kind | 0x3, c.displayType);
            ASSERT_TRUE(page.attached);
            const WORD area = page.field->address.common.area;
            EXPECT_EQ(area, c.at.area) << c.dll;
            // The report is written when the page is left, so the flags are read after this
            // command and while the page object still exists.
            page.command(IDOK);
            EXPECT_EQ(page.context->kindFlags & 0x3, c.flags) << c.dll << " area " << c.at.area;
            if (c.report) {
                EXPECT_EQ(page.context->reportWord, c.report) << c.dll;
            }
            if (c.dll == 209 && c.at.area == 10) {
                EXPECT_EQ(page.pilot().text(411), "Address &Offset");
                picture(g_page, "P32MPLC209-FIELDREFPPG.png");
            }
        }
        // The page's scope has ended by now, so no window of the driver is open when it is
        // unloaded.
        driver.FreeDrivers();
    }
}

// Each member's setup dialog, as a person sees it.
TEST_F(AsiaMember, SetupDialogsShowTheMembersControls) {
    // Each dialog is opened on default settings, its caption compared, its picture stored, and it
    // is then cancelled. A member that is missing from this table gets no such check.
    const struct {
        unsigned short dll;
        const char* caption;
    } members[] = {
        {201, "Mitsubishi Q - Controller Setup"},
        {205, "Mitsubishi Q ET - PLC Setup"},
        {209, "Fatek - PLC Setup"},
        {149, "Taian TP02 - Panel Setup"},
        {35, "Koyo PLC Setup"},
        {18, "Mitsubishi A - PLC Setup"},
        {4, "Matsushita FP Series - PLC Setup"},
        {61, " Samsung Brain - PLC Setup"},
        {9, "Mitsubishi FX - PLC Setup"},
        {213, "Mitsubishi FX Eth - PLC Setup"},
        {36, "Mitsubishi MELSEC-A - PLC Setup"},
        {34, "Keyence KV - PLC Setup"},
        {19, "IDEC FA series - PLC Setup"},
        {42, "IDEC MICRO/ONC PLC Setup"},
        {32, "Hitachi EM/EC - PLC Setup"},
    };
    for (const auto& m : members) {
        load(m.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        char name[32] = {};
        // The number is padded to three digits, so library 4 stores P32MPLC004-500.png.
        std::snprintf(name, sizeof name, "P32MPLC%03u-500.png", m.dll);
        // The script has to be registered before DoPlc, because the dialog is modal and DoPlc does
        // not return until something closes it.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), m.caption);
            picture(pilot.dialog(), name);
            // Closes the dialog without accepting it. A script that pressed nothing would leave
            // DoPlc waiting.
            pilot.press(IDCANCEL);
        });
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
        driver.FreeDrivers();
    }
}

// An entry the member does not accept is replaced when the dialog closes with OK: 255 is typed and
// node 1 is stored, while DoPlc still reports success.
TEST_F(AsiaMember, FatekNodeOutsideItsRangeBecomesOne) {
    load(209);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(517, "255");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    const WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 1);
}

// Enters three slaves through nested dialogs, the second with the same address and port as the
// first. Two are expected to remain, and then one is sent through the panel's protocol record and
// back.
TEST_F(AsiaMember, EthernetQSlavesAreToldApartByIpAddressAndPort) {
    load(205);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Collects the message boxes, so the refusal of the duplicate does not wait for a user and its
    // text can be examined at the end.
    win32::MessageBoxSink boxes;
    // Returns a script for one slave dialog. The inner function keeps the pointer to the port
    // text, which is why the callers pass string literals.
    const auto slave = [](const char* port) {
        return [port](win32::DialogPilot& pilot) {
            pilot.setText(550, "192");
            pilot.setText(551, "168");
            pilot.setText(552, "1");
            // Too large for a part of an IP address. It is stored as 0, which is why the expected
            // address ends in 0 in both the record and the list.
            pilot.setText(553, "300");
            pilot.setText(525, port);
            pilot.press(IDOK);
        };
    };
    std::vector<std::string> lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        for (const char* port : {"5002", "5002", "5003"}) {
            // The script for the inner dialog is registered from within the outer one, just before
            // the button press that opens it. With the two steps swapped, the inner dialog would
            // find no script.
            win32::scriptNextDialog(slave(port));
            pilot.press(539);
        }
        // The list must be read before OK, as the dialog and its controls are gone afterwards.
        lines = pilot.items(528);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // The second slave's station was taken: it moves to the next free one.
    std::vector<WORD> stations;
    // Reads back the two accepted slaves by their index. The setup is passed as the network
    // record, the form in which the dialog left it.
    for (DWORD index = 0; index < 2; ++index) {
        uPLCSETUP slaveSetup{};
        ASSERT_TRUE(ExpGetNetNodeData(reinterpret_cast<sNETNODEREC*>(&setup), FALSE, index,
                                      reinterpret_cast<sNETNODEREC*>(&slaveSetup)));
        stations.push_back(slaveSetup.common.nodeId);
    }
    // Refusing the duplicate leaves no hole in the numbering: the accepted slaves have stations 0
    // and 1.
    EXPECT_EQ(stations, (std::vector<WORD>{0, 1}));
    // Each slave's bytes of the panel's protocol parameters: IP address, port, model, station.
    uPLCSETUP first{};
    // Index 1 is the slave with port 5003, since the refused entry was not stored.
    ASSERT_TRUE(ExpGetNetNodeData(reinterpret_cast<sNETNODEREC*>(&setup), FALSE, 1, reinterpret_cast<sNETNODEREC*>(&first)));
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &first,
                                                                                                         nullptr);
    // Port 5003 is 0x138B and travels low byte first, as 0x8B, 0x13. The four address bytes come
    // before it, and the model and the station follow from byte 10 on.
    EXPECT_EQ(std::vector<BYTE>(record, record + 13),
              (std::vector<BYTE>{192, 168, 1, 0, 0x8B, 0x13, 0, 0, 0, 0, 1, 0x01, 0x80}));
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                         nullptr);
    // Compares six setup bytes from byte 3: four for the address and two for the port.
    EXPECT_EQ(std::memcmp(back.bytes + 3, first.bytes + 3, 6), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"192.168.  1.  0 (5002)\t1) Q00J/Q00/Q01",
                                               "192.168.  1.  0 (5003)\t1) Q00J/Q00/Q01"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Entry not accepted. An IP address already exists", 0), 0u);

    // Choosing the third model brings its port; a number no port can have
    // keeps the port.
    const auto portAfter = [&](const char* model, const char* typed) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            if (model) EXPECT_TRUE(pilot.chooseText(518, model));
            if (typed) pilot.setText(525, typed);
            pilot.press(IDOK);
        });
        // A fresh setup for each call keeps a port from one case from becoming the starting value
        // of the next.
        uPLCSETUP single{};
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &single, nullptr, 0));
        EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &single, nullptr, 0, 0));
        WORD port = 0;
        std::memcpy(&port, single.bytes + 7, 2);
        return port;
    };
    EXPECT_EQ(portAfter("3) Q0xUDEH", nullptr), 1026);
    // 70000 does not fit in 16 bits. If it were merely cut, 4464 would be stored; the default 5002
    // has to stay instead.
    EXPECT_EQ(portAfter(nullptr, "70000"), 5002);
    EXPECT_EQ(portAfter(nullptr, "6000"), 6000);
}

// The 10-byte member and the byte rule of the octal members, on the test member.
TEST_F(AsiaMember, TenByteMemberReadsTheNumberAfterTheSeparatorAsTheByte) {
    // Loaded by its file name, as the test member is not reached through a number like the others.
    driver.LoadDriver(CString("TestAsiaMixedPlugin.dll"));
    ASSERT_TRUE(driver.IsValid());
    const struct {
        const char* input;
        // Decides how the number after the dot is read: in "V10.1" it is byte 1 for a byte
        // address, and in "V10.3" it is bit 3 for a bit address.
        WORD startFormat;
        bool taken;
        WORD format;
        WORD area;
        WORD offset;
        WORD bit;
        BYTE position;
    } cases[] = {
        {"V10", kWord, true, kWord, 2, 8, 0, 0},
        {"VB10.1", kByte, true, kByte, 2, 8, 0, 1},
        {"V10.1", kByte, true, kByte, 2, 8, 0, 1},
        {"V10.2", kByte, true, kByte, 2, 8, 0, 0},  // no byte 2 in a word
        {"V10.5", kWord, true, kWord, 2, 8, 0, 0},  // a whole word names no byte
        {"V10.3", kBit, true, kBit, 2, 8, 3, 0},
        {"X777", kBit, true, kBit, 1, 511, 0, 0},
        {"X778", kBit, false, 0, 0, 0, 0, 0},
    };
    // Offsets are octal in this member: V10 is 8 and X777 is 511. X778 contains a digit that octal
    // lacks, so it is refused and not read up to the bad digit.
    for (const auto& c : cases) {
        uPLCADR address{};
        address.common.format = c.startFormat;
        // The area is set because a text is read in relation to the address that a field already
        // has. The offset and the byte stay zero from the initialisation.
        address.common.area = 2;
        EXPECT_EQ(parse(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) continue;
        const WORD format = address.common.format, area = address.common.area, offset = address.common.offset,
                   bit = address.common.bit;
        EXPECT_EQ(format, c.format) << c.input;
        EXPECT_EQ(area, c.area) << c.input;
        EXPECT_EQ(offset, c.offset) << c.input;
        EXPECT_EQ(bit, c.bit) << c.input;
        EXPECT_EQ(address.common.byteIndex, c.position) << c.input;
    }
    uPLCADR v{};
    v.common.format = kWord;
    v.common.area = 2;
    v.common.offset = 8;
    EXPECT_EQ(format(v, setupOf(1)), "V10");
    uPLCSETUP setup = setupOf(1);
    BYTE panel[8] = {};
    ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &v, &setup,
                                                                                              nullptr, 0, 0), 1u);
    DWORD position = 0;
    std::memcpy(&position, panel + 2, 4);
    EXPECT_EQ(panel[1], 1);
    // Word 8 lies at byte 16. The octal spelling matters for the text alone; the position is
    // computed from the stored offset.
    EXPECT_EQ(position, 16u);
}

// A new project's protocol identification and reserved data area: the
// blocks follow one another up to the last word of D.
TEST_F(AsiaMember, QReservedAreaEndsWithTheLastDataRegister) {
    // InitPlcDefaults does different work depending on its last argument: 1 fills in the protocol
    // identification, 7 lays out the reserved area and 4 prepares a field.
    load(201);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(2);
    setup.common.flags = kPlcSetupNodeIdSet;
    std::memcpy(target->plcSetup, &setup, sizeof setup);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 1));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 219);
    EXPECT_EQ(target->protocolVersionMinor, 219);
    // The version byte 0x41 from the identity table is stored with its two hexadecimal digits
    // exchanged.
    EXPECT_EQ(target->protocolVersion, 0x14);
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
    std::vector<DWORD> starts;
    // The order of this list is the order of the blocks in memory. Counted back from 12288, the 21
    // words start at 12267; then 4 words of keys lead to 12271, 10 of the panel to 12281 and 7 of
    // the controller to 12288. The empty alarm block therefore starts just past the last register.
    for (const sRDAADDRESS* block : {&target->keysArea, &target->panelArea, &target->controllerArea, &target->alarmArea}) {
        uPLCADR address{};
        std::memcpy(&address, block->bytes, sizeof address);
        EXPECT_EQ(read12(address).area, 11);
        starts.push_back(read12(address).offset);
    }
    // keys 8 bytes, panel 20, controller 14, no alarms: 21 words.
    EXPECT_EQ(starts, (std::vector<DWORD>{12267, 12271, 12281, 12288}));

    // A new field addresses the first data register.
    tagFIELDREC field{};
    field.fieldClass = 2;
    // Begins as a bit in area 3 with a nonzero offset, so area, format and offset must each be
    // replaced by the call.
    field.address = address12({kBit, 3, 9, 2, 1});
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 4));
    const Q12 fresh = read12(field.address);
    EXPECT_EQ(fresh.area, 11);
    EXPECT_EQ(fresh.format, kWord);
    EXPECT_EQ(fresh.offset, 0u);
}

}  // namespace

// --- the 10-byte members: Koyo DL, Mitsubishi A, Matsushita FP, Samsung Brain ---------

struct Q10 {
    // The counterpart of Q12 for members whose offset has 16 bits. The order of the members is the
    // same, so table rows of both kinds look alike although the stored layouts differ.
    WORD format;
    WORD area;
    WORD offset;
    WORD bit;
    BYTE position;
};
// Fills the address through its common members. The bytes not named here, among them byte 0 and
// those that the page tests set by hand, stay zero.
uPLCADR address10(const Q10& q) {
    uPLCADR a{};
    a.common.format = q.format;
    a.common.area = q.area;
    a.common.offset = q.offset;
    a.common.bit = q.bit;
    a.common.byteIndex = q.position;
    return a;
}

// Extends the fixture for the 16-bit offset layout. Its checkTexts hides the inherited one, and
// its rows name a model each, so one table can show where the models of a member differ.
class TenByteMember : public AsiaMember {
protected:
    // Unlike in the base table, the bit and the byte position are compared for each format, so a
    // row must also state the values that a text is expected to leave alone.
    struct Case {
        WORD model;
        const char* input;
        WORD startFormat;
        bool taken;
        Q10 expected;
        const char* written;  // null: not written back
    };
    // Reads each text into an address of its start format in `startArea`
    // (offset 0, bit 3, byte 0) and writes the result back; a text no area
    // takes leaves the address alone.
    void checkTexts(WORD startArea, std::initializer_list<Case> cases) {
        for (const auto& c : cases) {
            // Bit 3 is a marker. Where a text names no valid bit the marker survives, which
            // explains the many rows that expect 3 without mentioning a bit.
            uPLCADR address = address10({c.startFormat, startArea, 0, 3, 0});
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input << " model " << c.model;
            if (!c.taken) {
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            // Copies of the packed members, since the macros bind what they are given by
            // reference.
            const WORD gotFormat = address.common.format, area = address.common.area,
                       offset = address.common.offset, bit = address.common.bit;
            EXPECT_EQ(gotFormat, c.expected.format) << c.input;
            EXPECT_EQ(area, c.expected.area) << c.input;
            EXPECT_EQ(offset, c.expected.offset) << c.input;
            EXPECT_EQ(bit, c.expected.bit) << c.input;
            EXPECT_EQ(address.common.byteIndex, c.expected.position) << c.input;
            if (c.written) {
                EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
            }
        }
    }
    // Whether the address, read from the text, is one a field may use.
    bool validText(const char* text, WORD model, WORD startFormat, WORD startArea, BYTE displayType = 0) {
        // False can mean two things: the text was not read, or it was read and the address was
        // refused. Where the difference matters, a test pairs this with a text table or with a
        // case that is expected to pass.
        uPLCADR address = address10({startFormat, startArea, 0, 0, 0});
        return parse(text, address, setupOf(model)) && valid(address, model, displayType, 0);
    }
    // Asks the driver for the controller name of a model. It also leaves the export's return value
    // in lastStringAnswer, so a check of that value must follow the plcString call it belongs to.
    std::string plcString(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        // The model is written as one byte at index 1 of the setup stored in the project; the rest
        // of the project stays zero.
        project->targetSetup.plcSetup[1] = static_cast<BYTE>(model);
        char text[64] = {};
        lastStringAnswer = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(
            text, project.get());
        return text;
    }
    // Builds the 13 protocol bytes that the panel gets for one controller. The flag says that the
    // node number has been set; the record is zeroed first, so bytes the driver leaves out read as
    // 0.
    std::array<BYTE, 13> slaveRecord(WORD model, WORD node) {
        std::array<BYTE, 13> record{};
        uPLCSETUP setup = setupOf(model);
        setup.common.nodeId = node;
        setup.common.flags = kPlcSetupNodeIdSet;
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record.data(), &setup, nullptr);
        return record;
    }
    // The node the setup dialog keeps after `typed` was entered for the model.
    WORD typedNode(WORD model, const char* typed) {
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        // Set after the defaults, as InitPlcDefaults chooses a model of its own and would
        // overwrite an earlier value.
        setup.common.model = model;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(517, typed);
            pilot.press(IDOK);
        });
        EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        return setup.common.nodeId;
    }
    // The panel form taken apart: the area code, the 32-bit byte position and the bit, which the
    // driver returns through a separate pointer.
    struct Neutral {
        BYTE code;
        DWORD position;
        BYTE bit;
    };
    // Converts one field address for a model. The bit starts as 0, so it stays 0 where the driver
    // writes none.
    Neutral toNeutral(const Q10& q, WORD model) {
        uPLCADR address = address10(q);
        uPLCSETUP setup = setupOf(model);
        BYTE panel[8] = {};
        Neutral n{};
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &address, &setup,
                                                                                        &n.bit, 0, 0);
        n.code = panel[1];
        std::memcpy(&n.position, panel + 2, 4);
        return n;
    }
    // The reverse of toNeutral. A bitForm of 0xFF stands for "no data-form record" and passes
    // null; a real bit of the panel form lies between 0 and 7 in the callers, so the two can't be
    // confused.
    Q10 fromNeutral(BYTE code, DWORD position, WORD model, BYTE bitForm = 0xFF) {
        uPLCADR address{};
        uPLCSETUP setup = setupOf(model);
        BYTE panel[8] = {0, code};
        std::memcpy(panel + 2, &position, 4);
        BYTE dataForm[2] = {0, bitForm};
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
            &address, panel, &setup, bitForm == 0xFF ? nullptr : dataForm, 0, 6);
        return {address.common.format, address.common.area, address.common.offset, address.common.bit,
                address.common.byteIndex};
    }
    // Written by plcString and read by the tests right after it. It holds the answer of the latest
    // call and no history.
    DWORD lastStringAnswer = 0;
};

// Offsets are octal, which is why the expectations are written as octal constants: V1400 is 01400,
// or 768. One prefix can lead to several areas, such as V to 5 or 6 and SP to 13 or 14, and a
// number in a gap between their ranges, such as V7400, is refused.
TEST_F(TenByteMember, KoyoTextsAreOctalAndAreasSharingAPrefixAreToldApartByRange) {
    load(35);
    checkTexts(5, {
        {1, "V1400", kWord, true, {kWord, 5, 01400, 3, 0}, "V1400"},
        {1, "V10000", kWord, true, {kWord, 6, 010000, 3, 0}, "V10000"},
        {1, "V7400", kWord, false, {}, nullptr},
        {1, "SP320", kBit, true, {kBit, 14, 0320, 3, 0}, "SP320"},
        {1, "SP137", kBit, true, {kBit, 13, 0137, 3, 0}, "SP137"},
        {1, "X17", kBit, true, {kBit, 7, 017, 3, 0}, "X17"},
        {1, "X18", kBit, false, {}, nullptr},
        {1, "CR1777", kBit, true, {kBit, 11, 01777, 3, 0}, "CR1777"},
        {1, "TW100", kWord, true, {kWord, 1, 0100, 3, 0}, "TW100"},
        {1, "CTW10", kWord, true, {kWord, 3, 010, 3, 0}, "CTW10"},
        {1, "CT10", kBit, true, {kBit, 4, 010, 3, 0}, "CT10"},
        {1, "V2000 15", kBit, true, {kBit, 5, 02000, 16, 0}, "V2000 15"},
        {1, "V2000 07", kBit, true, {kBit, 5, 02000, 8, 0}, "V2000 07"},
        {1, "V2000 0F", kBit, true, {kBit, 5, 02000, 3, 0}, "V2000 02"},
        {1, "V2000.1", kBit, false, {}, nullptr},
        {2, "V2000 1", kByte, true, {kByte, 5, 02000, 3, 1}, "V2000 1"},
        {2, "V2000 0", kByte, true, {kByte, 5, 02000, 3, 0}, "V2000 0"},
        {2, "V2000 2", kByte, true, {kByte, 5, 02000, 3, 0}, "V2000 0"},
        {3, "TW77", kWord, true, {kWord, 1, 077, 3, 0}, "TW77"},
        {3, "TW100", kWord, false, {}, nullptr},
    });
}

// Model 1 can't address a single byte of a word, while model 2 can. The word at the same offset is
// accepted for model 1, so the refusal is due to the format and not to the area.
TEST_F(TenByteMember, KoyoRefusesSingleBytesOfTheDl440NetPortAndAreasItsModelLacks) {
    load(35);
    const uPLCADR byte = address10({kByte, 5, 02000, 0, 0});
    EXPECT_FALSE(valid(byte, 1, 0, 0));
    EXPECT_TRUE(valid(byte, 2, 0, 0));
    EXPECT_TRUE(valid(address10({kWord, 5, 02000, 0, 0}), 1, 0, 0));
    // The text of a byte in model 1 keeps no BYTE format.
    uPLCADR typed = byte;
    // The text is still accepted, but it can't keep the byte format that the address had before.
    // The test leaves open which other format is chosen.
    ASSERT_TRUE(parse("V2000 1", typed, setupOf(1)));
    const WORD typedFormat = typed.common.format;
    EXPECT_NE(typedFormat, kByte);
    // The DL340 lists GX by its range, but has no such area.
    EXPECT_FALSE(validText("GX700", 6, kBit, 9));
    EXPECT_TRUE(validText("GX700", 1, kBit, 9));
}

// Several areas share code 49 and are told apart by where they begin in it, so each case is also
// converted back to prove that the position leads to a single area. Word 010 of area 3 lies at 2 *
// (512 + 8) = 1040, and bit 017 of area 7 in byte (266240 + 15) / 8 = 33281.
TEST_F(TenByteMember, KoyoAreasShareOneNeutralAreaPlacedByTheirBiases) {
    load(35);
    const struct {
        WORD model;
        Q10 address;
        BYTE code;
        DWORD position;
    } cases[] = {
        {1, {kWord, 5, 02000, 0, 0}, 49, 2 * 02000},
        {1, {kWord, 3, 010, 0, 0}, 49, 2 * (512 + 010)},
        {1, {kBit, 7, 017, 0, 0}, 49, (266240 + 017) / 8},
        {7, {kBit, 10, 0, 0, 0}, 49, 264192 / 8},
        {6, {kWord, 5, 0400, 0, 0}, 49, 0400 - 128},  // the DL340 counts bytes
        {6, {kBit, 7, 010, 0, 0}, 51, 2},
        {6, {kBit, 7, 0767, 0, 0}, 51, (0767 + 8) / 8},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.address, c.model);
        EXPECT_EQ(n.code, c.code) << c.address.area;
        EXPECT_EQ(n.position, c.position) << c.address.area;
        // The bit is returned to the driver for bit addresses. For words the default 0xFF is used,
        // so the conversion runs without a data-form record.
        const Q10 back = fromNeutral(n.code, n.position, c.model, c.address.format == kBit ? n.bit : BYTE{0xFF});
        EXPECT_EQ(back.area, c.address.area) << c.address.area;
        EXPECT_EQ(back.offset, c.address.offset) << c.address.area;
    }
}

TEST_F(TenByteMember, KoyoPageShowsTheByteOfAWordAndSixteenBits) {
    load(35);
    {
        // The inner scope closes this page before the next one is opened with another model and
        // format.
        ReferencePage page(driver.GetHandle(), address10({kByte, 5, 02000, 0, 1}), setupOf(2));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(404), "2000");
        EXPECT_EQ(page.pilot().text(407), "V2000 1");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(g_page, 495)));
        picture(g_page, "P32MPLC035-FIELDREFPPG.png");
    }
    ReferencePage page(driver.GetHandle(), address10({kBit, 5, 02000, 16, 0}), setupOf(1));
    ASSERT_TRUE(page.attached);
    // Bits are stored from 1 and shown from 0, so the stored 16 appears as 15, the last of the
    // sixteen entries.
    EXPECT_EQ(page.pilot().text(407), "V2000 15");
    EXPECT_EQ(SendMessage(GetDlgItem(g_page, 428), CB_GETCOUNT, 0, 0), 16);
}

// Walks through the limits of the setup: 90 is the last node kept, and 91 becomes 1. The model
// number 11 lies past the ten models and gives the string of model 1.
TEST_F(TenByteMember, KoyoSetupModelsControllerStringAndSlaves) {
    load(35);
    EXPECT_EQ(typedNode(1, "91"), 1);
    EXPECT_EQ(typedNode(1, "90"), 90);
    const auto arrays = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
    // With null buffers the call reports sizes. The low half of the answer is the number of
    // models, and the high half is masked out here.
    EXPECT_EQ(arrays(nullptr, nullptr, nullptr) & 0xFFFF, 10);
    EXPECT_EQ(plcString(1), "Koyo -DL440 N.P.");
    EXPECT_EQ(lastStringAnswer, 0u);
    EXPECT_EQ(plcString(6), "Koyo -DL340     ");
    EXPECT_EQ(plcString(11), "Koyo -DL440 N.P.");
    // Models 5 and 4 are compared at the same node, so the differences in the first bytes come
    // from the model. Byte 10 carries the model number itself.
    const auto five = slaveRecord(5, 7), four = slaveRecord(4, 7);
    EXPECT_EQ(five[0], 1);
    EXPECT_EQ(five[1], 1);
    EXPECT_EQ(five[2], 1);
    EXPECT_EQ(four[1], 0);
    EXPECT_EQ(four[2], 0);
    EXPECT_EQ(five[10], 5);
}

// M and D each name an ordinary area and a special one from 9000 on, and the number decides
// between them. M8191 fits the larger relay range of model 7; in model 1 it falls into the gap
// between the two ranges and is refused. X counts in hexadecimal, so X1F is 31.
TEST_F(TenByteMember, MitsubishiATellsSpecialDevicesApartByRange) {
    load(18);
    checkTexts(14, {
        {1, "M9000", kBit, true, {kBit, 16, 9000, 3, 0}, "M9000"},
        // The A3U's internal relays reach 8191: beyond them M is still a special relay.
        {7, "M8191", kBit, true, {kBit, 3, 8191, 3, 0}, "M8191"},
        {1, "M8191", kBit, false, {}, nullptr},
        {7, "M9000", kBit, true, {kBit, 16, 9000, 3, 0}, "M9000"},
        {1, "D9000", kWord, true, {kWord, 17, 9000, 3, 0}, "D9000"},
        {1, "D1023", kWord, true, {kWord, 14, 1023, 3, 0}, "D1023"},
        {1, "D1024", kWord, false, {}, nullptr},
        {1, "X1F", kBit, true, {kBit, 1, 31, 3, 0}, "X1F"},
        {1, "X100", kBit, false, {}, nullptr},
        {1, "D100.15", kBit, true, {kBit, 14, 100, 16, 0}, "D100.15"},
        {1, "D100.1", kByte, true, {kByte, 14, 100, 3, 1}, "D100.1"},
        {2, "R100", kWord, true, {kWord, 18, 100, 3, 0}, "R100"},
    });
    // R is found by its range but is no area of any model.
    EXPECT_FALSE(validText("R100", 2, kWord, 14));
    // The same call with an area that the model has. It shows that the refusal before it is about
    // R and not about the helper's arguments.
    EXPECT_TRUE(validText("D100", 2, kWord, 14));
}

// In the smaller models one byte of bits takes two bytes of the neutral form. Bit 16 lies 2 bytes
// into its area, so models 1 and 3 place it 4 bytes in, while model 7 keeps 2. Words are not
// doubled in any of the rows.
TEST_F(TenByteMember, MitsubishiASmallCpusDoubleTheirBitBytesInTheNeutralForm) {
    load(18);
    // Turns a neutral position into the byte offset that the controller itself uses, which undoes
    // the doubling.
    const auto optimised = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    const struct {
        WORD model;
        Q10 address;
        DWORD neutral;
        DWORD controller;
    } cases[] = {
        {1, {kBit, 1, 16, 0, 0}, 262144 / 8 + 4, 262144 / 8 + 2},
        {3, {kBit, 16, 9016, 0, 0}, (267992 + 9000) / 8 + 4, (267992 + 9000) / 8 + 2},
        {7, {kBit, 1, 16, 0, 0}, 262144 / 8 + 2, 262144 / 8 + 2},
        {1, {kWord, 14, 100, 0, 0}, 2 * (17408 + 100), 2 * (17408 + 100)},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.address, c.model);
        EXPECT_EQ(n.position, c.neutral) << c.model << "/" << c.address.area;
        // The position has to lead back to the original area and offset, so the reverse conversion
        // must halve where the forward one doubled.
        const Q10 back = fromNeutral(n.code, n.position, c.model, c.address.format == kBit ? n.bit : BYTE{0xFF});
        EXPECT_EQ(back.area, c.address.area);
        EXPECT_EQ(back.offset, c.address.offset);
        BYTE panel[8] = {0, n.code};
        std::memcpy(panel + 2, &n.position, 4);
        uPLCSETUP setup = setupOf(c.model);
        DWORD length = 0;
        // The position is compared with the controller column. In the first row 32768 + 4 goes in
        // and 32768 + 2 comes out, and the requested length of 4 is passed on unchanged.
        EXPECT_EQ(optimised(panel, &setup, 4, 0, &length), c.controller) << c.model << "/" << c.address.area;
        EXPECT_EQ(length, 4u);
    }
    // An uploaded position beyond every area stays inside the area of its code.
    const Q10 beyond = fromNeutral(14, 0xFFFFFFF0u, 1);
    EXPECT_EQ(beyond.area, 14);
    EXPECT_LE(beyond.offset, 1023);
}

// Opens the page on several combinations of area, format and number base and lets it decide about
// the sign. A word of area 14 in base 2, which is decimal, becomes signed; area 10, a BCD format
// and base 3 do not.
TEST_F(TenByteMember, MitsubishiASignsDecimalFieldsWhereTheAreaHoldsSignedValues) {
    load(18);
    const struct {
        WORD area;
        WORD format;
        BYTE base;
        bool signedField;
    } cases[] = {
        {14, kWord, 2, true}, {10, kWord, 2, false}, {14, kWordBcd, 2, false}, {14, kWord, 3, false},
        {15, kDword, 2, true},
    };
    for (const auto& c : cases) {
        ReferencePage page(driver.GetHandle(), address10({c.format, c.area, 0, 0, 0}), setupOf(1));
        ASSERT_TRUE(page.attached);
        // The base is stored from bit 3 upwards and the sign flag has the value 4. The flag starts
        // as the opposite of what the row expects, so the page has to change it in each case and
        // can't pass by doing nothing.
        page.field->display.flags = static_cast<BYTE>(c.base << 3 | (c.signedField ? 0 : 4));
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(404, EN_KILLFOCUS), 0);
        page.enter(404, "1");
        EXPECT_EQ((page.field->display.flags & 4) != 0, c.signedField) << c.area << "/" << c.format;
    }
    EXPECT_EQ(plcString(1), "Mitsubishi A-A1N.");
    // The answer is the length of the name including its terminating zero: 17 characters and 1.
    EXPECT_EQ(lastStringAnswer, 18u);
    EXPECT_EQ(slaveRecord(2, 0)[1], 162);
    EXPECT_EQ(slaveRecord(2, 0)[0], 1);
    EXPECT_EQ(slaveRecord(7, 0)[1], 161);
    EXPECT_EQ(slaveRecord(5, 0)[0], 0);
}

// The number alone selects among the areas with the prefix R or S: S19000 goes to area 10, S29121
// to area 11, and S90266 to offset 266 of area 13. A bit is written as two hexadecimal digits and
// stored one higher, so ".0F" becomes 16. In ".15" the value passes the last bit, and the marker 3
// stays, shown as ".02".
TEST_F(TenByteMember, MatsushitaTextsFollowEachModelsRanges) {
    load(4);
    checkTexts(7, {
        {1, "R905", kBit, false, {}, nullptr},
        {6, "R905", kBit, true, {kWord, 4, 905, 3, 0}, "R905"},
        {6, "R905.01", kBit, true, {kBit, 4, 905, 2, 0}, "R905.01"},
        {1, "R15.0F", kBit, true, {kBit, 3, 15, 16, 0}, "R15.0F"},
        {10, "DT16382", kWord, true, {kWord, 7, 16382, 3, 0}, "DT16382"},
        {1, "DT16382", kWord, false, {}, nullptr},
        {8, "S90266", kWord, true, {kWord, 13, 266, 3, 0}, "S90266"},
        {9, "S90266", kWord, false, {}, nullptr},
        {8, "S90012", kWord, true, {kWord, 13, 12, 3, 0}, "S90012"},
        {1, "S19000", kWord, true, {kWord, 10, 9000, 3, 0}, "S19000"},
        {1, "S29121", kWord, true, {kWord, 11, 9121, 3, 0}, "S29121"},
        {1, "X12.0F", kBit, true, {kBit, 1, 12, 16, 0}, "X12.0F"},
        {1, "X12.15", kBit, true, {kBit, 1, 12, 3, 0}, "X12.02"},
        {1, "T5", kBit, true, {kBit, 5, 5, 3, 0}, "T5"},
    });
    // A REAL value suits a numeric field in DT but no bar graph.
    const uPLCADR real = address10({9, 7, 0, 0, 0});
    // The same address is tried with two display types, so the difference between the answers is
    // due to the type.
    EXPECT_TRUE(valid(real, 1, 0, 0));
    EXPECT_FALSE(valid(real, 1, 3, 0));
    // Merged writes reach the data areas only.
    const auto merged = exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization");
    uPLCSETUP setup = setupOf(1);
    uPLCADR dt = address10({kWord, 7, 0, 0, 0}), x = address10({kBit, 1, 0, 0, 0});
    // A data area allows 30 bytes in a merged write. The input area answers 0, so writes to it are
    // sent one by one.
    EXPECT_EQ(merged(&setup, &dt), 30u);
    EXPECT_EQ(merged(&setup, &x), 0u);
    EXPECT_EQ(plcString(1), "Matsushita FP1-FP1 C16.");
}

// The accepted station depends on the model: 238 is replaced by 1 in model 1 and kept in model 6,
// and in model 6 the unusable 70 turns into 238 and not into 1.
TEST_F(TenByteMember, MatsushitaSetupGivesTheLargeControllersStation238) {
    load(4);
    EXPECT_EQ(typedNode(1, "238"), 1);
    EXPECT_EQ(typedNode(6, "238"), 238);
    EXPECT_EQ(typedNode(6, "70"), 238);
    EXPECT_EQ(typedNode(2, "63"), 63);

    // A new project: choosing FP3 brings its station.
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // List entries count from 0, so entry 5 is model 6.
        EXPECT_TRUE(pilot.choose(518, 5));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    const WORD chosen = setup.common.model, node = setup.common.nodeId;
    EXPECT_EQ(chosen, 6);
    EXPECT_EQ(node, 238);

    // In a project in use the model stays when the question is answered No.
    win32::MessageBoxSink boxes;
    // The answer has to be queued before the dialog runs, since the question appears while the
    // script is still choosing the model.
    boxes.queueAnswer(IDNO);
    // Puts the setup back to model 1. After the first dialog it holds model 6, and choosing that
    // again would not be a change.
    setup = setupOf(1);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.choose(518, 5));
        pilot.press(IDOK);
    });
    // The second argument is 1 here and 0 in the run above. With it the driver treats the project
    // as in use and asks before it changes the model.
    ASSERT_TRUE(driver.DoPlc(nullptr, 1, target.get(), &setup, nullptr, 0, 0));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Changing the model type"), std::string::npos);
    const WORD kept = setup.common.model;
    EXPECT_EQ(kept, 1);
}

// Area 13 stores offsets from 0 but shows them from 90000, so offset 5 appears as 90005.
TEST_F(TenByteMember, MatsushitaPageShowsSpecialRegistersAsTheirNumbers) {
    load(4);
    ReferencePage page(driver.GetHandle(), address10({kWord, 13, 5, 0, 0}), setupOf(8));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(404), "90005");
    EXPECT_EQ(page.pilot().text(407), "S90005");
    picture(g_page, "P32MPLC004-FIELDREFPPG.png");
    // Typed numbers are the shown ones: 90012 gives offset 12. Numbers below 90000 or past the
    // range fall back to offset 0, shown as 90000, and so does a text with far more digits than an
    // integer can hold.
    const struct {
        const char* typed;
        WORD offset;
        const char* shown;
    } cases[] = {
        {"90012", 12, "90012"}, {"12", 0, "90000"}, {"90266", 266, "90266"}, {"99999", 0, "90000"},
        {"123456789012345678901234", 0, "90000"},
    };
    for (const auto& c : cases) {
        page.enter(404, c.typed);
        const WORD offset = page.field->address.common.offset;
        EXPECT_EQ(offset, c.offset) << c.typed;
        EXPECT_EQ(page.pilot().text(404), c.shown) << c.typed;
    }
    // The area is changed in the record behind the page's back. In area 7 the typed number is the
    // offset itself, so the amount of 90000 must depend on the current area and not on the one at
    // opening.
    page.field->address.common.area = 7;
    page.enter(404, "1659");
    const WORD offset = page.field->address.common.offset;
    EXPECT_EQ(offset, 1659);
    EXPECT_EQ(page.pilot().text(404), "1659");
}

// R covers several areas by number: 2 lies in area 5, 17 in area 6 and 20 in area 8. Reading
// follows the ranges, and whether the model really has the area is asked afterwards: R20 is read
// for model 1 and then refused.
TEST_F(TenByteMember, SamsungFindsAreasByRangeAndRefusesThoseItsModelLacks) {
    load(61);
    checkTexts(1, {
        {1, "R2", kBit, true, {kWord, 5, 2, 3, 0}, "R2"},
        {1, "R2.10", kBit, true, {kBit, 5, 2, 11, 0}, "R2.10"},
        {1, "R17", kBit, true, {kWord, 6, 17, 3, 0}, "R17"},
        {1, "R20", kWord, true, {kWord, 8, 20, 3, 0}, "R20"},
        {1, "R30", kWord, false, {}, nullptr},
        {3, "SR300", kWord, true, {kWord, 2, 300, 3, 0}, "SR300"},
        {1, "SR300", kWord, false, {}, nullptr},
        {2, "R40", kBit, false, {}, nullptr},
    });
    EXPECT_FALSE(validText("R20", 1, kWord, 1));
    EXPECT_TRUE(validText("R17", 1, kWord, 1));
    EXPECT_FALSE(validText("R5", 1, kWord, 1));  // special contacts exist on the NX7 only
    EXPECT_TRUE(validText("R40", 3, kWord, 1));
    EXPECT_FALSE(validText("TC1", 1, kWord, 1));
    // Node 0 is not kept and becomes 255, while 7 is stored as typed.
    EXPECT_EQ(typedNode(1, "0"), 255);
    EXPECT_EQ(typedNode(1, "7"), 7);
    EXPECT_EQ(plcString(4), "Cutler Hammer D50 D300-NX70/700");
    EXPECT_EQ(plcString(1), "Cutler Hammer D50 D300- D50  ");
    // Again the length with the terminating zero. The two spaces at the end of the name count,
    // giving 29 + 1.
    EXPECT_EQ(lastStringAnswer, 30u);
}

TEST_F(TenByteMember, NewMembersWriteNoAreaDescriptorTable) {
    // For these four members the call answers 0 and leaves the image alone, although the block has
    // far more room than the test needs. A caller can thus tell "no table" from an end position.
    for (const unsigned short dll : {35, 18, 4, 61}) {
        load(dll);
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        // Model 1 is set so that the answer 0 is not simply the result of a setup without a model.
        project->targetSetup.plcSetup[1] = 1;
        HGLOBAL block = GlobalAlloc(GHND, 4096);
        auto* image = static_cast<BYTE*>(GlobalLock(block));
        const auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
        EXPECT_EQ(put(project.get(), image, 0), 0u) << dll;
        EXPECT_EQ(image[0], 0) << dll;
        GlobalUnlock(block);
        GlobalFree(block);
        driver.FreeDrivers();
    }
}

// This member uses a plain form: the code is the area number itself, not one less, and the
// position is twice the offset. Word 255 of area 12 travels as code 12 and position 510.
TEST_F(TenByteMember, SamsungAddressesTravelThroughTheFrameworksNeutralForm) {
    load(61);
    for (const Q10 q : {Q10{kWord, 1, 100, 0, 0}, Q10{kWord, 6, 17, 0, 0}, Q10{kWord, 12, 255, 0, 0}}) {
        uPLCADR address = address10(q);
        uPLCSETUP setup = setupOf(1);
        BYTE panel[8] = {};
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &address, &setup,
                                                                                        nullptr, 0, 0);
        EXPECT_EQ(panel[1], q.area);
        // Joins two bytes, low byte first. The cast-free expression works because the bytes are
        // promoted to int before the shift.
        EXPECT_EQ(panel[2] | panel[3] << 8, 2 * q.offset);
        uPLCADR back{};
        // Converted back without a data-form record, and from a record whose stated length is 5
        // bytes.
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel, &setup, nullptr,
                                                                                        0, 5);
        const WORD area = back.common.area, offset = back.common.offset;
        EXPECT_EQ(area, q.area);
        EXPECT_EQ(offset, q.offset);
    }
}

// --- the FX members -----------------------------------------------------------------

constexpr WORD kFxFloat = 9;

// The five-byte panel form of these members, taken apart: one byte for the node, two for the code
// and two for the byte address. The bit is not among the five bytes; the driver returns it
// separately.
struct FxPanel {
    BYTE node;
    WORD code;
    WORD byteAddress;
    BYTE bit;
};

// Adds conversions and a table check for the members whose panel code has 16 bits. They take the
// setup by value, because the exports ask for a pointer they may write through.
class FxMember : public TenByteMember {
protected:
    FxPanel toPanel(const uPLCADR& field, uPLCSETUP setup) {
        uPLCADR address = field;
        // Filled with a marker so that a write past the fifth byte shows up. A zeroed buffer would
        // hide one that happened to write 0.
        BYTE panel[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        FxPanel p{};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel, &address, &setup, &p.bit, 0, 0),
                  1u);
        EXPECT_EQ(panel[5], 0xEE) << "the panel form has five bytes";
        p.node = panel[0];
        p.code = static_cast<WORD>(panel[1] | panel[2] << 8);
        p.byteAddress = static_cast<WORD>(panel[3] | panel[4] << 8);
        return p;
    }
    // Builds the five bytes, low byte first, and converts them into an address that starts at area
    // 3, offset 7, bit 5 and byte 1. The driver therefore has to set each value that a test then
    // checks.
    uPLCADR fromPanel(const FxPanel& p, uPLCSETUP setup, const BYTE* dataForm) {
        BYTE panel[5] = {p.node, static_cast<BYTE>(p.code), static_cast<BYTE>(p.code >> 8),
                         static_cast<BYTE>(p.byteAddress), static_cast<BYTE>(p.byteAddress >> 8)};
        uPLCADR address = address10({kWord, 3, 7, 5, 1});
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
                      &address, panel, &setup, const_cast<BYTE*>(dataForm), 0, 5),
                  1u);
        return address;
    }
    // Reads each text for model `model` and checks the field address and its panel form.
    struct PanelCase {
        const char* input;
        Q10 expected;
        WORD code;
        WORD byteAddress;
        BYTE bit;
    };
    // Reads each text into a word of area 11 and converts the result, so a row fails at the text
    // or at the panel form and the input is named in either case. The stated bit is the one in the
    // field address, counted from 1, while the last column is the panel's, counted from 0.
    void checkPanelForms(WORD model, std::initializer_list<PanelCase> cases) {
        for (const auto& c : cases) {
            uPLCADR address = address10({kWord, 11, 0, 0, 0});
            // A failed assertion ends this helper and not the calling test, so the remaining rows
            // are skipped but the checks after the call still run.
            ASSERT_TRUE(parse(c.input, address, setupOf(model))) << c.input;
            const WORD format = address.common.format, area = address.common.area, offset = address.common.offset,
                       bit = address.common.bit;
            EXPECT_EQ(format, c.expected.format) << c.input;
            EXPECT_EQ(area, c.expected.area) << c.input;
            EXPECT_EQ(offset, c.expected.offset) << c.input;
            EXPECT_EQ(bit, c.expected.bit) << c.input;
            const FxPanel p = toPanel(address, setupOf(model));
            EXPECT_EQ(p.code, c.code) << c.input;
            EXPECT_EQ(p.byteAddress, c.byteAddress) << c.input;
            EXPECT_EQ(p.bit, c.bit) << c.input;
        }
    }
};

// X and Y are octal, so X17 is 15: byte 1, bit 7. M100 gives 100 / 8 = 12, bit 4. A bit inside a
// word first picks the half: bit 16 of D100 is the zero-based 15, so it lies in byte 201 as bit 7.
// Some areas start at a higher number, and their first item, such as CV200, has byte address 0.
TEST_F(FxMember, SerialFxTextsAndTheirPanelForms) {
    load(9);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    checkPanelForms(4, {
        {"X17", {kBit, 1, 15, 0, 0}, 0x0080, 1, 7},
        {"Y0", {kBit, 2, 0, 0, 0}, 0x00A0, 0, 0},
        {"M100", {kBit, 3, 100, 0, 0}, 0x0100, 12, 4},
        {"D100", {kWord, 11, 100, 0, 0}, 0x1000, 200, 0},
        {"D100 0F", {kBit, 11, 100, 16, 0}, 0x1000, 201, 7},
        {"CV150", {kWord, 9, 150, 0, 0}, 0x0A00, 300, 0},
        {"CV200", {kDword, 10, 200, 0, 0}, 0x0C00, 0, 0},
        {"DR1000", {kWord, 12, 1000, 0, 0}, 0x3333, 0, 0},
        {"D8000", {kWord, 15, 8000, 0, 0}, 0xEE00, 0, 0},
    });
    // D6500 exists in models 4 and 1 but belongs to different areas, 11 and 13, so the area can't
    // be told from the text without the model.
    checkTexts(11, {
        {4, "X18", kBit, false, {}, nullptr},
        {4, "x17", kBit, true, {kBit, 1, 15, 3, 0}, "X17"},
        {4, "D100 0F", kWord, true, {kBit, 11, 100, 16, 0}, "D100 0F"},
        {4, "TV5", kWord, true, {kWord, 6, 5, 3, 0}, "TV5"},
        {4, "D6500", kWord, true, {kWord, 11, 6500, 3, 0}, "D6500"},
        {1, "D6500", kWord, true, {kWord, 13, 6500, 3, 0}, "D6500"},
        {2, "DR1000", kWord, false, {}, nullptr},
        {4, "Q1", kWord, false, {}, nullptr},
    });
}

// Checks the return path, including codes and positions that match no area. An uploaded record is
// converted to some valid field address in those cases, and the call still answers 1.
TEST_F(FxMember, SerialFxPanelFormsComeBackAsFieldAddresses) {
    load(9);
    const uPLCSETUP setup = setupOf(4);
    // The second byte is the bit inside the byte named by the panel form. With byte 201 it gives 8
    // + 7 = 15, so bit 16 of D100; with byte 1 of X it gives 8 + 7 = 15 as the offset.
    const BYTE bitForm[2] = {0, 7};
    // In a word form the byte address is halved and added to the area's first number: byte 2 of
    // the last D area gives 8000 + 1.
    const BYTE wordForm[2] = {2, 0};
    const struct {
        FxPanel panel;
        const BYTE* form;
        Q10 expected;
    } cases[] = {
        {{0, 0x0080, 1, 0}, bitForm, {kWord, 1, 15, 0, 0}},       // X17
        {{0, 0x1000, 201, 0}, bitForm, {kWord, 11, 100, 16, 0}},   // D100 0F
        {{0, 0x0C00, 0, 0}, wordForm, {kWord, 10, 200, 0, 0}},     // CV200
        {{0, 0xEE00, 2, 0}, wordForm, {kWord, 15, 8001, 0, 0}},    // D8001
        // No available area has the code: the model's default area, its first offset, bit 1.
        {{0, 0x1234, 2, 0}, wordForm, {kWord, 11, 0, 1, 0}},
        // A byte address beyond the area still gives an offset inside it.
        {{0, 0x3333, 0xFFFF, 0}, wordForm, {kWord, 12, 1000, 0, 0}},
    };
    // A second setup, for model 3, whose 32-bit counters end at 254. The case after the loop uses
    // it.
    const uPLCSETUP fx0n = setupOf(3);
    for (const auto& c : cases) {
        const uPLCADR back = fromPanel(c.panel, setup, c.form);
        const WORD area = back.common.area, offset = back.common.offset, bit = back.common.bit;
        EXPECT_EQ(area, c.expected.area) << c.panel.code << "/" << c.panel.byteAddress;
        EXPECT_EQ(offset, c.expected.offset) << c.panel.code << "/" << c.panel.byteAddress;
        EXPECT_EQ(bit, c.expected.bit) << c.panel.code << "/" << c.panel.byteAddress;
        // With a data-form record, byte 0 comes back as 0xFF, not as the node of the panel form.
        // The case without such a record, further down, keeps the node.
        EXPECT_EQ(back.bytes[0], 0xFF);
    }
    // A bit byte no counter reaches: the last area of the code is the 32-bit
    // counters, and the offset lies among them.
    const uPLCADR counter = fromPanel({0, 0x01C0, 0xFFFF, 0}, fx0n, bitForm);
    const WORD counterArea = counter.common.area, counterOffset = counter.common.offset;
    EXPECT_EQ(counterArea, 8);
    // The result is held between the first and the last of these counters; the test does not fix
    // which of them is chosen.
    EXPECT_GE(counterOffset, 235);
    EXPECT_LE(counterOffset, 254);
    // A record shorter than the panel form is not read.
    {
        // Four bytes, and the call is told so. It has to answer 0 and leave the address alone,
        // since a fifth byte does not exist.
        BYTE shortRecord[4] = {0, 0x00, 0x10, 0};
        uPLCADR untouched = address10({kWord, 3, 7, 5, 1});
        const uPLCADR before = untouched;
        uPLCSETUP copy = setup;
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
                      &untouched, shortRecord, &copy, const_cast<BYTE*>(wordForm), 0, 4),
                  0u);
        EXPECT_EQ(std::memcmp(&untouched, &before, sizeof untouched), 0);
    }
    // An offset below the area's first (a field of another model) gives the
    // area's first byte, not one wrapped to the far end of the device.
    EXPECT_EQ(toPanel(address10({kDword, 10, 100, 0, 0}), setup).byteAddress, 0);
    // Offset 7999 is one below the first special relay, 8000. Without the limit the difference
    // would be negative and wrap in 16 bits.
    const FxPanel belowBits = toPanel(address10({kBit, 14, 7999, 0, 0}), setup);
    EXPECT_EQ(belowBits.byteAddress, 0);
    EXPECT_EQ(belowBits.bit, 0);
    // Without a data-format record the node of the panel form is kept.
    const uPLCADR noForm = fromPanel({3, 0x0100, 12, 0}, setup, nullptr);
    EXPECT_EQ(noForm.bytes[0], 3);
    const WORD area = noForm.common.area, offset = noForm.common.offset;
    EXPECT_EQ(area, 3);
    // Byte 12 holds the bits from 12 * 8 = 96 on, and no bit was given, so the first one is taken.
    EXPECT_EQ(offset, 96);

    // Reads share a block only on the same node and device base code.
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[5] = {0, 0x00, 0x10, 0, 0}, b[5] = {0, 0x00, 0x10, 8, 0}, c[5] = {0, 0x00, 0x20, 0, 0},
         d[5] = {1, 0x00, 0x10, 0, 0};
    // The byte address may differ, as it does in the first pair. Changing either the code or the
    // node separates the records.
    EXPECT_EQ(compatible(a, b), 1u);
    EXPECT_EQ(compatible(a, c), 0u);
    EXPECT_EQ(compatible(a, d), 0u);
}

TEST_F(FxMember, SerialFxFloatStandsOnlyInTheFx2n) {
    load(9);
    // Format 9 is the floating-point form here. The same number stands for the timer and counter
    // format in other members, so it has a meaning only together with the driver that is loaded.
    uPLCADR floatD = address10({kFxFloat, 11, 100, 0, 0});
    EXPECT_TRUE(valid(floatD, 4, 0, 0));
    EXPECT_FALSE(valid(floatD, 3, 0, 0));
    // Area 14 exists in no model: the texts never reach it.
    EXPECT_FALSE(validText("M8000", 4, kBit, 3));
}

// The list of areas must follow the model and not show the whole table of the driver: of two
// special areas one is absent and one is listed. The page opens on the last bit of a word, so the
// list of bits has all sixteen entries.
TEST_F(FxMember, SerialFxPageOffersNoAreaTheModelLacks) {
    load(9);
    ReferencePage page(driver.GetHandle(), address10({kBit, 11, 100, 16, 0}), setupOf(4));
    ASSERT_TRUE(page.attached);
    const auto areas = page.pilot().items(403);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Auxiliary relay Special"), 0);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Data Register Special"), 1);
    EXPECT_EQ(page.pilot().items(428).size(), 16u);
    EXPECT_EQ(page.pilot().text(407), "D100 0F");
    picture(g_page, "P32MPLC009-FIELDREFPPG.png");
}

// Checks the names in both directions. Model numbers outside the driver's list, such as 0 and 9,
// get the name of model 3, and an unknown text sets model 3 in the project.
TEST_F(FxMember, SerialFxModelsAndControllerStrings) {
    load(9);
    EXPECT_EQ(plcString(4), "Mitsubishi-FX2N.");
    EXPECT_EQ(lastStringAnswer, 17u);
    EXPECT_EQ(plcString(0), "Mitsubishi-FX0N.");
    EXPECT_EQ(plcString(9), "Mitsubishi-FX0N.");
    const auto fromText = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    EXPECT_NE(fromText("Mitsubishi-FX0N.", project.get()), nullptr);
    EXPECT_EQ(project->targetSetup.plcSetup[1], 3);
    // The answer points at the model part inside the text, after the fixed prefix. A text of
    // another family gives null and still sets the default model.
    EXPECT_EQ(fromText("Mitsubishi-FX1S.", project.get()), std::string("FX1S."));
    EXPECT_EQ(project->targetSetup.plcSetup[1], 5);
    EXPECT_EQ(fromText("Omron-CQM1", project.get()), nullptr);
    EXPECT_EQ(project->targetSetup.plcSetup[1], 3);

    const auto arrays = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
    // The names are delivered one after another, each with its terminating zero, so the needed
    // size is the sum of the lengths plus one for each string.
    std::size_t nameBytes = 0;
    for (UINT id = 301; id <= 305; ++id) nameBytes += text(id).size() + 1;
    const LONG sizes = arrays(nullptr, nullptr, nullptr);
    // The first call, with null buffers, packs both sizes into one value: the bytes of the names
    // in the high half and the 5 entries in the low half.
    EXPECT_EQ(sizes, static_cast<LONG>(nameBytes << 16 | 5));
    // One element more than needed in each buffer, filled with a marker, so that a write past the
    // reported size is seen by the checks below.
    std::vector<int> ids(5 + 1, -1);
    std::vector<char> names(nameBytes + 1, '#');
    EXPECT_EQ(arrays(nullptr, ids.data(), names.data()), 5);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[4], 5);
    EXPECT_EQ(ids[5], -1);
    EXPECT_STREQ(names.data(), "1) FX models");
    EXPECT_EQ(names[nameBytes], '#');

    // The node box has no effect in this member: 5 is typed and 0 is stored.
    EXPECT_EQ(typedNode(4, "5"), 0);
}

// Bits are split into byte and bit, so TS10 gives byte 1, bit 2. A word takes 2 bytes and a 32-bit
// counter 4, so in model 6 CN200 lies at 800. In model 4 the same counter is the first of its area
// and lies at 0. IM5 keeps its number 5 as the byte address.
TEST_F(FxMember, EthernetFxTextsAndTheirPanelForms) {
    load(213);
    checkPanelForms(6, {
        {"TS10", {kBit, 5, 10, 0, 0}, 0x00C0, 1, 2},
        {"TN10", {kWord, 6, 10, 0, 0}, 0x0800, 20, 0},
        {"CN200", {kDword, 10, 200, 0, 0}, 0x0C00, 800, 0},
        {"IM5", {kWord, 16, 5, 0, 0}, 0x0001, 5, 0},
        {"R100", {kWord, 17, 100, 0, 0}, 0xD000, 200, 0},
        {"M8000", {kBit, 14, 8000, 0, 0}, 0xFF00, 1000, 0},
    });
    // The placeholder models keep the serial FX's biases; the FX2N's file registers reach 7999.
    checkPanelForms(4, {
        {"CN200", {kDword, 10, 200, 0, 0}, 0x0C00, 0, 0},
        {"DR7999", {kWord, 12, 7999, 0, 0}, 0x3333, 13998, 0},
    });
    // A field whose area lies beyond the areas searches from the first.
    uPLCADR address = address10({kWord, 40, 0, 0, 0});
    // The address starts in an area number that does not exist. Reading must not use it as an
    // index; the search starts over and finds X.
    ASSERT_TRUE(parse("X7", address, setupOf(6)));
    const WORD area = address.common.area;
    EXPECT_EQ(area, 1);
    // R is read for both models, but a field may use it in model 6 and not in model 4.
    EXPECT_FALSE(validText("R100", 4, kWord, 11));
    EXPECT_TRUE(validText("R100", 6, kWord, 11));
}

// The answer depends on model and area together: area 17 gives 30 bytes in model 6 and 0 in models
// 1 and 5. Model 7 and area 18 lie outside the lists and give 0 as well, so an unusual setup leads
// to single writes.
TEST_F(FxMember, EthernetFxMergesWritesOnlyWhereTheModelHasTheArea) {
    load(213);
    const auto merged = exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization");
    const struct {
        WORD model;
        WORD area;
        DWORD bytes;
    } cases[] = {{6, 11, 30}, {6, 16, 60}, {6, 17, 30}, {1, 17, 0}, {5, 17, 0}, {4, 3, 30}, {7, 11, 0}, {6, 18, 0}};
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = address10({kWord, c.area, 0, 0, 0});
        EXPECT_EQ(merged(&setup, &address), c.bytes) << c.model << "/" << c.area;
    }
    const auto arrays = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
    int id = 0;
    char name[16] = {};
    // One model is listed, with a name of four characters and its terminating zero: 5 in the high
    // half, 1 in the low half.
    EXPECT_EQ(arrays(nullptr, nullptr, nullptr), static_cast<LONG>(5 << 16 | 1));
    EXPECT_EQ(arrays(nullptr, &id, name), 1);
    // The identifier is 6, not 1, so the position in the list must not be taken for the model
    // number.
    EXPECT_EQ(id, 6);
    EXPECT_STREQ(name, "FX3U");
    EXPECT_EQ(plcString(6), "Mitsubishi-FX3U.");
}

// Covers two places that keep the port usable. The conversion to the panel replaces a stored 0 by
// 5551, and the dialog turns a typed 0 into 1.
TEST_F(FxMember, EthernetFxSetupKeepsUsablePortsAndAddresses) {
    load(213);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 6);
    // The panel never receives port 0.
    BYTE record[13] = {};
    const auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    setup.bytes[3] = 192;
    // The setup holds the address in bytes 3 to 6, the choice between TCP and UDP in byte 7 and
    // the port in bytes 8 and 9. The record for the panel has a different order, with the port in
    // bytes 4 and 5 and the choice in byte 6.
    setup.bytes[6] = 7;
    setup.bytes[7] = 1;
    setup.bytes[8] = setup.bytes[9] = 0;
    toPanel(record, &setup, nullptr);
    EXPECT_EQ(record[0], 192);
    EXPECT_EQ(record[3], 7);
    EXPECT_EQ(record[4] | record[5] << 8, 5551);
    EXPECT_EQ(record[6], 1);
    EXPECT_EQ(record[10], 6);

    std::vector<std::string> protocols, models;
    bool nodeHidden = false;
    // Everything that is compared after the dialog is copied out here, since the controls can't be
    // read once it has closed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        protocols = pilot.items(546);
        models = pilot.items(518);
        nodeHidden = !pilot.isVisible(517);
        EXPECT_EQ(pilot.text(545), "5551");
        pilot.setText(545, "0");
        // Over 255, so it is stored as 0, while the next part, 168, is kept. Each part is
        // corrected on its own.
        pilot.setText(550, "300");
        pilot.setText(551, "168");
        pilot.chooseText(546, "UDP");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(protocols, (std::vector<std::string>{"TCP", "UDP"}));
    EXPECT_EQ(models, (std::vector<std::string>{"FX3U"}));
    EXPECT_TRUE(nodeHidden);
    EXPECT_EQ(setup.bytes[8] | setup.bytes[9] << 8, 1);
    EXPECT_EQ(setup.bytes[3], 0);
    EXPECT_EQ(setup.bytes[4], 168);
    EXPECT_EQ(setup.bytes[7], 1);
    const WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 0);
}

// --- MELSEC-A: a one-byte area and the CPU id beside it -------------------------------

struct Melsec {
    // The same byte positions as in the 10-byte members, except that the area has one byte and the
    // byte after it holds the CPU id. Reading both as a 16-bit area would mix the two.
    WORD format;
    BYTE area;
    BYTE cpu;
    WORD offset;
    WORD bit;
};
// Writes by byte position instead of through the common members, because the CPU id has no member
// of its own there.
uPLCADR melsecAddress(const Melsec& m) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &m.format, 2);
    a.bytes[3] = m.area;
    a.bytes[4] = m.cpu;
    std::memcpy(a.bytes + 5, &m.offset, 2);
    std::memcpy(a.bytes + 7, &m.bit, 2);
    return a;
}
// The reverse of melsecAddress, with the same positions. It is used on addresses that the driver
// has filled, to compare area and CPU id separately.
Melsec melsecOf(const uPLCADR& a) {
    Melsec m{};
    std::memcpy(&m.format, a.bytes + 1, 2);
    m.area = a.bytes[3];
    m.cpu = a.bytes[4];
    std::memcpy(&m.offset, a.bytes + 5, 2);
    std::memcpy(&m.bit, a.bytes + 7, 2);
    return m;
}

// Loads its driver in SetUp, so the tests below begin without a load call. Byte 3 of the setup
// describes the link, and several answers of this member depend on it.
class MelsecMember : public FxMember {
protected:
    void SetUp() override { load(36); }
    // The default 0x20 is the link with BCC and Mode 1. A test that needs another link passes its
    // own byte.
    static uPLCSETUP melsecSetup(WORD model, BYTE linkByte = 0x20) {
        uPLCSETUP setup = setupOf(model);
        setup.bytes[3] = linkByte;
        return setup;
    }
};

// Follows each text through all its forms: field address, text and panel record. The CPU id 0xFF
// must pass through each of them unchanged.
TEST_F(MelsecMember, TextsKeepTheCpuIdAndReachThePanelForm) {
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 5u);
    EXPECT_EQ(exportOf<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex")(nullptr, 0, 0, 0), 0u);
    const struct {
        WORD model;
        const char* input;
        Melsec expected;
        BYTE code;
        WORD byteAddress;
        BYTE bit;
        const char* written;
    } cases[] = {
        {1, "X1F", {kBit, 1, 0xFF, 31, 0}, 0, 3, 7, "X1F"},
        {1, "B3FF", {kBit, 6, 0xFF, 1023, 0}, 5, 127, 7, "B3FF"},
        {1, "MS9000", {kBit, 8, 0xFF, 9000, 0}, 7, 1125, 0, "MS9000"},
        {1, "D100", {kWord, 15, 0xFF, 100, 0}, 14, 200, 0, "D100"},
        {1, "W1FF", {kWord, 16, 0xFF, 511, 0}, 15, 1022, 0, "W1FF"},
        {1, "TN5 03", {kBit, 13, 0xFF, 5, 4}, 12, 10, 3, "TN5 03"},
        {1, "TN5 15", {kBit, 13, 0xFF, 5, 16}, 12, 11, 7, "TN5 15"},
        {4, "X17", {kBit, 1, 0xFF, 15, 0}, 0, 1, 7, "X17"},
        {4, "M8000", {kBit, 8, 0xFF, 8000, 0}, 2, 1000, 0, "M8000"},
        {4, "D8000", {kWord, 18, 0xFF, 8000, 0}, 14, 16000, 0, "D8000"},
    };
    for (const auto& c : cases) {
        uPLCADR address = melsecAddress({kWord, 15, 0xFF, 0, 0});
        const uPLCSETUP setup = melsecSetup(c.model);
        ASSERT_TRUE(parse(c.input, address, setup)) << c.input;
        const Melsec got = melsecOf(address);
        // The start is a word of area 15, so a bit format or another area in the result comes from
        // the text.
        EXPECT_EQ(got.format, c.expected.format) << c.input;
        EXPECT_EQ(got.area, c.expected.area) << c.input;
        EXPECT_EQ(got.cpu, c.expected.cpu) << c.input;
        EXPECT_EQ(got.offset, c.expected.offset) << c.input;
        if (got.format == kBit) EXPECT_EQ(got.bit, c.expected.bit) << c.input;
        EXPECT_EQ(format(address, setup), c.written) << c.input;
        // The sixth byte is a marker for a write past the five bytes of the form.
        BYTE panel[6] = {0, 0, 0, 0, 0, 0xEE};
        BYTE bit = 0xEE;
        uPLCSETUP copy = setup;
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel, &address, &copy, &bit, 0, 0),
                  1u);
        EXPECT_EQ(panel[1], c.code) << c.input;
        // The CPU id has its own byte, between the area code and the byte address.
        EXPECT_EQ(panel[2], c.expected.cpu) << c.input;
        EXPECT_EQ(panel[3] | panel[4] << 8, c.byteAddress) << c.input;
        EXPECT_EQ(bit, c.bit) << c.input;
        EXPECT_EQ(panel[5], 0xEE) << c.input;
    }
    // A text no area takes leaves the field alone.
    uPLCADR address = melsecAddress({kWord, 15, 7, 100, 0});
    const uPLCADR before = address;
    // Two limits for one prefix: 800 lies past the range of model 1, and 18 has a digit that the
    // octal numbering of model 4 does not allow.
    EXPECT_FALSE(parse("X800", address, melsecSetup(1)));
    EXPECT_FALSE(parse("X18", address, melsecSetup(4)));
    EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0);
}

// The CPU id has to survive even where the code matches no area of the model and the rest falls
// back to a default.
TEST_F(MelsecMember, PanelFormsComeBackWithTheirCpuId) {
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const BYTE wordForm[2] = {2, 0}, bitForm[2] = {0, 1};
    // Byte 11 with bit 1 is the second byte of word 5, so the zero-based bit is 8 + 1 = 9 and the
    // stored one 10. With a shared code the offset decides: 0x1770 is 6000, word 3000 in area 15,
    // while 0x3E80 is 16000, word 8000 in area 18.
    const struct {
        WORD model;
        BYTE panel[5];
        const BYTE* form;
        Melsec expected;
    } cases[] = {
        // F (code 6) is no area of the A1sCPU: the default area, its first offset, bit 1.
        {1, {0, 6, 0x12, 2, 0}, wordForm, {0, 15, 0x12, 0, 1}},
        {1, {0, 14, 0x34, 200, 0}, wordForm, {0, 15, 0x34, 100, 0}},
        {1, {0, 12, 0xFF, 11, 0}, bitForm, {0, 13, 0xFF, 5, 10}},
        // The FX 485ADP's D areas share code 14: the first whose range holds the offset.
        {4, {0, 14, 0xFF, 0x70, 0x17}, wordForm, {0, 15, 0xFF, 3000, 0}},
        {4, {0, 14, 0xFF, 0x80, 0x3E}, wordForm, {0, 18, 0xFF, 8000, 0}},
    };
    for (const auto& c : cases) {
        // Starts in area 3 with CPU id 0, offset 7 and bit 5, so none of the expected values is
        // there beforehand.
        uPLCADR back = melsecAddress({kWord, 3, 0, 7, 5});
        uPLCSETUP setup = melsecSetup(c.model);
        // The export wants a pointer it may write through, while the table row is const, hence the
        // copy.
        BYTE panel[5];
        std::memcpy(panel, c.panel, 5);
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(c.form), 0, 5), 1u);
        const Melsec got = melsecOf(back);
        EXPECT_EQ(got.area, c.expected.area) << int{c.panel[1]};
        EXPECT_EQ(got.cpu, c.expected.cpu) << int{c.panel[1]};
        EXPECT_EQ(got.offset, c.expected.offset) << int{c.panel[1]};
        EXPECT_EQ(got.bit, c.expected.bit) << int{c.panel[1]};
    }
    // Reads share a block only with the same node, area code and CPU id.
    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    BYTE a[5] = {0, 14, 1, 0, 0}, b[5] = {0, 14, 1, 8, 0}, c[5] = {0, 14, 2, 0, 0};
    EXPECT_EQ(compatible(a, b), 1u);
    EXPECT_EQ(compatible(a, c), 0u);
}

// Follows the link settings from a new setup through the protocol record and the dialog. The
// dialog part needs the model 4 defaults from the first part, because it checks that changing the
// model also changes the mode.
TEST_F(MelsecMember, NewSetupsAndModelsBringTheirLinkSettings) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const WORD model = setup.common.model, node = setup.common.nodeId;
    EXPECT_EQ(model, 4);
    EXPECT_EQ(node, 0);
    EXPECT_EQ(setup.common.serial, 0x56);
    EXPECT_EQ(setup.bytes[3] & 0x70, 0x20) << "BCC on, Mode 1";
    // The reserved data area's layout marks of this link.
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(bytes[407], 100);
    EXPECT_EQ(bytes[408], 100);
    EXPECT_EQ(bytes[183], 50);

    // String 1 names the protocol: 54, sub-number 54, version 64 stored with its nibbles swapped.
    WORD protocol = 0;
    // The number starts at the odd byte 15, so it is copied and not read through a cast pointer.
    std::memcpy(&protocol, bytes + 15, 2);
    EXPECT_EQ(protocol, 54);
    EXPECT_EQ(bytes[81], 54);
    EXPECT_EQ(bytes[82], 0x04);

    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                         nullptr);
    EXPECT_EQ(record[0] & 0x70, 0x20);
    EXPECT_EQ(record[10], 4);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(547));
        EXPECT_TRUE(pilot.isChecked(545));
        // Entry 0 is model 1. Choosing it selects Mode 3 at once, within the open dialog, so the
        // check must follow this line directly.
        pilot.choose(518, 0);
        EXPECT_TRUE(pilot.isChecked(544)) << "an A CPU talks Mode 3";
        // Too large for a station. The stored node stays 0, the value it already had.
        pilot.setText(517, "300");
        // Turns the BCC off. Together with Mode 3 from the model change this gives 0x10 in the
        // link bits below.
        pilot.check(548, true);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    const WORD chosen = setup.common.model, typed = setup.common.nodeId;
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(typed, 0);
    EXPECT_EQ(setup.bytes[3] & 0x70, 0x10) << "no BCC, Mode 3";
    EXPECT_EQ(plcString(1), "MELSEC-A-A1SCPU.");
    EXPECT_EQ(plcString(0), "MELSEC-A-FX 485ADP.");
}

// The CPU id can be edited in model 1 with this link, and is fixed at 0xFF in two cases: in model
// 4, and in Mode 3, even if nothing is typed.
TEST_F(MelsecMember, PageShowsTheCpuIdAndForcesItWhereTheLinkNamesNone) {
    // Opens a page on CPU id 0x12, types a text if there is one, and answers with the byte stored
    // in the field. It is read before the page object goes out of scope.
    const auto cpuAfter = [&](WORD model, BYTE linkByte, const char* typed, std::string* shown) {
        ReferencePage page(driver.GetHandle(), melsecAddress({kWord, 15, 0x12, 100, 0}), melsecSetup(model, linkByte));
        EXPECT_TRUE(page.attached);
        if (typed) page.enter(405, typed);
        if (shown) *shown = page.pilot().text(405);
        return page.field->address.bytes[4];
    };
    std::string shown;
    EXPECT_EQ(cpuAfter(1, 0x20, nullptr, &shown), 0x12);
    EXPECT_EQ(shown, "12");
    // The box is read as hexadecimal, so "12" above stands for 0x12. 1FF needs more than one byte
    // and becomes 0; it is not cut to FF.
    EXPECT_EQ(cpuAfter(1, 0x20, "1FF", nullptr), 0);
    EXPECT_EQ(cpuAfter(1, 0x20, "7", &shown), 7);
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(cpuAfter(4, 0x20, "7", &shown), 0xFF) << "the FX 485ADP";
    EXPECT_EQ(shown, "FF");
    EXPECT_EQ(cpuAfter(1, 0x00, nullptr, nullptr), 0xFF) << "Mode 3";

    // The FX 485ADP lists its areas by their FX names.
    for (const WORD model : {1, 4}) {
        ReferencePage page(driver.GetHandle(), melsecAddress({kWord, 15, 0xFF, 100, 0}), melsecSetup(model));
        const auto areas = page.pilot().items(403);
        // One name that occurs in the list of model 4 and not in that of model 1 is enough to tell
        // the two sets of names apart.
        const bool fxNames = std::count(areas.begin(), areas.end(), "D  -Special data register") == 1;
        EXPECT_EQ(fxNames, model == 4) << model;
    }

    ReferencePage page(driver.GetHandle(), melsecAddress({kWord, 15, 0xFF, 100, 0}), melsecSetup(1));
    picture(g_page, "P32MPLC036-FIELDREFPPG.png");
}

// The field definition dialog of the members that offer it, captioned with the version.
TEST_F(AsiaMember, FxAndMelsecFieldDialogsNameTheirDriver) {
    // Both members get the same field and setup, so the expected difference is in the caption. The
    // caption ends with a version that the test does not fix; it checks the beginning and that
    // something follows.
    const struct {
        unsigned short dll;
        const char* caption;
    } members[] = {{9, "Mitsubishi FX Define Field - ver. "}, {36, "Mitsubishi MELSEC-A Define Field - ver. "}};
    for (const auto& m : members) {
        load(m.dll);
        // The field and the setup are separate global blocks, and the context carries their
        // handles. Both must outlive the dialog.
        HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 4;
        // Base 2 of the display flags, stored from bit 3 upwards, which is the decimal form.
        field->display.flags = 2 << 3;
        HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
        *static_cast<uPLCSETUP*>(GlobalLock(setupBlock)) = setupOf(4);
        auto context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->plcSetup = setupBlock;
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDCANCEL);
        });
        exportOf<decltype(&ExecPLCFieldDlg)>("ExecPLCFieldDlg")(nullptr, context.get());
        // A backward search limited to position 0 finds the text at the very start or not at all,
        // so this is a test of the beginning.
        EXPECT_EQ(caption.rfind(m.caption, 0), 0u) << caption;
        EXPECT_GT(caption.size(), std::strlen(m.caption)) << "the version follows";
        // Each lock is released before its block is freed, and both blocks go before the driver is
        // unloaded.
        GlobalUnlock(setupBlock);
        GlobalFree(setupBlock);
        GlobalUnlock(fieldBlock);
        GlobalFree(fieldBlock);
        driver.FreeDrivers();
    }
}

// The same field and the same two nodes are tried with the multiple-controller flag off and on.
// With it off, node 3 stays although it is not configured; with it on, the field moves to 4, the
// first one registered.
TEST_F(FxMember, EthernetFxPageMovesAFieldToTheFirstConfiguredNode) {
    load(213);
    HGLOBAL networkBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* network = static_cast<sNETNODEREC*>(GlobalLock(networkBlock));
    for (const WORD id : {4, 6}) {
        sNETNODEREC node{};
        node.nodeId = id;
        ASSERT_TRUE(ExpRegisterNetNodeData(network, &node));
    }
    uPLCADR start = address10({kWord, 11, 100, 0, 0});
    start.record.nodeKey = 3;
    // A stray byte in the part of the address that the page has to clear. It must be gone in both
    // rounds, whatever the flag says.
    start.bytes[15] = 0x5A;
    for (const BYTE multiple : {BYTE{0}, BYTE{kPlcSetupMultipleControllers}}) {
        // Set anew in each round before the page is opened, since the page reads the network
        // record when it starts.
        network->flags = multiple;
        ReferencePage page(driver.GetHandle(), start, setupOf(6), 0, 0, win32::addressOf(network));
        ASSERT_TRUE(page.attached);
        const WORD node = page.field->address.record.nodeKey;
        EXPECT_EQ(node, multiple ? 4 : 3) << int{multiple};
        EXPECT_EQ(page.field->address.bytes[15], 0) << "the page starts with bytes 11-21 clear";
    }
    ExpDeleteNetNodeData(network, 4);
    ExpDeleteNetNodeData(network, 6);
    GlobalUnlock(networkBlock);
    GlobalFree(networkBlock);
}

// The members on the one-byte panel form: node, area code, 16-bit byte address.
struct IdecPanel {
    // The shorter panel form with a single byte for the code. The node byte is left out here, as
    // toPanel does not read it back.
    BYTE code;
    WORD byteAddress;
    BYTE bit;
};

// Adds table checks for the members on the four-byte form, plus helpers for new fields and for the
// protocol record. They take the setup by value or copy it, so a shared setup isn't changed by a
// conversion.
class IdecMember : public TenByteMember {
protected:
    IdecPanel toPanel(const uPLCADR& field, uPLCSETUP setup) {
        uPLCADR address = field;
        // The marker in the fifth byte shows whether the driver writes more than the four bytes of
        // this form.
        BYTE panel[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        IdecPanel p{};
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel, &address, &setup, &p.bit, 0, 0),
                  1u);
        EXPECT_EQ(panel[4], 0xEE) << "the panel form has four bytes";
        p.code = panel[1];
        p.byteAddress = static_cast<WORD>(panel[2] | panel[3] << 8);
        return p;
    }
    struct PanelCase {
        WORD model;
        const char* input;
        WORD startFormat;
        Q10 expected;
        IdecPanel panel;
        const char* written;
    };
    // Reads each text into a field of its start format in `startArea` and
    // checks the field address, its panel form and the text it writes back.
    void checkPanelForms(WORD startArea, std::initializer_list<PanelCase> cases) {
        // Each row is carried through in one go, from the text to the field address, to the panel
        // and back to the text. The start has bit 0, so a row without a bit expects 0 here, unlike
        // in the text tables with their marker 3.
        for (const auto& c : cases) {
            uPLCADR address = address10({c.startFormat, startArea, 0, 0, 0});
            // Ends this helper at the first text that is not read, because the values compared
            // after it would be those of the start address.
            ASSERT_TRUE(parse(c.input, address, setupOf(c.model))) << c.input;
            const WORD got = address.common.format, area = address.common.area, offset = address.common.offset,
                       bit = address.common.bit;
            EXPECT_EQ(got, c.expected.format) << c.input;
            EXPECT_EQ(area, c.expected.area) << c.input;
            EXPECT_EQ(offset, c.expected.offset) << c.input;
            EXPECT_EQ(bit, c.expected.bit) << c.input;
            EXPECT_EQ(address.common.byteIndex, c.expected.position) << c.input;
            const IdecPanel p = toPanel(address, setupOf(c.model));
            EXPECT_EQ(p.code, c.panel.code) << c.input;
            EXPECT_EQ(p.byteAddress, c.panel.byteAddress) << c.input;
            EXPECT_EQ(p.bit, c.panel.bit) << c.input;
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
        }
    }
    // A new field's record as InitPlcDefaults request 4 leaves it.
    tagFIELDREC newField(WORD model) {
        // Request 4 prepares a field for the given model. The result is returned by value, so the
        // tests can examine it after the setup objects are gone.
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = setupOf(model);
        tagFIELDREC field{};
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 4));
        return field;
    }
    // The 13 bytes start as zeros, and the driver works on a copy of the setup. The tests use this
    // to see a single setup byte arrive in the record.
    std::array<BYTE, 13> protocolRecord(const uPLCSETUP& setup) {
        std::array<BYTE, 13> record{};
        uPLCSETUP copy = setup;
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record.data(), &copy, nullptr);
        return record;
    }
};

// Words are sent with their two bytes exchanged, so a bit moves to the other byte of its word. Bit
// 05 of I2 would lie in byte 4 and is found in 5; bit 15 of O5 would lie in 11 and is found in 10.
// Relay T10 is in byte 1, bit 2, and goes out as byte 0. Whole words keep their even address.
TEST_F(IdecMember, KeyenceRelaysAreBitsOfChannelWords) {
    load(34);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 4u);
    // Byte addresses after the byte order of the panel's words: the bit in
    // byte 4 of a relay channel reaches the panel in byte 5.
    checkPanelForms(6, {
        {4, "I2 05", kWord, {kBit, 1, 2, 6, 0}, {0, 5, 5}, "I2 05"},
        {4, "DM100", kWord, {kWord, 6, 100, 0, 0}, {4, 200, 0}, "DM100"},
        {4, "CTHV1", kWord, {kWord, 14, 1, 0, 0}, {13, 2, 0}, "CTHV1"},
        {4, "TV10", kWord, {kWord, 8, 10, 0, 0}, {7, 20, 0}, "TV10"},
        {4, "TPV10", kWord, {kWord, 9, 10, 0, 0}, {8, 20, 0}, "TPV10"},
        {4, "T10", kWord, {kBit, 7, 10, 0, 0}, {6, 0, 2}, "T10"},
        {4, "I2", kWord, {kWord, 1, 2, 0, 0}, {0, 4, 0}, "I2"},
        {4, "O5 15", kWord, {kBit, 2, 5, 16, 0}, {1, 10, 7}, "O5 15"},
        {5, "CR39", kWord, {kWord, 22, 39, 0, 0}, {19, 78, 0}, "CR39"},
    });
    // Each refused number lies just past the area or further: DM10000 and CTH2 have no register,
    // while the accepted SR20 keeps the marker 3 as its bit.
    checkTexts(6, {
        {4, "SR20", kWord, true, {kWord, 5, 20, 3, 0}, "SR20"},
        {4, "DM10000", kWord, false, {}, nullptr},
        {4, "CTH2", kWord, false, {}, nullptr},
    });
    // Areas a model lacks are read but refused for fields.
    EXPECT_TRUE(validText("SR20 03", 4, kBit, 6));
    // The same text as for model 4 just before, so the refusal is due to the model.
    EXPECT_FALSE(validText("SR20 03", 5, kBit, 6));
    EXPECT_FALSE(validText("DT1", 1, kWord, 6));
    EXPECT_TRUE(validText("DT1", 5, kWord, 6));
    EXPECT_EQ(plcString(4), "Keyence KV-KV300.");
}

// The limits have to match the sign: an unsigned word runs from 0 to 65535. A signed default with
// these limits would not fit together.
TEST_F(IdecMember, KeyenceNewFieldsAreUnsignedDataMemoryWords) {
    load(34);
    const tagFIELDREC field = newField(4);
    const WORD area = field.address.common.area, format = field.address.common.format;
    EXPECT_EQ(area, 6);
    EXPECT_EQ(format, kWord);
    EXPECT_EQ(field.display.flags & kDispSigned, 0);
    const DWORD maximum = field.display.maximum, minimum = field.display.minimum;
    EXPECT_EQ(maximum, 65535u);
    EXPECT_EQ(minimum, 0u);
}

// The stored offset includes the start of the area, so D10 is 810 and D150 is 1550, while the
// panel gets 2 * 10 = 20 and 2 * 150 = 300. The codes are characters. D10.F is the highest bit,
// which would be in byte 21 and goes out as 20, because the bytes of a word are exchanged.
TEST_F(IdecMember, IdecFaTextsUseTheControllersNumbers) {
    load(19);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 4u);
    // Panel byte addresses after the byte order of the panel's words.
    checkPanelForms(23, {
        {3, "I0.7", kBit, {kBit, 1, 0, 8, 0}, {'1', 1, 7}, "I0.7"},
        {3, "EI16.0", kBit, {kBit, 2, 200, 1, 0}, {'>', 1, 0}, "EI16.0"},
        {3, "Q5.3", kBit, {kBit, 3, 25, 4, 0}, {'1', 20, 3}, "Q5.3"},
        {3, "D10", kWord, {kWord, 23, 810, 0, 0}, {'7', 20, 0}, "D10"},
        {3, "D150", kWord, {kWord, 24, 1550, 0, 0}, {'7', 300, 0}, "D150"},
        {3, "D10.F", kBit, {kBit, 23, 810, 16, 0}, {'7', 20, 7}, "D10.F"},
        {3, "D10.1", kByte, {kByte, 23, 810, 0, 1}, {'7', 20, 0}, "D10.1"},
        {3, "T5", kWord, {kWord, 10, 5, 0, 0}, {'4', 10, 0}, "T5"},
        {3, "H1110", kWord, {kWord, 14, 1110, 0, 0}, {'=', 20, 0}, "H1110"},
        {1, "H70", kWord, {kWord, 14, 70, 0, 0}, {'4', 140, 0}, "H70"},
        // The MICRO-1's expansion bytes lie below their areas' numbering;
        // each area holds one byte, written without a number.
        {5, "EI", kByte, {kByte, 2, 1, 0, 0}, {'>', 1, 0}, "EI"},
        {5, "EQ.1", kBit, {kBit, 4, 21, 2, 0}, {'>', 17, 1}, "EQ.1"},
    });
    // A number that would pass as a register can still be refused for the format: R5 is accepted
    // as a bit, but a word must begin on a multiple of 8, such as R8.
    checkTexts(23, {
        {3, "D10.2", kByte, true, {kByte, 23, 810, 3, 0}, "D10.0"},  // no byte 2 in a word: the position stays
        {3, "EI16", kBit, true, {kByte, 2, 200, 3, 0}, "EI16"},        // a byte without its bit
        {3, "D1000", kWord, false, {}, nullptr},
        {3, "R5", kWord, false, {}, nullptr},                         // a word starts on a byte of the register
        {3, "R8", kWord, true, {kWord, 22, 8, 3, 0}, "R8"},
        {3, "R5", kBit, true, {kBit, 22, 5, 3, 0}, "R5"},
        {5, "EI-183", kBit, false, {}, nullptr},
        {5, "EI0", kBit, false, {}, nullptr},
        {3, "EI-1", kBit, false, {}, nullptr},
    });
    EXPECT_EQ(plcString(1), "IDEC FA Series-FA-1");
}

// Byte 4 of the setup holds the state of the 1:N line and byte 3 the terminator. The test moves
// both through the dialog and the protocol record to make sure that they are not mixed up.
TEST_F(IdecMember, IdecFaSetupTurnsTheOneToNLineOnAndOff) {
    load(19);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    // A value that is not zero beforehand shows that the defaults really reset the byte.
    setup.bytes[4] = 7;
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.bytes[4], 0);
    EXPECT_EQ(setup.common.nodeId, 1);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isChecked(520));
        EXPECT_FALSE(pilot.isEnabled(537));
        EXPECT_FALSE(pilot.isEnabled(517));
        // Ticking the box has an effect at once: the node number and the button become usable, and
        // only then can 12 be entered.
        pilot.check(520, true);
        EXPECT_TRUE(pilot.isEnabled(537));
        EXPECT_TRUE(pilot.isEnabled(517));
        pilot.setText(517, "12");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[4], 1);
    EXPECT_EQ(setup.common.nodeId, 12);

    // The panel learns the line in protocol byte 0, not the terminator.
    setup.bytes[3] = 1;
    EXPECT_EQ(protocolRecord(setup)[0], 1);
    // Byte 3 is still 1 from the step before. Since the record now begins with 0, its first byte
    // follows byte 4 of the setup alone.
    setup.bytes[4] = 0;
    EXPECT_EQ(protocolRecord(setup)[0], 0);
    std::array<BYTE, 13> record = protocolRecord(setup);
    record[0] = 1;
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
        record.data(), &back, nullptr);
    EXPECT_EQ(back.bytes[4], 1);
    // The way back fills byte 4 and leaves the terminator at 0, so the terminator is not derived
    // from the line.
    EXPECT_EQ(back.bytes[3], 0);
}

// A timer or counter value has 14 bits, which makes 16383 the largest one, and not the 65535 of a
// plain word.
TEST_F(IdecMember, IdecFaTimerCountersReachFourteenBits) {
    load(19);
    sDISPFORMAT display{};
    display.flags = 2 << 3;
    uPLCADR address = address10({9, 10, 5, 0, 0});
    const auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    // The two start values differ from the expected results, so both have to be written by the
    // calls below.
    DWORD maximum = 0, minimum = 7;
    // The last argument selects the meaning: 1 asks for the largest value and 2 for the smallest.
    // No text is needed for either, so null is passed.
    EXPECT_TRUE(toValue(&display, &maximum, nullptr, &address, 1));
    EXPECT_TRUE(toValue(&display, &minimum, nullptr, &address, 2));
    EXPECT_EQ(maximum, 16383u);
    EXPECT_EQ(minimum, 0u);
    // Presets hold no timer/counter format: the text takes the area's own.
    checkTexts(10, {
        {3, "T5", 9, true, {9, 10, 5, 3, 0}, "T5"},
        {3, "TP5", 9, true, {kWord, 11, 5, 3, 0}, "TP5"},
    });
}

// The register may be shown, but a field that writes must not keep it. Opening the page on such a
// field moves the offset away from 800; the test leaves the new place open.
TEST_F(IdecMember, IdecFaDataRegistersOfTheFa1jAreReadOnly) {
    load(19);
    EXPECT_TRUE(validText("D0", 2, kWord, 23));  // offset 800
    // A field that writes keeps no offset outside the writable range.
    ReferencePage page(driver.GetHandle(), address10({kWord, 23, 800, 0, 0}), setupOf(2), 1u << 21);
    // The page must have opened, as otherwise the offset below would be compared without the page
    // having worked on it.
    ASSERT_TRUE(page.attached);
    const WORD writable = page.field->address.common.offset;
    EXPECT_NE(writable, 800);
}

// The last digit counts the bits of a group of eight and the digits before it count groups: I17 is
// 1 * 8 + 7 = 15, I20 is 16, and M290 is 29 * 8 = 232 in byte 29. The space belongs to the name,
// so "T 5" and "T5" lead to areas 14 and 13 in model 5.
TEST_F(IdecMember, IdecMicroRelaysCountInOctalGroups) {
    load(42);
    checkPanelForms(11, {
        {1, "I17", kBit, {kBit, 1, 15, 0, 0}, {0, 1, 7}, "I17"},
        {1, "I20", kBit, {kBit, 1, 16, 0, 0}, {0, 2, 0}, "I20"},
        {1, "M290", kBit, {kBit, 4, 232, 0, 0}, {3, 29, 0}, "M290"},
        {1, "D10", kWord, {kWord, 11, 10, 0, 0}, {5, 20, 0}, "D10"},
        {1, "D10.03", kBit, {kBit, 11, 10, 4, 0}, {5, 21, 3}, "D10.03"},
        {1, "T5", 9, {9, 6, 5, 0, 0}, {6, 10, 0}, "T5"},
        {1, "CC31", 9, {9, 9, 31, 0, 0}, {9, 62, 0}, "CC31"},
        {5, "T 5", kWord, {kWord, 14, 5, 0, 0}, {7, 10, 0}, "T 5"},
        {5, "c 7", kWord, {kWord, 16, 7, 0, 0}, {9, 14, 0}, "C 7"},
        {5, "T5", kWord, {kWord, 13, 5, 0, 0}, {6, 10, 0}, "T5"},
        {5, "M8000", kBit, {kBit, 5, 6400, 0, 0}, {4, 800, 0}, "M8000"},
        {5, "D8000", kWord, {kWord, 10, 8000, 0, 0}, {5, 16000, 0}, "D8000"},
    });
    // A last digit past the group names no bit.
    checkTexts(11, {
        {1, "I18", kBit, false, {}, nullptr},
        {1, "I19", kBit, false, {}, nullptr},
        {1, "M298", kBit, false, {}, nullptr},
        {1, "I40", kBit, false, {}, nullptr},
        {1, "T 5", kWord, false, {}, nullptr},
        {1, "I 17", kBit, false, {}, nullptr},
    });
    // Timers and counters of the larger models hold no timer/counter format.
    EXPECT_FALSE(valid(address10({9, 6, 5, 0, 0}), 5, 0, 0));
    // The same address as in the line before, now for model 1, so the format is refused because of
    // the model.
    EXPECT_TRUE(valid(address10({9, 6, 5, 0, 0}), 1, 0, 0));
}

// Values are reduced to 14 bits on each path: typed text, limits and recipe values. The
// conversions are tried in both directions, so the written text shows what was really stored.
TEST_F(IdecMember, IdecMicroTimerCounterValuesKeepFourteenBits) {
    load(42);
    uPLCADR address = address10({9, 6, 5, 0, 0});
    const auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    const auto toText = exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    // The number base is stored from bit 3 upwards: 2 for decimal and 3 for hexadecimal.
    constexpr BYTE kDecimal = 2 << 3, kHex = 3 << 3;
    // 20000 passes the 14 bits and becomes 20000 - 16384 = 3616. With two decimals "1.5" is 150
    // and is written as "1.50". In "1.x7" the letter counts as the digit 0, giving 107. "-1" sets
    // all 14 bits, 16383, and is written without a sign.
    const struct {
        BYTE flags;
        BYTE decimals;
        BYTE displayType;
        const char* text;
        DWORD value;
        const char* written;
    } cases[] = {
        {kDecimal, 0, 0, "20000", 3616, "3616"},
        {kDecimal, 0, 0, "9999", 9999, "9999"},
        {kDecimal | kDispFixedPoint, 2, 0, "1.5", 150, "1.50"},
        {kDecimal | kDispFixedPoint, 2, 0, "0.05", 5, "0.05"},
        {kDecimal | kDispFixedPoint, 2, 0, "1.x7", 107, "1.07"},
        {kDecimal | kDispFixedPoint, 1, 0, "12", 120, "12.0"},
        {kHex, 0, 0, "FF", 255, "FF"},
        {kDecimal | kDispSigned, 0, 0, "-1", 16383, "16383"},
    };
    for (const auto& c : cases) {
        sDISPFORMAT display{};
        display.flags = c.flags;
        display.decimals = c.decimals;
        display.displayType = c.displayType;
        DWORD value = 0;
        // With 0 as the last argument the text is converted. The const_cast is needed because the
        // export takes a pointer to non-const characters.
        EXPECT_TRUE(toValue(&display, &value, const_cast<char*>(c.text), &address, 0)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        char text[64] = {};
        toText(&display, value, text, &address);
        EXPECT_STREQ(text, c.written) << c.text;
    }
    sDISPFORMAT display{};
    display.flags = kDecimal;
    DWORD maximum = 0, minimum = 7;
    EXPECT_TRUE(toValue(&display, &maximum, nullptr, &address, 1));
    EXPECT_TRUE(toValue(&display, &minimum, nullptr, &address, 2));
    // In decimal display the largest value is 9999, four digits, although 14 bits could hold more.
    EXPECT_EQ(maximum, 9999u);
    EXPECT_EQ(minimum, 0u);
    // A long text is read within its first 49 characters.
    const std::string longText = std::string(49, '0') + "7";
    // Starts at 1 so that the expected 0 has to be written. The 7 is the fiftieth character; if it
    // were read, the result would be 7.
    DWORD cut = 1;
    EXPECT_TRUE(toValue(&display, &cut, const_cast<char*>(longText.c_str()), &address, 0));
    EXPECT_EQ(cut, 0u);

    // The limits reach the panel as two 14-bit words, a recipe value most significant byte first.
    display.minimum = 0x4001;
    // Both limits have bits above the fourteenth. 0x4001 must arrive as 0x0001 and 0xFFFF as
    // 0x3FFF, with the minimum first in the block.
    display.maximum = 0xFFFF;
    BYTE block[8] = {};
    BYTE pair[2] = {2, 0};
    EXPECT_EQ(exportOf<decltype(&ExpConvertMaxMinProject2PLC)>("ExpConvertMaxMinProject2PLC")(
                  block, &display, 2, kTimerCounterForm, 0, pair),
              1u);
    EXPECT_EQ(block[0] | block[1] << 8, 0x0001);
    EXPECT_EQ(block[2] | block[3] << 8, 0x3FFF);
    sDISPFORMAT back{};
    // Reading the block back gives the reduced values, not the original ones, since the upper bits
    // were already lost on the way out.
    exportOf<decltype(&ExpConvertMaxMinPLC2Project)>("ExpConvertMaxMinPLC2Project")(block, &back, 2,
                                                                                    kTimerCounterForm, 0, pair);
    const DWORD backMin = back.minimum, backMax = back.maximum;
    EXPECT_EQ(backMin, 1u);
    EXPECT_EQ(backMax, 0x3FFFu);
    BYTE recipe[2] = {};
    // 0x4123 loses its bit 14 and becomes 0x0123. The high byte comes first, unlike in the limits
    // above, where the low byte does.
    EXPECT_EQ(exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC")(
                  recipe, 0x4123, &display, pair, kTimerCounterForm),
              1u);
    EXPECT_EQ(recipe[0], 0x01);
    EXPECT_EQ(recipe[1], 0x23);
    // The way back delivers four bytes, low byte first, so the order changes between the recipe
    // and this buffer.
    BYTE value[4] = {};
    exportOf<decltype(&ExpConvertRecDefPLC2Project)>("ExpConvertRecDefPLC2Project")(recipe, value, &display, pair,
                                                                                  kTimerCounterForm);
    EXPECT_EQ(value[0] | value[1] << 8 | value[2] << 16 | value[3] << 24, 0x0123);
}

// The slave range belongs to the model: model 1 keeps numbers up to 255, while in models 5 and 6
// the limit is 32. Whatever lies beyond becomes 0.
TEST_F(IdecMember, IdecMicroSetupKeepsTheTerminatorAndTheSlaveRange) {
    load(42);
    EXPECT_EQ(typedNode(1, "300"), 0);
    EXPECT_EQ(typedNode(1, "255"), 255);
    EXPECT_EQ(typedNode(5, "33"), 0);
    EXPECT_EQ(typedNode(6, "32"), 32);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The first of the two terminator buttons is chosen in a new setup. Choosing the other one
        // stores 1 in byte 3.
        EXPECT_TRUE(pilot.isChecked(523));
        pilot.check(524, true);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 1);
    std::array<BYTE, 13> record = protocolRecord(setup);
    EXPECT_EQ(record[0], 1);
    // The record is changed by hand and read into the same setup, whose byte 3 is still 1, so the
    // 0 below must come from the record.
    record[0] = 0;
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
        record.data(), &setup, nullptr);
    EXPECT_EQ(setup.bytes[3], 0);
    EXPECT_EQ(plcString(6), "IDEC MICRO/ONC-MicroSmart.");
}

// The offset box uses the same grouped numbering as the text, while the field holds the plain
// offset. Going up from 17 shows 20, because 18 and 19 do not exist.
TEST_F(IdecMember, IdecMicroPageWritesAndReadsGroupedOffsets) {
    load(42);
    ReferencePage page(driver.GetHandle(), address10({kBit, 1, 15, 0, 0}), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(404), "17");
    EXPECT_EQ(page.pilot().text(407), "I17");
    page.spin(0);
    EXPECT_EQ(page.pilot().text(404), "20");
    EXPECT_EQ(page.field->address.common.offset, 16);
    page.enter(404, "18");  // names no bit: the field keeps its offset
    EXPECT_EQ(page.field->address.common.offset, 16);
    EXPECT_EQ(page.pilot().text(404), "20");
    page.enter(404, "37");
    // 37 stands for 3 * 8 + 7 = 31.
    EXPECT_EQ(page.field->address.common.offset, 31);
    EXPECT_EQ(page.pilot().text(407), "I37");
    picture(g_page, "P32MPLC042-FIELDREFPPG.png");
}

// In the numbering of X and Y each group of sixteen begins at a multiple of 20. X21 is one past
// the second group's start, so 16 + 1 = 17; X35 is 16 + 15 = 31, and Y200 is 10 * 16 = 160.
// Numbers such as 16 and 19 fall between the groups. M keeps the written number as its offset, but
// M400 is sent as 20 * 16 = 320.
TEST_F(IdecMember, HitachiIoCountsInGroupsOfSixteen) {
    load(32);
    checkPanelForms(3, {
        {1, "X0.07", kBit, {kBit, 1, 0, 8, 0}, {0, 0, 7}, "X0.07"},
        {1, "X21", kByte, {kByte, 1, 17, 0, 0}, {0, 17, 0}, "X21"},
        {1, "X35", kByte, {kByte, 1, 31, 0, 0}, {0, 31, 0}, "X35"},
        {1, "Y200", kByte, {kByte, 2, 160, 0, 0}, {1, 160, 0}, "Y200"},
        {1, "M400", kByte, {kByte, 3, 400, 0, 0}, {2, 320, 0}, "M400"},
        {2, "M700", kByte, {kByte, 4, 700, 0, 0}, {2, 576, 0}, "M700"},
        {1, "T/C5", kBit, {kByte, 6, 5, 0, 0}, {3, 933, 0}, "T/C5"},
        {1, "T/C100", kWord, {kWord, 7, 100, 0, 0}, {4, 1024, 0}, "T/C100"},
        {1, "T/C150", kWord, {kWord, 7, 150, 0, 0}, {4, 1124, 0}, "T/C150"},
        {1, "T/C250", 9, {9, 8, 250, 0, 0}, {5, 1316, 0}, "T/C250"},
    });
    // A last item past fifteen names no bit.
    checkTexts(3, {
        {1, "X16", kByte, false, {}, nullptr},
        {1, "X19", kByte, false, {}, nullptr},
        {1, "Y20", kByte, false, {}, nullptr},
        {1, "T/C96", kWord, false, {}, nullptr},
    });
    // The first protocol byte names the series: 0 for model 1 and 1 for model 2. A model number
    // outside the list, here 9, is treated like model 2.
    for (const auto& [model, series] : {std::pair{1, 0}, {2, 1}, {9, 1}}) {
        EXPECT_EQ(protocolRecord(setupOf(static_cast<WORD>(model)))[0], series) << model;
    }
    EXPECT_EQ(plcString(2), "Hitachi EM-II-EB.");
}

// The datagrams driven as the image codec drives them: message entries of
// four reference bytes and a count byte inside a global image block.
class HitachiDatagrams : public IdecMember {
protected:
    // Allocates the image in addition to loading the driver. The counters and the message entries
    // start as zero, which is the state of an image without any datagram.
    void SetUp() override {
        load(32);
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
    }
    // The driver holds its list of datagrams between calls. A call with 0 releases that list
    // without moving anything, and it is made before the image is freed and the base class cleans
    // up.
    void TearDown() override {
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        GlobalUnlock(image);
        GlobalFree(image);
        IdecMember::TearDown();
    }
    // Five bytes for each message from byte 100 on: four for the reference and one for the count.
    BYTE* entry(DWORD key) { return bytes + kListAt + 5 * key; }
    // A four-byte reference to a word, with area code 4 and the word number low byte first.
    static std::array<BYTE, 4> word(WORD at) { return {0, 4, static_cast<BYTE>(at), static_cast<BYTE>(at >> 8)}; }
    // Adds the words of one item to the datagram of a message. The size is given in bytes, two to
    // a word, and the driver updates both counters. The answer is 1 when the item has a place and
    // 0 when it was refused.
    DWORD place(WORD at, DWORD valueBytes, DWORD key = 0) {
        auto address = word(at);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, address.data(), entry(key), entry(key) + 4, &messages, &total, key, 0, nullptr);
    }
    // Writes the collected datagrams into the image from a position on and answers with the
    // position after them. If nothing is written, the answer equals the start.
    DWORD write(DWORD position) {
        return exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    // Finds a word in the datagram that a message refers to. The index counts words from 0 and is
    // meaningful only when the answer is true.
    bool locate(DWORD key, WORD at, DWORD& index) {
        auto address = word(at);
        return exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(key), 0, bytes, nullptr,
                                                                                 address.data(), &index) == 1;
    }
    // Reads a written datagram: its second byte holds the number of words, and the words follow
    // from byte 2 on, low byte first.
    std::vector<WORD> wordsAt(DWORD position) {
        std::vector<WORD> words;
        for (int i = 0; i < bytes[position + 1]; ++i)
            words.push_back(static_cast<WORD>(bytes[position + 2 + 2 * i] | bytes[position + 3 + 2 * i] << 8));
        return words;
    }
    // The size goes beyond 32768 bytes, so the tests can place a datagram in the second part of
    // the image, where references are written differently.
    static constexpr DWORD kImageSize = 40000, kListAt = 100;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    WORD messages = 0, total = 0;
};

// Items may come in any order and overlap. Words 10, then 11 and 12, then 5 end up as 5, 10, 11,
// 12, while an item that is already there adds nothing. One byte at word 5 takes the whole word.
// Another message key opens a datagram of its own and raises both counters.
TEST_F(HitachiDatagrams, ItemsShareAscendingWords) {
    EXPECT_EQ(place(10, 2), 1u);
    EXPECT_EQ(place(10, 2), 1u);  // the same item adds nothing
    EXPECT_EQ(place(11, 4), 1u);  // overlaps word 11
    EXPECT_EQ(place(5, 1), 1u);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(place(100, 2, 1), 1u);
    EXPECT_EQ(messages, 2);

    const DWORD end = write(1000);
    // The first datagram has 2 + 2 * 4 = 10 bytes and the second 2 + 2 = 4, so they start at 1000
    // and 1010 and end at 1014.
    EXPECT_EQ(end, 1000u + 2 + 2 * 4 + 2 + 2);
    EXPECT_EQ(bytes[1000], 60);
    EXPECT_EQ(wordsAt(1000), (std::vector<WORD>{5, 10, 11, 12}));
    EXPECT_EQ(bytes[1010], 60);
    EXPECT_EQ(wordsAt(1010), (std::vector<WORD>{100}));
    // The entry references the datagram, its count byte holds the words.
    EXPECT_EQ(entry(0)[0], 1);
    EXPECT_EQ(entry(0)[1], 0x80);
    EXPECT_EQ(entry(0)[2] | entry(0)[3] << 8, 1000);
    EXPECT_EQ(entry(0)[4], 4);
    EXPECT_EQ(entry(1)[4], 1);

    DWORD index = 99;
    EXPECT_TRUE(locate(0, 11, index));
    // Word 11 is the third of 5, 10, 11, 12, so its index is 2.
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(locate(1, 100, index));
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(locate(0, 13, index));
}

// An item over a gap takes only the words the datagram lacks: the words stay
// distinct, so no word is read twice.
TEST_F(HitachiDatagrams, AnItemOverAGapRepeatsNoWord) {
    // Two separate words leave 2 as a gap. The third item covers 1, 2 and 3 and adds just the
    // missing one, giving 2 + 2 * 3 = 8 bytes from 300 on.
    EXPECT_EQ(place(1, 2), 1u);
    EXPECT_EQ(place(3, 2), 1u);
    EXPECT_EQ(place(1, 6), 1u);
    EXPECT_EQ(write(300), 308u);
    EXPECT_EQ(wordsAt(300), (std::vector<WORD>{1, 2, 3}));
}

// The limit counts words after merging. 50 words plus 9 new ones would be 59 and are refused as a
// whole; plus 8 they are 58 and fit. An item of 58 words that are all present is accepted even
// though the datagram is full.
TEST_F(HitachiDatagrams, ADatagramHoldsAtMostFiftyEightWords) {
    EXPECT_EQ(place(0, 2 * 50), 1u);
    EXPECT_EQ(place(60, 2 * 9), 0u);   // 59 words
    EXPECT_EQ(place(50, 2 * 8), 1u);   // 58
    EXPECT_EQ(place(0, 2 * 58), 1u);   // all there
    // A new datagram left empty disappears, and the counters stay.
    EXPECT_EQ(place(0, 2 * 59, 1), 0u);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(total, 1);
    // The refused items have left nothing behind: one datagram with 58 words is written, 2 + 116
    // bytes.
    EXPECT_EQ(write(2000), 2000u + 2 + 2 * 58);
    EXPECT_EQ(entry(1)[1], 0);
}

// References split a position into a part number and a distance: 33000 lies in the second part,
// which starts at 32768, so the entry holds 2 and 232.
TEST_F(HitachiDatagrams, MovesRewriteTheReferencesAndReleaseTheList) {
    ASSERT_EQ(place(7, 2), 1u);
    ASSERT_EQ(write(33000), 33004u);
    EXPECT_EQ(entry(0)[0], 2);
    EXPECT_EQ(entry(0)[2] | entry(0)[3] << 8, 232);
    // The image moves 10 bytes on, its entries with it.
    std::memmove(bytes + 10, bytes, kImageSize - 10);
    // Adds the distance to each reference the driver knows. It has to be called after the bytes
    // were moved, because the driver finds the entries at their new places.
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(10);
    // The entry itself has moved by the same 10 bytes, so it is read from there; the reference
    // becomes 232 + 10 = 242.
    BYTE* moved = entry(0) + 10;
    EXPECT_EQ(moved[0], 2);
    EXPECT_EQ(moved[2] | moved[3] << 8, 242);
    // The list is gone: nothing more is written.
    EXPECT_EQ(write(500), 500u);
    // A new item starts a new list after the old one was released, and it can be written again.
    ASSERT_EQ(place(9, 2), 1u);
    ASSERT_EQ(write(600), 604u);
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    EXPECT_EQ(entry(0)[2] | entry(0)[3] << 8, 600);  // delta 0 only releases
    EXPECT_EQ(write(700), 700u);
}

// One word needs 2 + 2 = 4 bytes. Starting 3 bytes before the end it does not fit: the call
// answers with the unchanged position and leaves the entry without its mark. Starting 4 bytes
// before the end it just fits.
TEST_F(HitachiDatagrams, ImagesAreReadWithinTheirBlock) {
    ASSERT_EQ(place(7, 2), 1u);
    // A datagram that would pass the block's end is not written.
    EXPECT_EQ(write(kImageSize - 3), kImageSize - 3);
    EXPECT_EQ(entry(0)[1], 0);
    // The datagram was not lost by the failed attempt, so it can still be written here without
    // being placed again.
    EXPECT_EQ(write(kImageSize - 4), kImageSize);
    DWORD index = 0;
    // The intact datagram is found first. Without this the refusals below would prove nothing.
    EXPECT_TRUE(locate(0, 7, index));
    // A count that runs past the block, a reference to nothing, a foreign mark.
    bytes[kImageSize - 3] = 2;
    EXPECT_FALSE(locate(0, 7, index));
    // Puts the right count back, so the next refusal is caused by the empty reference and not by
    // the count.
    bytes[kImageSize - 3] = 1;
    entry(0)[0] = 0;
    entry(0)[2] = entry(0)[3] = 0;
    EXPECT_FALSE(locate(0, 7, index));
    entry(0)[0] = 1;
    entry(0)[1] = 0x81;
    EXPECT_FALSE(locate(0, 7, index));
}
