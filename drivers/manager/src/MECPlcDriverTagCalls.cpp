// Entry calls of tag import, tag files, special drivers and the capability
// word. Several of these look their export up without testing the module
// first; with no current module the lookup fails all the same.
#include <cstring>

#include "PlcExportLookup.h"

namespace ex = mec::exports;

BOOL MECPlcDriver::ExpParseCustomTagFileExt(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count,
                                            unsigned char flag) {
    auto proc = lookup<ex::ExpParseCustomTagFileExt>("ExpParseCustomTagFileExt");
    if (!proc || tags == nullptr) return FALSE;
    *tags = proc(file, setup, *tags, a, count, flag);
    return TRUE;
}

BOOL MECPlcDriver::ExpParseCustomTagFile(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count) {
    return ExpParseCustomTagFileExt(file, setup, tags, a, count, 0);
}

BOOL MECPlcDriver::ExpParseCustomTagFile1(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count,
                                          sP32TAG* tag, LONG b) {
    auto proc = lookup<ex::ExpParseCustomTagFile1>("ExpParseCustomTagFile1");
    if (!proc) return ExpParseCustomTagFileExt(file, setup, tags, a, count, 0);
    if (tags == nullptr) return FALSE;
    *tags = proc(file, setup, *tags, a, count, tag, b);
    return TRUE;
}

BOOL MECPlcDriver::ExpGetTagImportColumnOrderAndFormat(char* text, int* a, int* b) {
    auto proc = lookup<ex::ExpGetTagImportColumnOrderAndFormat>("ExpGetTagImportColumnOrderAndFormat");
    return proc ? proc(text, a, b) : FALSE;
}

BOOL MECPlcDriver::IsGenericTagImportSupported() {
    auto proc = lookup<ex::ExpIsGenericTagImportSupported>("ExpIsGenericTagImportSupported");
    if (!proc) return TRUE;
    DWORD block[mec::kCapabilityWords] = {};
    return proc(block);
}

BOOL MECPlcDriver::ExpGetCustomTagFileFilters(char* text, unsigned int size) {
    auto proc = lookup<ex::ExpGetCustomTagFileFilters>("ExpGetCustomTagFileFilters");
    if (!proc) return FALSE;
    proc(text, size);
    return TRUE;
}

int MECPlcDriver::ProxyToDll(int request) {
    auto proc = lookup<ex::ProxyToDll>("ProxyToDll");
    return proc ? proc(request) : 0;
}

void MECPlcDriver::OnSignedUnsigned(tagFIELDREC* field, int a) {
    if (auto proc = lookup<ex::ExpOnSignedUnsigned>("ExpOnSignedUnsigned")) proc(field, a);
}

void MECPlcDriver::OnFixedPointChanged(tagFIELDREC* field, int a) {
    if (auto proc = lookup<ex::ExpOnFixedPointChanged>("ExpOnFixedPointChanged")) proc(field, a);
}

void MECPlcDriver::OnPrecChanged(tagFIELDREC* field, unsigned short a) {
    if (auto proc = lookup<ex::ExpOnPrecChanged>("ExpOnPrecChanged")) proc(field, a);
}

BOOL MECPlcDriver::SetQEMCheckSum(uPLCSETUP* setup, DWORD sum, SHORT a) {
    if (!IsQEMQMOVEDriver()) return FALSE;
    auto proc = lookup<ex::ExpSetSymbolChecksum>("ExpSetSymbolChecksum");
    if (!proc) return FALSE;
    proc(setup, sum, a);
    return TRUE;
}

BOOL MECPlcDriver::GetQEMCheckSum(uPLCSETUP* setup, DWORD* sum, SHORT* a) {
    if (!IsQEMQMOVEDriver()) return FALSE;
    auto proc = lookup<ex::ExpGetSymbolChecksum>("ExpGetSymbolChecksum");
    if (!proc) return FALSE;
    proc(setup, sum, a);
    return TRUE;
}

BOOL MECPlcDriver::UseTagforAllFormats() {
    auto proc = lookup<ex::ExpUseTagforAllFormats>("ExpUseTagforAllFormats");
    return proc ? proc() : FALSE;
}

BOOL MECPlcDriver::ParseTagsFromAdditionalFile(sADDFILE* file, uPLCSETUP* setup, void** tags, LONG* count) {
    if (module_ == nullptr || !IsCodeSysDriver() || tags == nullptr) return FALSE;
    auto proc = lookup<ex::ExpParseTagsFromAdditionalFile>("ExpParseTagsFromAdditionalFile");
    if (!proc) return FALSE;
    *tags = proc(file, setup, *tags, count);
    return TRUE;
}

BOOL MECPlcDriver::GetTagnameFromGA(sADDFILE* file, uPLCADR* adr, char* text, int size, uPLCSETUP* setup) {
    if (module_ == nullptr || !IsCodeSysDriver()) return FALSE;
    auto proc = lookup<ex::ExpGetTagnameFromGA>("ExpGetTagnameFromGA");
    return proc ? proc(file, adr, text, size, setup) : FALSE;
}

BOOL MECPlcDriver::UpdateGAforCodesys(sADDFILE* file, uPLCADR* adr, uPLCSETUP* setup) {
    if (module_ == nullptr || !IsCodeSysDriver()) return FALSE;
    auto proc = lookup<ex::ExpMakeGACompatiable>("ExpMakeGACompatiable");
    return proc ? proc(file, adr, setup) : FALSE;
}

BOOL MECPlcDriver::UseCustomTagValdiation() {
    auto proc = lookup<ex::ExpUseCustomTagValidation>("ExpUseCustomTagValidation");
    return proc ? proc() : FALSE;
}

BOOL MECPlcDriver::ResetNativeDataFormat(_tagDEFIELD* defield) {
    auto proc = lookup<ex::ExpResetNativeDataFormat>("ExpResetNativeDataFormat");
    if (!proc) return FALSE;
    proc(defield);
    return TRUE;
}

BOOL MECPlcDriver::DownloadAllTags() {
    auto proc = lookup<ex::ExpDownloadAllTags>("ExpDownloadAllTags");
    return proc ? proc() : FALSE;
}

BOOL MECPlcDriver::SetMPIFeatureSet(sMPIFEATURESET set) {
    auto proc = lookup<ex::ExpSetMPIFeatureSet>("ExpSetMPIFeatureSet");
    if (!proc) return FALSE;
    proc(set);
    return TRUE;
}

// The first word of a fresh capability block; `exported` tells whether the
// plug-in had anything to say.
DWORD MECPlcDriver::capabilityWord(bool& exported) {
    auto proc = lookup<ex::ExpGetDriverCapability>("ExpGetDriverCapability");
    exported = proc != nullptr;
    if (!proc) return 0;
    DWORD block[mec::kCapabilityWords] = {};
    proc(block);
    return block[0];
}

BOOL MECPlcDriver::capabilityBit(DWORD bit, bool whenSet, BOOL fallback) {
    bool exported = false;
    const DWORD word = capabilityWord(exported);
    if (!exported) return fallback;
    return ((word & bit) != 0) == whenSet ? TRUE : FALSE;
}

BOOL MECPlcDriver::IsOldTagSupported() { return capabilityBit(mec::kCapOldTagImport, true, FALSE); }
BOOL MECPlcDriver::IsTagSupported() { return capabilityBit(mec::kCapNoTags, false, TRUE); }
BOOL MECPlcDriver::IsSplTagImportSupported() { return capabilityBit(mec::kCapSpecialTagImport, true, FALSE); }
BOOL MECPlcDriver::Is64LEDUsed() { return capabilityBit(mec::kCap64Leds, true, FALSE); }
BOOL MECPlcDriver::IsTagArray() { return capabilityBit(mec::kCapTagArrays, true, FALSE); }
BOOL MECPlcDriver::IsContinuousRDASupported() { return capabilityBit(mec::kCapNoContinuousRda, false, TRUE); }
