// A controller plug-in for the driver manager's tests: it exports the names
// of the plug-in interface with simple fixed answers, so a test can see that
// each wrapper member reaches its export and passes its values on. A few
// exports named "Test..." let the tests look at what the plug-in received.
//
// Address records: bytes 0-1 hold the data-format id, bytes 2-3 a number.
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "mec/PlcInterface.h"
#include "mec/PlcSetupDlgRecord.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace ex = mec::exports;

// Each export is checked against the signature the wrapper calls it with.
#define CHECKED(name) static_assert(std::is_same_v<decltype(&name), ex::name>, #name)

namespace {

constexpr WORD kFormatBit = 1;
constexpr WORD kFormatWord = 2;
constexpr WORD kFormatAscii = 3;
constexpr const char* kFormatNames[] = {"", "BIT", "WORD", "ASCII"};
constexpr char kModelNames[] = "Alpha\0Beta";
constexpr int kModelIds[] = {10, 20};
constexpr DWORD kCapabilities = mec::kCapOldTagImport | mec::kCapSpecialTagImport | mec::kCap64Leds |
                                mec::kCapNoGenericTagImport | mec::kCapNoContinuousRda;
constexpr DWORD kCancelProjectValue = 0xCA9CE1;
constexpr std::size_t kProtocolHeaderOffset = 0x100;

int specialInits = 0;
int formatIdLookups = 0;
int resourceLocks = 0;
PlcSetupDlgRecord lastSetupRecord{};
WORD lastDataFormatSet = 0;
DWORD lastMpiWords[2] = {};

WORD readWord(const void* record, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
    return value;
}

void writeWord(void* record, std::size_t offset, WORD value) {
    std::memcpy(static_cast<BYTE*>(record) + offset, &value, sizeof value);
}

void copyText(char* buffer, int size, const char* text) {
    if (buffer == nullptr || size <= 0) return;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
}

HMODULE self() { return win32::moduleOfAddress(reinterpret_cast<const void*>(&copyText)); }

}  // namespace

extern "C" {

// --- test probes ---------------------------------------------------------
int TestFormatIdLookups() { return formatIdLookups; }
int TestResourceLocks() { return resourceLocks; }
void TestLastSetupRecord(PlcSetupDlgRecord* out) { *out = lastSetupRecord; }
WORD TestLastDataFormatSet() { return lastDataFormatSet; }
void TestLastMpiWords(DWORD* out) { std::memcpy(out, lastMpiWords, sizeof lastMpiWords); }

// --- setup and defaults --------------------------------------------------
BOOL InitPlcDefaults(sTARGSETUP* target, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD request) {
    if (target != nullptr) writeWord(target, 0, request);
    return 1;
}
CHECKED(InitPlcDefaults);
BOOL ExpInitTagSetupDefaults(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*) { return 7; }
CHECKED(ExpInitTagSetupDefaults);
void AttachPLCFieldDialog(_tagDEFIELD*, mec::PageCreationProc, mec::FieldDialogProc, DWORD) {}
CHECKED(AttachPLCFieldDialog);

// OK unless the project value asks for Cancel. On OK the plug-in marks the
// copies it was given, so the test sees what travelled back.
BOOL ExecPlcSetupDlg(HWND, void* data) {
    auto* record = static_cast<PlcSetupDlgRecord*>(data);
    lastSetupRecord = *record;
    if (record->projectValue == kCancelProjectValue) return 0;
    record->target[0] = 0x55;
    record->field[0] = 0x66;
    record->plcSetup[1] = 7;
    return 1;
}
CHECKED(ExecPlcSetupDlg);

// --- limits and scaling ----------------------------------------------------
void ExpConvertString2MaxMin(sDISPFORMAT*, DWORD* value, char* text, uPLCADR*, eCONSTRACTION action) {
    if (action == 0) *value = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
    else copyText(text, 16, action == 1 ? "999" : "0");
}
CHECKED(ExpConvertString2MaxMin);
void ExpConvertMaxMin2String(sDISPFORMAT*, DWORD value, char* text, uPLCADR*) {
    std::snprintf(text, 16, "%u", value);
}
CHECKED(ExpConvertMaxMin2String);
// The normalised form of a scale factor is a multiple of 10.
void ExpConvertString2ScaleFac(eSCALETYPE, sDISPFORMAT*, DWORD* value, char* text, uPLCADR*) {
    *value = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
}
CHECKED(ExpConvertString2ScaleFac);
void ExpConvertScaleFac2String(eSCALETYPE, sDISPFORMAT*, DWORD value, char* text, uPLCADR*) {
    std::snprintf(text, 16, "%u", value / 10 * 10);
}
CHECKED(ExpConvertScaleFac2String);
void ExpValidateMaxMin(sDISPFORMAT*, DWORD* max, DWORD* min, uPLCADR*, int, int) {
    if (*min > *max) *min = *max;
}
CHECKED(ExpValidateMaxMin);

// --- capability tests ----------------------------------------------------
BOOL ExpIsFormatSupported(uPLCSETUP*, WORD a, uPLCADR*, WORD b, int c) { return a + b + c; }
CHECKED(ExpIsFormatSupported);
BOOL ExpIsReadWriteSupported(uPLCSETUP*, WORD a, uPLCADR*, WORD b) { return a * 10 + b; }
CHECKED(ExpIsReadWriteSupported);
BOOL ExpIsNumericBaseSupported(uPLCSETUP*, WORD a, WORD b, uPLCADR*, WORD c) { return a * 100 + b * 10 + c; }
CHECKED(ExpIsNumericBaseSupported);
BOOL ExpIsSignedUnsignedSupported(uPLCSETUP*, WORD a, uPLCADR*, WORD b, WORD c) { return a * 100 + b * 10 + c; }
CHECKED(ExpIsSignedUnsignedSupported);
BOOL ExpIsFixedPointSupported(uPLCSETUP*, WORD a, uPLCADR*, WORD b, WORD c) { return a * 100 + b * 10 + c; }
CHECKED(ExpIsFixedPointSupported);
BOOL ExpIsScalingSupported(uPLCSETUP*, WORD a, uPLCADR*, WORD b) { return a * 10 + b; }
CHECKED(ExpIsScalingSupported);

// --- data formats ----------------------------------------------------------
void ExpResetDataFormat(void*, uPLCADR* adr, uPLCSETUP*, sDISPFORMAT*, WORD) { writeWord(adr, 0, kFormatWord); }
CHECKED(ExpResetDataFormat);
WORD ExpGetDataFormat(uPLCADR* adr) { return readWord(adr, 0); }
CHECKED(ExpGetDataFormat);
void ExpSetDataFormat(uPLCADR* adr, WORD id) {
    lastDataFormatSet = id;
    writeWord(adr, 0, id);
}
CHECKED(ExpSetDataFormat);
WORD ExpGetDataFormatIdFromString(const char* name) {
    ++formatIdLookups;
    for (WORD id = 1; id < 4; ++id)
        if (strcasecmp(name, kFormatNames[id]) == 0) return id;
    return 0;
}
CHECKED(ExpGetDataFormatIdFromString);
void ExpGetDataFormatStringFromId(WORD id, char* text, int size) { copyText(text, size, id < 4 ? kFormatNames[id] : ""); }
CHECKED(ExpGetDataFormatStringFromId);
WORD ExpGetPreferredDataFormat(uPLCSETUP*, uPLCADR*) { return kFormatWord; }
CHECKED(ExpGetPreferredDataFormat);
BOOL ExpIsASCIIDataFormat(uPLCADR* adr) { return readWord(adr, 0) == kFormatAscii; }
CHECKED(ExpIsASCIIDataFormat);

// --- addresses and tags ------------------------------------------------------
// "D<n>" is an address; parsing one always selects the WORD format.
BOOL ExpSetLogicalTag(char* text, uPLCSETUP*, uPLCADR* adr) {
    unsigned number = 0;
    if (std::sscanf(text, "D%u", &number) != 1 || number > 0xFFFF) return 0;
    writeWord(adr, 0, kFormatWord);
    writeWord(adr, 2, static_cast<WORD>(number));
    return 1;
}
CHECKED(ExpSetLogicalTag);
void ExpGetLogicalTag(char* text, uPLCSETUP*, uPLCADR* adr) { std::snprintf(text, 16, "D%u", readWord(adr, 2)); }
CHECKED(ExpGetLogicalTag);
void ExpWriteLogicalAddressString(char* text, sPROJECT*, uPLCSETUP*, uPLCADR* adr, BYTE a, int b, int c) {
    std::snprintf(text, 32, "D%u/%u/%d/%d", readWord(adr, 2), a, b, c);
}
CHECKED(ExpWriteLogicalAddressString);
BOOL ExpUpdateFieldFromTagDb(char* tag, WORD id, uPLCSETUP* setup, uPLCADR* adr) {
    writeWord(adr, 0, id);
    return ExpSetLogicalTag(tag, setup, adr) ? 2 : 0;
}
CHECKED(ExpUpdateFieldFromTagDb);
BOOL ExpIsCompatibleTag(char*, WORD a, uPLCSETUP*, uPLCADR*) { return a == kFormatBit; }
CHECKED(ExpIsCompatibleTag);
BOOL ExpValidatePLCAddress(uPLCADR* adr, uPLCSETUP*, sPROJECT*, BYTE) { return readWord(adr, 2) != 0; }
CHECKED(ExpValidatePLCAddress);
void ExpGetPLCNodeStringAsIP(uPLCSETUP*, char* text) { copyText(text, 50, "10.0.0.7"); }
CHECKED(ExpGetPLCNodeStringAsIP);

// --- models ------------------------------------------------------------------
BOOL ExpGetModelName(sSETUPNETINFO*, WORD, char* text, int size) {
    copyText(text, size, "Alpha");
    return 1;
}
CHECKED(ExpGetModelName);
LONG ExpGetModelIDandNameArrays(uPLCSETUP*, int* ids, char* names) {
    if (ids == nullptr || names == nullptr) return static_cast<LONG>((sizeof kModelNames << 16) + 2);
    std::memcpy(ids, kModelIds, sizeof kModelIds);
    std::memcpy(names, kModelNames, sizeof kModelNames);
    return 2;
}
CHECKED(ExpGetModelIDandNameArrays);
void ExpSetPLCModel(int model, uPLCSETUP* setup) { writeWord(setup, 1, static_cast<WORD>(model)); }
CHECKED(ExpSetPLCModel);
BOOL ExpSetModelUpdateAreas(uPLCADR*, sTARGSETUP*, uPLCSETUP*, WORD a) { return a; }
CHECKED(ExpSetModelUpdateAreas);

// --- field dialog ------------------------------------------------------------
void ExpInitFieldControls(HWND, _tagDEFIELD*, WORD) {}
CHECKED(ExpInitFieldControls);
void ExpInitFieldControls1(HWND, _tagDEFIELD*, WORD, char*, char*) {}
CHECKED(ExpInitFieldControls1);
BOOL ExpIsValidAddressAndDataFormat(_tagDEFIELD*, uPLCADR*, WORD a) { return a; }
CHECKED(ExpIsValidAddressAndDataFormat);
BOOL ExpCanCloseDialog(_tagDEFIELD*) { return 0; }
CHECKED(ExpCanCloseDialog);
void ExpResetNativeDataFormat(_tagDEFIELD*) {}
CHECKED(ExpResetNativeDataFormat);
void ExpOnSignedUnsigned(tagFIELDREC*, int) {}
CHECKED(ExpOnSignedUnsigned);
void ExpOnFixedPointChanged(tagFIELDREC*, int) {}
CHECKED(ExpOnFixedPointChanged);
void ExpOnPrecChanged(tagFIELDREC*, WORD) {}
CHECKED(ExpOnPrecChanged);
BOOL ExpFixNumericbase(uPLCSETUP*, tagFIELDREC*) { return 1; }
CHECKED(ExpFixNumericbase);
BOOL ExpFixExtraAddrElem2(uPLCSETUP*, tagFIELDREC*) { return 1; }
CHECKED(ExpFixExtraAddrElem2);

// --- panel system variables and project hooks --------------------------------
void ExpSetPanelInternalMemorySize(DWORD) {}
CHECKED(ExpSetPanelInternalMemorySize);
void ExpSetProjectData(int, LONG) {}
CHECKED(ExpSetProjectData);
void ExpSetFieldVarPageNum(uPLCADR* adr, int a, int) { writeWord(adr, 2, static_cast<WORD>(a)); }
CHECKED(ExpSetFieldVarPageNum);
void ExpSetFieldVarBitIndex(uPLCADR* adr, int a, int) { writeWord(adr, 2, static_cast<WORD>(a)); }
CHECKED(ExpSetFieldVarBitIndex);
BOOL ExpIsTimeSchdulerFieldUsed(uPLCADR*, int a) { return a; }
CHECKED(ExpIsTimeSchdulerFieldUsed);
bool ExpAfterPrjLoadAndUpload(sPROJECT*, WORD) { return true; }
CHECKED(ExpAfterPrjLoadAndUpload);
bool ExpBeforePrjSaveAndDownload(sPROJECT*, WORD) { return true; }
CHECKED(ExpBeforePrjSaveAndDownload);
BOOL InitForth(const char* path) { return path == nullptr ? 2 : 3; }
CHECKED(InitForth);
BOOL ExpDoSpecialInit() { return ++specialInits; }
CHECKED(ExpDoSpecialInit);
int ProxyToDll(int request) { return request == 0 ? 1 : 89; }
CHECKED(ProxyToDll);
void ExpGetDriverName(char* text, int size) { copyText(text, size, "Proxied Driver"); }
CHECKED(ExpGetDriverName);

// --- tags ------------------------------------------------------------------
BOOL ExpGetDriverCapability(DWORD* block) {
    block[0] = kCapabilities;
    return 1;
}
CHECKED(ExpGetDriverCapability);
BOOL ExpIsGenericTagImportSupported(DWORD* block) {
    block[0] = kCapabilities;
    return (kCapabilities & mec::kCapNoGenericTagImport) == 0;
}
CHECKED(ExpIsGenericTagImportSupported);
// The tag array is returned as it came, with the flag as its count.
void* ExpParseCustomTagFileExt(char*, uPLCSETUP*, void* tags, LONG, LONG* count, BYTE flag) {
    *count = flag + 100;
    return tags;
}
CHECKED(ExpParseCustomTagFileExt);
void* ExpParseCustomTagFile(char* file, uPLCSETUP* setup, void* tags, LONG a, LONG* count) {
    return ExpParseCustomTagFileExt(file, setup, tags, a, count, 0);
}
BOOL ExpGetTagImportColumnOrderAndFormat(char*, int* a, int* b) {
    *a = 1;
    *b = 2;
    return 1;
}
CHECKED(ExpGetTagImportColumnOrderAndFormat);
void ExpGetCustomTagFileFilters(char* text, UINT size) { copyText(text, static_cast<int>(size), "Tags (*.csv)|*.csv||"); }
CHECKED(ExpGetCustomTagFileFilters);
BOOL ExpUseTagforAllFormats() { return 1; }
CHECKED(ExpUseTagforAllFormats);
BOOL ExpUseCustomTagValidation() { return 1; }
CHECKED(ExpUseCustomTagValidation);
WORD ExpGetSizeofP32Tag() { return 1437; }
CHECKED(ExpGetSizeofP32Tag);
void* ExpParseTagsFromAdditionalFile(sADDFILE*, uPLCSETUP*, void* tags, LONG* count) {
    *count = 1;
    return tags;
}
CHECKED(ExpParseTagsFromAdditionalFile);
BOOL ExpGetTagnameFromGA(sADDFILE*, uPLCADR*, char* text, int size, uPLCSETUP*) {
    copyText(text, size, "GA");
    return 1;
}
CHECKED(ExpGetTagnameFromGA);
BOOL ExpMakeGACompatiable(sADDFILE*, uPLCADR*, uPLCSETUP*) { return 1; }
CHECKED(ExpMakeGACompatiable);

// Exports that no shipped plug-in has; here so their forwarding is seen.
void ExpSetSymbolChecksum(uPLCSETUP*, DWORD, SHORT) {}
CHECKED(ExpSetSymbolChecksum);
void ExpGetSymbolChecksum(uPLCSETUP*, DWORD* sum, SHORT* a) {
    *sum = 1234;
    *a = 5;
}
CHECKED(ExpGetSymbolChecksum);
void ExpValidateField(uPLCSETUP*, tagFIELDREC*) {}
CHECKED(ExpValidateField);
BOOL ExpIsFieldSaveReqd() { return 1; }
CHECKED(ExpIsFieldSaveReqd);
void ExpResetFieldSaveReqdFlag() {}
CHECKED(ExpResetFieldSaveReqdFlag);
BOOL ExpIsTagReimportSupported() { return 1; }
CHECKED(ExpIsTagReimportSupported);
BOOL ExpDownloadAllTags() { return 1; }
CHECKED(ExpDownloadAllTags);
void ExpSetMPIFeatureSet(sMPIFEATURESET set) {
    lastMpiWords[0] = set.features;
    lastMpiWords[1] = set.reserved;
}
CHECKED(ExpSetMPIFeatureSet);
BOOL ExpIsPLCParamDataDriver() { return 0; }
CHECKED(ExpIsPLCParamDataDriver);
void ExpSetPLCParamData(uPLCSETUP*, DWORD, char*) {}
CHECKED(ExpSetPLCParamData);

// --- the panel-side driver resource --------------------------------------------
LONG GetQuenBinaryResource(char** data, sSPROTINFO* header) {
    HRSRC resource = FindResource(self(), "PROTOCOLBIN", "MPAPP");
    const DWORD size = resource != nullptr ? SizeofResource(self(), resource) : 0;
    if (size < kProtocolHeaderOffset + mec::kProtocolHeaderSize) return 0;
    auto* bytes = static_cast<char*>(LockResource(LoadResource(self(), resource)));
    if (bytes == nullptr) return 0;
    ++resourceLocks;
    *data = bytes;
    std::memcpy(header, bytes + kProtocolHeaderOffset, mec::kProtocolHeaderSize);
    return static_cast<BYTE>(bytes[0x10]) * 16384;
}
CHECKED(GetQuenBinaryResource);
DWORD GetQuenBinaryResourceSize(sSPROTINFO*) { return 2 * 16384; }
CHECKED(GetQuenBinaryResourceSize);
BOOL FreeQuenBinaryResource() {
    --resourceLocks;
    return 1;
}
CHECKED(FreeQuenBinaryResource);

}  // extern "C"
