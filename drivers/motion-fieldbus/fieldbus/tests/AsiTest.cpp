// The IFM ASI-Controller plug-in (P32MPLC064) through the driver manager:
// identity, the IEC-style texts with their networks, the neutral byte
// addresses, the command areas, the page's network and offset, and the read
// datagrams it builds while an image is encoded.
#include "FieldbusFixture.h"

#include <array>
#include <vector>

#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
enum Area : WORD { kInput = 1, kOutput, kSerialInput, kSerialOutput, kMemory, kStatusFlag, kMasterFlag, kStart, kStop,
                   kCycle };
constexpr DWORD kCommandField = 1u << 29;

uPLCADR asiAddress(WORD area, WORD offset, WORD format, BYTE network, WORD bit = 0) {
    uPLCADR a = addressOf(area, offset, format, bit);
    a.bytes[10] = network;
    return a;
}

class Asi : public FieldbusMember {
protected:
    void SetUp() override { load(64); }
};

TEST_F(Asi, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 82u);
    EXPECT_EQ(text(1), "82.82.64");
    expectPanelDriver(0xC0, 82, 0x40, "IFM ASI V4.00");
    EXPECT_EQ(controllerString(1), "IFM ASI-Controller-");
    const uPLCSETUP setup = newSetup();
    EXPECT_EQ(WORD{setup.common.nodeId}, 1);
    EXPECT_EQ(setup.common.serial, 0x17);  // index 7, 8 data bits, no parity, one stop bit
}

struct TextCase {
    uPLCADR start;
    const char* input;
    bool taken;
    WORD area, offset, format, bit;
    BYTE network;
    const char* written;
};

TEST_F(Asi, TextsWithNetworksAndSizes) {
    const TextCase cases[] = {
        {asiAddress(kMemory, 0, kByte, 0), "%IX1.5.3", true, kInput, 5, kBit, 4, 1, "%IX1.5.3"},
        {asiAddress(kMemory, 0, kByte, 0), "%iw1.1", true, kInput, 2, kWord, 0, 1, "%IW1.1"},
        {asiAddress(kMemory, 0, kByte, 0), "%IW1.31", false, 0, 0, 0, 0, 0, nullptr},
        {asiAddress(kMemory, 0, kByte, 0), "%IW1.0", false, 0, 0, 0, 0, 0, nullptr},
        {asiAddress(kMemory, 0, kByte, 0), "%QB2.7", true, kOutput, 7, kByte, 0, 2, "%QB2.7"},
        {asiAddress(kMemory, 0, kByte, 0), "%MD2", true, kMemory, 8, kDword, 0, 0, "%MD2"},
        {asiAddress(kMemory, 0, kByte, 0), "%MD64", false, 0, 0, 0, 0, 0, nullptr},
        // The serial input's text begins as network 0 of the inputs.
        {asiAddress(kSerialInput, 0, kByte, 0), "%IW0.5", true, kSerialInput, 10, kWord, 0, 0, "%IW0.5"},
        {asiAddress(kMemory, 0, kByte, 0), "%IW0.5", true, kInput, 10, kWord, 0, 0, "%IW0.5"},
        {asiAddress(kMemory, 0, kByte, 0), "SFX.2", true, kStatusFlag, 0, kBit, 3, 0, "SFX.2"},
        {asiAddress(kMemory, 0, kByte, 0), "MFX1..2", true, kMasterFlag, 0, kBit, 3, 1, "MFX1..2"},
        {asiAddress(kMemory, 0, kBit, 0, 1), "MF1", true, kMasterFlag, 0, kByte, 0, 1, "MF1."},
        {asiAddress(kMemory, 0, kAscii, 0), "START", true, kStart, 0, kAscii, 0, 0, "START"},
        {asiAddress(kMemory, 0, kByte, 0), "%IW1.5X", false, 0, 0, 0, 0, 0, nullptr},
        {asiAddress(kMemory, 0, kByte, 0), "%I", false, 0, 0, 0, 0, 0, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = c.start;
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(areaOf(address), c.area) << c.input;
        EXPECT_EQ(offsetOf(address), c.offset) << c.input;
        EXPECT_EQ(formatOf(address), c.format) << c.input;
        if (c.format == kBit) {
            EXPECT_EQ(bitOf(address), c.bit) << c.input;
        }
        EXPECT_EQ(address.bytes[10], c.network) << c.input;
        EXPECT_EQ(encode(address, setupOf(1)), c.written) << c.input;
    }
}

TEST_F(Asi, NeutralByteAddressesOfTheNetworks) {
    const struct {
        uPLCADR field;
        BYTE code;
        WORD address;
        BYTE bit;
    } cases[] = {
        {asiAddress(kInput, 5, kByte, 1), 0, 0x8005, 0},
        {asiAddress(kInput, 5, kByte, 2), 0, 0x8045, 0},
        {asiAddress(kInput, 10, kWord, 0), 0, 0x822A, 0},
        {asiAddress(kOutput, 3, kBit, 2, 4), 1, 0x80B3, 3},
        {asiAddress(kOutput, 3, kByte, 0), 1, 0x8283, 0},
        {asiAddress(kSerialInput, 10, kWord, 0), 2, 0x822A, 0},
        {asiAddress(kMemory, 8, kDword, 0), 4, 0x8108, 0},
        {asiAddress(kStatusFlag, 0, kByte, 0), 5, 0, 0},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(c.field, setupOf(1));
        EXPECT_EQ(n.bytes[1], c.code) << areaOf(c.field);
        EXPECT_EQ(n.bytes[2], c.field.bytes[10]) << areaOf(c.field);
        EXPECT_EQ(n.bytes[4] | n.bytes[5] << 8, c.address) << areaOf(c.field) << " net " << int{c.field.bytes[10]};
        EXPECT_EQ(n.bit, c.bit);
        const uPLCADR back = fromNeutral(n.bytes, setupOf(1), formatOf(c.field) == kBit ? 0 : 1, n.bit);
        EXPECT_EQ(areaOf(back), areaOf(c.field)) << int{c.code};
        EXPECT_EQ(offsetOf(back), offsetOf(c.field)) << int{c.code};
        EXPECT_EQ(back.bytes[10], c.field.bytes[10]);
    }
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
}

TEST_F(Asi, CommandAreasServeCommandFieldsOnly) {
    {
        ReferencePage command(driver.GetHandle(), asiAddress(kStart, 0, kAscii, 0), setupOf(1), kCommandField, 2);
        ASSERT_TRUE(command.attached);
        fillPage(command);
        EXPECT_EQ(command.pilot().items(403), (std::vector<std::string>{"START", "STOP", "CYCLE"}));
        command.pilot().chooseText(403, "STOP");
        SendMessage(plctest::g_page, WM_COMMAND, MAKEWPARAM(403, CBN_SELCHANGE), 0);
        command.command(IDOK);
        EXPECT_EQ(command.context->kindFlags & 0x2, 0x2u);
        DWORD name = 0;
        std::memcpy(&name, reinterpret_cast<const BYTE*>(command.context.get()) + 24, sizeof name);
        EXPECT_EQ(name, 909u) << "the string of the area's name";
    }
    ReferencePage ascii(driver.GetHandle(), asiAddress(kMemory, 0, kAscii, 0), setupOf(1), 0, 2);
    ASSERT_TRUE(ascii.attached);
    fillPage(ascii);
    EXPECT_EQ(ascii.pilot().items(403),
              (std::vector<std::string>{"Input", "Output", "SerData Input", "SerData Output", "Internal Memory"}));
    ascii.command(IDOK);
    EXPECT_EQ(ascii.context->kindFlags & 0x2, 0u);
}

TEST_F(Asi, PageShowsNetworksAndOffsetsInValues) {
    ReferencePage page(driver.GetHandle(), asiAddress(kInput, 10, kWord, 0), setupOf(1));
    ASSERT_TRUE(page.attached);
    fillPage(page);
    // Network 0 is no network of the inputs: it wraps to 2.
    EXPECT_EQ(page.pilot().text(405), "2");
    EXPECT_EQ(page.field->address.bytes[10], 2);
    EXPECT_EQ(page.pilot().text(404), "5");
    EXPECT_EQ(page.pilot().text(407), "%IW2.5");
    picture(plctest::g_page, "P32MPLC064-FIELDREFPPG.png");
    page.spin(0);
    EXPECT_EQ(offsetOf(page.field->address), 12);
    page.enter(404, "15");  // word 15 is bytes 30 and 31
    EXPECT_EQ(offsetOf(page.field->address), 30);
    page.spin(0);  // past the last word: the first, bytes 2 and 3
    EXPECT_EQ(offsetOf(page.field->address), 2);
    page.spin(418, 0);
    EXPECT_EQ(page.field->address.bytes[10], 1);
    page.enter(407, "%MB7");
    EXPECT_EQ(areaOf(page.field->address), kMemory);
    EXPECT_FALSE(page.pilot().isEnabled(405));
    EXPECT_FALSE(page.pilot().isVisible(418));
}

TEST_F(Asi, ControllerIdOutsideItsRangeBecomesOne) {
    win32::MessageBoxSink boxes;
    const struct { const char* typed; WORD stored; } cases[] = {{"0", 0}, {"126", 126}, {"127", 1}, {"40", 40}};
    for (const auto& c : cases) {
        uPLCSETUP setup = newSetup();
        ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "IFM ASI-Controller Setup");
            pilot.setText(517, c.typed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(WORD{setup.common.nodeId}, c.stored) << c.typed;
    }
    uPLCSETUP setup = newSetup();
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC064-500.png");
        pilot.press(IDCANCEL);
    });
}

class AsiDatagrams : public Asi {
protected:
    void SetUp() override {
        Asi::SetUp();
        image = GlobalAlloc(GHND, kImageSize);
        bytes = static_cast<BYTE*>(GlobalLock(image));
        ASSERT_NE(bytes, nullptr);
        setup = setupOf(1);
        setup.common.nodeId = 3;
        setup.common.flags |= kPlcSetupNodeIdSet;
    }
    void TearDown() override {
        exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
        GlobalUnlock(image);
        GlobalFree(image);
        Asi::TearDown();
    }
    BYTE* entry(DWORD n) { return bytes + kListAt + n * kEntryStride; }
    DWORD place(const uPLCADR& field, DWORD valueBytes, DWORD key = 0) {
        Neutral n = toNeutral(field, setup);
        BYTE* message = entry(messages);
        return exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram")(
            valueBytes, n.bytes, message, message + 6, &messages, &total, key, 0, &setup);
    }
    DWORD write(DWORD position) {
        return exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile")(bytes, position);
    }
    bool locate(DWORD n, const uPLCADR& field, DWORD& offset) {
        Neutral address = toNeutral(field, setup);
        return exportOf<decltype(&ExpDataItemInDataGram)>("ExpDataItemInDataGram")(entry(n), 0, bytes, &setup,
                                                                                  address.bytes, &offset) == 1;
    }
    std::vector<BYTE> at(DWORD position, DWORD count) { return {bytes + position, bytes + position + count}; }

    static constexpr DWORD kImageSize = 65536, kListAt = 40000, kEntryStride = 7;
    HGLOBAL image = 0;
    BYTE* bytes = nullptr;
    uPLCSETUP setup{};
    WORD messages = 0, total = 0;
};

TEST_F(AsiDatagrams, NeighbouringFieldsShareOneRun) {
    ASSERT_EQ(place(asiAddress(kInput, 1, kByte, 1), 1), 1u);
    ASSERT_EQ(place(asiAddress(kInput, 2, kWord, 1), 2), 1u);
    ASSERT_EQ(place(asiAddress(kMemory, 0, kDword, 0), 4), 1u);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(write(100), 108u);
    EXPECT_EQ(at(100, 8), (std::vector<BYTE>{8, 2, 0x80, 0x01, 3, 0x81, 0x00, 4}));
    EXPECT_EQ(at(kListAt, 7), (std::vector<BYTE>{3, 0x80, 0, 1, 100, 0, 7})) << "node, marker, page 1, offset 100";
    DWORD offset = 99;
    ASSERT_TRUE(locate(0, asiAddress(kInput, 2, kWord, 1), offset));
    EXPECT_EQ(offset, 1u);
    ASSERT_TRUE(locate(0, asiAddress(kMemory, 0, kDword, 0), offset));
    EXPECT_EQ(offset, 3u) << "behind the three bytes of the first run";
    EXPECT_FALSE(locate(0, asiAddress(kInput, 9, kByte, 1), offset));
}

TEST_F(AsiDatagrams, FlagsAndCommandsAreReadAlone) {
    EXPECT_EQ(place(asiAddress(kStatusFlag, 0, kByte, 0), 1), 0u);
    EXPECT_EQ(place(asiAddress(kMasterFlag, 0, kByte, 1), 1), 0u);
    EXPECT_EQ(place(asiAddress(kStart, 0, kAscii, 0), 4), 0u);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(write(100), 100u);
}

// Runs merge within 20 bytes; a datagram holds at most 58 data bytes.
TEST_F(AsiDatagrams, SpansAndDataBytesAreBounded) {
    ASSERT_EQ(place(asiAddress(kMemory, 0, kByte, 0), 1), 1u);
    ASSERT_EQ(place(asiAddress(kMemory, 19, kByte, 0), 1), 1u);
    ASSERT_EQ(place(asiAddress(kMemory, 20, kByte, 0), 1), 1u);
    EXPECT_EQ(write(100), 100u + 2 + 2 * 3);
    EXPECT_EQ(at(100, 8), (std::vector<BYTE>{8, 2, 0x81, 0x00, 20, 0x81, 0x14, 1}));
    exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams")(0);
    messages = total = 0;
    for (WORD run = 0; run < 3; ++run) place(asiAddress(kMemory, static_cast<WORD>(40 * run), kByte, 0), 20);
    EXPECT_EQ(messages, 2) << "a third run of 20 bytes passes 58 data bytes";
}

}  // namespace
