#include "SVGROMImage.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>

#include "PanelTimeStamp.h"
#include "win32/path.h"

namespace {

constexpr std::size_t kHeadBytes = 23;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kLongestName = 255;  // the name's length is one byte

// The last path component, either separator.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool statusOf(const char* path, struct stat& status) {
    return path != nullptr && *path != '\0' && ::stat(win32::resolvePath(path).c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

}  // namespace

int GetSvgRomEntrySize(const char* path) {
    struct stat status {};
    if (!statusOf(path, status)) return 0;
    const std::string name = nameOf(path);
    if (name.size() > kLongestName) return 0;
    return static_cast<int>(kHeadBytes + name.size() + static_cast<std::size_t>(status.st_size));
}

int CSVGROMImage::RecordSize(const std::string& path) {
    struct stat status {};
    if (!statusOf(path.c_str(), status)) return 0;
    return static_cast<int>(kHeadBytes + nameOf(path).size() + static_cast<std::size_t>(status.st_size));
}

BOOL CSVGROMImage::Build(const char* path) { return make(path, Form::DownloadEntry); }

BOOL CSVGROMImage::Load(const std::string& path) { return make(path.c_str(), Form::CardRecord); }

BOOL CSVGROMImage::make(const char* path, Form form) {
    m_bytes.clear();
    struct stat status {};
    if (!statusOf(path, status)) return FALSE;
    const std::string name = nameOf(path);
    if (name.size() > kLongestName) return FALSE;
    std::ifstream in(win32::resolvePath(path), std::ios::binary);
    if (!in) return FALSE;
    const std::size_t fileBytes = static_cast<std::size_t>(status.st_size);
    std::vector<BYTE> bytes(kHeadBytes + name.size() + fileBytes, 0);
    bytes[0] = 1;
    PutPanelTimeStamp(&bytes[5], form == Form::DownloadEntry ? status.st_mtime : status.st_atime);
    bytes[12] = static_cast<BYTE>(name.size());
    std::memcpy(&bytes[kNameAt], name.data(), name.size());
    const auto length = static_cast<std::uint32_t>(form == Form::DownloadEntry ? bytes.size() : fileBytes);
    std::memcpy(&bytes[17 + name.size()], &length, sizeof length);
    in.read(reinterpret_cast<char*>(bytes.data() + kHeadBytes + name.size()), static_cast<std::streamsize>(fileBytes));
    if (static_cast<std::size_t>(in.gcount()) != fileBytes || in.peek() != std::char_traits<char>::eof()) return FALSE;
    m_bytes = std::move(bytes);
    return TRUE;
}
