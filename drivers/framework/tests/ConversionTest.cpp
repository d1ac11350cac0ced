// The neutral address pair and the local protocol parameters over the test
// plug-in's tables (10-byte member: node 0, area code 1, position 2-3).
#include <array>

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
