// The byte layout of the records the plug-ins share with their hosts.
#include <gtest/gtest.h>

#include <cstddef>

#include "_tagDEFIELD.h"
#include "eCONSTRACTION.h"
#include "eSCALETYPE.h"
#include "sADDFILE.h"
#include "sMPIFEATURESET.h"
#include "sP32TAG.h"
#include "sSETUPNETINFO.h"
#include "sSPROTINFO.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

// Every row sets a byte position the compiler computes beside the literal one, so a member that is
// added, resized or padded shows up as a named mismatch. For a member of an embedded record the
// position is a sum: where the record starts in its owner plus where the member lies inside it.
TEST(RecordsTest, FieldsLieWhereHostsAndPanelExpectThem) {
    // The positions hold only while the records stay packed. The display limits and factors lie at
    // 10, 14, 18, 22 and 26, none a multiple of four, and the node key lies at the odd byte 89. In
    // sP32TAG each text begins where the previous one ends: 765 + 128 = 893 and 893 + 512 = 1405,
    // so widening one text moves all that follow it.
    const struct { std::size_t actual; std::size_t expected; const char* field; } offsets[] = {
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, flags), 7, "display flags"},
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, minimum), 10, "minimum"},
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, maximum), 14, "maximum"},
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, numerator), 18, "numerator"},
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, denominator), 22, "denominator"},
        {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, offset), 26, "scaling offset"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRCOMMON, format), 64, "data format"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRCOMMON, area), 66, "area"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, protocolCode), 85, "protocol code"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, elementFlag), 87, "element flag"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, linkFlags), 88, "link flags"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, nodeKey), 89, "node key"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, tagIndex), 91, "tag index"},
        {offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, tagListIndex), 93, "tag list index"},
        {offsetof(sPLCADRCOMMON, offset), 5, "offset"},
        {offsetof(sPLCADRCOMMON, bit), 7, "bit"},
        {offsetof(sPLCADRCOMMON, block), 10, "block"},
        {offsetof(sPLCADRSHORT, format), 3, "short member format"},
        {offsetof(sPLCADRSHORT, bit), 4, "short member bit"},
        {offsetof(_tagDEFIELD, nodeSetup) + offsetof(sPLCSETUPCOMMON, model), 69, "context model"},
        {offsetof(_tagDEFIELD, nodeSetup) + offsetof(sPLCSETUPCOMMON, nodeKey), 102, "context node key"},
        {offsetof(_tagDEFIELD, graphicCopy), 52, "graphic copy"},
        {offsetof(_tagDEFIELD, editorModule), 136, "editor module"},
        {offsetof(_tagDEFIELD, tagTable), 140, "tag table"},
        {offsetof(_tagDEFIELD, indexedResult), 168, "indexed result"},
        {offsetof(_tagDEFIELD, roomDivisor), 180, "room divisor"},
        {offsetof(sPLCSETUPCOMMON, nodeId), 36, "node id"},
        {offsetof(sPLCSETUPCOMMON, nodeCount), 38, "node count"},
        {offsetof(sSPROTINFO, version), 1, "protocol version"},
        {offsetof(sP32TAG, group), 0, "tag group"},
        {offsetof(sP32TAG, name), 255, "tag name"},
        {offsetof(sP32TAG, address), 510, "tag address text"},
        {offsetof(sP32TAG, formatName), 765, "tag data format name"},
        {offsetof(sP32TAG, text), 893, "tag comment or value"},
        {offsetof(sP32TAG, plcAddress), 1405, "tag address record copy"},
        {offsetof(sSETUPNETINFO, projectCode), 50, "node project code"},
        {offsetof(sADDFILE, entryTableSize), 5, "entry table size"},
        {offsetof(sADDFILEENTRY, segmentOffset), 6, "entry segment offset"},
        {offsetof(sMPIFEATURESET, reserved), 4, "second feature word"},
    };
    // A failed comparison prints just two numbers, so the row's name is added to tell which member
    // moved. EXPECT_EQ lets the loop go on, and one run lists every member that moved, not just
    // the first.
    for (const auto& [actual, expected, field] : offsets) EXPECT_EQ(actual, expected) << field;
    // The two enumerators are pinned by value, because an entry inserted before them could
    // renumber them without any compile error.
    EXPECT_EQ(SCALE_RESET, 3);
    EXPECT_EQ(CONSTR_MINIMUM, 2);
}
