#include "CardFileList.h"

#include <strings.h>

#include "panellink/P32PANLINK.h"

namespace {

constexpr BYTE kFileEntry = 0x40;
constexpr std::size_t kNameLengthAt = 17;
constexpr std::size_t kNameAt = 18;
constexpr std::size_t kFirstListRoom = 10240;

std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

std::vector<CardFileEntry> ParseCardFileList(const BYTE* list, std::size_t length) {
    std::vector<CardFileEntry> entries;
    for (std::size_t at = 0; at < length;) {
        const std::size_t entryLength = list[at];
        if (entryLength == 0 || entryLength > length - at) break;
        if (entryLength > kNameAt && list[at + 1] == kFileEntry) {
            const std::size_t nameLength = list[at + kNameLengthAt];
            if (kNameAt + nameLength > entryLength) break;
            entries.push_back({list[at + 2], std::string(reinterpret_cast<const char*>(list + at + kNameAt), nameLength)});
        }
        at += entryLength;
    }
    return entries;
}

std::vector<CardFileEntry> ReadCardFileList() {
    ByteVector list(kFirstListRoom, 0);
    DWORD length = UploadSSFDCFileProperties2(DWORD(list.size()), list.data());
    if (length > list.size()) {
        list.assign(length, 0);
        length = UploadSSFDCFileProperties2(DWORD(list.size()), list.data());
    }
    return ParseCardFileList(list.data(), std::min<std::size_t>(length, list.size()));
}

DWORD DeletePanelFile(BYTE type, BYTE number) {
    const BYTE payload[1] = {0};
    return DownloadToBank1(1, 0, 1, payload, 137, 6, type, number) & 0xFFFF;
}

int DeleteCardFilesByExtension(const std::string& extension) {
    int deleted = 0;
    for (const CardFileEntry& entry : ReadCardFileList()) {
        const std::string own = extensionOf(entry.name);
        if (own.size() != extension.size() || strcasecmp(own.c_str(), extension.c_str()) != 0) continue;
        if (DeletePanelFile(kFileEntry, entry.number) == 0) ++deleted;
    }
    return deleted;
}

std::size_t CardFileBodyStart(const BYTE* file, std::size_t available, std::uint32_t& total) {
    total = 0;
    if (available < 13) return 0;
    const std::size_t nameLength = file[12];
    if (21 + nameLength > available) return 0;
    total = ReadLittle32(file + 17 + nameLength);
    if (total < 23 + nameLength) return 0;
    return 23 + nameLength;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}
