// FindFirst / FindNext / FileFindInterrupt: one process-wide file search that
// walks the pattern's folder, the module's folder and the system folders.
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "FileFind.h"
#include "win32/file.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

constexpr DWORD kFound = 0;
constexpr DWORD kNone = 1;
constexpr int kLastStage = 3;
constexpr DWORD kStageMask = 0x7FFF;

struct FileSearch {
    std::string fileName;     // may hold wildcards
    std::string patternFolder;
    std::string moduleFolder;
    int stage = 0;
    bool oneStage = false;
    std::string folder;       // of the current stage, as it prefixes results
    HANDLE handle = INVALID_HANDLE_VALUE;
};

std::optional<FileSearch> search;

void closeStage(FileSearch& s) {
    if (s.handle != INVALID_HANDLE_VALUE) FindClose(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
}

void endSearch() {
    if (search) closeStage(*search);
    search.reset();
}

// The stage's folder; nullopt for a stage this platform has no folder for
// (the Windows and the system folder).
std::optional<std::string> stageFolder(const FileSearch& s) {
    if (s.stage == 0) return s.patternFolder;
    if (s.stage == 1) return s.moduleFolder;
    return std::nullopt;
}

// Position of the folder/name split: after the last separator or colon.
std::size_t nameStart(const std::string& pattern) {
    const auto split = pattern.find_last_of("\\/:");
    return split == std::string::npos ? 0 : split + 1;
}

std::string folderOfModule(HINSTANCE module) {
    if (!module) module = win32::moduleOfAddress(reinterpret_cast<const void*>(&FindFirst));
    std::array<char, MAX_PATH> path{};
    const DWORD length = GetModuleFileName(module, path.data(), path.size());
    if (length == 0 || length >= path.size()) return {};
    const std::string folder = win32::folderOf(path.data());
    return folder.empty() ? folder : folder + "/";
}

// Writes folder + name into out when it fits MAX_PATH.
bool writeResult(const FileSearch& s, const WIN32_FIND_DATA& found, LPSTR out) {
    const std::string path = s.folder + found.cFileName;
    if (path.size() >= MAX_PATH) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool openStage(FileSearch& s, WIN32_FIND_DATA& found) {
    const auto folder = stageFolder(s);
    if (!folder) return false;
    // The search runs in the stage's folder, which callers see as the
    // current folder afterwards; the name is then looked up relative to it.
    if (!folder->empty() && !SetCurrentDirectory(folder->c_str())) return false;
    s.folder = *folder;
    s.handle = FindFirstFile(s.fileName.c_str(), &found);
    return s.handle != INVALID_HANDLE_VALUE;
}

// The next file of the current stage or of the stages after it.
bool advance(FileSearch& s, LPSTR out, bool continuing) {
    WIN32_FIND_DATA found{};
    while (s.stage <= kLastStage) {
        bool have = continuing ? FindNextFile(s.handle, &found) : openStage(s, found);
        while (have) {
            if (writeResult(s, found, out)) return true;
            have = FindNextFile(s.handle, &found);
        }
        closeStage(s);
        if (s.oneStage) break;
        ++s.stage;
        continuing = false;
    }
    return false;
}

}  // namespace

extern "C" DWORD FindFirst(HINSTANCE module, LPSTR pattern, DWORD, DWORD flags) {
    endSearch();
    if (!pattern) return kNone;
    const std::size_t length = strnlen(pattern, MAX_PATH);
    if (length == MAX_PATH) return kNone;
    FileSearch s;
    const std::string text(pattern, length);
    s.stage = static_cast<int>(flags & kStageMask);
    s.oneStage = (flags & PAVUTIL1_FIND_ONE_STAGE) != 0;
    if (s.stage == 0) {
        const std::size_t start = nameStart(text);
        s.patternFolder = text.substr(0, start);
        s.fileName = text.substr(start);
    } else {
        s.fileName = text;
    }
    s.moduleFolder = folderOfModule(module);
    search = std::move(s);
    if (advance(*search, pattern, false)) return kFound;
    endSearch();
    return kNone;
}

extern "C" DWORD FindNext(LPSTR out) {
    if (!search || !out) return kNone;
    if (advance(*search, out, search->handle != INVALID_HANDLE_VALUE)) return kFound;
    endSearch();
    return kNone;
}

extern "C" void FileFindInterrupt() { endSearch(); }
