// The installed-driver list from the plug-in folder: every plug-in file that
// loads is described; the others are left out.
#include <algorithm>
#include <string>
#include <vector>

#include "PluginFileName.h"
#include "mec/CPlcInfoList.h"
#include "win32/file.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

// Plug-in files as they lie on disk here (the Windows name "P32MPLC*.DLL").
constexpr const char* kPluginPattern = "P32MPLC*.so";

std::vector<std::string> pluginFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATA found{};
    const HANDLE search = FindFirstFile(win32::joinPath(folder, kPluginPattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
    } while (FindNextFile(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

CString CPlcInfoList::scanFolder() const {
    if (pluginFolder_.IsEmpty()) return CString(win32::programFolder().c_str());
    return CString(win32::folderOf(pluginFolder_.str()).c_str());
}

BOOL CPlcInfoList::LoadFromDisk() {
    DeleteAll();
    const std::string folder = scanFolder().str();
    for (const std::string& name : pluginFilesIn(folder)) {
        const std::string path = win32::joinPath(folder, name);
        HMODULE module = LoadLibrary(path.c_str());
        if (module == nullptr) continue;
        auto* info = new CPlcInfo;
        info->CreateIndirect(module);
        FreeLibrary(module);
        AddTail(info);
    }
    return GetCount() > 0;
}

// Only a plain plug-in file name is joined to the plug-in folder, so a
// stored name can never reach a file elsewhere.
BOOL CPlcInfoList::DeleteDiskItem(const CString& dllName) {
    if (!mec::isPluginFileName(dllName.str())) return FALSE;
    const std::string file = win32::locateModuleFile(win32::joinPath(scanFolder().str(), dllName.str()));
    return !file.empty() && DeleteFile(file.c_str());
}
