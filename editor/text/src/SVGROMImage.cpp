#include "projecttext/SVGROMImage.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "afx/CFile.h"
#include "win32/path.h"

namespace {

constexpr std::size_t kHeadBytes = 23;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kLongestName = 255;

// The last path component, either separator.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool statusOf(const char* path, CFileStatus& status) {
    return path != nullptr && *path != '\0' && CFile::GetStatus(path, status) && status.m_size >= 0;
}

void putTime(BYTE* at, std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    at[0] = static_cast<BYTE>(local.tm_sec);
    at[1] = static_cast<BYTE>(local.tm_min);
    at[2] = static_cast<BYTE>(local.tm_hour);
    at[3] = static_cast<BYTE>(local.tm_mday);
    at[4] = static_cast<BYTE>(local.tm_mon + 1);
    const WORD year = static_cast<WORD>(local.tm_year + 1900);
    std::memcpy(at + 5, &year, sizeof year);
}

}  // namespace

int GetSvgRomEntrySize(const char* path) {
    CFileStatus status;
    if (!statusOf(path, status)) return 0;
    const std::string name = nameOf(path);
    if (name.size() > kLongestName) return 0;
    return static_cast<int>(kHeadBytes + name.size() + static_cast<std::size_t>(status.m_size));
}

BOOL CSVGROMImage::Build(const char* path) {
    m_entry.clear();
    CFileStatus status;
    if (!statusOf(path, status)) return FALSE;
    const int size = GetSvgRomEntrySize(path);
    if (size <= 0) return FALSE;
    std::ifstream in(win32::resolvePath(path), std::ios::binary);
    if (!in) return FALSE;
    const std::string name = nameOf(path);
    const std::size_t fileBytes = static_cast<std::size_t>(status.m_size);
    std::vector<BYTE> entry(static_cast<std::size_t>(size), 0);
    entry[0] = 1;
    putTime(&entry[5], status.m_mtime);
    entry[12] = static_cast<BYTE>(name.size());
    std::memcpy(&entry[kNameAt], name.data(), name.size());
    const DWORD length = static_cast<DWORD>(size);
    std::memcpy(&entry[17 + name.size()], &length, sizeof length);
    // Exactly the file's bytes: a file that changed its size since its
    // status was read gives no entry.
    in.read(reinterpret_cast<char*>(entry.data() + kHeadBytes + name.size()), static_cast<std::streamsize>(fileBytes));
    if (static_cast<std::size_t>(in.gcount()) != fileBytes || in.peek() != std::char_traits<char>::eof()) return FALSE;
    m_entry = std::move(entry);
    return TRUE;
}
