// The Yaskawa SGDx plug-in (P32MPLC123) through the driver manager: the
// register areas of both models with their blank-ended prefixes, the
// neutral byte addresses (Sigma II monitors beyond 16 bits), the command
// registers reserved to command fields and the axis address of the setup.
#include "FieldbusFixture.h"

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
// Areas 1 to 5 are registers that an ordinary field may use, 6 to 13 are commands such as Start,
// and kParameter is 14. The numbers are stored in the addresses, so the order must stay.
enum Area : WORD { kConstants = 1, kStatus, kAlarms, kMonitor, kAlarmTrace, kAlarmReset, kStart, kStop, kJogForward,
                   kJogReverse, kStandardMode, kJogMode, kJogServoOn, kParameter };
constexpr DWORD kCommandField = 1u << 29;

// Texts, neutral bytes, page and setup are tested on one loaded plug-in. The model is part of
// nearly all of it: it decides which areas exist, where the monitor lies and how high the axis
// address may go.
class Sgdx : public FieldbusMember {
protected:
    void SetUp() override { load(123); }
};

// Version byte 0x41 is 65 in text 1 and V4.01 in the name. The blanks that end text 2 belong to
// the expected value.
TEST_F(Sgdx, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 141u);
    EXPECT_EQ(text(1), "141.141.65");
    EXPECT_EQ(text(2), "Yaskawa SGDx-   ");
    expectPanelDriver(0xC0, 141, 0x41, "Yaskawa SGDx V4.01");
    const uPLCSETUP setup = newSetup();
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(setup.common.serial, 0x46);  // index 6, even parity, 7 data bits, one stop bit
}

// A text is read under a model and from a start address; a refused case leaves the expected
// address empty and has no written text.
struct TextCase {
    WORD model;
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

TEST_F(Sgdx, RegisterTextsOfBothModels) {
    // Register numbers are hexadecimal and the blank is part of the prefix, so "CN102" is refused.
    // A text without a bit turns a bit field into a word, and ".15" is stored as bit 16 because
    // stored bits count from 1. STAT and STRT name one register each and bring their own offset,
    // 0x802 and 0x882.
    const TextCase cases[] = {
        {1, {kConstants, 0x102, kWord}, "cn 102", true, {kConstants, 0x102, kWord}, "CN 102"},
        {1, {kConstants, 0x102, kWord}, "CN102", false, {}, nullptr},
        {1, {kConstants, 0x102, kBit, 1}, "CN 102", true, {kConstants, 0x102, kWord}, "CN 102"},
        {1, {kConstants, 0x102, kBit, 1}, "CN 102.15", true, {kConstants, 0x102, kBit, 16}, "CN 102.15"},
        {1, {kConstants, 0x102, kWord}, "CN 153", false, {}, nullptr},
        {1, {kConstants, 0x102, kBit, 1}, "STAT.03", true, {kStatus, 0x802, kBit, 4}, "STAT.03"},
        {1, {kConstants, 0x102, kWord}, "UN 833", true, {kMonitor, 0x833, kWord}, "UN 833"},
        {2, {kMonitor, 0x8000, kWord}, "UN 8100", true, {kMonitor, 0x8100, kWord}, "UN 8100"},
        {1, {kConstants, 0x102, kWord}, "A-  840", true, {kAlarmTrace, 0x840, kWord}, "A-  840"},
        {1, {kConstants, 0x102, kAscii}, "STRT", true, {kStart, 0x882, kAscii}, "STRT"},
        // Each model has areas the other lacks.
        {1, {kConstants, 0x102, kWord}, "PN 10", false, {}, nullptr},
        {2, {kMonitor, 0x8000, kWord}, "PN 601", true, {kParameter, 0x601, kWord}, "PN 601"},
        {2, {kMonitor, 0x8000, kWord}, "CN 102", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = toRecord(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.model << " " << c.input;
        if (!c.taken) {
            // A refused text must not have touched the record, not even its format or bit.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(fromRecord(address), c.expected) << c.model << " " << c.input;
        EXPECT_EQ(encode(address, setupOf(c.model)), c.written) << c.model << " " << c.input;
    }
}

// Register n is byte 2n; a Sigma II monitor register is beyond 16 bits, so
// the neutral form carries 32, and a short form is read without them.
TEST_F(Sgdx, NeutralByteAddresses) {
    // The code isn't the area: constants, monitor and parameters all have code 1, while Start has
    // 3. Doubling 0x102 gives 0x204, and monitor register 0x8000 gives 0x10000, the first value
    // that no longer fits 16 bits.
    const struct {
        WORD model;
        Address field;
        BYTE code;
        DWORD address;
    } cases[] = {
        {1, {kConstants, 0x102, kWord}, 1, 0x204},
        {1, {kMonitor, 0x820, kWord}, 1, 0x1040},
        {1, {kStart, 0x882, kAscii}, 3, 0x1104},
        {2, {kMonitor, 0x8000, kWord}, 1, 0x10000},
        {2, {kMonitor, 0x89FF, kWord}, 1, 0x113FE},
        {2, {kParameter, 0x601, kWord}, 1, 0xC02},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(toRecord(c.field), setupOf(c.model));
        EXPECT_EQ(n.bytes[1], c.code) << c.field;
        // The address takes bytes 2 to 5, lowest first. Reading two bytes would turn 0x113FE into
        // 0x13FE.
        EXPECT_EQ(DWORD(n.bytes[2] | n.bytes[3] << 8 | n.bytes[4] << 16 | n.bytes[5] << 24), c.address) << c.field;
        const uPLCADR back = fromNeutral(n.bytes, setupOf(c.model), 2, 0);
        // Since areas share a code, the way back has to find the area from the address range of
        // the model.
        EXPECT_EQ(areaOf(back), c.field.area) << c.model << " " << c.field;
        EXPECT_EQ(offsetOf(back), c.field.offset) << c.model << " " << c.field;
    }
    // Bytes 2 and 3 hold 0x1040, which is register 0x820. The 0xEE bytes are rubbish on purpose:
    // with the length 4 passed below they must be ignored, or the address would become 0xEEEE1040.
    BYTE shortForm[8] = {0, 1, 0x40, 0x10, 0xEE, 0xEE, 0xEE, 0xEE};
    const uPLCADR back = fromNeutral(shortForm, setupOf(1), 2, 0, 4);
    EXPECT_EQ(areaOf(back), kMonitor);
    EXPECT_EQ(offsetOf(back), 0x820);
}

TEST_F(Sgdx, CommandRegistersServeCommandFields) {
    const std::vector<std::string> registers = {"Constants", "Status Monitor", "Alarms", "Monitor", "Alarm Trace"};
    {
        ReferencePage plain(driver.GetHandle(), addressOf(kConstants, 0x102, kWord), setupOf(1));
        ASSERT_TRUE(plain.attached);
        fillPage(plain);
        // The full list is compared, so a command that slipped in would fail the test as well as a
        // missing register.
        EXPECT_EQ(plain.pilot().items(403), registers);
        picture(plctest::g_page, "P32MPLC123-FIELDREFPPG.png");
        plain.command(IDOK);
        // Bit 0x2 marks a command, and OK on a register must leave it clear.
        EXPECT_EQ(plain.context->kindFlags & 0x2, 0u);
    }
    ReferencePage command(driver.GetHandle(), addressOf(kStart, 0x882, kAscii), setupOf(1), kCommandField, 2);
    ASSERT_TRUE(command.attached);
    fillPage(command);
    const std::vector<std::string> items = command.pilot().items(403);
    // Looking for two single entries leaves the rest of the list open.
    EXPECT_NE(std::find(items.begin(), items.end(), "Start"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Jogsvon"), items.end());
    command.command(IDOK);
    EXPECT_EQ(command.context->kindFlags & 0x2, 0x2u);
    DWORD name = 0;
    // The value is copied out of the context by its byte position, 24, which needs no member name
    // and no aligned pointer. A change in the layout of the context would have to be followed
    // here.
    std::memcpy(&name, reinterpret_cast<const BYTE*>(command.context.get()) + 24, sizeof name);
    EXPECT_EQ(name, 907u);
}

TEST_F(Sgdx, AxisAddressOutsideTheModelsRangeBecomesZero) {
    win32::MessageBoxSink boxes;
    // The highest address is 14 in model 1 and 15 in model 2. One above it gives 0 and isn't cut
    // to the limit, so "15" is stored in one model and lost in the other.
    const struct { WORD model; const char* typed; WORD stored; } cases[] = {
        {1, "14", 14}, {1, "15", 0}, {2, "15", 15}, {2, "16", 0},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = newSetup();
        // The model has to be in the setup before the dialog runs, since the limit applied on OK
        // depends on it.
        setup.common.model = c.model;
        ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Yaskawa SGDx-xxxx Setup");
            pilot.setText(517, c.typed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(WORD{setup.common.nodeId}, c.stored) << c.model << " " << c.typed;
    }
    uPLCSETUP setup = newSetup();
    // Opened for the picture and left with Cancel; no result is checked.
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC123-500.png");
        pilot.press(IDCANCEL);
    });
}

}  // namespace
