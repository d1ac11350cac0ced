// The Allen-Bradley family through the driver manager: identity of the four
// members, file addresses as text, the file ranges of each model and the
// table differences between the members.
#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// These values are the format word at bytes 1 and 2 of an address. Formats 2 and 9 have no name
// here and stand as plain numbers in the tables.
enum Format : WORD { kBit = 1, kWordBin = 4, kDwordBin = 6, kAscii = 8, kFloatIeee = 10, kAsciiInverted = 11 };
// Only kOutput has a value of its own and the rest count up from it, so kTimer is 5 and kInteger
// is 8. Inserting a name in the middle would shift every later type. The Float file (9) and the
// Long file (16) appear in the tables as plain numbers.
enum FileType : WORD { kOutput = 1, kInput, kStatus, kBitFile, kTimer, kCounter, kControl, kInteger };
constexpr WORD kNumeric = 0, kMessage = 1, kHorzBar = 3, kOrdinaryField = 2;

// The file member: node 0, format 1, file type 3, pass-through 5, file number
// 6, element 8, sub-element 10, bit 12, byte select 14.
struct FileAddress { WORD type; WORD file; WORD element; WORD sub; WORD bit; };

// Reads a word stored low byte first: 0x2C followed by 0x01 gives 0x012C, or 300. It goes byte by
// byte because the words at 1 and 3 start on odd offsets.
WORD wordAt(const uPLCADR& a, std::size_t at) { return static_cast<WORD>(a.bytes[at] | a.bytes[at + 1] << 8); }
// Takes the five words that locate an item. The format, the pass-through word and the byte select
// at 14 are left out, so a test that cares about those has to compare them itself.
FileAddress fieldsOf(const uPLCADR& a) { return {wordAt(a, 3), wordAt(a, 6), wordAt(a, 8), wordAt(a, 10), wordAt(a, 12)}; }

// Builds an address from zeroed bytes, so the node, the pass-through word and the byte select are
// 0 unless the caller sets them afterwards, as the byte select tests do through bytes[14]. Without
// a second argument the address is N7:0.
uPLCADR addressOf(WORD format, FileAddress f = {kInteger, 7, 0, 0, 0}) {
    uPLCADR a{};
    const auto put = [&](std::size_t at, WORD v) { a.bytes[at] = static_cast<BYTE>(v); a.bytes[at + 1] = static_cast<BYTE>(v >> 8); };
    put(1, format);
    put(3, f.type);
    put(6, f.file);
    put(8, f.element);
    put(10, f.sub);
    put(12, f.bit);
    return a;
}

// Renders a setup dialog for a person to look at and checks its layout; the
// framework folds the node list away below the model list while one
// controller is set up, so controls below the fold are no fault.
void picture(win32::DialogPilot& pilot, const char* name) {
    // The picture is written before the layout is judged, and neither check stops the function, so
    // a dialog with a bad layout still leaves its picture behind.
    EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / name).string()));
    auto problems = win32::findLayoutProblems(pilot.dialog());
    std::erase_if(problems, [](const std::string& p) { return p.find("lies outside the dialog") != std::string::npos; });
    // The message part of the check runs only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
}

// Everything but the model stays zero, including the node and the member's own bytes from 3 on.
// Tests rely on this when they expect a zero port or time-out to be replaced by a default.
uPLCSETUP setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

// Base of the tests below. A test first picks a member with load(); driver and exportOf then speak
// to that member. The helpers build a new setup from the model on each call, so nothing the driver
// writes into a setup carries over to the next case.
class AbMember : public plctest::MemberFixture {
protected:
    // The address comes by value, so the caller's copy cannot change while it is being rendered.
    // The buffer starts zeroed and the returned string ends at the first zero byte.
    std::string write(uPLCADR address, WORD model) {
        uPLCSETUP setup = setupOf(model);
        char out[256] = {};
        driver.GetLogicalAddress(out, &setup, &address);
        return out;
    }
    // The address comes by reference because the tests look at it after both outcomes: at the
    // stored fields on success and at the unchanged bytes on rejection. The cast is there only
    // because the driver's parameter is not const.
    bool read(const char* input, uPLCADR& address, WORD model) {
        uPLCSETUP setup = setupOf(model);
        return driver.SetLogicalTag(const_cast<char*>(input), &setup, &address) != FALSE;
    }
    // Asks whether a field of this display type may write to the address. The field kind is fixed
    // to the ordinary one, so only the model, the display type and the address vary.
    BOOL readWrite(WORD model, WORD displayType, uPLCADR address) {
        uPLCSETUP setup = setupOf(model);
        return exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported")(&setup, displayType, &address,
                                                                                      kOrdinaryField);
    }
};

// The rows hang together: the first string repeats the type twice and ends in the version byte in
// decimal. For DF1 that is 29.29.71, with type 29 and version 0x47, which is 71. A change to one
// of them has to be made in the other as well.
TEST_F(AbMember, MembersIdentifyThemselvesAndCarryTheirPanelDriver) {
    const struct {
        unsigned short dll;
        BYTE type;
        const char* strings[5];
        BYTE interfaceByte;
        BYTE blocks;
        BYTE version;
        const char* header;
    } members[] = {
        {10, 29, {"29.29.71", "A-B DF1     ", "5.14", "2", "5.01"}, 0xC0, 3, 0x47, "A-B DF1 V4.07"},
        {15, 28, {"28.28.66", "A-B DH-485  ", "5.06", "2", "5.01"}, 0xC0, 3, 0x42, "A-B DH485 V4.02"},
        {168, 186, {"186.186.72", "A-B ENET    ", "5.05", "2", "5.01"}, 0x88, 2, 0x48, "A-B ENET v4.08"},
        {94, 112, {"112.112.65", "A-B DeviceNet  ", "5.04", "2", "5.01"}, 0x90, 2, 0x41, "A-B DeviceNet V4.01"},
    };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(driver.GetPlcType(), m.type);
        // String ids start at 1 and the array at 0, hence the shift by one.
        for (UINT id = 1; id <= 5; ++id) EXPECT_EQ(text(id), m.strings[id - 1]) << m.dll << " string " << id;
        sSPROTINFO header{};
        // The size is counted in blocks of 16384 bytes, so the 3 blocks of DF1 are 49152 bytes.
        // The same block count is expected again in byte 16 of the data.
        EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), m.blocks * 16384u);
        char* data = nullptr;
        // These two checks stop the test, because the lines after them read through data.
        ASSERT_GT(driver.GetQuenBinaryResource(&data, &header), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(static_cast<BYTE>(data[15]), m.interfaceByte);
        EXPECT_EQ(static_cast<BYTE>(data[16]), m.blocks);
        EXPECT_EQ(header.protocol, m.type);
        EXPECT_EQ(header.version, m.version);
        EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), m.header);
        // Released at the end of each pass, before load() brings in the next member. Nothing may
        // read data after this.
        driver.FreeQuenBinaryResource();
    }
}

TEST_F(AbMember, ControllerStringNamesTheMemberAndTheModel) {
    // The DF1 rows expect 0 as the result although the text is written. The other two members
    // return the length with its closing zero, which is what sizeof of a literal counts: 22 for
    // the DeviceNet row with its 21 characters.
    const struct { unsigned short dll; WORD model; const char* written; DWORD result; } cases[] = {
        {10, 5, "A-B DF1-SLC500.", 0},
        {10, 9, "A-B DF1-Ultra5000", 0},
        {168, 9, "A-B ENET-1761-NET-ENI", sizeof "A-B ENET-1761-NET-ENI"},
        {168, 0, "A-B ENET-Modular I/O SLC.", sizeof "A-B ENET-Modular I/O SLC."},  // the default model
        {94, 5, "A-B DeviceNet-SLC500.", sizeof "A-B DeviceNet-SLC500."},
    };
    for (const auto& c : cases) {
        load(c.dll);
        auto project = std::make_unique<sPROJECT>();
        // The model is copied as raw bytes because it starts at offset 1 of the setup, which is
        // not aligned for a word.
        std::memcpy(project->targetSetup.plcSetup + 1, &c.model, sizeof c.model);  // the setup's model word
        char written[64] = {};
        EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written,
                                                                                                       project.get()),
                  c.result)
            << c.written;
        EXPECT_STREQ(written, c.written);
    }
}

TEST_F(AbMember, AddressTextsReadIntoTheFileMemberAndWriteBack) {
    load(10);
    // A bit number past 15 carries on into the next word. N7:0\17 is 16 + 1, so element 1, bit 1;
    // in T4:0.PRE\17 the carry goes from sub-element 1 to 2, which writes back as ACC. On model 2
    // the I/O elements are octal, so I1:10 is stored as 8 and I1:17 as 15. A missing file number
    // takes the default file, a minus sign is dropped, and a bit given to a word format is
    // ignored, as in C5:1.ACC\3.
    const struct { const char* input; WORD model; WORD format; FileAddress stored; const char* written; } cases[] = {
        {"N7:0", 5, kWordBin, {kInteger, 7, 0, 0, 0}, "N7:0"},
        {" n7 : 5 ", 5, kWordBin, {kInteger, 7, 5, 0, 0}, "N7:5"},
        {"N:5", 5, kWordBin, {kInteger, 7, 5, 0, 0}, "N7:5"},
        {"N7:-5", 5, kWordBin, {kInteger, 7, 5, 0, 0}, "N7:5"},
        {"N7:0\\17", 5, kBit, {kInteger, 7, 1, 0, 1}, "N7:1\\1"},
        {"T4:2.PRE", 5, kWordBin, {kTimer, 4, 2, 1, 0}, "T4:2.PRE"},
        {"T4:2\\DN", 5, kBit, {kTimer, 4, 2, 0, 13}, "T4:2.0\\DN"},
        {"T4:0.PRE\\17", 5, kBit, {kTimer, 4, 0, 2, 1}, "T4:0.ACC\\1"},
        {"C5:1.ACC\\3", 5, kWordBin, {kCounter, 5, 1, 2, 0}, "C5:1.ACC"},
        {"R6:3.LEN", 5, kWordBin, {kControl, 6, 3, 1, 0}, "R6:3.LEN"},
        {"R6:3\\FD", 5, kBit, {kControl, 6, 3, 0, 8}, "R6:3.0\\FD"},
        {"B3:0", 5, kBit, {kBitFile, 3, 0, 0, 0}, "B3:0\\0"},
        {"B9:0", 5, kWordBin, {kBitFile, 9, 0, 0, 0}, "B9:0"},
        {"I1:10", 2, kWordBin, {kInput, 1, 8, 0, 0}, "I1:10"},
        {"I1:17\\7", 2, kBit, {kInput, 1, 15, 0, 7}, "I1:17\\7"},
        {"B9:0", 2, kWordBin, {kBitFile, 9, 0, 0, 0}, "B9:0"},
        {"L9:0", 8, kDwordBin, {16, 9, 0, 0, 0}, "L9:0"},
        {"F8:3", 5, kFloatIeee, {9, 8, 3, 0, 0}, "F8:3"},
        {"O0:1", 6, kWordBin, {kOutput, 0, 1, 0, 0}, "O0:1"},
    };
    for (const auto& c : cases) {
        // The address starts as S2:0, a type and a file that no row expects, so a type or file the
        // driver failed to store would show up.
        uPLCADR address = addressOf(c.format, {kStatus, 2, 0, 0, 0});
        // A rejected text ends the test here, since the fields compared below would mean nothing.
        ASSERT_TRUE(read(c.input, address, c.model)) << c.input;
        const FileAddress got = fieldsOf(address);
        EXPECT_EQ(got.type, c.stored.type) << c.input;
        EXPECT_EQ(got.file, c.stored.file) << c.input;
        EXPECT_EQ(got.element, c.stored.element) << c.input;
        EXPECT_EQ(got.sub, c.stored.sub) << c.input;
        EXPECT_EQ(got.bit, c.stored.bit) << c.input;
        EXPECT_EQ(wordAt(address, 1), c.format) << c.input << ": the format stays";
        // The written form is the normal one and may differ from the input: spaces and small
        // letters go, a default file number is added, and a bit address shows the sub-element and
        // bit it really means.
        EXPECT_EQ(write(address, c.model), c.written) << c.input;
    }
}

TEST_F(AbMember, AddressTextsOutsideTheRangesAreRejectedWhole) {
    load(10);
    // Besides the range cases the table holds malformed texts: no element at all (N7), a character
    // left over after the number (N7:0X), a letter that is no file type (Q7:0), an empty text and
    // a sub-element a timer lacks (T4:2.7).
    const struct { const char* input; WORD model; } cases[] = {
        {"B5:0", 5},     // between the default file and the user files
        {"B5:0", 2},
        {"I1:8", 2},     // no octal digit
        {"N7:1000", 5},  // beyond the highest element
        {"O0:0", 6},     // modular I/O starts at element 1
        {"N7", 5}, {"N7:0X", 5}, {"Q7:0", 5}, {"", 5}, {"T4:2.7", 5}, {"N300:0", 5},
        {"N7:0", 0},     // no model
        {"STR 9:0", 5},  // the String file is chosen on the page only
        {"F8:0", 7},     // no Float file on the MicroLogix 1000
        {"N8:0", 7},     // one integer file on the MicroLogix 1000
    };
    for (const auto& c : cases) {
        // Starts from S2:4 bit 3, so type, file, element and bit are all nonzero and a partly
        // stored text cannot pass unnoticed.
        uPLCADR address = addressOf(kBit, {kStatus, 2, 4, 0, 3});
        const uPLCADR before = address;
        EXPECT_FALSE(read(c.input, address, c.model)) << c.input << " on model " << c.model;
        // Compares the whole structure, so the format and the bytes fieldsOf leaves out must be
        // unchanged too.
        EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input;
    }
}

TEST_F(AbMember, MembersDifferInTheirTables) {
    // DF1: Ultra 5000 I/O in octal, on Ethernet model 9 is an SLC behind an interface in decimal.
    const struct { unsigned short dll; const char* input; WORD model; bool accepted; WORD element; } cases[] = {
        {10, "I1:10", 2, true, 8},
        {168, "I1:10", 2, true, 10},
        {168, "I1:8", 2, true, 8},
        {10, "T10:0", 5, true, 0},
        {168, "T4:0", 5, true, 0},   // the default file
        {168, "T5:0", 5, false, 0},  // Ethernet timers of the SLC models start at file 10
        {168, "L3:0", 8, true, 0},
        {10, "L3:0", 8, false, 0},
        {10, "O0:0", 9, false, 0},   // the Ultra 5000 has no I/O files
        {168, "O0:0", 9, true, 0},
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCADR address = addressOf(kWordBin);
        EXPECT_EQ(read(c.input, address, c.model), c.accepted) << c.dll << " " << c.input;
        // A rejected text stores nothing, so the element is worth comparing only after a success.
        if (c.accepted) {
            EXPECT_EQ(fieldsOf(address).element, c.element) << c.dll << " " << c.input;
        }
    }
}

TEST_F(AbMember, DiscOutIsWritableOnlyWhereTheMemberAllowsIt) {
    const struct { unsigned short dll; BOOL output; } members[] = {{10, FALSE}, {94, TRUE}, {15, TRUE}, {168, FALSE}};
    for (const auto& m : members) {
        load(m.dll);
        // Numeric and message fields must agree. Only the answer for the output file depends on
        // the member: input files can never be written and integer files always can, which shows
        // that a refusal comes from the file and not from the display type.
        for (const WORD type : {kNumeric, kMessage}) {
            EXPECT_EQ(readWrite(5, type, addressOf(kWordBin, {kOutput, 0, 0, 0, 0})), m.output) << m.dll;
            EXPECT_FALSE(readWrite(5, type, addressOf(kWordBin, {kInput, 1, 0, 0, 0}))) << m.dll;
            EXPECT_TRUE(readWrite(5, type, addressOf(kWordBin, {kInteger, 7, 0, 0, 0}))) << m.dll;
        }
        // A bar is refused even on N7, where the other two types may write, so here the display
        // type decides.
        EXPECT_FALSE(readWrite(5, kHorzBar, addressOf(kWordBin, {kInteger, 7, 0, 0, 0}))) << m.dll;
    }
}

TEST_F(AbMember, AddressesMapIntoThePanelRecordAndBack) {
    // Record: node, model group, pass-through byte, panel code, file, element,
    // byte inside the element structure, format; the bit inside that byte beside it.
    const struct {
        unsigned short dll;
        WORD model;
        WORD format;
        FileAddress address;
        BYTE byteSelect;
        std::array<int, 9> record;  // bytes 1 to 9
        BYTE bit;
    } cases[] = {
        {10, 5, kWordBin, {kInteger, 7, 0, 0, 0}, 0, {2, 0, 0x89, 7, 0, 0, 0, 0, 4}, 0},
        {10, 2, kWordBin, {kInteger, 7, 0, 0, 0}, 0, {1, 0, 7, 7, 0, 0, 0, 0, 4}, 0},
        {10, 9, kWordBin, {kInteger, 9, 300, 0, 0}, 0, {4, 0, 142, 9, 0, 0x2C, 1, 0, 4}, 0},
        {10, 5, kBit, {kTimer, 4, 2, 0, 13}, 0, {2, 0, 134, 4, 0, 2, 0, 1, 1}, 5},
        {10, 5, kWordBin, {kCounter, 5, 1, 2, 0}, 0, {2, 0, 135, 5, 0, 1, 0, 4, 4}, 0},
        {10, 8, 2 /* BYTE(Bin) */, {16, 9, 3, 0, 0}, 3, {3, 0, 145, 9, 0, 3, 0, 3, 2}, 0},
        {168, 5, kWordBin, {kInteger, 7, 0, 0, 0}, 0, {2, 0, 0x89, 7, 0, 0, 0, 0, 0xEE}, 0},  // format byte untouched
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.format, c.address);
        address.bytes[14] = c.byteSelect;
        std::array<BYTE, 10> panel;
        // The filler makes a byte the driver does not write visible. The Ethernet row depends on
        // it: its expected format byte is this 0xEE.
        panel.fill(0xEE);
        // Starts as 0xFF so that value items must really have their bit set to 0, not merely left
        // alone.
        BYTE bit = 0xFF;
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel.data(), &address,
                                                                                               &setup, &bit, 0, 0),
                  1u);
        // Starts at 1, so the node in byte 0 is not compared; record[0] therefore stands for byte
        // 1.
        for (std::size_t i = 1; i < panel.size(); ++i)
            EXPECT_EQ(int{panel[i]}, c.record[i - 1]) << c.dll << " model " << c.model << " byte " << i;
        EXPECT_EQ(bit, c.bit);

        // Back again: the data form names a bit item (class 0) with its bit, or a value item.
        BYTE form[2] = {static_cast<BYTE>(c.format == kBit ? 0 : 2), bit};
        // The way back starts from another file but with the right format already in place, since
        // the Ethernet record carries none. The format is not compared afterwards.
        uPLCADR back = addressOf(c.format, {kStatus, 2, 0, 0, 0});
        ASSERT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, panel.data(),
                                                                                               &setup, form, 0, 0),
                  1u);
        const FileAddress got = fieldsOf(back), want = c.address;
        EXPECT_EQ(got.type, want.type) << c.dll;
        EXPECT_EQ(got.file, want.file) << c.dll;
        EXPECT_EQ(got.element, want.element) << c.dll;
        EXPECT_EQ(got.sub, want.sub) << c.dll;
        EXPECT_EQ(got.bit, want.bit) << c.dll;
        // This byte started as 0 in the fresh address, so the 3 of the long row can only come out
        // of byte 8 of the record.
        EXPECT_EQ(back.bytes[14], c.byteSelect) << c.dll;
    }
}

TEST_F(AbMember, InvertedTextIsTextWhereTheMemberHasItAndReadsApart) {
    const struct { unsigned short dll; BOOL inverted; } members[] = {{10, TRUE}, {15, TRUE}, {168, FALSE}};
    for (const auto& m : members) {
        load(m.dll);
        // Looked up again in each pass, because a pointer to an export belongs to the member that
        // was loaded when it was fetched.
        const auto isAscii = exportOf<decltype(&ExpIsASCIIDataFormat)>("ExpIsASCIIDataFormat");
        uPLCADR ascii = addressOf(kAscii), inverted = addressOf(kAsciiInverted), word = addressOf(kWordBin);
        EXPECT_TRUE(isAscii(&ascii));
        EXPECT_EQ(isAscii(&inverted), m.inverted) << m.dll;
        EXPECT_FALSE(isAscii(&word));

        const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
        // Two records of file N7 that differ in element (0 and 9) and format. They still count as
        // compatible, so neither a different element nor plain text keeps areas apart; the
        // inverted format does, but only in the members that have it.
        BYTE a[10] = {1, 2, 0, 0x89, 7, 0, 0, 0, 0, kWordBin}, b[10] = {1, 2, 0, 0x89, 7, 0, 9, 0, 0, kAscii};
        EXPECT_EQ(compatible(a, b), 1u);
        b[9] = kAsciiInverted;
        EXPECT_EQ(compatible(a, b), m.inverted ? 0u : 1u) << m.dll;
        // The format goes back to the plain word first, so that the file number is the only
        // difference left that can explain the refusal.
        b[9] = kWordBin;
        b[4] = 9;  // another file
        EXPECT_EQ(compatible(a, b), 0u);
    }
}

TEST_F(AbMember, NewSetupsTakeTheMemberDefaults) {
    // Entry i of the array is setup byte 3 + i. The Ethernet row therefore has the time-out in
    // byte 8, in steps of 100 ms (10 is 1000 ms), and the port in bytes 9 and 10, low byte first:
    // 0x12, 0xAF is 0xAF12, or 44818.
    const struct { unsigned short dll; WORD model; WORD node; std::array<int, 9> bytes; /* 3 to 11 */ } members[] = {
        {10, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {15, 5, 1, {2, 2, 0, 0, 0, 0, 0, 0, 0}},
        {168, 6, 0, {0, 0, 0, 0, 0, 10, 0x12, 0xAF, 0}},  // port 44818, time-out 1000 ms
        {94, 6, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& m : members) {
        load(m.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        EXPECT_EQ(WORD{setup.common.model}, m.model) << m.dll;
        EXPECT_EQ(WORD{setup.common.nodeId}, m.node) << m.dll;
        EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet) << m.dll;
        // The parts add up to 87: 7 in the low bits, 1 from bit 4 and 2 from bit 5.
        EXPECT_EQ(setup.common.serial, 7 | 1 << 4 | 2 << 5) << m.dll << ": 19200 baud, 8 data bits, even, 1 stop bit";
        for (std::size_t i = 0; i < m.bytes.size(); ++i) EXPECT_EQ(int{setup.bytes[3 + i]}, m.bytes[i]) << m.dll << " byte " << 3 + i;
    }
}

// The reserved blocks lie in N7 from element 100 (the MicroLogix 1000 and
// 1500 from element 0); a start moved past the last one that fits the file
// wraps to its first element, and one moved below it to that last start.
TEST_F(AbMember, ReservedBlocksStartAtElement100OfN7) {
    // Byte offsets of two address records inside the target setup. They must follow the layout of
    // sTARGSETUP; nothing here would notice a shift except the failing comparisons.
    constexpr std::size_t kKeyRecord = 83, kPanelRecord = 116;
    // Copies the record out instead of pointing at it, as it may start at an odd offset such as
    // 83. The result is a snapshot and has to be fetched again after each change.
    const auto record = [](sTARGSETUP& target, std::size_t at) {
        uPLCADR a;
        std::memcpy(&a, reinterpret_cast<BYTE*>(&target) + at, sizeof a);
        return a;
    };
    for (const unsigned short dll : {10, 15, 168, 94}) {
        load(dll);
        // The first pair names its type and the others take it from there; a list of bare braces
        // would have no type to loop over. The second number is the expected first element.
        for (const auto& [model, first] : {std::pair<WORD, WORD>{5, 100}, {7, 0}, {8, 0}, {2, 100}}) {
            auto target = std::make_unique<sTARGSETUP>();
            uPLCSETUP setup{};
            ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
            // The model must be set between the two calls. Request 0 fills in the member's own
            // default model and would overwrite an earlier value, and request 7 lays out the areas
            // for the model it finds.
            setup.common.model = model;
            // With the model's group sizes (request 7), keys first.
            ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
            const uPLCADR keys = record(*target, kKeyRecord);
            EXPECT_EQ(fieldsOf(keys).type, kInteger) << dll << " model " << model;
            EXPECT_EQ(fieldsOf(keys).file, 7) << dll << " model " << model;
            EXPECT_EQ(fieldsOf(keys).element, first) << dll << " model " << model;
            EXPECT_EQ(fieldsOf(record(*target, kPanelRecord)).element, first + 4) << "eight key bytes are four words";
        }
    }
    load(10);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    setup.common.model = 5;
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
    const auto layout = exportOf<decltype(&ExpSetModelUpdateAreas)>("ExpSetModelUpdateAreas");
    // Points into the target itself, so each call below moves the real record and starts from
    // where the one before left it. The calls cannot be reordered.
    auto* keys = reinterpret_cast<uPLCADR*>(reinterpret_cast<BYTE*>(target.get()) + kKeyRecord);
    // Puts the start at element 0, the lowest one in the file, although this model's default is
    // 100. The next step down then has to wrap.
    keys->bytes[8] = keys->bytes[9] = 0;
    // In these calls 0x01 moves the start down, 0x00 moves it up and 0x02 leaves a start that fits
    // where it is. The result is the element of the new start.
    const DWORD last = layout(keys, target.get(), &setup, 0x01);  // one below element 0
    // The exact last start depends on how much room the blocks take, so only a lower limit is
    // checked; the calls below then use the returned value.
    EXPECT_GT(last, 900u);
    EXPECT_EQ(fieldsOf(record(*target, kKeyRecord)).element, last);
    EXPECT_EQ(layout(keys, target.get(), &setup, 0x02), last) << "the last start that fits stays";
    EXPECT_EQ(layout(keys, target.get(), &setup, 0x00), 0u) << "one further wraps to the first element";
}

TEST_F(AbMember, SetupDialogsReplaceValuesOutOfRange) {
    auto target = std::make_unique<sTARGSETUP>();
    // Opens one setup dialog, runs the script in it and closes it with OK, so the values are
    // checked and taken over into setup. The caller reads setup only after this returns. The name
    // picture_ keeps the function picture() reachable inside.
    const auto run = [&](uPLCSETUP& setup, const char* caption, const char* picture_,
                         const std::function<void(win32::DialogPilot&)>& script) {
        // Has to be registered before DoPlc, which does not return until the dialog is closed; the
        // script runs while the dialog is open. That is also why it may capture locals by
        // reference.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), caption);
            picture(pilot, picture_);
            script(pilot);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0)) << caption;
    };

    load(10);
    // Both models start with the same invalid checksum byte 5 but fall back differently: model 8
    // shows CRC and stores 1, model 2 shows BCC and stores 0.
    for (const auto& c : {std::pair<WORD, const char*>{8, "CRC"}, {2, "BCC"}}) {
        uPLCSETUP setup = setupOf(c.first);
        setup.bytes[3] = 5;
        run(setup, "Allen-Bradley - PLC Setup", "P32MPLC010-500.png", [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.text(542), c.second) << "checksum byte 5 on model " << c.first;
            pilot.setText(517, "300");
        });
        EXPECT_EQ(WORD{setup.common.nodeId}, 0) << "node 300 becomes 0";
        EXPECT_EQ(setup.bytes[3], c.first == 8 ? 1 : 0);
    }

    load(15);
    uPLCSETUP dh485 = setupOf(5);
    dh485.common.nodeId = 5;
    run(dh485, "Allen-Bradley - PLC Setup", "P32MPLC015-500.png", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(518).size(), 3u) << "models 5, 6 and 8";
        // Two different limits apply to the same input: 40 ends as 31 in byte 3 and as 32 in byte
        // 4.
        pilot.setText(534, "40");
        pilot.setText(536, "40");
        pilot.setText(517, "5");
    });
    EXPECT_EQ(dh485.bytes[3], 31);
    EXPECT_EQ(dh485.bytes[4], 32);
    // Uses the same setup again, so the dialog opens with the 31 and 32 stored by the first run
    // and the script has to replace both.
    run(dh485, "Allen-Bradley - PLC Setup", "P32MPLC015-500.png", [](win32::DialogPilot& pilot) {
        pilot.setText(534, "2");
        pilot.setText(536, "2");
        pilot.setText(517, "5");
    });
    // Traced: node 5 is first cut to the highest node 2, which is also the panel's own, so it
    // moves on to 1.
    EXPECT_EQ(WORD{dh485.common.nodeId}, 1) << "limited to the highest node, then moved off the panel's";

    load(168);
    uPLCSETUP ethernet = setupOf(6);
    run(ethernet, "Allen-Bradley - PLC Setup", "P32MPLC168-500.png", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(545), "44818") << "a port of 0 shows as the default";
        EXPECT_EQ(pilot.items(518).size(), 3u) << "models 2, 6 and 9";
        pilot.setText(546, "150");
        // A port of 0 is treated in two ways: one stored in the setup is shown as 44818, while one
        // typed into the edit is raised to 1, the lowest port allowed.
        pilot.setText(545, "0");
        pilot.setText(550, "300");
        pilot.setText(553, "7");
    });
    // Stored in steps of 100 ms, so 3 stands for 300 ms.
    EXPECT_EQ(ethernet.bytes[8], 3) << "150 ms becomes 300 ms";
    EXPECT_EQ(ethernet.bytes[9] | ethernet.bytes[10] << 8, 1) << "port 0 becomes 1";
    // The four IP edits fill bytes 4 to 7; 550 is the first of them and 553 the last. A wrong byte
    // is replaced alone, and the 7 typed into the last one is kept.
    EXPECT_EQ(ethernet.bytes[4], 0) << "an IP byte above 255 becomes 0";
    EXPECT_EQ(ethernet.bytes[7], 7);
    EXPECT_EQ(ethernet.bytes[3], 1) << "no checksum control: checksum type 1";

    load(94);
    uPLCSETUP deviceNet = setupOf(6);
    run(deviceNet, "Allen-Bradley DeviceNet- PLC Setup", "P32MPLC094-500.png", [](win32::DialogPilot& pilot) {
        pilot.setText(534, "99");
    });
    // The node is cut to 63, the highest address a DeviceNet network has.
    EXPECT_EQ(deviceNet.bytes[3], 63);
}

TEST_F(AbMember, ProtocolParametersCarryEachMembersSetup) {
    // The export is looked up on each call and not once, so the same lambda serves every member
    // loaded later in the test.
    const auto toPlc = [&](uPLCSETUP& setup, BYTE* record) {
        return exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record, &setup, nullptr);
    };
    const auto toProject = [&](BYTE* record, uPLCSETUP& setup) {
        return exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
            record, &setup, nullptr);
    };
    load(10);
    uPLCSETUP df1 = setupOf(7);
    df1.bytes[3] = 9;
    df1.common.nodeId = 4;
    df1.common.flags = kPlcSetupNodeIdSet;
    BYTE record[13] = {};
    ASSERT_EQ(toPlc(df1, record), 1u);
    // Bytes 10 and 11 are the model and the node. The out-of-range 9 from setup byte 3 must not
    // reach the record, and no 9 appears in it.
    EXPECT_EQ(std::vector<int>(record, record + 13), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 4, 0x80}));

    load(15);
    uPLCSETUP dh485 = setupOf(6);
    dh485.bytes[3] = 3;
    dh485.bytes[4] = 9;
    // The record is reused without being cleared, so only the bytes this member is expected to
    // write are compared.
    ASSERT_EQ(toPlc(dh485, record), 1u);
    EXPECT_EQ(std::vector<int>(record, record + 3), (std::vector<int>{1, 3, 9}));

    load(168);
    uPLCSETUP ethernet = setupOf(9);
    const BYTE ip[4] = {192, 168, 0, 10};
    std::memcpy(ethernet.bytes + 4, ip, 4);
    ASSERT_EQ(toPlc(ethernet, record), 1u);
    // Byte 0 is followed by the four IP bytes, the port with its low byte first, the time-out in
    // steps of 100 ms and, in byte 10, the model.
    EXPECT_EQ(std::vector<int>(record, record + 11), (std::vector<int>{0, 192, 168, 0, 10, 0x12, 0xAF, 10, 0, 0, 9}))
        << "port 0 and time-out 0 go as their defaults";
    // Clears the port in the record, to show that the default is filled in on the way back as well
    // and not only on the way out.
    record[5] = record[6] = 0;
    uPLCSETUP back{};
    ASSERT_EQ(toProject(record, back), 1u);
    EXPECT_EQ(back.bytes[9] | back.bytes[10] << 8, 44818);
    EXPECT_EQ(WORD{back.common.model}, 9);
    EXPECT_EQ(std::memcmp(back.bytes + 4, ip, 4), 0);
    char text[32] = {};
    exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&back, text);
    // Each number is padded with spaces to three places, so the text is always 15 characters long
    // and lines up in a list.
    EXPECT_STREQ(text, "192.168.  0. 10");
}

TEST_F(AbMember, EthernetSlaveListRefusesASecondSlaveAtOneIpAddress) {
    load(168);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Collects the message boxes shown while it lives, so the refusal can be checked after the
    // dialog has closed.
    win32::MessageBoxSink boxes;
    // Enters the same IP address each time it runs; using it twice is what provokes the refusal.
    const auto addSlave = [](win32::DialogPilot& pilot) {
        pilot.setText(550, "10");
        pilot.setText(551, "0");
        pilot.setText(552, "0");
        pilot.setText(553, "5");
        pilot.press(IDOK);
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // Registered inside the outer script, right before the button that opens the inner dialog.
        // A script serves one dialog only, so the second press needs its own registration.
        win32::scriptNextDialog(addSlave);
        pilot.press(539);
        win32::scriptNextDialog(addSlave);
        pilot.press(539);
        ASSERT_EQ(pilot.items(528).size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the row: the padded IP address up to the tab. The rest of the row is left
        // open.
        EXPECT_EQ(pilot.items(528)[0].rfind(" 10.  0.  0.  5\t", 0), 0u) << pilot.items(528)[0];
        pilot.press(IDCANCEL);
    });
    // The outer dialog is left with Cancel, so its result is not checked.
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    // Exactly one box: the first slave went in without a word and the second was refused. The
    // check stops the test because the next line reads entry 0.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Entry not accepted. An IP address already exists", 0), 0u);
}

TEST_F(AbMember, ANewFieldIsTheFirstIntegerWord) {
    load(10);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(5);
    auto field = std::make_unique<tagFIELDREC>();
    // The last argument selects what is set up: 4 fills the address of a new field, while 0 fills
    // a whole setup and 7 lays out the reserved areas. The model is already in setup, since this
    // request is made without a request 0 before it.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, field.get(), 4));
    EXPECT_EQ(write(field->address, 5), "N7:0");
    EXPECT_EQ(wordAt(field->address, 1), kWordBin);
}

TEST_F(AbMember, OptimisedReadsFollowTheFileTypesAndModels) {
    // Asks whether a value field of class 2 and width 4 at this address may join an optimised
    // read. The byte count the export also hands out is not checked.
    const auto supported = [&](WORD model, WORD format, FileAddress at) {
        uPLCSETUP setup = setupOf(model);
        auto field = std::make_unique<tagFIELDREC>();
        field->fieldClass = 2;
        field->width = 4;
        field->address = addressOf(format, at);
        BYTE count = 0;
        return exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported")(&setup, field.get(), &count);
    };
    // Tells how many bytes one optimised read may span at this address, always for the plain word
    // format.
    const auto span = [&](WORD model, FileAddress at) {
        uPLCSETUP setup = setupOf(model);
        uPLCADR address = addressOf(kWordBin, at);
        return exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &address);
    };
    const FileAddress n7{kInteger, 7, 0, 0, 0}, t4{kTimer, 4, 0, 0, 0}, i1{kInput, 1, 0, 0, 0}, f8{9, 8, 0, 0, 0};
    // Neighbouring rows change one thing at a time. Timers are offered on model 5 but not on model
    // 8, format 9 on model 2 works on Ethernet but not on DF1, and inverted text works on model 5
    // but not on model 2.
    const struct { unsigned short dll; WORD model; WORD format; FileAddress at; DWORD offered; } cases[] = {
        {10, 5, kWordBin, n7, 1}, {10, 5, kWordBin, i1, 0}, {10, 8, kWordBin, t4, 0}, {10, 5, kWordBin, t4, 1},
        {10, 2, 9, f8, 0}, {168, 2, 9, f8, 1}, {10, 5, 9, f8, 1},
        {10, 5, kAsciiInverted, n7, 1}, {10, 2, kAsciiInverted, n7, 0}, {10, 5, kFloatIeee, f8, 0},
    };
    for (const auto& c : cases) {
        load(c.dll);
        EXPECT_EQ(supported(c.model, c.format, c.at), c.offered) << c.dll << " model " << c.model << " format " << c.format;
    }
    load(10);
    EXPECT_GE(span(5, n7), 60u);
    EXPECT_EQ(span(9, t4), 2u) << "the Ultra 5000 reads its timers a word at a time";
    load(168);
    EXPECT_GE(span(9, t4), 60u);

    // A timer's accumulator: element 3 of three words, byte 4 of the structure.
    load(10);
    uPLCSETUP setup = setupOf(5);
    // Byte 4 is the file, byte 6 the element and byte 8 the byte inside the structure. Element 3
    // of a timer begins at 3 x 3 words x 2 bytes = 18, and the 5 in byte 8 makes it 23.
    BYTE record[10] = {0, 2, 0, 134, 4, 0, 3, 0, 5, 4};
    DWORD length = 0;
    EXPECT_EQ(exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt")(record, &setup, 2,
                                                                                                      0, &length),
              3u * 3u * 2u + 5u);
    EXPECT_EQ(length, 2u);
    // Word aligned (the fourth argument), its odd start moves down and its
    // length covers the words up to its last byte.
    const auto aligned = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    // The offset 23 moves down to 22 in all three rows. Two bytes reach from 23 to 24, so the
    // words from 22 to 25 are needed, 4 bytes; one byte needs only 22 and 23; three bytes end at
    // 25 and again need 4.
    const struct { DWORD length; DWORD offset; DWORD covered; } words[] = {{2, 22, 4}, {1, 22, 2}, {3, 22, 4}};
    for (const auto& w : words) {
        EXPECT_EQ(aligned(record, &setup, w.length, 1, &length), w.offset) << w.length;
        EXPECT_EQ(length, w.covered) << w.length;
    }
    // With byte 4 the offset is 18 + 4 = 22, which is even already, so neither the offset nor the
    // length changes.
    record[8] = 4;
    EXPECT_EQ(aligned(record, &setup, 2, 1, &length), 22u);
    EXPECT_EQ(length, 2u) << "a word on an even byte stays as it is";
    record[8] = 5;
    BYTE moved[10] = {};
    exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt")(moved, record, &setup);
    // The same step down to a word boundary, now applied to the record itself: byte 5 becomes 4
    // and the eight bytes before it are copied unchanged.
    EXPECT_EQ(moved[8], 4);
    EXPECT_EQ(std::memcmp(moved, record, 8), 0);
}

// Merged writes: 60 bytes a message (2 for MicroLogix timers); the DH-485
// member writes merged only in the formats its optimised reads take.
TEST_F(AbMember, MergedWritesFollowTheMembersFormats) {
    const FileAddress n7{kInteger, 7, 0, 0, 0}, f8{9, 8, 0, 0, 0}, t4{kTimer, 4, 0, 0, 0};
    // A result of 0 means the address is not merged at all. The Float and timer rows ask DH-485
    // and DF1 for the same model, format and file, so the difference comes from the member alone.
    const struct { unsigned short dll; WORD model; WORD format; FileAddress at; DWORD bytes; } cases[] = {
        {15, 5, kWordBin, n7, 60}, {10, 5, kWordBin, n7, 60},
        {15, 5, kFloatIeee, f8, 0}, {10, 5, kFloatIeee, f8, 60},    // FLOAT IEEE is read alone on an SLC
        {15, 2, kAsciiInverted, n7, 0}, {15, 5, kAsciiInverted, n7, 60},
        {15, 8, kWordBin, t4, 0}, {10, 8, kWordBin, t4, 2},          // MicroLogix timers are read alone
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.format, c.at);
        EXPECT_EQ(exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization")(&setup, &address),
                  c.bytes) << c.dll << " model " << c.model << " format " << c.format;
    }
}

TEST_F(AbMember, AddressesMoveByBytesInsideTheirFile) {
    load(10);
    // Moves the address in place by a number of bytes. In these cases the result is 0 for a full
    // move, 2 for one stopped at an end of the file and -1 for a call that is refused.
    const auto move = [&](uPLCADR& address, int forward, LONG bytes, int mode = 1) {
        uPLCSETUP setup = setupOf(5);
        return exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress")(&address, &setup, 0, forward, bytes, mode);
    };
    // Two bytes make one element of N7, so 4 bytes lead from 5 to 7 or back to 3. A double word
    // from 997 would end at 999 and need a word beyond the file, so it stops at 998. For the byte
    // format, byte 1 of element 5 plus one byte is byte 0 of element 6.
    const struct { WORD format; FileAddress from; BYTE select; int forward; LONG bytes; LONG result; WORD element; BYTE selectAfter; }
        cases[] = {
            {kWordBin, {kInteger, 7, 5, 0, 0}, 0, 1, 4, 0, 7, 0},
            {kWordBin, {kInteger, 7, 5, 0, 0}, 0, 0, 4, 0, 3, 0},
            {kWordBin, {kInteger, 7, 998, 0, 0}, 0, 1, 4, 2, 999, 0},  // stopped at the file's end
            {kWordBin, {kInteger, 7, 1, 0, 0}, 0, 0, 4, 2, 0, 0},      // stopped at its start
            {kDwordBin, {kInteger, 7, 997, 0, 0}, 0, 1, 4, 2, 998, 0},  // the whole double word stays inside
            {2 /* BYTE(Bin) */, {kInteger, 7, 5, 0, 0}, 1, 1, 1, 0, 6, 0},  // the byte select wraps
        };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(c.format, c.from);
        address.bytes[14] = c.select;
        EXPECT_EQ(move(address, c.forward, c.bytes), c.result) << c.from.element << " by " << c.bytes;
        EXPECT_EQ(fieldsOf(address).element, c.element) << c.from.element << " by " << c.bytes;
        EXPECT_EQ(address.bytes[14], c.selectAfter) << c.from.element << " by " << c.bytes;
        EXPECT_EQ(fieldsOf(address).file, 7);
    }
    uPLCADR address = addressOf(kWordBin);
    // Both refusals are about the arguments and not the address: a move by 0 bytes, and a move
    // with mode 0.
    EXPECT_EQ(move(address, 1, 0), -1);
    EXPECT_EQ(move(address, 1, 2, 0), -1);
}

TEST_F(AbMember, ModelListsNameTheMembersModels) {
    const struct { unsigned short dll; std::vector<int> ids; } members[] = {
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {15, {5, 6}}, {168, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const auto& m : members) {
        load(m.dll);
        int ids[16] = {};
        char names[512] = {};
        const LONG count = driver.GetModelIDandNameArrays(nullptr, ids, names);
        // Building the list from the returned count checks the count and the ids together.
        EXPECT_EQ(std::vector<int>(ids, ids + count), m.ids) << m.dll;
    }
    load(15);
    int ids[4] = {};
    char names[128] = {};
    driver.GetModelIDandNameArrays(nullptr, ids, names);
    // The comparison stops at the first zero byte, so it covers only the first name in the buffer.
    EXPECT_STREQ(names, "SLC500 Fixed I/O");
}

}  // namespace

namespace {

// createPage is handed over as a plain function and cannot carry the fixture along, so the page it
// creates reaches the tests through this variable. It is null whenever no page is open.
HWND g_page = nullptr;

// Stands in for the editor's property sheet: the member calls it with its own template and dialog
// procedure, and it puts the page into a bare host window. A failed creation is reported as 0.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    // The host has to be visible itself, because a window counts as visible only when its parents
    // are; otherwise the isVisible checks would fail for every control.
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 220, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

// The reference page of a DF1 field: file number, element, sub-element and
// bit in their own edits, each brought within its check.
class AbPage : public AbMember {
protected:
    // Opens the DF1 page for a field at this address, whatever the model is. The field must be
    // filled in before the attach call, as the page takes its first contents from it.
    void open(WORD model, uPLCADR address) {
        load(10);
        // The block starts zeroed and stays locked until TearDown, so field remains valid. The
        // page gets the handle and works on the same memory, which lets the tests see its changes
        // through field.
        block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        field->address = address;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = block;
        context->nodeSetup = setupOf(model);
        ASSERT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0), 1);
        win32::DialogPilot::settle();
    }
    // The page goes first because it works on the field's memory, then the block is unlocked and
    // freed. The base comes last, as the page's procedure belongs to the loaded member.
    void TearDown() override {
        if (g_page) DestroyWindow(g_page);
        g_page = nullptr;
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
        AbMember::TearDown();
    }
    // Setting the text from code moves no focus, so the notification of leaving the edit is sent
    // by hand. The page checks and stores the value on that notification; without it the text
    // would just stand there.
    void enter(int id, const char* text) {
        SetDlgItemText(g_page, id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    // Acts as a click on an arrow of a spin control: direction 0 goes to the next value and 1 to
    // the one before.
    void spin(int id, LPARAM direction) { SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, id)), direction); }

    HGLOBAL block = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

TEST_F(AbPage, NumbersOfTheFileAddressHaveTheirOwnEditsAndChecks) {
    open(5, addressOf(kWordBin, {kInteger, 7, 0, 0, 0}));
    win32::DialogPilot page(g_page);
    EXPECT_EQ(page.text(407), "N7:0");
    EXPECT_EQ(page.text(404), "7");
    EXPECT_EQ(page.text(405), "0");
    EXPECT_FALSE(page.isVisible(406)) << "an integer has no sub-elements";
    EXPECT_FALSE(page.isVisible(428)) << "a WORD names no bit";

    enter(405, "1000");
    EXPECT_EQ(page.text(405), "0") << "past the highest element 999 the first";
    enter(405, "5");
    EXPECT_EQ(page.text(407), "N7:5");
    // From file 7 the next one is 9 and not 8, because the page skips the numbers between the
    // default file and the user files, the same gap that makes B5:0 unreadable as text.
    spin(417, 0);
    EXPECT_EQ(fieldsOf(field->address).file, 9) << "after the default file the first user file";
    spin(417, 1);
    EXPECT_EQ(fieldsOf(field->address).file, 7) << "below the user files the default file again";

    ASSERT_TRUE(page.chooseText(403, "Timer"));
    EXPECT_EQ(page.text(404), "4") << "a new file type starts in its default file";
    EXPECT_TRUE(page.isVisible(406));
    // Typed in small letters to show that names are accepted in either case and written back in
    // capitals.
    enter(406, "pre");
    EXPECT_EQ(page.text(406), "PRE");
    EXPECT_EQ(page.text(407), "T4:0.PRE");
    spin(419, 0);
    EXPECT_EQ(page.text(406), "ACC");
    spin(419, 0);
    EXPECT_EQ(page.text(406), "0") << "after the last sub-element the control word";

    ASSERT_TRUE(page.chooseText(402, "BIT"));
    EXPECT_TRUE(page.isVisible(428));
    // Bit names belong to a timer's control word, which the spin above has just brought back as
    // sub-element 0. That step has to come before this one.
    enter(428, "DN");
    EXPECT_EQ(fieldsOf(field->address).bit, 13);
    EXPECT_EQ(page.text(407), "T4:0.0\\DN");
    // DN is bit 13 of the control word and TT is the next one up.
    spin(420, 0);
    EXPECT_EQ(page.text(428), "TT");
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC010-FIELDREFPPG.png").string()));
}

// The page's usage flags: an index variable (usage bit 22) lies in N or L,
// a recipe item only where numeric fields may write.
TEST_F(AbPage, UsageFlagsChooseTheFileTypesOffered) {
    const struct { WORD model; DWORD kindFlags; BYTE usage; std::vector<std::string> types; } cases[] = {
        {5, 1u << 22, 0, {"Integer"}},
        {8, 1u << 22, 0, {"Integer", "Long"}},
        {5, 0, 2, {"Status", "Bit", "Timer", "Counter", "Control", "Integer", "Float"}},
    };
    for (const auto& c : cases) {
        // Does the work of open() by hand, because the usage and the kind flags have to be in
        // place before the page is attached.
        load(10);
        block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->width = 4;
        field->usage = c.usage;
        field->address = addressOf(kWordBin, {kInteger, 7, 0, 0, 0});
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = block;
        context->kindFlags = c.kindFlags;
        context->nodeSetup = setupOf(c.model);
        ASSERT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0), 1);
        win32::DialogPilot::settle();
        // Compares the complete list in its order. The recipe row has no Output or Input, in line
        // with the files a DF1 field cannot write, and no Long, which the model 8 row does offer.
        EXPECT_EQ(win32::DialogPilot(g_page).items(403), c.types) << c.model << " " << c.kindFlags;
        // Each pass closes its own page and frees its block. Clearing both variables keeps
        // TearDown from releasing the last ones a second time.
        DestroyWindow(g_page);
        g_page = nullptr;
        GlobalUnlock(block);
        GlobalFree(block);
        block = 0;
    }
}

TEST_F(AbPage, BitsRunOverTheWholeLongElement) {
    open(8, addressOf(kBit, {16, 9, 0, 0, 0}));  // L9:0 on a MicroLogix 1500
    win32::DialogPilot page(g_page);
    // In a word file a bit past 15 moves on to the next word; a long has 32 bits, so 20 stays in
    // element 0 and is stored as it is.
    enter(428, "20");
    EXPECT_EQ(fieldsOf(field->address).bit, 20);
    EXPECT_EQ(page.text(407), "L9:0\\20");
    enter(428, "32");
    EXPECT_EQ(fieldsOf(field->address).bit, 0) << "past bit 31 the first bit";
}

TEST_F(AbPage, TheModularSlcsOutputsStartAtElementOne) {
    open(6, addressOf(kBit, {kOutput, 0, 1, 0, 0}));
    win32::DialogPilot page(g_page);
    // Element 0 does not exist for this model, so the edit falls back to the first valid element,
    // 1. As a text, O0:0 is rejected instead of corrected.
    enter(405, "0");
    EXPECT_EQ(page.text(405), "1");
    EXPECT_FALSE(page.isEnabled(404)) << "the SLC keeps one output file";
}

}  // namespace
