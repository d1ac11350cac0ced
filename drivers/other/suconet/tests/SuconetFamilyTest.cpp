// The Suconet K plug-in loaded from the program folder through the driver
// manager: its identity, address texts, neutral addresses, read blocks,
// setup values, reserved data area, setup dialog and reference page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// The numbers run from 1 to 9 in this order and are compared with the stored format. The unnamed
// namespace keeps these names local, so the other test source can define the same ones with its
// own plug-in number.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
// On PS306 and PS316 the markers are split over areas 3 and 4; the other models tested here use
// area 4 alone.
enum Area : WORD { kInput = 1, kOutput, kMarkerLow, kMarker, kPage0, kPage1 };
constexpr unsigned short kPlugin = 101;

// Takes no extra elements, so bytes 10 to 12 stay 0 and a test that needs them writes them itself.
// The bit counts from 1 with 0 for none, and a byteIndex of 1 means the upper byte of a word.
uPLCADR suconetAddress(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE byteIndex = 0) {
    uPLCADR address{};
    address.common.area = area;
    address.common.offset = offset;
    address.common.format = format;
    address.common.bit = bit;
    address.common.byteIndex = byteIndex;
    return address;
}

// Station number and the two buffer sizes have no named members and go into bytes 3, 4 and 5. The
// defaults 1, 6 and 7 are the values a new project gets, so tests that pass just a model work with
// an ordinary setup.
uPLCSETUP busSetup(WORD model, BYTE panelId = 1, BYTE input = 6, BYTE output = 7) {
    uPLCSETUP setup{};
    setup.common.model = model;
    setup.common.flags = kPlcSetupNodeIdSet;
    setup.bytes[3] = panelId;
    setup.bytes[4] = input;
    setup.bytes[5] = output;
    return setup;
}

class Suconet : public plctest::MemberFixture {
protected:
    // Loads the plug-in before each test, so no test depends on what an earlier one did with the
    // driver.
    void SetUp() override { load(kPlugin); }
    std::string written(uPLCADR address, WORD model) { return format(address, busSetup(model)); }
    // Station and buffers keep their defaults here, so the model alone decides what a text may
    // name.
    bool parsed(const char* text, uPLCADR& address, WORD model) { return parse(text, address, busSetup(model)); }
};

TEST_F(Suconet, IdentifiesItselfAndCarriesTheFieldbusCardDriver) {
    EXPECT_EQ(driver.GetPlcType(), 119);
    // The names from 301 stand at 300 plus the model number, but the figure in the text is the
    // place in the setup list: 308 is model 8 and reads "1) PS3", ahead of model 1 with "2)
    // PS306".
    const struct { UINT id; const char* text; } strings[] = {
        {1, "119.119.64"}, {2, "Suconet K"}, {3, "5.09"}, {4, ""}, {5, "5.01"},
        {50, "The Attached Panel is Made for K-M SUCONET K PLCs but the Current Project Specifies a Different Type"},
        {301, "2) PS306"}, {308, "1) PS3"}, {903, "Intern. Relay (Low)"}, {904, "Internal Relay"}, {1001, "0"},
        {1016, "15"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.id), s.text) << "string " << s.id;
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    expectPanelDriver(0x90, 119, 0x40, "Suconet K V4.00");
}

// Texts that name a marker, by model: what they parse into and how the
// address is written back.
TEST_F(Suconet, MarkerTextsParseAndFormatBack) {
    // On the word models a byte is named by the bit it starts at. MB130.8 is the upper byte, and
    // MB130.4 falls into the lower one and is written back as MB130.0. M200 without a bit is a
    // word and comes back as MW200. The offset picks the area, so MW5 lands in the low markers and
    // MW130 in the others. Blanks and lower case are dropped.
    const struct {
        WORD model;
        const char* input;
        WORD area, offset, format, bit;
        BYTE byteIndex;
        const char* written;
    } cases[] = {
        {2, "M12.3", kMarker, 12, kBit, 4, 0, "M12.3"},
        {2, "MW100", kMarker, 100, kWord, 0, 0, "MW100"},
        {2, "MB7", kMarker, 7, kByte, 0, 0, "MB7"},
        {2, "mw 1 00", kMarker, 100, kWord, 0, 0, "MW100"},
        {1, "MW5", kMarkerLow, 5, kWord, 0, 0, "MW5"},
        {1, "MW130", kMarker, 130, kWord, 0, 0, "MW130"},
        {1, "MB130.8", kMarker, 130, kByte, 0, 1, "MB130.8"},
        {1, "MB130.4", kMarker, 130, kByte, 0, 0, "MB130.0"},
        {1, "M200", kMarker, 200, kWord, 0, 0, "MW200"},
        {1, "M200.15", kMarker, 200, kBit, 16, 0, "M200.15"},
        {7, "MW124", kMarkerLow, 124, kWord, 0, 0, "MW124"},
        {3, "MW35", kMarker, 35, kWord, 0, 0, "MW35"},
        {6, "MW4344", kMarker, 4344, kWord, 0, 0, "MW4344"},
        {9, "MB14999", kMarker, 14999, kByte, 0, 0, "MB14999"},
        // PS4-141 counts bytes without aligning its words.
        {4, "MW101", kMarker, 101, kWord, 0, 0, "MW101"},
    };
    for (const auto& c : cases) {
        // Every case starts from marker 0 as a plain word, so no value can be carried over from
        // the case before.
        uPLCADR address = suconetAddress(kMarker, 0, kWord);
        // An assertion and not an expectation, because the checks after it read what the parser
        // stored and mean nothing after a refusal.
        ASSERT_TRUE(parsed(c.input, address, c.model)) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.input;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.input;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.input;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.input;
        EXPECT_EQ(address.common.byteIndex, c.byteIndex) << c.input;
        EXPECT_EQ(written(address, c.model), c.written) << c.input;
    }
}

TEST_F(Suconet, TextsOutsideTheOfferedMarkersAreRefusedAndLeaveTheAddress) {
    // Most cases sit one step beyond something accepted in the test above. MW36 follows the last
    // word of PS4-100, MW35, and MW101 is refused on model 2 but accepted on model 4, which does
    // not align its words.
    const struct { WORD model; const char* input; } cases[] = {
        {3, "MW36"},      // beyond PS4-100's markers
        {4, "MW16383"},   // the word's second byte lies past the area
        {2, "MW101"},     // PS4-201 aligns words on even bytes
        {9, "MB15000"},
        {1, "MW2173"},
        {2, "MW100X"},    // foreign characters before the suffix
        {2, "MX5"},
        {2, "M"},
        {2, ""},
        {2, "MW-1"},
        {2, "MW99999999"},
        {2, "M12.9"},     // a byte has bits 0 to 7
        {1, "M200.16"},
    };
    for (const auto& c : cases) {
        // The address starts as bit 3 of byte 3, a value none of the texts would produce, so the
        // offset check shows whether a refused text was partly stored.
        uPLCADR address = suconetAddress(kMarker, 3, kBit, 3);
        EXPECT_FALSE(parsed(c.input, address, c.model)) << c.input << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.offset}, 3) << c.input;
    }
    // Inputs, outputs and the memory pages are never offered.
    for (WORD model = 1; model <= 9; ++model)
        for (const char* input : {"IW0", "QW0", "DL6000", "I0.0", "QB1", "DH5000"}) {
            // Six texts on nine models make 54 attempts. Each gets a fresh address, and the models
            // include those that accept some of these texts under the other plug-in.
            uPLCADR address = suconetAddress(kMarker, 3, kWord);
            EXPECT_FALSE(parsed(input, address, model)) << input << " on model " << model;
        }
}

// Byte offsets of the neutral address: words of the word models count two
// bytes, a bit adds its byte, a byte position its byte.
TEST_F(Suconet, AddressesBecomeNeutralAddressesWithTheirElementBytes) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    // The other exports write exactly this many bytes, so the length is checked before any buffer
    // is handed over.
    ASSERT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    // The stored bit counts from 1 and may run past the first byte. Bit 12 at offset 12 is number
    // 11 from 0, which is one whole byte and bit 3, so the position is 13 and the bit 3. On PS306
    // the offset is doubled first: bit 16 of word 200 gives 200 * 2 + 1 = 401 and bit 7.
    const struct { WORD model; uPLCADR address; WORD position; BYTE bit; } cases[] = {
        {2, suconetAddress(kMarker, 12, kBit, 4), 12, 3},
        {2, suconetAddress(kMarker, 12, kBit, 12), 13, 3},
        {1, suconetAddress(kMarker, 130, kWord), 260, 0},
        {1, suconetAddress(kMarker, 130, kByte, 0, 1), 261, 0},
        {1, suconetAddress(kMarker, 200, kBit, 16), 401, 7},
        {1, suconetAddress(kMarkerLow, 5, kWord), 10, 0},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = busSetup(c.model);
        uPLCADR address = c.address;
        // Two bytes longer than a neutral address and filled with 0xEE, so a write past the sixth
        // byte can be seen.
        BYTE panel[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[0], 0) << "the PLC ID";
        EXPECT_EQ(panel[1], 12);
        EXPECT_EQ(panel[2] | panel[3] << 8, c.position) << c.position;
        EXPECT_EQ(bit, c.bit) << c.position;
        EXPECT_EQ(panel[4], 0);
        EXPECT_EQ(panel[5], 0);
        EXPECT_EQ(panel[6], 0xEE) << "six bytes only";
    }
    // The extra elements of the inputs and outputs travel in bytes 4 and 5.
    uPLCSETUP setup = busSetup(2);
    // Inputs cannot be typed on any model, yet the conversion still handles them, with code 10 in
    // place of the markers' 12.
    uPLCADR input = suconetAddress(kInput, 3, kBit, 1);
    input.bytes[10] = 1;
    input.bytes[11] = 8;
    input.bytes[12] = 6;
    BYTE panel[6] = {};
    // The bit pointer may be null when the caller does not want the bit number.
    ASSERT_EQ(toPanel(panel, &input, &setup, nullptr, 0, 0), 1u);
    EXPECT_EQ(panel[1], 10);
    EXPECT_EQ(panel[4], 0x81);
    EXPECT_EQ(panel[5], 6);
}

TEST_F(Suconet, NeutralAddressesComeBackIntoTheModelsMarkers) {
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    // The first byte is the size in bytes, 0 for a bit, and the second is the bit counted from 0.
    const BYTE wordForm[2] = {2, 0}, bitForm[2] = {0, 2};
    // On PS306 the position is halved. 250 gives word 125, just past the low markers, and 248
    // gives 124, their last word. An odd position is the upper byte: as a bit it adds 8, so 251
    // with bit 2 becomes 2 + 8 + 1 = 11, and with the word form it sets the byte index. With a
    // form the node byte is 255; without one it takes the node of the neutral address, 7.
    const struct {
        WORD model;
        WORD position;
        const BYTE* form;
        WORD area, offset, bit;
        BYTE byteIndex, node;
    } cases[] = {
        {1, 250, wordForm, kMarker, 125, 0, 0, 255},   // area 3 holds only 0-124
        {1, 248, nullptr, kMarkerLow, 124, 0, 0, 7},
        {1, 251, bitForm, kMarker, 125, 11, 0, 255},
        {1, 251, wordForm, kMarker, 125, 0, 1, 255},
        {3, 250, wordForm, kMarker, 0, 0, 0, 255},      // no area holds it: the range check wraps to 0
        {2, 13, bitForm, kMarker, 13, 3, 0, 255},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = busSetup(c.model);
        // The neutral address is put together by hand: node 7, marker code 12, then the position
        // low byte first. No elements are given, as the markers have none.
        BYTE panel[6] = {7, 12, static_cast<BYTE>(c.position), static_cast<BYTE>(c.position >> 8), 0, 0};
        uPLCADR address = suconetAddress(kMarker, 0, kWord);
        ASSERT_EQ(fromPanel(&address, panel, &setup, const_cast<BYTE*>(c.form), 0, 6), 1u);
        EXPECT_EQ(WORD{address.common.area}, c.area) << c.position << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.offset}, c.offset) << c.position << " on model " << c.model;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.position;
        EXPECT_EQ(address.common.byteIndex, c.byteIndex) << c.position;
        EXPECT_EQ(address.common.node, c.node) << c.position;
        EXPECT_EQ(WORD{address.record.nodeKey}, 7) << "the node flag gives the neutral node to the node number";
    }
    // The extra elements come only with a six-byte neutral address.
    uPLCSETUP setup = busSetup(2);
    BYTE panel[6] = {0, 12, 4, 0, 0x81, 6};
    uPLCADR address{};
    // All three start at 9, a value that neither call should leave behind: the first must replace
    // it with the elements, the second must clear them.
    address.bytes[10] = address.bytes[11] = address.bytes[12] = 9;
    fromPanel(&address, panel, &setup, nullptr, 0, 6);
    EXPECT_EQ(address.bytes[10], 1);
    EXPECT_EQ(address.bytes[11], 8);
    EXPECT_EQ(address.bytes[12], 6);
    // The same bytes with a length of 5 set all elements to 0; they are not left at the values of
    // the previous call.
    fromPanel(&address, panel, &setup, nullptr, 0, 5);
    EXPECT_EQ(address.bytes[10] | address.bytes[11] | address.bytes[12], 0);
}

TEST_F(Suconet, ReadBlocksKeepToOneElementPositionAndTheInputBuffer) {
    auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // The two addresses differ in bytes 2 and 3 alone, positions 4 and 90 + 256 = 346. How far
    // apart they lie does not matter to this check.
    BYTE first[6] = {0, 12, 4, 0, 0x21, 3}, second[6] = {0, 12, 90, 1, 0x21, 3};
    EXPECT_EQ(compatible(first, second), 1u);
    // These are the bytes for node, area code, station with line, and module. Flipping the lowest
    // bit of any one of them must be enough to keep the addresses out of a common block.
    for (const int at : {0, 1, 4, 5}) {
        BYTE other[6];
        std::memcpy(other, second, sizeof other);
        other[at] ^= 1;
        EXPECT_EQ(compatible(first, other), 0u) << "byte " << at;
    }

    auto readBytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    // The limit is the input buffer less 2, and at most 58: 30 gives 28, while 78 would give 76
    // and is cut to 58. Buffers of 2 and 0 both give 0, so the subtraction must not run below zero
    // in an unsigned number.
    const struct { BYTE input; DWORD bytes; } buffers[] = {{78, 58}, {60, 58}, {30, 28}, {6, 4}, {2, 0}, {0, 0}};
    uPLCADR marker = suconetAddress(kMarker, 0, kWord);
    for (const auto& b : buffers) {
        uPLCSETUP setup = busSetup(2, 1, b.input);
        EXPECT_EQ(readBytes(&setup, &marker), b.bytes) << int{b.input};
    }
    uPLCSETUP setup = busSetup(1);
    // This setup has the default input buffer of 6, which left 4 bytes for a read in the table
    // above. The write limit does not follow that buffer and stays at 58.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForWriteOptimization)>("ExpNumBytesForWriteOptimization")(&setup, &marker),
              58u);

    // The low markers of PS306 and PS316 join no optimised read.
    auto optimised = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    tagFIELDREC field{};
    // Class and width are the same for both calls, so the marker area alone makes the difference
    // between refused and accepted.
    field.fieldClass = 2;
    field.width = 2;
    field.address = suconetAddress(kMarkerLow, 5, kWord);
    BYTE count = 0;
    EXPECT_EQ(optimised(&setup, &field, &count), 0u);
    field.address = suconetAddress(kMarker, 500, kWord);
    EXPECT_EQ(optimised(&setup, &field, &count), 1u);
    // An accepted field also reports how many bytes it adds to a read, here the two bytes of one
    // word.
    EXPECT_EQ(count, 2);
}

TEST_F(Suconet, ANewProjectTakesThePs4ModelWithItsBusDefaults) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    // Request 0 sets up the project and the first field in one call. Everything passed in is
    // zeroed, so each value checked below, apart from the node number 0, must have been written by
    // the plug-in.
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 0));
    EXPECT_EQ(WORD{setup.common.model}, 2);
    EXPECT_EQ(setup.common.serial, 5 | 1 << 4);  // 4800 baud, 8 data bits, no parity, one stop bit
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);
    // The same 1, 6 and 7 that busSetup uses as defaults; if these change, the helper should
    // change with them.
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[4], 6);
    EXPECT_EQ(setup.bytes[5], 7);
    EXPECT_EQ(WORD{field.address.common.area}, kMarker);
    EXPECT_EQ(WORD{field.address.common.format}, kByte);
}

TEST_F(Suconet, TheLineSettingsFollowTheModel) {
    auto toPanel = exportOf<decltype(&ExpConvertCommParamProject2PLC)>("ExpConvertCommParamProject2PLC");
    // Models 3 and 6 differ from the other two by the top bit alone: 0x15 | 0x80 = 0x95.
    const struct { WORD model; BYTE serial; } cases[] = {{2, 0x15}, {3, 0x95}, {6, 0x95}, {9, 0x15}};
    for (const auto& c : cases) {
        uPLCSETUP setup = busSetup(c.model);
        setup.common.serial = 0x48;  // what the user had: 19200 baud, even parity
        BYTE out = 0;
        // The setup is passed as plain bytes, as the export expects. What comes out depends on the
        // model, and the project's own serial value is not used.
        ASSERT_EQ(toPanel(&out, reinterpret_cast<BYTE*>(&setup)), 1u);
        EXPECT_EQ(out, c.serial) << "model " << c.model;
    }
}

TEST_F(Suconet, TheStationRecordCarriesModelCodeStationAndBuffers) {
    auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    // Models 6 and 9 share code 1, and 3 and the unknown 0 share code 0, so the code cannot be
    // turned back into a model. That is why byte 10 holds the model number as well.
    const struct { WORD model; BYTE code; } models[] = {{1, 5}, {2, 3}, {3, 0}, {6, 1}, {9, 1}, {0, 0}};
    for (const auto& m : models) {
        // Station 12 and buffers of 40 and 50 are all different, so two values stored in each
        // other's place would be noticed.
        uPLCSETUP setup = busSetup(m.model, 12, 40, 50);
        BYTE record[13];
        // Filled with 0xEE beforehand, since a model code of 0 in zeroed memory would look right
        // even if nothing had been written.
        std::memset(record, 0xEE, sizeof record);
        ASSERT_EQ(toPanel(record, &setup, nullptr), 1u);
        EXPECT_EQ(record[0], m.code) << "model " << m.model;
        EXPECT_EQ(record[1], 12);
        EXPECT_EQ(record[2], 40);
        EXPECT_EQ(record[3], 50);
        EXPECT_EQ(record[10], m.model);
        EXPECT_EQ(record[11] | record[12] << 8, 0x8000) << "PLC ID 0 with the node flag";
        // Starts zeroed, so the model, the station, the buffers and the node flag must all come
        // out of the record.
        uPLCSETUP back{};
        ASSERT_EQ(fromPanel(record, &back, nullptr), 1u);
        EXPECT_EQ(WORD{back.common.model}, m.model);
        EXPECT_EQ(back.bytes[3], 12);
        EXPECT_EQ(back.bytes[4], 40);
        EXPECT_EQ(back.bytes[5], 50);
        EXPECT_TRUE(back.common.flags & kPlcSetupNodeIdSet);
    }
}

TEST_F(Suconet, TheControllerStringNamesTheFamilyAndTheModel) {
    auto project = std::make_unique<sPROJECT>();
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    auto toProject = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    // The controller setup lies 17 bytes into the project. Both exports work on it through the
    // project pointer, so the test writes and reads the model there.
    auto* projectSetup = reinterpret_cast<uPLCSETUP*>(reinterpret_cast<BYTE*>(project.get()) + 17);
    char text[64] = {};
    projectSetup->common.model = 6;
    // The returned length includes the closing zero: 23 characters give 24.
    EXPECT_EQ(toPanel(text, project.get()), std::strlen("K-M SUCONET K-PS 416...") + 1);
    EXPECT_STREQ(text, "K-M SUCONET K-PS 416...");
    projectSetup->common.model = 12;
    toPanel(text, project.get());
    EXPECT_STREQ(text, "K-M SUCONET K-PS 4.") << "an unknown model writes the default one";
    // The two names that begin with PS 3 must be kept apart: "306." is model 1 and "3....." is
    // model 8. A text that matches no model selects the default, model 2.
    const struct { const char* stored; WORD model; } stored[] = {
        {"K-M SUCONET K-PS 4-141.", 4}, {"K-M SUCONET K-PS 3.....", 8}, {"K-M SUCONET K-PS 306.", 1},
        {"something else", 2},
    };
    for (const auto& s : stored) {
        // Each call overwrites the model left by the one before, so the last case gets its 2 from
        // the default and not from the 1 stored just before it.
        toProject(s.stored, project.get());
        EXPECT_EQ(WORD{projectSetup->common.model}, s.model) << s.stored;
    }
}

TEST_F(Suconet, TheModelListNamesTheModelsInTheOrderOfTheirNames) {
    // The export writes through bare pointers, so both vectors need their full size beforehand:
    // nine ids and enough room for the names.
    std::vector<int> ids(9);
    std::vector<char> names(512);
    ASSERT_EQ(driver.GetModelIDandNameArrays(nullptr, ids.data(), names.data()), 9);
    // A place in this list is not a model number. The first entry is model 2, whose name carries
    // the figure 7 of the setup list.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 5, 6, 7, 1, 8, 3, 9}));
    // The comparison ends at the first closing zero, so it covers the name that belongs to the
    // first id.
    EXPECT_STREQ(names.data(), "7) PS4-201-MM1");
}

// The reserved data area lies in the markers: a start that leaves no room
// for the blocks behind it wraps to the area's start, one below the area to
// the last start that still holds them.
TEST_F(Suconet, TheReservedDataAreaKeepsInsideTheMarkers) {
    // PS4-100 has markers 0 to 35, so a start at 10 fits and one at 30 wraps to 0. On PS306 the
    // area begins at 125, behind the low markers, so 2170 wraps to 125 and not to 0.
    const struct { WORD model; WORD requested; LONG start; } cases[] = {
        {3, 10, 10},
        {3, 30, 0},
        {2, 16000, 16000},
        {2, 16380, 0},
        {1, 2000, 2000},
        {1, 2170, 125},
    };
    for (const auto& c : cases) {
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = busSetup(c.model);
        // Request 7 prepares the target setup that is passed to the export below, so it has to
        // come first and use the same setup.
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
        uPLCADR start = suconetAddress(kMarker, c.requested, kWord);
        // The export returns the start it settled on as an unsigned number, hence the cast of the
        // expected value.
        EXPECT_EQ(exportOf<decltype(&ExpSetModelUpdateAreas)>("ExpSetModelUpdateAreas")(&start, target.get(), &setup, 2),
                  static_cast<DWORD>(c.start))
            << c.requested << " on model " << c.model;
    }
}

TEST_F(Suconet, TheSetupDialogKeepsStationAndBuffersInTheModelsRanges) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = busSetup(2, 30, 100, 3);  // outside the ranges of PS4-201
    // Registered before DoPlc, since the dialog opens and closes inside that call. The checks in
    // here see the values as shown, those after the call the values as stored.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SUCONET K - PLC Setup");
        plctest::picture(pilot.dialog(), "P32MPLC101-500.png");
        const std::vector<std::string> models = pilot.items(518);
        ASSERT_EQ(models.size(), 9u);
        EXPECT_EQ(models.front(), "1) PS3");
        EXPECT_EQ(models.back(), "9) PS4-341-MM1");
        // Station 30 is shown as 8, input buffer 100 as 78 and output buffer 3 as 7, so the bounds
        // apply before the user touches anything.
        EXPECT_EQ(pilot.text(534), "8") << "pulled to the nearer bound when shown";
        EXPECT_EQ(pilot.text(536), "78");
        EXPECT_EQ(pilot.text(541), "7");
        EXPECT_EQ(pilot.text(517), "0");
        ASSERT_TRUE(pilot.chooseText(518, "5) PS4-141-MM1"));
        // Typed values are pulled to the bounds on OK: 500 becomes 78 and station 0 becomes 1.
        pilot.setText(541, "500");
        pilot.setText(534, "0");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 4);
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[4], 78);
    EXPECT_EQ(setup.bytes[5], 78);
    EXPECT_EQ(WORD{setup.common.nodeId}, 0);
    EXPECT_TRUE(setup.common.flags & kPlcSetupNodeIdSet);

    // PS306 has fixed buffers, whatever the user types; a new model pulls the
    // station into its own range.
    setup = busSetup(1, 8, 6, 7);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        ASSERT_TRUE(pilot.chooseText(518, "1) PS3"));
        // Station 8 drops to 3 as soon as PS3 is chosen, before OK is pressed.
        EXPECT_EQ(pilot.text(534), "3");
        // Both typed values are dropped on OK, and the setup comes back with 6 and 7.
        pilot.setText(536, "40");
        pilot.setText(541, "40");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 8);
    EXPECT_EQ(setup.bytes[3], 3);
    EXPECT_EQ(setup.bytes[4], 6);
    EXPECT_EQ(setup.bytes[5], 7);
}

TEST_F(Suconet, TheReferencePageOffersTheMarkersAndKeepsWordsAligned) {
    {
        // The page is tied to this block, so it is gone before the second one opens with another
        // model.
        plctest::ReferencePage page(driver.GetHandle(), suconetAddress(kMarker, 130, kByte, 0, 1), busSetup(1));
        ASSERT_TRUE(page.attached);
        plctest::picture(plctest::g_page, "P32MPLC101-FIELDREFPPG.png");
        const auto pilot = page.pilot();
        // The area list holds just what the parser accepts, which on PS306 is the two marker
        // areas.
        EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Intern. Relay (Low)", "Internal Relay"}));
        EXPECT_EQ(pilot.text(407), "MB130.8");
        EXPECT_TRUE(pilot.isVisible(495));
        // Command 494 selects the lower byte, so the same word 130 is now written with .0.
        page.command(494);
        EXPECT_EQ(pilot.text(407), "MB130.0");
        // An offset below 125 moves the address into the low markers by itself; the user does not
        // have to pick the area first.
        page.enter(407, "MW5");
        EXPECT_EQ(WORD{page.field->address.common.area}, kMarkerLow);
        EXPECT_EQ(pilot.text(407), "MW5");
    }
    {
        plctest::ReferencePage page(driver.GetHandle(), suconetAddress(kMarker, 100, kWord), busSetup(2));
        ASSERT_TRUE(page.attached);
        const auto pilot = page.pilot();
        EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Internal Relay"}));
        EXPECT_EQ(pilot.text(405), "100");
        // Direction 0 steps up. A word takes two bytes on this model, so a step of one would end
        // on an odd byte, which the model refuses.
        page.spin(418, 0);
        EXPECT_EQ(WORD{page.field->address.common.offset}, 102) << "words of PS4-201 step by two bytes";
        // Typing an offset rounds it up to an even byte, while the same kind of odd offset typed
        // as a full address text is refused, as the next step shows.
        page.enter(405, "105");
        EXPECT_EQ(WORD{page.field->address.common.offset}, 106) << "an odd byte moves up to the next word";
        page.enter(407, "MW101");
        EXPECT_EQ(WORD{page.field->address.common.offset}, 106) << "a refused text keeps the address";
        // The text also changes the format from word to bit, and with it the step of the spin from
        // two bytes to one.
        page.enter(407, "M12.3");
        EXPECT_EQ(WORD{page.field->address.common.format}, kBit);
        EXPECT_EQ(WORD{page.field->address.common.bit}, 4);
        EXPECT_EQ(pilot.text(405), "12");
        page.spin(418, 1);
        EXPECT_EQ(WORD{page.field->address.common.offset}, 11) << "a bit steps by one byte";
        // Eleven single steps lead from byte 11 to byte 0, so the next one is the first that has
        // to wrap.
        for (int i = 0; i < 11; ++i) page.spin(418, 1);
        EXPECT_EQ(WORD{page.field->address.common.offset}, 0);
        page.spin(418, 1);
        EXPECT_EQ(WORD{page.field->address.common.offset}, 16383) << "below the first byte the spin wraps";
    }
}

}  // namespace

namespace {

// The Suconet K member and the SUCOM A plug-in share where their formats may
// be used; they differ in the formats a numeric field shows in decimal.
class PsFormatAreas : public plctest::MemberFixture {};

TEST_F(PsFormatAreas, EachPluginKeepsItsNumericBases) {
    // These are the numbers the export takes for field type, base and usage; the first and last
    // stay fixed, so the base and the format are what varies.
    constexpr WORD kNumericField = 0, kOrdinary = 2, kDecimalBase = 2, kHexBase = 3;
    const struct {
        unsigned short plugin;
        std::vector<WORD> decimal;
    } plugins[] = {
        {101, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {22, {1, 2, 3, 4, 5, 6, 7, 9}},
    };
    // The byte, word and double word formats without BCD. This list holds for both plug-ins, so it
    // stands outside the table.
    const std::vector<WORD> hexadecimal = {2, 4, 6};
    for (const auto& p : plugins) {
        // The fixture loads nothing by itself, because the test needs two plug-ins in turn. The
        // export has to be fetched again after each load, as the pointer belongs to the plug-in
        // just loaded.
        load(p.plugin);
        const auto base = exportOf<decltype(&ExpIsNumericBaseSupported)>("ExpIsNumericBaseSupported");
        uPLCSETUP setup = setupOf(1);
        for (WORD format = 1; format <= 14; ++format) {
            uPLCADR address{};
            // The format is written straight into bytes 1 and 2 and the area into 3 and 4. Copying
            // avoids a 16-bit access at an odd place.
            std::memcpy(address.bytes + 1, &format, sizeof format);
            const WORD area = 1;
            std::memcpy(address.bytes + 3, &area, sizeof area);
            const auto has = [](const std::vector<WORD>& list, WORD f) {
                return std::find(list.begin(), list.end(), f) != list.end();
            };
            // The result is compared with FALSE first to get a plain bool. Format 8, for example,
            // must be accepted by plug-in 101 and refused by 22.
            EXPECT_EQ(base(&setup, kNumericField, kDecimalBase, &address, kOrdinary) != FALSE, has(p.decimal, format))
                << p.plugin << " format " << format;
            EXPECT_EQ(base(&setup, kNumericField, kHexBase, &address, kOrdinary) != FALSE, has(hexadecimal, format))
                << p.plugin << " format " << format;
        }
    }
}

// Both scale the binary and BCD formats in numeric fields and bar graphs; a
// FLOAT scales in bar graphs in the Suconet K member alone.
TEST_F(PsFormatAreas, FloatsScaleInBarGraphsOfTheSuconetMemberOnly) {
    // This kFloat hides the enumeration's constant of the same name and has the same value, 9.
    constexpr WORD kNumericField = 0, kBarGraph = 3, kOrdinary = 2, kFloat = 9;
    // The second value says whether a FLOAT may scale in a bar graph, the one point where the two
    // plug-ins are expected to differ.
    for (const auto& [plugin, floatInBars] : {std::pair<unsigned short, bool>{101, true}, {22, false}}) {
        load(plugin);
        const auto scaling = exportOf<decltype(&ExpIsScalingSupported)>("ExpIsScalingSupported");
        uPLCSETUP setup = setupOf(1);
        for (WORD format = 1; format <= 14; ++format) {
            uPLCADR address{};
            std::memcpy(address.bytes + 1, &format, sizeof format);
            // The formats from kByte to kDwordBcd. Bit and text formats and the numbers from 10 to
            // 14 are expected to be refused in both kinds of field.
            const bool scaled = format >= 2 && format <= 7;
            EXPECT_EQ(scaling(&setup, kNumericField, &address, kOrdinary) != FALSE, scaled || format == kFloat)
                << plugin << " format " << format;
            EXPECT_EQ(scaling(&setup, kBarGraph, &address, kOrdinary) != FALSE, scaled || (format == kFloat && floatInBars))
                << plugin << " format " << format;
        }
    }
}

}  // namespace
