/*
 * Finds boot files by a name pattern built from one identification byte, and cuts a file down to
 * the image for the panel. LoadBootImage only reads the file; the length checks sit in
 * BootImageOf, which works on bytes alone.
 */
#include "BootFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <strings.h>

#include "win32/file.h"
#include "win32/path.h"

bool IsOlderPanel(const std::uint8_t* identification) { return identification[3] == 0; }

std::string BootFilePattern(std::uint8_t modelByte) {
    std::string pattern = "?????\?-?????\?-??.bin";
    pattern.replace(0, 4, "Boot");
    if (modelByte >= 58 && modelByte <= 99) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", modelByte);
        pattern.replace(4, 2, digits);
    } else if (modelByte > 99) {
        return {};  // no two digits name such a model: no file fits
    }
    return pattern;
}

std::vector<std::string> ListBootFiles(const std::string& folder, std::uint8_t modelByte) {
    const std::string pattern = BootFilePattern(modelByte);
    std::vector<std::string> names;
    if (pattern.empty()) return names;
    WIN32_FIND_DATA found{};
    HANDLE search = FindFirstFile((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        // A Win32 "?" may match no character at all, so names shorter than the pattern are dropped
        // here.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || name.size() != pattern.size()) continue;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        names.push_back(name);
    } while (FindNextFile(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

std::optional<std::vector<std::uint8_t>> BootImageOf(const std::vector<std::uint8_t>& bytes, bool olderPanel) {
    std::size_t header = 0;
    if (olderPanel) {
        if (bytes.size() < 13) return std::nullopt;
        const std::size_t first = bytes[12];
        // With a first length of 5 the second one sits at offset 27, so the file needs 28 bytes
        // before it may be read. If it is 4, the header is 23 + 5 + 4 = 32 bytes, and a file of 33
        // bytes leaves an image of one.
        const std::size_t secondAt = 22 + first;
        if (bytes.size() <= secondAt) return std::nullopt;
        header = 23 + first + bytes[secondAt];
    }
    if (bytes.size() <= header) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(header), bytes.end());
}

std::optional<std::vector<std::uint8_t>> LoadBootImage(const std::string& path, bool olderPanel) {
    std::ifstream file(win32::resolvePath(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    if (file.bad()) return std::nullopt;
    return BootImageOf(bytes, olderPanel);
}
