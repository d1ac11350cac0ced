/*
 * Finds a program file by asking the registry first and then trying the given names in a folder,
 * in their order. The helpers answer an empty string for whatever goes wrong, and that is what
 * sends the search on to the next candidate.
 */
#include "sideprograms/SideProgramPath.h"

#include <algorithm>
#include <filesystem>

#include "win32/path.h"
#include "win32/registry.h"

namespace sideprograms {

namespace {

std::string registeredPath(const std::string& machineKey) {
    HKEY key = nullptr;
    // Read access only: users may not open the machine's keys for writing.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, machineKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char value[1024] = {};
    // One byte is held back for the terminator, because a registry string may be stored without
    // one. A value that does not fit makes the query fail and counts as not registered.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const bool read =
        RegQueryValueEx(key, "FullPath", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!read || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    value[std::min<DWORD>(size, sizeof value - 1)] = '\0';
    return value;
}

bool isFile(const std::string& path) {
    // With an error code the check answers false where it would otherwise throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string inFolder(const std::string& folder, const std::string& programName) {
    // Only a plain name: anything else could lead out of the program folder.
    if (programName.empty() || !win32::isBareFileName(programName)) return {};
    const std::string path = win32::resolvePath(win32::joinPath(folder, programName));
    return isFile(path) ? path : std::string();
}

}  // namespace

std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames,
                            const std::string& programFolder, MissingRegistered missing) {
    const std::string registered = registeredPath(machineKey);
    // Report returns the value without looking at the disk. PassOver checks the resolved path, yet
    // the value is returned as registered.
    if (!registered.empty() && (missing == MissingRegistered::Report || isFile(win32::resolvePath(registered))))
        return registered;
    for (const std::string& name : programNames)
        if (std::string path = inFolder(programFolder, name); !path.empty()) return path;
    return {};
}

std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames,
                            MissingRegistered missing) {
    return SideProgramPath(machineKey, programNames, win32::programFolder(), missing);
}

}  // namespace sideprograms
