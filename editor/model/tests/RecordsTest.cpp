// Sizes and field offsets of the shared packed records: they are file,
// image and plug-in formats.
#include <gtest/gtest.h>

#include <cstddef>

#include "sDISPLAYREC.h"
#include "sOBHDR.h"
#include "sOBLISTREC.h"
#include "sPAGEITEMTABLE.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"

namespace {

struct FieldOffset {
    const char* field;
    std::size_t actual;
    std::size_t expected;
};

TEST(ProjectRecord, RootRecordFieldsLieAtTheirOffsets) {
    EXPECT_EQ(sizeof(sPROJECT), 1002u);
    const FieldOffset fields[] = {
        {"targetSetup", offsetof(sPROJECT, targetSetup), 0},
        {"networkKind", offsetof(sPROJECT, targetSetup) + offsetof(sTARGSETUP, networkKind), 411},
        {"alarmPopupMode", offsetof(sPROJECT, targetSetup) + offsetof(sTARGSETUP, alarmPopupMode), 421},
        {"passwordCount", offsetof(sPROJECT, passwordCount), 427},
        {"passwords", offsetof(sPROJECT, passwords), 428},
        {"extraPlcData", offsetof(sPROJECT, extraPlcData), 450},
        {"alarmBlockCount", offsetof(sPROJECT, alarmBlockCount), 454},
        {"alarmFlags", offsetof(sPROJECT, alarmFlags), 457},
        {"pageCount", offsetof(sPROJECT, pageCount), 470},
        {"pages", offsetof(sPROJECT, pages), 472},
        {"textPanelFont", offsetof(sPROJECT, textPanelFont), 492},
        {"stringCount", offsetof(sPROJECT, stringCount), 573},
        {"strings", offsetof(sPROJECT, strings), 575},
        {"transferJobs", offsetof(sPROJECT, transferJobs), 601},
        {"network", offsetof(sPROJECT, network), 630},
        {"extensionFlags", offsetof(sPROJECT, extensionFlags), 702},
        {"extension", offsetof(sPROJECT, extension), 706},
        {"bitmapTable", offsetof(sPROJECT, bitmapTable), 714},
        {"graphicFont", offsetof(sPROJECT, graphicFont), 726},
        {"overlayTablePresent", offsetof(sPROJECT, overlayTablePresent), 766},
        {"overlayTable", offsetof(sPROJECT, overlayTable), 770},
        {"tagFolder", offsetof(sPROJECT, tagFolder), 802},
        {"tagRecords", offsetof(sPROJECT, tagFolder) + offsetof(sTAGFOLDER, records), 818},
        {"reportDefinitions", offsetof(sPROJECT, reportDefinitions), 834},
        {"languageCount", offsetof(sPROJECT, languageCount), 855},
        {"startLanguage", offsetof(sPROJECT, startLanguage), 856},
        {"languagePageEntries", offsetof(sPROJECT, languagePageEntries), 857},
        {"languageSpecialEntries", offsetof(sPROJECT, languageSpecialEntries), 859},
        {"languages", offsetof(sPROJECT, languages), 861},
        {"passThrough", offsetof(sPROJECT, passThrough), 865},
        {"recipeList", offsetof(sPROJECT, recipeList), 934},
        {"forthTransfer", offsetof(sPROJECT, forthTransfer), 938},
        {"panelModel", offsetof(sPROJECT, panelModel), 963},
        {"secondProtocol", offsetof(sPROJECT, secondProtocol), 971},
        {"charObjectTable", offsetof(sPROJECT, charObjectTable), 975},
        {"objectExtrasTable", offsetof(sPROJECT, objectExtrasTable), 979},
        {"networkTable", offsetof(sPROJECT, networkTable), 983},
        {"setupBlock", offsetof(sPROJECT, setupBlock), 995},
    };
    for (const auto& f : fields) EXPECT_EQ(f.actual, f.expected) << f.field;
}

TEST(ProjectRecord, ImageRecordsHaveTheirSizes) {
    EXPECT_EQ(sizeof(sTARGSETUP), 427u);
    EXPECT_EQ(sizeof(sOBHDR), 172u);
    EXPECT_EQ(sizeof(sPAGEREC), 76u);
    EXPECT_EQ(sizeof(sOBLISTREC), 10u);
    EXPECT_EQ(sizeof(sPROJECTEXT), 70u);
    EXPECT_EQ(sizeof(sNETNODEREC), 64u);
    EXPECT_EQ(sizeof(sTAGFOLDER), 20u);
    EXPECT_EQ(sizeof(sBITMAPTABLE), 12u);
    EXPECT_EQ(sizeof(sDISPLAYREC), 120u);
    EXPECT_EQ(sizeof(sPAGEITEMTABLE), 8u);
}

TEST(ProjectRecord, ObjectHeadFieldsLieAtTheirOffsets) {
    const FieldOffset fields[] = {
        {"format", offsetof(sOBHDR, format), 4},       {"objectNumber", offsetof(sOBHDR, objectNumber), 6},
        {"x", offsetof(sOBHDR, x), 10},                {"height", offsetof(sOBHDR, height), 22},
        {"layer", offsetof(sOBHDR, layer), 26},        {"ownerGroup", offsetof(sOBHDR, ownerGroup), 28},
        {"gridCode", offsetof(sOBHDR, gridCode), 30},  {"colour4", offsetof(sOBHDR, colour4), 39},
        {"link", offsetof(sOBHDR, link), 44},          {"colour5Value", offsetof(sOBHDR, colour5Value), 48},
        {"refFlags", offsetof(sOBHDR, refFlags), 52},  {"fieldRef", offsetof(sOBHDR, fieldRef), 53},
        {"refName", offsetof(sOBHDR, refName), 164},   {"trueTypeIndex", offsetof(sOBHDR, trueTypeIndex), 168},
    };
    for (const auto& f : fields) EXPECT_EQ(f.actual, f.expected) << f.field;
}

}  // namespace
