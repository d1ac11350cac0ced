// The Profibus DP plug-in (P32MPLC097) through the driver manager: identity,
// the buffers' texts with their size letters, restricted fields and the
// panel's view of the outputs, neutral addresses, the setup and its record,
// and the reference page.
#include "FieldbusFixture.h"

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
// The numbers are the areas stored in the address, not the neutral codes. kRestrictedOutput is a
// second view of the outputs, and because it takes number 5, kNodeOverride is 6 here but has
// neutral code 5.
enum Area : WORD { kInput = 1, kOutput, kIoLength, kWork, kRestrictedOutput, kNodeOverride };
constexpr DWORD kRestrictedField = 1u << 22;

// Addresses are checked as text, as neutral bytes and on the page, and the setup as a dialog and
// as a record. Whether a field is restricted is passed in with each call, so one loaded plug-in
// serves both kinds.
class Profibus : public FieldbusMember {
protected:
    void SetUp() override { load(97); }
};

TEST_F(Profibus, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 115u);
    EXPECT_EQ(text(1), "115.115.71");
    EXPECT_EQ(text(2), "Profibus DP");
    expectPanelDriver(0x90, 115, 0x47, "Profibus DP V4.07");
    // Called for what it leaves in target, which the next lines read; the returned setup isn't
    // needed.
    newSetup();
    const auto* bytes = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(WORD{target->protocolNumber}, 115);
    EXPECT_EQ(bytes[81], 115);
    EXPECT_EQ(bytes[82], 0x74);
}

// restricted goes to decode as it stands. Refused cases have an empty expected address that the
// loop doesn't read.
struct TextCase {
    Address start;
    const char* input;
    int restricted;
    bool taken;
    Address expected;
    const char* written;
};

TEST_F(Profibus, BufferTextsReadAndWriteBack) {
    // The letter after the area sets the size: X bit, B byte, W word, D double word. "IX5" names
    // no bit and becomes a byte, while "I5.7" has a bit but no letter and becomes stored bit 8. A
    // float keeps its format under D, since both take 4 bytes. WD253 would end at byte 256 and is
    // refused, whereas 252 ends at 255. "NNO " needs its blank, and characters left over, as in
    // "IB5X", refuse the text. In the restricted rows the letterless "Q3" is taken and "QW3"
    // isn't.
    const TextCase cases[] = {
        // The bare "I" needs digits: IOLN is the length's area.
        {{kInput, 0, kByte}, "IOLN", 0, true, {kIoLength, 0, kByte}, "IOLN"},
        {{kInput, 0, kBit, 1}, "IX5", 0, true, {kInput, 5, kByte}, "IB5"},
        {{kInput, 0, kByte}, "ix5.03", 0, true, {kInput, 5, kBit, 4}, "IX5.03"},
        {{kInput, 0, kByte}, "IB4.3", 0, true, {kInput, 4, kByte}, "IB4"},
        {{kInput, 0, kWord}, "I5.7", 0, true, {kInput, 5, kBit, 8}, "IX5.07"},
        {{kInput, 0, kBit, 2}, "I5", 0, true, {kInput, 5, kByte}, "IB5"},
        {{kInput, 0, kByte}, "QW3", 0, true, {kOutput, 3, kWord}, "QW3"},
        // The current area is tried first, also one only restricted fields use.
        {{kRestrictedOutput, 0, kByte}, "QW3", 0, true, {kRestrictedOutput, 3, kWord}, "QW3"},
        {{kRestrictedOutput, 0, kByte}, "QW3", 1, false, {}, nullptr},
        {{kInput, 0, kByte}, "WD200", 0, true, {kWork, 200, kDword}, "WD200"},
        {{kInput, 0, kFloat}, "WD12", 0, true, {kWork, 12, kFloat}, "WD12"},
        {{kInput, 0, kByte}, "WD253", 0, false, {}, nullptr},
        {{kInput, 0, kByte}, "I40", 0, false, {}, nullptr},
        {{kInput, 0, kByte}, "IW31", 0, false, {}, nullptr},
        {{kInput, 0, kByte}, "NNO ", 0, true, {kNodeOverride, 0, kByte}, "NNO "},
        {{kInput, 0, kByte}, "NNO", 0, false, {}, nullptr},
        {{kInput, 0, kByte}, "IB5X", 0, false, {}, nullptr},
        // An ASCII field takes the prefix of the area's BYTE and keeps its format.
        {{kInput, 0, kAscii}, "IB12", 0, true, {kInput, 12, kAscii}, "IB12"},
        // Restricted fields see the outputs as area 5 and only their buffers.
        {{kInput, 0, kByte}, "Q3", 1, true, {kRestrictedOutput, 3, kByte}, "QB3"},
        {{kInput, 0, kByte}, "IOLN", 1, false, {}, nullptr},
        // A restricted field is checked as a text of its width: 4 bytes from 252 on.
        {{kInput, 0, kByte}, "W252", 1, true, {kWork, 252, kByte}, "WB252"},
        {{kInput, 0, kByte}, "W253", 1, false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = toRecord(c.start);
        const uPLCADR before = address;
        // The copy is changed in place; before serves the check that a refused text changes
        // nothing.
        EXPECT_EQ(decode(c.input, address, setupOf(1), 4, c.restricted), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(fromRecord(address), c.expected) << c.input;
        // encode isn't told about the restriction, so it writes the size letter even for texts
        // typed without one: "Q3" returns as QB3.
        EXPECT_EQ(encode(address, setupOf(1)), c.written) << c.input;
    }
}

// The panel's view of the outputs has the outputs' code: back it is area 2.
TEST_F(Profibus, BuffersConvertToTheirCodes) {
    // Offsets count bytes in each format, so the word QW3 stays at 3. Stored bits count from 1 and
    // neutral bits from 0, which turns bit 8 into 7. The extra column for the way back is needed
    // because areas 2 and 5 share code 2.
    const struct {
        Address field;
        BYTE code;
        WORD offset;
        BYTE bit;
        WORD back;
    } cases[] = {
        {{kInput, 12, kByte}, 1, 12, 0, kInput},
        {{kOutput, 3, kWord}, 2, 3, 0, kOutput},
        {{kRestrictedOutput, 3, kByte}, 2, 3, 0, kOutput},
        {{kWork, 200, kBit, 8}, 4, 200, 7, kWork},
        {{kNodeOverride, 0, kByte}, 5, 0, 0, kNodeOverride},
    };
    for (const auto& c : cases) {
        const Neutral n = toNeutral(toRecord(c.field), setupOf(1));
        EXPECT_EQ(n.bytes[1], c.code) << c.field;
        EXPECT_EQ(n.bytes[2] | n.bytes[3] << 8, c.offset) << c.field;
        EXPECT_EQ(n.bit, c.bit) << c.field;
        // The size argument is 0 for a bit and 1 otherwise, so the word case comes back without
        // its format; area and offset are compared, the format isn't.
        const uPLCADR back = fromNeutral(n.bytes, setupOf(1), c.field.format == kBit ? 0 : 1, n.bit);
        EXPECT_EQ(areaOf(back), c.back) << c.field;
        EXPECT_EQ(offsetOf(back), c.field.offset) << c.field;
    }
}

// The panel's own node is kept in setup byte 3. Common nodeId is another value and starts at 0.
TEST_F(Profibus, SetupRecordCarriesThePanelNode) {
    uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[4], 1);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_EQ(setup.common.serial & 0x0F, 10);
    // 42 differs from the default 1, so record byte 0 must come from this setup.
    setup.bytes[3] = 42;
    // Zeroed first, so each nonzero byte found below was written by the conversion.
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                       nullptr);
    // Byte 0 holds the panel's node and byte 1 the value 10 that the low four bits of the serial
    // byte have in a new setup.
    EXPECT_EQ(record[0], 42);
    EXPECT_EQ(record[1], 10);
    EXPECT_EQ(record[2], 1);
    EXPECT_EQ(record[10], 1);
    // Starting from zeros shows what the way back fills in: node 42 and the 1 in byte 4 arrive.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(record, &back,
                                                                                                       nullptr);
    EXPECT_EQ(back.bytes[3], 42);
    EXPECT_EQ(back.bytes[4], 1);
    EXPECT_EQ(back.common.serial, 0);  // the serial byte is not carried back
}

// The sink is a member, so it exists before SetUp loads the plug-in and stays until the test is
// over.
class ProfibusSetup : public Profibus {
protected:
    win32::MessageBoxSink boxes;
};

TEST_F(ProfibusSetup, PanelNodeIsClampedOnOk) {
    // The range is 1 to 125. Values outside move to the nearest end, 0 to 1 and 200 to 125, and a
    // text without digits counts as too low.
    const struct { const char* typed; BYTE stored; } cases[] = {
        {"0", 1}, {"abc", 1}, {"200", 125}, {"125", 125}, {"7", 7},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = newSetup();
        setup.bytes[4] = 9;  // no control edits it: OK gives 1
        ASSERT_TRUE(runSetup(setup, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Profibus DP - Controller Setup");
            // Each pass starts with a new setup, so the dialog shows the default and not the node
            // stored by the pass before.
            EXPECT_EQ(pilot.text(534), "1");
            pilot.setText(534, c.typed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(setup.bytes[3], c.stored) << c.typed;
        EXPECT_EQ(setup.bytes[4], 1);
        // OK stores the node in byte 3 and sets the flag for a node being set, yet common nodeId
        // stays 0. Code that needs the panel's node has to read byte 3.
        EXPECT_EQ(WORD{setup.common.nodeId}, 0);
        EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    }
    uPLCSETUP setup = newSetup();
    runSetup(setup, [&](win32::DialogPilot& pilot) {
        picture(pilot.dialog(), "P32MPLC097-500.png");
        pilot.press(IDCANCEL);
    });
}

TEST_F(Profibus, PageOffersTheFieldsBuffers) {
    {
        ReferencePage page(driver.GetHandle(), addressOf(kInput, 5, kBit, 4), setupOf(1));
        ASSERT_TRUE(page.attached);
        fillPage(page);
        EXPECT_EQ(page.pilot().text(407), "IX5.03");
        // The list has five entries for six areas: an ordinary field isn't offered the restricted
        // view of the outputs.
        EXPECT_EQ(page.pilot().items(403), (std::vector<std::string>{"Input Buffer", "Output Buffer", "I/O Buffer Length",
                                                                     "Internal Work Buffer", "Node Number Override"}));
        // One entry for each bit of a byte.
        EXPECT_EQ(page.pilot().items(428).size(), 8u);
        picture(plctest::g_page, "P32MPLC097-FIELDREFPPG.png");
        // The typed text changes area, offset and format at once, from a bit of the inputs to a
        // word of the work buffer.
        page.enter(407, "WW100");
        EXPECT_EQ(fromRecord(page.field->address), (Address{kWork, 100, kWord}));
        page.enter(407, "I99");  // refused: the field keeps its address
        // The page also replaces the refused text with that of the address it kept, so text and
        // field don't drift apart.
        EXPECT_EQ(page.pilot().text(407), "WW100");
    }
    ReferencePage restricted(driver.GetHandle(), addressOf(kInput, 0, kByte), setupOf(1), kRestrictedField);
    ASSERT_TRUE(restricted.attached);
    fillPage(restricted);
    // The outputs come last because they are area 5 here, after inputs 1 and work buffer 4. Length
    // and node override are left out.
    EXPECT_EQ(restricted.pilot().items(403),
              (std::vector<std::string>{"Input Buffer", "Internal Work Buffer", "Output Buffer"}));
}

}  // namespace
