/*
 * Answers where a user's special folder lies by turning the CSIDL number into an XDG variable name
 * and gathering candidate paths for it. The environment comes first, then the user-dirs file, then
 * the home folder for documents. The exported function picks the first candidate that exists, or
 * creates the first one when the caller asked for creation.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "win32/file.h"
#include "win32/path.h"
#include "win32/shlobj.h"

namespace {

namespace fs = std::filesystem;

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, so the result is never an empty string.
    return home && *home ? std::string(home) : std::string("/");
}

// The name a folder has in the desktop's naming ("DOCUMENTS" for
// XDG_DOCUMENTS_DIR); null for numbers that name none.
const char* xdgName(int folder) {
    switch (folder) {
    case CSIDL_PERSONAL: return "DOCUMENTS";
    case CSIDL_MYMUSIC: return "MUSIC";
    case CSIDL_MYVIDEO: return "VIDEOS";
    case CSIDL_DESKTOPDIRECTORY: return "DESKTOP";
    case CSIDL_TEMPLATES: return "TEMPLATES";
    case CSIDL_MYPICTURES: return "PICTURES";
    default: return nullptr;
    }
}

std::string userDirsFile() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return std::string(config) + "/user-dirs.dirs";
    return homeFolder() + "/.config/user-dirs.dirs";
}

// A line XDG_<NAME>_DIR="$HOME/Pictures" of the user-dirs file; "$HOME" is
// the only variable the file may use.
std::optional<std::string> fromUserDirsFile(const std::string& variable) {
    std::ifstream file(userDirsFile());
    std::string line;
    const std::string key = variable + "=\"";
    // A missing file makes the first getline fail, which ends in nullopt.
    while (std::getline(file, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return std::nullopt;
}

// Where the folder may be, the desktop's own setting first.
std::vector<std::string> candidates(int folder) {
    if (folder == CSIDL_PROFILE) return {homeFolder()};
    const char* name = xdgName(folder);
    if (!name) return {};
    std::vector<std::string> found;
    const std::string variable = std::string("XDG_") + name + "_DIR";
    if (const char* value = std::getenv(variable.c_str()); value && *value == '/') found.emplace_back(value);
    if (auto value = fromUserDirsFile(variable)) found.push_back(*value);
    if (folder == CSIDL_PERSONAL) found.push_back(homeFolder());  // documents go home when no folder is named
    // "/home/u/Music/" becomes "/home/u/Music", while the root "/" stays whole.
    for (std::string& path : found)
        while (path.size() > 1 && path.back() == '/') path.pop_back();
    return found;
}

}  // namespace

extern "C" BOOL SHGetSpecialFolderPath(HWND, LPSTR path, int folder, BOOL create) {
    if (!path) return FALSE;
    // The create flag may be combined with the folder number, so it is masked off before the
    // lookup.
    const std::vector<std::string> places = candidates(folder & ~CSIDL_FLAG_CREATE);
    if (places.empty()) return FALSE;
    const auto existing = std::find_if(places.begin(), places.end(), [](const std::string& place) { return win32::isFolder(place); });
    // With documents, an existing home folder wins over a named folder that is absent, even when
    // create is set.
    std::string chosen = existing != places.end() ? *existing : places.front();
    if (existing == places.end()) {
        std::error_code error;
        if (!create && !(folder & CSIDL_FLAG_CREATE)) return FALSE;
        fs::create_directories(chosen, error);
        // The folder's presence decides, not the error code, which is passed so that
        // create_directories does not throw.
        if (!win32::isFolder(chosen)) return FALSE;
    }
    // The terminator must fit too, so the caller's buffer needs room for MAX_PATH characters.
    if (chosen.size() >= MAX_PATH) return FALSE;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return TRUE;
}
