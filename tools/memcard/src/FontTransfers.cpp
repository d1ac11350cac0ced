// Panel fonts on the card (a WinCE area file of kind 2, or MIRAK\<subtype>_<name>.NFT
// on a FAT card) and raw transfers of block ranges between a disk file and the card.
#include <algorithm>
#include <cstdio>

#include "DeviceShared.h"
#include "FatTransfer.h"
#include "WCEHeader.h"

using namespace memcard::mirfs;
using memcard::framed;
using memcard::openDiskFile;
using memcard::progress;
using memcard::progressText;

namespace {

constexpr unsigned kMaxFontName = 64;
constexpr DWORD kFileHead = 4;        // kind, subtype, two reserved bytes
constexpr DWORD kBodyHead = 13;       // its byte 12 is the name's length
constexpr DWORD kDescription = 21;
constexpr DWORD kClosing = 4;
constexpr BYTE kFontKind = 2;

// What a font file's first bytes say.
struct FontFile {
    BYTE kind = 0;
    BYTE subtype = 0;
    CString name;
    DWORD length = 0;
};

void readExactly(CFile& file, BYTE* into, UINT count) {
    if (file.Read(into, count) != count) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
}

// Reads and checks a font file's heads, name and description against the
// file's length; leaves the file at its start.
FontFile inspectFont(CFile& file) {
    FontFile font;
    const std::uint64_t length = file.GetLength();
    if (length == 0) ThrowSSFDC(SSFDC_ZERO_LENGTH);
    if (length > 0x7FFFFFFF) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    font.length = DWORD(length);
    BYTE head[kFileHead + kBodyHead];
    readExactly(file, head, sizeof head);
    font.kind = head[0];
    font.subtype = head[1];
    const unsigned n = head[kFileHead + 12];
    if (n > kMaxFontName || font.kind != kFontKind) ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    char name[kMaxFontName + 1] = {};
    readExactly(file, reinterpret_cast<BYTE*>(name), n);
    // The name becomes part of a card path: it names no folder.
    if (std::find_if(name, name + n, [](char c) { return c == '\\' || c == '/' || c == '\0'; }) != name + n)
        ThrowSSFDC(SSFDC_UNKNOWN_WCE_TYPE);
    font.name = CString(name);
    BYTE description[kDescription];
    readExactly(file, description, sizeof description);
    const std::uint64_t records = std::uint64_t(le32(description + 10)) * le32(description + 14);
    if (kFileHead + kBodyHead + n + kDescription + records + kClosing > length) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
    file.SeekToBegin();
    return font;
}

unsigned fontSubtype(FONTTYPE type) { return type == 2 ? 2 : type == 3 ? 3 : 4; }

// Waits for the window the caller started and shows the operation's texts.
void fontWindow(const char* mode, const char* message) {
    memcard::waitForProgressWindow();
    progress(CPM_ENABLEFINISH, 0);
    progressText(CPM_SETMODE, mode);
    progressText(CPM_SETMESSAGE, message);
}

}  // namespace

void CMirSSFDCDevice::FontDownload(const CString& file) {
    checkCard();
    if (useFAT)
        fontDownloadFAT(file);
    else
        fontDownloadRaw(file);
}

void CMirSSFDCDevice::fontDownloadFAT(const CString& file) {
    CFile input;
    openDiskFile(input, file, CFile::modeRead);
    const FontFile font = inspectFont(input);
    FATDeleteWCEFile(font.kind, font.subtype);
    fontWindow("Downloading font file.", "Download in progress.");
    progress(CPM_SHOWSIZE, 1);
    framed([&] {
        input.Seek(kFileHead, CFile::begin);
        CString path;
        path.Format("MIRAK\\%d_%s.NFT", font.subtype, font.name.GetString());
        memcard::copyDiskToCard(this, input, path, 0, font.length - kFileHead);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::fontDownloadRaw(const CString& file) {
    CFile input;
    openDiskFile(input, file, CFile::modeRead);
    const FontFile font = inspectFont(input);
    DeleteWCEFile(font.kind, font.subtype);
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(*this, header);
    directory.Open();
    fontWindow("Downloading font file.", "Download in progress.");
    framed([&] {
        // The font body is a WinCE area file with the font's header as it is.
        CSSFDCFile data(*this, &header);
        data.Allocate(font.length - kFileHead);
        input.Seek(kFileHead, CFile::begin);
        readExactly(input, data.m_data.data(), UINT(data.m_size));
        CSSFDCAddr address;
        for (;;) {
            const unsigned run = header.TakeFreeRun(1, data.m_size);
            const std::vector<BYTE> table = header.m_data;
            address = CSSFDCAddr(WORD(run), 0, 0);
            try {
                progress(CPM_ENABLEPROGRESS, 1);
                data.Store(address, 2, 2, true);
                progress(CPM_ENABLEPROGRESS, 0);
                break;
            } catch (const DoContinuousRetry& failed) {
                // The block that refused its data is marked bad and the
                // font starts again in a run without it.
                header.m_data = table;
                header.markBad(failed.block);
                if (verbose)
                    std::printf("CMirSSFDCDevice::FontDownload failed at block %ld. Retrying from the beginning...\n",
                                long(failed.block));
            }
        }
        directory.AddEntry(kFontKind, font.subtype, address, data.m_size);
        directory.StoreDirectory();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::FontUpload(const CString& file, FONTTYPE type) {
    checkCard();
    if (useFAT)
        fontUploadFAT(file, fontSubtype(type));
    else
        fontUploadRaw(file, fontSubtype(type));
}

void CMirSSFDCDevice::fontUploadFAT(const CString& file, unsigned subtype) {
    memcard::UploadFile output(file);
    CFile& disk = output.file();
    StartDialogThread(true);
    fontWindow("Uploading font file.", "Upload in progress...");
    framed([&] {
        CString pattern;
        pattern.Format("MIRAK\\%u_*.NFT", subtype);
        const CString found = CFatCard(this).FatListFirst(pattern.GetString());
        if (found.IsEmpty()) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
        CFatCard card(this);
        if (card.FatOpen((CString("MIRAK\\") + found).GetString(), FAT_READ) != FAT_OK) ThrowSSFDC(SSFDC_READ_PROBLEM);
        const BYTE head[kFileHead] = {kFontKind, BYTE(subtype), 0, 0};
        disk.Write(head, sizeof head);
        memcard::copyCardToDisk(card, disk);
        output.keep();
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::fontUploadRaw(const CString& file, unsigned subtype) {
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    CSSFDCWCEDirectory directory(*this, header);
    directory.Open();
    if (directory.Find(kFontKind, BYTE(subtype)) < 0) ThrowSSFDC(SSFDC_WCE_NOT_FOUND);
    StartDialogThread(true);
    fontWindow("Uploading font file.", "Upload in progress...");
    framed([&] {
        for (const auto& entry : directory.Entries()) {
            if (entry.type != kFontKind || entry.subtype != subtype) continue;
            CSSFDCFile data(*this, &header);
            progress(CPM_ENABLEPROGRESS, 1);
            data.LoadChained(entry.address, entry.size);
            progress(CPM_ENABLEPROGRESS, 0);
            const BYTE head[kFileHead] = {kFontKind, BYTE(subtype), 0, 0};
            data.m_data.insert(data.m_data.begin(), head, head + kFileHead);
            data.m_size += kFileHead;
            data.WriteDiskFile(file);
        }
        memcard::progressEnd("Successfully finished.");
    });
}

namespace {

// The blocks of a raw transfer: no more than the card has from `first` on.
unsigned rawBlocks(const CSSFDCStatus& status, unsigned count, unsigned first) {
    if (first >= status.numberOfBlocks) ThrowSSFDC(SSFDC_NOT_ENOUGH_PARAMETERS);
    return std::min(count, unsigned(status.numberOfBlocks) - first);
}

void rawWindow(const CSSFDCStatus& status, const char* mode, unsigned blocks) {
    fontWindow(mode, "download in progress...");
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, LPARAM(blocks) * status.bytesPerBlock);
    progress(CPM_SETRANGE, 0, LPARAM(blocks) * status.pagesPerBlock);
    progress(CPM_ENABLEPROGRESS, 0);
}

void rawPosition(unsigned page) {
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETPOS, 0, page);
    progress(CPM_ENABLEPROGRESS, 0);
}

}  // namespace

void CMirSSFDCDevice::RawDownload(const CString& file, unsigned count, unsigned first) {
    const unsigned blocks = rawBlocks(m_status, count, first);
    CFile input;
    openDiskFile(input, file, CFile::modeRead);
    rawWindow(m_status, "Raw SSFDC contents download.", blocks);
    framed([&] {
        const unsigned pagesPerBlock = m_status.pagesPerBlock, pageBytes = m_status.bytesPerPage;
        std::vector<BYTE> page(pageBytes);
        for (unsigned i = 0; i < blocks * pagesPerBlock; ++i) {
            rawPosition(i);
            const unsigned target = first * pagesPerBlock + i;
            if (i % pagesPerBlock == 0) {
                bool bad = false;
                deleteBlock(target, bad);
            }
            if (input.Read(page.data(), pageBytes) != pageBytes) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
            if (!writePage(target, page.data(), pageBytes, false)) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        }
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::RawUpload(const CString& file, unsigned count, unsigned first) {
    const unsigned blocks = rawBlocks(m_status, count, first);
    memcard::UploadFile upload(file);
    CFile& output = upload.file();
    rawWindow(m_status, "Raw SSFDC contents upload.", blocks);
    framed([&] {
        const unsigned pagesPerBlock = m_status.pagesPerBlock, pageBytes = m_status.bytesPerPage;
        std::vector<BYTE> page(pageBytes);
        for (unsigned i = 0; i < blocks * pagesPerBlock; ++i) {
            rawPosition(i);
            if (!readPage(first * pagesPerBlock + i, page.data(), pageBytes)) ThrowSSFDC(SSFDC_READ_PROBLEM);
            output.Write(page.data(), pageBytes);
        }
        upload.keep();
        memcard::progressEnd("Successfully finished.");
    });
}
