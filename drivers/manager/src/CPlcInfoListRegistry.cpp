// The installed-driver list in the registry: the per-user list that every
// program reads first, and the older machine-wide layout.
#include <cstdlib>
#include <string>

#include "PlcRegistryValues.h"
#include "PluginFileName.h"
#include "mec/CPlcInfoList.h"
#include "win32/path.h"
#include "win32/registry.h"

namespace {

constexpr const char* kMachineWideKey = "QuenPavimo\\PLCDrivers";
constexpr unsigned char kNetworkClientCode = 2;

// Closes a key when it goes out of scope.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

std::string number(int value) { return std::to_string(value); }

// A number as the list stores it: empty reads as 0 (a missing value);
// anything else must be a whole number from 0 to 255.
bool readCode(const std::string& text, int& code) {
    code = 0;
    if (text.empty()) return true;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 0 || value > 255) return false;
    code = static_cast<int>(value);
    return true;
}

// A plug-in folder inside the program folder is stored relative to it (the
// program folder itself as ""), so that another program folder sharing the
// user's registry loads its own plug-ins, not these.
std::string storedFolder(const CString& folder) { return win32::pathInFolder(win32::programFolder(), folder.str()); }

std::string folderFromStore(const std::string& stored) { return win32::joinPath(win32::programFolder(), stored); }

bool readFlag(HKEY key, const char* valueName) { return std::atoi(mec::readRegistryString(key, valueName).c_str()) != 0; }

bool writeDescription(HKEY key, const CPlcInfo& info) {
    CString version;
    info.GetVersionStr(&version);
    bool written = mec::writeRegistryString(key, "Driver_Name", info.GetName().str());
    written = mec::writeRegistryString(key, "Firmware_Ver", version.str()) && written;
    written = mec::writeRegistryString(key, "Project_Code", number(info.GetProjectCode())) && written;
    written = mec::writeRegistryString(key, "DLL_Ver", info.GetDLLVersion().str()) && written;
    written = mec::writeRegistryString(key, "FullPath", storedFolder(info.GetFullPath())) && written;
    written = mec::writeRegistryString(key, "Compatibility", const_cast<CPlcInfo&>(info).GetCompatibility().str()) &&
              written;
    written = mec::writeRegistryString(key, "DProto", number(info.IsDProto())) && written;
    written = mec::writeRegistryString(key, "TagSupport", number(info.IsTagSupported())) && written;
    written = mec::writeRegistryString(key, "OldTagSupport", number(info.IsOldTagSupported())) && written;
    return mec::writeRegistryString(key, "SpecialImport", number(info.IsSplTagImportSupported())) && written;
}

}  // namespace

BOOL CPlcInfoList::IsRegInfoValid() const {
    RegistryKey key;
    return RegOpenKeyEx(HKEY_CURRENT_USER, registryKey_, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

// Reads every subkey. A subkey that does not open is skipped; one that is
// damaged (a name that is no plug-in file name, a project code that is no
// number) makes the whole list unusable, so the caller rebuilds it from disk.
BOOL CPlcInfoList::LoadFromRegistry() {
    DeleteAll();
    RegistryKey root;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, registryKey_, 0, KEY_READ, root.out()) != ERROR_SUCCESS) return FALSE;
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH] = {};
        DWORD nameLength = sizeof name;
        const LONG status = RegEnumKeyEx(root.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        RegistryKey item;
        if (RegOpenKeyEx(root.get(), name, 0, KEY_READ, item.out()) != ERROR_SUCCESS) continue;
        int code = 0;
        if (!mec::isPluginFileName(name) || !readCode(mec::readRegistryString(item.get(), "Project_Code"), code)) {
            DeleteAll();
            return FALSE;
        }
        if (hideNetworkClient_ && code == kNetworkClientCode) continue;
        auto* info = new CPlcInfo;
        info->SetDLLName(CString(name));
        info->SetProjectCode(static_cast<BYTE>(code));
        info->SetName(CString(mec::readRegistryString(item.get(), "Driver_Name").c_str()));
        info->SetVersion(mec::readRegistryString(item.get(), "Firmware_Ver").c_str(), static_cast<unsigned char>(code));
        info->SetDLLVersion(CString(mec::readRegistryString(item.get(), "DLL_Ver").c_str()));
        info->SetFullPath(CString(folderFromStore(mec::readRegistryString(item.get(), "FullPath")).c_str()));
        info->SetCompatibility(CString(mec::readRegistryString(item.get(), "Compatibility").c_str()));
        info->SetDProto(readFlag(item.get(), "DProto"));
        info->SetTagSupported(readFlag(item.get(), "TagSupport"));
        info->SetOldTagSupported(readFlag(item.get(), "OldTagSupport"));
        info->SetSplTagImportSupported(readFlag(item.get(), "SpecialImport"));
        AddTail(info);
    }
    return GetCount() > 0;
}

// The list is rebuilt from the plug-in folder whenever the registry holds
// none, so a user store that is damaged as a whole (its file does not parse)
// is set aside and started again here; otherwise every later start would
// scan and load every plug-in once more.
BOOL CPlcInfoList::SaveToRegistry() {
    if (RegDeleteTree(HKEY_CURRENT_USER, registryKey_) == ERROR_BADDB &&
        win32::registrySetAsideDamagedStore(HKEY_CURRENT_USER) != ERROR_SUCCESS) {
        return FALSE;
    }
    RegistryKey root;
    if (RegCreateKey(HKEY_CURRENT_USER, registryKey_, root.out()) != ERROR_SUCCESS) return FALSE;
    BOOL written = FALSE;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        const CPlcInfo* info = GetNext(position);
        RegistryKey item;
        if (RegCreateKey(root.get(), info->GetDLLName(), item.out()) != ERROR_SUCCESS) continue;
        if (writeDescription(item.get(), *info)) written = TRUE;
    }
    RegFlushKey(root.get());
    return written;
}

BOOL CPlcInfoList::DeleteRegistryItem(const CString& dllName) {
    if (dllName.IsEmpty()) return FALSE;
    const CString subKey = registryKey_ + "\\" + dllName;
    return RegDeleteTree(HKEY_CURRENT_USER, subKey) == ERROR_SUCCESS;
}

BOOL CPlcInfoList::IsRegInfoValid16() const {
    RegistryKey key;
    return RegOpenKeyEx(HKEY_CLASSES_ROOT, kMachineWideKey, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

BOOL CPlcInfoList::SaveToRegistry16() {
    RegDeleteTree(HKEY_CLASSES_ROOT, kMachineWideKey);
    RegistryKey root;
    if (RegCreateKey(HKEY_CLASSES_ROOT, kMachineWideKey, root.out()) != ERROR_SUCCESS) return FALSE;
    BOOL written = FALSE;
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        CPlcInfo* info = GetNext(position);
        RegistryKey item;
        if (RegCreateKey(root.get(), info->GetDLLName(), item.out()) != ERROR_SUCCESS) continue;
        CString version;
        info->GetVersionStr(&version);
        bool ok = mec::writeRegistryString(item.get(), nullptr, info->GetName().str());
        ok = mec::writeRegistryDefault(item.get(), "Firmware_Ver", version.str()) && ok;
        ok = mec::writeRegistryDefault(item.get(), "Project_Code", number(info->GetProjectCode())) && ok;
        ok = mec::writeRegistryDefault(item.get(), "DLL_Ver", info->GetDLLVersion().str()) && ok;
        ok = mec::writeRegistryDefault(item.get(), "FullPath", storedFolder(info->GetFullPath())) && ok;
        ok = mec::writeRegistryDefault(item.get(), "Compatibility", info->GetCompatibility().str()) && ok;
        ok = mec::writeRegistryDefault(item.get(), "DProto", number(info->IsDProto())) && ok;
        ok = mec::writeRegistryDefault(item.get(), "TagSupport", number(info->IsTagSupported())) && ok;
        if (ok) written = TRUE;
    }
    RegFlushKey(root.get());
    return written;
}
