// FindFile and the help and INI file names of a module.
#include "FileFind.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CodePageText.h"
#include "win32/codepage.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace {

namespace fs = std::filesystem;

// The program folder, the current folder, then the folders of PATH: the
// search path of this platform, which has no Windows or system folder.
std::vector<std::string> searchFolders() {
    std::vector<std::string> folders{win32::programFolder()};
    std::error_code error;
    folders.push_back(fs::current_path(error).string());
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const auto folder = rest.substr(0, colon);
            if (!folder.empty()) folders.emplace_back(folder);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return folders;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error) && !fs::is_directory(path, error);
}

// The full native path of the name on the search path, "" when not found;
// the extra folders are searched before it.
std::string locateOnSearchPath(const std::string& name, const std::vector<std::string>& firstFolders = {}) {
    std::error_code error;
    if (!win32::isBareFileName(name)) {
        const std::string path = win32::resolvePath(name);
        return isFile(path) ? fs::absolute(path, error).lexically_normal().string() : std::string();
    }
    std::vector<std::string> folders = firstFolders;
    for (std::string& folder : searchFolders()) folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        const std::string path = win32::resolvePath(win32::joinPath(folder, name));
        if (isFile(path)) return fs::absolute(path, error).lexically_normal().string();
    }
    return {};
}

// The module file's base name with its extension replaced.
std::string moduleFileWithExtension(HINSTANCE module, const char* extension) {
    std::array<char, MAX_PATH> path{};
    const DWORD length = GetModuleFileName(module, path.data(), path.size());
    if (length == 0 || length >= path.size()) return {};
    std::string name = win32::fileNameOf(path.data());
    const auto dot = name.rfind('.');
    name = (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + extension;
    return name;
}

BOOL findModuleCompanion(HINSTANCE module, const char* extension, LPSTR out, DWORD size) {
    if (!out || size == 0) return FALSE;
    const std::string name = moduleFileWithExtension(module, extension);
    if (name.empty() || name.size() >= size) return FALSE;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return FindFile(out, size, module);
}

// The name (OEM characters) replaced by its full path when found.
BOOL findInFolders(LPSTR name, DWORD size, const std::vector<std::string>& firstFolders) {
    if (!name || size == 0) return FALSE;
    const std::size_t length = strnlen(name, size);
    if (length == size || length == 0) return FALSE;
    std::string ansiName;
    if (!pavutil1::convertCodePage({name, length}, CP_OEMCP, CP_ACP, ansiName)) return FALSE;
    const std::string found = locateOnSearchPath(ansiName, firstFolders);
    if (found.empty()) return FALSE;
    std::string oemPath;
    if (!pavutil1::convertCodePage(found, CP_ACP, CP_OEMCP, oemPath)) return FALSE;
    if (oemPath.size() >= MAX_PATH || oemPath.size() >= size) return FALSE;
    std::memcpy(name, oemPath.c_str(), oemPath.size() + 1);
    return TRUE;
}

}  // namespace

extern "C" BOOL FindFile(LPSTR name, DWORD size, HINSTANCE) { return findInFolders(name, size, {}); }

extern "C" BOOL FindPanelFontFile(LPSTR name, DWORD size) {
    return findInFolders(name, size, {win32::userFontsFolder()});
}

extern "C" BOOL GetHelpFileName(HINSTANCE module, LPSTR out, DWORD size) {
    return findModuleCompanion(module, "hlp", out, size);
}

extern "C" BOOL GetIniFileName(HINSTANCE module, LPSTR out, DWORD size) {
    return findModuleCompanion(module, "ini", out, size);
}
