// The forwarding members: each looks its export up at every call and falls
// back to the fixed default of the plug-in interface when there is no
// current module or the plug-in lacks the export.
#include <cstring>

#include "PlcExportLookup.h"

namespace ex = mec::exports;

namespace {

constexpr int kNodeIpTextSize = 50;

}  // namespace

BOOL MECPlcDriver::InitPlcDefaults(sTARGSETUP* target, uPLCSETUP* setup, uPLCSETUP* setup2, tagFIELDREC* field,
                                   unsigned short request) {
    auto proc = lookup<ex::InitPlcDefaults>("InitPlcDefaults");
    return proc ? proc(target, setup, setup2, field, request) : FALSE;
}

BOOL MECPlcDriver::InitTagSetupDefaults(sTARGSETUP* target, uPLCSETUP* setup, uPLCSETUP* setup2,
                                        tagFIELDREC* field) {
    auto proc = lookup<ex::ExpInitTagSetupDefaults>("ExpInitTagSetupDefaults");
    return proc ? proc(target, setup, setup2, field) : FALSE;
}

BOOL MECPlcDriver::AttachPLCFieldDialog(_tagDEFIELD* defield, mec::PageCreationProc createPage,
                                        mec::FieldDialogProc callback, DWORD value) {
    auto proc = lookup<ex::AttachPLCFieldDialog>("AttachPLCFieldDialog");
    if (!proc) return FALSE;
    proc(defield, createPage, callback, value);
    return TRUE;
}

void MECPlcDriver::ConvertString2MaxMin(sDISPFORMAT* disp, DWORD* value, char* text, uPLCADR* adr,
                                        eCONSTRACTION action) {
    if (auto proc = lookup<ex::ExpConvertString2MaxMin>("ExpConvertString2MaxMin")) proc(disp, value, text, adr, action);
}

void MECPlcDriver::ConvertMaxMin2String(sDISPFORMAT* disp, DWORD value, char* text, uPLCADR* adr) {
    if (auto proc = lookup<ex::ExpConvertMaxMin2String>("ExpConvertMaxMin2String")) proc(disp, value, text, adr);
}

void MECPlcDriver::ConvertString2ScaleFac(eSCALETYPE type, sDISPFORMAT* disp, DWORD* value, char* text,
                                          uPLCADR* adr) {
    if (auto proc = lookup<ex::ExpConvertString2ScaleFac>("ExpConvertString2ScaleFac"))
        proc(type, disp, value, text, adr);
}

void MECPlcDriver::ConvertScaleFac2String(eSCALETYPE type, sDISPFORMAT* disp, DWORD value, char* text,
                                          uPLCADR* adr) {
    if (auto proc = lookup<ex::ExpConvertScaleFac2String>("ExpConvertScaleFac2String"))
        proc(type, disp, value, text, adr);
}

BOOL MECPlcDriver::IsFormatSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b, int c) {
    auto proc = lookup<ex::ExpIsFormatSupported>("ExpIsFormatSupported");
    return proc ? proc(setup, a, adr, b, c) : FALSE;
}

BOOL MECPlcDriver::IsReadWriteSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b) {
    auto proc = lookup<ex::ExpIsReadWriteSupported>("ExpIsReadWriteSupported");
    return proc ? proc(setup, a, adr, b) : FALSE;
}

BOOL MECPlcDriver::IsNumericBaseSupported(uPLCSETUP* setup, unsigned short a, unsigned short b, uPLCADR* adr,
                                          unsigned short c) {
    auto proc = lookup<ex::ExpIsNumericBaseSupported>("ExpIsNumericBaseSupported");
    return proc ? proc(setup, a, b, adr, c) : FALSE;
}

BOOL MECPlcDriver::IsSignedUnsignedSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b,
                                             unsigned short c) {
    auto proc = lookup<ex::ExpIsSignedUnsignedSupported>("ExpIsSignedUnsignedSupported");
    return proc ? proc(setup, a, adr, b, c) : FALSE;
}

BOOL MECPlcDriver::IsFixedPointSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b,
                                         unsigned short c) {
    auto proc = lookup<ex::ExpIsFixedPointSupported>("ExpIsFixedPointSupported");
    return proc ? proc(setup, a, adr, b, c) : FALSE;
}

BOOL MECPlcDriver::IsScalingSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b) {
    auto proc = lookup<ex::ExpIsScalingSupported>("ExpIsScalingSupported");
    return proc ? proc(setup, a, adr, b) : FALSE;
}

void MECPlcDriver::ValidateMaxMin(sDISPFORMAT* disp, DWORD* max, DWORD* min, uPLCADR* adr, int a, int b) {
    if (auto proc = lookup<ex::ExpValidateMaxMin>("ExpValidateMaxMin")) proc(disp, max, min, adr, a, b);
}

void MECPlcDriver::ResetDataFormat(uPLCADR* adr, uPLCSETUP* setup, sDISPFORMAT* disp, unsigned short a) {
    if (auto proc = lookup<ex::ExpResetDataFormat>("ExpResetDataFormat")) proc(nullptr, adr, setup, disp, a);
}

BOOL MECPlcDriver::GetModelName(sSETUPNETINFO* info, unsigned short a, char* text, int size) {
    auto proc = lookup<ex::ExpGetModelName>("ExpGetModelName");
    return proc ? proc(info, a, text, size) : FALSE;
}

LONG MECPlcDriver::GetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names) {
    auto proc = lookup<ex::ExpGetModelIDandNameArrays>("ExpGetModelIDandNameArrays");
    return proc ? proc(setup, ids, names) : 0;
}

BOOL MECPlcDriver::GetDataFormat(unsigned short& id, uPLCADR* adr) {
    auto proc = lookup<ex::ExpGetDataFormat>("ExpGetDataFormat");
    if (!proc) return FALSE;
    id = proc(adr);
    return TRUE;
}

BOOL MECPlcDriver::SetDataFormat(unsigned short id, uPLCADR* adr) {
    auto proc = lookup<ex::ExpSetDataFormat>("ExpSetDataFormat");
    if (!proc) return FALSE;
    proc(adr, id);
    return TRUE;
}

BOOL MECPlcDriver::IsCompatibleTag(char* tag, unsigned short a, uPLCSETUP* setup, uPLCADR* adr) {
    auto proc = lookup<ex::ExpIsCompatibleTag>("ExpIsCompatibleTag");
    return proc ? proc(tag, a, setup, adr) : FALSE;
}

BOOL MECPlcDriver::SetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* adr) {
    auto proc = lookup<ex::ExpSetLogicalTag>("ExpSetLogicalTag");
    return proc ? proc(text, setup, adr) : FALSE;
}

BOOL MECPlcDriver::GetLogicalAddress(char* text, uPLCSETUP* setup, uPLCADR* adr) {
    if (module_ == nullptr || IsTerminalEmulator()) return FALSE;
    auto proc = lookup<ex::ExpGetLogicalTag>("ExpGetLogicalTag");
    if (!proc) return FALSE;
    proc(text, setup, adr);
    return TRUE;
}

BOOL MECPlcDriver::GetLogicalAddress(char* text, uPLCSETUP* setup, uPLCADR* adr, unsigned char a, int b, int c,
                                     sPROJECT* project) {
    if (module_ == nullptr || IsTerminalEmulator()) return FALSE;
    auto proc = lookup<ex::ExpWriteLogicalAddressString>("ExpWriteLogicalAddressString");
    if (!proc) return FALSE;
    proc(text, project, setup, adr, a, b, c);
    return TRUE;
}

BOOL MECPlcDriver::InitFieldControls(HWND dialog, _tagDEFIELD* defield, unsigned short a) {
    auto proc = lookup<ex::ExpInitFieldControls>("ExpInitFieldControls");
    if (!proc) return FALSE;
    proc(dialog, defield, a);
    return TRUE;
}

BOOL MECPlcDriver::IsValidAddressAndDataFormat(_tagDEFIELD* defield, uPLCADR* adr, unsigned short a) {
    auto proc = lookup<ex::ExpIsValidAddressAndDataFormat>("ExpIsValidAddressAndDataFormat");
    return proc ? proc(defield, adr, a) : FALSE;
}

BOOL MECPlcDriver::GetPreferredDataFormat(unsigned short& id, uPLCSETUP* setup, uPLCADR* adr) {
    auto proc = lookup<ex::ExpGetPreferredDataFormat>("ExpGetPreferredDataFormat");
    if (!proc) return FALSE;
    id = proc(setup, adr);
    return TRUE;
}

BOOL MECPlcDriver::SetPanelInternalMemorySize(DWORD size) {
    auto proc = lookup<ex::ExpSetPanelInternalMemorySize>("ExpSetPanelInternalMemorySize");
    if (!proc) return FALSE;
    proc(size);
    return TRUE;
}

BOOL MECPlcDriver::SetPLCModel(int model, uPLCSETUP* setup) {
    auto proc = lookup<ex::ExpSetPLCModel>("ExpSetPLCModel");
    if (!proc) return FALSE;
    proc(model, setup);
    return TRUE;
}

BOOL MECPlcDriver::IsASCIIDataFormat(uPLCADR* adr) {
    auto proc = lookup<ex::ExpIsASCIIDataFormat>("ExpIsASCIIDataFormat");
    return proc ? proc(adr) : FALSE;
}

BOOL MECPlcDriver::SetProjectData(int a, LONG b) {
    auto proc = lookup<ex::ExpSetProjectData>("ExpSetProjectData");
    if (!proc) return FALSE;
    proc(a, b);
    return TRUE;
}

BOOL MECPlcDriver::CanCloseDialog(_tagDEFIELD* defield) {
    auto proc = lookup<ex::ExpCanCloseDialog>("ExpCanCloseDialog");
    return proc ? proc(defield) : TRUE;
}

BOOL MECPlcDriver::InitForth(const CString& path) {
    auto proc = lookup<ex::InitForth>("InitForth");
    return proc ? proc(path.IsEmpty() ? nullptr : path.GetString()) : FALSE;
}

BOOL MECPlcDriver::IsPLCParamDataDriver() {
    auto proc = lookup<ex::ExpIsPLCParamDataDriver>("ExpIsPLCParamDataDriver");
    return proc ? proc() : FALSE;
}

DWORD MECPlcDriver::GetQuenBinaryResourceSize(sSPROTINFO* header) {
    auto proc = lookup<ex::GetQuenBinaryResourceSize>("GetQuenBinaryResourceSize");
    return proc ? proc(header) : 0;
}

LONG MECPlcDriver::GetQuenBinaryResource(char** data, sSPROTINFO* header) {
    auto proc = lookup<ex::GetQuenBinaryResource>("GetQuenBinaryResource");
    return proc ? proc(data, header) : 0;
}

BOOL MECPlcDriver::FreeQuenBinaryResource() {
    auto proc = lookup<ex::FreeQuenBinaryResource>("FreeQuenBinaryResource");
    return proc ? proc() : FALSE;
}

BOOL MECPlcDriver::DoSpecialInit() {
    auto proc = lookup<ex::ExpDoSpecialInit>("ExpDoSpecialInit");
    return proc ? proc() : FALSE;
}

BOOL MECPlcDriver::ValidatePLCAddress(uPLCADR* adr, uPLCSETUP* setup, sPROJECT* project, unsigned char a) {
    auto proc = lookup<ex::ExpValidatePLCAddress>("ExpValidatePLCAddress");
    return proc ? proc(adr, setup, project, a) : FALSE;
}

BOOL MECPlcDriver::GetPLCNodeStringAsIP(uPLCSETUP* setup, CString& text) {
    auto proc = lookup<ex::ExpGetPLCNodeStringAsIP>("ExpGetPLCNodeStringAsIP");
    if (!proc) return FALSE;
    char buffer[kNodeIpTextSize + 1] = {};
    proc(setup, buffer);
    buffer[kNodeIpTextSize] = '\0';
    text = buffer;
    return TRUE;
}

void MECPlcDriver::SetFieldVarPageNum(uPLCADR* adr, int a, int b) {
    if (auto proc = lookup<ex::ExpSetFieldVarPageNum>("ExpSetFieldVarPageNum")) proc(adr, a, b);
}

void MECPlcDriver::SetFieldVarBitIndex(uPLCADR* adr, int a, int b) {
    if (auto proc = lookup<ex::ExpSetFieldVarBitIndex>("ExpSetFieldVarBitIndex")) proc(adr, a, b);
}

BOOL MECPlcDriver::IsTimeSchdulerFieldUsed(uPLCADR* adr, int a) {
    auto proc = lookup<ex::ExpIsTimeSchdulerFieldUsed>("ExpIsTimeSchdulerFieldUsed");
    return proc ? proc(adr, a) : FALSE;
}

bool MECPlcDriver::AfterPrjLoadAndUpload(sPROJECT* project, unsigned short a) {
    auto proc = lookup<ex::ExpAfterPrjLoadAndUpload>("ExpAfterPrjLoadAndUpload");
    return proc ? proc(project, a) : false;
}

bool MECPlcDriver::BeforePrjSaveAndDownload(sPROJECT* project, unsigned short a) {
    auto proc = lookup<ex::ExpBeforePrjSaveAndDownload>("ExpBeforePrjSaveAndDownload");
    return proc ? proc(project, a) : false;
}

BOOL MECPlcDriver::SetPLCParamData(uPLCSETUP* setup, DWORD a, char* data) {
    if (!IsPLCParamDataDriver()) return FALSE;
    auto proc = lookup<ex::ExpSetPLCParamData>("ExpSetPLCParamData");
    if (!proc) return FALSE;
    proc(setup, a, data);
    return TRUE;
}

BOOL MECPlcDriver::FixNumericbase(uPLCSETUP* setup, tagFIELDREC* field) {
    auto proc = lookup<ex::ExpFixNumericbase>("ExpFixNumericbase");
    return proc ? proc(setup, field) : FALSE;
}

BOOL MECPlcDriver::FixExtraAddressElement2(uPLCSETUP* setup, tagFIELDREC* field) {
    auto proc = lookup<ex::ExpFixExtraAddrElem2>("ExpFixExtraAddrElem2");
    return proc ? proc(setup, field) : FALSE;
}

BOOL MECPlcDriver::SetModelUpdateAreas(uPLCADR* adr, sTARGSETUP* target, uPLCSETUP* setup, unsigned short a) {
    auto proc = lookup<ex::ExpSetModelUpdateAreas>("ExpSetModelUpdateAreas");
    return proc ? proc(adr, target, setup, a) : FALSE;
}

WORD MECPlcDriver::GetSizeofP32Tag() {
    auto proc = lookup<ex::ExpGetSizeofP32Tag>("ExpGetSizeofP32Tag");
    return proc ? proc() : 0;
}

void MECPlcDriver::ValidateFieldOnPlcSetupChange(uPLCSETUP* setup, tagFIELDREC* field) {
    if (auto proc = lookup<ex::ExpValidateField>("ExpValidateField")) proc(setup, field);
}

BOOL MECPlcDriver::IsFieldSaveReqd() {
    auto proc = lookup<ex::ExpIsFieldSaveReqd>("ExpIsFieldSaveReqd");
    return proc ? proc() : FALSE;
}

void MECPlcDriver::ResetFieldSaveReqdFlag() {
    if (auto proc = lookup<ex::ExpResetFieldSaveReqdFlag>("ExpResetFieldSaveReqdFlag")) proc();
}

BOOL MECPlcDriver::IsTagReimportSupported() {
    auto proc = lookup<ex::ExpIsTagReimportSupported>("ExpIsTagReimportSupported");
    return proc ? proc() : FALSE;
}
