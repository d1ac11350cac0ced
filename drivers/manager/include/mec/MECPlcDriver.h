// The driver wrapper: the one handle through which the programs talk to a
// controller plug-in. It finds, loads and caches plug-in modules, keeps one
// of them current, carries a controller setup between steps, and calls the
// current plug-in's exports by name, with a fixed default result whenever
// there is no current module or the plug-in lacks the export (older plug-ins
// export fewer names, and the defaults read as "feature absent").
//
// Loaded modules stay loaded until FreeDrivers; the destructor does not
// release them. A copy shares the cached handles without adding references,
// so only one of a wrapper and its copy calls FreeDrivers.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "mec_export.h"
#include "afx/CString.h"
#include "mec/PlcInterface.h"
#include "win32/types.h"

class CPlcInfo;

class MEC_EXPORT MECPlcDriver {
public:
    MECPlcDriver();
    // The module becomes current without being cached: never released here.
    explicit MECPlcDriver(HINSTANCE module);
    MECPlcDriver(const MECPlcDriver& other);
    MECPlcDriver& operator=(const MECPlcDriver& other);
    virtual ~MECPlcDriver();

    // --- current module and loading ---------------------------------------
    BOOL IsValid() const { return module_ != nullptr; }
    HINSTANCE GetHandle() const { return module_; }
    BOOL SetDriver(HINSTANCE module);
    // A bare file name is found in the program folder; a path loads that
    // file. Returns 1 also when the load failed (then IsValid is 0); 0 only
    // for an empty path.
    BOOL LoadDriver(const CString& path);
    BOOL LoadDriver(CPlcInfo* info);
    // The installed driver with this project code; 0 when none is installed.
    BOOL LoadDriver(unsigned short projectCode);
    BOOL LoadDriverByDllCode(unsigned short dllNumber);
    BOOL LoadSysVarDriver();
    BOOL LoadInternalDriver();
    // 89: the internal controller driver; 175: the internal CoDeSys driver.
    BOOL LoadInternalDriver(unsigned proxyTarget);
    BOOL LoadInternalMemoryBufferDriver();
    BOOL LoadForthDriver();
    void FreeDrivers();

    // --- setup block ---------------------------------------------------------
    BOOL SetPlcSetup(const uPLCSETUP* setup);
    BOOL GetPlcSetup(uPLCSETUP* setup) const;
    uPLCSETUP* GetPlcSetupPtr();

    // --- what the current driver is -----------------------------------------
    BOOL SupportsPropPages() const;
    bool IsDprotoAddFileSupported() const;
    BOOL IsDProtoSupported();
    bool GetDriverName(CString& name);
    bool GetDLLName(CString& name) const;
    BOOL IsTerminalEmulator() const;
    bool IsRDAPermitted();
    BOOL IsSimaticS5OldDriver() const { return GetPlcType() == 1; }
    BOOL IsQEMQMOVEDriver() const { return GetPlcType() == 78; }
    BOOL IsSaisABusDriver() const { return GetPlcType() == 101; }
    BOOL IsForthDriver() const { return GetPlcType() == 126; }
    BOOL IsCodeSysDriver() const { return GetPlcType() == 193; }
    BOOL IsInternalDriver() const { return GetPlcType() == 214 || GetPlcType() == 107; }
    // The current driver's project code; 0 without a driver.
    BYTE GetPlcType() const;

    // --- entry calls ---------------------------------------------------------
    BOOL InitPlcDefaults(sTARGSETUP* target, uPLCSETUP* setup, uPLCSETUP* setup2, tagFIELDREC* field,
                         unsigned short request);
    BOOL InitTagSetupDefaults(sTARGSETUP* target, uPLCSETUP* setup, uPLCSETUP* setup2, tagFIELDREC* field);
    BOOL AttachPLCFieldDialog(_tagDEFIELD* defield, mec::PageCreationProc createPage, mec::FieldDialogProc callback,
                              DWORD value);
    void ConvertString2MaxMin(sDISPFORMAT* disp, DWORD* value, char* text, uPLCADR* adr, eCONSTRACTION action);
    void ConvertMaxMin2String(sDISPFORMAT* disp, DWORD value, char* text, uPLCADR* adr);
    void ConvertString2ScaleFac(eSCALETYPE type, sDISPFORMAT* disp, DWORD* value, char* text, uPLCADR* adr);
    void ConvertScaleFac2String(eSCALETYPE type, sDISPFORMAT* disp, DWORD value, char* text, uPLCADR* adr);
    BOOL IsFormatSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b, int c);
    BOOL IsReadWriteSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b);
    BOOL IsNumericBaseSupported(uPLCSETUP* setup, unsigned short a, unsigned short b, uPLCADR* adr, unsigned short c);
    BOOL IsSignedUnsignedSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b,
                                   unsigned short c);
    BOOL IsFixedPointSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b, unsigned short c);
    BOOL IsScalingSupported(uPLCSETUP* setup, unsigned short a, uPLCADR* adr, unsigned short b);
    void ValidateMaxMin(sDISPFORMAT* disp, DWORD* max, DWORD* min, uPLCADR* adr, int a, int b);
    void ResetDataFormat(uPLCADR* adr, uPLCSETUP* setup, sDISPFORMAT* disp, unsigned short a);
    BOOL GetModelName(sSETUPNETINFO* info, unsigned short a, char* text, int size);
    LONG GetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names);
    BOOL GetDataFormat(unsigned short& id, uPLCADR* adr);
    BOOL SetDataFormat(unsigned short id, uPLCADR* adr);
    BOOL IsCompatibleTag(char* tag, unsigned short a, uPLCSETUP* setup, uPLCADR* adr);
    BOOL SetLogicalTag(char* text, uPLCSETUP* setup, uPLCADR* adr);
    BOOL GetLogicalAddress(char* text, uPLCSETUP* setup, uPLCADR* adr);
    BOOL GetLogicalAddress(char* text, uPLCSETUP* setup, uPLCADR* adr, unsigned char a, int b, int c,
                           sPROJECT* project);
    BOOL InitFieldControls(HWND dialog, _tagDEFIELD* defield, unsigned short a);
    BOOL IsValidAddressAndDataFormat(_tagDEFIELD* defield, uPLCADR* adr, unsigned short a);
    BOOL GetPreferredDataFormat(unsigned short& id, uPLCSETUP* setup, uPLCADR* adr);
    BOOL SetPanelInternalMemorySize(DWORD size);
    BOOL SetPLCModel(int model, uPLCSETUP* setup);
    BOOL IsASCIIDataFormat(uPLCADR* adr);
    BOOL SetProjectData(int a, LONG b);
    BOOL CanCloseDialog(_tagDEFIELD* defield);
    BOOL InitForth(const CString& path);
    BOOL IsPLCParamDataDriver();
    DWORD GetQuenBinaryResourceSize(sSPROTINFO* header);
    LONG GetQuenBinaryResource(char** data, sSPROTINFO* header);
    BOOL FreeQuenBinaryResource();
    BOOL DoSpecialInit();
    BOOL ValidatePLCAddress(uPLCADR* adr, uPLCSETUP* setup, sPROJECT* project, unsigned char a);
    BOOL GetPLCNodeStringAsIP(uPLCSETUP* setup, CString& text);
    void SetFieldVarPageNum(uPLCADR* adr, int a, int b);
    void SetFieldVarBitIndex(uPLCADR* adr, int a, int b);
    BOOL IsTimeSchdulerFieldUsed(uPLCADR* adr, int a);
    bool AfterPrjLoadAndUpload(sPROJECT* project, unsigned short a);
    bool BeforePrjSaveAndDownload(sPROJECT* project, unsigned short a);
    BOOL ExpParseCustomTagFileExt(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count,
                                  unsigned char flag);
    BOOL ExpParseCustomTagFile(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count);
    BOOL ExpParseCustomTagFile1(char* file, uPLCSETUP* setup, void** tags, LONG a, LONG* count, sP32TAG* tag,
                                LONG b);
    BOOL ExpGetTagImportColumnOrderAndFormat(char* text, int* a, int* b);
    BOOL IsGenericTagImportSupported();
    BOOL ExpGetCustomTagFileFilters(char* text, unsigned int size);
    int ProxyToDll(int request);
    void OnSignedUnsigned(tagFIELDREC* field, int a);
    void OnFixedPointChanged(tagFIELDREC* field, int a);
    void OnPrecChanged(tagFIELDREC* field, unsigned short a);
    BOOL SetQEMCheckSum(uPLCSETUP* setup, DWORD sum, SHORT a);
    BOOL GetQEMCheckSum(uPLCSETUP* setup, DWORD* sum, SHORT* a);
    BOOL SetPLCParamData(uPLCSETUP* setup, DWORD a, char* data);
    BOOL UseTagforAllFormats();
    BOOL FixNumericbase(uPLCSETUP* setup, tagFIELDREC* field);
    BOOL FixExtraAddressElement2(uPLCSETUP* setup, tagFIELDREC* field);
    BOOL SetModelUpdateAreas(uPLCADR* adr, sTARGSETUP* target, uPLCSETUP* setup, unsigned short a);
    BOOL ParseTagsFromAdditionalFile(sADDFILE* file, uPLCSETUP* setup, void** tags, LONG* count);
    BOOL GetTagnameFromGA(sADDFILE* file, uPLCADR* adr, char* text, int size, uPLCSETUP* setup);
    BOOL UpdateGAforCodesys(sADDFILE* file, uPLCADR* adr, uPLCSETUP* setup);
    WORD GetSizeofP32Tag();
    void ValidateFieldOnPlcSetupChange(uPLCSETUP* setup, tagFIELDREC* field);
    BOOL IsFieldSaveReqd();
    void ResetFieldSaveReqdFlag();
    BOOL IsTagReimportSupported();
    BOOL UseCustomTagValdiation();
    BOOL ResetNativeDataFormat(_tagDEFIELD* defield);
    BOOL DownloadAllTags();
    BOOL SetMPIFeatureSet(sMPIFEATURESET set);

    // Capability bits of ExpGetDriverCapability.
    BOOL IsOldTagSupported();
    BOOL IsTagSupported();
    BOOL IsSplTagImportSupported();
    BOOL Is64LEDUsed();
    BOOL IsTagArray();
    BOOL IsContinuousRDASupported();

    // --- members that do more than forward ---------------------------------
    BOOL GetDataFormatIdFromString(unsigned short& id, const CString& name);
    BOOL GetDataFormatStringFromId(unsigned short id, CString& name);
    BOOL IsBitDataFormat(uPLCADR* adr);
    BOOL SetTagAndDataFormat(const CString& tag, unsigned short id, uPLCSETUP* setup, uPLCADR* adr);
    BOOL SetTagAndDataFormat(const CString& tag, const CString& format, uPLCSETUP* setup, uPLCADR* adr);
    BOOL UpdateFieldFromTagDb(const CString& tag, unsigned short id, uPLCSETUP* setup, uPLCADR* adr);
    BOOL UpdateFieldFromTagDb(const CString& tag, const CString& format, uPLCSETUP* setup, uPLCADR* adr);
    BOOL InitTagFieldControls(HWND dialog, _tagDEFIELD* defield, unsigned short a, const CString& first,
                              const CString& second);
    // The id of the model with that name; 1 for an unlisted name, 0 when the
    // plug-in lists no models.
    short GetModelNumber(uPLCSETUP* setup, const CString& name);
    DWORD ValidateScaleFac(eSCALETYPE type, sDISPFORMAT* disp, DWORD value, uPLCADR* adr);
    // Runs the plug-in's controller setup dialog on copies of the records;
    // the caller's records change only when the dialog ends with OK. The
    // target copy is the first 427 bytes of the target setup; the field
    // record (111 bytes) may be null.
    BOOL DoPlc(HWND parent, int targetFlag, sTARGSETUP* target, uPLCSETUP* setup, tagFIELDREC* field,
               int projectValue, int flag);

private:
    template <typename Proc>
    Proc lookup(const char* exportName) const;
    DWORD capabilityWord(bool& exported);
    BOOL capabilityBit(DWORD bit, bool whenSet, BOOL fallback);
    BOOL loadByFixedName(const char* fileName);
    unsigned short formatIdFor(const CString& format, uPLCSETUP* setup, uPLCADR* adr);

    HINSTANCE module_ = nullptr;
    std::map<unsigned short, CString> formatNames_;
    std::map<std::string, HINSTANCE> modules_;
    std::unique_ptr<std::array<BYTE, mec::kPlcSetupSize>> setup_;
};
