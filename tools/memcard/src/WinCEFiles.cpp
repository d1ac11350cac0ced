// WinCE area files: on a raw card MirFS files listed in the WinCE area
// directory by type and subtype, on a FAT card files named after them.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "DeviceShared.h"
#include "FatTransfer.h"
#include "FatNames.h"
#include "WCEHeader.h"
#include "afx/Exceptions.h"
#include "memcard/FatCard.h"
#include "win32/messagebox.h"
#include "win32/module.h"

using namespace memcard::mirfs;
using memcard::framed;
using memcard::openDiskFile;
using memcard::progress;
using memcard::progressText;
namespace wce = memcard::wce;

namespace {

constexpr DWORD kPiece = 512;

// The head of a disk file and whether it carries a header of its own.
struct DiskFile {
    std::vector<BYTE> head;
    std::uint64_t length = 0;
    std::int64_t modified = 0;
    bool valid = false;
    wce::Header header;
};

DiskFile inspectDiskFile(const CString& name) {
    CFile file;
    openDiskFile(file, name, CFile::modeRead);
    DiskFile disk;
    CFileStatus status;
    if (file.GetStatus(status)) disk.modified = status.m_mtime;
    disk.length = file.GetLength();
    disk.head.resize(std::size_t(std::min<std::uint64_t>(disk.length, wce::kHeadBytes)));
    if (!disk.head.empty()) disk.head.resize(file.Read(disk.head.data(), UINT(disk.head.size())));
    disk.valid = wce::isValidDiskHeader(disk.head.data(), disk.head.size(), disk.length) &&
                 wce::parse(disk.head.data(), disk.head.size(), disk.header);
    return disk;
}

bool isGeneric(unsigned type) { return type >= wce::kFirstGenericType; }

// Builds the properties record; shows it when asked. False on Cancel.
bool properties(CWCEFileProperties& record, unsigned type, unsigned subtype, const CString& name, bool showDialog) {
    record.type = BYTE(type);
    record.subtype = BYTE(subtype);
    record.fileName = name;
    record.time = std::int64_t(std::time(nullptr));
    if (!showDialog) return true;
    // The window lives in the window library, loaded when first asked for.
    if (memcard::shared().layer.editProperties == nullptr) LoadLibrary("P32SSFDCAppUI.dll");
    const auto edit = memcard::shared().layer.editProperties;
    return edit == nullptr || edit(record);
}

const char* downloadMode(const CString& file, unsigned type) {
    if (!isGeneric(type)) return "Downloading file";
    const int dot = file.ReverseFind('.');
    return dot >= 0 && file.Mid(dot + 1) == "svg" ? "Downloading SVG graphic file" : "Downloading generic file";
}

void uploadWindow() {
    if (!CMirSSFDCDevice::isProgressThreadStarted()) {
        CMirSSFDCDevice starter;
        starter.StartDialogThread(true);
    }
    memcard::progressStart("Uploading file.", "Upload in progress...");
}

// Names of the FAT volume that hold the project or the panel's code: no
// name pattern deletes them and no download by name replaces them. The path
// is compared as the FAT layer reads it: either separator, empty parts
// skipped, any case.
bool isProtectedFatFile(const CString& path) {
    static const char* const kNames[] = {"MIRAK\\PROJECT.APP", "MIRAK\\PROJECT.ROM", "MIRAK\\PROJECT.XRM",
                                         "MIRAK\\BOOT.BIN",    "MIRAK\\FIRM.BIN",    "MIRAK\\MIPS.BIN",
                                         "MIRAK\\MSER.BIN",    "MIRAK\\WCE.BIN"};
    std::string normal;
    std::string part;
    for (const char c : std::string(path.GetString()) + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
        } else if (!part.empty()) {
            normal += (normal.empty() ? "" : "\\") + part;
            part.clear();
        }
    }
    for (const char* name : kNames)
        if (memcard::fat::equalsIgnoringCase(normal, name)) return true;
    return false;
}

// A download whose card name is one of those is refused as a name taken by
// a system file, on either card kind; only the code file and WinCE image
// kinds write their own fixed names there.
void refuseProtectedName(unsigned type, unsigned subtype, const CString& name) {
    if (type == 4 || type == 5) return;
    if (isProtectedFatFile(wce::fatName(type, subtype, name))) ThrowSSFDC(SSFDC_NAME_OCCUPIED);
}

// The n-th file (from 1) the FAT layer lists for the pattern; empty when fewer.
CString nthFile(CSSFDCInterface* device, const char* pattern, DWORD n) {
    CFatCard card(device);
    CString name = card.FatListFirst(pattern);
    for (DWORD i = 1; i < n && !name.IsEmpty(); ++i) name = card.FatListNext();
    return name;
}

}  // namespace

void CMirSSFDCDevice::DownloadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype,
                                        bool showDialog) {
    checkCard();
    if (useFAT) return FATDownloadWinCEFile(file, name, type, subtype, showDialog);
    const DiskFile disk = inspectDiskFile(file);
    const CString fileName = disk.valid ? CString(disk.header.name.c_str()) : name;
    if (fileName.GetLength() > int(wce::kMaxNameLength)) ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    if (type > 255 || subtype > 255) ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    if (isGeneric(type)) {
        subtype = 1;
        refuseProtectedName(type, subtype, fileName);  // before a file of that name is replaced
        HandleFileByName(fileName, type, subtype);
        showDialog = false;
    }
    CWCEFileProperties record;
    if (!properties(record, type, subtype, fileName, showDialog)) return;
    refuseProtectedName(record.type, record.subtype, record.fileName);
    if (isGeneric(record.type)) record.time = disk.modified;
    DeleteWCEFile(record.type, record.subtype);

    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    memcard::progressStart(downloadMode(file, record.type), "Download in progress...");
    framed([&] {
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        CFile input;
        openDiskFile(input, file, CFile::modeRead);
        CSSFDCFile data(*this, &header);
        if (disk.valid) {
            data.LoadDiskFile(input, 0);
        } else {
            const std::vector<BYTE> head = wce::generate(record, DWORD(disk.length));
            data.Allocate(DWORD(head.size()), head.data());
            data.ReadDiskFilePart(input, DWORD(disk.length), DWORD(head.size()));
        }
        wce::storeEntry(directory, data, record.type, record.subtype);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::FATDownloadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype,
                                           bool showDialog) {
    const DiskFile disk = inspectDiskFile(file);
    const CString fileName = disk.valid ? CString(disk.header.name.c_str()) : name;
    if (isGeneric(type)) {
        subtype = 1;
        showDialog = false;
    }
    CWCEFileProperties record;
    if (!properties(record, type, subtype, fileName, showDialog)) return;
    refuseProtectedName(record.type, record.subtype, record.fileName);
    // A type and subtype without a FAT name (type 5 has one only for subtype
    // 0) is no kind of file the card takes: refused before anything starts.
    const CString path = wce::fatName(record.type, record.subtype, record.fileName);
    if (path.IsEmpty()) ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    memcard::progressStart(downloadMode(file, record.type), "Download in progress...");
    framed([&] {
        CFile input;
        openDiskFile(input, file, CFile::modeRead);
        // FAT files hold the bare data; keyboards keep their header.
        if (disk.valid && record.type != 6) input.Seek(LONG(disk.header.bytes()), CFile::begin);
        const DWORD total = m_progressTotal != 0 ? m_progressTotal : DWORD(disk.length);
        memcard::copyDiskToCard(this, input, path, m_progressBase, total);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::UploadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype) {
    checkCard();
    if (useFAT) return FATUploadWinCEFile(file, name, type, subtype);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(*this, header);
    directory.Open();
    const auto entries = directory.Entries();
    if (entries.empty()) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
    bool found = false;
    for (const auto& entry : entries) {
        if (name.IsEmpty() ? entry.type == type && entry.subtype == subtype
                           : memcard::fat::equalsIgnoringCase(wce::entryName(*this, header, entry), name.GetString())) {
            type = entry.type;
            subtype = entry.subtype;
            found = true;
            break;
        }
    }
    if (!found) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
    uploadWindow();
    framed([&] {
        for (const auto& entry : entries) {
            if (entry.type != type || entry.subtype != subtype) continue;
            CSSFDCFile data(*this, &header);
            progress(CPM_ENABLEPROGRESS, 1);
            data.LoadChained(entry.address, entry.size);
            progress(CPM_ENABLEPROGRESS, 0);
            // Keyboards go out whole, the other kinds without their header.
            DWORD skip = 0;
            if (type != 6) {
                wce::Header parsed;
                if (!wce::parse(data.m_data.data(), data.m_data.size(), parsed)) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
                skip = parsed.bytes();
            }
            data.m_data.erase(data.m_data.begin(), data.m_data.begin() + skip);
            data.m_size -= skip;
            data.WriteDiskFile(file);
        }
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::FATUploadWinCEFile(const CString& file, const CString& name, unsigned type, unsigned subtype) {
    checkCard();
    const bool namedKind = type == 2 || type == 6;
    CString path = wce::fatName(type, subtype, name.IsEmpty() && namedKind ? CString("*") : name);
    uploadWindow();
    framed([&] {
        if (path.Find('*') >= 0) {
            const CString found = CFatCard(this).FatListFirst(path.GetString());
            const bool inFolder = path.Left(6).CompareNoCase("MIRAK\\") == 0;
            path = found.IsEmpty() ? CString() : (inFolder ? CString("MIRAK\\") + found : found);
        } else if (type > 1000 && !path.IsEmpty()) {
            CFatCard probe(this);
            if (probe.FatOpen(path.GetString(), FAT_READ) != FAT_OK)
                path = CString("MIRAK\\") + name;
            else
                probe.FatClose();
        } else if (path.IsEmpty() && isGeneric(type)) {
            // A generic file without a name is taken by its place in the listing.
            const bool inFolder = type >= 64 && type <= 79;
            const unsigned base = type < 64 ? 48 : inFolder ? 64 : 80;
            const DWORD n = (type - base) * 256 + subtype;
            const CString found = nthFile(this, inFolder ? "MIRAK\\*" : "*", n);
            if (!found.IsEmpty()) path = inFolder ? CString("MIRAK\\") + found : found;
        }
        CFatCard card(this);
        if (path.IsEmpty() || card.FatOpen(path.GetString(), FAT_READ) != FAT_OK) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
        memcard::UploadFile disk(file);
        memcard::copyCardToDisk(card, disk.file());
        disk.keep();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::DeleteWinCEFile(const CString& pattern) {
    checkCard();
    if (useFAT) return FATDeleteWinCEFile(pattern);
    CString upper = pattern;
    upper.MakeUpper();
    // The directory is read anew after every deletion, as it changes with it.
    for (;;) {
        CSSFDCMainHeader header(*this);
        header.ReadAndVerify();
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        bool deleted = false;
        for (const auto& entry : directory.Entries()) {
            const std::string fileName = wce::entryName(*this, header, entry);
            if (!wce::wildcardMatch(upper.GetString(), fileName.c_str())) continue;
            if (!isGeneric(entry.type)) ThrowSSFDC(SSFDC_NAME_OCCUPIED);
            DeleteWCEFile(entry.type, entry.subtype);
            std::printf("Deleting existing file named %s...\n", fileName.c_str());
            deleted = true;
            break;
        }
        if (!deleted) return;
    }
}

void CMirSSFDCDevice::FATDeleteWinCEFile(const CString& pattern) {
    const CString passes[] = {pattern, "MIRAK\\" + pattern, "MIRAK\\" + pattern + ".NF?", "MIRAK\\" + pattern + ".KB?"};
    for (const CString& pass : passes) {
        const bool inFolder = pass.Left(6) == "MIRAK\\";
        for (;;) {
            const CString found = CFatCard(this).FatListFirst(pass.GetString());
            if (found.IsEmpty()) break;
            const CString path = inFolder ? CString("MIRAK\\") + found : found;
            if (isProtectedFatFile(path)) ThrowSSFDC(SSFDC_NAME_OCCUPIED);
            std::printf("Deleting existing file named %s...\n", path.GetString());
            if (CFatCard(this).FatDelete(path.GetString()) != FAT_OK) ThrowSSFDC(SSFDC_EOF_WHILE_DELETING);
        }
    }
}

void CMirSSFDCDevice::DeleteWCEFile(unsigned type, unsigned subtype) {
    if (useFAT) return FATDeleteWCEFile(type, subtype);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(*this, header);
    directory.Open();
    bool emptied = false;
    if (!directory.Remove(BYTE(type), BYTE(subtype), &emptied)) return;
    if (emptied) {
        header.at(H_WCE_PRESENT)[0] = 0;
        header.setWord(H_WCE_ADDRESS, 0);
        header.StoreHeader();
    } else {
        directory.StoreDirectory();
    }
}

void CMirSSFDCDevice::FATDeleteWCEFile(unsigned type, unsigned subtype) {
    CString pattern;
    pattern.Format(type == 2 ? "MIRAK\\%u_*.NFT" : "MIRAK\\%u_*.KBD", subtype);
    for (;;) {
        const CString found = CFatCard(this).FatListFirst(pattern.GetString());
        if (found.IsEmpty()) return;
        if (CFatCard(this).FatDelete((CString("MIRAK\\") + found).GetString()) != FAT_OK)
            ThrowSSFDC(SSFDC_EOF_WHILE_DELETING);
    }
}

void CMirSSFDCDevice::DeleteFont(FONTTYPE type, bool showBox) {
    const char* text = "";
    switch (type) {
        case FONT_DOUBLE: text = "Double font file is successfully deleted."; break;
        case FONT_LARGE: text = "Large font file is successfully deleted."; break;
        case FONT_EXTRA_LARGE: text = "Extra large font file is successfully deleted."; break;
        case FONT_ALL: text = "All font files are successfully deleted."; break;
        default: break;
    }
    if (type == FONT_ALL) {
        for (unsigned subtype : {2u, 3u, 4u}) DeleteWCEFile(2, subtype);
    } else if (type >= FONT_DOUBLE && type <= FONT_EXTRA_LARGE) {
        DeleteWCEFile(2, unsigned(type));
    }
    if (showBox) MessageBox(nullptr, text, "", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

void CMirSSFDCDevice::HandleFileByName(const CString& name, unsigned& type, unsigned& subtype) {
    {
        CSSFDCMainHeader header(*this);
        header.ReadAndVerify();
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        for (const auto& entry : directory.Entries()) {
            if (!memcard::fat::equalsIgnoringCase(wce::entryName(*this, header, entry), name.GetString())) continue;
            if (!isGeneric(entry.type)) ThrowSSFDC(SSFDC_NAME_OCCUPIED);
            DeleteWCEFile(entry.type, entry.subtype);
            break;
        }
    }
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(*this, header);
    directory.Open();
    while (directory.Find(BYTE(type), BYTE(subtype)) >= 0) {
        if (subtype <= 254) {
            ++subtype;
        } else {
            subtype = 1;
            if (++type > 254) ThrowSSFDC(SSFDC_NO_FREE_SUBTYPES);
        }
    }
}

bool CMirSSFDCDevice::CheckWCEHeaderIntegrity() {
    try {
        CSSFDCMainHeader header(*this);
        header.ReadAndVerify();
        CSSFDCWCEDirectory directory(*this, header);
        return directory.CheckIntegrity();
    } catch (CSSFDCLibException* failure) {
        delete failure;
        return false;
    }
}

void CMirSSFDCDevice::CreateWCEFSPlaceholder(int blocks, int type, int subtype) {
    static const char* const kTooSmall = "Card is not big enough to create placeholder of specified size.";
    checkCard();
    const unsigned cardBlocks = m_status.numberOfBlocks;
    if (useFAT) {
        if (unsigned(blocks) > cardBlocks) MessageBox(nullptr, kTooSmall, "", MB_OK);
        return;
    }
    if (type == -1) type = 6;
    if (subtype == -1) subtype = 0;
    if (blocks == -1) blocks = int(cardBlocks / 2);
    // Block 0 holds the main header and never belongs to a placeholder.
    if (blocks <= 0 || unsigned(blocks) >= cardBlocks || type < 0 || type > 255 || subtype < 0 || subtype > 255) {
        MessageBox(nullptr, kTooSmall, "", MB_OK);
        return;
    }
    const unsigned start = cardBlocks - unsigned(blocks);
    // Only the old entry's own chain is freed, with the entry itself.
    DeleteWCEFile(unsigned(type), unsigned(subtype));

    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    const unsigned last = std::min(cardBlocks, header.blocks());
    if (last <= start) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    for (unsigned block = start; block < last; ++block) {
        if (header.freeCounter(block) < header.bytesPerBlock()) {
            if (MessageBox(nullptr, "Specified area is not empty. Do you wish to continue?", "",
                           MB_YESNO | MB_ICONQUESTION) == IDNO)
                return;
            break;
        }
    }
    for (unsigned block = start; block < last; ++block) header.setEntry(block, 0, WORD(block + 1 < last ? block + 1 : 0));
    framed([&] {
        CSSFDCWCEDirectory directory(*this, header);
        directory.Open();
        directory.AddEntry(BYTE(type), BYTE(subtype), CSSFDCAddr(WORD(start), 0, 0),
                           DWORD(last - start) * m_status.bytesPerBlock);
        directory.StoreDirectory();
    });
}
