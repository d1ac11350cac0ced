#include "WCEHeader.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "DeviceShared.h"

namespace memcard::wce {

bool parse(const BYTE* data, std::size_t length, Header& header) {
    if (length < 13) return false;
    const unsigned n = data[12];
    if (length < 23 + std::size_t(n)) return false;
    header.version = data[0];
    header.second = data[5];
    header.minute = data[6];
    header.hour = data[7];
    header.day = data[8];
    header.month = data[9];
    header.year = mirfs::le16(data + 10);
    header.name.assign(reinterpret_cast<const char*>(data + 13), n);
    header.flagsLowFirst = mirfs::le32(data + 13 + n);
    header.totalSize = mirfs::le32(data + 17 + n);
    header.recordSize = data[21 + n];
    header.kindByte = data[22 + n];
    header.rest.assign(data + 23 + n, data + length);
    return true;
}

bool isValidDiskHeader(const BYTE* data, std::size_t length, std::uint64_t fileLength) {
    length = std::min<std::size_t>(length, kHeadBytes);
    if (length < 13 || data[0] != 1) return false;
    if (data[5] > 59 || data[6] > 59 || data[7] > 23 || data[8] > 31 || data[9] > 12) return false;
    const unsigned n = data[12];
    if (n > kMaxNameLength || 21 + std::size_t(n) > length) return false;
    const DWORD low = mirfs::le32(data + 17 + n), high = mirfs::be32(data + 17 + n);
    return low == fileLength || high == fileLength;
}

std::vector<BYTE> generate(const CWCEFileProperties& properties, DWORD dataLength) {
    const std::string name(properties.fileName.GetString(), std::size_t(properties.fileName.GetLength()));
    const DWORD n = DWORD(std::min<std::size_t>(name.size(), kMaxNameLength));
    std::vector<BYTE> header(23 + n, 0);
    header[0] = properties.type;
    const std::time_t when = std::time_t(properties.time);
    std::tm local{};
    localtime_r(&when, &local);
    header[5] = BYTE(local.tm_sec % 60);
    header[6] = BYTE(local.tm_min);
    header[7] = BYTE(local.tm_hour);
    header[8] = BYTE(local.tm_mday);
    header[9] = BYTE(local.tm_mon + 1);
    mirfs::putLe16(header.data() + 10, WORD(local.tm_year + 1900));
    header[12] = BYTE(n);
    std::memcpy(header.data() + 13, name.data(), n);
    const bool system = properties.type < kFirstGenericType;
    const DWORD flags = (properties.hwCopying ? 1u : 0u) | (properties.equalSizeRecords ? 2u : 0u) |
                        (properties.permanent && system ? 4u : 0u);
    mirfs::putBe32(header.data() + 13 + n, flags);
    mirfs::putLe32(header.data() + 17 + n, dataLength + 23 + n);
    header[21 + n] = 12;
    header[22 + n] = system ? 15 : 0;
    return header;
}

CString fatName(unsigned type, unsigned subtype, const CString& name) {
    static const char* const kCode[] = {"MIRAK\\BOOT.BIN", "MIRAK\\FIRM.BIN", "MIRAK\\MIPS.BIN", "MIRAK\\MSER.BIN"};
    CString path;
    switch (type) {
        case 2: path.Format("MIRAK\\%u_%s.NFT", subtype, name.GetString()); return path;
        case 4: return subtype >= 1 && subtype <= 4 ? CString(kCode[subtype - 1]) : CString();
        case 5: return subtype == 0 ? CString("MIRAK\\WCE.BIN") : CString();
        case 6: path.Format("MIRAK\\%u_%s.KBD", subtype, name.GetString()); return path;
        default:
            if (type >= 64 && type <= 79) return name.IsEmpty() ? CString() : CString("MIRAK\\") + name;
            return name;
    }
}

bool wildcardMatch(const char* pattern, const char* name) {
    // Greedy match with one back-track point, as file-name wildcards go.
    const char *star = nullptr, *resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern != '\0' && std::toupper(BYTE(*pattern)) == std::toupper(BYTE(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

std::vector<BYTE> readHead(CMirSSFDCDevice& device, mirfs::CSSFDCMainHeader& header,
                           const mirfs::CSSFDCWCEDirectory::Entry& entry, DWORD limit) {
    mirfs::CSSFDCFile file(device, &header);
    file.LoadChained(entry.address, std::min(entry.size, limit));
    return file.m_data;
}

std::string entryName(CMirSSFDCDevice& device, mirfs::CSSFDCMainHeader& header,
                      const mirfs::CSSFDCWCEDirectory::Entry& entry) {
    const std::vector<BYTE> head = readHead(device, header, entry);
    Header parsed;
    return parse(head.data(), head.size(), parsed) ? parsed.name : std::string();
}

void storeEntry(mirfs::CSSFDCWCEDirectory& directory, mirfs::CSSFDCFile& data, BYTE type, BYTE subtype) {
    if (data.m_size == 0) ThrowSSFDC(SSFDC_INPUT_FILE_EMPTY);
    progress(CPM_ENABLEPROGRESS, 1);
    CSSFDCAddr address;
    data.Store(address, 1, 1, true);
    progress(CPM_ENABLEPROGRESS, 0);
    directory.AddEntry(type, subtype, address, data.m_size);
    directory.StoreDirectory();
}

}  // namespace memcard::wce
