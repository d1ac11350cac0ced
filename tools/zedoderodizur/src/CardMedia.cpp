#include "CardMedia.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "memcard/CardExitStatus.h"
#include "win32/handle.h"
#include "win32/process.h"
#include "sideprograms/SideProgramPath.h"
#include "win32/registry.h"

namespace fs = std::filesystem;

namespace {

const char* const kStickFolder = "MIRAK";

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// A new empty file in the temporary folder whose name starts with `prefix`.
std::string uniqueTempFile(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return "";
    ::close(fd);
    return pattern;
}

bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::toupper((unsigned char)x) == std::toupper((unsigned char)y); });
}

// The entry of `folder` called `name` whatever its case; `folder` / `name`
// when there is none.
fs::path findEntry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (sameName(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

bool copyOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

}  // namespace

void CMirSSFDC::Locate(const std::string& programFolder) {
    // The loader "MirLoad" beside this program is preferred to the card program there.
    m_programPath = sideprograms::SideProgramPath("SOFTWARE\\Quen\\MirSSFDC", {"MirLoad", "MirSSFDC"}, programFolder,
                                                  sideprograms::MissingRegistered::PassOver);
}

BOOL CMirSSFDC::FileExists(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return FALSE;
    return std::ifstream(path, std::ios::binary).is_open() ? TRUE : FALSE;
}

BOOL CMirSSFDC::Run(const std::string& commandLine, DWORD* exitStatus) {
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                       &startup, &process))
        return FALSE;
    DWORD status = STILL_ACTIVE;
    while (GetExitCodeProcess(process.hProcess, &status) && status == STILL_ACTIVE)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    if (exitStatus != nullptr) *exitStatus = status;
    return TRUE;
}

BOOL CMirSSFDC::RunCardProgram(const std::string& commandLine) {
    DWORD status = 0;
    if (!Run(commandLine, &status)) return FALSE;
    // A card program that ran but failed must not count as a transfer done.
    const auto code = memcard::DecodeCardExitStatus(status);
    return code && *code == memcard::kCardExitDone ? TRUE : FALSE;
}

std::string CMirSSFDC::UploadFromCard(const std::string& name) {
    const std::string temp = uniqueTempFile("kelo-ssfdc");
    if (temp.empty()) return "";
    const std::string line = inQuotes(m_programPath) + " /upl " + inQuotes(temp) + "  " + inQuotes(name) + " /silent";
    if (RunCardProgram(line) && FileExists(temp)) return temp;
    std::error_code error;
    fs::remove(temp, error);  // a failed run leaves no empty file behind
    return "";
}

BOOL CMirSSFDC::DownloadToCard(const std::string& path, int fileType) {
    if (!FileExists(path)) return FALSE;
    return RunCardProgram(inQuotes(m_programPath) + " /down " + inQuotes(path) + "  " + std::to_string(fileType) +
                          "  /silent");
}

std::string CUsbStick::CopyFromStick(const std::string& name) const {
    const std::string temp = uniqueTempFile("kelo-stick");
    if (temp.empty()) return "";
    const fs::path source = findEntry(findEntry(m_root, kStickFolder), name);
    if (FileExists(source.string()) && copyOver(source, temp) && FileExists(temp)) return temp;
    std::error_code error;
    fs::remove(temp, error);
    return "";
}

BOOL CUsbStick::CopyToStick(const std::string& path, const std::string& name) const {
    fs::path folder = findEntry(m_root, kStickFolder);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        folder = fs::path(m_root) / kStickFolder;
        fs::create_directories(folder, error);
        if (error) return FALSE;
    }
    const fs::path target = folder / name;
    if (!FileExists(path) || !copyOver(path, target)) return FALSE;
    return FileExists(target.string());
}
