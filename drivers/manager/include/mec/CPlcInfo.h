// The description of one installed controller plug-in: its project code,
// versions, names, where it lies and what it supports.
#pragma once

#include "mec_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class MEC_EXPORT CPlcInfo {
public:
    CPlcInfo() = default;

    // Fills the description from a loaded plug-in module; returns 1.
    BOOL CreateIndirect(HINSTANCE module);
    // The version from a "major.minor" text, as the registry keeps it.
    void SetVersion(const char* text, unsigned char projectCode);
    void GetVersionStr(CString* text) const;
    CString& GetCompatibility() { return compatibility_; }
    // Short and long protocol names of a project code (empty when unknown);
    // the long name is left alone for codes past the table.
    static void GetDriverDetails(CString& shortName, CString& longName, unsigned short projectCode);

    BYTE GetProjectCode() const { return projectCode_; }
    void SetProjectCode(BYTE code) { projectCode_ = code; }
    WORD GetVersionWord() const { return versionWord_; }
    int GetFirmwareMajor() const { return firmwareMajor_; }
    int GetFirmwareMinor() const { return firmwareMinor_; }
    const CString& GetDLLName() const { return dllName_; }
    void SetDLLName(const CString& name) { dllName_ = name; }
    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    const CString& GetDLLVersion() const { return dllVersion_; }
    void SetDLLVersion(const CString& version) { dllVersion_ = version; }
    const CString& GetFullPath() const { return fullPath_; }
    void SetFullPath(const CString& path) { fullPath_ = path; }
    void SetCompatibility(const CString& compatibility) { compatibility_ = compatibility; }
    BYTE IsDProto() const { return doubleProtocol_; }
    void SetDProto(BYTE value) { doubleProtocol_ = value ? 1 : 0; }
    BYTE IsTagSupported() const { return tagSupport_; }
    void SetTagSupported(BYTE value) { tagSupport_ = value ? 1 : 0; }
    BYTE IsOldTagSupported() const { return oldTagSupport_; }
    void SetOldTagSupported(BYTE value) { oldTagSupport_ = value ? 1 : 0; }
    BYTE IsSplTagImportSupported() const { return specialImport_; }
    void SetSplTagImportSupported(BYTE value) { specialImport_ = value ? 1 : 0; }

protected:
    // Reads the version entry; 1 when it has one or two dots and is well
    // formed, else 0 (then code and version word are 0).
    static BOOL GetVersionInfo(HINSTANCE module, unsigned short* versionWord, unsigned char* projectCode);

private:
    void readFirmwareVersion(HINSTANCE module, BYTE versionByte);

    BYTE projectCode_ = 0;
    WORD versionWord_ = 0;
    int firmwareMajor_ = 0;
    int firmwareMinor_ = 0;
    CString dllName_;
    CString name_;
    CString dllVersion_;
    CString fullPath_;
    CString compatibility_;
    BYTE doubleProtocol_ = 0;
    BYTE tagSupport_ = 1;
    BYTE oldTagSupport_ = 0;
    BYTE specialImport_ = 0;
};
