#include "mec/CPlcInfoList.h"

#include <string>

#include "win32/path.h"
#include "pavabout/CompanyKey.h"

namespace {

constexpr unsigned char kNetworkClientCode = 2;

CString& applicationRegistryKey() {
    static CString key(pavabout::kShippedCompanyKey);
    return key;
}

}  // namespace

void CPlcInfoList::SetApplicationRegistryKey(const CString& key) { applicationRegistryKey() = key; }

CString CPlcInfoList::GetApplicationRegistryKey() { return applicationRegistryKey(); }

CPlcInfoList::CPlcInfoList(const char* /*companyKey*/)
    : CList(10), registryKey_("Software\\" + applicationRegistryKey() + "PLC Drivers") {}

CPlcInfoList::~CPlcInfoList() { DeleteAll(); }

void CPlcInfoList::DeleteAll() {
    for (POSITION position = GetHeadPosition(); position != nullptr;) delete GetNext(position);
    RemoveAll();
}

BOOL CPlcInfoList::Load(BOOL fromDisk) {
    BOOL loaded = FALSE;
    if (!fromDisk && IsRegInfoValid() && LoadFromRegistry()) {
        loaded = TRUE;
    } else if (LoadFromDisk()) {
        SaveToRegistry();
        loaded = TRUE;
    }
    if (hideNetworkClient_) removeFirstNetworkClient();
    return loaded;
}

void CPlcInfoList::removeFirstNetworkClient() {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        const POSITION current = position;
        CPlcInfo* info = GetNext(position);
        if (info->GetProjectCode() == kNetworkClientCode) {
            RemoveAt(current);
            delete info;
            return;
        }
    }
}

CPlcInfo* CPlcInfoList::FindVersion(unsigned char projectCode) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CPlcInfo* info = GetNext(position);
        if (info->GetProjectCode() == projectCode) return info;
    }
    return nullptr;
}

CPlcInfo* CPlcInfoList::FindDLL(const CString& name) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CPlcInfo* info = GetNext(position);
        if (info->GetDLLName().CompareNoCase(name) == 0) return info;
    }
    return nullptr;
}

BOOL CPlcInfoList::DeleteItem(CPlcInfo* info, BOOL fromDisk) {
    if (info == nullptr) return FALSE;
    // The pointer may be one of ours and is deleted below: keep the name.
    const CString dllName = info->GetDLLName();
    BOOL result = DeleteRegistryItem(dllName);
    if (fromDisk) result = DeleteDiskItem(dllName) && result;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        const POSITION current = position;
        CPlcInfo* candidate = GetNext(position);
        if (candidate->GetDLLName() == dllName) {
            RemoveAt(current);
            delete candidate;
            break;
        }
    }
    return result;
}
