// The word-area family through the driver manager: identity, address texts
// both ways, the neutral address, setups and the reference page.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "sNETNODEREC.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// The values are the format word of a packed address, so their order counts: kBit is 1 and kAscii
// 8. The SattCon tests go on from there with 9 and 10 for formats of their own.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };

// An address spelled out. Most members here count bits from 1, so bit 6 is written ".05" and 0
// stands for no bit chosen; Square D writes the stored number itself, bit 3 as ".03". The position
// is the byte within the element, counted from 0.
struct A10 {
    WORD format;
    WORD area;
    WORD offset;
    WORD bit;
    BYTE position;
};
// Packs the fields into the driver's address bytes: format at 1, area at 3, offset at 5, bit at 7,
// position at 9. The words start at odd bytes, so they are copied with memcpy instead of written
// through a WORD pointer. The rest stays zero, which keeps whole-address compares meaningful.
uPLCADR address10(const A10& a) {
    uPLCADR out{};
    std::memcpy(out.bytes + 1, &a.format, 2);
    std::memcpy(out.bytes + 3, &a.area, 2);
    std::memcpy(out.bytes + 5, &a.offset, 2);
    std::memcpy(out.bytes + 7, &a.bit, 2);
    out.bytes[9] = a.position;
    return out;
}
// The inverse of address10, with the same byte places. A change to the layout in one has to be
// made in the other, or the tests compare the wrong fields.
A10 read10(const uPLCADR& in) {
    A10 a{};
    std::memcpy(&a.format, in.bytes + 1, 2);
    std::memcpy(&a.area, in.bytes + 3, 2);
    std::memcpy(&a.offset, in.bytes + 5, 2);
    std::memcpy(&a.bit, in.bytes + 7, 2);
    a.position = in.bytes[9];
    return a;
}

// Puts short helpers around the exports of the driver that load() brought in, so a test has to
// load its driver before it calls any of them. The helpers hide the packed addresses, panel bytes
// and setup records behind A10, Neutral and plain strings.
class WordAreaMember : public plctest::MemberFixture {
protected:
    // One typed text and what becomes of it. The start area and format matter, because the same
    // text can end as another address from another start. For a refused text the expected address
    // and the written text are not looked at, so those rows hold {} and nullptr.
    struct TextCase {
        const char* input;
        WORD startArea;
        WORD startFormat;
        bool taken;
        A10 expected;
        const char* written;  // the address written back
    };
    // Reads each text into an address of its start area and format and
    // writes the result back; a refused text leaves the address alone.
    void checkTexts(WORD model, std::initializer_list<TextCase> cases) {
        // Each case builds its own address, so no result leaks into the next row, and the typed
        // text is added to a failure to tell the rows apart.
        for (const auto& c : cases) {
            // The start is word 1 with bit 0 and position 0. A BIT result without a valid bit text
            // still ends at bit 1: "F120.31" starts from bit 0 here and is expected as bit 1,
            // written "F120.00".
            uPLCADR address = address10({c.startFormat, c.startArea, 1, 0, 0});
            // The whole address is kept, not just the five A10 fields, so a refused text that
            // touches any other byte is caught by the memcmp as well.
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(model)), c.taken) << c.input;
            if (!c.taken) {
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                // Skips the compares below, since a refused row has no expected address and a null
                // written text.
                continue;
            }
            const A10 got = read10(address);
            EXPECT_EQ(got.format, c.expected.format) << c.input;
            EXPECT_EQ(got.area, c.expected.area) << c.input;
            EXPECT_EQ(got.offset, c.expected.offset) << c.input;
            EXPECT_EQ(got.bit, c.expected.bit) << c.input;
            EXPECT_EQ(got.position, c.expected.position) << c.input;
            // Writing back shows the normal form of the text, which may differ from the typed one:
            // "i0.5" comes back as "I0.05" and "  IW3" as "IW3".
            EXPECT_EQ(format(address, setupOf(model)), c.written) << c.input;
        }
    }
    // The text read in the area-default mode (block addresses, the reserved data area).
    bool parseAreaDefault(const char* input, uPLCADR& address, WORD model) {
        // Calls the export directly with its last argument TRUE, which selects the area-default
        // mode; the setup is a local, so its address can be handed over.
        uPLCSETUP setup = setupOf(model);
        // The text goes into a string of its own, which gives the export a writable buffer instead
        // of a literal.
        std::string copy(input);
        const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
        return decode(copy.data(), nullptr, &setup, &address, 1, 1, TRUE) != FALSE;
    }
    // A panel address taken apart: node in byte 0, area code in byte 1, offset in bytes 2 and 3.
    // The bit does not lie in those bytes; the export hands it back through a separate pointer.
    struct Neutral {
        BYTE node;
        BYTE code;
        WORD offset;
        BYTE bit;
    };
    // Converts a project address to its panel form. The setup comes by value, so whatever the
    // export does to it stays in this call. The node in the result is the one of the setup: with
    // nodeId 7 panel byte 0 becomes 7.
    Neutral toNeutral(const A10& a, uPLCSETUP setup) {
        uPLCADR address = address10(a);
        BYTE panel[8] = {};
        Neutral n{};
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(panel, &address, &setup,
                                                                                        &n.bit, 0, 0);
        n.node = panel[0];
        n.code = panel[1];
        std::memcpy(&n.offset, panel + 2, 2);
        return n;
    }
    // The way back from panel bytes to an address, with node 0. A bit of 0xFF means that there is
    // none, and the export then gets a null pointer in place of the data form.
    A10 fromNeutral(BYTE code, WORD offset, uPLCSETUP setup, BYTE bit = 0xFF) {
        uPLCADR address{};
        BYTE panel[8] = {0, code};
        std::memcpy(panel + 2, &offset, 2);
        // The bit travels in the second byte of the data form; the first stays 0.
        BYTE dataForm[2] = {0, bit};
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
            &address, panel, &setup, bit == 0xFF ? nullptr : dataForm, 0, 4);
        return read10(address);
    }
    // The controller string of a project whose controller has the model, and
    // the model a stored controller string gives back.
    std::string plcStringOf(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        // Only the low byte of the model is set and the high byte stays 0 from the memset, so this
        // helper works for model numbers up to 255.
        project->targetSetup.plcSetup[1] = static_cast<BYTE>(model);
        char text[64] = {};
        // The answer of the export is kept in lastStringAnswer, so a test can check it right after
        // the call; the next call overwrites it.
        lastStringAnswer = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(
            text, project.get());
        return text;
    }
    WORD modelOfPlcString(const char* stored) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project")(stored, project.get());
        // The model is a word stored low byte first at bytes 1 and 2 of the setup, the same place
        // the tests read from uPLCSETUP::bytes.
        return static_cast<WORD>(project->targetSetup.plcSetup[1] | project->targetSetup.plcSetup[2] << 8);
    }
    DWORD lastStringAnswer = 0;
    // The setup a new project starts with, from request 0 of InitPlcDefaults. Tests that need a
    // valid time-out, port or node flag start here; setupOf(model) serves where the model is what
    // counts.
    uPLCSETUP defaultSetup() {
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and so does
        // not compile in a function that returns one.
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        return setup;
    }
    // Runs the setup dialog on the setup with the script.
    void runSetup(uPLCSETUP& setup, std::function<void(win32::DialogPilot&)> script) {
        // The script is handed over before DoPlc, since DoPlc opens the dialog and the script has
        // to be waiting by then. Each script must end by pressing IDOK or IDCANCEL to close it.
        // The results are read from the caller's setup afterwards.
        auto target = std::make_unique<sTARGSETUP>();
        win32::scriptNextDialog(std::move(script));
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
};

// The numbers are area words of the driver and leave gaps for areas the tests don't name. The same
// areas have the same numbers in FpcArea, flags 5 and data registers 16 among them.
enum EasyIpArea : WORD { kInput = 1, kOutput = 3, kFlag = 5, kTimerPreselect = 11, kDataRegister = 16, kStrings = 18 };

// The strings, the panel driver and the target setup must agree on one identity: the last part of
// "171.171.70" is the version 0x46 that the panel driver carries.
TEST_F(WordAreaMember, EasyIpNamesItselfAndCarriesItsPanelDriver) {
    load(153);
    EXPECT_EQ(text(1), "171.171.70");
    EXPECT_EQ(text(2), "Festo EasyIP");
    EXPECT_EQ(text(4), "3");
    EXPECT_EQ(text(301), "1) FST");
    EXPECT_EQ(text(902), "not used!");
    EXPECT_EQ(driver.GetPlcType(), 171);
    expectPanelDriver(0x88, 171, 0x46, "Festo EasyIP 4.06");
    // The protocol numbers of string 1 reach the target setup (version 70 = 0x46, nibbles swapped).
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP forTarget{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &forTarget, nullptr, 2));
    const WORD protocol = target->protocolNumber;
    EXPECT_EQ(protocol, 171);
    EXPECT_EQ(target->protocolVersion, 0x64);
    EXPECT_EQ(plcStringOf(1), "Festo EasyIP-FST-IPC.");
    // The answer counts the closing null too, hence the length plus 1.
    EXPECT_EQ(lastStringAnswer, std::strlen("Festo EasyIP-FST-IPC.") + 1);
    // A model number the driver has no name for gets the text of model 1, and in the same way an
    // unknown stored text gives model 1 back.
    EXPECT_EQ(plcStringOf(9), "Festo EasyIP-FST-IPC.");
    EXPECT_EQ(modelOfPlcString("Festo EasyIP-FST-IPC."), 1);
    EXPECT_EQ(modelOfPlcString("something else"), 1);
    // No numeric-base repair: the driver manager reports 0 and leaves the field.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpFixNumericbase"), nullptr);
    tagFIELDREC field{};
    // The field gets display flags and a bit address other than zero, so a repair that changed
    // either would show in the compare with the copy.
    field.display.flags = 3 << 3;
    field.address = address10({kBit, kInput, 0, 1, 0});
    const tagFIELDREC before = field;
    uPLCSETUP single = setupOf(1);
    EXPECT_FALSE(driver.FixNumericbase(&single, &field));
    EXPECT_EQ(std::memcmp(&field, &before, sizeof field), 0);
    char columns[40] = {};
    int size = sizeof columns, flag = 7;
    // 31 is the length of the column text, 30 characters, plus its closing null. The flag starts
    // at 7 to prove that the call sets it to 0.
    EXPECT_EQ(driver.ExpGetTagImportColumnOrderAndFormat(columns, &size, &flag), 31);
    EXPECT_STREQ(columns, "Festo&TAG;LAS;DAT;CMT&IMPROW=1");
    EXPECT_EQ(flag, 0);
    // One byte short of the need. The buffer itself is still 40 bytes, but the call goes by the
    // stated size: it answers -1 and raises the size to 31.
    size = 30;
    EXPECT_EQ(driver.ExpGetTagImportColumnOrderAndFormat(columns, &size, &flag), -1);
    EXPECT_EQ(size, 31);
}

// Covers prefix, number, bit and byte parts, the change of format they cause, and the ends of the
// areas. Flag words run to 9999 and input words to 255, so "FW10000" and "IW256" are refused.
TEST_F(WordAreaMember, EasyIpAddressTexts) {
    load(153);
    // A bit text turns even a WORD start into a BIT address: "F120.15" gives bit 16, as bits count
    // from 1. With a BYTE start the part after the point is the byte, so "FW7.1" is position 1,
    // and "FW7" alone gives byte 0 and comes back as "FW7.0".
    checkTexts(1, {
        {"I0.05", kFlag, kWord, true, {kBit, kInput, 0, 6, 0}, "I0.05"},
        {"i0.5", kFlag, kBit, true, {kBit, kInput, 0, 6, 0}, "I0.05"},
        {"  IW3", kFlag, kWord, true, {kWord, kInput, 3, 0, 0}, "IW3"},
        {"OW3", kFlag, kWord, true, {kWord, kOutput, 3, 0, 0}, "OW3"},
        {"F120.15", kFlag, kWord, true, {kBit, kFlag, 120, 16, 0}, "F120.15"},
        {"F120.5", kFlag, kBit, true, {kBit, kFlag, 120, 6, 0}, "F120.05"},
        {"F120 . 15", kFlag, kBit, true, {kBit, kFlag, 120, 16, 0}, "F120.15"},
        // A word has 16 bits: a bit text of the 32 names none, and the bit stays.
        {"F120.31", kFlag, kBit, true, {kBit, kFlag, 120, 1, 0}, "F120.00"},
        {"FW120", kFlag, kWord, true, {kWord, kFlag, 120, 0, 0}, "FW120"},
        {"FW7.1", kFlag, kByte, true, {kByte, kFlag, 7, 0, 1}, "FW7.1"},
        {"FW7", kFlag, kByte, true, {kByte, kFlag, 7, 0, 0}, "FW7.0"},
        {"FW7.2", kFlag, kByte, true, {kByte, kFlag, 7, 0, 0}, "FW7.0"},  // a word has no byte 2
        {"TP5", kFlag, kWord, true, {kWord, kTimerPreselect, 5, 0, 0}, "TP5"},
        {"R10", kFlag, kWord, true, {kWord, kDataRegister, 10, 0, 0}, "R10"},
        {"STR3", kStrings, kAscii, true, {kAscii, kStrings, 3, 0, 0}, "STR3"},
        // A BIT address typed without its bit names the whole word.
        {"I0", kFlag, kBit, true, {kWord, kInput, 0, 0, 0}, "IW0"},
        // A format the area does not take becomes the area's own.
        {"STR3", kFlag, kWord, true, {kAscii, kStrings, 3, 0, 0}, "STR3"},
        {"FW9999", kFlag, kWord, true, {kWord, kFlag, 9999, 0, 0}, "FW9999"},
        // A double word at flag word 9999 would run past the area.
        {"FW9999", kFlag, kDword, false, {}, nullptr},
        {"FW9998", kFlag, kDword, true, {kDword, kFlag, 9998, 0, 0}, "FW9998"},
        {"FW10000", kFlag, kWord, false, {}, nullptr},
        {"IW256", kFlag, kWord, false, {}, nullptr},
        {"   ", kFlag, kWord, false, {}, nullptr},
        {"", kFlag, kWord, false, {}, nullptr},
        {"FW", kFlag, kWord, false, {}, nullptr},
        {"X5", kFlag, kWord, false, {}, nullptr},
        {"FW12X", kFlag, kWord, false, {}, nullptr},
        {"FW12 3", kFlag, kWord, false, {}, nullptr},
    });
    // A text longer than the parser's buffer is refused, not cut.
    const std::string longText = "FW1" + std::string(300, ' ');
    // A valid start address of the right area and format, so the length of the text is all that
    // can make the first parse fail.
    uPLCADR address = address10({kWord, kFlag, 1, 0, 0});
    EXPECT_FALSE(parse(longText.c_str(), address, setupOf(1)));
    // The same text cut to 200 characters is taken, blanks at the end included. Together with the
    // refusal at 303 characters this shows that the length decides and not the blanks.
    EXPECT_TRUE(parse(longText.substr(0, 200).c_str(), address, setupOf(1)));
}

// The same text can pass in the plain mode and fail in the area-default mode: "STR1023" does so,
// while "FW9999" is still taken there.
TEST_F(WordAreaMember, EasyIpAreaDefaultModeKeepsToTheSpecialAreas) {
    load(153);
    uPLCADR address = address10({kAscii, kStrings, 1, 0, 0});
    EXPECT_TRUE(parse("STR1023", address, setupOf(1)));
    // The parse before has moved the address to string 1023, so it is set back to give both modes
    // the same start.
    address = address10({kAscii, kStrings, 1, 0, 0});
    EXPECT_FALSE(parseAreaDefault("STR1023", address, 1));
    address = address10({kWord, kFlag, 1, 0, 0});
    EXPECT_TRUE(parseAreaDefault("FW9999", address, 1));
    EXPECT_EQ(read10(address).offset, 9999);
}

// The panel counts bytes where the project counts words: flag word 120 becomes byte 240, and bit
// 16 of it bit 7 of byte 241. Strings keep their number, 4 staying 4. The area codes are the
// panel's own, flags being area 5 here and code 2 there.
TEST_F(WordAreaMember, EasyIpNeutralAddresses) {
    load(153);
    uPLCSETUP setup = defaultSetup();
    // A node other than 0 shows that the node byte comes from the setup.
    setup.common.nodeId = 7;
    const struct {
        A10 address;
        BYTE code;
        WORD offset;
        BYTE bit;
    } cases[] = {
        {{kWord, kFlag, 120, 0, 0}, 2, 240, 0},
        {{kBit, kFlag, 120, 16, 0}, 2, 241, 7},
        {{kBit, kInput, 0, 6, 0}, 0, 0, 5},
        {{kByte, kFlag, 7, 0, 1}, 2, 15, 0},
        {{kWord, kTimerPreselect, 5, 0, 0}, 8, 10, 0},
        {{kWord, kDataRegister, 10, 0, 0}, 13, 20, 0},
        {{kAscii, kStrings, 4, 0, 0}, 11, 4, 0},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.address, setup);
        EXPECT_EQ(n.node, 7) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(n.code, c.code) << c.address.area << "/" << c.address.offset;
        EXPECT_EQ(n.offset, c.offset) << c.address.area << "/" << c.address.offset;
        // The bit is compared for BIT addresses alone; the 0 in the other rows is a filler.
        if (c.address.format == kBit) {
            EXPECT_EQ(n.bit, c.bit) << c.address.area << "/" << c.address.offset;
        }
    }
    // Code 13 at byte 20 leads back to data register 10, the halving that undoes the doubling
    // above.
    const A10 back = fromNeutral(13, 20, setup);
    EXPECT_EQ(back.area, kDataRegister);
    EXPECT_EQ(back.offset, 10);
    // The read optimisation counts strings in steps of 55 bytes.
    const auto forOpt = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    // Code 11 is the strings and the offset is 4, so the answer is 4 * 55 = 220. The length starts
    // as all ones to show that the whole DWORD is written.
    BYTE panel[6] = {0, 11, 4, 0};
    DWORD length = 0xFFFFFFFF;
    EXPECT_EQ(forOpt(panel, &setup, 0x1234, 0, &length), 220u);
    // Of the given 0x1234 the low byte 0x34 is left as the length.
    EXPECT_EQ(length, 0x34u);
    panel[1] = 2;
    // With code 2, the flags, the offset is a byte offset already and comes back as 4 without a
    // factor.
    EXPECT_EQ(forOpt(panel, &setup, 8, 0, &length), 4u);
}

// Setup bytes 1 and 2 hold the model, 3 to 6 the IP address, 7 the time-out in steps of 100 ms (20
// is 2000 ms), 8 and 9 the port, low byte first. The slave record orders them differently, so the
// test goes both ways.
TEST_F(WordAreaMember, EasyIpSetupDefaultsAndProtocolParameters) {
    load(153);
    uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x16);
    EXPECT_EQ(setup.bytes[1] | setup.bytes[2] << 8, 1);
    EXPECT_EQ(setup.bytes[7], 20);
    EXPECT_EQ(setup.bytes[8] | setup.bytes[9] << 8, 995);
    EXPECT_NE(setup.common.flags & kPlcSetupNodeIdSet, 0);
    setup.bytes[3] = 192, setup.bytes[4] = 168, setup.bytes[5] = 0, setup.bytes[6] = 10;
    CString ip;
    EXPECT_TRUE(driver.GetPLCNodeStringAsIP(&setup, ip));
    EXPECT_EQ(std::string(ip), "192.168.  0. 10");
    // A port or time-out of 0 stands for the default in both directions.
    setup.bytes[7] = 0;
    setup.bytes[8] = setup.bytes[9] = 0;
    setup.common.nodeId = 5;
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                         nullptr);
    // The record has the port before the time-out: 995 is 0x03E3 and gives E3 03, then comes 20.
    // Byte 10 is the model, 11 the node and 12 the 0x80 that goes with a set node. The zeros in
    // the setup have become the defaults.
    EXPECT_EQ(std::vector<BYTE>(record, record + 13),
              (std::vector<BYTE>{192, 168, 0, 10, 0xE3, 0x03, 20, 0, 0, 0, 1, 5, 0x80}));
    // Clears port and time-out, bytes 4 to 6, to send the zeros the other way; the setup gets 20
    // and 995 for them, now with the time-out first.
    std::memset(record + 4, 0, 3);
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                         nullptr);
    EXPECT_EQ(std::vector<BYTE>(back.bytes + 3, back.bytes + 10), (std::vector<BYTE>{192, 168, 0, 10, 20, 0xE3, 0x03}));
}

// Control 546 is the time-out in ms, 545 the port, and 550 to 553 are the four parts of the IP
// address.
TEST_F(WordAreaMember, EasyIpSetupDialogTimeoutPortAndAddress) {
    load(153);
    // What the dialog stores for a typed time-out, port and IP part.
    const struct {
        const char* timeout;
        BYTE stored;
    } timeouts[] = {{"250", 3}, {"2000", 20}, {"20000", 200}, {"20100", 3}, {"200", 3}};
    // The box takes 300 to 20000 ms and stores hundredths of that, 2000 as 20. Anything outside
    // ends at the lowest value 3 and not at the nearer end: "20100" gives 3, not 200.
    for (const auto& t : timeouts) {
        uPLCSETUP setup = defaultSetup();
        runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Festo EasyIP - Setup");
            // The picture is taken in one of the five rows, the one that types the default of
            // 2000.
            if (t.stored == 20) picture(pilot.dialog(), "P32MPLC153-500.png");
            pilot.setText(546, t.timeout);
            pilot.press(IDOK);
        });
        EXPECT_EQ(setup.bytes[7], t.stored) << t.timeout;
    }
    const struct {
        const char* port;
        WORD stored;
    } ports[] = {{"0", 1}, {"502", 502}, {"65535", 65535}, {"70000", 995}};
    // The two ends of the range are treated differently: port 0 is raised to 1, while 70000, which
    // does not fit a WORD, falls back to the default 995.
    for (const auto& p : ports) {
        uPLCSETUP setup = defaultSetup();
        runSetup(setup, [&](win32::DialogPilot& pilot) {
            pilot.setText(545, p.port);
            pilot.setText(553, "300");
            pilot.setText(550, "10");
            pilot.press(IDOK);
        });
        EXPECT_EQ(setup.bytes[8] | setup.bytes[9] << 8, p.stored) << p.port;
        EXPECT_EQ(setup.bytes[3], 10);
        EXPECT_EQ(setup.bytes[6], 0);  // a part above 255 is stored as 0
    }
    // The spin steps the time-out by 200 ms within 300 ms and 20 s.
    const struct {
        const char* typed;
        bool up;
        const char* shown;
    } steps[] = {{"250", true, "400"}, {"250", false, "300"}, {"19950", true, "20000"}, {"1000", false, "800"}};
    // Up from 250 shows 400 and not 450, so the result is a whole hundred. Down from 250 would be
    // 50 and is held at 300; up from 19950 would be 20150 and is held at 20000.
    for (const auto& s : steps) {
        uPLCSETUP setup = defaultSetup();
        std::string shown;
        runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.text(546), "2000");
            pilot.setText(546, s.typed);
            // Sends the spin's message by hand: WPARAM carries the window of spin 417, LPARAM is 0
            // for up and 1 for down.
            SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(GetDlgItem(pilot.dialog(), 417)), s.up ? 0 : 1);
            shown = pilot.text(546);
            // Cancel is enough, since the text was read while the dialog was still open and
            // nothing stored is checked.
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(shown, s.shown) << s.typed << (s.up ? " up" : " down");
    }
}

}  // namespace

namespace {

// Adds three slaves through the nested dialog, two of them with the same address. The second is
// turned away with a message box, so two lines and one box are left.
TEST_F(WordAreaMember, EasyIpSlavesAreToldApartByIpAddress) {
    load(153);
    uPLCSETUP setup = defaultSetup();
    // Must be in place before the dialog runs, because the refused slave brings up a message box
    // in the middle of the script.
    win32::MessageBoxSink boxes;
    // Builds the script for one slave, which differs from the others in the last part of its
    // address. The pointer is captured by value; it points to a literal and so outlives the call.
    const auto slave = [](const char* last) {
        return [last](win32::DialogPilot& pilot) {
            pilot.setText(550, "192");
            pilot.setText(551, "168");
            pilot.setText(552, "0");
            pilot.setText(553, last);
            pilot.press(IDOK);
        };
    };
    std::vector<std::string> lines;
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // The click notice is sent after the check mark is set, so the dialog reacts to the new
        // state and locks the address boxes.
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(537, BN_CLICKED), 0);
        EXPECT_FALSE(pilot.isEnabled(550)) << "the slaves carry the addresses now";
        for (const char* last : {"10", "10", "11"}) {
            // The script for the slave dialog is queued before button 539 is pressed, since the
            // press opens that dialog.
            win32::scriptNextDialog(slave(last));
            pilot.press(539);
        }
        // The list has to be read before IDOK, while its dialog still exists.
        lines = pilot.items(528);
        pilot.press(IDOK);
    });
    // A line is the padded IP address, a tab and the model's name. The second "10" has left no
    // line.
    EXPECT_EQ(lines, (std::vector<std::string>{"192.168.  0. 10\t1) FST", "192.168.  0. 11\t1) FST"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Entry not accepted. An IP address already exists. Use a different IP address.");
}

// Page controls used here and in the later page tests: 402 format, 403 area, 404 offset, 407
// address text, 428 bit list. The test changes one and checks that the others and the field
// follow.
TEST_F(WordAreaMember, EasyIpPageListsItsAreasAndStepsTheOffset) {
    load(153);
    ReferencePage page(driver.GetHandle(), address10({kWord, kFlag, 120, 0, 0}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(407), "FW120");
    EXPECT_EQ(pilot.text(404), "120");
    EXPECT_EQ(pilot.text(411), "&Offset");
    // The strings are an area of the driver, yet the list for this field does not offer them.
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Input", "Output", "Flag", "Timer Preselect", "Data Register"}));
    EXPECT_FALSE(pilot.isVisible(428));
    picture(g_page, "P32MPLC153-FIELDREFPPG.png");

    // A BIT field in a word: sixteen bits to choose from.
    ASSERT_TRUE(pilot.chooseText(402, "BIT"));
    EXPECT_TRUE(pilot.isVisible(428));
    EXPECT_EQ(pilot.items(428).size(), 16u);
    // A fresh BIT choice starts at bit 1, the first one, which is written as ".00".
    EXPECT_EQ(read10(page.field->address).bit, 1);
    EXPECT_EQ(pilot.text(407), "F120.00");

    // A byte of the word: the "Byte" group, two of its buttons.
    ASSERT_TRUE(pilot.chooseText(402, "BYTE(Bin)"));
    EXPECT_FALSE(pilot.isVisible(428));
    EXPECT_TRUE(pilot.isVisible(493));
    EXPECT_TRUE(pilot.isVisible(495));
    EXPECT_FALSE(pilot.isVisible(496));
    // Button 495 is the second byte of the word and gives position 1. Button 496 stays hidden, as
    // a word has no third byte.
    page.command(495);
    EXPECT_EQ(read10(page.field->address).position, 1);
    EXPECT_EQ(pilot.text(407), "FW120.1");

    // The spin wraps at both ends of the area.
    ASSERT_TRUE(pilot.chooseText(402, "WORD(Bin)"));
    // 9999 is the last flag word, so a spin of 0 (up) goes on at 0, and a spin of 1 (down) from
    // there returns to 9999.
    page.enter(404, "9999");
    page.spin(0);
    EXPECT_EQ(read10(page.field->address).offset, 0);
    page.spin(1);
    EXPECT_EQ(read10(page.field->address).offset, 9999);

    // A typed address text moves the field to its area.
    page.enter(407, "tp7");
    EXPECT_EQ(read10(page.field->address).area, kTimerPreselect);
    EXPECT_EQ(pilot.text(404), "7");
    // 77777 lies past the last flag word. The field is still in the timer preselects from the text
    // before, which proves that the refusal changed nothing.
    page.enter(407, "FW77777");
    EXPECT_EQ(read10(page.field->address).area, kTimerPreselect) << "a refused text keeps the address";
}

// Opens the page on a network with slaves 7 and 9. A field of node 3, which is no slave, moves to
// the first slave, 7; a field of node 9 stays.
TEST_F(WordAreaMember, EasyIpPageMovesAFieldOfNoConfiguredSlaveToTheFirst) {
    load(153);
    // GHND gives a movable block filled with zeros, so it must be locked for a pointer, and the
    // network starts without slaves.
    HGLOBAL networkBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* network = static_cast<sNETNODEREC*>(GlobalLock(networkBlock));
    network->flags = kPlcSetupMultipleControllers;
    for (const WORD id : {7, 9}) {
        sNETNODEREC slave{};
        slave.nodeId = id;
        ASSERT_TRUE(ExpRegisterNetNodeData(network, &slave));
    }
    uPLCADR start = address10({kWord, kFlag, 0, 0, 0});
    for (const auto& [given, kept] : {std::pair<WORD, WORD>{3, 7}, {9, 9}}) {
        // The node is part of the address record; the page reads it at the start and puts the
        // corrected one back there.
        start.record.nodeKey = given;
        ReferencePage page(driver.GetHandle(), start, setupOf(1), 0, 0, win32::addressOf(network));
        ASSERT_TRUE(page.attached);
        const WORD node = page.field->address.record.nodeKey;
        EXPECT_EQ(node, kept) << given;
    }
    // The slaves are taken out through the network pointer, so this has to come before the block
    // is unlocked and freed.
    ExpDeleteNetNodeData(network, 7);
    ExpDeleteNetNodeData(network, 9);
    GlobalUnlock(networkBlock);
    GlobalFree(networkBlock);
}

}  // namespace

namespace {

// The numbers follow from the order, from 1 for the inputs to 22 for the password unlock, and are
// the area words of the addresses. A name put in between would shift all those after it.
enum FpcArea : WORD {
    kFpcInput = 1, kFpcInputHigh, kFpcOutput, kFpcOutputHigh, kFpcFlag, kFpcSimulationInput, kFpcSimulationOutput,
    kFpcTimerStatus, kFpcCounterStatus, kFpcTimerData, kFpcTimerPreselect, kFpcTimerAttribute, kFpcCounterData,
    kFpcCounterPreselect, kFpcCounterAttribute, kFpcDataRegister, kFpcFunctionUnit, kFpcString, kFpcRunProgram,
    kFpcStopProgram, kFpcPasswordLock, kFpcPasswordUnlock
};
// These are the numbers stored in setup bytes 1 and 2. The numbers in the dialog's labels are
// others: "1) IPC-FEC" is model 7 and "6) FPC 404" model 3.
enum FpcModel : WORD { kFpc101 = 1, kSb202, kFpc404, kFpc405, kSf3, kIpcPs1, kIpcFec };
// The bit in a field's kind flags that makes it a command field.
constexpr DWORD kCommandField = 1u << 29;

// Checks the identity in the strings, in the embedded panel driver and in the controller texts,
// and the exports for the tag import. A model without a name is written as FST-FEC, and an unknown
// text reads back as the IPC-FEC.
TEST_F(WordAreaMember, FpcNamesItselfAndOffersTheGenericTagImport) {
    load(23);
    EXPECT_EQ(text(1), "41.41.72");
    EXPECT_EQ(text(2), "Festo    ");
    EXPECT_EQ(text(307), "1) IPC-FEC");
    EXPECT_EQ(driver.GetPlcType(), 41);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bytes[15], 0xC0);
    EXPECT_EQ(bytes[16], 3);
    // Bytes 256 and 257 of the panel driver repeat the "41" and "72" of string 1, 0x48 being 72,
    // so a new version has to be changed in both places.
    EXPECT_EQ(bytes[256], 41);
    EXPECT_EQ(bytes[257], 0x48);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), "Festo V4.08");

    EXPECT_EQ(plcStringOf(kFpc404), "Festo FPC Series-FPC 404.");
    EXPECT_EQ(plcStringOf(0), "Festo FPC Series-FST-FEC.");
    EXPECT_EQ(modelOfPlcString("Festo FPC Series-FPC 404."), kFpc404);
    EXPECT_EQ(modelOfPlcString("Festo FPC Series-unknown"), kIpcFec);
    DWORD capability[5] = {};
    EXPECT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 1u);
    EXPECT_TRUE(driver.IsGenericTagImportSupported());
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpFixNumericbase"), nullptr);
    char columns[40] = {};
    int size = sizeof columns, flag = 7;
    EXPECT_EQ(driver.ExpGetTagImportColumnOrderAndFormat(columns, &size, &flag), 31);
    EXPECT_STREQ(columns, "Festo&TAG;LAS;DAT;CMT&IMPROW=1");

    // Request 0: the IPC-FEC, 9600 baud 8N1, slave 0 set.
    const uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x16);
    EXPECT_EQ(setup.bytes[1] | setup.bytes[2] << 8, kIpcFec);
    EXPECT_NE(setup.common.flags & kPlcSetupNodeIdSet, 0);
}

// The same text can be valid on one model and refused on another, so the rows are grouped by
// model. In the status areas each number is a single bit: "T5" is a BIT address with bit 0 and no
// part after a point.
TEST_F(WordAreaMember, FpcAddressTextsFollowTheModelsRanges) {
    load(23);
    // "T5" and "TW5" differ by prefix and lead to different areas, the status bit and the data
    // word of timer 5. "STR7" and "RP1" start from their own areas.
    checkTexts(kIpcFec, {
        {"I0.03", kFpcFlag, kBit, true, {kBit, kFpcInput, 0, 4, 0}, "I0.03"},
        {"IW2", kFpcFlag, kWord, true, {kWord, kFpcInput, 2, 0, 0}, "IW2"},
        {"FW12", kFpcFlag, kWord, true, {kWord, kFpcFlag, 12, 0, 0}, "FW12"},
        {"F12.15", kFpcFlag, kWord, true, {kBit, kFpcFlag, 12, 16, 0}, "F12.15"},
        {"FW12.1", kFpcFlag, kByte, true, {kByte, kFpcFlag, 12, 0, 1}, "FW12.1"},
        {"T5", kFpcFlag, kBit, true, {kBit, kFpcTimerStatus, 5, 0, 0}, "T5"},
        {"TW5", kFpcFlag, kWord, true, {kWord, kFpcTimerData, 5, 0, 0}, "TW5"},
        {"C7", kFpcFlag, kBit, true, {kBit, kFpcCounterStatus, 7, 0, 0}, "C7"},
        {"CP7", kFpcFlag, kWord, true, {kWord, kFpcCounterPreselect, 7, 0, 0}, "CP7"},
        {"R100", kFpcFlag, kWord, true, {kWord, kFpcDataRegister, 100, 0, 0}, "R100"},
        {"FU3", kFpcFlag, kWord, true, {kWord, kFpcFunctionUnit, 3, 0, 0}, "FU3"},
        {"STR7", kFpcString, kAscii, true, {kAscii, kFpcString, 7, 0, 0}, "STR7"},
        {"RP1", kFpcRunProgram, kByte, true, {kByte, kFpcRunProgram, 1, 0, 0}, "RP1"},
        // The timer attributes exist on the SF3 and the FPC 404 and 405 only.
        {"TA1", kFpcFlag, kWord, false, {}, nullptr},
        {"IS1", kFpcFlag, kBit, false, {}, nullptr},
    });
    // The FPC 101: a word number the inputs lack lands in the high inputs.
    checkTexts(kFpc101, {
        {"IW1", kFpcFlag, kWord, true, {kWord, kFpcInput, 1, 0, 0}, "IW1"},
        {"IW12", kFpcFlag, kWord, true, {kWord, kFpcInputHigh, 12, 0, 0}, "IW12"},
        {"IW16", kFpcFlag, kWord, false, {}, nullptr},
        // Inputs of a byte: eight bits, and no bit text beyond them.
        {"I1.07", kFpcFlag, kBit, true, {kBit, kFpcInput, 1, 8, 0}, "I1.07"},
        {"I1.08", kFpcFlag, kBit, true, {kBit, kFpcInput, 1, 1, 0}, "I1.00"},
    });
    // The simulation inputs are there on the FPC 404. A BIT start typed without its bit becomes
    // the whole word, though the prefix stays "IS".
    checkTexts(kFpc404, {{"IS3", kFpcFlag, kBit, true, {kWord, kFpcSimulationInput, 3, 0, 0}, "IS3"}});
    // A password area has a single place and no prefix: no address text.
    uPLCADR lock = address10({kByte, kFpcPasswordLock, 0, 0, 0});
    EXPECT_EQ(format(lock, setupOf(kIpcFec)), "");
}

// Reading and writing have different ranges on the SF3: "FW20" is a valid address text, but
// writing ends at flag word 15.
TEST_F(WordAreaMember, FpcSf3FlagBeyondFifteenIsNoWritingAddress) {
    load(23);
    uPLCADR address = address10({kWord, kFpcFlag, 1, 0, 0});
    ASSERT_TRUE(parse("FW20", address, setupOf(kSf3)));
    uPLCSETUP setup = setupOf(kSf3);
    EXPECT_FALSE(exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported")(&setup, 0, &address, 2));
    ASSERT_TRUE(parse("FW15", address, setupOf(kSf3)));
    EXPECT_TRUE(exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported")(&setup, 0, &address, 2));
}

// The kind of the field decides which areas the page lists: a command field gets the four command
// areas and nothing else, a plain field gets none of them.
TEST_F(WordAreaMember, FpcCommandAreasAreForCommandFieldsAlone) {
    load(23);
    {
        // The inner block ends this page before the second one is opened below.
        ReferencePage page(driver.GetHandle(), address10({kByte, kFpcRunProgram, 1, 0, 0}), setupOf(kIpcFec),
                           kCommandField);
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_EQ(pilot.items(403),
                  (std::vector<std::string>{"Run Program", "Stop Program", "PSWD Lock", "PSWD Unlock"}));
        EXPECT_FALSE(pilot.isEnabled(402));
        EXPECT_FALSE(pilot.isEnabled(407));
        EXPECT_TRUE(pilot.isVisible(407));
        // A password area has no number to enter, so the address text is hidden here, while for
        // "Run Program" it was just disabled.
        ASSERT_TRUE(pilot.chooseText(403, "PSWD Lock"));
        EXPECT_FALSE(pilot.isVisible(407));
        EXPECT_FALSE(pilot.isVisible(414));
        picture(g_page, "P32MPLC023-FIELDREFPPG-command.png");
    }
    ReferencePage page(driver.GetHandle(), address10({kWord, kFpcFlag, 1, 0, 0}), setupOf(kIpcFec));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    const auto areas = pilot.items(403);
    for (const char* command : {"Run Program", "Stop Program", "PSWD Lock", "PSWD Unlock"})
        EXPECT_EQ(std::count(areas.begin(), areas.end(), command), 0) << command;
    EXPECT_TRUE(pilot.isEnabled(402));
    EXPECT_TRUE(pilot.isVisible(407));
    picture(g_page, "P32MPLC023-FIELDREFPPG.png");
}

// A field's address is valid only where its kind may be: command fields in
// command areas alone, block fields in the special set alone.
TEST_F(WordAreaMember, FpcValidatesAddressesByFieldKind) {
    load(23);
    // The kind flags are 0 for a plain field, kCommandField for a command field and 1u << 22 for a
    // block field. The pairs show that the same address changes its answer with the kind: program
    // 1 to run is valid for a command field and invalid for a plain one.
    const struct {
        A10 address;
        DWORD kindFlags;
        bool valid;
    } cases[] = {
        {{kWord, kFpcFlag, 1, 0, 0}, 0, true},
        {{kByte, kFpcRunProgram, 1, 0, 0}, 0, false},
        {{kByte, kFpcRunProgram, 1, 0, 0}, kCommandField, true},
        {{kByte, kFpcPasswordUnlock, 0, 0, 0}, kCommandField, true},
        {{kWord, kFpcFlag, 1, 0, 0}, kCommandField, false},
        {{kWord, kFpcDataRegister, 1, 0, 0}, 1u << 22, true},
        {{kWord, kFpcTimerData, 1, 0, 0}, 1u << 22, false},
        {{kDword, kFpcInput, 1, 0, 0}, 0, false},  // no double word in the inputs
    };
    for (const auto& c : cases) {
        // The context takes the field as a memory handle, so it lives in a global block of its
        // own, which must last until the check has been made. GHND fills it with zeros.
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = 2;
        field->address = address10(c.address);
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        context.field = block;
        context.kindFlags = c.kindFlags;
        // The check depends on the model as well, which it gets through the setup in the context.
        context.nodeSetup.common.model = kIpcFec;
        uPLCADR copy = field->address;
        const auto check = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        // The compare with FALSE turns the BOOL into a bool, so any answer other than 0 counts as
        // valid.
        EXPECT_EQ(check(&context, &copy, c.address.format) != FALSE, c.valid)
            << c.address.area << " kind " << std::hex << c.kindFlags;
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

// Merged reads are allowed for the IPC-FEC and refused for the FPC 405, for the same field. The
// size of a read depends on the area: 32 bytes for flags, 60 for strings.
TEST_F(WordAreaMember, FpcOptimisesReadsOnTheIpcModelsAlone) {
    load(23);
    const auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.address = address10({kWord, kFpcFlag, 1, 0, 0});
    uPLCSETUP fec = setupOf(kIpcFec), fpc405 = setupOf(kFpc405);
    EXPECT_TRUE(supported(&fec, &field, nullptr));
    EXPECT_FALSE(supported(&fpc405, &field, nullptr));
    EXPECT_EQ(bytes(&fec, &field.address), 32u);
    uPLCADR strings = address10({kAscii, kFpcString, 1, 0, 0});
    EXPECT_EQ(bytes(&fec, &strings), 60u);
}

// Bit 0 of the access flags allows writing. The test sets it, enters a flag word within the range
// and then one beyond: 12 keeps the bit, 20 clears it, and the address itself is taken in both
// cases.
TEST_F(WordAreaMember, FpcPageDropsWritingBeyondTheWritableRange) {
    load(23);
    ReferencePage page(driver.GetHandle(), address10({kWord, kFpcFlag, 1, 0, 0}), setupOf(kSf3));
    ASSERT_TRUE(page.attached);
    page.field->display.access = 1;
    page.enter(404, "12");
    EXPECT_EQ(page.field->display.access & 1, 1) << "flag word 12 may be written";
    page.enter(404, "20");
    EXPECT_EQ(read10(page.field->address).offset, 20);
    EXPECT_EQ(page.field->display.access & 1, 0) << "flag word 20 lies beyond the writable 0-15";
}

// A new field takes its area's sign: signed in the FPC flags, unsigned in the
// SattCon data registers (with the unsigned limits).
TEST_F(WordAreaMember, NewFieldsTakeTheirAreasSign) {
    // The signed limits are a 16-bit range widened to a DWORD: 0xFFFF8000 is -32768 and 0x7FFF is
    // 32767. Unsigned it runs from 0 to 0xFFFF.
    const struct {
        unsigned short dll;
        bool isSigned;
        DWORD minimum, maximum;
    } cases[] = {{23, true, 0xFFFF8000, 0x7FFF}, {46, false, 0, 0xFFFF}};
    for (const auto& c : cases) {
        load(c.dll);
        uPLCSETUP setup = defaultSetup();
        auto target = std::make_unique<sTARGSETUP>();
        tagFIELDREC field{};
        // Request 4 fills in the new field; the setup from request 0 has to be there first, as the
        // defaults are made for its model.
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 4));
        EXPECT_EQ((field.display.flags & kDispSigned) != 0, c.isSigned) << c.dll;
        const DWORD minimum = field.display.minimum, maximum = field.display.maximum;
        EXPECT_EQ(minimum, c.minimum) << c.dll;
        EXPECT_EQ(maximum, c.maximum) << c.dll;
    }
}

// Images of panel drivers before version 50 kept the byte of a word mirrored.
TEST_F(WordAreaMember, FpcImagesOfOlderDriversAreReadBackMirrored) {
    load(23);
    // Setup byte 57 is the version of the panel driver, and bit 3 of byte 44 says that it is
    // known. Byte 241, bit 7 is bit 16 of word 120; mirrored, byte 241 counts as 240 and the bit
    // becomes 8. Version 0 mirrors only when it is marked as known.
    const struct {
        BYTE version;
        bool known;
        WORD bit;
    } cases[] = {{72, true, 16}, {50, true, 16}, {49, true, 8}, {0, true, 8}, {0, false, 16}};
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(kIpcFec);
        setup.bytes[57] = c.version;
        if (c.known) setup.bytes[44] |= 0x08;
        // Flag word 120, its upper byte, bit 7 of it.
        const A10 back = fromNeutral(2, 241, setup, 7);
        EXPECT_EQ(back.area, kFpcFlag) << int(c.version);
        EXPECT_EQ(back.offset, 120) << int(c.version);
        EXPECT_EQ(back.bit, c.bit) << int(c.version) << (c.known ? " known" : " unknown");
    }
    // Writing an image never mirrors, and the mirror ends with the read.
    uPLCSETUP setup = setupOf(kIpcFec);
    // Comes after the mirrored reads on purpose: bit 16 still goes to byte 241, bit 7, so the
    // earlier reads have left nothing behind in the driver.
    const Neutral n = toNeutral({kBit, kFpcFlag, 120, 16, 0}, setup);
    EXPECT_EQ(n.offset, 241);
    EXPECT_EQ(n.bit, 7);
}

// Byte 1 of the record groups the models: 0 for the FPC 101, SB 202 and SF3, 1 for the FPC 405, 2
// for the FPC 404 and 3 for the two IPC models. Byte 10 still holds the exact model.
TEST_F(WordAreaMember, FpcSlaveRecordCarriesTheModelFamily) {
    load(23);
    const struct {
        WORD model;
        BYTE family;
    } cases[] = {{kFpc101, 0}, {kSb202, 0}, {kSf3, 0}, {kFpc404, 2}, {kFpc405, 1}, {kIpcPs1, 3}, {kIpcFec, 3}};
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        // The first two bytes start as 0xEE, so an expected 0 proves that the export wrote it.
        BYTE record[13] = {0xEE, 0xEE};
        exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
            record, &setup, nullptr);
        EXPECT_EQ(record[0], 0) << c.model;
        EXPECT_EQ(record[1], c.family) << c.model;
        EXPECT_EQ(record[10], c.model);
    }
}

TEST_F(WordAreaMember, FpcSetupDialogOffersTheSevenModels) {
    load(23);
    uPLCSETUP setup = defaultSetup();
    std::vector<std::string> models;
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Festo FPC - PLC Setup");
        models = pilot.items(518);
        picture(pilot.dialog(), "P32MPLC023-500.png");
        // The number in the label is part of the text and not the model stored: this choice has to
        // give kFpc404, which is 3.
        EXPECT_TRUE(pilot.chooseText(518, "6) FPC 404"));
        pilot.press(IDOK);
    });
    EXPECT_EQ(models.size(), 7u);
    EXPECT_EQ(setup.bytes[1] | setup.bytes[2] << 8, kFpc404);
}

}  // namespace

namespace {

// Numbered by order from 1 to 20 like the other area lists. The commands lie between the data
// areas, so a range of numbers does not tell a command from data.
enum SelArea : WORD {
    kSelGlobalVariable = 1, kSelFlags, kSelInputPort, kSelOutputPort, kSelPointVariable, kSelRunProgram,
    kSelStopProgram, kSelHome, kSelServoOn, kSelServoOff, kSelJogForward, kSelJogReverse, kSelHalt, kSelPointMove,
    kSelAxisPosition, kSelReset, kSelErrorInfo, kSelJogVelocity, kSelJogAcceleration, kSelColumn
};

// One model, so every stored text reads back as model 1. The driver has the capability export but
// neither of the two for the tag import.
TEST_F(WordAreaMember, SuperSelNamesItself) {
    load(84);
    EXPECT_EQ(text(1), "102.102.64");
    EXPECT_EQ(text(2), "SuperSEL        ");
    EXPECT_EQ(text(4), "") << "no compatibility string: compatible with no other driver";
    EXPECT_EQ(driver.GetPlcType(), 102);
    expectPanelDriver(0xC0, 102, 0x40, "SuperSel ver4.00");
    EXPECT_EQ(plcStringOf(1), "SuperSEL-SuperSel");
    EXPECT_EQ(modelOfPlcString("anything"), 1);
    EXPECT_NE(GetProcAddress(driver.GetHandle(), "ExpGetDriverCapability"), nullptr);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpIsGenericTagImportSupported"), nullptr);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpGetTagImportColumnOrderAndFormat"), nullptr);
    const uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x17);
}

TEST_F(WordAreaMember, SuperSelAddressTextsAreWords) {
    load(84);
    // VAR200 is a double word of two words. With a WORD start ".1" is the second word and gives
    // byte position 2; ".2" names no word, so the position stays 0. The blank in "POINT MOVE"
    // belongs to the prefix and cannot be left out.
    checkTexts(1, {
        {"VAR200", kSelFlags, kDword, true, {kDword, kSelGlobalVariable, 200, 0, 0}, "VAR200"},
        {"VAR402", kSelFlags, kDword, true, {kDword, kSelGlobalVariable, 402, 0, 0}, "VAR402"},
        {"VAR403", kSelFlags, kDword, false, {}, nullptr},
        // The second word of a variable: a WORD counts words after the separator.
        {"VAR200.1", kSelGlobalVariable, kWord, true, {kWord, kSelGlobalVariable, 200, 0, 2}, "VAR200.1"},
        {"VAR200.2", kSelGlobalVariable, kWord, true, {kWord, kSelGlobalVariable, 200, 0, 0}, "VAR200.0"},
        {"FLG600", kSelFlags, kBit, true, {kBit, kSelFlags, 600, 0, 0}, "FLG600"},
        {"INP12", kSelFlags, kBit, true, {kBit, kSelInputPort, 12, 0, 0}, "INP12"},
        {"OUT301", kSelFlags, kBit, true, {kBit, kSelOutputPort, 301, 0, 0}, "OUT301"},
        {"POS15", kSelFlags, kDword, true, {kDword, kSelPointVariable, 15, 0, 0}, "POS15"},
        {"run program3", kSelRunProgram, kDword, true, {kDword, kSelRunProgram, 3, 0, 0}, "RUN PROGRAM3"},
        {"HOME1", kSelFlags, kDword, true, {kDword, kSelHome, 1, 0, 0}, "HOME1"},
        {"POINT MOVE25", kSelFlags, kDword, true, {kDword, kSelPointMove, 25, 0, 0}, "POINT MOVE25"},
        {"POINTMOVE25", kSelFlags, kDword, false, {}, nullptr},
        {"JOGV2", kSelFlags, kWord, true, {kWord, kSelJogVelocity, 2, 0, 0}, "JOGV2"},
        {"STR300", kSelColumn, kAscii, true, {kAscii, kSelColumn, 300, 0, 0}, "STR300"},
        // A single place: the prefix alone names it.
        {"RESET", kSelFlags, kAscii, true, {kAscii, kSelReset, 1, 0, 0}, "RESET"},
        // Two areas share "STA": the field's own area is tried first.
        {"STA4", kSelFlags, kAscii, true, {kAscii, kSelAxisPosition, 4, 0, 0}, "STA4"},
        {"STA4", kSelErrorInfo, kAscii, true, {kAscii, kSelErrorInfo, 4, 0, 0}, "STA4"},
        {"STA12", kSelErrorInfo, kAscii, true, {kAscii, kSelAxisPosition, 12, 0, 0}, "STA12"},
    });
}

// Output port n is bit n + 4 in the panel: 300 becomes 304, which is byte 38, bit 0, and 587
// becomes 591, which is byte 73, bit 7. Ports 300 and 587 are therefore not at the byte borders
// their numbers suggest.
TEST_F(WordAreaMember, SuperSelOutputPortsLieFourBitsOn) {
    load(84);
    const uPLCSETUP setup = setupOf(1);
    for (const auto& [offset, bit] : {std::pair<WORD, DWORD>{300, 304}, {301, 305}, {587, 591}}) {
        const Neutral n = toNeutral({kBit, kSelOutputPort, offset, 0, 0}, setup);
        EXPECT_EQ(n.code, 4) << offset;
        EXPECT_EQ(n.offset, bit / 8) << offset;
        EXPECT_EQ(n.bit, bit % 8) << offset;
    }
}

// The two lists share no area. The axis position and the error information, both written "STA",
// are in neither of them, though their address texts can be read.
TEST_F(WordAreaMember, SuperSelAreaListsFollowTheFieldKind) {
    load(84);
    {
        ReferencePage page(driver.GetHandle(), address10({kDword, kSelGlobalVariable, 200, 0, 0}), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().items(403),
                  (std::vector<std::string>{"Global Variable", "Flags", "Input port", "Output port", "Point Variable",
                                            "Jog Velocity", "Jog Acceleration", "Column"}));
        picture(g_page, "P32MPLC084-FIELDREFPPG.png");
    }
    ReferencePage page(driver.GetHandle(), address10({kDword, kSelReset, 1, 0, 0}), setupOf(1), kCommandField);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Run Program", "Stop program", "Home", "Servo on ",
                                                          "Servo off", "Jog fwd", "Jog rev", "Halt", "Point Move",
                                                          "Reset"}));
    EXPECT_EQ(pilot.text(407), "RESET");
    EXPECT_FALSE(pilot.isEnabled(402));
    EXPECT_FALSE(pilot.isEnabled(407));
    EXPECT_FALSE(pilot.isEnabled(404)) << "Reset has one place";
    // A command field is fixed to the double word, so the format list has one entry and is locked.
    EXPECT_EQ(pilot.items(402), (std::vector<std::string>{"DBLE WORD(Bin)"}));
}

}  // namespace

namespace {

// The area numbers of the SattCon driver. Which of them exist depends on the model: the extended
// I/O is tested on model 6 and the float registers on model 5.
enum SattArea : WORD { kSattIo = 1, kSattRegister, kSattAnalog, kSattFloat, kSattTimer, kSattExtendedIo };
// Formats this driver has beyond the eight of Format; they go into the same format word of the
// address.
constexpr WORD kSattFloatFormat = 9, kSattAnalogFormat = 10;
constexpr BYTE kDecimalFlags = 2 << 3;

// The controller text ends in the model's name and a full stop, and the name decides the number:
// 125 is model 4, 31 is model 5 and 115 is model 7.
TEST_F(WordAreaMember, SattConNamesItselfAndCarriesTheFieldDialog) {
    load(46);
    EXPECT_EQ(text(1), "64.64.64");
    EXPECT_EQ(text(2), "SattCon COMLI ");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(driver.GetPlcType(), 64);
    expectPanelDriver(0xC0, 64, 0x40, "SattCon COMLI V4.00");
    EXPECT_NE(FindResource(driver.GetHandle(), "DEFINEFIELDDLG", RT_DIALOG), nullptr);
    EXPECT_EQ(plcStringOf(4), "SattCon COMLI-SattCon 125.");
    EXPECT_EQ(plcStringOf(7), "SattCon COMLI-SattCon 115.");
    EXPECT_EQ(modelOfPlcString("SattCon COMLI-SattCon 31."), 5);
    const uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x36);
    EXPECT_EQ(setup.bytes[1] | setup.bytes[2] << 8, 2);
    EXPECT_EQ(setup.bytes[36] | setup.bytes[37] << 8, 1);
}

// I/O numbers are typed and written in octal, "I/O777" being 511. Analog inputs are written as
// four times the offset in octal: offset 16 is 64 and so "AI100". Registers stay decimal.
TEST_F(WordAreaMember, SattConOctalIoAndQuarterOctalAnalogInputs) {
    load(46);
    // With a BIT start "R100.07" is bit 8, with a WORD start the bit part is read over and the
    // word remains. "AI19" lies between two inputs and goes to offset 4, which is written as 16 in
    // octal, "AI20".
    checkTexts(2, {
        {"I/O777", kSattRegister, kBit, true, {kBit, kSattIo, 511, 0, 0}, "I/O777"},
        {"i/o17", kSattRegister, kBit, true, {kBit, kSattIo, 15, 0, 0}, "I/O17"},
        // An octal number stops at 8: what follows is no separator.
        {"I/O18", kSattRegister, kBit, false, {}, nullptr},
        {"I/O1000", kSattRegister, kBit, false, {}, nullptr},
        {"R100", kSattIo, kWord, true, {kWord, kSattRegister, 100, 0, 0}, "R100"},
        {"R100.07", kSattRegister, kBit, true, {kBit, kSattRegister, 100, 8, 0}, "R100.07"},
        {"R100.07", kSattRegister, kWord, true, {kWord, kSattRegister, 100, 0, 0}, "R100"},
        {"R5.1", kSattRegister, kByte, true, {kByte, kSattRegister, 5, 0, 1}, "R5.1"},
        {"TIM12", kSattRegister, kDword, true, {kDword, kSattTimer, 12, 0, 0}, "TIM12"},
        {"FR3", kSattRegister, kSattFloatFormat, false, {}, nullptr},  // no float registers on the 115
        {"AI0", kSattRegister, kWord, true, {kWord, kSattAnalog, 0, 0, 0}, "AI0"},
        {"AI4", kSattRegister, kWord, true, {kWord, kSattAnalog, 1, 0, 0}, "AI4"},
        {"AI19", kSattRegister, kWord, true, {kWord, kSattAnalog, 4, 0, 0}, "AI20"},
    });
    // Octal 474 is 316, a quarter of it 79, the last input of this model. 476 is 318 and is cut to
    // the same 79, so it comes back as "AI474"; 500 is 320 and would be offset 80, which is
    // refused.
    checkTexts(1, {
        {"AI100", kSattRegister, kWord, true, {kWord, kSattAnalog, 16, 0, 0}, "AI100"},
        {"AI474", kSattRegister, kWord, true, {kWord, kSattAnalog, 79, 0, 0}, "AI474"},
        {"AI476", kSattRegister, kWord, true, {kWord, kSattAnalog, 79, 0, 0}, "AI474"},
        {"AI17", kSattRegister, kWord, false, {}, nullptr},  // offset 3, below the SattCon 05's first
        {"AI500", kSattRegister, kWord, false, {}, nullptr},
        {"R28000", kSattRegister, kWord, true, {kWord, kSattRegister, 28000, 0, 0}, "R28000"},
    });
    checkTexts(5, {{"FR3", kSattRegister, kSattFloatFormat, true, {kSattFloatFormat, kSattFloat, 3, 0, 0}, "FR3"}});
    // The extended I/O starts at octal 12000, which is 5120; octal 11777 is one below and is
    // refused.
    checkTexts(6, {
        {"EI/O12000", kSattRegister, kBit, true, {kBit, kSattExtendedIo, 5120, 0, 0}, "EI/O12000"},
        {"EI/O11777", kSattRegister, kBit, false, {}, nullptr},
    });
}

// A register word lies at (number + 1024) * 2, so word 0 is byte 2048. Its two bytes are swapped:
// position 0 is at 2049 and position 1 at 2048. The analog inputs have no bias, and 16 gives 32.
TEST_F(WordAreaMember, SattConNeutralAddressesMirrorTheRegisterBytes) {
    load(46);
    const uPLCSETUP setup = setupOf(2);
    const struct {
        A10 address;
        BYTE code;
        WORD offset;
    } cases[] = {
        {{kWord, kSattRegister, 0, 0, 0}, 1, 2048},      // bias 1024 words
        {{kByte, kSattRegister, 0, 0, 0}, 1, 2049},      // byte 0 of the word lies at its other end
        {{kByte, kSattRegister, 0, 0, 1}, 1, 2048},
        {{kWord, kSattAnalog, 16, 0, 0}, 2, 32},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.address, setup);
        EXPECT_EQ(n.code, c.code) << c.address.area << "/" << c.address.offset << "." << int(c.address.position);
        EXPECT_EQ(n.offset, c.offset) << c.address.area << "/" << c.address.offset << "." << int(c.address.position);
    }
}

// Takes limits from text to raw value and back. A float too large is held at the largest one,
// 0x7F7FFFFF. An analog value keeps its low ten bits and is not held: 2000 - 1024 = 976. With
// fixed decimals the raw value is scaled, "12.5" with one decimal being 125.
TEST_F(WordAreaMember, SattConFloatAndAnalogLimits) {
    load(46);
    const auto toValue = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    const auto toText = exportOf<decltype(&ExpConvertMaxMin2String)>("ExpConvertMaxMin2String");
    const struct {
        WORD format;
        BYTE flags;
        BYTE decimals;
        const char* text;
        DWORD value;
        const char* written;
    } cases[] = {
        {kSattFloatFormat, kDecimalFlags, 0, "1e40", 0x7F7FFFFF, "3.402823E+38"},
        {kSattFloatFormat, kDecimalFlags, 0, "-1e40", 0xFF7FFFFF, "-3.402823E+38"},
        {kSattFloatFormat, kDecimalFlags, 0, "1.5", 0x3FC00000, "1.5"},
        {kSattFloatFormat, kDecimalFlags, 0, "abc", 0, "0"},
        {kSattAnalogFormat, kDecimalFlags, 0, "2000", 976, "976"},
        {kSattAnalogFormat, kDecimalFlags, 0, "1023", 1023, "1023"},
        {kSattAnalogFormat, kDecimalFlags | kDispFixedPoint, 1, "12.5", 125, "12.5"},
        {kSattAnalogFormat, kDecimalFlags | kDispFixedPoint, 2, "3", 300, "3.00"},
    };
    for (const auto& c : cases) {
        uPLCADR address = address10({c.format, c.format == kSattFloatFormat ? kSattFloat : kSattAnalog, 16, 0, 0});
        sDISPFORMAT display{};
        display.flags = c.flags;
        display.decimals = c.decimals;
        // Starts at 1, so the 0 expected for "abc" must have been written by the call.
        DWORD value = 1;
        EXPECT_TRUE(toValue(&display, &value, const_cast<char*>(c.text), &address, 0)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        char text[64] = {};
        toText(&display, value, text, &address);
        EXPECT_STREQ(text, c.written) << c.text;
    }
    // The formats' default limits.
    const struct {
        WORD format;
        DWORD maximum, minimum;
    } defaults[] = {{kSattFloatFormat, 0x7F7FFFFF, 0xFF7FFFFF}, {kSattAnalogFormat, 1023, 0}};
    for (const auto& d : defaults) {
        uPLCADR address = address10({d.format, kSattAnalog, 16, 0, 0});
        sDISPFORMAT display{};
        display.flags = kDecimalFlags;
        DWORD maximum = 7, minimum = 7;
        // With 1 as the last argument the call gives the default maximum, with 2 the minimum; no
        // text is needed then and null is passed. Both start at 7 to show that they are set.
        EXPECT_TRUE(toValue(&display, &maximum, nullptr, &address, 1));
        EXPECT_TRUE(toValue(&display, &minimum, nullptr, &address, 2));
        EXPECT_EQ(maximum, d.maximum) << d.format;
        EXPECT_EQ(minimum, d.minimum) << d.format;
    }
}

// A ten-bit value is shifted up by six bits for the panel: 1 becomes 0x0040 and 1023 becomes
// 0xFFC0. The minimum comes first in the block, then the maximum, and the way back shifts down
// again.
TEST_F(WordAreaMember, SattConAnalogValuesTravelInTheUpperTenBits) {
    load(46);
    sDISPFORMAT display{};
    display.flags = kDecimalFlags;
    display.minimum = 1;
    display.maximum = 1023;
    BYTE block[8] = {};
    BYTE pair[2] = {0x82, 1};  // a word, stored swapped
    EXPECT_EQ(exportOf<decltype(&ExpConvertMaxMinProject2PLC)>("ExpConvertMaxMinProject2PLC")(block, &display, 2, 130,
                                                                                           0, pair),
              1u);
    EXPECT_EQ(block[0] | block[1] << 8, 0x0040);
    EXPECT_EQ(block[2] | block[3] << 8, 0xFFC0);
    sDISPFORMAT back{};
    exportOf<decltype(&ExpConvertMaxMinPLC2Project)>("ExpConvertMaxMinPLC2Project")(block, &back, 2, 130, 0, pair);
    const DWORD backMin = back.minimum, backMax = back.maximum;
    EXPECT_EQ(backMin, 1u);
    EXPECT_EQ(backMax, 1023u);
    // A record default: shifted, then its bytes swapped.
    BYTE recipe[2] = {};
    EXPECT_EQ(exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC")(recipe, 0x0201,
                                                                                           &display, pair, 130),
              1u);
    // 0x0201 shifted by six is 0x8040. Stored low byte first that would be 40 80; swapped it is 80
    // 40.
    EXPECT_EQ(recipe[0], 0x80);
    EXPECT_EQ(recipe[1], 0x40);
    BYTE value[4] = {};
    exportOf<decltype(&ExpConvertRecDefPLC2Project)>("ExpConvertRecDefPLC2Project")(recipe, value, &display, pair,
                                                                                 130);
    EXPECT_EQ(value[0] | value[1] << 8, 0x0201);
    // A float limit passes unchanged, a float record default reversed.
    BYTE floatPair[2] = {0x83, 3};
    BYTE stored[4] = {};
    exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC")(stored, 0x3FC00000, &display,
                                                                                 floatPair, 129);
    // 1.5 is 0x3FC00000 and would be stored as 00 00 C0 3F. The order is reversed, and a float is
    // not shifted.
    EXPECT_EQ(std::vector<BYTE>(stored, stored + 4), (std::vector<BYTE>{0x3F, 0xC0, 0x00, 0x00}));
}

// A 1 in setup byte 3 halves the size of a merged read from 58 to 29 bytes. The record of a slave
// does not carry this choice.
TEST_F(WordAreaMember, SattConShortReadsFollowSetupByteThree) {
    load(46);
    uPLCSETUP setup = setupOf(2);
    uPLCADR address = address10({kWord, kSattRegister, 0, 0, 0});
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const DWORD normal = bytes(&setup, &address);
    setup.bytes[3] = 1;
    const DWORD shortened = bytes(&setup, &address);
    EXPECT_EQ(normal, 58u);
    EXPECT_EQ(shortened, 29u);
    // Reading a slave's bytes back from an image clears the choice.
    BYTE record[13] = {};
    // Byte 10 of the record is the model, here the same 2 as in the setup, so setup byte 3 is what
    // the call is seen to change.
    record[10] = 2;
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &setup,
                                                                                                         nullptr);
    EXPECT_EQ(setup.bytes[3], 0);
}

// Box 404 shows the octal number and not the stored offset: 79 appears as "474", and typing "100"
// stores 16.
TEST_F(WordAreaMember, SattConPageShowsAnalogNumbers) {
    load(46);
    ReferencePage page(driver.GetHandle(), address10({kWord, kSattAnalog, 79, 0, 0}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(404), "474");
    EXPECT_EQ(pilot.text(407), "AI474");
    page.enter(404, "100");
    EXPECT_EQ(read10(page.field->address).offset, 16);
    EXPECT_EQ(pilot.text(407), "AI100");
    page.spin(1);
    EXPECT_EQ(read10(page.field->address).offset, 79) << "down from the first wraps to the last";
    EXPECT_EQ(pilot.text(404), "474");
    picture(g_page, "P32MPLC046-FIELDREFPPG.png");
}

}  // namespace

namespace {

// The area numbers of the Square D driver. The float registers have a number here although their
// text "F7" is refused in the tests.
enum SyMaxArea : WORD { kSyStorage = 1, kSyFloat, kSyInput, kSyOutput, kSyRelay, kSyStatus, kSyControl, kSyControlStatus };

// The routing flag in setup byte 3 and the drop number, kept as the node, go into the slave record
// along with the model. An unknown model 0 is named as the 400.
TEST_F(WordAreaMember, SquareDNamesItselfAndRoutesThroughOneDrop) {
    load(11);
    EXPECT_EQ(text(1), "31.31.64");
    EXPECT_EQ(text(1001), "01");
    EXPECT_EQ(text(1016), "16");
    EXPECT_EQ(driver.GetPlcType(), 31);
    expectPanelDriver(0xC0, 31, 0x40, "Square D SY/MAX 4.00");
    EXPECT_EQ(plcStringOf(6), "Square D SY/MAX-MODEL 650.");
    EXPECT_EQ(plcStringOf(0), "Square D SY/MAX-MODEL 400.");
    EXPECT_EQ(modelOfPlcString("Square D SY/MAX-MODEL 500."), 4);
    uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x56);
    EXPECT_EQ(setup.bytes[1] | setup.bytes[2] << 8, 3);
    EXPECT_EQ(setup.bytes[3], 1) << "routed by default";
    EXPECT_NE(setup.common.flags & kPlcSetupNodeIdSet, 0);

    // The slave record: drop, model less 1, routing flag; read back whole.
    setup.common.nodeId = 42;
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                         nullptr);
    // Drop 42, then model 3 less 1, then the routing flag. Bytes 10 to 12 repeat the model in
    // full, the node and the 0x80 of a set node, as in the EasyIP record.
    EXPECT_EQ(std::vector<BYTE>(record, record + 13), (std::vector<BYTE>{42, 2, 1, 0, 0, 0, 0, 0, 0, 0, 3, 42, 0x80}));
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                         nullptr);
    EXPECT_EQ(back.bytes[3], 1);
    EXPECT_EQ(back.common.nodeId, 42);
    // Without a drop of its own the record takes the node the host gave.
    uPLCSETUP unset = setupOf(9);
    BYTE context[100] = {};
    // The host's node lies at byte 83 of the context; it is used because setupOf(9), unlike the
    // default setup, brings no drop of its own.
    context[83] = 17;
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &unset,
                                                                                                         context);
    EXPECT_EQ(record[0], 17);
    EXPECT_EQ(record[1], 2) << "a model outside the table counts as the 400/401";
}

// Registers and bits both start at 1 here, so "DR0" is refused and bit 16 is written ".16",
// without the shift by one of the other drivers. Model 1 ends at register 44, while model 3 goes
// on past 100.
TEST_F(WordAreaMember, SquareDRegistersCountFromOne) {
    load(11);
    checkTexts(1, {
        {"DR1", kSyStorage, kWord, true, {kWord, kSyStorage, 1, 0, 0}, "DR1"},
        {"DR44", kSyStorage, kWord, true, {kWord, kSyStorage, 44, 0, 0}, "DR44"},
        {"DR0", kSyStorage, kWord, false, {}, nullptr},
        {"DR45", kSyStorage, kWord, false, {}, nullptr},
    });
    checkTexts(3, {
        {"DR100", kSyStorage, kWord, true, {kWord, kSyStorage, 100, 0, 0}, "DR100"},
        // A bit text after a register makes the address that bit, whatever the format.
        {"DR100.03", kSyStorage, kWord, true, {kBit, kSyStorage, 100, 3, 0}, "DR100.03"},
        {"DR100", kSyStorage, kBit, true, {kWord, kSyStorage, 100, 0, 0}, "DR100"},
        {"X5", kSyStorage, kBit, true, {kWord, kSyInput, 5, 0, 0}, "X5"},
        {"X5.16", kSyStorage, kBit, true, {kBit, kSyInput, 5, 16, 0}, "X5.16"},
        {"X5.01", kSyStorage, kBit, true, {kBit, kSyInput, 5, 1, 0}, "X5.01"},
        // Sixteen bits in a register: 17 names none and the bit stays.
        {"X5.17", kSyStorage, kBit, true, {kBit, kSyInput, 5, 1, 0}, "X5.01"},
        {"Y12.16", kSyStorage, kBit, true, {kBit, kSyOutput, 12, 16, 0}, "Y12.16"},
        {"R7", kSyStorage, kWord, true, {kWord, kSyRelay, 7, 0, 0}, "R7"},
        // The float registers are no area of any model.
        {"F7", kSyStorage, kWord, false, {}, nullptr},
    });
}

// Register 5 is word 4 of the image, at bytes 8 and 9. The upper byte comes first: bit 16 is bit 7
// of byte 8 and bit 1 is bit 0 of byte 9.
TEST_F(WordAreaMember, SquareDImageWordsAreRegisterLessOneMirrored) {
    load(11);
    const uPLCSETUP setup = setupOf(3);
    const Neutral word = toNeutral({kWord, kSyStorage, 1, 0, 0}, setup);
    EXPECT_EQ(word.code, 1);
    EXPECT_EQ(word.offset, 0);
    const Neutral high = toNeutral({kBit, kSyInput, 5, 16, 0}, setup);
    EXPECT_EQ(high.code, 3);
    EXPECT_EQ(high.offset, 8) << "bit 16 lies in the word's upper byte, mirrored to its first";
    EXPECT_EQ(high.bit, 7);
    const Neutral low = toNeutral({kBit, kSyInput, 5, 1, 0}, setup);
    EXPECT_EQ(low.offset, 9);
    EXPECT_EQ(low.bit, 0);
}

// A drop number has at most two digits: 99 is stored, and "100" becomes 0 instead of being cut or
// held at 99.
TEST_F(WordAreaMember, SquareDSetupDialogDropNumber) {
    load(11);
    const struct {
        const char* typed;
        WORD stored;
    } cases[] = {{"7", 7}, {"99", 99}, {"100", 0}};
    for (const auto& c : cases) {
        uPLCSETUP setup = defaultSetup();
        runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Square D SY/MAX - PLC Setup");
            EXPECT_TRUE(pilot.isEnabled(517));
            pilot.setText(517, c.typed);
            pilot.press(IDOK);
        });
        const WORD node = setup.common.nodeId;
        EXPECT_EQ(node, c.stored) << c.typed;
    }
    // Without routing the drop number cannot be typed.
    uPLCSETUP setup = defaultSetup();
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        pilot.check(520, false);
        // The notice follows the check mark, as in the EasyIP slave test, so that the dialog locks
        // box 517.
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(520, BN_CLICKED), 0);
        EXPECT_FALSE(pilot.isEnabled(517));
        picture(pilot.dialog(), "P32MPLC011-500.png");
        pilot.press(IDOK);
    });
    EXPECT_EQ(setup.bytes[3], 0);
}

// Button 494, the first byte, does not exist on this page, so code that asks for it gets a null
// window. The bit list starts at "01", as the bits count from 1.
TEST_F(WordAreaMember, SquareDPageHasNoFirstByteButton) {
    load(11);
    ReferencePage page(driver.GetHandle(), address10({kWord, kSyStorage, 1, 0, 0}), setupOf(3));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().items(403), (std::vector<std::string>{"Storage Register", "Input", "Output", "Internal Relay"}));
    EXPECT_EQ(GetDlgItem(g_page, 494), nullptr);
    ASSERT_TRUE(page.pilot().chooseText(402, "BIT"));
    EXPECT_EQ(page.pilot().items(428).front(), "01");
    picture(g_page, "P32MPLC011-FIELDREFPPG.png");
}

}  // namespace

namespace {

// The general area comes last and is number 11; the last test of the file uses that number
// directly.
enum RpxArea : WORD {
    kRpxCounters = 1, kRpxInputs, kRpxOutputs, kRpxInternal, kRpxAnalogs, kRpxTransfer, kRpxTimers, kRpxTmw,
    kRpxGrafcet, kRpxParameters, kRpxGeneral
};

// Model 3 does not exist and is written as the plain RPX, which reads back as model 1. A new field
// starts at word 240, the first of the general area.
TEST_F(WordAreaMember, CrouzetNamesItself) {
    load(74);
    EXPECT_EQ(text(1), "92.92.64");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(driver.GetPlcType(), 92);
    expectPanelDriver(0xC0, 92, 0x40, "Crouzet RPX V4.00");
    EXPECT_EQ(plcStringOf(2), "Crouzet RPX-RPX MICRO.");
    EXPECT_EQ(plcStringOf(3), "Crouzet RPX-RPX.");
    EXPECT_EQ(modelOfPlcString("Crouzet RPX-RPX MICRO."), 2);
    EXPECT_EQ(modelOfPlcString("Crouzet RPX-RPX."), 1);
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpFixNumericbase"), nullptr);
    const uPLCSETUP setup = defaultSetup();
    EXPECT_EQ(setup.bytes[0], 0x57);
    // A new field: a general word at 240.
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    uPLCSETUP copy = setup;
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &copy, &field, 4));
    EXPECT_EQ(read10(field.address).area, kRpxGeneral);
    EXPECT_EQ(read10(field.address).format, kWord);
    EXPECT_EQ(read10(field.address).offset, 240);
}

// The prefix sets the format whatever the start was: "C" a bit, "BC" a byte, "WC" a word, and "X",
// "B" and "W" do the same for the general area. A "C" without a bit number ends as the word and is
// written "WC5".
TEST_F(WordAreaMember, CrouzetPrefixesNameTheValueSize) {
    load(74);
    checkTexts(1, {
        {"C5.03", kRpxGeneral, kWord, true, {kBit, kRpxCounters, 5, 4, 0}, "C5.03"},
        {"BC5.1", kRpxGeneral, kWord, true, {kByte, kRpxCounters, 5, 0, 1}, "BC5.1"},
        // 2 is not below the element size: the byte position stays.
        {"BC5.2", kRpxGeneral, kWord, true, {kByte, kRpxCounters, 5, 0, 0}, "BC5.0"},
        {"WC5", kRpxGeneral, kWord, true, {kWord, kRpxCounters, 5, 0, 0}, "WC5"},
        {"C5", kRpxGeneral, kBit, true, {kWord, kRpxCounters, 5, 0, 0}, "WC5"},
        // After a BIT or general prefix a bit text makes the address BIT.
        {"WC5.03", kRpxGeneral, kWord, true, {kWord, kRpxCounters, 5, 0, 0}, "WC5"},
        {"I3.00", kRpxGeneral, kWord, true, {kBit, kRpxInputs, 3, 1, 0}, "I3.00"},
        {"WI3", kRpxGeneral, kWord, true, {kWord, kRpxInputs, 3, 0, 0}, "WI3"},
        {"X240.15", kRpxCounters, kWord, true, {kBit, kRpxGeneral, 240, 16, 0}, "X240.15"},
        {"B300.0", kRpxCounters, kWord, true, {kByte, kRpxGeneral, 300, 0, 0}, "B300.0"},
        {"W511", kRpxCounters, kWord, true, {kWord, kRpxGeneral, 511, 0, 0}, "W511"},
        {"W240", kRpxCounters, kWord, true, {kWord, kRpxGeneral, 240, 0, 0}, "W240"},
        {"W239", kRpxCounters, kWord, false, {}, nullptr},
        {"WC32", kRpxCounters, kWord, false, {}, nullptr},
    });
    // Model 2 has a shorter general area that ends at 255, where model 1 goes on to 511.
    checkTexts(2, {
        {"W255", kRpxCounters, kWord, true, {kWord, kRpxGeneral, 255, 0, 0}, "W255"},
        {"W256", kRpxCounters, kWord, false, {}, nullptr},
    });
}

// The areas follow each other in words under one code: counters 0 to 31, inputs from 32,
// parameters up to 239, general words under their own number from 240. The panel offset is twice
// the word, so input 0 is at 64 and parameter 31 at 478.
TEST_F(WordAreaMember, CrouzetAreasLieInOneWordSpace) {
    load(74);
    const uPLCSETUP setup = setupOf(1);
    EXPECT_EQ(toNeutral({kWord, kRpxCounters, 31, 0, 0}, setup).offset, 62);
    EXPECT_EQ(toNeutral({kWord, kRpxInputs, 0, 0, 0}, setup).offset, 64);
    EXPECT_EQ(toNeutral({kWord, kRpxParameters, 31, 0, 0}, setup).offset, 2 * 239);
    EXPECT_EQ(toNeutral({kWord, kRpxGeneral, 240, 0, 0}, setup).offset, 480);
    // Byte positions are mirrored in the word.
    EXPECT_EQ(toNeutral({kByte, kRpxCounters, 5, 0, 1}, setup).offset, 10);
    EXPECT_EQ(toNeutral({kByte, kRpxCounters, 5, 0, 0}, setup).offset, 11);
    // The code is the same for all of them, so the offset alone must find the area again: byte 64
    // is word 32, the first input.
    const A10 back = fromNeutral(1, 64, setup);
    EXPECT_EQ(back.area, kRpxInputs);
    EXPECT_EQ(back.offset, 0);
}

// The area list offers all eleven areas. The page is closed by its block before the setup dialog
// opens, which is left with Cancel since just its contents are checked.
TEST_F(WordAreaMember, CrouzetPageAndSetup) {
    load(74);
    {
        ReferencePage page(driver.GetHandle(), address10({kWord, kRpxGeneral, 240, 0, 0}), setupOf(1));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_EQ(pilot.items(403).size(), 11u);
        EXPECT_EQ(pilot.text(407), "W240");
        ASSERT_TRUE(pilot.chooseText(402, "BIT"));
        EXPECT_EQ(pilot.items(428).size(), 16u);
        EXPECT_EQ(pilot.text(407), "X240.00");
        picture(g_page, "P32MPLC074-FIELDREFPPG.png");
    }
    uPLCSETUP setup = defaultSetup();
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Crouzet RPX - PLC Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"1) RPX", "2) MICRO RPX"}));
        picture(pilot.dialog(), "P32MPLC074-500.png");
        pilot.press(IDCANCEL);
    });
}

}  // namespace

namespace {

// Addresses read back from a damaged image name areas, formats or bits no
// table has: no text is written for them, and none reads past a table.
TEST_F(WordAreaMember, AddressesOutsideTheTablesWriteNoText) {
    // An unknown area gives an empty text. If the area is known, just the part that is out of
    // range is dropped: bit 99 leaves "F1", byte 200 leaves "FW1". The analog offset 0xFFFF is not
    // checked against the range: four times 65535 is 777774 in octal.
    const struct {
        unsigned short dll;
        A10 address;
        const char* written;
    } cases[] = {
        {153, {kWord, 0, 1, 0, 0}, ""},
        {153, {kWord, 2, 1, 0, 0}, ""},  // "not used!"
        {153, {kWord, 999, 1, 0, 0}, ""},
        {153, {999, kFlag, 1, 0, 0}, "FW1"},
        {153, {kBit, kFlag, 1, 99, 0}, "F1"},
        {153, {kByte, kFlag, 1, 0, 200}, "FW1"},
        {46, {kWord, 3, 0xFFFF, 0, 0}, "AI777774"},
        {74, {kBit, 11, 240, 0xFFFF, 0}, "X240"},
    };
    for (const auto& c : cases) {
        // Each row loads its own driver, so rows of different drivers can stand in any order.
        load(c.dll);
        EXPECT_EQ(format(address10(c.address), setupOf(1)), c.written)
            << c.dll << ": area " << c.address.area << " format " << c.address.format;
    }
}

}  // namespace
