// The installed controller plug-ins. The list is kept per program in the
// current user's registry ("Software\<application key>PLC Drivers", one
// subkey per plug-in file) so that a program finds a plug-in by its project
// code without loading every file, and it is rebuilt by scanning the plug-in
// folder when the registry holds none (or a damaged one), or on request.
// The list owns its descriptions.
#pragma once

#include "mec_export.h"
#include "afx/CList.h"
#include "afx/CString.h"
#include "mec/CPlcInfo.h"

class MEC_EXPORT CPlcInfoList : public CList<CPlcInfo*, CPlcInfo*> {
public:
    // The text is not used; callers pass their company key.
    explicit CPlcInfoList(const char* companyKey = nullptr);
    ~CPlcInfoList() override;
    CPlcInfoList(const CPlcInfoList&) = delete;
    CPlcInfoList& operator=(const CPlcInfoList&) = delete;

    // The registry key of the running application, ending with a backslash
    // ("Quen\" unless the program sets its own); lists made afterwards use it.
    static void SetApplicationRegistryKey(const CString& key);
    static CString GetApplicationRegistryKey();

    // From the registry unless fromDisk is set or the registry has no valid
    // list; a disk scan rewrites the registry. FALSE when nothing was found.
    BOOL Load(BOOL fromDisk);
    // Replaces the registry list with this one; TRUE when an entry was written.
    BOOL SaveToRegistry();
    CPlcInfo* FindVersion(unsigned char projectCode) const;
    // Compares file names ignoring case.
    CPlcInfo* FindDLL(const CString& name) const;
    // Removes the plug-in's registry entry and the description (and, with
    // fromDisk, the plug-in file in the plug-in folder). TRUE when all of it
    // was done.
    BOOL DeleteItem(CPlcInfo* info, BOOL fromDisk);
    void DeleteAll();
    // The folder for the next disk scan: a folder path ending with a
    // separator, or any file inside the folder. Empty: the program folder.
    void SetDLLPath(const CString& folder) { pluginFolder_ = folder; }
    void InsertClientInfo(BOOL insert) { hideNetworkClient_ = insert ? 0 : 1; }
    const CString& GetRegistryKey() const { return registryKey_; }

protected:
    BOOL LoadFromRegistry();
    BOOL LoadFromDisk();
    BOOL IsRegInfoValid() const;
    BOOL DeleteRegistryItem(const CString& dllName);
    BOOL DeleteDiskItem(const CString& dllName);
    // The older, machine-wide layout under HKEY_CLASSES_ROOT.
    BOOL SaveToRegistry16();
    BOOL IsRegInfoValid16() const;

    CString registryKey_;
    CString pluginFolder_;
    BYTE hideNetworkClient_ = 1;

private:
    CString scanFolder() const;
    void removeFirstNetworkClient();
};
