// Project images on a FAT card: the ROM file's application, project and
// graphics as MIRAK\PROJECT.APP, .ROM and .XRM, without the descriptors.
#include <algorithm>
#include <functional>
#include <vector>

#include "DeviceShared.h"
#include "GraphicsTable.h"
#include "memcard/FatCard.h"

using namespace memcard::mirfs;
using memcard::progress;
using memcard::progressText;

namespace {

constexpr DWORD kPiece = 512;

// Copies `size` bytes of the disk file into a new card file, sending the
// bytes copied so far as progress. Card failures give 4101, a short disk file 4114.
void copyToCard(CSSFDCInterface* device, CFile& file, const char* path, DWORD size) {
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size);
    progress(CPM_SETPOS, 0, 0);
    CFatCard card(device);
    if (card.FatOpen(path, FAT_CREATE) != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
    BYTE buffer[kPiece];
    for (DWORD done = 0; done < size;) {
        const DWORD count = std::min(kPiece, size - done);
        if (file.Read(buffer, count) != count) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        if (card.FatWrite(buffer, int(count)) != int(count)) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        done += count;
        progress(CPM_SETPOS, 0, done);
    }
    progress(CPM_ENABLEPROGRESS, 0);
    if (card.FatClose() != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
}

// Copies a card file to the disk file, after a descriptor of version 1 when
// asked. A missing file gives `missing`, a failed read 4102.
void copyFromCard(CSSFDCInterface* device, CFile& file, const char* path, MIRSSFDCERRORCODE missing, bool descriptor) {
    CFatCard card(device);
    if (card.FatOpen(path, FAT_READ) != FAT_OK) ThrowSSFDC(missing);
    const DWORD size = card.FatGetSize();
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size);
    progress(CPM_SETPOS, 0, 0);
    if (descriptor) {
        BYTE head[kDescriptorBytes] = {};
        head[0] = 1;
        putLe32(head + 8, size);
        file.Write(head, sizeof head);
    }
    BYTE buffer[kPiece];
    for (DWORD done = 0; done < size;) {
        const DWORD count = std::min(kPiece, size - done);
        if (card.FatRead(buffer, int(count)) != int(count)) ThrowSSFDC(SSFDC_READ_PROBLEM);
        file.Write(buffer, count);
        done += count;
        progress(CPM_SETPOS, 0, done);
    }
    if (card.FatClose() != FAT_OK) ThrowSSFDC(SSFDC_READ_PROBLEM);
}

}  // namespace

void CMirSSFDCDevice::DownloadFATROMFile(const CString& fileName) {
    checkCard();
    memcard::progressStart("Downloading SSFDC ROM file.", "Application download in progress...");
    memcard::framed([&] {
        CFile file;
        memcard::openDiskFile(file, fileName, CFile::modeRead);
        const int made = CFatCard(this).FatMakeDir("MIRAK");
        if (made != FAT_OK && made != FAT_ERR_IS_DIRECTORY) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        for (const bool project : {false, true}) {
            if (project) progressText(CPM_SETMESSAGE, "Project download in progress...");
            BYTE descriptor[kDescriptorBytes];
            if (file.Read(descriptor, sizeof descriptor) != sizeof descriptor) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
            copyToCard(this, file, project ? "MIRAK\\PROJECT.ROM" : "MIRAK\\PROJECT.APP", le32(descriptor + 8));
        }
        progressText(CPM_SETMESSAGE, "Preparing graphics for download...");
        const DWORD position = DWORD(file.Seek(0, CFile::current));
        copyToCard(this, file, "MIRAK\\PROJECT.XRM", file.GetLength() - position);
        memcard::progressEnd("Successfully finished.");
    });
}

void CMirSSFDCDevice::UploadFATROMFile(const CString& fileName) {
    checkCard();
    memcard::progressStart("Uploading SSFDC ROM file.", "Application upload in progress...");
    memcard::framed([&] {
        memcard::UploadFile output(fileName);
        CFile& file = output.file();
        progress(CPM_ENABLEPROGRESS, 1);
        copyFromCard(this, file, "MIRAK\\PROJECT.APP", SSFDC_NO_APPLICATION, true);
        progress(CPM_ENABLEPROGRESS, 0);
        progressText(CPM_SETMESSAGE, "Project upload in progress...");
        copyFromCard(this, file, "MIRAK\\PROJECT.ROM", SSFDC_NO_PROJECT, true);
        progressText(CPM_SETMESSAGE, "Preparing graphics for uploading...");
        try {
            copyFromCard(this, file, "MIRAK\\PROJECT.XRM", SSFDC_NO_GRAPHICS, false);
        } catch (CSSFDCLibException* failure) {
            // A card without graphics still gives its application and project.
            if (failure->m_code == SSFDC_NO_GRAPHICS) output.keep();
            throw;
        }
        output.keep();
        memcard::progressEnd("Successfully finished.");
    });
}

namespace {

void deleteCardFile(CSSFDCInterface* device, const char* path, MIRSSFDCERRORCODE missing) {
    const int result = CFatCard(device).FatDelete(path);
    if (result == FAT_ERR_NO_FOLDER || result == FAT_ERR_NOT_FOUND) ThrowSSFDC(missing);
    if (result != FAT_OK) ThrowSSFDC(SSFDC_EOF_WHILE_DELETING);
}

}  // namespace

void CMirSSFDCDevice::FATDeleteApplication() { deleteCardFile(this, "MIRAK\\PROJECT.APP", SSFDC_NO_APPLICATION); }

void CMirSSFDCDevice::FATDeleteProject() { deleteCardFile(this, "MIRAK\\PROJECT.ROM", SSFDC_NO_PROJECT); }
