// The installed controller plug-ins: their registry list, loading on first
// use, and the address and value texts that only a plug-in can write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rpproject_export.h"
#include "afx/CString.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

class CProject;
class CCtrlDriverPage;
class CPropertySheet;

// One folder search of the plug-in scan: the file just found and the search.
struct PLCFindRecord {
    CString fileName;
    HANDLE search = nullptr;
    bool modulesOnly = false;  // a "*.DLL" pattern: plug-in modules of either suffix
};

class CPLCParam {
public:
    virtual ~CPLCParam() = default;

    using WriteAddressProc = BOOL (*)(char*, sPROJECT*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
    using MaxMinProc = char* (*)(void*, DWORD, char*, uPLCADR*);
    using DataFormProc = DWORD (*)(uPLCADR*, int, int, int, BYTE*);
    using AddressProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);
    using OpenEndProc = void (*)();

    CString fileName;
    CString dllVersion;
    CString firmwareVersion;
    CString fullPath;
    CString plcName;
    BYTE reportLoadFailure = 1;
    int protocol = -1;
    WriteAddressProc writeAddress = nullptr;
    MaxMinProc maxMinToString = nullptr;
    DataFormProc dataForm = nullptr;
    AddressProc address = nullptr;
    OpenEndProc openEnd = nullptr;
    HMODULE module = nullptr;
};

class RPPROJECT_EXPORT CPLCData {
public:
    CPLCData();
    virtual ~CPLCData();
    CPLCData(const CPLCData&) = delete;
    CPLCData& operator=(const CPLCData&) = delete;

    // The plug-in list; "Unknown" for an index outside it.
    int GetCount() const { return static_cast<int>(plugins_.size()); }
    CString GetFullPath(int index) const;
    CString GetDLLVersion(int index) const;
    CString GetFirmwareVersion(int index) const;
    CString GetDLLName(int index) const;
    CString GetPLCName(int index) const;
    bool IsLoaded(int index) const;
    HMODULE GetHInstance(int index);
    int GetIndexOfPLCType(int protocol) const;

    // Appends one entry per registry subkey; -1 when the key cannot be opened.
    int EnumDLLs();
    // Rewrites the registry list from the plug-ins found in the folder.
    void FindAllLibraries(const CString& folder);
    void SetPLCDriversDirRegKey(const CString& key) { registryKey_ = key; }
    CString GetPLCDriversDirRegKey() const { return registryKey_; }
    BOOL FillListFromReg() { return TRUE; }

    // File search of the scan: false when a file was found (its name in the
    // record), true when there is none or the search cannot start.
    static bool FindFirst(const CString& pattern, PLCFindRecord& record);
    static bool FindNext(PLCFindRecord& record);
    static void FindProcessClose(PLCFindRecord& record);

    // The page "Available Controller Drivers" in the host's sheet: the scan
    // lists each plug-in on it while it exists.
    void OnProperties(CPropertySheet* sheet, const CString& folder);
    void OnPropertiesClean();
    void GetSelectedDirectory(CString& folder) const;

    CString GetPLCAddress(int protocol, sPROJECT* project, uPLCSETUP* setup, uPLCADR address, bool withNode,
                          int option1, int option2, bool rawHexOnFailure, CProject* owner, int systemVariable);
    // "%d.%02d" of a plug-in's version word (high byte the protocol code).
    static CString FirmwareVersionText(WORD version);
    static CString GetRawHex(const uPLCADR& address, int count);
    CString GetMirNETNode(sPROJECT* project, const uPLCADR& address) const;
    CString GetValue2StringFromPLC(int protocol, sPROJECT* project, const void* page, tagFIELDREC* field,
                                   DWORD value, CProject* owner);
    CString ConvertDataFormProject2PLC(int protocol, sPROJECT* project, tagFIELDREC* field, uPLCADR* address,
                                       BYTE isSigned, BYTE bit, BYTE length, BYTE* pair, CProject* owner);
    CString ConvertAddressProject2PLC(int protocol, sPROJECT* project, tagFIELDREC* field, BYTE* panel,
                                      uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, BYTE length,
                                      CProject* owner);

    // The internal controller's protocol and setup as the image names them.
    static int RealIntPLCType(sPROJECT* project);
    static const uPLCSETUP* RealIntPLCSetup(sPROJECT* project, const uPLCSETUP* setup);

private:
    bool LoadPLCLibrary(int index, sPROJECT* project);
    bool LoadSysVarLibrary();
    // The plug-in of the protocol, loaded; null when there is none or it does not load.
    CPLCParam* loadedPlugin(int protocol, sPROJECT* project);
    // Registers one plug-in file of the scan under the list key.
    void registerPlugin(HKEY key, const std::string& path, const std::string& fileName, WORD (*decodeVersion)(HINSTANCE));
    int fieldProtocol(int protocol, sPROJECT* project, const tagFIELDREC* field) const;

    using LogicalTagProc = BOOL (*)(char*, uPLCSETUP*, uPLCADR*);

    BYTE pageShown_ = 0;
    std::vector<std::unique_ptr<CPLCParam>> plugins_;
    CString registryKey_;
    LogicalTagProc systemVariableText_ = nullptr;
    HMODULE systemVariableModule_ = nullptr;
    CCtrlDriverPage* page_ = nullptr;
};

// The file name of the plug-in of a protocol ("P32MPLC101.DLL" for 119);
// empty when the table has none.
RPPROJECT_EXPORT CString PLCDllNameOfProtocol(int protocol);
