// The plug-in frame: every export resolves by name, the bound ordinals name
// the same functions, identity and capability answers.
#include <string>
#include <vector>

#include "LibVersion.h"
#include "PluginFixture.h"
#include "mec/PlcSetupDlgRecord.h"
#include "win32ui/testing.h"

namespace {

// Checks the frame of the loaded test plug-in from the host's side, partly through the driver
// manager's wrappers and partly through the raw exports. The names below feed the lookup by name.
// A shorter table then ties ordinals to the same entry points, and the remaining cases call
// exports and compare their answers with what the wrappers report. The plug-in handle comes from
// the shared fixture, so no case here loads or frees the library itself.
const std::vector<std::string> kExports = {
    "ExpGetPLCType", "ExpGetDriverCapability", "ExpIsGenericTagImportSupported", "ExecPlcSetupDlg", "PLCSetupProc",
    "InitPlcDefaults", "ExpSetModelUpdateAreas", "IsRDADefault", "ExpGetModelName", "ExpGetModelIDandNameArrays",
    "ExpSetPLCModel", "ExpConvertPLCStringProject2PLC", "ExpConvertPLCStringPLC2Project", "GetQuenBinaryResource",
    "GetQuenBinaryResourceSize", "FreeQuenBinaryResource", "ExecPLCFieldDlg", "DefineDBProc", "DefineLocalDBProc",
    "AttachPLCFieldDialog", "ExpInitFieldControls", "PaintItem", "ExecAlarmDlg", "AlarmProc", "ExpSetLogicalTag",
    "ExpGetLogicalTag", "ExpWriteLogicalAddressString", "ExpDecodeLogicalAddressString", "ExpValidatePLCAddress",
    "ExpIsValidAddressAndDataFormat", "MoveProjectAddress", "GetProjectElement", "ExpFixNumericbase",
    "TagCheckFunction", "SetToTagAddress", "IsTagContextValid", "ExpIsFormatSupported", "ExpIsReadWriteSupported",
    "ExpIsNumericBaseSupported", "ExpIsFixedPointSupported", "ExpIsScalingSupported", "ExpIsSignedUnsignedSupported",
    "ExpResetDataFormat", "ExpGetDataFormat", "ExpSetDataFormat", "ExpGetDataFormatStringFromId",
    "ExpGetDataFormatIdFromString", "ExpGetPreferredDataFormat", "ExpIsASCIIDataFormat", "ExpConvertString2MaxMin",
    "ExpConvertMaxMin2String", "ExpValidateMaxMin", "ExpConvertString2ScaleFac", "ExpConvertScaleFac2String",
    "ExpValidateScaleFac", "ExpConvertDataFormProject2PLC", "ExpConvertDataFormPLC2Project",
    "ExpConvertAttributeDataFormPLC2Project", "ExpConvertDisplayFormProject2PLC", "ExpConvertDisplayFormPLC2Project",
    "ExpConvertProtocParamProject2PLC", "ExpConvertProtocParamPLC2Project", "ExpConvertMaxMinProject2PLC",
    "ExpConvertMaxMinPLC2Project", "ExpConvertAddressPLC2Project", "ExpConvertAddressProject2PLC",
    "ExpConvertLocalProtocParamPLC2Project", "ExpConvertLocalProtocParamProject2PLC",
    "ExpConvertCommParamProject2PLC", "ExpConvertCommParamPLC2Project", "ExpConvertRecDefProject2PLC",
    "ExpConvertRecDefPLC2Project", "ExpOptimizationSupported", "ExpNumBytesForOptimization",
    "ExpMemoryAreasCompatible", "ExpGetByteOffsetAndLengthForOpt", "ExpSetPLCAddressForOpt", "ExpCreateNewDataGram",
    "ExpPlaceDataItemInDataGram", "ExpPlaceDataGramsInProjectFile", "ExpAlignPointersToDataGrams",
    "ExpDataItemInDataGram", "ExpGetGALength", "ExpPutSpecialFile", "ExpGetSlaveIDFromGA", "ExpGetSetGATagIndex",
    "ExpIsWriteOptimizationSupported", "ExpNumBytesForWriteOptimization", "PlcPrint", "ExpGetSizeofP32Tag"};

}  // namespace

using FrameTest = PluginTest;

// EXPECT rather than ASSERT keeps the loop going after a miss, so one run lists every name that
// fails to resolve.
TEST_F(FrameTest, EveryExportResolvesByName) {
    for (const std::string& name : kExports)
        EXPECT_NE(GetProcAddress(driver.GetHandle(), name.c_str()), nullptr) << name;
}

// Hosts may bind by number, so an ordinal that moves to another function breaks them even while
// the lookup by name still works.
TEST_F(FrameTest, BoundOrdinalsNameTheSameFunctions) {
    const struct { WORD ordinal; const char* name; } bound[] = {
        {31, "ExpConvertDataFormProject2PLC"}, {63, "ExpWriteLogicalAddressString"},
        {64, "ExpDecodeLogicalAddressString"}, {67, "ExpSetModelUpdateAreas"}, {68, "MoveProjectAddress"},
        {74, "ExpGetDriverCapability"}, {82, "TagCheckFunction"}, {83, "SetToTagAddress"}, {84, "IsTagContextValid"}};
    for (const auto& [ordinal, name] : bound) {
        // MAKEINTRESOURCE puts the number where the name pointer goes; GetProcAddress takes a
        // value that fits in the low word as an ordinal.
        const FARPROC byOrdinal = GetProcAddress(driver.GetHandle(), MAKEINTRESOURCE(ordinal));
        // Needed beside the comparison below: if both lookups failed, two null pointers would
        // compare equal.
        EXPECT_NE(byOrdinal, nullptr) << ordinal;
        EXPECT_EQ(byOrdinal, GetProcAddress(driver.GetHandle(), name)) << ordinal;
    }
}

TEST_F(FrameTest, CapabilityRecordReachesHostsByNameAndByOrdinal) {
    // The export receives just a pointer and no size, so the array must hold all it writes. Both
    // arrays start zeroed, so entries it leaves alone compare equal in the memcmp over 20 bytes.
    DWORD byName[5] = {};
    DWORD byOrdinal[5] = {};
    PLC_EXPORT(ExpGetDriverCapability)(byName);
    reinterpret_cast<decltype(&ExpGetDriverCapability)>(
        GetProcAddress(driver.GetHandle(), MAKEINTRESOURCE(74)))(byOrdinal);
    // 0x1F20 has bits 5 and 8 to 12 set. Bits 9 and 12 mean a missing feature, which is why a set
    // bit goes with a false answer below.
    EXPECT_EQ(byName[0], 0x1F20u);
    EXPECT_EQ(std::memcmp(byName, byOrdinal, sizeof byName), 0);
    // 0x1F20: tags supported (bit 6 clear), no generic import (bit 9), no continuous RDA (bit 12).
    EXPECT_TRUE(driver.IsTagSupported());
    EXPECT_TRUE(driver.IsTagArray());
    EXPECT_FALSE(driver.IsContinuousRDASupported());
    EXPECT_FALSE(driver.IsGenericTagImportSupported());
    EXPECT_EQ(PLC_EXPORT(ExpIsGenericTagImportSupported)(nullptr), FALSE);
}

// In 0xEE4C the high byte 0xEE is 238, the type both calls report, and the low byte 0x4C is 76.
TEST_F(FrameTest, IdentityComesFromTheProtocolString) {
    EXPECT_EQ(PLC_EXPORT(ExpGetPLCType)(), 238u);
    EXPECT_EQ(driver.GetPlcType(), 238);
    // "238.238.76": version byte 0x4C, that is 4.12.
    EXPECT_EQ(DecodeLibVersion(driver.GetHandle()), 0xEE4C);
    // Host and plug-in must agree on the tag record's size, since both work on the same memory.
    EXPECT_EQ(driver.GetSizeofP32Tag(), sizeof(sP32TAG));
    EXPECT_EQ(PLC_EXPORT(IsRDADefault)(nullptr, nullptr), FALSE);
}

TEST_F(FrameTest, SetupDialogRefusesARecordOfAnotherSize) {
    PlcSetupDlgRecord record{};
    // One byte short is enough for a refusal; the size has to match exactly.
    record.size = sizeof record - 1;
    EXPECT_FALSE(PLC_EXPORT(ExecPlcSetupDlg)(nullptr, &record));
    // A proper record cancelled: the host keeps its records.
    sTARGSETUP target{};
    uPLCSETUP setup = setupOf(2);
    // Queued before DoPlc, because the dialog opens and closes inside that call.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(driver.DoPlc(nullptr, 0, &target, &setup, nullptr, 0, 0));
    EXPECT_EQ(WORD{setup.common.model}, 2);
}
