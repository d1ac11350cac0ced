// The ordinals of the export interface. The editor binds 31, 63, 64, 67, 68
// and 74 by number, and 82 to 84 are the same in every plug-in; the others
// are the numbering most plug-ins use (no host binds them by number). 110
// and 111 are the write-optimisation entries in the controller plug-ins and
// the first two extras of the panel plug-in, so they are not in this list.
#pragma once

// Expands to brace pairs of ordinal and export name, separated by commas with none after the last,
// so the place of use supplies the element type and the outer braces, and writes a comma before
// adding entries of its own. The number is data, not a position: the first pair is 4 and 70 is
// followed by 74, so a lookup must compare the number rather than index the list. Names are plain
// strings, so the compiler does not check them against the declarations in PlcExports.h; a renamed
// export must be changed here too. A line comment between the continued lines would swallow the
// pairs after it.
#define PLC_COMMON_ORDINALS \
    {4, "GetProjectElement"}, {9, "ExecPLCFieldDlg"}, {10, "DefineDBProc"}, {11, "ExecPlcSetupDlg"}, \
    {12, "PLCSetupProc"}, {18, "ExecAlarmDlg"}, {19, "AlarmProc"}, {23, "InitPlcDefaults"}, {24, "PaintItem"}, \
    {25, "PlcPrint"}, {26, "DefineLocalDBProc"}, {28, "GetQuenBinaryResource"}, {29, "GetQuenBinaryResourceSize"}, \
    {30, "FreeQuenBinaryResource"}, {31, "ExpConvertDataFormProject2PLC"}, {32, "ExpConvertDataFormPLC2Project"}, \
    {33, "ExpConvertAttributeDataFormPLC2Project"}, {34, "ExpConvertDisplayFormProject2PLC"}, \
    {35, "ExpConvertDisplayFormPLC2Project"}, {36, "ExpConvertProtocParamProject2PLC"}, \
    {37, "ExpConvertProtocParamPLC2Project"}, {38, "ExpConvertMaxMinProject2PLC"}, {39, "ExpConvertMaxMinPLC2Project"}, \
    {40, "ExpGetPLCType"}, {41, "ExpConvertPLCStringProject2PLC"}, {42, "ExpConvertPLCStringPLC2Project"}, \
    {43, "ExpOptimizationSupported"}, {44, "ExpNumBytesForOptimization"}, {45, "ExpConvertAddressPLC2Project"}, \
    {46, "ExpConvertAddressProject2PLC"}, {47, "ExpMemoryAreasCompatible"}, {48, "ExpGetByteOffsetAndLengthForOpt"}, \
    {49, "ExpSetPLCAddressForOpt"}, {50, "ExpCreateNewDataGram"}, {51, "ExpPlaceDataItemInDataGram"}, \
    {52, "ExpPlaceDataGramsInProjectFile"}, {53, "ExpAlignPointersToDataGrams"}, {54, "ExpDataItemInDataGram"}, \
    {55, "ExpGetGALength"}, {56, "ExpConvertLocalProtocParamPLC2Project"}, \
    {57, "ExpConvertLocalProtocParamProject2PLC"}, {58, "ExpPutSpecialFile"}, {59, "ExpConvertCommParamProject2PLC"}, \
    {60, "ExpConvertCommParamPLC2Project"}, {61, "ExpConvertString2MaxMin"}, {62, "ExpConvertMaxMin2String"}, \
    {63, "ExpWriteLogicalAddressString"}, {64, "ExpDecodeLogicalAddressString"}, {65, "ExpConvertRecDefProject2PLC"}, \
    {66, "ExpConvertRecDefPLC2Project"}, {67, "ExpSetModelUpdateAreas"}, {68, "MoveProjectAddress"}, \
    {69, "ExpGetSlaveIDFromGA"}, {70, "IsRDADefault"}, {74, "ExpGetDriverCapability"}, {80, "ExpValidatePLCAddress"}, \
    {81, "ExpGetSetGATagIndex"}, {82, "TagCheckFunction"}, {83, "SetToTagAddress"}, {84, "IsTagContextValid"}, \
    {85, "ExpConvertString2ScaleFac"}, {86, "ExpConvertScaleFac2String"}, {87, "AttachPLCFieldDialog"}, \
    {88, "ExpIsFormatSupported"}, {89, "ExpIsReadWriteSupported"}, {90, "ExpIsNumericBaseSupported"}, \
    {91, "ExpIsFixedPointSupported"}, {92, "ExpIsScalingSupported"}, {93, "ExpValidateMaxMin"}, \
    {94, "ExpValidateScaleFac"}, {95, "ExpResetDataFormat"}, {96, "ExpGetModelName"}, \
    {97, "ExpGetModelIDandNameArrays"}, {98, "ExpSetPLCModel"}, {99, "ExpGetDataFormat"}, {100, "ExpSetDataFormat"}, \
    {101, "ExpGetLogicalTag"}, {102, "ExpSetLogicalTag"}, {103, "ExpInitFieldControls"}, \
    {104, "ExpIsValidAddressAndDataFormat"}, {105, "ExpGetDataFormatStringFromId"}, \
    {106, "ExpGetDataFormatIdFromString"}, {107, "ExpGetPreferredDataFormat"}, {108, "ExpIsASCIIDataFormat"}, \
    {109, "ExpIsSignedUnsignedSupported"}, {115, "ExpFixNumericbase"}
