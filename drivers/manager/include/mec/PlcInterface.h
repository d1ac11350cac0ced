// The signatures of the controller plug-in interface, as far as the driver
// wrapper calls them. Every export is a plain C function that the wrapper
// looks up by name; the signatures below are the single statement of how it
// calls them, which plug-ins can check themselves against. The records
// themselves are the shared ones of the project image.
#pragma once

#include "win32/types.h"

#include "_tagDEFIELD.h"
#include "eCONSTRACTION.h"
#include "eSCALETYPE.h"
#include "sADDFILE.h"
#include "sDISPFORMAT.h"
#include "sMPIFEATURESET.h"
#include "sP32TAG.h"
#include "sSETUPNETINFO.h"
#include "sSPROTINFO.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

struct sPROJECT;

namespace mec {

// Sizes the wrapper relies on when it copies records for the setup dialog.
inline constexpr int kPlcSetupSize = 64;
inline constexpr int kFieldRecordSize = 111;
inline constexpr int kTargetSetupCopySize = 427;
inline constexpr int kProtocolHeaderSize = 37;
inline constexpr int kCapabilityWords = 5;

static_assert(sizeof(uPLCSETUP) == kPlcSetupSize);
static_assert(sizeof(tagFIELDREC) == kFieldRecordSize);
static_assert(sizeof(sTARGSETUP) == kTargetSetupCopySize);
static_assert(sizeof(sSPROTINFO) == kProtocolHeaderSize);

// Capability bits of the first word that ExpGetDriverCapability fills.
enum CapabilityBit : DWORD {
    kCapOldTagImport = 1u << 5,
    kCapNoTags = 1u << 6,
    kCapSpecialTagImport = 1u << 8,
    kCapNoGenericTagImport = 1u << 9,
    kCap64Leds = 1u << 10,
    kCapTagArrays = 1u << 11,
    kCapNoContinuousRda = 1u << 12,
};

using PageCreationProc = void*;
using FieldDialogProc = void*;

// Export signatures, by export name.
namespace exports {
using InitPlcDefaults = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD);
using ExpInitTagSetupDefaults = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*);
using AttachPLCFieldDialog = void (*)(_tagDEFIELD*, PageCreationProc, FieldDialogProc, DWORD);
using ExpConvertString2MaxMin = void (*)(sDISPFORMAT*, DWORD*, char*, uPLCADR*, eCONSTRACTION);
using ExpConvertMaxMin2String = void (*)(sDISPFORMAT*, DWORD, char*, uPLCADR*);
using ExpConvertString2ScaleFac = void (*)(eSCALETYPE, sDISPFORMAT*, DWORD*, char*, uPLCADR*);
using ExpConvertScaleFac2String = void (*)(eSCALETYPE, sDISPFORMAT*, DWORD, char*, uPLCADR*);
using ExpIsFormatSupported = BOOL (*)(uPLCSETUP*, WORD, uPLCADR*, WORD, int);
using ExpIsReadWriteSupported = BOOL (*)(uPLCSETUP*, WORD, uPLCADR*, WORD);
using ExpIsNumericBaseSupported = BOOL (*)(uPLCSETUP*, WORD, WORD, uPLCADR*, WORD);
using ExpIsSignedUnsignedSupported = BOOL (*)(uPLCSETUP*, WORD, uPLCADR*, WORD, WORD);
using ExpIsFixedPointSupported = BOOL (*)(uPLCSETUP*, WORD, uPLCADR*, WORD, WORD);
using ExpIsScalingSupported = BOOL (*)(uPLCSETUP*, WORD, uPLCADR*, WORD);
using ExpValidateMaxMin = void (*)(sDISPFORMAT*, DWORD*, DWORD*, uPLCADR*, int, int);
using ExpResetDataFormat = void (*)(void*, uPLCADR*, uPLCSETUP*, sDISPFORMAT*, WORD);
using ExpGetModelName = BOOL (*)(sSETUPNETINFO*, WORD, char*, int);
using ExpGetModelIDandNameArrays = LONG (*)(uPLCSETUP*, int*, char*);
using ExpGetDriverName = void (*)(char*, int);
using ExpGetDataFormat = WORD (*)(uPLCADR*);
using ExpSetDataFormat = void (*)(uPLCADR*, WORD);
using ExpGetDataFormatIdFromString = WORD (*)(const char*);
using ExpGetDataFormatStringFromId = void (*)(WORD, char*, int);
using ExpGetPreferredDataFormat = WORD (*)(uPLCSETUP*, uPLCADR*);
using ExpIsASCIIDataFormat = BOOL (*)(uPLCADR*);
using ExpSetLogicalTag = BOOL (*)(char*, uPLCSETUP*, uPLCADR*);
using ExpGetLogicalTag = void (*)(char*, uPLCSETUP*, uPLCADR*);
using ExpWriteLogicalAddressString = void (*)(char*, sPROJECT*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
using ExpUpdateFieldFromTagDb = BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*);
using ExpIsCompatibleTag = BOOL (*)(char*, WORD, uPLCSETUP*, uPLCADR*);
using ExpInitFieldControls = void (*)(HWND, _tagDEFIELD*, WORD);
using ExpInitFieldControls1 = void (*)(HWND, _tagDEFIELD*, WORD, char*, char*);
using ExpIsValidAddressAndDataFormat = BOOL (*)(_tagDEFIELD*, uPLCADR*, WORD);
using ExpSetPanelInternalMemorySize = void (*)(DWORD);
using ExpSetPLCModel = void (*)(int, uPLCSETUP*);
using ExpSetProjectData = void (*)(int, LONG);
using ExpCanCloseDialog = BOOL (*)(_tagDEFIELD*);
using ExpSetFieldVarPageNum = void (*)(uPLCADR*, int, int);
using ExpSetFieldVarBitIndex = void (*)(uPLCADR*, int, int);
using ExpIsTimeSchdulerFieldUsed = BOOL (*)(uPLCADR*, int);
using InitForth = BOOL (*)(const char*);
using ExpSetSymbolChecksum = void (*)(uPLCSETUP*, DWORD, SHORT);
using ExpGetSymbolChecksum = void (*)(uPLCSETUP*, DWORD*, SHORT*);
using ExpValidateField = void (*)(uPLCSETUP*, tagFIELDREC*);
using ExpIsFieldSaveReqd = BOOL (*)();
using ExpResetFieldSaveReqdFlag = void (*)();
using ExpIsTagReimportSupported = BOOL (*)();
using ExpDownloadAllTags = BOOL (*)();
using ExpSetMPIFeatureSet = void (*)(sMPIFEATURESET);
using ExpParseCustomTagFile1 = void* (*)(char*, uPLCSETUP*, void*, LONG, LONG*, sP32TAG*, LONG);
using ExpIsPLCParamDataDriver = BOOL (*)();
using ExpSetPLCParamData = void (*)(uPLCSETUP*, DWORD, char*);
using GetQuenBinaryResource = LONG (*)(char**, sSPROTINFO*);
using GetQuenBinaryResourceSize = DWORD (*)(sSPROTINFO*);
using FreeQuenBinaryResource = BOOL (*)();
using ExpDoSpecialInit = BOOL (*)();
using ExpValidatePLCAddress = BOOL (*)(uPLCADR*, uPLCSETUP*, sPROJECT*, BYTE);
using ExpGetPLCNodeStringAsIP = void (*)(uPLCSETUP*, char*);
using ExpGetDriverCapability = BOOL (*)(DWORD*);
using ExpIsGenericTagImportSupported = BOOL (*)(DWORD*);
using ExpAfterPrjLoadAndUpload = bool (*)(sPROJECT*, WORD);
using ExpBeforePrjSaveAndDownload = bool (*)(sPROJECT*, WORD);
using ExpParseCustomTagFileExt = void* (*)(char*, uPLCSETUP*, void*, LONG, LONG*, BYTE);
using ExpGetTagImportColumnOrderAndFormat = BOOL (*)(char*, int*, int*);
using ExpGetCustomTagFileFilters = void (*)(char*, UINT);
using ProxyToDll = int (*)(int);
using ExpOnSignedUnsigned = void (*)(tagFIELDREC*, int);
using ExpOnFixedPointChanged = void (*)(tagFIELDREC*, int);
using ExpOnPrecChanged = void (*)(tagFIELDREC*, WORD);
using ExpUseTagforAllFormats = BOOL (*)();
using ExpUseCustomTagValidation = BOOL (*)();
using ExpFixNumericbase = BOOL (*)(uPLCSETUP*, tagFIELDREC*);
using ExpFixExtraAddrElem2 = BOOL (*)(uPLCSETUP*, tagFIELDREC*);
using ExpSetModelUpdateAreas = BOOL (*)(uPLCADR*, sTARGSETUP*, uPLCSETUP*, WORD);
using ExpParseTagsFromAdditionalFile = void* (*)(sADDFILE*, uPLCSETUP*, void*, LONG*);
using ExpGetTagnameFromGA = BOOL (*)(sADDFILE*, uPLCADR*, char*, int, uPLCSETUP*);
using ExpMakeGACompatiable = BOOL (*)(sADDFILE*, uPLCADR*, uPLCSETUP*);
using ExpGetSizeofP32Tag = WORD (*)();
using ExpResetNativeDataFormat = void (*)(_tagDEFIELD*);
using ExecPlcSetupDlg = BOOL (*)(HWND, void*);
}  // namespace exports

}  // namespace mec
