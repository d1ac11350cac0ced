#include "win32/module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "module_file.h"
#include "module_registry.h"
#include "win32/exports.h"
#include "win32/path.h"

namespace {

using namespace win32::detail;

// A dlopen handle of a loaded module for a lookup, without loading anything;
// closed by the caller. Null when the module is no longer loaded.
void* openLoadedModule(const ModuleInfo& info) {
    void* handle = info.isProgram ? dlopen(nullptr, RTLD_LAZY) : dlopen(info.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (handle && (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map != info.map)) {
        dlclose(handle);
        return nullptr;
    }
    return handle;
}

// dlsym also searches the libraries a module depends on; Windows only looks
// in the module itself, so a symbol found elsewhere counts as missing.
void* ownSymbol(void* handle, const link_map* map, const char* name) {
    void* symbol = dlsym(handle, name);
    return symbol && linkMapOfAddress(symbol) == map ? symbol : nullptr;
}

const char* symbolOfOrdinal(void* handle, const link_map* map, WORD ordinal) {
    const auto* table = static_cast<const Win32OrdinalEntry*>(ownSymbol(handle, map, WIN32_ORDINAL_TABLE_SYMBOL));
    for (const Win32OrdinalEntry* entry = table; entry && entry->symbol; ++entry)
        if (entry->ordinal == ordinal) return entry->symbol;
    return nullptr;
}

struct LoadedObject {
    std::string path;
    bool isProgram;
};

std::vector<LoadedObject> loadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            auto& list = *static_cast<std::vector<LoadedObject>*>(out);
            const bool program = list.empty() && (!info->dlpi_name || !*info->dlpi_name);
            if (program || (info->dlpi_name && *info->dlpi_name))
                list.push_back({program ? std::string() : std::string(info->dlpi_name), program});
            return 0;
        },
        &objects);
    return objects;
}

// "x.dll" and "x" name the file "x.so"; "x.exe" and "x" name the program "x";
// compared without regard to case.
bool fileNameMatches(const std::string& loadedFile, std::string_view wanted) {
    const std::string loaded = win32::fileNameOf(loadedFile);
    std::string name = win32::fileNameOf(wanted);
    if (win32::equalsIgnoringCase(loaded, name)) return true;
    const std::string extension = win32::extensionOf(name);
    if (win32::equalsIgnoringCase(extension, ".exe"))
        return win32::equalsIgnoringCase(loaded, name.substr(0, name.size() - extension.size()));
    if (extension.empty()) name += ".dll";
    if (win32::equalsIgnoringCase(win32::extensionOf(name), ".dll")) name.replace(name.size() - 4, 4, ".so");
    return win32::equalsIgnoringCase(loaded, name);
}

HMODULE handleOfLoadedFile(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    link_map* map = nullptr;
    HMODULE module = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? handleOfLinkMap(map) : nullptr;
    dlclose(handle);
    return module;
}

HMODULE findLoadedModule(std::string_view name) {
    const auto program = moduleInfo(nullptr);
    if (!win32::isBareFileName(name)) {
        const std::string path = win32::locateModuleFile(name);
        if (path.empty()) return nullptr;
        std::error_code error;
        if (program && std::filesystem::equivalent(path, program->path, error)) return handleOfLinkMap(programLinkMap());
        return handleOfLoadedFile(path);
    }
    for (const LoadedObject& object : loadedObjects()) {
        const std::string& path = object.isProgram && program ? program->path : object.path;
        if (!fileNameMatches(path, name)) continue;
        if (object.isProgram) return handleOfLinkMap(programLinkMap());
        if (HMODULE module = handleOfLoadedFile(path)) return module;
    }
    return nullptr;
}

// What GetModuleHandle and GetProcAddress found, kept while the modules stay
// loaded: plug-ins and codecs ask for the same utility exports for every
// record, and each search walks the dynamic linker's lists. A module's
// exports are forgotten at its first load and its last release (a module
// loaded again may keep its handle, not its addresses); names are forgotten
// at every load and release, as either can change which file a name finds.
class Lookups {
public:
    static Lookups& instance() {
        static auto* lookups = new Lookups;  // asked while the process exits
        return *lookups;
    }

    std::optional<HMODULE> module(std::string_view name) {
        std::lock_guard lock(mutex_);
        const auto found = modules_.find(name);
        if (found == modules_.end()) return std::nullopt;
        return found->second;
    }
    void keepModule(std::string_view name, HMODULE module) {
        std::lock_guard lock(mutex_);
        modules_.emplace(std::string(name), module);
    }

    // The answer for the export (by name, or "#n" for ordinal n); nullopt
    // when not asked yet.
    std::optional<FARPROC> proc(HMODULE module, const std::string& name) {
        std::lock_guard lock(mutex_);
        const auto exports = procs_.find(module);
        if (exports == procs_.end()) return std::nullopt;
        const auto found = exports->second.find(name);
        if (found == exports->second.end()) return std::nullopt;
        return found->second;
    }
    void keepProc(HMODULE module, std::string name, FARPROC proc) {
        std::lock_guard lock(mutex_);
        procs_[module].emplace(std::move(name), proc);
    }

    void forgetNames() {
        std::lock_guard lock(mutex_);
        modules_.clear();
    }
    void forgetExports(HMODULE module) {
        std::lock_guard lock(mutex_);
        procs_.erase(module);
    }

private:
    std::mutex mutex_;
    std::map<std::string, HMODULE, std::less<>> modules_;
    std::unordered_map<HMODULE, std::unordered_map<std::string, FARPROC>> procs_;
};

std::string exportKey(LPCSTR procName) {
    return IS_INTRESOURCE(procName) ? "#" + std::to_string(LOWORD(procName)) : std::string(procName);
}

// Runs the module's own DllMain, when it has one, for its first load.
bool startModule(void* handle, const link_map* map, HMODULE module) {
    auto* start = reinterpret_cast<DLLMAINPROC>(ownSymbol(handle, map, "DllMain"));
    return !start || start(module, DLL_PROCESS_ATTACH, nullptr) != FALSE;
}

}  // namespace

extern "C" HMODULE LoadLibrary(LPCSTR fileName) {
    const std::string path = fileName ? win32::locateModuleFile(fileName) : std::string();
    if (path.empty()) {
        SetLastError(fileName ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!isLoadableModuleFile(path)) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    void* already = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (already) dlclose(already);
    // A full path, so the dynamic linker never searches for the file itself.
    // What fails now is a library that the module needs.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(handle);
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    const HMODULE module = addLoadReference(map, handle);
    Lookups::instance().forgetNames();
    if (!already) Lookups::instance().forgetExports(module);
    if (!already && !startModule(handle, map, module)) {
        FreeLibrary(module);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return module;
}

extern "C" BOOL FreeLibrary(HMODULE module) {
    if (!module || !isKnownModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A module we hold no reference to (the program, a library linked at
    // start-up) stays loaded, as Windows keeps those too.
    auto released = releaseLoadReference(module);
    if (!released) return TRUE;
    dlclose(released->dlHandle);
    Lookups::instance().forgetNames();
    if (released->last) Lookups::instance().forgetExports(module);
    if (released->last) forgetModuleIfUnloaded(module);
    return TRUE;
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    std::string key = procName ? exportKey(procName) : std::string();
    if (procName) {
        if (auto kept = Lookups::instance().proc(module, key)) {
            if (!*kept) SetLastError(ERROR_PROC_NOT_FOUND);
            return *kept;
        }
    }
    auto info = moduleInfo(module);
    if (!info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* handle = procName ? openLoadedModule(*info) : nullptr;
    if (!handle) {
        SetLastError(procName ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const char* name = IS_INTRESOURCE(procName) ? symbolOfOrdinal(handle, info->map, LOWORD(procName)) : procName;
    void* symbol = name ? ownSymbol(handle, info->map, name) : nullptr;
    dlclose(handle);
    Lookups::instance().keepProc(module, std::move(key), reinterpret_cast<FARPROC>(symbol));
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (!moduleName) return handleOfLinkMap(programLinkMap());
    // Only bare names are kept: a path may be relative to the current folder.
    const bool bare = win32::isBareFileName(moduleName);
    if (bare)
        if (auto kept = Lookups::instance().module(moduleName)) return *kept;
    HMODULE module = findLoadedModule(moduleName);
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (bare) Lookups::instance().keepModule(moduleName, module);
    return module;
}

extern "C" DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
    auto info = moduleInfo(module);
    if (!info) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& path = info->path;
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

namespace win32 {

HMODULE moduleOfAddress(const void* address) { return detail::handleOfLinkMap(detail::linkMapOfAddress(address)); }

}  // namespace win32
