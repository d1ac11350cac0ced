// The neutral address pair and the local protocol parameters over the test
// plug-in's tables (10-byte member: node 0, area code 1, position 2-3).
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "sTARGSETUP.h"

#include "PluginFixture.h"

namespace {

class ConversionTest : public PluginTest {
protected:
    struct Panel {
        std::array<BYTE, 5> bytes{};
        BYTE bit = 0xEE;
    };
    Panel toPanel(uPLCADR address, uPLCSETUP setup, int raw = 0) {
        Panel panel;
        EXPECT_EQ(PLC_EXPORT(ExpConvertAddressProject2PLC)(panel.bytes.data(), &address, &setup, &panel.bit, raw, 0),
                  1u);
        return panel;
    }
    uPLCADR fromPanel(Panel panel, uPLCSETUP setup, const BYTE* dataForm) {
        uPLCADR address{};
        PLC_EXPORT(ExpConvertAddressPLC2Project)(&address, panel.bytes.data(), &setup, const_cast<BYTE*>(dataForm),
                                                 0, 5);
        return address;
    }
};

TEST_F(ConversionTest, AddressesTravelAsPositionAndBitAndComeBack) {
    const uPLCSETUP setup = setupOf(1);
    const BYTE bitForm[2] = {0, 0}, wordForm[2] = {2, 1};
    const struct { uPLCADR address; int raw; BYTE code; WORD position; BYTE bit; const BYTE* form; } cases[] = {
        {addressOf(kData, 10, kBit, 6), 0, 10, 20, 5, bitForm},  // bit 5 of word 10: byte 20
        {addressOf(kData, 10, kBit, 14), 0, 10, 21, 5, bitForm}, // bit 13: the word's second byte
        {addressOf(kData, 10, kBit, 6), 1, 10, 20, 0, nullptr},  // raw: the word's first byte, no bit
        {addressOf(kData, 7, kWord), 0, 10, 14, 0, wordForm},
        {addressOf(kMarkers, 13, kBit), 0, 11, 1, 5, bitForm},   // bit area: bit 13 is byte 1, bit 5
    };
    for (const auto& c : cases) {
        Panel panel = toPanel(c.address, setup, c.raw);
        EXPECT_EQ(panel.bytes[1], c.code);
        EXPECT_EQ(panel.bytes[2] | panel.bytes[3] << 8, c.position);
        EXPECT_EQ(panel.bit, c.bit);
        if (c.form == nullptr) continue;
        if (c.form == bitForm) {
            const BYTE form[2] = {0, c.bit};
            panel.bytes = toPanel(c.address, setup).bytes;
            const uPLCADR back = fromPanel(panel, setup, form);
            EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area});
            EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset});
            EXPECT_EQ(WORD{back.common.bit}, WORD{c.address.common.bit} ? WORD{c.address.common.bit} : 0);
        } else {
            const uPLCADR back = fromPanel(panel, setup, c.form);
            EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset});
            EXPECT_EQ(back.common.node, 255);  // a call with a data form marks the node
        }
    }
}

// Over the 12-byte member a bit area numbers past 65535: the panel's byte
// position and bit bring such an offset back whole.
TEST_F(ConversionTest, ThirtyTwoBitOffsetsComeBackWhole) {
    driver.FreeDrivers();
    driver.LoadDriver(CString("TestPlcWidePlugin.dll"));
    ASSERT_TRUE(driver.IsValid());
    const uPLCSETUP setup = setupOf(1);
    for (const DWORD offset : {DWORD{13}, DWORD{65535}, DWORD{65536}, DWORD{400000}}) {
        uPLCADR address{};
        const WORD format = kBit, area = kMarkers;
        std::memcpy(address.bytes + 1, &format, 2);
        std::memcpy(address.bytes + 3, &area, 2);
        std::memcpy(address.bytes + 5, &offset, 4);
        const Panel panel = toPanel(address, setup);
        const BYTE form[2] = {0, panel.bit};
        const uPLCADR back = fromPanel(panel, setup, form);
        DWORD backOffset = 0;
        std::memcpy(&backOffset, back.bytes + 5, 4);
        EXPECT_EQ(backOffset, offset);
    }
}

// The odd byte of a word comes back as the byte position only when a data form
// says what the field holds; an address read without one starts at the word.
TEST_F(ConversionTest, TheBytePositionComesBackOnlyWithADataForm) {
    const BYTE byteForm[2] = {1, 0};
    const struct { const BYTE* form; BYTE byteIndex; } cases[] = {{byteForm, 1}, {nullptr, 0}};
    for (const auto& c : cases) {
        Panel panel;
        panel.bytes = {0, 10, 21, 0, 0};  // byte 21: the second byte of data word 10
        const uPLCADR back = fromPanel(panel, setupOf(1), c.form);
        EXPECT_EQ(WORD{back.common.area}, kData);
        EXPECT_EQ(WORD{back.common.offset}, 10);
        EXPECT_EQ(back.common.byteIndex, c.byteIndex) << (c.form ? "byte form" : "no form");
    }
}

TEST_F(ConversionTest, AnUnknownAreaCodeFallsBackToTheModelsDefaultArea) {
    Panel panel;
    panel.bytes = {3, 99, 40, 0, 0};
    const uPLCADR back = fromPanel(panel, setupOf(1), nullptr);
    EXPECT_EQ(WORD{back.common.area}, kData);
    EXPECT_EQ(WORD{back.common.offset}, 0);
    EXPECT_EQ(back.common.node, 3);
}

TEST_F(ConversionTest, TheNodeComesFromTheSetupOrTheLastProtocolConversion) {
    uPLCSETUP setup = setupOf(1);
    setup.common.nodeId = 9;
    setup.common.flags = kPlcSetupNodeIdSet;
    EXPECT_EQ(toPanel(addressOf(kData, 1, kWord), setup).bytes[0], 9);

    BYTE record[13] = {};
    BYTE context[100] = {};
    context[83] = 17;
    ASSERT_EQ(PLC_EXPORT(ExpConvertLocalProtocParamProject2PLC)(record, &setup, context), 1u);
    EXPECT_EQ(record[10], 1);
    EXPECT_EQ(record[11] | record[12] << 8, 0x8000 | 9);
    setup.common.flags = 0;
    EXPECT_EQ(toPanel(addressOf(kData, 1, kWord), setup).bytes[0], 17);

    uPLCSETUP back{};
    ASSERT_EQ(PLC_EXPORT(ExpConvertLocalProtocParamPLC2Project)(record, &back, nullptr), 1u);
    EXPECT_EQ(WORD{back.common.model}, 1);
    EXPECT_EQ(WORD{back.common.nodeId}, 9);
    EXPECT_EQ(back.common.flags & kPlcSetupNodeIdSet, kPlcSetupNodeIdSet);
}

}  // namespace

namespace {

TEST_F(ConversionTest, DataFormatsTravelAsClassAndSubKind) {
    auto toImage = PLC_EXPORT(ExpConvertDataFormProject2PLC);
    auto fromImage = PLC_EXPORT(ExpConvertDataFormPLC2Project);
    const struct { WORD format; int isSigned; int bit; int length; BYTE pair[2]; } cases[] = {
        {kWordBcd, 1, 0, 0, {2, 2}},   // BCD whatever the sign
        {kWord, 1, 0, 0, {2, 0}},
        {kByte, 0, 0, 0, {1, 1}},
        {kBit, 0, 5, 0, {0, 5}},       // the bit number
        {kAscii, 0, 0, 12, {4, 12}},   // the string length
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(kData, 0, c.format);
        BYTE pair[2] = {0xEE, 0xEE};
        toImage(&address, c.isSigned, c.bit, c.length, pair);
        EXPECT_EQ(pair[0], c.pair[0]) << c.format;
        EXPECT_EQ(pair[1], c.pair[1]) << c.format;
        uPLCADR back = addressOf(kData, 0, 0);
        sDISPFORMAT display{};
        fromImage(&back, &display, pair, c.format == kAscii ? 64 : 2);
        EXPECT_EQ(WORD{back.common.format}, c.format) << "the BCD word is chosen though the binary one comes first";
        EXPECT_EQ((display.flags & kDispSigned) != 0, c.isSigned && c.format != kWordBcd) << c.format;
    }
}

TEST_F(ConversionTest, DisplayFormsCarryTheSizesByDisplayType) {
    auto toImage = PLC_EXPORT(ExpConvertDisplayFormProject2PLC);
    auto fromImage = PLC_EXPORT(ExpConvertDisplayFormPLC2Project);
    const struct { BYTE type; BYTE flags; BYTE decimals; BYTE code, a, b; } cases[] = {
        {0, 2 << 3 | kDispFixedPoint, 2, 2, 6, 2},  // numeric: width and decimals
        {3, 0, 0, 48, 6, 3},                        // horizontal bar: width, height
        {4, 0, 0, 49, 3, 6},                        // vertical bar: height, width
    };
    for (const auto& c : cases) {
        uPLCADR address = addressOf(kData, 0, kWord);
        sDISPFORMAT display{};
        display.displayType = c.type;
        display.flags = c.flags;
        display.decimals = c.decimals;
        BYTE code = 0, a = 0, b = 0;
        toImage(&address, &display, 6, 3, &code, &a, &b);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        sDISPFORMAT back{};
        BYTE size1 = 0, size2 = 0;
        fromImage(&address, &back, &size1, &size2, code, a, b);
        EXPECT_EQ(back.displayType, c.type);
        EXPECT_EQ(size1, 6);
        EXPECT_EQ(size2, c.type == 0 ? 1 : 3);
        EXPECT_EQ(back.decimals, c.decimals);
    }
}

TEST_F(ConversionTest, LimitsAndRecipeValuesByClass) {
    sDISPFORMAT display{};
    display.flags = kDispScaling;
    display.numerator = 2;
    display.denominator = 1;
    display.minimum = 10;
    display.maximum = 300;
    BYTE block[8] = {};
    const BYTE bytePair[2] = {1, 1};
    // Scaling on but no scale argument: the limits go as they are.
    PLC_EXPORT(ExpConvertMaxMinProject2PLC)(block, &display, 1, 0, 0, const_cast<BYTE*>(bytePair));
    EXPECT_EQ(block[0], 10);
    EXPECT_EQ(block[1], 300 & 0xFF);
    EXPECT_EQ(PLC_EXPORT(ExpConvertMaxMinProject2PLC)(block, &display, 9, 0, 0, nullptr), 9u) << "an unknown class";

    sDISPFORMAT plain{};
    const struct { BYTE pair[2]; DWORD value; DWORD image; } recipes[] = {
        {{1, 2}, 150, 0x99},        // one BCD byte: all nines above 99
        {{2, 2}, 12345, 0x9999},    // two BCD bytes
        {{2, 1}, 0x1234, 0x1234},
        {{0x82, 1}, 0x1234, 0x3412}, // byte order swapped
    };
    for (const auto& r : recipes) {
        BYTE image[4] = {};
        PLC_EXPORT(ExpConvertRecDefProject2PLC)(image, r.value, &plain, const_cast<BYTE*>(r.pair), 0);
        EXPECT_EQ(static_cast<DWORD>(image[0] | image[1] << 8), r.image) << r.value;
        DWORD back = 0;
        PLC_EXPORT(ExpConvertRecDefPLC2Project)(image, &back, &plain, const_cast<BYTE*>(r.pair), 0);
        if (r.image == r.value || r.pair[0] == 0x82) EXPECT_EQ(back, r.value);
    }
}

TEST_F(ConversionTest, TheProtocolBlockCarriesTheReservedAreaSizes) {
    auto target = std::make_unique<sTARGSETUP>();
    BYTE block[17] = {5, 7, 3, 4};
    BYTE* t = reinterpret_cast<BYTE*>(target.get());
    t[263] = 1;
    ASSERT_EQ(PLC_EXPORT(ExpConvertProtocParamPLC2Project)(block, target.get()), 1u);
    EXPECT_EQ((std::vector<BYTE>{t[115], t[148], t[149], t[150], t[184], t[185], t[186], t[220], t[263]}),
              (std::vector<BYTE>{5, 8, 2, 2, 2, 4, 2, 32, 0}));
    BYTE again[17] = {};
    ASSERT_EQ(PLC_EXPORT(ExpConvertProtocParamProject2PLC)(again, target.get()), 1u);
    EXPECT_EQ((std::vector<BYTE>{again, again + 4}), (std::vector<BYTE>{5, 7, 3, 4}));
    BYTE byte = 0;
    BYTE source = 0x5A;
    PLC_EXPORT(ExpConvertCommParamProject2PLC)(&byte, &source);
    EXPECT_EQ(byte, 0x5A);
}

}  // namespace

namespace {

TEST_F(ConversionTest, TheHostsMessageLengthIsCappedByTheAreasLongestRead) {
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf(kData, 0, kWord);
    auto span = PLC_EXPORT(ExpNumBytesForOptimization);
    EXPECT_EQ(span(&setup, &address), 32u) << "never set: the area's default";
    const struct { WORD set; DWORD span; } cases[] = {{100, 64}, {40, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(PLC_EXPORT(SetMaxOptMsgLen)(c.set), c.set);
        EXPECT_EQ(span(&setup, &address), c.span) << c.set;
    }
    PLC_EXPORT(SetMaxOptMsgLen)(0);
}

}  // namespace
