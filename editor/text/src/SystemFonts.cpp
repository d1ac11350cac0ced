/*
 * Looks up installed fonts by walking the registry's fonts key, and reads family names straight
 * from TrueType files. The Windows version decides which key is walked. The walk's open key and
 * position live in one shared variable, so only one walk can run at a time: the first call opens
 * the key, later calls continue, and a call with null arguments closes it. The map and list
 * functions pass a callback to that walk, and two of them open the font files it finds.
 */
#include "projecttext/SystemFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "win32/path.h"
#include "win32/sysinfo.h"

namespace text {
namespace {

constexpr int kValueChars = 260;
constexpr const char* kUnknownVersion = "unknown Windows version";
constexpr const char* kNtFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char* kFontsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";

// Codes are grouped by platform: 1 to 7 for the Windows 95 line, 101 to 106 for NT, 201 for CE and
// 0 for unknown. walkFontsKey depends on the NT group lying between 100 and 200.
struct VersionName {
    int code;
    const char* name;
};

VersionName versionOf(const OSVERSIONINFO& info) {
    // On Windows 95, 98 and ME the upper half of the build number repeats the version. For
    // 0x040A07CE the mask leaves 0x07CE = 1998, which with version 4.10 gives Windows 98.
    const DWORD build = info.dwBuildNumber & 0xFFFF;
    const DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major == 4 && minor < 10) {
            if (build == 950) return {1, "Windows 95"};
            if (build > 950 && build <= 1080) return {2, "Windows 95 SP1"};
            if (build > 1080) return {3, "Windows 95 OSR2"};
        }
        if (major == 4 && minor == 10) {
            if (build == 1998) return {4, "Windows 98"};
            if (build > 1998 && build < 2183) return {5, "Windows 98 SP1"};
            if (build >= 2183) return {6, "Windows 98 SE"};
        }
        if (major == 4 && minor == 90) return {7, "Windows ME"};
        break;
    case VER_PLATFORM_WIN32_NT: {
        static const struct {
            DWORD major, minor;
            VersionName name;
        } nt[] = {{3, 51, {101, "Windows NT 3.51"}}, {4, 0, {102, "Windows NT 4"}}, {5, 0, {103, "Windows 2000"}},
                  {5, 1, {104, "Windows XP"}},       {6, 0, {105, "Windows Vista"}}, {6, 1, {106, "Windows 7"}}};
        // Major and minor must both match exactly; a pair not in the table falls through to the
        // unknown name with code 0.
        for (const auto& entry : nt)
            if (entry.major == major && entry.minor == minor) return entry.name;
        break;
    }
    case VER_PLATFORM_WIN32_CE: return {201, "Windows CE"};
    default: break;
    }
    return {0, kUnknownVersion};
}

// Cuts the name to fit and always ends it with a zero: a size of 5 turns "Windows XP" into "Wind".
// A null buffer or a size of 0 is skipped.
void copyName(char* out, int size, const char* name) {
    if (out != nullptr && size > 0) std::snprintf(out, static_cast<std::size_t>(size), "%s", name);
}

// The walk's open key and the index of its next value.
struct RegistryWalk {
    HKEY key = nullptr;
    DWORD next = 0;
};
// Shared by all callers of EnumRegistryValues and not locked, so walks must not overlap or run on
// several threads.
RegistryWalk walk;

// Accepts both kinds of slash; a path without any is returned whole.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A leading slash of either kind or a colon in second place counts, so "C:\x.ttf" passes and
// "arial.ttf" does not.
bool isAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

// Walks the installed fonts' key; the callback gets each value's name and data.
template <typename Each>
void walkFontsKey(Each each) {
    int code = 0;
    char version[64];
    GetWindowsVersionName(version, sizeof version, &code);
    // Windows XP, code 104, leads to the NT key, and Windows 98, code 4, to the other one.
    const char* key = code > 100 && code < 200 ? kNtFontsKey : kFontsKey;
    char name[kValueChars], data[kValueChars];
    // The first call names the key and so opens it; the following ones pass no name and step on.
    // Any status but ERROR_SUCCESS ends the loop, the normal end of the key included. The callback
    // must not start another walk, as that would replace the shared state.
    for (LONG status = EnumRegistryValues(HKEY_LOCAL_MACHINE, key, name, data); status == ERROR_SUCCESS;
         status = EnumRegistryValues(HKEY_LOCAL_MACHINE, "", name, data))
        each(std::string(name), std::string(data));
    // Closes the key, which stays open after the last value.
    EnumRegistryValues(nullptr, nullptr, nullptr, nullptr);
}

// Big-endian numbers of a bounded file: a read past the end fails.
class BigEndianFile {
public:
    explicit BigEndianFile(const std::string& path) : in_(win32::resolvePath(path), std::ios::binary) {}
    bool ok() const { return static_cast<bool>(in_); }
    bool seek(std::uint64_t offset) {
        // A failed read leaves error flags that would make seekg fail too, so they are cleared
        // first.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in_);
    }
    bool bytes(char* out, std::size_t size) {
        in_.read(out, static_cast<std::streamsize>(size));
        // A short read counts as failure, so callers never go on with a partly filled number.
        return static_cast<std::size_t>(in_.gcount()) == size;
    }
    bool u16(WORD& value) {
        unsigned char b[2];
        if (!bytes(reinterpret_cast<char*>(b), 2)) return false;
        value = static_cast<WORD>(b[0] << 8 | b[1]);
        return true;
    }
    bool u32(DWORD& value) {
        unsigned char b[4];
        if (!bytes(reinterpret_cast<char*>(b), 4)) return false;
        // The bytes are widened before shifting, because a first byte of 128 or more shifted by 24
        // would not fit an int.
        value = static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
        return true;
    }
    std::uint64_t position() { return static_cast<std::uint64_t>(in_.tellg()); }

private:
    std::ifstream in_;
};

// Finds the table's offset from the start of the file. The offset is overwritten by each entry
// read, so it is valid only when the result is true.
bool findNameTable(BigEndianFile& file, DWORD& offset) {
    WORD major = 0, minor = 0, tables = 0;
    // Only files with version 1.0 in front, the bytes 00 01 00 00, are accepted.
    if (!file.u16(major) || !file.u16(minor) || major != 1 || minor != 0 || !file.u16(tables)) return false;
    // The directory starts at byte 12, after the table count and three search values that are not
    // needed here. Each entry takes 16 bytes and is read to its end, so the next one follows
    // directly.
    if (!file.seek(12)) return false;
    for (WORD i = 0; i < tables; ++i) {
        char tag[4];
        DWORD checksum = 0, length = 0;
        if (!file.bytes(tag, 4) || !file.u32(checksum) || !file.u32(offset) || !file.u32(length)) return false;
        if (lower(std::string(tag, 4)) == "name") return true;
    }
    return false;
}

}  // namespace

// The result tells whether the system answered, not whether the version is known: an unlisted
// version gives TRUE with code 0. Either output may be null.
BOOL GetWindowsVersionName(char* name, int size, int* code) {
    OSVERSIONINFO info{};
    // GetVersionEx fails unless the structure's size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    const bool known = GetVersionEx(&info) != FALSE;
    const VersionName version = known ? versionOf(info) : VersionName{0, kUnknownVersion};
    copyName(name, size, version.name);
    if (code != nullptr) *code = version.code;
    return known ? TRUE : FALSE;
}

// Three kinds of call share this function: all three pointers null closes the walk, a non-empty
// subKey starts a new one, and anything else gets the next value. The buffers for name and data
// must hold kValueChars bytes each.
LONG EnumRegistryValues(HKEY root, const char* subKey, char* name, char* data) {
    if (subKey == nullptr && name == nullptr && data == nullptr) {
        if (walk.key != nullptr) RegCloseKey(walk.key);
        walk = RegistryWalk{};
        return ERROR_SUCCESS;
    }
    if (subKey != nullptr && *subKey != '\0') {
        // A new walk closes one left unfinished, so its key handle is not lost.
        if (walk.key != nullptr) RegCloseKey(walk.key);
        walk = RegistryWalk{};
        const LONG opened = RegOpenKeyEx(root, subKey, 0, KEY_READ, &walk.key);
        if (opened != ERROR_SUCCESS) {
            walk.key = nullptr;
            return opened;
        }
    }
    if (walk.key == nullptr) return ERROR_INVALID_HANDLE;
    char valueName[kValueChars] = "";
    BYTE valueData[kValueChars] = {};
    // Registry strings need not end with a zero, so one byte of the data buffer is held back for
    // it.
    DWORD nameLength = sizeof valueName, dataLength = sizeof valueData - 1, type = 0;
    const LONG status = RegEnumValue(walk.key, walk.next, valueName, &nameLength, nullptr, &type, valueData, &dataLength);
    if (status != ERROR_SUCCESS) return status;
    // Moves on only after a value was read; a failed call leaves the position as it was.
    ++walk.next;
    valueData[std::min<DWORD>(dataLength, sizeof valueData - 1)] = 0;
    if (name != nullptr) copyName(name, kValueChars, valueName);
    if (data != nullptr) copyName(data, kValueChars, reinterpret_cast<const char*>(valueData));
    return ERROR_SUCCESS;
}

// Maps each font file's name, without folder, to the font's display name.
BOOL FillInstalledFontMap(FontNameMap& map) {
    map.clear();
    walkFontsKey([&map](std::string display, const std::string& data) {
        const std::size_t bracket = display.find('(');
        // Removes the bracket and the blank before it: in "Arial (TrueType)" the bracket is at 6,
        // so the text is cut at 5 and "Arial" remains. A bracket at 0 leaves nothing.
        if (bracket != std::string::npos) display.erase(bracket == 0 ? 0 : bracket - 1);
        map.emplace(fileNameOf(data), display);
    });
    return map.empty() ? FALSE : TRUE;
}

BOOL FillTrueTypeFamilyMap(FontNameMap& map) {
    map.clear();
    // The registry's data is the font file's absolute path on this platform
    // and is read as it is; a bare name has no font folder to go with.
    walkFontsKey([&](const std::string&, const std::string& data) {
        const std::string file = fileNameOf(data);
        const std::size_t dot = file.rfind('.');
        if (dot == std::string::npos || lower(file.substr(dot + 1)) != "ttf") return;
        map.emplace(file, isAbsolute(data) ? ReadTrueTypeFamilyName(data.c_str()).str() : std::string());
    });
    return map.empty() ? FALSE : TRUE;
}

// Returns full paths, as they stand in the registry. It opens every installed .ttf file with an
// absolute path, so a call costs much more than a map lookup.
std::vector<std::string> TrueTypeFilesOfFamily(const std::string& family) {
    std::vector<std::string> files;
    if (family.empty()) return files;
    walkFontsKey([&](const std::string&, const std::string& data) {
        const std::string file = fileNameOf(data);
        const std::size_t dot = file.rfind('.');
        if (dot == std::string::npos || lower(file.substr(dot + 1)) != "ttf" || !isAbsolute(data)) return;
        if (win32::equalsIgnoringCase(ReadTrueTypeFamilyName(data.c_str()).str(), family)) files.push_back(data);
    });
    return files;
}

// Gives the first usable family name in the file, or an empty text for anything missing, cut short
// or not understood.
CString ReadTrueTypeFamilyName(const char* path) {
    if (path == nullptr) return "";
    BigEndianFile file(path);
    DWORD table = 0;
    if (!file.ok() || !findNameTable(file, table) || !file.seek(table)) return "";
    WORD format = 0, count = 0, storage = 0;
    if (!file.u16(format) || !file.u16(count) || !file.u16(storage)) return "";
    for (WORD i = 0; i < count; ++i) {
        // Six bytes of header come before entries of 12 bytes, so entry 2 lies at table + 30. The
        // seek is needed each time because reading a name moves the file position.
        if (!file.seek(static_cast<std::uint64_t>(table) + 6 + 12u * i)) return "";
        WORD platform = 0, encoding = 0, language = 0, id = 0, length = 0, offset = 0;
        if (!file.u16(platform) || !file.u16(encoding) || !file.u16(language) || !file.u16(id) || !file.u16(length) ||
            !file.u16(offset))
            return "";
        if (id != 1 || length == 0) continue;
        std::vector<char> text(length);
        // Name offsets count from the storage area, which itself counts from the start of the
        // table.
        if (!file.seek(static_cast<std::uint64_t>(table) + storage + offset) || !file.bytes(text.data(), length)) return "";
        // Text ends at the first zero byte. A two-byte "Arial" starts with 00 41, comes out empty
        // and is passed over, so the loop goes on to a single-byte entry, where 41 72 and so on
        // reads as it is.
        const std::string family(text.data(), strnlen(text.data(), text.size()));
        if (!family.empty()) return family.c_str();
    }
    return "";
}

}  // namespace text
