// The Modbus family through the driver manager: identity, address texts of
// both bases, the panel address record, setups and their dialogs.
#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "mec/MECPlcDriver.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sSPROTINFO.h"
#include "sTARGSETUP.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

// The numbers match the format codes the plug-ins store in an address. Formats above kAscii appear
// further down as bare numbers: 9 is FLOAT, 10 INV DBLE WORD(Bin), 12 INV FLOAT, 13 INV WORD
// (Bin), 14 INV WORD (BCD) and 15 ASCII INV.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
// These area numbers fit the TCP and RTU members. The April member (102) counts its own areas from
// 1, where 3 is MW, 4 is MX and 5 is RX, so its tests pass bare numbers instead of these names.
enum Area : WORD { kInputs = 1, kCoils, kHolding, kInputRegisters, kNodeOverride, kNodeControl };

// Builds a project address with every other byte zero. The offset has 32 bits but lies in two
// places: the low word in common.offset, the high word in bytes 10 and 11. For example 105536
// (0x19C40) gives the word 0x9C40 and bytes 1 and 0. The bit counts from 1, so 6 is the bit that
// texts show as ".05".
uPLCADR addressOf(WORD area, DWORD offset, WORD format, WORD bit = 0) {
    uPLCADR a{};
    a.common.area = area;
    a.common.offset = static_cast<WORD>(offset);
    a.bytes[10] = static_cast<BYTE>(offset >> 16);
    a.bytes[11] = static_cast<BYTE>(offset >> 24);
    a.common.format = format;
    a.common.bit = bit;
    return a;
}
// The inverse of addressOf. Each byte is widened to DWORD before the shift, so a set top bit in
// byte 11 does not run into the sign of an int. Tests use this instead of common.offset wherever
// an offset may pass 65535.
DWORD offsetOf(const uPLCADR& a) { return a.common.offset | DWORD{a.bytes[10]} << 16 | DWORD{a.bytes[11]} << 24; }
// Stores the port low byte first, which is the order the setup keeps; the panel's protocol record
// holds it high byte first.
void setWordPort(uPLCSETUP& s, WORD port) {
    s.bytes[14] = static_cast<BYTE>(port);
    s.bytes[15] = static_cast<BYTE>(port >> 8);
}

// Renders a setup dialog for a person to look at and checks its layout. The
// framework folds the node list away below the model list while one
// controller is set up, so controls left below the fold are no fault.
void picture(win32::DialogPilot& pilot, const char* name) {
    EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / name).string()));
    auto problems = win32::findLayoutProblems(pilot.dialog());
    // The fold complaint is recognised by its wording, so a change to that message in
    // findLayoutProblems would make pictures of folded dialogs fail here.
    std::erase_if(problems, [](const std::string& p) { return p.find("lies outside the dialog") != std::string::npos; });
    // The text after EXPECT_TRUE is evaluated only when the check fails, so front() is not reached
    // with an empty list.
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
}

// The page made last by createPage. ReferencePage reads it for every action, so two pages must not
// be alive at the same time; a test that needs two closes the first by ending its scope.
HWND g_page = nullptr;

// The callback handed to AttachPLCFieldDialog, which calls it to have its page created. It returns
// 1 when the page exists and 0 when CreateDialogParam fails; in that case g_page is null.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    // The page needs a parent window, and a bare visible popup stands in for the host's field
    // dialog. It has to be visible, since a child of a hidden window does not count as visible and
    // the isVisible checks would fail.
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

// Adds setups and panel records to the shared fixture. Both helpers work on whichever member the
// test loaded last, so load() has to come before panelRecord().
class ModbusMember : public plctest::MemberFixture {
protected:
    // Makes a zeroed setup with a model and at most one further byte. Index 0 means that no byte
    // is set, so byte 0 cannot be set this way. The numbering switch lies at a different index per
    // member: byte 7 for TCP, byte 5 for the slave.
    uPLCSETUP setupOf(WORD model, BYTE switchByte = 0, BYTE switchValue = 0) {
        uPLCSETUP setup{};
        setup.common.model = model;
        if (switchByte) setup.bytes[switchByte] = switchValue;
        return setup;
    }
    // Converts an address to the 12 byte record sent to the panel. As the tests read it, byte 0 is
    // the node, byte 1 the area code and bytes 2 to 5 the element address, low byte first. Address
    // and setup are copies, so nothing the export might write to them reaches the caller.
    std::vector<BYTE> panelRecord(uPLCADR address, uPLCSETUP setup) {
        // The filler is neither 0 nor a value the tests expect, so a byte the export leaves
        // unwritten cannot pass for a written zero. It is also the same in each record, which lets
        // whole records be compared.
        std::vector<BYTE> record(12, 0xEE);
        BYTE bit = 0;
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(record.data(), &address,
                                                                                          &setup, &bit, 0, 0);
        return record;
    }
};

TEST_F(ModbusMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        DWORD protocol;
        const char* string1;
        const char* name;
        DWORD size;
        BYTE interface;
        const char* header;
    } members[] = {
        {160, 178, "178.178.79", "Modbus/TCP", 32768, 0x88, "Modbus/TCP v4.15"},
        {166, 184, "184.184.74", "Modbus RTU", 49152, 0xC0, "Modbus RTU V4.10"},
        {5, 22, "22.22.64", "Modicon Modbus", 32768, 0xC0, "Modicon Modbus V4.00"},
        {127, 145, "145.145.69", "Modbus Slave", 49152, 0xC5, "Modbus slave 4.5"},
        {102, 120, "120.120.66", "April JBUS    ", 49152, 0xC0, "April JBUS     V4.02"},
    };
    // The expected values differ per plug-in, so each one is loaded, compared with its row and
    // freed again before the next.
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.protocol);
        EXPECT_EQ(text(1), m.string1);
        EXPECT_EQ(text(2), m.name);
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        ASSERT_NE(found, nullptr) << m.name;
        const DWORD size = SizeofResource(driver.GetHandle(), found);
        EXPECT_EQ(size, m.size) << m.name;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], m.interface) << m.name;
        // Byte 16 counts blocks of 16384 bytes, rounded up: 32768 gives 2 and 49152 gives 3.
        EXPECT_EQ(bytes[16], (m.size + 16383) / 16384) << m.name;
        // The record has one byte for the protocol number. All the numbers in the table lie below
        // 256, so the cast loses nothing.
        EXPECT_EQ(bytes[256], static_cast<BYTE>(m.protocol)) << m.name;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), m.header);
        // The resource bytes belong to the loaded module, so the member is freed only after the
        // last read through the pointer.
        driver.FreeDrivers();
    }
}

// Beyond the family's interface only the TCP member gives its node as an IP
// text and checks its symbol import's tags.
TEST_F(ModbusMember, OnlyTheTcpMemberExportsItsOwnAdditions) {
    const struct {
        unsigned short dll;
        bool tcp;
    } members[] = {{160, true}, {166, false}, {5, false}, {127, false}, {102, false}, {85, false}};
    for (const auto& m : members) {
        load(m.dll);
        // Presence is compared with the flag in both directions: a missing export on the TCP
        // member fails, and so does an extra one on any of the others.
        for (const char* name : {"ExpGetPLCNodeStringAsIP", "ExpUseCustomTagValidation"})
            EXPECT_EQ(GetProcAddress(driver.GetHandle(), name) != nullptr, m.tcp) << m.dll << " " << name;
        for (const char* name : {"ExpIsCompatibleTag", "ExpUpdateFieldFromTagDb"})
            EXPECT_NE(GetProcAddress(driver.GetHandle(), name), nullptr) << m.dll << " " << name;
        driver.FreeDrivers();
    }
}

TEST_F(ModbusMember, TcpTextsFollowTheNumberingSwitch) {
    load(160);
    // Byte 7 is the TCP member's numbering switch: 0 shows Modicon numbers, which start at 1, and
    // 1 shows numbers that start at 0.
    const uPLCSETUP modicon = setupOf(1, 7, 0), zeroBased = setupOf(1, 7, 1);
    // The stored offset uses a base of 40000 and the text one of 400000, so 40001 becomes 400001.
    // The shorter stored base leaves the element count the same: 40001 - 40000 = 1.
    EXPECT_EQ(format(addressOf(kHolding, 40001, kWord), modicon), "HREG400001");
    EXPECT_EQ(format(addressOf(kHolding, 40001, kBit, 6), modicon), "HREG400001.05");
    // In Modicon numbering no element 0 exists, so an offset that equals the area's base shows as
    // the first element: 10000 becomes INP100001. Zero-based numbering, two lines below, shows the
    // base as it is.
    EXPECT_EQ(format(addressOf(kInputs, 10000, kBit), modicon), "INP100001");
    EXPECT_EQ(format(addressOf(kCoils, 1, kBit), modicon), "OUTP1");
    EXPECT_EQ(format(addressOf(kHolding, 40000, kWord), zeroBased), "HREG400000");

    // Lower case and a space after the area name are accepted, while trailing characters and a
    // number with too few digits are not. HREG465536 passes as a WORD, giving 40000 + 65536 =
    // 105536, but fails as a DWORD, which takes two registers. The bit in the text counts from 0
    // and the stored one from 1, so ".5" becomes 6.
    const struct { const char* text; WORD format; bool ok; DWORD offset; WORD bit; } cases[] = {
        {"hreg 400001", kWord, true, 40001, 0},
        {"HREG400001X", kWord, false, 0, 0},
        {"HREG400001.5", kBit, true, 40001, 6},
        {"HREG40001", kWord, false, 0, 0},
        {"HREG465536", kDword, false, 0, 0},
        {"HREG465536", kWord, true, 105536, 0},
        {"OUTP65536", kBit, true, 65536, 0},
        {"INP100000", kBit, true, 10000, 0},
        {"XYZ1", kWord, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Every case starts from coil 7, an address that none of the texts names. A success
        // therefore has to replace area and offset, and a failure can be compared byte for byte
        // with the copy.
        uPLCADR a = addressOf(kCoils, 7, c.format);
        const uPLCADR before = a;
        EXPECT_EQ(parse(c.text, a, modicon), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0) << c.text << " left the address untouched";
            continue;
        }
        EXPECT_EQ(offsetOf(a), c.offset) << c.text;
        EXPECT_EQ(WORD{a.common.bit}, c.bit) << c.text;
    }
    // The address comes in as a BIT with no bit chosen, and the text gives none either, so the
    // parser has to settle the format itself.
    uPLCADR bitWithoutSuffix = addressOf(kHolding, 40001, kBit);
    ASSERT_TRUE(parse("HREG400002", bitWithoutSuffix, modicon));
    EXPECT_EQ(WORD{bitWithoutSuffix.common.format}, kWord) << "a register BIT typed without a bit becomes WORD";

    // The node number counts only together with its flag; the record made from this setup is used
    // again below for the way back.
    uPLCSETUP node = modicon;
    node.common.flags = kPlcSetupNodeIdSet;
    node.common.nodeId = 1;
    const auto record = panelRecord(addressOf(kHolding, 40001, kWord), node);
    // 400001 is the first holding register, so its element address in bytes 2 to 5 is 0. The
    // Modicon base number does not travel to the panel, only the area code in byte 1 and the
    // distance from the first element.
    EXPECT_EQ(std::vector<BYTE>(record.begin() + 2, record.begin() + 7), (std::vector<BYTE>{0, 0, 0, 0, 4}));
    EXPECT_EQ(record[1], 3);
    const auto base = panelRecord(addressOf(kHolding, 40000, kWord), node);
    EXPECT_EQ(base[2], 0) << "in Modicon mode the base converts as the first element";
    // The lambda changes the switch in a copy, so node stays in Modicon numbering for the
    // conversions back further down. The same offset 40000 gives element 0 here without being
    // lifted to the first register.
    const auto zero = panelRecord(addressOf(kHolding, 40000, kWord), [&] { auto z = node; z.bytes[7] = 1; return z; }());
    EXPECT_EQ(zero[2], 0) << "zero-based HREG400000 is element 0";

    uPLCADR back{};
    BYTE form[2] = {2, 0};
    // Reads the first record back. Element 0 must return as 40001 and not as the base 40000,
    // because the setup is in Modicon numbering. The cast is needed since the export takes a plain
    // pointer while record is const.
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, const_cast<BYTE*>(record.data()),
                                                                                      &node, form, 0, 10);
    EXPECT_EQ(WORD{back.common.area}, kHolding);
    EXPECT_EQ(offsetOf(back), 40001u);

    // A reserved area's address comes back without a data form: its node and
    // its format are the record's own.
    uPLCADR area{};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&area, const_cast<BYTE*>(record.data()),
                                                                                      &node, nullptr, 0, 10);
    EXPECT_EQ(area.common.node, record[0]);
    EXPECT_EQ(WORD{area.common.format}, kWord);
    EXPECT_EQ(offsetOf(area), 40001u);
}

TEST_F(ModbusMember, ModiconBaseMembersNumberTheirModels) {
    load(5);
    uPLCADR model7{}, model9{};
    // Model 7 writes five digits and model 9 six, yet both texts name the first holding register.
    // The panel must get the same record for both, since the model changes only how the project
    // writes its addresses.
    ASSERT_TRUE(parse("HREG40001", model7, setupOf(7)));
    ASSERT_TRUE(parse("HREG400001", model9, setupOf(9)));
    EXPECT_EQ(panelRecord(model7, setupOf(7)), panelRecord(model9, setupOf(9)));
    EXPECT_EQ(format(model9, setupOf(9)), "HREG400001");
    uPLCADR a{};
    // Model 8 writes six digits but ends at register 9999. It stores the distance from the first
    // register: 409999 - 400001 = 9998. The next number, 410000, is refused, just as model 7
    // refuses 50000 after 49999.
    EXPECT_TRUE(parse("HREG409999", a, setupOf(8)));
    EXPECT_EQ(WORD{a.common.offset}, 9998);
    EXPECT_FALSE(parse("HREG410000", a, setupOf(8)));
    EXPECT_TRUE(parse("HREG49999", a, setupOf(7)));
    EXPECT_FALSE(parse("HREG50000", a, setupOf(7)));
    driver.FreeDrivers();

    load(102);
    // In model 2 the digits stand for rack 1, unit 3, group 5 and point 31. The panel record test
    // further down takes the same address apart with its own weights.
    EXPECT_EQ(format(addressOf(1, 3391, kBit), setupOf(2)), "IX13531");
    // Model 1 has one digit for the group and two for the point, with 32 points to a group: 40 = 1
    // * 32 + 8, shown as IX108.
    EXPECT_EQ(format(addressOf(1, 40, kBit), setupOf(1)), "IX108");
    EXPECT_EQ(format(addressOf(3, 100, kWord), setupOf(1)), "MW100");
    // Going back, IX831 is 8 * 32 + 31 = 287. IX832 looks like the next number but is refused, as
    // points end at 31 and the text does not carry over into the next group.
    EXPECT_TRUE(parse("IX831", a, setupOf(1)));
    EXPECT_EQ(WORD{a.common.offset}, 287);
    EXPECT_FALSE(parse("IX832", a, setupOf(1)));
    EXPECT_EQ(format(addressOf(2, 40255, kBit), setupOf(3)), "QX176731");
    driver.FreeDrivers();

    load(127);
    // The blank in "NNO " matters: the same text without it is refused in the next line. REG2049
    // lies past the end of model 1's registers.
    for (const char* good : {"REG1", "COIL2048", "NNO "}) EXPECT_TRUE(parse(good, a, setupOf(1))) << good;
    for (const char* bad : {"INP100001", "NNO", "REG2049"}) EXPECT_FALSE(parse(bad, a, setupOf(1))) << bad;
    // The slave member keeps its zero-based switch in byte 5. The shift by one is made in the text
    // alone: 40000 is stored as 40001, and format takes the one off again.
    const uPLCSETUP zeroBased = setupOf(2, 5, 1);
    ASSERT_TRUE(parse("REG40000", a, zeroBased));
    EXPECT_EQ(WORD{a.common.offset}, 40001) << "zero-based display keeps the stored Modicon reference";
    EXPECT_EQ(format(a, zeroBased), "REG40000");
}

TEST_F(ModbusMember, RtuNodeControlAndBitSuffix) {
    load(166);
    const uPLCSETUP setup = setupOf(1);
    // One address goes through all three texts, so each parse starts from what the one before left
    // in it. The order is part of the test: a starts as a WORD and becomes a BIT through the
    // suffix, before the node-control texts are tried.
    uPLCADR a = addressOf(kHolding, 40001, kWord);
    ASSERT_TRUE(parse("HREG400001.05", a, setup));
    EXPECT_EQ(WORD{a.common.format}, kBit) << "the bit suffix makes a BIT address";
    EXPECT_EQ(WORD{a.common.bit}, 6);
    ASSERT_TRUE(parse("NC 5", a, setup));
    EXPECT_EQ(WORD{a.common.area}, kNodeControl);
    EXPECT_EQ(format(a, setup), "NC5") << "a node-control BIT address shows its own node";
    // The X form stands for no single node and is kept as a BYTE, which is how format tells it
    // from the numbered form.
    ASSERT_TRUE(parse("NCX", a, setup));
    EXPECT_EQ(WORD{a.common.format}, kByte);
    EXPECT_EQ(format(a, setup), "NCX");
}

TEST_F(ModbusMember, RtuSetupOldLayoutAndSingleRegisterWrites) {
    load(166);
    uPLCSETUP old = setupOf(1);
    // The value lies low byte first: 0x1F40 is 8000. Bytes 6 and 7, where the time-out is found
    // after the dialog, are still zero in this old record.
    old.bytes[8] = 0x40;  // the old time-out word (8000 ms)
    old.bytes[9] = 0x1F;
    old.bytes[10] = 3;  // repeats
    old.bytes[11] = 1;  // Modicon switch
    old.bytes[12] = 1;  // function 06
    auto target = std::make_unique<sTARGSETUP>();
    // The dialog is modal, so its script must be in place before DoPlc is called. The script runs
    // inside that call, and its OK button is what lets the call return. The controls must show the
    // old values already in their new meaning.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(525), "8000");
        EXPECT_EQ(pilot.text(533), "3");
        EXPECT_TRUE(pilot.isChecked(544));
        EXPECT_TRUE(pilot.isChecked(546));
        picture(pilot, "P32MPLC166-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &old, nullptr, 0, 0));
    // After OK the record has the present layout. The time-out has moved from bytes 8 and 9 to 6
    // and 7, and byte 10, which held the 3 repeats, now holds the function 06 switch from byte 12.
    EXPECT_EQ(old.bytes[6] | old.bytes[7] << 8, 8000);
    EXPECT_EQ(old.bytes[10], 1);

    uPLCSETUP empty = setupOf(1);  // an old record whose time-out is 0 as well
    // Bytes 1 and 2 of this protocol record carry the time-out, low byte first. The record must
    // not tell the panel to wait 0 ms.
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &empty, nullptr);
    EXPECT_EQ(record[1] | record[2] << 8, 5000) << "a time-out still 0 after the move takes the default";

    uPLCADR holding = addressOf(kHolding, 40001, kWord);
    auto writeBytes = exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization");
    uPLCSETUP f16 = setupOf(1), f06 = setupOf(1);
    // With byte 6 set, both setups have a time-out in its present place, unlike the old records
    // above. Byte 10 is then the function switch, the one difference between the two setups, and
    // it alone turns 60 bytes into 0.
    f16.bytes[6] = 0x88;
    f06.bytes[6] = 0x88;
    f06.bytes[10] = 1;
    EXPECT_EQ(writeBytes(&f16, &holding), 60u);
    EXPECT_EQ(writeBytes(&f06, &holding), 0u) << "function 06 writes no merged blocks";
}

TEST_F(ModbusMember, TcpSetupRecordNodeTextAndDialog) {
    load(160);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    const BYTE ip[4] = {192, 168, 0, 10};
    // The address replaces only bytes 9 to 12 of the defaults; unit, port and the rest stay as the
    // member set them.
    std::memcpy(setup.bytes + 9, ip, 4);
    char node[32] = {};
    exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&setup, node);
    // Each octet and the unit number are padded with blanks to three places, so the text keeps the
    // same width whatever the address.
    EXPECT_STREQ(node, "192.168.  0. 10(  1)");
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup, nullptr);
    // The whole record is compared, so any shifted field shows. The IP address follows in bytes 1
    // to 4 in its written order, and the port in bytes 6 and 7, high byte first: 0x01F6 is 502.
    // The setup itself stores the port the other way round.
    EXPECT_EQ(std::vector<BYTE>(record, record + 13),
              (std::vector<BYTE>{0x14, 0xC0, 0xA8, 0x00, 0x0A, 0x01, 0x01, 0xF6, 0x01, 0x00, 0x01, 0x01, 0x80}));

    // Port 0 stands for a setup without a port. The dialog has to offer the usual Modbus/TCP port
    // for it instead of showing 0.
    setWordPort(setup, 0);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Modbus/TCP - PLC Setup");
        EXPECT_EQ(pilot.text(545), "502") << "a port of 0 shows as 502";
        picture(pilot, "P32MPLC160-500.png");
        // The time-out is stored in one byte in steps of 100 ms. 30000 ms would need 300 steps,
        // more than a byte holds, and lies beyond the 20000 ms at which the spin control stops.
        // The dialog falls back to 3 steps. A typed port of 0 is likewise corrected, here to 1.
        pilot.setText(546, "30000");
        pilot.setText(545, "0");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[13], 3) << "30000 ms is stored as 300 ms";
    EXPECT_EQ(setup.bytes[14] | setup.bytes[15] << 8, 1);
}

TEST_F(ModbusMember, TcpSlaveListRefusesDuplicatesAndAnEmptyList) {
    load(160);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Collects the message boxes so that none waits for a person. It has to exist before the
    // dialog opens; the texts are read after it has closed.
    win32::MessageBoxSink boxes;
    const auto addSlave = [](win32::DialogPilot& pilot) {
        pilot.setText(550, "10");
        pilot.setText(551, "0");
        pilot.setText(552, "0");
        pilot.setText(553, "5");
        pilot.setText(525, "1");
        pilot.press(IDOK);
    };
    // Runs inside DoPlc, in three steps: OK with an empty list, a first slave, then the same slave
    // again. The references it captures stay valid, since DoPlc returns before the locals go out
    // of scope.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "multi-slave access with no slave stays open";
        // The button opens a modal dialog, so the nested script must be queued before the press;
        // press comes back only once that dialog has ended.
        win32::scriptNextDialog(addSlave);
        pilot.press(539);
        // The nested dialog's spins step as the outer dialog's do.
        win32::scriptNextDialog([&](win32::DialogPilot& nested) {
            // Starts at the highest unit number so that one step up shows the wrap to 0. The
            // values stepped here do not reach the list, as addSlave types its own unit and
            // address afterwards.
            nested.setText(525, "255");
            SendMessage(nested.dialog(), 4056, reinterpret_cast<WPARAM>(nested.control(416)), 0);
            EXPECT_EQ(nested.text(525), "0");
            SendMessage(nested.dialog(), 4056, reinterpret_cast<WPARAM>(nested.control(417)), 0);
            EXPECT_EQ(nested.text(546), "2200");
            addSlave(nested);
        });
        pilot.press(539);
        // One entry proves that the second, equal slave was not added. The line shows the padded
        // address, the unit in brackets and, after a tab, the model.
        ASSERT_EQ(pilot.items(528).size(), 1u);
        EXPECT_EQ(pilot.items(528)[0], " 10.  0.  0.  5 (1)\tGeneric ModbusTCP");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown()) texts.push_back(box.text);
    ASSERT_EQ(texts.size(), 2u);
    // rfind with position 0 tests whether the text starts with the phrase, so the rest of the
    // message may change. The order of the boxes follows the script: first the empty list, then
    // the duplicate.
    EXPECT_EQ(texts[0].rfind("There are no configured PLC Slaves", 0), 0u);
    EXPECT_EQ(texts[1].rfind("Entry not accepted. An IP address already exists", 0), 0u);
}

TEST_F(ModbusMember, SlaveAndAprilSetups) {
    load(127);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(518)) << "the host chooses the model";
        picture(pilot, "P32MPLC127-500.png");
        // The highest address a Modbus slave can have is 247, so a larger number is brought down
        // to it on OK.
        pilot.setText(534, "250");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[4], 247);
    driver.FreeDrivers();

    load(102);
    // The setup bytes mean different things in each member, so the slave's values are cleared
    // before the April member fills in its own defaults.
    setup = {};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // In this member byte 4 is the byte-order bit, not a slave address as in the one before. It
    // starts set, which is why the box is checked when the dialog opens.
    EXPECT_EQ(setup.bytes[4], 1);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(555)) << "the box shows the byte-order bit";
        picture(pilot, "P32MPLC102-500.png");
        pilot.check(555, false);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[4], 0) << "and stores it";
    driver.FreeDrivers();

    load(5);
    setup = {};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(518).size(), 9u);
        picture(pilot, "P32MPLC005-500.png");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
}


TEST_F(ModbusMember, ReservedAreaGroupsKeepOffsetsBeyondSixteenBits) {
    load(160);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // The reserved groups are reached by their byte position in the target setup. Some positions
    // are odd, so recordAt copies an address out instead of pointing into the buffer.
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    const auto recordAt = [&](std::size_t at) {
        uPLCADR a{};
        std::memcpy(&a, bytes + at, sizeof a);
        return a;
    };
    constexpr std::size_t kKeys = 83, kPanel = 116, kController = 151, kAlarms = 187;
    EXPECT_EQ(WORD{recordAt(kKeys).common.area}, kHolding);
    EXPECT_EQ(WORD{recordAt(kKeys).common.format}, kWord);

    // 100000 is 0x186A0 and does not fit in 16 bits. If a group kept just the low word, it would
    // read as 34464 and fall below the range checked in the loop.
    uPLCADR start = addressOf(kHolding, 100000, kWord);
    const DWORD first = exportOf<decltype(&ExpSetModelUpdateAreas)>("ExpSetModelUpdateAreas")(&start, target.get(), &setup, 2);
    EXPECT_EQ(first, 100000u & 0xFFFF) << "the export answers the low 16 bits";
    EXPECT_EQ(offsetOf(recordAt(kKeys)), 100000u);
    // The other groups follow the first one, so they must lie at or after the start and at or
    // before 105536, which is 40000 + 65536, the last holding register.
    for (const std::size_t at : {kPanel, kController, kAlarms}) {
        EXPECT_GE(offsetOf(recordAt(at)), 100000u) << "group at " << at << " keeps the offset's high word";
        EXPECT_LE(offsetOf(recordAt(at)), 105536u);
    }
}

// A new project's reserved groups (the defaults a new project takes, and the
// sizes the reserved-area page lays out) and its read and write areas lie
// inside the holding registers, so the panel is sent registers it has, never
// an element below the area, and an upload names each again.
TEST_F(ModbusMember, ANewProjectsReservedGroupsLieInTheHoldingRegisters) {
    // The limits are in stored offsets. The first two members reach 65536 registers past a base of
    // 40000; the other two use the short Modicon range, which ends at 49999.
    const struct { unsigned short dll; DWORD lowest, highest; } members[] = {
        {160, 40000, 105536}, {166, 40000, 105536}, {5, 40001, 49999}, {85, 40001, 49999}};
    for (const auto& m : members) {
        load(m.dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
        // The second request works on the target and setup that the first one filled, as it does
        // when the reserved-area page follows the new project's defaults.
        for (const WORD request : {0, 7}) {
            ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, request));
            for (const std::size_t at : {83, 116, 151, 187, 307, 341}) {
                uPLCADR group{};
                std::memcpy(&group, bytes + at, sizeof group);
                const std::string where = std::to_string(m.dll) + " request " + std::to_string(request) + " group at " +
                                          std::to_string(at);
                EXPECT_EQ(WORD{group.common.area}, kHolding) << where;
                EXPECT_GE(offsetOf(group), m.lowest) << where;
                EXPECT_LE(offsetOf(group), m.highest) << where;
                const auto record = panelRecord(group, setup);
                LONG byte = 0;
                // The address is read as a signed number, so one that slipped below the start of
                // the area shows up as negative instead of as a very large register.
                std::memcpy(&byte, record.data() + 2, sizeof byte);
                EXPECT_GE(byte, 0) << where;
                // The panel counts holding registers in bytes, two to a register, so half the
                // address is the register number.
                EXPECT_LE(byte / 2, 65535) << where << ": the protocol's registers end at 65535";
                // The export takes a plain pointer, so it gets a copy and the original stays as
                // the value to compare with.
                auto record2 = record;
                uPLCADR back{};
                exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
                    &back, record2.data(), &setup, nullptr, 0, 10);
                // The records are compared, not the addresses, because two project addresses can
                // stand for the same element: in Modicon numbering the base and base + 1 both give
                // element 0.
                EXPECT_EQ(panelRecord(back, setup), record) << where << " after the upload";
            }
        }
        driver.FreeDrivers();
    }
}

// A field record in movable memory with the page attached to it.
class ReferencePage {
public:
    // Builds the field and the context first and then lets the plug-in attach its page, which
    // arrives through createPage and g_page. Tests must check attached before they use the pilot
    // or the spins.
    ReferencePage(ModbusMember& test, MECPlcDriver& driver, uPLCADR address, uPLCSETUP setup, BYTE usage = 0) {
        // GHND gives movable memory filled with zeros, so fields not set below are 0. The context
        // gets the handle, while the test works through the pointer, which holds as long as the
        // block stays locked.
        block_ = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(block_));
        field->fieldClass = 2;
        field->width = 4;
        field->display.flags = 2 << 3;
        field->usage = usage;
        field->address = address;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = block_;
        context->nodeSetup = setup;
        auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(GetProcAddress(driver.GetHandle(), "AttachPLCFieldDialog"));
        attached = attach(context.get(), createPage, nullptr, 0) == 1;
        (void)test;
    }
    // The window goes first, while the record and the context it works on still exist. The context
    // is released after this body, and the block has to be unlocked before it is freed.
    ~ReferencePage() {
        DestroyWindow(g_page);
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    win32::DialogPilot pilot() const { return win32::DialogPilot(g_page); }
    // Sends the message that a spin control sends to its dialog, for the offset's spin: 0 steps up
    // and 1 steps down.
    void spin(LPARAM direction) {
        SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, 417)), direction);
    }
    // Setting the text does not make the page take it over. The page reads an edit when it loses
    // the focus, so that notice is sent by hand.
    void enter(int id, const std::string& text) {
        pilot().setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    }
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
    bool attached = false;

private:
    HGLOBAL block_ = 0;
};

TEST_F(ModbusMember, TheReferencePageSpeaksTheTextNumbering) {
    load(160);
    ReferencePage page(*this, driver, addressOf(kHolding, 40001, kBit, 6), setupOf(1, 7, 0));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    win32::DialogPilot::settle();
    EXPECT_EQ(pilot.text(407), "HREG400001.05");
    EXPECT_EQ(pilot.text(404), "400001") << "the offset edit shows the address text's number";
    EXPECT_TRUE(pilot.isVisible(428)) << "a register BIT shows its bit index";
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC160-FIELDREFPPG.png").string()));

    // The range is a ring of 65536 registers, 40001 to 105536 in Modicon numbering. One step down
    // from its start lands on its end, and the step up returns to the start.
    page.spin(1);
    EXPECT_EQ(offsetOf(page.field->address), 105536u) << "Modicon mode: down from base+1 gives base+65536";
    page.spin(0);
    EXPECT_EQ(offsetOf(page.field->address), 40001u);
    // The edit takes the number of the address text, not the stored offset: 465536 - 400000 +
    // 40000 = 105536. The bit chosen before stays, as the text shows.
    page.enter(404, "465536");
    EXPECT_EQ(offsetOf(page.field->address), 105536u);
    EXPECT_EQ(pilot.text(407), "HREG465536.05");
    // With a byte format the part after the dot is no longer a bit but the byte within the
    // register. The second button selects byte 1, and both the record and the text must follow.
    ASSERT_TRUE(pilot.chooseText(402, "BYTE(Bin)"));
    EXPECT_TRUE(pilot.isVisible(494)) << "a byte in a register chooses its byte";
    pilot.check(495, true);
    EXPECT_EQ(page.field->address.common.byteIndex, 1);
    EXPECT_EQ(pilot.text(407), "HREG465536.1");
    // The old offset means nothing in another area. Coils have a base of 0, so their first element
    // in Modicon numbering is 1.
    ASSERT_TRUE(pilot.chooseText(403, "Output coils"));
    EXPECT_EQ(offsetOf(page.field->address), 1u) << "a new area starts at its first element; OUTP 0 becomes 1";
}

TEST_F(ModbusMember, TextFieldsOfferOnlyTheHoldingRegisters) {
    load(160);
    ReferencePage page(*this, driver, addressOf(kCoils, 1, kBit), setupOf(1));
    ASSERT_TRUE(page.attached);
    // The page was filled for a numeric field when it was attached, so the display type is changed
    // and the controls are filled again. The coil address no longer fits the shorter list, and the
    // field has to move to the holding registers.
    page.field->display.displayType = 2;
    exportOf<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(g_page, page.context.get(), 0);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Holding Register"}));
    EXPECT_EQ(pilot.items(402), (std::vector<std::string>{"ASCII", "ASCII INV"}));
    EXPECT_EQ(WORD{page.field->address.common.area}, kHolding);
}

TEST_F(ModbusMember, ZeroBasedPageWrapsAtTheBase) {
    load(160);
    // Zero-based numbers run from 40000 to 105535, one lower at both ends than in Modicon
    // numbering but still 65536 registers.
    ReferencePage page(*this, driver, addressOf(kHolding, 40000, kWord), setupOf(1, 7, 1));
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.pilot().text(404), "400000");
    page.spin(1);
    EXPECT_EQ(offsetOf(page.field->address), 105535u);
    page.spin(0);
    EXPECT_EQ(offsetOf(page.field->address), 40000u);
}

TEST_F(ModbusMember, RtuNodeAreasHideTheirParts) {
    load(166);
    uPLCSETUP single = setupOf(1);
    {
        // The inner block closes this page before the second one is opened, since both would share
        // g_page.
        ReferencePage page(*this, driver, addressOf(kNodeOverride, 0, kByte), single);
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_FALSE(pilot.isVisible(404));
        EXPECT_TRUE(pilot.isVisible(407));
        EXPECT_EQ(pilot.text(407), "NO");
        const auto areas = pilot.items(403);
        EXPECT_EQ(std::find(areas.begin(), areas.end(), "Node Control"), areas.end()) << "NC needs multi-slave access";
    }
    // The same member again, now with several controllers. This flag is what makes the
    // node-control area available, so a field may stand on it. Such a field has no address to
    // edit, so the text and its spin are hidden and the format is fixed.
    uPLCSETUP network = single;
    network.common.flags = kPlcSetupMultipleControllers;
    uPLCADR control = addressOf(kNodeControl, 5, kBit);
    control.bytes[26] = 5;
    ReferencePage page(*this, driver, control, network);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_FALSE(pilot.isVisible(407));
    EXPECT_FALSE(pilot.isVisible(417));
    EXPECT_FALSE(pilot.isEnabled(402));
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC166-FIELDREFPPG.png").string()));
}


// The INI file beside the plug-in, written for one test and removed after it.
class PluginIni {
public:
    // The plug-in must already be loaded, as its own path decides where the file goes: "name.dll"
    // becomes "name.ini" in the same folder. An existing file of that name is overwritten. The
    // object has to stay alive until the plug-in has read the settings.
    PluginIni(HMODULE module, const std::string& body) {
        char path[MAX_PATH] = {};
        GetModuleFileName(module, path, sizeof path);
        path_ = path;
        path_ = path_.substr(0, path_.find_last_of('.')) + ".ini";
        FILE* file = std::fopen(path_.c_str(), "w");
        if (file) {
            std::fputs(body.c_str(), file);
            std::fclose(file);
        }
    }
    ~PluginIni() { std::remove(path_.c_str()); }

private:
    std::string path_;
};

TEST_F(ModbusMember, CommParamsCountOnlyWhenCompleteAndValid) {
    // The serial byte packs four settings: the baud rate code in the low four bits, 8 data bits as
    // bit 4, parity from bit 5 and the second stop bit as bit 7. This value is 6 + 16 + 64 = 0x56,
    // the one below 7 + 32 + 128 = 0xA7.
    const BYTE modelTable = 6 | 1 << 4 | 2 << 5;       // 9600, 8 data bits, even, 1 stop bit
    const BYTE fromIni = 7 | 0 << 4 | 1 << 5 | 1 << 7;  // 19200, 7 data bits, odd, 2 stop bits
    // The section counts as a whole. One unknown value or one missing key brings back every
    // setting of the model table, even if the other three are valid. Upper and lower case do not
    // matter, as "odd" is taken.
    const struct { const char* body; BYTE serial; } cases[] = {
        {"[CommParams]\nBaudRate=19200\nParity=odd\nDataBits=7\nStopBits=2\n", fromIni},
        {"[CommParams]\nBaudRate=19200\nParity=MARK\nDataBits=7\nStopBits=2\n", modelTable},
        {"[CommParams]\nBaudRate=19200\nParity=ODD\nDataBits=7\n", modelTable},
        {"[CommParams]\nBaudRate=14400\nParity=ODD\nDataBits=7\nStopBits=2\n", modelTable},
        {"[CommParams]\nParity=ODD\nDataBits=7\nStopBits=2\n", modelTable},
    };
    for (const unsigned short dll : {166, 127}) {
        for (const auto& c : cases) {
            load(dll);
            // Written after load, because it needs the module's path, and before InitPlcDefaults,
            // which takes the settings into account. It is removed at the end of each round, so no
            // case sees the file of another.
            PluginIni ini(driver.GetHandle(), c.body);
            auto target = std::make_unique<sTARGSETUP>();
            uPLCSETUP setup{};
            ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
            EXPECT_EQ(setup.common.serial, c.serial) << dll << ": " << c.body;
            driver.FreeDrivers();
        }
    }
}

TEST_F(ModbusMember, SlaveControllerStringNamesTheModel) {
    load(127);
    auto project = std::make_unique<sPROJECT>();
    char text[64] = {};
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    // The returned length includes the closing zero: 23 characters give 24.
    EXPECT_EQ(toPanel(text, project.get()), std::strlen("AEG Modicon-Mirak-slave") + 1);
    EXPECT_STREQ(text, "AEG Modicon-Mirak-slave") << "a project without a valid model names model 1";
}


TEST_F(ModbusMember, PanelDataFormCarriesTheInvertedAndSwapMarks) {
    load(160);
    auto toPanel = exportOf<decltype(&ExpConvertDataFormProject2PLC)>("ExpConvertDataFormProject2PLC");
    auto toProject = exportOf<decltype(&ExpConvertDataFormPLC2Project)>("ExpConvertDataFormPLC2Project");
    // Bit 7 of byte 0 marks an inverted format, and bit 6 is added for the two that fill a double
    // word: INV WORD (Bin) has 0x82, INV FLOAT 0xC3. For a BIT, byte 1 is the bit number 3 passed
    // in the call below, and for ASCII INV it is the length 8.
    const struct { WORD format; BYTE byte0; BYTE byte1; } cases[] = {
        {kBit, 0x00, 3},       // the bit number
        {kWordBcd, 0x02, 2},   // BCD
        {9, 0x03, 3},          // FLOAT
        {10, 0xC3, 1},         // INV DBLE WORD(Bin): inverted and double-word swap
        {12, 0xC3, 3},         // INV FLOAT
        {13, 0x82, 1},         // INV WORD (Bin)
        {15, 0x84, 8},         // ASCII INV, its length
    };
    for (const auto& c : cases) {
        uPLCADR a = addressOf(kHolding, 40001, c.format);
        BYTE pair[2] = {};
        toPanel(&a, 0, 3, 8, pair);
        EXPECT_EQ(pair[0], c.byte0) << c.format;
        EXPECT_EQ(pair[1], c.byte1) << c.format;
        if (c.format == 15) continue;  // the text kind goes back to the first text format
        // Starts as a plain WORD, which is not in the table, so the format that comes back must
        // have been worked out from the two bytes.
        uPLCADR back = addressOf(kHolding, 40001, kWord);
        sDISPFORMAT display{};
        toProject(&back, &display, pair, 0);
        EXPECT_EQ(WORD{back.common.format}, c.format);
    }
}


TEST_F(ModbusMember, CapabilityAnswersFollowTheMemberTables) {
    load(160);
    auto signedUnsigned = exportOf<decltype(&ExpIsSignedUnsignedSupported)>("ExpIsSignedUnsignedSupported");
    auto ascii = exportOf<decltype(&ExpIsASCIIDataFormat)>("ExpIsASCIIDataFormat");
    auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    auto scaling = exportOf<decltype(&ExpIsScalingSupported)>("ExpIsScalingSupported");
    auto readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    uPLCSETUP setup = setupOf(1);
    // Of these formats only the binary WORD leaves a choice of sign. BCD, bits, FLOAT (9) and text
    // (15) do not.
    const struct { WORD format; BOOL choice; } signs[] = {{kWord, TRUE}, {kWordBcd, FALSE}, {kBit, FALSE}, {9, FALSE}, {15, FALSE}};
    for (const auto& c : signs) {
        uPLCADR a = addressOf(kHolding, 40001, c.format);
        EXPECT_EQ(signedUnsigned(&setup, 0, &a, 2, 2), c.choice) << c.format;
    }
    uPLCADR text = addressOf(kHolding, 40001, 15);
    EXPECT_TRUE(ascii(&text));
    uPLCADR invBcd = addressOf(kHolding, 40001, 14);
    EXPECT_FALSE(fixedPoint(&setup, 0, &invBcd, 2, 2)) << "Modbus/TCP: no fixed point for INV WORD (BCD)";
    EXPECT_FALSE(scaling(&setup, 0, &invBcd, 2));
    uPLCADR input = addressOf(kInputRegisters, 30001, kWord);
    EXPECT_FALSE(readWrite(&setup, 0, &input, 2)) << "input registers are never writable";
    driver.FreeDrivers();

    load(166);
    // The pointers fetched before belong to the plug-in that was just freed, so they are fetched
    // again. The setup and the address stay the same, which shows that the different answers come
    // from the member.
    fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
    scaling = exportOf<decltype(&ExpIsScalingSupported)>("ExpIsScalingSupported");
    readWrite = exportOf<decltype(&ExpIsReadWriteSupported)>("ExpIsReadWriteSupported");
    EXPECT_TRUE(fixedPoint(&setup, 0, &invBcd, 2, 2)) << "Modbus RTU: fixed point for INV WORD(BCD)";
    EXPECT_TRUE(scaling(&setup, 0, &invBcd, 2));
    uPLCADR control = addressOf(kNodeControl, 0, kBit);
    // Tries the field types 0 to 6 one by one, since the area must stay writable whichever type
    // the field has.
    for (WORD type = 0; type <= 6; ++type) EXPECT_TRUE(readWrite(&setup, type, &control, 2)) << "node control, type " << type;
}


// The April member's own format table: MW is its only register area.
TEST_F(ModbusMember, AprilBasesFollowItsFormatTable) {
    load(102);
    auto numericBase = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
    constexpr WORD kMW = 3, kMX = 4, kDecimal = 2, kHexadecimal = 3, kNumericType = 0, kOrdinary = 2;
    // Hexadecimal needs a register and a binary format: WORD and DWORD in MW have it, BCD does
    // not, and MX does not even with a WORD. Decimal is allowed for FLOAT and for bits too.
    const struct { WORD area, format, base; BOOL allowed; } cases[] = {
        {kMW, kWord, kHexadecimal, TRUE},     {kMW, kDword, kHexadecimal, TRUE}, {kMW, kWordBcd, kHexadecimal, FALSE},
        {kMW, 9, kDecimal, TRUE},             {kMX, kBit, kDecimal, TRUE},       {kMX, kBit, kHexadecimal, FALSE},
        {kMX, kWord, kHexadecimal, FALSE},    {1, kBit, kDecimal, TRUE},
    };
    uPLCSETUP setup = setupOf(1);
    for (const auto& c : cases) {
        uPLCADR a = addressOf(c.area, 0, c.format);
        EXPECT_EQ(numericBase(&setup, kNumericType, c.base, &a, kOrdinary), c.allowed)
            << "area " << c.area << " format " << c.format << " base " << c.base;
    }
}

TEST_F(ModbusMember, PanelRecordsOfTheModiconBase) {
    load(102);
    uPLCSETUP setup = setupOf(1);
    // Builds a record by hand with node 1, the area code and the address, low byte first, and
    // returns the area and offset it converts to. No data form is passed, as for a reserved area.
    auto back = [&](BYTE code, DWORD at) {
        BYTE record[12] = {1, code};
        for (int i = 0; i < 4; ++i) record[2 + i] = static_cast<BYTE>(at >> (8 * i));
        uPLCADR a{};
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&a, record, &setup, nullptr, 0, 10);
        return std::pair<WORD, WORD>{WORD{a.common.area}, WORD{a.common.offset}};
    };
    // QX, MX and RX share area code 2 and are told apart by the address alone. MX starts at 40960,
    // so 40965 is MX 5; 57344 is the start of RX; 7 is an ordinary output.
    EXPECT_EQ(back(2, 40965), (std::pair<WORD, WORD>{4, 5})) << "MX";
    EXPECT_EQ(back(2, 57344), (std::pair<WORD, WORD>{5, 0})) << "RX";
    EXPECT_EQ(back(2, 7), (std::pair<WORD, WORD>{2, 7})) << "QX";
    EXPECT_EQ(back(1, 4096 + 512 + 3), (std::pair<WORD, WORD>{3, 0}))
        << "a point beyond model 1's inputs falls back to MW, the default area";
    // Two bytes make one word, so byte address 200 is MW 100.
    EXPECT_EQ(back(3, 200), (std::pair<WORD, WORD>{3, 100})) << "MW holds byte addresses";
    const auto mx = panelRecord(addressOf(4, 5, kBit), setup);
    EXPECT_EQ(mx[1], 2) << "MX shares the coil area code";
    EXPECT_EQ(mx[2] | mx[3] << 8, 40965);
    const auto ix = panelRecord(addressOf(1, 3391, kBit), setupOf(2));
    // The panel weighs the parts of an input differently from the project: 4096 for a rack, 512
    // for a unit and 32 for a group. The sum is 4096 + 1536 + 160 + 31 = 5823, while the project
    // stores 3391 for the same point.
    EXPECT_EQ(ix[2] | ix[3] << 8, 4096 + 3 * 512 + 5 * 32 + 31) << "rack 1, unit 3, group 5, point 31";
    driver.FreeDrivers();

    load(127);
    const auto ieee = panelRecord(addressOf(3, 2, 9), setupOf(2));
    EXPECT_EQ(ieee[6], 1) << "FLOAT IEEE mark";
    EXPECT_EQ(ieee[7], 0);
    const auto text = panelRecord(addressOf(3, 40001, kAscii), setupOf(2));
    EXPECT_EQ(text[6], 0);
    EXPECT_EQ(text[7], 1) << "ASCII mark";
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    auto word = panelRecord(addressOf(3, 40001, kWord), setupOf(2));
    // The export takes plain pointers, so the const record is compared through a copy.
    auto ieeeCopy = ieee;
    EXPECT_FALSE(compatible(word.data(), ieeeCopy.data())) << "marked and unmarked items read apart";
    // REG1 is the first register, and its byte 0 would have address 0. With the bytes swapped it
    // lies at address 1.
    const auto byteInReg = panelRecord(addressOf(3, 1, kByte), setupOf(1));
    EXPECT_EQ(byteInReg[2], 1) << "model 1 swaps the bytes within its registers";
    EXPECT_EQ(byteInReg[1], 1) << "model 1's REG area code";
}


TEST_F(ModbusMember, ReadBlocksFollowTheMemberLimits) {
    load(160);
    auto blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    auto maxMessage = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    uPLCADR holding = addressOf(kHolding, 40001, kWord);
    uPLCSETUP setup = setupOf(1);
    // Byte 17 is the TCP member's block size. The answer is the smaller of this and the host's
    // limit, so 100 drops to 50 once the host allows no more.
    setup.bytes[17] = 100;
    EXPECT_EQ(blockBytes(&setup, &holding), 100u) << "the setup's block size";
    maxMessage(50);
    EXPECT_EQ(blockBytes(&setup, &holding), 50u) << "the host's longest message";
    maxMessage(0);
    uPLCSETUP noBlocks = setupOf(2);
    EXPECT_EQ(blockBytes(&noBlocks, &holding), 0u) << "model 2 reads no blocks";

    auto offsetForOpt = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    auto setForOpt = exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt");
    // A hand-made coil record for bit 21. Counted in whole bytes it lies in byte 21 / 8 = 2, and
    // one bit takes up one byte of the block.
    BYTE coil[12] = {1, 2, 21, 0, 0, 0, 1};
    DWORD length = 0;
    EXPECT_EQ(offsetForOpt(coil, &setup, 1, 0, &length), 2u) << "bit addresses count in bytes";
    EXPECT_EQ(length, 1u);
    BYTE rounded[12] = {};
    setForOpt(rounded, coil, &setup);
    // Rounding down gives 21 - 21 % 8 = 16, the first bit of the byte that holds bit 21, so a
    // block read starts on a byte boundary.
    EXPECT_EQ(rounded[2], 16) << "a bit area's address rounds down to a whole byte";
    driver.FreeDrivers();

    load(102);
    // Fetched again, since the earlier pointer belongs to the TCP member that was just freed.
    blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCADR inputs = addressOf(1, 0, kBit), words = addressOf(3, 0, kWord);
    uPLCSETUP april = setupOf(1);
    EXPECT_EQ(blockBytes(&april, &inputs), 0u) << "IX and QX are read one by one";
    EXPECT_EQ(blockBytes(&april, &words), 60u);
}


TEST_F(ModbusMember, TcpSpinsWrapAndStopAtTheirEnds) {
    load(160);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Each value starts at one end of its range: unit 255, a time-out of 200 steps of 100 ms,
    // which is 20000 ms, and a block size of 2. A single step is then enough to show whether a
    // control wraps or stops.
    setup.bytes[4] = 255;
    setup.bytes[13] = 200;
    setup.bytes[17] = 2;
    // The spin controls step through message 4056 to the dialog (lParam 0 up, 1 down).
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        const auto spin = [&](int id, bool up) {
            SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(pilot.control(id)), up ? 0 : 1);
        };
        spin(416, true);
        EXPECT_EQ(pilot.text(525), "0") << "unit 255 + 1 wraps to 0";
        spin(416, false);
        EXPECT_EQ(pilot.text(525), "255");
        spin(417, true);
        EXPECT_EQ(pilot.text(546), "20000") << "the time-out stops at 20000 ms";
        // Typed close to the lower end, so one step down reaches the limit of 300 ms without going
        // through the whole range.
        pilot.setText(546, "400");
        spin(417, false);
        EXPECT_EQ(pilot.text(546), "300") << "and at 300 ms";
        spin(418, false);
        EXPECT_EQ(pilot.text(547), "2") << "the block size stays at least 2";
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[4], 255);
    // The 300 ms left in the edit are stored as 3 steps of 100 ms, which shows that stepped values
    // are saved like typed ones.
    EXPECT_EQ(setup.bytes[13], 3);
}

TEST_F(ModbusMember, RtuSpinsStepRepeatsAndWrapTheDelay) {
    load(166);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        const auto spin = [&](int id, bool up) {
            SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(pilot.control(id)), up ? 0 : 1);
        };
        // Both edits are set to their highest value before the step up. The repeats stay there,
        // while the delay starts again at 0.
        pilot.setText(533, "3");
        spin(417, true);
        EXPECT_EQ(pilot.text(533), "3") << "at most three repeats";
        pilot.setText(557, "3000");
        spin(418, true);
        EXPECT_EQ(pilot.text(557), "0") << "the delay wraps";
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

TEST_F(ModbusMember, MovesCrossTheSixteenBitBoundary) {
    load(160);
    auto move = exportOf<decltype(&MoveProjectAddress)>("MoveProjectAddress");
    uPLCSETUP setup = setupOf(1);
    // Four bytes are two registers: 65535 + 2 = 65537. That is 0x10001, so the carry has to reach
    // byte 10; an addition in common.offset alone would end at 1.
    uPLCADR a = addressOf(kHolding, 65535, kWord);
    EXPECT_EQ(move(&a, &setup, 0, 1, 4, 1), 0);
    EXPECT_EQ(offsetOf(a), 65537u) << "four bytes are two registers";
    // Two registers on from 105535 would be 105537, one past the end. The address stops at 105536,
    // and the return value 2 tells the caller it was cut short, where a full move returns 0.
    uPLCADR last = addressOf(kHolding, 105535, kWord);
    EXPECT_EQ(move(&last, &setup, 0, 1, 4, 1), 2) << "clipped at the end of the area";
    EXPECT_EQ(offsetOf(last), 105536u);
    EXPECT_EQ(move(&last, &setup, 0, 1, 0, 1), -1) << "a count of 0 is refused";
}

}  // namespace

// A member made of settings of two others: the Modicon member's Quantum
// references with the slave's zero-based display switch, and the TCP
// member's block size byte. Each setting works as in its own member, and
// only where the member asks for it.
TEST_F(ModbusMember, SettingsOfTwoMembersCombineWithoutFamilyChanges) {
    // The plug-in is loaded by its file name, as it has no member number for load().
    driver.LoadDriver(CString("TestModbusMixedPlugin.dll"));
    ASSERT_TRUE(driver.IsValid());
    // Model 8 stores the distance from the first register, so HREG400001 and, with the switch on,
    // HREG400000 both give 0. Model 7 stores the Modicon reference itself, so HREG40000 with the
    // switch on becomes 40001. Formatting with the same setup must return the typed text.
    const struct {
        uPLCSETUP setup;
        const char* text;
        DWORD stored;
    } cases[] = {
        {setupOf(8), "HREG400001", 0},
        {setupOf(8, 5, 1), "HREG400000", 0},
        {setupOf(8, 5, 1), "HREG409998", 9998},
        {setupOf(7, 5, 1), "HREG40000", 40001},
        {setupOf(7), "HREG40001", 40001},
        {setupOf(9, 5, 1), "INP100000", 0},
    };
    for (const auto& c : cases) {
        uPLCADR a{};
        a.common.area = 1;
        ASSERT_TRUE(parse(c.text, a, c.setup)) << c.text;
        EXPECT_EQ(WORD{a.common.offset}, c.stored) << c.text;
        EXPECT_EQ(format(a, c.setup), c.text);
    }
    uPLCADR beyond{};
    // Model 8 has 9999 registers. Counted from 0 they end at 409998, although 409999 is a good
    // text with the switch off.
    EXPECT_FALSE(parse("HREG409999", beyond, setupOf(8, 5, 1))) << "one past the last register once numbers start at 0";

    // The switch moves the text only; the panel record stays the Modicon member's.
    uPLCADR plain{}, zeroBased{};
    ASSERT_TRUE(parse("HREG400001", plain, setupOf(8)));
    ASSERT_TRUE(parse("HREG400000", zeroBased, setupOf(8, 5, 1)));
    EXPECT_EQ(panelRecord(plain, setupOf(8)), panelRecord(zeroBased, setupOf(8, 5, 1)));

    auto blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCADR holding = addressOf(kHolding, 40001, kWord);
    uPLCSETUP limited = setupOf(7);
    EXPECT_EQ(blockBytes(&limited, &holding), 60u) << "no block size in the setup: the member's limit";
    // The setup's value counts here because it is below the member's limit of 60. The setup is
    // kept and passed to the Modicon member below.
    limited.bytes[17] = 20;
    EXPECT_EQ(blockBytes(&limited, &holding), 20u) << "the setup's block size";
    driver.FreeDrivers();

    // The same setup bytes mean nothing to the Modicon member, which has neither setting.
    load(5);
    // Byte 17 still holds 20, yet the answer is 60.
    blockBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    EXPECT_EQ(blockBytes(&limited, &holding), 60u);
    uPLCADR a{};
    // Byte 5 is set here as well, but the text is still read and written with numbers from 1, so
    // HREG400001 is stored as 0 and comes back unchanged.
    ASSERT_TRUE(parse("HREG400001", a, setupOf(8, 5, 1)));
    EXPECT_EQ(WORD{a.common.offset}, 0);
    EXPECT_EQ(format(a, setupOf(8, 5, 1)), "HREG400001");
}
