/*
 * Reads the heads of firmware ".bin" files and picks those that suit a panel type. CodeFileNames
 * lists a folder, ReadCodeFileEntry reads the start of one file, and CodeFileEntryOfHeader takes
 * type, compatibility code and version out of the bytes. OfferedCodeFiles then sorts the entries
 * by kind, and CodesCompatible compares the codes of a chosen set. The offered lists hold pointers
 * into the caller's entries, so that vector must outlive them and must not grow meanwhile.
 */
#include "images/FirmwareFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "win32/path.h"

namespace images {

namespace {

// The version block: V[10] and V[11] the compatibility code, V[12..22] the
// version text.
constexpr std::size_t kCodeLow = 10, kCodeHigh = 11, kVersionTextAt = 12;
constexpr int kSharedFirmwareType = 70;

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The display text: the type digits, "/", characters 1 to 4 of the cleaned
// version text, "-", the compatibility character, and "-" with characters 5
// and 6 of a cleaned text longer than five.
std::string displayText(const std::string& digits, const std::string& version, char codeCharacter) {
    // Example: digits "70", version "V5.80 a1" and character 'C'. Cleaned, the version is
    // "V580a1", characters 1 to 4 are "580a", and the one left from character 5 on is "1", so the
    // text is "70/580a-C-1".
    std::string cleaned;
    for (char c : version)
        if (c != '.' && c != ' ' && c != '\0') cleaned.push_back(c);
    std::string text = digits + "/" + (cleaned.size() > 1 ? cleaned.substr(1, 4) : std::string()) + "-" + codeCharacter;
    if (cleaned.size() > 5) text += "-" + cleaned.substr(5, 2);
    return text;
}

}  // namespace

// The bytes hold a length byte, a name of that length, then the version block. The block's place
// therefore moves with the name and has to be worked out for each file.
std::optional<CodeFileEntry> CodeFileEntryOfHeader(const std::string& fileName, const BYTE* header, std::size_t length) {
    if (length <= kCodeFileNameLengthAt) return std::nullopt;
    const std::size_t nameLength = header[kCodeFileNameLengthAt];
    const std::size_t versionAt = kCodeFileNameLengthAt + 1 + nameLength;
    // Characters 2 and 3 of the name are the type digits, so a shorter name cannot be used. The
    // second test keeps the whole version block inside the bytes that were read.
    if (nameLength < 4 || versionAt + kVersionBlockSize > length) return std::nullopt;
    const std::string name(reinterpret_cast<const char*>(header) + kCodeFileNameLengthAt + 1, nameLength);
    const BYTE* v = header + versionAt;
    CodeFileEntry entry;
    entry.fileName = fileName;
    // The kind comes from the name on disk, the type below from the name stored inside the file.
    entry.kind = fileName.substr(0, 4);
    const std::string digits = name.substr(2, 2);
    // Without two digits the type is -1, which OfferedCodeFiles leaves out.
    entry.type = std::isdigit(static_cast<unsigned char>(digits[0])) && std::isdigit(static_cast<unsigned char>(digits[1]))
                     ? (digits[0] - '0') * 10 + (digits[1] - '0')
                     : -1;
    // Low byte first: 0x01 and 0x43 give 0x4301. The high byte also serves as the character in the
    // display text, here 'C'.
    entry.code = static_cast<WORD>(v[kCodeLow] | (v[kCodeHigh] << 8));
    std::string version(reinterpret_cast<const char*>(v + kVersionTextAt), kVersionBlockSize - kVersionTextAt);
    // Cut at the first null. Without one, find gives npos and the minimum keeps the full length.
    version.resize(std::min(version.find('\0'), version.size()));
    entry.version = version;
    entry.display = displayText(digits, version, static_cast<char>(v[kCodeHigh]));
    return entry;
}

CodeFileEntry ReadCodeFileEntry(const std::string& folder, const std::string& fileName, bool& readable) {
    std::array<BYTE, kCodeFileHeadRead> header{};
    std::ifstream file(std::filesystem::path(win32::resolvePath(folder)) / fileName, std::ios::binary);
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto length = static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0));
    // A file shorter than the buffer puts the stream in a failed state although its bytes arrived,
    // so the count decides as well; the header function then judges whether they are enough.
    if (auto entry = file || length > 0 ? CodeFileEntryOfHeader(fileName, header.data(), length) : std::nullopt) {
        readable = true;
        return *entry;
    }
    readable = false;
    // An unreadable file still gives an entry with its name and kind, and `readable` tells the
    // caller which case it is.
    CodeFileEntry unread;
    unread.fileName = fileName;
    unread.kind = fileName.substr(0, 4);
    return unread;
}

// The position in kCodeFileKinds is used as the enum value, so table and enum must keep the same
// order.
std::optional<CodeFileKind> KindOf(const CodeFileEntry& entry) {
    const std::string kind = upper(entry.kind);
    for (std::size_t index = 0; index < kCodeFileKinds.size(); ++index)
        if (kind == kCodeFileKinds[index]) return static_cast<CodeFileKind>(index);
    return std::nullopt;
}

std::array<std::vector<const CodeFileEntry*>, 4> OfferedCodeFiles(const std::vector<CodeFileEntry>& entries,
                                                                    int firstType) {
    // The boot codes are gathered in a pass of their own, because a boot file may stand behind the
    // files that depend on it.
    std::vector<WORD> bootCodes;
    if (firstType >= 70 && firstType <= 73)
        for (const CodeFileEntry& entry : entries)
            if (KindOf(entry) == CODE_BOOT && entry.type == firstType) bootCodes.push_back(entry.code);
    std::array<std::vector<const CodeFileEntry*>, 4> offered;
    for (const CodeFileEntry& entry : entries) {
        const auto kind = KindOf(entry);
        if (!kind || entry.type < 0) continue;
        // Types 71 to 73 also take type 70 files, except boot files, whose code matches one of
        // their own boot files. For type 72 with a boot code 0x4301, a type 70 file with 0x4301 is
        // offered and one with 0x4302 is not. Above 73 no boot codes are gathered, so nothing is
        // shared.
        const bool shared = firstType > kSharedFirmwareType && *kind != CODE_BOOT && entry.type == kSharedFirmwareType &&
                            std::find(bootCodes.begin(), bootCodes.end(), entry.code) != bootCodes.end();
        if (entry.type == firstType || shared) offered[*kind].push_back(&entry);
    }
    return offered;
}

// A code of 0 matches everything. Reference 0x4301 accepts 0 with 0x4301 but refuses 0x4302; with
// reference 0 the other two are not even compared with each other.
bool CodesCompatible(WORD reference, WORD first, WORD second) {
    if (reference == 0) return true;
    return (first == 0 || first == reference) && (second == 0 || second == reference);
}

std::optional<std::vector<std::string>> CodeFileNames(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator listing(win32::resolvePath(folder), error);
    // Nothing means that the folder could not be opened; a folder without matching files gives an
    // empty list. The names come in the order the directory yields them.
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& item : listing) {
        const std::string name = item.path().filename().string();
        if (item.path().extension() == ".bin") names.push_back(name);
    }
    return names;
}

}  // namespace images
