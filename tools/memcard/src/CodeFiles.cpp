// Panel code files (boot, firmware, MIPS code, MIPS service) and keyboard
// layouts on the card, and the version texts read from their headers.
#include <cstring>
#include <string>

#include "DeviceShared.h"
#include "FatTransfer.h"
#include "WCEHeader.h"
#include "win32/messagebox.h"

using namespace memcard::mirfs;
using memcard::framed;
using memcard::openDiskFile;
using memcard::progress;
namespace wce = memcard::wce;

namespace {

struct CodeKind {
    const char* fatName;
    const char* downloadMode;
    const char* uploadMode;
};
const CodeKind kKinds[] = {
    {"MIRAK\\BOOT.BIN", "Downloading Mirak boot file.", "Uploading Mirak boot file."},
    {"MIRAK\\FIRM.BIN", "Downloading Mirak firmware file.", "Uploading Mirak firmware file."},
    {"MIRAK\\MIPS.BIN", "Downloading Mirak MIPS file.", "Uploading Mirak MIPS file."},
    {"MIRAK\\MSER.BIN", "Downloading Mirak MIPS service file.", "Uploading Mirak MIPS service file."},
};

bool knownKind(MIRAKCODETYPE kind) { return unsigned(kind) < 4; }

// A header's code or keyboard fields: bytes 13 + N, 23 + N and 25 + N on.
constexpr DWORD kVersionEnd = 36;   // the version name ends at 36 + N
constexpr DWORD kVersionRead = kVersionEnd + 255;

// The number within field [first, last) of the text: leading spaces
// skipped, decimal digits up to the first other character, 0 without any.
int fieldNumber(const std::string& text, std::size_t first, std::size_t last) {
    last = std::min(last, text.size());
    std::size_t i = first;
    while (i < last && text[i] == ' ') ++i;
    int value = 0;
    for (; i < last && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

struct VersionFields {
    std::string name, mark, versionName;
};

// The name, compatibility mark and version name of a header; false when the
// bytes end before the version name does.
bool versionFields(const BYTE* data, std::size_t length, VersionFields& fields) {
    if (length < 13) return false;
    const unsigned n = data[12];
    if (length < kVersionEnd + n) return false;
    fields.name.assign(reinterpret_cast<const char*>(data + 13), n);
    fields.mark.assign(reinterpret_cast<const char*>(data + 23 + n), 2);
    fields.versionName.assign(reinterpret_cast<const char*>(data + 25 + n), 11);
    // Texts end at a zero byte.
    for (std::string* text : {&fields.name, &fields.mark, &fields.versionName})
        if (const auto zero = text->find('\0'); zero != std::string::npos) text->resize(zero);
    return true;
}

CString codeVersionText(const VersionFields& fields, CCodeFileDesc* descriptor) {
    const std::string& v = fields.versionName;
    const std::string tail = fields.name.size() > 2 ? fields.name.substr(2) : std::string();
    const int build = fieldNumber(v, 7, 11);
    const char letter = v.size() > 5 ? v[5] : '\0';
    CString number;
    number.Format("%01d%02d%c", fieldNumber(v, 0, 3), fieldNumber(v, 3, 5), letter);
    CString text = CString(tail.c_str()) + "/" + number + "-" + fields.mark.c_str();
    if (build != 0) {
        CString suffix;
        suffix.Format("-%02d", build);
        text += suffix;
    }
    if (descriptor != nullptr)
        descriptor->SetFrom(build, fieldNumber(fields.mark, 0, 2), static_cast<signed char>(letter), fieldNumber(v, 0, 3),
                            fieldNumber(v, 3, 5), fieldNumber(tail, 0, tail.size()));
    return text;
}

CString keyboardText(const char* opening, const VersionFields& fields) {
    CString version;
    version.Format("%01d-%02d", fieldNumber(fields.versionName, 0, 3), fieldNumber(fields.versionName, 3, 5));
    return CString(opening) + "\"" + fields.name.c_str() + "\"\t" + version;
}

void resetDescriptor(CCodeFileDesc* descriptor) {
    if (descriptor != nullptr) descriptor->SetFrom(-1, -1, static_cast<signed char>(255), -1, -1, -1);
}

// Reads 13 bytes, the name and 23 more from an open card file.
bool readFatHeader(CFatCard& card, std::vector<BYTE>& head) {
    head.assign(13, 0);
    if (card.FatRead(head.data(), 13) != 13) return false;
    const unsigned n = head[12];
    head.resize(kVersionEnd + n);
    if (n != 0 && card.FatRead(head.data() + 13, int(n)) != int(n)) return false;
    return card.FatRead(head.data() + 13 + n, 23) == 23;
}

// The first entry of the pair's head, as much as the version text needs.
bool entryHead(CMirSSFDCDevice& device, CSSFDCMainHeader& header, BYTE type, BYTE subtype, std::vector<BYTE>& head) {
    CSSFDCWCEDirectory directory(device, header);
    directory.Open();
    for (const auto& entry : directory.Entries()) {
        if (entry.type != type || entry.subtype != subtype) continue;
        head = wce::readHead(device, header, entry, kVersionRead);
        return true;
    }
    return false;
}

}  // namespace

bool CMirSSFDCDevice::GetFileType(MIRAKCODETYPE kind, unsigned& type, unsigned& subtype) {
    if (!knownKind(kind)) {
        type = subtype = 0;
        ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    }
    type = 4;
    subtype = unsigned(kind) + 1;
    return true;
}

void CMirSSFDCDevice::DownloadMirakCode(const CString& file, MIRAKCODETYPE kind) {
    checkCard();
    unsigned type = 0, subtype = 0;
    GetFileType(kind, type, subtype);
    if (useFAT) return FATDownloadMirakCode(file, kind);
    DeleteWCEFile(type, subtype);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    memcard::progressStart(kKinds[kind].downloadMode, "Download in progress.");
    framed([&] {
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        CFile input;
        openDiskFile(input, file, CFile::modeRead);
        // A code file carries its own header and is stored unchanged.
        CSSFDCFile data(*this, &header);
        data.LoadDiskFile(input, 0);
        wce::storeEntry(directory, data, BYTE(type), BYTE(subtype));
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::FATDownloadMirakCode(const CString& file, MIRAKCODETYPE kind) {
    unsigned type = 0, subtype = 0;
    GetFileType(kind, type, subtype);
    memcard::progressStart(kKinds[kind].downloadMode, "Download in progress.");
    framed([&] {
        CFile input;
        openDiskFile(input, file, CFile::modeRead);
        const DWORD length = DWORD(input.GetLength());
        if (CFatCard(this).FatFreeBytes() < length) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        memcard::copyDiskToCard(this, input, kKinds[kind].fatName, 0, length);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::UploadMirakCode(const CString& file, MIRAKCODETYPE kind) {
    checkCard();
    if (useFAT) return FATUploadMirakCode(file, kind);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    memcard::progressStart(knownKind(kind) ? kKinds[kind].uploadMode : "Unknown file type", "Uploading in progress.");
    framed([&] {
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        unsigned type = 0, subtype = 0;
        GetFileType(kind, type, subtype);
        for (const auto& entry : directory.Entries()) {
            if (entry.type != type || entry.subtype != subtype) continue;
            CSSFDCFile data(*this, &header);
            progress(CPM_ENABLEPROGRESS, 1);
            data.LoadChained(entry.address, entry.size);
            progress(CPM_ENABLEPROGRESS, 0);
            data.WriteDiskFile(file);
            memcard::progressEnd("Successfully finished.");
            return;
        }
        progress(CPM_ENABLEFINISH, 1);
    });
}

void CMirSSFDCDevice::FATUploadMirakCode(const CString& file, MIRAKCODETYPE kind) {
    unsigned type = 0, subtype = 0;
    GetFileType(kind, type, subtype);
    memcard::progressStart(kKinds[kind].uploadMode, "Uploading in progress.");
    framed([&] {
        memcard::UploadFile disk(file);
        CFatCard card(this);
        if (card.FatOpen(kKinds[kind].fatName, FAT_READ) != FAT_OK) ThrowSSFDC(SSFDC_READ_PROBLEM);
        memcard::copyCardToDisk(card, disk.file());
        disk.keep();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::DeleteMirakCode(MIRAKCODETYPE kind, bool showBox) {
    unsigned type = 0, subtype = 0;
    GetFileType(kind, type, subtype);
    if (useFAT)
        FATDeleteMirakCode(kind);
    else
        DeleteWCEFile(type, subtype);
    if (showBox) MessageBox(nullptr, "File is deleted successfully.", "", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

void CMirSSFDCDevice::FATDeleteMirakCode(MIRAKCODETYPE kind) {
    unsigned type = 0, subtype = 0;
    GetFileType(kind, type, subtype);
    const int result = CFatCard(this).FatDelete(kKinds[kind].fatName);
    if (result == FAT_ERR_NOT_FOUND) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
    if (result != FAT_OK) ThrowSSFDC(SSFDC_EOF_WHILE_DELETING);
}

CString CMirSSFDCDevice::getCodeVersion(MIRAKCODETYPE kind, CCodeFileDesc* descriptor) {
    resetDescriptor(descriptor);
    if (!IsFormatted(true)) return "-";
    checkCard();
    if (useFAT) return getFATCodeVersion(kind, descriptor);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    try {
        unsigned type = 0, subtype = 0;
        GetFileType(kind, type, subtype);
        std::vector<BYTE> head;
        VersionFields fields;
        if (entryHead(*this, header, BYTE(type), BYTE(subtype), head) && versionFields(head.data(), head.size(), fields))
            return codeVersionText(fields, descriptor);
    } catch (CSSFDCLibException* failure) {
        delete failure;
    }
    return "-";
}

CString CMirSSFDCDevice::getFATCodeVersion(MIRAKCODETYPE kind, CCodeFileDesc* descriptor) {
    resetDescriptor(descriptor);
    if (!IsFormatted(true)) return "-";
    checkCard();
    if (!knownKind(kind)) return "-";
    CFatCard card(this);
    if (card.FatOpen(kKinds[kind].fatName, FAT_READ) != FAT_OK) return "-";
    std::vector<BYTE> head;
    VersionFields fields;
    CString text = "-";
    if (readFatHeader(card, head) && versionFields(head.data(), head.size(), fields)) text = codeVersionText(fields, descriptor);
    card.FatClose();
    return text;
}

CString CMirSSFDCDevice::getKbdVersion(unsigned char keyboard) {
    if (!IsFormatted(true)) return "";
    checkCard();
    if (useFAT) return getFATKbdVersion(keyboard);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    try {
        std::vector<BYTE> head;
        VersionFields fields;
        if (entryHead(*this, header, 6, keyboard, head) && versionFields(head.data(), head.size(), fields)) {
            CString opening;
            opening.Format("%d %d\t", 6, keyboard);
            return keyboardText(opening.GetString(), fields);
        }
    } catch (CSSFDCLibException* failure) {
        delete failure;
    }
    return "";
}

CString CMirSSFDCDevice::getFATKbdVersion(unsigned char keyboard) {
    if (!IsFormatted(true)) return "";
    checkCard();
    CString pattern;
    pattern.Format("MIRAK\\%d_*.KBD", keyboard);
    const CString found = CFatCard(this).FatListFirst(pattern.GetString());
    if (found.IsEmpty()) return "";
    CFatCard card(this);
    if (card.FatOpen((CString("MIRAK\\") + found).GetString(), FAT_READ) != FAT_OK) return "";
    std::vector<BYTE> head;
    VersionFields fields;
    CString text;
    if (readFatHeader(card, head) && versionFields(head.data(), head.size(), fields)) {
        CString opening;
        opening.Format("6 %d\t", keyboard);
        text = keyboardText(opening.GetString(), fields);
    }
    card.FatClose();
    return text;
}

int CMirSSFDCDevice::FATListKeyboards(CString& list) {
    list.Empty();
    CFatCard card(this);
    int count = 0;
    for (CString name = card.FatListFirst("MIRAK\\*.KBD"); !name.IsEmpty(); name = card.FatListNext()) {
        CString line;
        line.Format("6 %d \"%s\" 0-00\n", ++count, name.GetString());
        list += line;
    }
    return count;
}
