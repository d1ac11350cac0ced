// The Yaskawa Indexer plug-in (P32MPLC156) through the driver manager: the
// command records as address texts, the neutral form with its type word,
// index and send mode, the page's command, send-mode and sign parts, and
// the axis number of the setup in hexadecimal.
#include "FieldbusFixture.h"

#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

// The values count up from 1 and go into the address records as they are, so their order is fixed:
// kDword is 6 and kAscii is 8. Inserting a name in the middle would shift the later ones and
// change what the tests ask the plug-in for.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kAlarm = 1, kAlarmHistory = 2, kMonitor = 13, kSgdhInput = 8, kMotorSpeed = 17, kProgramPos = 27,
               kParameter = 30, kPosStart = 67, kServoOn = 72, kPositioningStart = 93;
// A command field: its commands are written, never read (bits 28 and 29).
constexpr DWORD kCommandField = 1u << 29 | 1u << 28;

// Builds a start address with addressOf, then overwrites the two bytes this plug-in adds: byte 10
// is the record's index, byte 11 the send mode. The default mode 2 is the own axis and 1 is a
// broadcast. The bit counts from 1, so text bit .5 is passed and stored as 6.
uPLCADR record(WORD id, WORD offset, WORD format, BYTE index = 0, WORD bit = 0, BYTE position = 0, BYTE mode = 2) {
    uPLCADR a = addressOf(id, offset, format, bit, position);
    a.bytes[10] = index;
    a.bytes[11] = mode;
    return a;
}

// The tests share one path: SetUp loads the plug-in, then each test goes through exported
// functions, the text and neutral helpers of the fixture, or a live page or setup dialog.
// GoogleTest builds a new fixture object per test, so no test depends on what another left behind.
class Indexer : public FieldbusMember {
protected:
    void SetUp() override { load(156); }
};

// The version byte appears in three shapes that must agree: 0x42 in the panel driver's data, its
// decimal value 66 at the end of text 1, and its two hex digits in "V4.02".
TEST_F(Indexer, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 174u);
    EXPECT_EQ(text(1), "174.174.66");
    EXPECT_EQ(text(2), "Yaskawa Indexer ");
    expectPanelDriver(0xC0, 174, 0x42, "Yaskawa Indexer V4.02");
    uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.common.serial, 0x46);
    tagFIELDREC field{};
    // The field starts zeroed, so the mode 2 expected below must have been written by this call,
    // while area 0 says that no record was chosen for it.
    ASSERT_TRUE(driver.InitPlcDefaults(nullptr, nullptr, &setup, &field, 4));
    EXPECT_EQ(areaOf(field.address), 0) << "a new field has no record";
    EXPECT_EQ(field.address.bytes[11], 2) << "and writes to its own axis";
}

// One typed text with the record the field held before. The start matters because the same text
// can lead to different records. In refused cases the remaining columns are fillers that the loop
// doesn't read.
struct TextCase {
    uPLCADR start;
    const char* input;
    bool taken;
    WORD id, offset, format, bit;
    BYTE index;
    const char* written;
};

TEST_F(Indexer, RecordTexts) {
    // Offsets are hexadecimal: "prm1a0" gives 0x1A0, and 0x828 is the last parameter taken. "ST"
    // belongs to two records: a field already on kPositioningStart stays there, any other start
    // shown here gets kPosStart. "ALM" and "ALM3." differ by the index alone, which picks alarm or
    // alarm history. "NFB.8" typed into a byte field selects the whole double word, so the ".8" is
    // gone when the text is written back.
    const TextCase cases[] = {
        {record(kMonitor, 1, kDword), "ALM3.", true, kAlarmHistory, 0, kAscii, 0, 3, "ALM3."},
        {record(kMonitor, 1, kAscii), "ALM", true, kAlarm, 0, kAscii, 0, 0, "ALM"},
        {record(kMonitor, 1, kDword), "prm1a0", true, kParameter, 0x1A0, kDword, 0, 0, "PRM1A0"},
        {record(kMonitor, 1, kDword), "PRM828", true, kParameter, 0x828, kDword, 0, 0, "PRM828"},
        {record(kMonitor, 1, kDword), "PRM829", false, 0, 0, 0, 0, 0, nullptr},
        {record(kMonitor, 1, kDword), "MON4", true, kMonitor, 4, kDword, 0, 0, "MON4"},
        {record(kMonitor, 1, kBit, 0, 1), "IN1.5", true, kSgdhInput, 0, kBit, 6, 0, "IN1.5"},
        {record(kMonitor, 1, kByte), "NFB.8", true, kMotorSpeed, 0, kDword, 0, 0, "NFB"},
        {record(kMonitor, 1, kAscii), "POST5.", true, kProgramPos, 0, kAscii, 0, 5, "POST5."},
        {record(kMonitor, 1, kAscii), "POST", false, 0, 0, 0, 0, 0, nullptr},
        {record(kMonitor, 1, kAscii), "ST", true, kPosStart, 0, kAscii, 0, 0, "ST"},
        {record(kPositioningStart, 0, kDword), "ST", true, kPositioningStart, 0, kDword, 0, 0, "ST"},
        {record(kMonitor, 1, kAscii), "SVON", true, kServoOn, 0, kAscii, 0, 0, "SVON"},
    };
    for (const TextCase& c : cases) {
        // decode changes the address in place, so it works on a copy and a second copy keeps the
        // state from before the call.
        uPLCADR address = c.start;
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(1)), c.taken) << c.input;
        if (!c.taken) {
            // The whole record is compared, index and send mode included: a refused text must not
            // leave a half-changed address behind.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(areaOf(address), c.id) << c.input;
        EXPECT_EQ(offsetOf(address), c.offset) << c.input;
        EXPECT_EQ(formatOf(address), c.format) << c.input;
        // The bit has a meaning in bit format alone; the other rows carry a 0 there that says
        // nothing about the record.
        if (c.format == kBit) {
            EXPECT_EQ(bitOf(address), c.bit) << c.input;
        }
        EXPECT_EQ(address.bytes[10], c.index) << c.input;
        // Writing back checks the normal spelling as well as the round trip: lower case input
        // returns in capitals.
        EXPECT_EQ(encode(address, setupOf(1)), c.written) << c.input;
    }
    // A byte of a double word writes the first bit of its byte.
    EXPECT_EQ(encode(record(kMotorSpeed, 0, kByte, 0, 0, 1), setupOf(1)), "NFB.8");
}

// The bytes checked here are the record number less one in byte 1, the offset in 2 and 3, the type
// word in 4 and 5, the index in 6 and the send mode in 7. Both words have their low byte first.
TEST_F(Indexer, NeutralFormCarriesTypeIndexAndSendMode) {
    uPLCADR parameter = record(kParameter, 0x1A0, kDword, 0, 0, 0, 1);
    // Byte 12 is the signed flag of the field; it has to be set before the conversion because it
    // enters the type word expected below.
    parameter.bytes[12] = 1;
    const Neutral n = toNeutral(parameter, setupOf(1));
    EXPECT_EQ(n.bytes[1], kParameter - 1);
    // The offset is scaled by four for the double word parameter: 0x1A0 * 4 = 0x680.
    EXPECT_EQ(n.bytes[2] | n.bytes[3] << 8, 0x680);
    EXPECT_EQ(n.bytes[4] | n.bytes[5] << 8, 0x5405) << "signed double word, 4 bytes, offsets, the field's sign";
    EXPECT_EQ(n.bytes[7], 1);
    const Neutral history = toNeutral(record(kAlarmHistory, 0, kAscii, 7), setupOf(1));
    EXPECT_EQ(history.bytes[4] | history.bytes[5] << 8, 0x8906) << "text, 1 byte, an index";
    EXPECT_EQ(history.bytes[6], 7);
    // The last argument is the length of the neutral form and equals what ExpGetGALength reports.
    // With all 8 bytes given, the index in byte 6 and the mode in byte 7 can come back too.
    const uPLCADR back = fromNeutral(history.bytes, setupOf(1), 4, 0, 8);
    EXPECT_EQ(areaOf(back), kAlarmHistory);
    EXPECT_EQ(back.bytes[10], 7);
    EXPECT_EQ(back.bytes[11], 2);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 8u);

    auto same = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    Neutral a = toNeutral(record(kMonitor, 1, kDword), setupOf(1)), b = toNeutral(record(kMonitor, 2, kDword), setupOf(1));
    // Two monitor values that differ in their offset alone are compatible.
    EXPECT_EQ(same(a.bytes, b.bytes), 1u);
    Neutral broadcast = toNeutral(record(kMonitor, 1, kDword, 0, 0, 0, 1), setupOf(1));
    // The address is compared with itself, so nothing but its send mode can make the answer 0.
    EXPECT_EQ(same(broadcast.bytes, broadcast.bytes), 0u) << "a broadcast shares no target";
    Neutral other = toNeutral(record(kAlarmHistory, 0, kAscii, 3), setupOf(1));
    Neutral otherIndex = toNeutral(record(kAlarmHistory, 0, kAscii, 4), setupOf(1));
    // Same record, same offset: the index alone keeps the two apart.
    EXPECT_EQ(same(other.bytes, otherIndex.bytes), 0u);
}

TEST_F(Indexer, CommandRecordsOnThePage) {
    // GHND gives a movable, zeroed block, so its text has to be reached through GlobalLock. The
    // page holds the handle, which is why the page lives in an inner scope that ends before
    // GlobalFree.
    HGLOBAL nameBlock = GlobalAlloc(GHND, 260);
    {
        ReferencePage page(driver.GetHandle(), record(kServoOn, 0, kAscii), setupOf(1), kCommandField, 2);
        ASSERT_TRUE(page.attached);
        // The handle must be in the context before OK is pressed, since that is when the command's
        // name is expected in the block.
        page.context->commandText = static_cast<VADDR>(nameBlock);
        fillPage(page);
        EXPECT_EQ(page.pilot().text(403), "Servo ON");
        // A command record is chosen from the list 403; the address text 407 is locked for it.
        EXPECT_FALSE(page.pilot().isEnabled(402));
        EXPECT_FALSE(page.pilot().isEnabled(407));
        picture(plctest::g_page, "P32MPLC156-FIELDREFPPG.png");
        page.command(IDOK);
        EXPECT_EQ(page.context->kindFlags & 0x3, 0x3u) << "not readable, a command";
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(nameBlock)), "Servo ON");
        GlobalUnlock(nameBlock);
    }
    GlobalFree(nameBlock);
    // A field that may not send commands leaves Pos Start for the first record it may use.
    ReferencePage plain(driver.GetHandle(), record(kMonitor, 1, kDword), setupOf(1));
    ASSERT_TRUE(plain.attached);
    fillPage(plain);
    const std::vector<std::string> items = plain.pilot().items(403);
    EXPECT_EQ(std::find(items.begin(), items.end(), "Pos Start"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Monitor"), items.end());
    // decode alone would turn "ST" into kPosStart from this start, as RecordTexts shows. The page
    // has to refuse that record because the field lacks the command flags.
    plain.enter(407, "ST");
    EXPECT_NE(areaOf(plain.field->address), kPosStart);
    plain.command(IDOK);
    EXPECT_EQ(plain.context->kindFlags & 0x3, 0u);
}

// The send mode is offered to command and write-only fields of several axes;
// any other field writes to its own axis.
TEST_F(Indexer, SendModeOfMultiAxisCommandFields) {
    // The setup must allow several controllers, or the condition for offering a send mode isn't
    // met.
    uPLCSETUP axes = setupOf(1);
    axes.common.flags |= kPlcSetupMultipleControllers;
    {
        ReferencePage page(driver.GetHandle(), record(kServoOn, 0, kAscii, 0, 0, 0, 9), axes, kCommandField, 2);
        ASSERT_TRUE(page.attached);
        fillPage(page);
        EXPECT_TRUE(page.pilot().isVisible(105));
        EXPECT_EQ(page.pilot().items(105), (std::vector<std::string>{"Broadcast", "Node"}));
        // The page was opened with mode 9, which is neither 1 nor 2, and corrects the field itself
        // before anything is chosen.
        EXPECT_EQ(page.field->address.bytes[11], 2) << "a mode that is none becomes Node";
        page.pilot().chooseText(105, "Broadcast");
        // Windows sends no CBN_SELCHANGE when a selection is set by message, so the test sends the
        // notification itself. The page then moves the mode from 2 to 1 and hides the axis.
        SendMessage(plctest::g_page, WM_COMMAND, MAKEWPARAM(105, CBN_SELCHANGE), 0);
        EXPECT_EQ(page.field->address.bytes[11], 1);
        EXPECT_FALSE(page.pilot().isVisible(436)) << "a broadcast names no axis";
    }
    ReferencePage plain(driver.GetHandle(), record(kMonitor, 1, kDword, 0, 0, 0, 1), axes);
    ASSERT_TRUE(plain.attached);
    fillPage(plain);
    EXPECT_FALSE(plain.pilot().isVisible(105));
    // The field came in as a broadcast. With the choice hidden the user couldn't undo that, so the
    // page sets the mode back to 2.
    EXPECT_EQ(plain.field->address.bytes[11], 2);
}

TEST_F(Indexer, HostSetsTheSignedFlag) {
    ReferencePage page(driver.GetHandle(), record(kMonitor, 1, kDword), setupOf(1));
    ASSERT_TRUE(page.attached);
    fillPage(page);
    // Code 2563 switches the sign on and 2564 off. On comes first, so that the second pass has a
    // set flag to clear.
    for (const auto& [code, on] : {std::pair<UINT, bool>{2563, true}, {2564, false}}) {
        NMHDR header{plctest::g_page, 0, code};
        // SendMessage returns after the page has handled the message, so a header on the stack
        // lives long enough.
        SendMessage(plctest::g_page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ((page.field->display.flags & 0x04) != 0, on) << code;
        // The sign is kept twice, in the display flags and in address byte 12, and both must
        // change together; byte 12 is the one the neutral form uses.
        EXPECT_EQ(page.field->address.bytes[12], on ? 1 : 0) << code;
    }
}

TEST_F(Indexer, AxisNumberInHexadecimal) {
    win32::MessageBoxSink boxes;
    // One hex digit in either case is taken. "10" would be 16, above the largest axis 15, and like
    // "G" or an empty text it is stored as 0.
    const struct { const char* typed; WORD stored; } cases[] = {{"A", 10}, {"f", 15}, {"10", 0}, {"G", 0}, {"", 0}};
    for (const auto& c : cases) {
        uPLCSETUP setup = newSetup();
        // Starting from 3 tells a stored 0 apart from a value left untouched.
        setup.common.nodeId = 3;
        ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Yaskawa Indexer - Panel Setup");
            EXPECT_EQ(pilot.text(517), "3");
            pilot.setText(517, c.typed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(WORD{setup.common.nodeId}, c.stored) << c.typed;
    }
    uPLCSETUP setup = newSetup();
    // This run is for the picture and ends with Cancel, so its result isn't checked.
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC156-500.png");
        pilot.press(IDCANCEL);
    });
}

}  // namespace
