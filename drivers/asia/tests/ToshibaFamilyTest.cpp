// The Toshiba family through the driver manager: identity, address texts of
// the single-controller members and of the computer-link member, controller
// strings, new setups, protocol parameters and the dialogs.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;
using plctest::ReferencePage;

// Drives members 86, 43 and 37 through their exports and holds the results against fixed tables.
// Every test loads a member number first, because the calls through driver, exportOf, parse and
// format go to the member loaded last. Addresses travel as raw uPLCADR bytes: addressOf lays a
// readable Toshiba value into them, the driver works on the bytes, and read turns them back for
// comparison. The format ids count up from 1 to 10 and are the values stored in the address, so
// their order must not change.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kFloatIeee };

// The Toshiba member of uPLCADR.
struct Toshiba {
    // The bit field counts from 1 while the typed digit counts from 0, so digit F is stored as 16
    // and 0 means no bit.
    WORD format = 0, area = 0, offset = 0, bit = 0;
    // Counts from 0, unlike the bit field: 0 is the low byte and 1 the high byte of a two-byte
    // element.
    BYTE position = 0;
    bool operator==(const Toshiba&) const = default;
};
uPLCADR addressOf(const Toshiba& t) {
    // Clearing first gives the bytes not written below a known value; the refusal check later
    // compares the whole structure. The words start at odd offsets, hence memcpy rather than a
    // WORD pointer.
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &t.format, 2);
    std::memcpy(a.bytes + 3, &t.area, 2);
    std::memcpy(a.bytes + 5, &t.offset, 2);
    std::memcpy(a.bytes + 7, &t.bit, 2);
    a.bytes[9] = t.position;
    return a;
}
// The inverse of addressOf with the same offsets; change both together. Byte 0 and the bytes after
// 9 are not read, so equality of two Toshiba values says nothing about them.
Toshiba read(const uPLCADR& a) {
    Toshiba t;
    std::memcpy(&t.format, a.bytes + 1, 2);
    std::memcpy(&t.area, a.bytes + 3, 2);
    std::memcpy(&t.offset, a.bytes + 5, 2);
    std::memcpy(&t.bit, a.bytes + 7, 2);
    t.position = a.bytes[9];
    return t;
}
// Lets a failed comparison print the fields instead of raw bytes; it must stay in the namespace of
// Toshiba to be found. The position is widened to int because a BYTE would be printed as a
// character.
std::ostream& operator<<(std::ostream& out, const Toshiba& t) {
    return out << "{format " << t.format << ", area " << t.area << ", offset " << t.offset << ", bit " << t.bit
               << ", position " << int{t.position} << "}";
}

class ToshibaMember : public plctest::MemberFixture {
protected:
    // Builds a project that is zero except for the model id at byte 18 and returns the text the
    // loaded member writes for it. The caller must have loaded a member.
    std::string plcString(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
        char out[64] = {};
        exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, project.get());
        return out;
    }
};

TEST_F(ToshibaMember, EveryMemberNamesItself) {
    // The first string repeats the type number twice, so type 104 goes with "104.104.64"; a new
    // member needs both values.
    const struct {
        unsigned short dll;
        DWORD type;
        const char* string1;
    } members[] = {{86, 104, "104.104.64"}, {43, 61, "61.61.64"}, {37, 55, "55.55.64"}};
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
    }
}

// The start address is part of the input: its area and format are tried before others, so the same
// text can give different results. Expected and written count only when taken is true.
struct TextCase {
    unsigned short dll;
    WORD model;
    Toshiba start;
    const char* input;
    bool taken;
    Toshiba expected;
    const char* written;
};

TEST_F(ToshibaMember, AddressTextsReadAndWriteBack) {
    // The same text depends on the start format. "D100 3" on a BIT address stores bit 4, one more
    // than the digit, while on a WORD address the digit is dropped and "D100" is written back. A
    // BIT address given "X10" without a digit turns to WORD and reads "XW10". "D4096" is refused
    // because model 1 ends at 4095, and area 13 because the areas end at 12.
    const TextCase cases[] = {
        {43, 1, {kWord, 1, 0, 0}, "d100", true, {kWord, 5, 100, 0}, "D100"},
        {43, 1, {kBit, 1, 0, 0}, "X10 F", true, {kBit, 1, 10, 16}, "X10 F"},
        {43, 1, {kBit, 1, 0, 0}, "X10", true, {kWord, 1, 10, 0}, "XW10"},
        {43, 1, {kByte, 1, 0, 0}, "XW10 8", true, {kByte, 1, 10, 0, 1}, "XW10 8"},
        {43, 1, {kByte, 1, 0, 0}, "XW10", true, {kByte, 1, 10, 0, 0}, "XW10 0"},
        {43, 1, {kBit, 5, 0, 0}, "D100 3", true, {kBit, 5, 100, 4}, "D100 3"},
        {43, 1, {kWord, 5, 0, 0}, "D100 3", true, {kWord, 5, 100, 0}, "D100"},
        {43, 1, {kWord, 5, 0, 0}, "T.5", true, {kBit, 8, 5, 0}, "T.5"},
        {43, 1, {kWord, 5, 0, 0}, "T5", true, {kWord, 6, 5, 0}, "T5"},
        {43, 1, {kWord, 5, 0, 0}, "  D 100", true, {kWord, 5, 100, 0}, "D100"},
        // Through the BYTE prefix among every format; the general prefix for a block field below.
        {43, 1, {kBit, 1, 0, 0}, "XW10", true, {kByte, 1, 10, 0, 0}, "XW10 0"},
        {43, 1, {kFloatIeee, 1, 10, 0}, "X10 0", true, {kFloatIeee, 1, 10, 0}, "X10 0"},
        {43, 3, {kWord, 5, 0, 0}, "W100", true, {kWord, 4, 100, 0}, "W100"},
        {43, 1, {kWord, 5, 0, 0}, "X10F", false, {}, nullptr},
        {43, 1, {kWord, 5, 0, 0}, "D-1", false, {}, nullptr},
        {43, 1, {kWord, 5, 0, 0}, "D4096", false, {}, nullptr},
        {43, 1, {kWord, 13, 0, 0}, "D100", false, {}, nullptr},
        {37, 1, {kBit, 1, 0, 0}, "X5 0F", true, {kBit, 1, 5, 16}, "X5 0F"},
        {37, 1, {kBit, 1, 0, 0}, "X5 F", true, {kBit, 1, 5, 16}, "X5 0F"},
        {37, 1, {kWord, 5, 0, 0}, "ZW3", true, {kWord, 4, 3, 0}, "ZW3"},
        // The computer-link member: after a general prefix a digit makes the address BIT.
        {86, 1, {kWord, 5, 0, 0}, "D100 8", true, {kBit, 5, 100, 9}, "D100 8"},
        // It refuses BYTE formats, so a BYTE address turns to the area's BIT.
        {86, 1, {kByte, 1, 0, 0}, "XW10 8", true, {kBit, 1, 10, 9}, "X10 8"},
        {86, 1, {kWord, 5, 0, 0}, "X10F", false, {}, nullptr},
    };
    // Each row loads its own member, so rows can be added or reordered freely.
    for (const TextCase& c : cases) {
        load(c.dll);
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.dll << " " << c.input;
        // A refused text must leave every byte as it was, including those read() does not look at,
        // so the whole structure is compared.
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.dll << " " << c.input;
        // Formats the address that parse has just filled, so the written text is the member's own
        // form of the input: for member 37 "X5 F" comes back as "X5 0F".
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.dll << " " << c.input;
    }
}

TEST_F(ToshibaMember, ControllerStringsNameTheModel) {
    load(86);
    EXPECT_EQ(plcString(1), "Toshiba T CL-T2.");
    // Ids outside 1 to 3 give the text of model 1, checked here below the range with 0 and above
    // it with 7.
    EXPECT_EQ(plcString(0), "Toshiba T CL-T2.");
    EXPECT_EQ(plcString(7), "Toshiba T CL-T2.");
    load(43);
    EXPECT_EQ(plcString(3), "Toshiba T-T1.");
    load(37);
    EXPECT_EQ(plcString(2), "Toshiba-EX250-4K.");
    auto project = std::make_unique<sPROJECT>();
    std::memset(project.get(), 0, sizeof(sPROJECT));
    const auto back = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    WORD model = 0;
    back("Toshiba-EX500.", project.get());
    std::memcpy(&model, reinterpret_cast<BYTE*>(project.get()) + 18, 2);
    EXPECT_EQ(model, 3);
    // The project still holds model 3 from the call before, so reading 1 shows that an unknown
    // text sets the first model and does not just leave the old value.
    back("nothing", project.get());
    std::memcpy(&model, reinterpret_cast<BYTE*>(project.get()) + 18, 2);
    EXPECT_EQ(model, 1);
}

TEST_F(ToshibaMember, NewSetupsAndProtocolParameters) {
    // The members differ in serial byte, first node id and treatment of setup byte 3, so each row
    // carries its own expectations.
    const struct {
        unsigned short dll;
        BYTE comm;
        WORD node;
        bool clearsWordThree;
    } members[] = {{86, 0x36, 1, true}, {43, 0x36, 0, true}, {37, 0x55, 255, false}};
    for (const auto& m : members) {
        load(m.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        EXPECT_EQ(setup.common.serial, m.comm) << m.dll;
        EXPECT_EQ(WORD{setup.common.nodeId}, m.node) << m.dll;
        EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
        // Byte 10 of the record comes back as the model and byte 11 as the node id. The target
        // setup starts with no flags, so the node id flag must come from the conversion.
        std::array<BYTE, 13> record{};
        record[10] = 2;
        record[11] = 0x05;
        record[12] = 0x80;
        uPLCSETUP back{};
        // Filled with a value other than zero so that a member that clears the byte can be told
        // from one that leaves it alone.
        back.bytes[3] = 0x11;
        exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
            record.data(), &back, nullptr);
        EXPECT_EQ(WORD{back.common.model}, 2);
        EXPECT_EQ(WORD{back.common.nodeId}, 5);
        EXPECT_TRUE(back.common.flags & kPlcSetupNodeIdSet);
        EXPECT_EQ(back.bytes[3], m.clearsWordThree ? 0 : 0x11) << m.dll;
    }
}

// Only the single-controller T member marks FLOAT IEEE a float for the panel.
TEST_F(ToshibaMember, FloatIeeeIsAFloatInTheNeutralFormOf043) {
    for (const auto [dll, kind] : {std::pair<unsigned short, BYTE>{43, 3}, {86, 1}}) {
        load(dll);
        uPLCADR address = addressOf({kFloatIeee, 5, 0, 0});
        // Both bytes start at 0, so the values must come from the export: the first is 3 for both
        // members, the second 3 for member 43 and 1 for member 86.
        BYTE pair[2] = {};
        ASSERT_TRUE(exportOf<decltype(&ExpConvertDataFormProject2PLC)>("ExpConvertDataFormProject2PLC")(
            &address, 0, 0, 4, pair));
        EXPECT_EQ(pair[0], 3) << dll;
        EXPECT_EQ(pair[1], kind) << dll;
    }
}

TEST_F(ToshibaMember, DialogsShowTheirControls) {
    for (const unsigned short dll : {86, 43, 37}) {
        load(dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        // The script has to be in place before DoPlc opens the dialog. It captures dll by
        // reference, which holds because the dialog runs within the same loop pass.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCOUNT, 0, 0), 3);
            picture(pilot.dialog(), ("P32MPLC0" + std::to_string(dll) + "-500.png").c_str());
            // The communication button stays inside the folded dialog.
            for (const std::string& problem : win32::findLayoutProblems(pilot.dialog()))
                EXPECT_EQ(problem.find("control 510 "), std::string::npos) << dll << ": " << problem;
            // Cancel ends the dialog, so the setup is not under test here and the result of DoPlc
            // is not looked at.
            pilot.press(IDCANCEL);
        });
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    load(37);
    // Bit 16 must appear on the page as "0F", the same two-digit form member 37 writes in the text
    // cases.
    ReferencePage page(driver.GetHandle(), addressOf({kBit, 1, 5, 16}), setupOf(1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(407), "X5 0F");
    EXPECT_EQ(page.pilot().items(403).size(), 7u);
    picture(plctest::g_page, "P32MPLC037-FIELDREFPPG.png");
}

}  // namespace
