// The controller setup of P32MPLC219 driven headlessly through the driver
// manager's DoPlc, its node text, the driver data it keeps in the project,
// and its read datagrams.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DatagramFixture.h"
#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Runs the setup dialog, the project load and save exports and the read datagrams of driver 219
// without a user. ProconosSetup keeps one target, project and setup that the exported calls of a
// test share; its dialog steps are scripts queued before DoPlc opens the dialog. ProconosDatagrams
// places panel addresses into datagrams, counts the messages this takes, then writes a datagram
// out and locates a value in it. The constants here are the dialog's control numbers.
constexpr int kIp = 535, kPort = 536, kTimeout = 543, kMotorola = 555, kNodes = 528, kAdd = 539;

class ProconosSetup : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(219);
        ASSERT_TRUE(driver.IsValid());
        // Comes after LoadDriverByDllCode because load() looks its export up in the loaded driver,
        // and before InitPlcDefaults fills the setup.
        load(0);
        auto init = call<decltype(&InitPlcDefaults)>("InitPlcDefaults");
        ASSERT_TRUE(init(target.get(), nullptr, &setup, nullptr, 0));
        // A setup that names several controllers folds out its node list.
    }
    void TearDown() override {
        win32::clearDialogScripts();
        ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
        // The block stays with the project record after a load or save, so the fixture releases
        // it; the handle may be null when a test made none.
        const HGLOBAL block = project->driverData;
        if (block) GlobalFree(block);
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc call(const char* name) {
        // The cast is unchecked: Proc must match the export's real signature, and a misspelt name
        // gives a null pointer that crashes at the call.
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    bool load(WORD flags) { return call<bool (*)(sPROJECT*, WORD)>("ExpAfterPrjLoadAndUpload")(project.get(), flags); }
    bool save(WORD flags) { return call<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload")(project.get(), flags); }
    BYTE* projectBytes() { return reinterpret_cast<BYTE*>(project.get()); }
    BOOL run(win32::DialogScript script) {
        // The script has to be queued first, as DoPlc returns only after the dialog has been
        // answered.
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, &field, 0, 0);
    }
    void addNode(win32::DialogPilot& pilot, const std::string& ip) {
        // Queued before kAdd is pressed, since the press opens the second dialog. The script holds
        // its own copy of ip.
        win32::scriptNextDialog([=](win32::DialogPilot& sub) {
            sub.setText(kIp, ip);
            sub.press(IDOK);
        });
        pilot.press(kAdd);
    }
    // Low byte first: 0x43 followed by 0x50 is 0x5043, which is 20547.
    WORD wordAt(std::size_t at) const { return static_cast<WORD>(setup.bytes[at] | setup.bytes[at + 1] << 8); }

    MECPlcDriver driver;
    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    std::unique_ptr<sPROJECT> project = std::make_unique<sPROJECT>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    win32::MessageBoxSink boxes;
};

TEST_F(ProconosSetup, OkStoresTheControlsAndThePortThatCannotBeEdited) {
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "ProConOS ETH Controller Setup");
        EXPECT_EQ(pilot.text(kPort), "20547");
        EXPECT_FALSE(pilot.isEnabled(kPort));
        EXPECT_EQ(pilot.text(kTimeout), "3000");
        // The picture is taken before the edits, so it shows the default values.
        const auto picture = testsupport::dialogPictureFolder() / "P32MPLC219-500.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        pilot.setText(kIp, "192.168.1.10");
        pilot.setText(kTimeout, "70000");
        pilot.check(kMotorola, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 3, setup.bytes + 7}), (std::vector<BYTE>{192, 168, 1, 10}));
    // OK writes the address twice, at bytes 3 to 6 and again at 12 to 15.
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 12, setup.bytes + 16}), (std::vector<BYTE>{192, 168, 1, 10}));
    EXPECT_EQ(wordAt(7), 20547);
    // The 70000 typed is cut to 60000. Stored unlimited in two bytes it would have wrapped to
    // 4464.
    EXPECT_EQ(wordAt(9), 60000);
    EXPECT_EQ(setup.bytes[11], 1);

    char text[64] = {};
    const int length = call<int (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP")(&setup, text);
    // Parts shorter than three digits are padded with blanks on the left.
    EXPECT_STREQ(text, "192.168.  1. 10 Port 20547");
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
}

TEST_F(ProconosSetup, TwoNodesWithTheSameIpAddressAreOne) {
    // With this flag the address comes from the node list, so the dialog's own address edit is
    // disabled.
    setup.common.flags |= kPlcSetupMultipleControllers;
    ASSERT_TRUE(run([&](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(kIp));
        addNode(pilot, "10.0.0.1");
        addNode(pilot, "10.0.0.1");
        addNode(pilot, "10.0.0.2");
        EXPECT_EQ(pilot.items(kNodes), (std::vector<std::string>{"10.0.0.1\tGeneric ProConOS Controller",
                                                                  "10.0.0.2\tGeneric ProConOS Controller"}));
        pilot.press(IDOK);
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "IP address already exists.");
}

TEST_F(ProconosSetup, KeepsTheControllersAddressInTheProjectsDriverData) {
    const BYTE own[4] = {172, 16, 0, 9};
    std::memcpy(projectBytes() + 29, own, sizeof own);
    ASSERT_TRUE(save(0x2000)) << "the second protocol takes the empty first slot";
    const DWORD size = project->driverDataSize;
    const HGLOBAL block = project->driverData;
    ASSERT_EQ(size, 128u);
    ASSERT_EQ(GlobalSize(block), 128u);
    // Wiping the address makes sure that what load() brings back comes from the driver data block
    // and not from the project record.
    std::memset(projectBytes() + 29, 0, sizeof own);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(std::memcmp(projectBytes() + 29, own, sizeof own), 0);
    EXPECT_FALSE(save(0x4000));
}

TEST_F(ProconosSetup, NamesTheControllerAndItsProtocolParameters) {
    char text[64] = {};
    // The export gets only the project, so the setup must first be copied to where the project
    // keeps it, at byte 17.
    std::memcpy(projectBytes() + 17, &setup, sizeof setup);
    call<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
    EXPECT_STREQ(text, "ProConOS ETH-PCO");
    const BYTE values[] = {192, 168, 0, 7, 0x43, 0x50, 0xB8, 0x0B, 1};
    std::memcpy(setup.bytes + 3, values, sizeof values);
    BYTE record[16] = {};
    call<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                    nullptr);
    EXPECT_EQ(std::memcmp(record, values, sizeof values), 0);
    // The nine values end at record[8] and the record began as zeros, so the export itself set
    // this byte.
    EXPECT_EQ(record[10], 1);
}

constexpr BYTE kInteger = 3, kString = 11, kUDintArray = 21, kNodeIp = 29, kNodeEnabled = 30, kNodeControl = 31;

// A panel address: node, area code, key, tag index, element (high byte first), lower bound.
using Panel = std::array<BYTE, 12>;
// The default element 0xFFFF stands for no element. panel(9, kUDintArray, 3) gives 0, 21, the key
// 4D 3C 2B 1A, then 9 0 for the tag index, 0 3 for the element and 0 0 for the lower bound.
Panel panel(WORD tagIndex, BYTE code = kInteger, WORD element = 0xFFFF) {
    return {0, code, 0x4D, 0x3C, 0x2B, 0x1A, static_cast<BYTE>(tagIndex), static_cast<BYTE>(tagIndex >> 8),
            static_cast<BYTE>(element >> 8), static_cast<BYTE>(element), 0, 0};
}

class ProconosDatagrams : public softplctest::DatagramFixture {
protected:
    void SetUp() override { load(219, 12); }
    // Returns 1 for an address that has its place in a datagram and 0 for one that is refused.
    DWORD place(Panel address, DWORD valueBytes = 2) { return DatagramFixture::place(address.data(), valueBytes); }
};

// At most 18 items (14 bytes each and 14 more within 266), and values
// within the message length (60 while none is set).
TEST_F(ProconosDatagrams, TheSizeLimitAndTheMessageLengthOpenANewDatagram) {
    // The one-byte cases meet the item limit: 18 x 14 + 14 is exactly 266. The four-byte cases
    // meet the value limit: 15 x 4 is exactly 60, and a sixteenth makes 64.
    const struct { DWORD valueBytes; WORD items; WORD datagrams; } cases[] = {
        {1, 18, 1}, {1, 19, 2}, {4, 15, 1}, {4, 16, 2},
    };
    for (const auto& c : cases) {
        restart(0);
        // The tag index differs each time because a repeated address would be found again and take
        // no room. It starts at 1 because index 0 is refused.
        for (WORD tag = 1; tag <= c.items; ++tag) ASSERT_EQ(place(panel(tag), c.valueBytes), 1u);
        EXPECT_EQ(messages, c.datagrams) << c.valueBytes << " x " << c.items;
    }
}

// A string's reply takes 85 bytes whatever its value size: beside the
// reply's own 14, a third passes 266.
TEST_F(ProconosDatagrams, AStringTakesEightyFiveBytesOfTheReply) {
    restart(200);
    for (WORD tag = 1; tag <= 2; ++tag) ASSERT_EQ(place(panel(tag, kString), 8), 1u);
    EXPECT_EQ(messages, 1);
    // Two strings make 14 + 2 x 85 = 184 bytes; a third would make 269.
    ASSERT_EQ(place(panel(3, kString), 8), 1u);
    EXPECT_EQ(messages, 2);
    ASSERT_EQ(place(panel(4), 8), 1u) << "a value of 8 bytes still fits the first";
    EXPECT_EQ(messages, 2);
}

TEST_F(ProconosDatagrams, WritesFiveByteItemsAndFindsThemAgain) {
    ASSERT_EQ(place(panel(7), 2), 1u);
    ASSERT_EQ(place(panel(9, kUDintArray, 3), 4), 1u) << "an element without a size reads one byte";
    // The same address again adds no item, which is why write() below counts three items after
    // four successful calls.
    ASSERT_EQ(place(panel(9, kUDintArray, 3), 4), 1u);
    ASSERT_EQ(place(panel(1, kNodeEnabled), 1), 1u) << "Node Override Enabled is read like any other";
    // These three are refused and must leave the datagram as it is: a node address, a node control
    // and tag index 0.
    EXPECT_EQ(place(panel(2, kNodeIp), 1), 0u);
    EXPECT_EQ(place(panel(2, kNodeControl), 1), 0u);
    EXPECT_EQ(place(panel(0), 1), 0u);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(write(1000), 1000u + 2 + 3 * 5);
    // 2 for the integer and 1 each for the array element and the node flag.
    EXPECT_EQ(entry(0)[12], 4) << "the values' bytes";
    // The length 17, which counts itself, and the item count 3, then the first item: size 2, tag 7
    // low byte first, and 0xFFFF for no element.
    const std::array<BYTE, 7> head = {17, 3, 2, 7, 0, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes + 1000, head.data(), head.size()), 0);
    // The second item starts at 1000 + 2 + 5. Its element 3 is written high byte first, unlike the
    // tag index.
    const std::array<BYTE, 5> second = {1, 9, 0, 0, 3};
    EXPECT_EQ(std::memcmp(bytes + 1007, second.data(), second.size()), 0);
    DWORD offset = 99;
    ASSERT_EQ(locate(0, panel(1, kNodeEnabled).data(), &offset), 1u);
    // The values before it take 2 + 1 bytes.
    EXPECT_EQ(offset, 3u);
}

}  // namespace
