// P32MPLC212, the CoDeSys v2 family over Ethernet, through the driver
// manager: identity, the node override areas, byte 12 with segment and
// flags, the address texts with the bit-addressed mark, the 10-byte panel
// address with native format and tag index, the protocol parameters and
// the page without PLC Retain until the setup activates it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AdditionalTableBlock.h"
#include "MemberPageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "NetworkFolder.h"
#include "sNETNODEREC.h"
#include "sDISPFORMAT.h"
#include "sP32TAG.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// The values matter, because the tests compute with them: the Motorola form of DWORD(Bin) is
// kDword + 4 = 10, the number behind kWordInv.
enum : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kWordInv };
// Area numbers as they stand in bytes 3 and 4 of the address. Two more appear as plain numbers in
// the tests: 1, where a new field address starts, and 15, the area of NO_EN texts.
enum : WORD { kMemory = 2, kRetain = 5, kParameters = 6, kOverrideIp = 17, kOverridePort = 18 };

// A case can list the leading members and leave the rest zero. The bit counts from 1: bit 4 in a
// text is 5 here, and 0 stands for no bit or for a BOOL held in a whole byte. A native format of 0
// means that the field is bound to no imported variable.
struct Fields {
    WORD format;
    WORD area;
    DWORD offset;
    WORD bit;
    BYTE flags;  // byte 12: segment in bits 0-3, bit-addressed 0x10, BIT 0x20
    DWORD native = 0;
    BYTE valueIndex = 0;
};
// Byte 11, the byte position within the value, is not part of Fields and stays 0 from the
// initializer; a test that needs it sets or reads bytes[11] itself.
uPLCADR addressOf(const Fields& f) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &f.format, 2);
    std::memcpy(a.bytes + 3, &f.area, 2);
    std::memcpy(a.bytes + 5, &f.offset, 4);
    std::memcpy(a.bytes + 9, &f.bit, 2);
    a.bytes[12] = f.flags;
    std::memcpy(a.bytes + 13, &f.native, 4);
    a.bytes[17] = f.valueIndex;
    return a;
}
// Inverse of addressOf: it reads the same places, so a round trip keeps each member.
Fields fieldsOf(const uPLCADR& a) {
    Fields f{};
    std::memcpy(&f.format, a.bytes + 1, 2);
    std::memcpy(&f.area, a.bytes + 3, 2);
    std::memcpy(&f.offset, a.bytes + 5, 4);
    std::memcpy(&f.bit, a.bytes + 9, 2);
    f.flags = a.bytes[12];
    std::memcpy(&f.native, a.bytes + 13, 4);
    f.valueIndex = a.bytes[17];
    return f;
}

// Loads DLL 212 for each test and calls its exports by name. The one setup record is what the
// exports are given as the controller; in the node tests it doubles as the project record under
// which nodes are registered, so DoPlc and the node folder work on the same object.
class CodesysEth : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(212);
        ASSERT_TRUE(driver.IsValid()) << "P32MPLC212 did not load from the program folder";
        setup.common.model = 1;
    }
    // A script that no dialog used would otherwise answer a dialog of the next test.
    void TearDown() override {
        win32::clearDialogScripts();
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc exportOf(const char* name) {
        // A missing export is reported under its name. Proc has to match the export's real
        // signature, as the cast checks nothing.
        auto proc = reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    bool parse(const char* input, uPLCADR& address) {
        // The export takes a writable text, so it gets a copy instead of the literal. The address
        // is changed in place when the text is accepted.
        std::string copy = input;
        return exportOf<decltype(&ExpSetLogicalTag)>("ExpSetLogicalTag")(copy.data(), &setup, &address) != FALSE;
    }
    std::string format(const uPLCADR& address) {
        char out[64] = {};
        // The export takes a non-const address; the copy keeps the caller's out of its reach.
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy,
                                                                                          1, 0, 1);
        return out;
    }

    MECPlcDriver driver;
    uPLCSETUP setup{};
};

TEST_F(CodesysEth, NamesItselfAndCarriesItsPanelDriver) {
    // The controller type is 230 although the DLL is loaded by code 212, so the two numbers are
    // not interchangeable.
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetPLCType")(), 230u);
    EXPECT_EQ(text(1), "230.230.0");
    EXPECT_EQ(text(2), "CoDeSys ETH");
    EXPECT_EQ(text(303), "TCP/IP Level 2 Route");
    EXPECT_EQ(text(918), "Node Override Port");
    // The panel buffers in the tests below are sized to this length.
    EXPECT_EQ(exportOf<DWORD (*)()>("ExpGetGALength")(), 10u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(driver.GetHandle(), found), 65536u);
    const auto* bin = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bin[0x0F], 0x88);
    EXPECT_EQ(bin[0x10], 4);
    EXPECT_EQ(bin[0x100], 0xE6);
    EXPECT_EQ(bin[0x101], 0x55);
    EXPECT_STREQ(reinterpret_cast<const char*>(bin + 0x107), "CodeSys ETH v4.21");
}

TEST_F(CodesysEth, ReadsAddressTexts) {
    const struct { const char* text; bool ok; Fields fields; } cases[] = {
        {"M12 04 B", true, {kBit, kMemory, 12, 5, 0x30}},  // a bit-addressed BOOL at bit 4
        {"M12 04", true, {kBit, kMemory, 12, 5, 0x20}},
        {"M12 00", true, {kBit, kMemory, 12, 0, 0x20}},    // a BOOL held in the whole byte
        {"M12", true, {kByte, kMemory, 12, 0, 0}},
        {"R3 10", true, {kByte, kRetain, 10, 0, 3}},
        {"R4 10", false, {}},                               // PLC Retain is segment 3 only
        {"PAR7 2000000000", true, {kByte, kParameters, 2000000000, 0, 7}},
        {"PAR99 0", false, {}},
        {"PORT_NO255", true, {kWord, kOverridePort, 255, 0, 0}},
        {"PORT_NO256", false, {}},
        {"IP_NO3", true, {kDword, kOverrideIp, 3, 0, 0}},
        {"NO_EN7", true, {kBit, 15, 7, 0, 0x20}},
        {"M100x", false, {}},
        {"M0 100x", true, {kByte, kMemory, 0, 0, 0}},  // no bit text: the rest is ignored
    };
    for (const auto& c : cases) {
        // Offset 44 is a marker that a refused text must leave in place. The address also starts
        // with the format the case expects, so the format check proves that the text is accepted
        // in that format, not that it picks it.
        uPLCADR a = addressOf({kBit, kMemory, 44, 0, 0});
        if (c.fields.format != kBit) a = addressOf({c.fields.format, kMemory, 44, 0, 0});
        ASSERT_EQ(parse(c.text, a), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(fieldsOf(a).offset, 44u) << c.text;
            continue;
        }
        const Fields f = fieldsOf(a);
        EXPECT_EQ(f.area, c.fields.area) << c.text;
        EXPECT_EQ(f.format, c.fields.format) << c.text;
        EXPECT_EQ(f.offset, c.fields.offset) << c.text;
        // Bit 04 in the text is stored as 5, since 0 is taken by the BOOL in a whole byte.
        EXPECT_EQ(f.bit, c.fields.bit) << c.text;
        // For M12 04 B the flags are 0x20 | 0x10 = 0x30; for R3 10 they hold nothing but the
        // segment, 3.
        EXPECT_EQ(f.flags, c.fields.flags) << c.text;
    }
}

TEST_F(CodesysEth, WritesAddressTexts) {
    const struct { Fields fields; const char* text; } cases[] = {
        {{kBit, kMemory, 12, 5, 0x30, kByte}, "M12 04 B"},
        {{kBit, kMemory, 12, 0, 0x20, kBit}, "M12 00"},
        {{kWord, kRetain, 10, 0, 4}, "R3 10"},
        {{kBit, kParameters, 0, 4, 0x24, kByte}, "PAR4 0 03"},
        {{kByte, kMemory, 20, 0, 0, kWord}, "M20 00"},  // the first byte of an imported WORD
        {{kWord, kOverridePort, 9, 0, 0}, "PORT_NO9"},
    };
    // The third case stores segment 4 for PLC Retain and is still written R3, because that area
    // has just the one segment. In the fourth, 0x24 carries segment 4 but not the 0x10 mark, so
    // stored bit 4 is written 03 without a B.
    for (const auto& c : cases) EXPECT_EQ(format(addressOf(c.fields)), c.text);
}

TEST_F(CodesysEth, ThePanelAddressCarriesFormatNativeFormatAndTag) {
    const auto to = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto back = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    setup.common.nodeId = 4;
    // The flag marks the node number as set, and the first panel byte then carries it.
    setup.common.flags |= kPlcSetupNodeIdSet;
    // Stored bit 5 becomes bit 4 on the panel, where it shares a byte with the area code: 4 << 5 =
    // 0x80. The way back adds the 1 again.
    uPLCADR a = addressOf({kBit, kMemory, 12, 5, 0x30, kByte});
    a.record.tagIndex = 0x1234;
    BYTE panel[10] = {}, bit = 0;
    ASSERT_TRUE(to(panel, &a, &setup, &bit, 0, 1));
    EXPECT_EQ(panel[0], 4);
    EXPECT_EQ(panel[1], 0 | (4 << 5)) << "area code 0, bit 4";
    DWORD offset;
    std::memcpy(&offset, panel + 2, 4);
    EXPECT_EQ(offset, 12u);
    // The format sits in the high nibble above the segment: BIT is 1, so 1 << 4 | 0 = 0x10. The
    // next byte joins the bit-addressed mark and the native format: 0x10 | 2 = 0x12.
    EXPECT_EQ(panel[6], 0x10) << "segment 0, format BIT";
    EXPECT_EQ(panel[7], 0x12) << "native BYTE(Bin), bit-addressed";
    EXPECT_EQ(panel[8], 0x34);
    EXPECT_EQ(panel[9], 0x12);
    EXPECT_EQ(bit, 4);
    uPLCADR read{};
    BYTE form[2] = {0, 4};
    ASSERT_TRUE(back(&read, panel, &setup, form, 1, 10));
    const Fields f = fieldsOf(read);
    EXPECT_EQ(f.area, kMemory);
    EXPECT_EQ(f.offset, 12u);
    EXPECT_EQ(f.format, kBit);
    EXPECT_EQ(f.bit, 5);
    EXPECT_EQ(f.flags & 0x10, 0x10);
    EXPECT_EQ(f.native, kByte);
    EXPECT_EQ(WORD{read.record.tagIndex}, 0x1234);

    // A BYTE in the second byte of an imported WORD, Intel and Motorola order.
    uPLCADR inWord = addressOf({kByte, kMemory, 20, 0, 0, kWord, 1});
    // Value index 1 moves the panel offset to 20 + 1 = 21 in Intel order. The index itself also
    // travels, in the top three bits of byte 7.
    ASSERT_TRUE(to(panel, &inWord, &setup, &bit, 0, 1));
    std::memcpy(&offset, panel + 2, 4);
    EXPECT_EQ(offset, 21u);
    EXPECT_EQ(panel[7] >> 5, 1);
    // Byte 6 of the setup selects the byte order; 1 is Motorola.
    setup.bytes[6] = 1;
    ASSERT_TRUE(to(panel, &inWord, &setup, &bit, 0, 1));
    std::memcpy(&offset, panel + 2, 4);
    EXPECT_EQ(offset, 20u) << "the second byte of a Motorola word comes first";
    // Offset 20 alone would look like the first byte of the word. The index carried in byte 7
    // tells that it is the second, so index 1 comes back.
    ASSERT_TRUE(back(&read, panel, &setup, form, 1, 10));
    EXPECT_EQ(fieldsOf(read).offset, 20u);
    EXPECT_EQ(fieldsOf(read).valueIndex, 1);

    EXPECT_EQ(back(&read, panel, &setup, form, 1, 8), 0u) << "a short panel address is refused";
    const auto tagIndex = exportOf<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex");
    // The tag index takes the last two of the ten bytes, so a length of 10 stores it and returns
    // it, while 9 gives 0.
    EXPECT_EQ(tagIndex(panel, 1, 77, 10), 77u);
    EXPECT_EQ(tagIndex(panel, 0, 0, 9), 0u);
}

TEST_F(CodesysEth, ProtocolParametersCarryAddressPortAndTimeout) {
    const BYTE ip[4] = {192, 168, 1, 20};
    // The setup keeps the IP address at bytes 7 to 10 and the retain switch at 5; the panel record
    // has them at 2 and 1. Port (setup bytes 12 and 13) and time-out (byte 11) are left at 0,
    // which brings out the defaults below.
    std::memcpy(setup.bytes + 7, ip, 4);
    setup.bytes[5] = 1;
    BYTE record[16] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                       nullptr);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(std::memcmp(record + 2, ip, 4), 0);
    WORD port;
    std::memcpy(&port, record + 6, 2);
    EXPECT_EQ(port, 1200) << "an unset port is the default";
    EXPECT_EQ(record[8], 100) << "an unset time-out is 10 s";
    uPLCSETUP read{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &read,
                                                                                                       nullptr);
    EXPECT_EQ(std::memcmp(read.bytes + 7, ip, 4), 0);
    // The default comes back as a stored value, 100 steps of 100 ms, so after a round trip the
    // time-out is no longer unset.
    EXPECT_EQ(read.bytes[11], 100);
}

TEST_F(CodesysEth, SetupDialogKeepsAddressPortAndTimeoutInRange) {
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    win32::MessageBoxSink boxes;
    // The time-out is typed in milliseconds and stored in one byte in steps of 100. 250 becomes 3
    // rather than 2, 1500 becomes 15, and 25000 is held to 200, or 20 s, although 250 steps would
    // still fit the byte.
    const struct { const char* timeout; BYTE stored; } timeouts[] = {{"250", 3}, {"25000", 200}, {"1500", 15}};
    for (const auto& t : timeouts) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "CoDeSys ETH Controller Setup");
            EXPECT_EQ(pilot.text(545), "1200") << "an unset port shows the default";
            EXPECT_FALSE(IsWindowEnabled(pilot.control(403))) << "no source identifier without two direct nodes";
            if (t.stored == 3)
                EXPECT_TRUE(win32::renderWindowToPng(
                    pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC212-500.png").string()));
            pilot.setText(550, "10");
            pilot.setText(551, "300");
            pilot.setText(552, "0");
            pilot.setText(553, "7");
            pilot.setText(545, "0");
            pilot.setText(546, t.timeout);
            pilot.check(1000, true);
            pilot.press(IDOK);
        });
        // The pass before left the retain segment active and the port at 1. Both are cleared so
        // that the dialog shows the default port again and checking the box counts as a switch,
        // which is what raises the warning counted at the end.
        setup.bytes[5] = 0;
        std::memset(setup.bytes + 12, 0, 2);
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
        EXPECT_EQ(setup.bytes[11], t.stored) << t.timeout;
    }
    const BYTE ip[4] = {10, 0, 0, 7};
    EXPECT_EQ(std::memcmp(setup.bytes + 7, ip, 4), 0) << "a part above 255 is stored as 0";
    EXPECT_EQ(setup.bytes[12] | setup.bytes[13] << 8, 1) << "port 0 is stored as 1";
    EXPECT_EQ(setup.bytes[5], 1);
    ASSERT_EQ(boxes.shown().size(), 3u) << "each switch to an active retain segment warns";
    EXPECT_EQ(boxes.shown()[0].caption, "Warning");
}

TEST_F(CodesysEth, TheSourceIdentifierServesTwoDirectNodes) {
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    // The nodes are registered under the same record that DoPlc receives as its setup; this is how
    // the dialog gets to see them.
    auto* project = reinterpret_cast<sNETNODEREC*>(&setup);
    // Models 1 and 2 connect directly and model 3 goes through a route, so these three nodes
    // contain exactly the two direct ones that enable field 403. Key and node number equal the
    // model, which keeps the nodes apart.
    for (const WORD model : {WORD{1}, WORD{3}, WORD{2}}) {
        uPLCSETUP node{};
        node.common.model = model;
        node.common.nodeKey = node.common.nodeId = model;
        ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    }
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(IsWindowEnabled(pilot.control(403)));
        pilot.setText(403, "4711");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
    auto projectRecord = std::make_unique<sPROJECT>();
    // The save writes the identifier to the first four bytes of the driver data. The block it
    // allocates is then the test's to free.
    ASSERT_TRUE(exportOf<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload")(projectRecord.get(), 0));
    DWORD source;
    std::memcpy(&source, GlobalLock(projectRecord->driverData), 4);
    GlobalUnlock(projectRecord->driverData);
    EXPECT_EQ(source, 4711u);
    GlobalFree(projectRecord->driverData);
    ExpDeleteNetworkFolder(project);
}

// The destination identifier typed while a routed node is added belongs to
// the new node's record, which exists only once the node list gave it its
// key (7, its node address), not to the record of the dialog's own key (5).
TEST_F(CodesysEth, AnAddedRoutedNodeGetsItsDestinationInItsOwnRecord) {
    auto target = std::make_unique<sTARGSETUP>();
    tagFIELDREC field{};
    auto* project = reinterpret_cast<sNETNODEREC*>(&setup);
    setup.common.model = 3;
    // Key and node number differ, so a destination filed under the dialog's own key would show up
    // in record 5 instead of record 7.
    setup.common.nodeKey = 5;
    setup.common.nodeId = 7;
    setup.common.flags |= kPlcSetupMultipleControllers | kPlcSetupNodeIdSet;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // Queued from within the outer script, because pressing 539 opens the node dialog while
        // the outer one is still running.
        win32::scriptNextDialog([](win32::DialogPilot& sub) {
            EXPECT_TRUE(IsWindowEnabled(sub.control(547)));
            EXPECT_EQ(sub.text(547), "0") << "a new node starts without a destination";
            sub.setText(550, "10");
            sub.setText(553, "9");
            sub.setText(547, "99");
            sub.press(IDOK);
        });
        pilot.press(539);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0));
    sNETNODEREC node;
    ASSERT_TRUE(ExpGetNetNodeData(project, TRUE, 7, &node)) << "the node took its address as key";
    const auto& added = *reinterpret_cast<const uPLCSETUP*>(&node);
    EXPECT_EQ(std::count(added.bytes + 18, added.bytes + 22, 0), 4) << "nothing of the entry stays in the node";
    auto projectRecord = std::make_unique<sPROJECT>();
    ASSERT_TRUE(exportOf<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload")(projectRecord.get(), 0));
    const auto* block = static_cast<const BYTE*>(GlobalLock(projectRecord->driverData));
    DWORD own, other;
    // Behind a 10-byte header each key has a 10-byte record that begins with the destination: key
    // 7 at 10 + 70 = 80, key 5 at 10 + 50 = 60.
    std::memcpy(&own, block + 10 + 10 * 7, 4);
    std::memcpy(&other, block + 10 + 10 * 5, 4);
    GlobalUnlock(projectRecord->driverData);
    EXPECT_EQ(own, 99u);
    EXPECT_EQ(other, 0u);
    GlobalFree(projectRecord->driverData);
    ExpDeleteNetworkFolder(project);
}

TEST_F(CodesysEth, KeepsProjectIdentifiersInTheParameterBlock) {
    auto project = std::make_unique<sPROJECT>();
    const auto save = exportOf<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload");
    const auto load = exportOf<bool (*)(sPROJECT*, WORD)>("ExpAfterPrjLoadAndUpload");
    const auto setParam = exportOf<DWORD (*)(uPLCSETUP*, DWORD, char*)>("ExpSetPLCParamData");
    EXPECT_TRUE(exportOf<BOOL (*)()>("ExpIsPLCParamDataDriver")());
    char id[] = "12345", other[] = "77";
    uPLCSETUP node{};
    node.common.nodeKey = 3;
    // The length leaves out the terminating null: 5 for 12345. The number goes both into bytes 14
    // to 17 of the node and into the record of the node's key, 3.
    EXPECT_EQ(setParam(&node, 5, id), 3u);
    DWORD stored;
    std::memcpy(&stored, node.bytes + 14, 4);
    EXPECT_EQ(stored, 12345u);
    // The block is 10 + 256 * 10 = 2570 bytes, so the records serve keys 0 to 255. Key 300 would
    // lie at 3010, behind the end.
    node.common.nodeKey = 300;  // no record holds it
    setParam(&node, 2, other);
    ASSERT_TRUE(save(project.get(), 0));
    ASSERT_EQ(project->driverDataSize, 2570u);
    const auto* block = static_cast<const BYTE*>(GlobalLock(project->driverData));
    // The project identifier follows the four destination bytes of its record: 10 + 30 + 4 = byte
    // 44.
    std::memcpy(&stored, block + 10 + 10 * 3 + 4, 4);
    EXPECT_EQ(stored, 12345u);
    GlobalUnlock(project->driverData);
    // A block shorter than 2570 bytes is not taken.
    GlobalFree(project->driverData);
    // A valid handle with too few bytes. The load returns false here, unlike the one of DLL 167,
    // which leaves such a block alone and reports success.
    project->driverData = GlobalAlloc(GHND, 100);
    project->driverDataSize = 100;
    EXPECT_FALSE(load(project.get(), 0));
    GlobalFree(project->driverData);
    project->driverData = 0;
}

TEST_F(CodesysEth, ImportsSymbolsWithTheProjectIdentifier) {
    EXPECT_EQ(exportOf<WORD (*)()>("ExpGetSizeofP32Tag")(), 1437);
    // Seven lines give five tags: the first identifier line, one Counter, Lamp, Flag and P. A
    // second identifier line counts as a plain comment, so 12345 stands. The segment follows the
    // type; of 20 just the low four bits count, 20 & 0x0F = 4.
    std::string file =
        ";ProjectId=12345\r\n;projectid=1\r\nCounter:INT:0:10:0\r\nCounter:INT:0:10:0\r\n"
        "Lamp:BOOL:1:13:0\r\nFlag:BOOL:0:12:1\r\nP:WORD:20:4:0\r\n";
    // The import asks through a dialog before it returns, so the answer is queued first.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Tag import chioce");
        pilot.press(IDOK);
    });
    LONG count = 0;
    // The plug-in allocates the array and the caller releases it with std::free. The project
    // identifier travels as entry 0 under reserved names, so the symbols of the file start at
    // entry 1.
    auto* tags = static_cast<sP32TAG*>(exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt")(
        file.data(), &setup, nullptr, static_cast<LONG>(file.size()), &count, 0));
    ASSERT_EQ(count, 5) << "the repeated line and the plain comment give no tag";
    EXPECT_STREQ(tags[0].group, "###PLCPARAMDATA_GROUP###");
    EXPECT_STREQ(tags[0].name, "###PLCPARAMDATA_TAG###");
    EXPECT_STREQ(tags[0].text, "12345");
    EXPECT_STREQ(tags[1].name, "Counter");
    EXPECT_STREQ(tags[1].address, "M10");
    EXPECT_STREQ(tags[1].formatName, "WORD(Bin)");
    // The last number of a BOOL line decides how its position is read. With 0 it is a bit number,
    // 13 = 1 * 8 + 5, byte 1 bit 5; with 1, as for Flag, 12 is the byte itself.
    EXPECT_STREQ(tags[2].address, "I1 05 B") << "bit 13 of the input segment, bit-addressed";
    EXPECT_STREQ(tags[3].address, "M12 00") << "a BOOL in the whole byte";
    EXPECT_STREQ(tags[4].address, "PAR4 4") << "segment 20 is POURef 4 in PLC Parameters";
    std::free(tags);

    win32::MessageBoxSink boxes;
    // An identifier line without a value does not stop the import: the user is warned, and the
    // reserved tag is still delivered, with the text 0.
    std::string missing = ";PROJECTID=\r\n";
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    tags = static_cast<sP32TAG*>(exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt")(
        missing.data(), &setup, nullptr, static_cast<LONG>(missing.size()), &count, 0));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(tags[0].text, "0");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ProjectID import failed; ProjectID=0");
    std::free(tags);
}

TEST_F(CodesysEth, TagsFitByPlaceNativeFormatAndByteOrder) {
    const auto compatible = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpIsCompatibleTag");
    const auto update = exportOf<BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*)>("ExpUpdateFieldFromTagDb");
    // A tag fits when place, native format, bit-addressed mark and byte order agree and the field
    // is no wider than the variable. A byte inside a word therefore fits, a word over a byte does
    // not, and a field without a native format fits nothing here even at the right place.
    const struct { const char* tag; WORD format; Fields field; bool motorola; bool fits; } cases[] = {
        {"M10", kWord, {kWord, kMemory, 10, 0, 0, kWord}, false, true},
        {"M10", kWord, {kByte, kMemory, 10, 0, 0, kWord}, false, true},     // a byte of the word
        {"M10", kByte, {kWord, kMemory, 10, 0, 0, kByte}, false, false},    // wider than the variable
        {"M10", kWord, {kWord, kMemory, 10, 0, 0, 0}, false, false},        // no native format
        {"M10", kWord, {kWord, kMemory, 10, 0, 0, kWord}, true, false},     // WORD(Bin) in Motorola order
        {"M10", kWordInv, {kWordInv, kMemory, 10, 0, 0, kWordInv}, true, true},
        {"M12 04 B", kBit, {kBit, kMemory, 12, 5, 0x30, kBit}, false, true},
        {"M12 04", kBit, {kBit, kMemory, 12, 5, 0x30, kBit}, false, false},  // the bit-addressed marks differ
        {"M11", kWord, {kWord, kMemory, 10, 0, 0, kWord}, false, false},
    };
    for (const auto& c : cases) {
        setup.bytes[6] = c.motorola ? 1 : 0;
        std::string tag = c.tag;
        uPLCADR a = addressOf(c.field);
        EXPECT_EQ(compatible(tag.data(), c.format, &setup, &a) != FALSE, c.fits) << c.tag << " " << c.format;
    }
    // The field takes the tag's place and native format, in the setup's byte order.
    setup.bytes[6] = 1;
    std::string dword = "PAR7 40";
    // The field starts in another area, at another offset and without a native format, so what is
    // checked below comes from the tag.
    uPLCADR field = addressOf({kWord, kMemory, 4, 0, 0});
    ASSERT_TRUE(update(dword.data(), kDword, &setup, &field));
    const Fields f = fieldsOf(field);
    EXPECT_EQ(f.offset, 40u);
    EXPECT_EQ(f.flags & 0x0F, 7);
    EXPECT_EQ(f.native, kDword + 4u) << "DWORD(Bin) becomes DWORD INV (Bin) in Motorola order";
    // The field keeps its own width, a WORD within the DWORD variable, but moves from WORD(Bin),
    // 4, to the inverted form, 9, to match the byte order.
    EXPECT_EQ(f.format, kWordInv);
}

// The additional table: the low four bits of a segment are the POURef,
// segment 3 is PLC Retain, and the table export hands out no tags.
TEST_F(CodesysEth, ReadsGlobalAddressesOfTheAdditionalTable) {
    auto parse = exportOf<void* (*)(sADDFILE*, uPLCSETUP*, void*, LONG*)>("ExpParseTagsFromAdditionalFile");
    auto nameOf = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, char*, int, uPLCSETUP*)>("ExpGetTagnameFromGA");
    auto convert = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, uPLCSETUP*)>("ExpMakeGACompatiable");
    // The length is given because the pool contains nulls; without it the string would end at its
    // first character. Entries refer to their names by offset: Speed is at 1 and Odd at 7.
    const std::string pool("\0Speed\0Odd\0", 11);
    TableBlock table(102, pool);
    // Of 0x13 the low nibble counts: 0x13 & 0x0F = 3 puts the entry in PLC Retain, and the 1 above
    // it is dropped.
    table.entry(100, 1, 0x31, 0x13, 20);  // WORD in segment 3 with a high nibble
    table.entry(101, 7, 0x91, 0x07, 4);   // an unknown type code
    win32::MessageBoxSink boxes;
    // Starting at 5 shows that the call resets the count to 0, and the address of a local marker
    // shows that no array of its own is returned.
    LONG count = 5;
    int marker = 0;
    EXPECT_EQ(parse(table.head, &setup, &marker, &count), &marker) << "the given array comes back";
    EXPECT_EQ(count, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Unknown Data Format for Tag: 'Odd'. Program will reset it to BYTE(Bin).");

    // Before the conversion the area member holds the index of the table entry, 100, not an area
    // number.
    uPLCADR address = addressOf({kWord, 100, 0, 0, 0});
    char text[64] = {};
    ASSERT_TRUE(nameOf(table.head, &address, text, sizeof text, &setup));
    EXPECT_STREQ(text, "Retain.Speed");
    // The conversion replaces the entry index with the real area, segment and offset, so the name
    // has to be asked for before it.
    ASSERT_TRUE(convert(table.head, &address, &setup));
    const Fields f = fieldsOf(address);
    EXPECT_EQ(f.area, kRetain);
    EXPECT_EQ(f.offset, 20u);
    EXPECT_EQ(f.flags & 0x0F, 3);
    address = addressOf({kWord, 101, 0, 0, 0});
    ASSERT_TRUE(convert(table.head, &address, &setup));
    EXPECT_EQ(fieldsOf(address).area, kParameters) << "segment 7 lies in PLC Parameters";
}

// Runs the field page of DLL 212 on the shared page fixture. The tests set the field's address
// before open and call refresh when the controls have to follow the native format or a change made
// to the context outside the page.
class CodesysEthPage : public softplctest::MemberPage {
protected:
    void SetUp() override { load(212, "FIELDREFPPG"); }
    // The host's refresh of the page.
    void refresh() {
        reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"))(
            softplctest::g_page, context.get(), 0);
    }
};

TEST_F(CodesysEthPage, ABoundTagsFormatNameSetsTheNativeFormat) {
    field->address = addressOf({kByte, kMemory, 20, 0, 0});
    open();
    // Compared with ExpInitFieldControls this export takes two more texts; the last one is the
    // format name of the bound tag, from which the native format is set.
    const auto init = reinterpret_cast<void (*)(HWND, _tagDEFIELD*, WORD, char*, char*)>(
        GetProcAddress(driver.GetHandle(), "ExpInitFieldControls1"));
    ASSERT_NE(init, nullptr);
    char word[] = "WORD(Bin)", unknown[] = "LREAL";
    init(softplctest::g_page, context.get(), 0, nullptr, word);
    EXPECT_EQ(fieldsOf(field->address).native, kWord);
    EXPECT_EQ(win32::DialogPilot(softplctest::g_page).text(407), "M20 00") << "the first byte of the word";
    init(softplctest::g_page, context.get(), 0, nullptr, unknown);
    // An unknown name clears the native format instead of keeping the WORD set before it.
    EXPECT_EQ(fieldsOf(field->address).native, 0u);
    // Bound once more so that the reset below has something to clear.
    init(softplctest::g_page, context.get(), 0, nullptr, word);
    reinterpret_cast<void (*)(_tagDEFIELD*)>(GetProcAddress(driver.GetHandle(), "ExpResetNativeDataFormat"))(
        context.get());
    EXPECT_EQ(fieldsOf(field->address).native, 0u);
}

// A field bound to an imported variable counts in the variable's native
// format: a byte of a DWORD variable has four byte positions in one-byte PLC
// Memory and names its index in byte 17 too, a word two; segment and offset
// are the variable's.
TEST_F(CodesysEthPage, ABoundFieldCountsInItsVariablesNativeFormat) {
    field->address = addressOf({kByte, kMemory, 20, 0, 0, kDword});
    win32::DialogPilot page = open();
    refresh();
    // Controls 494 to 497 stand for positions 0 to 3, the four bytes of the DWORD.
    for (int id = 494; id <= 497; ++id) EXPECT_TRUE(page.isVisible(id)) << id;
    // For a byte the position in byte 11 and the index in byte 17 are the same number, 2.
    page.check(496, true);
    EXPECT_EQ(field->address.bytes[11], 2);
    EXPECT_EQ(fieldsOf(field->address).valueIndex, 2);
    ASSERT_TRUE(page.chooseText(402, "WORD(Bin)"));
    EXPECT_TRUE(page.isVisible(492));
    page.check(491, true);
    EXPECT_EQ(fieldsOf(field->address).valueIndex, 0);
    // For a word the two part ways: byte 11 counts bytes and holds 2, byte 17 counts words and
    // holds 1.
    page.check(492, true);
    EXPECT_EQ(field->address.bytes[11], 2);
    EXPECT_EQ(fieldsOf(field->address).valueIndex, 1) << "the second word of the variable";
    for (const int id : {404, 406}) EXPECT_FALSE(page.isEnabled(id)) << id;
    const std::vector<std::string> formats = page.items(402);
    EXPECT_NE(std::find(formats.begin(), formats.end(), "DWORD(Bin)"), formats.end());

    // A WORD variable: nothing wider in the format list, 16 bits even in PLC
    // Parameters, whose unbound BIT fields have no bit list.
    field->address = addressOf({kBit, kParameters, 4, 4, 3, kWord});
    page = open();
    refresh();
    // The bit list follows the variable's width, so a WORD offers 16 bits and not the 8 of a byte.
    EXPECT_EQ(page.items(428).size(), 16u);
    const std::vector<std::string> narrow = page.items(402);
    EXPECT_EQ(std::find(narrow.begin(), narrow.end(), "DWORD(Bin)"), narrow.end());
    EXPECT_NE(std::find(narrow.begin(), narrow.end(), "WORD(Bin)"), narrow.end());
}

// The page's node list names each configured node by its IP address.
TEST_F(CodesysEthPage, ListsTheNodesByTheirIpAddresses) {
    // The context refers to the setup by its memory handle, while the node folder is given the
    // locked pointer, so the test keeps both until the end.
    const HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    auto* project = static_cast<sNETNODEREC*>(GlobalLock(setupBlock));
    project->flags = kPlcSetupMultipleControllers;
    uPLCSETUP node{};
    node.common.model = 1;
    node.common.nodeKey = node.common.nodeId = 4;
    const BYTE ip[4] = {192, 168, 10, 7};
    // The address sits in setup bytes 7 to 10. In the list each part is padded with blanks to
    // three characters, so 10 appears as " 10" and 7 as "  7".
    std::memcpy(node.bytes + 7, ip, 4);
    ASSERT_TRUE(ExpRegisterNetNodeData(project, reinterpret_cast<const sNETNODEREC*>(&node)));
    context->plcSetup = setupBlock;
    field->address = addressOf({kWord, kMemory, 20, 0});
    win32::DialogPilot page = open();
    EXPECT_EQ(page.items(436), (std::vector<std::string>{"192.168. 10.  7"}));
    // The folder is removed while the project record it was registered under still exists; the
    // memory goes after it.
    ExpDeleteNetworkFolder(project);
    GlobalFree(setupBlock);
}

// The host's marks (window user data 0x4000000): the byte and word selectors
// from the start; format and bit controls of a field bound to a BIT variable
// at the start, and on each refresh exactly while it is not bound to one.
TEST_F(CodesysEthPage, MarksTheControlsOfABoundField) {
    // The native format BIT binds the field from the beginning, yet format and bit controls carry
    // the mark until the first refresh takes it away.
    field->address = addressOf({kBit, kMemory, 20, 1, 0, kBit});
    win32::DialogPilot page = open();
    const auto mark = [&](int id) { return GetWindowLongPtr(page.control(id), GWLP_USERDATA); };
    for (const int id : {428, 429, 402, 493, 494, 497, 490, 492}) EXPECT_EQ(mark(id), 0x4000000) << id;
    refresh();
    for (const int id : {428, 429, 402}) EXPECT_EQ(mark(id), 0) << id;
    EXPECT_EQ(page.items(402), (std::vector<std::string>{"BIT"})) << "a BIT variable is read as BIT";
    // The reset clears the native format, so the next refresh treats the field as unbound and the
    // marks return.
    reinterpret_cast<void (*)(_tagDEFIELD*)>(GetProcAddress(driver.GetHandle(), "ExpResetNativeDataFormat"))(
        context.get());
    refresh();
    for (const int id : {428, 429, 402}) EXPECT_EQ(mark(id), 0x4000000) << id;
    EXPECT_TRUE(page.isEnabled(402));
}

TEST_F(CodesysEth, NamesANodeByItsIpAddressAndItsCapability) {
    const BYTE ip[4] = {192, 168, 1, 5};
    std::memcpy(setup.bytes + 7, ip, 4);
    char text[32] = {};
    exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&setup, text);
    EXPECT_STREQ(text, "192.168.  1.  5");
    DWORD capability[5] = {};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0], 0x320u);
}

TEST_F(CodesysEthPage, OverrideAreasAreNumberedByNode) {
    field->address = addressOf({kWord, kMemory, 100, 0, 0});
    win32::DialogPilot page = open();
    refresh();
    EXPECT_EQ(page.text(411), "Offset");
    ASSERT_TRUE(page.chooseText(403, "Node Override IP"));
    EXPECT_EQ(page.text(411), "Node ID");
    EXPECT_FALSE(IsWindowEnabled(page.control(406)));
    ASSERT_TRUE(page.chooseText(402, "BYTE(Bin)"));
    // The labels run backwards in this area: 494 shows 3 and 497 shows 0. Back in PLC Memory 494
    // shows 0 again, so a label must not be taken for the position its control stands for.
    EXPECT_EQ(page.text(494), "3") << "the IP address's bytes count from its last";
    EXPECT_EQ(page.text(497), "0");
    ASSERT_TRUE(page.chooseText(403, "PLC Memory"));
    EXPECT_EQ(page.text(411), "Offset");
    EXPECT_EQ(page.text(494), "0");
}

TEST_F(CodesysEth, OverrideAddressesAndPortsAreNeverSigned) {
    const auto sign = exportOf<decltype(&ExpIsSignedUnsignedSupported)>("ExpIsSignedUnsignedSupported");
    const struct { Fields fields; bool offered; } cases[] = {
        {{kWord, kMemory, 0, 0, 0}, true},
        {{kDword, kOverrideIp, 1, 0, 0}, false},
        {{kWord, kOverridePort, 1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        uPLCADR a = addressOf(c.fields);
        EXPECT_EQ(sign(&setup, 0, &a, 2, 2) != FALSE, c.offered) << c.fields.area;
    }
}

TEST_F(CodesysEth, ANewFieldAddressStartsAtTheDefaultArea) {
    tagFIELDREC field{};
    field.fieldClass = 2;
    field.display.flags = 2 << 3;
    // Area, offset, segment, index and bytes 11 and 24 start away from their defaults, so one that
    // the call forgot would stand out. The format is the exception: BYTE(Bin) is kept, because
    // this field may show it.
    field.address = addressOf({kByte, kParameters, 77, 0, 0x07, kWord, 1});
    field.address.bytes[11] = 1;
    field.address.bytes[24] = 9;
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, &field, 6));
    const Fields f = fieldsOf(field.address);
    EXPECT_EQ(f.area, 1);
    EXPECT_EQ(f.offset, 0u);
    EXPECT_EQ(f.format, kByte);
    EXPECT_EQ(f.flags & 0x0F, 0);
    EXPECT_EQ(field.address.bytes[11], 0);
    EXPECT_EQ(f.valueIndex, 0);
    EXPECT_EQ(field.address.bytes[24], 0);
    EXPECT_NE(field.display.flags & kDispSigned, 0) << "a decimal field is signed";
    // An ASCII field may not show BYTE(Bin): it takes the first format it may.
    field.display.displayType = 2;
    ASSERT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, &field, 6));
    EXPECT_EQ(fieldsOf(field.address).format, kAscii);
}

TEST_F(CodesysEth, LimitsOutOfOrderFallBackToAMinimumOfZero) {
    sDISPFORMAT display{};
    display.flags = 2 << 3;
    // The limits arrive in the wrong order and are corrected in place through their pointers. The
    // larger number, 50, becomes the maximum, but the smaller one is dropped: the minimum ends at
    // 0, not at 20.
    DWORD maximum = 20, minimum = 50;
    uPLCADR a = addressOf({kWord, kMemory, 0, 0, 0});
    exportOf<decltype(&ExpValidateMaxMin)>("ExpValidateMaxMin")(&display, &maximum, &minimum, &a, 0, 0);
    EXPECT_EQ(maximum, 50u);
    EXPECT_EQ(minimum, 0u);
}

TEST_F(CodesysEth, ReadBlocksFollowTheModelOnceTheHostSetsALength) {
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    const auto block = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCADR memory = addressOf({kWord, kMemory, 0, 0, 0}), port = addressOf({kWord, kOverridePort, 0, 0, 0});
    setLength(0);
    EXPECT_EQ(block(&setup, &memory), 60u);
    // With a length set, the result is the smaller of that length and the model's limit: 512 gives
    // 120 for model 1 and 224 for model 2, while 100 gives 100. The override port area stays at
    // 120 even with model 2.
    setLength(512);
    EXPECT_EQ(block(&setup, &memory), 120u);
    setup.common.model = 2;
    EXPECT_EQ(block(&setup, &memory), 224u);
    EXPECT_EQ(block(&setup, &port), 120u);
    setLength(100);
    EXPECT_EQ(block(&setup, &memory), 100u);
    // The length is kept by the plug-in and not in the setup, so it is put back to 0 at the end.
    setLength(0);
}

TEST_F(CodesysEthPage, OffersPlcRetainOnlyWithTheRetainSegmentActive) {
    field->address = addressOf({kWord, kMemory, 100, 0, 0});
    win32::DialogPilot page = open();
    refresh();
    EXPECT_TRUE(picture("P32MPLC212-FIELDREFPPG.png"));
    std::vector<std::string> areas = page.items(403);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "PLC Retain"), 0);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "Node Override Port"), 1);
    EXPECT_EQ(page.text(407), "M100");
    // Byte 5 of the node's setup is the retain switch that the setup dialog stores; the refresh
    // after it brings the area into the list.
    context->nodeSetup.bytes[5] = 1;
    refresh();
    areas = page.items(403);
    EXPECT_EQ(std::count(areas.begin(), areas.end(), "PLC Retain"), 1);
    // Choosing the area sets segment 3 by itself and starts over at offset 0, so M100 becomes R3
    // 0.
    ASSERT_TRUE(page.chooseText(403, "PLC Retain"));
    EXPECT_EQ(fieldsOf(field->address).flags & 0x0F, 3);
    EXPECT_FALSE(IsWindowEnabled(page.control(406))) << "PLC Retain has the one segment 3";
    EXPECT_EQ(page.text(407), "R3 0");
}

}  // namespace
