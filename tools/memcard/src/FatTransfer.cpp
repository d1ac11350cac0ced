// Copies between disk files and files of the FAT volume, in pieces of 512
// bytes, with the bytes copied as progress.
#include "FatTransfer.h"

#include <algorithm>
#include <memory>

#include "DeviceShared.h"

namespace memcard {

namespace {
constexpr DWORD kPiece = 512;
}  // namespace

// Copies a disk file's bytes from its current position into a new card file.
void copyDiskToCard(CSSFDCInterface* device, CFile& file, const CString& path, DWORD base, DWORD total) {
    auto card = std::make_unique<CFatCard>(device);
    int made = card->FatOpen(path.GetString(), FAT_CREATE);
    if (made == FAT_ERR_NO_FOLDER && path.Left(5).CompareNoCase("MIRAK") == 0) {
        card.reset();
        const int folder = CFatCard(device).FatMakeDir("MIRAK");
        if (folder != FAT_OK && folder != FAT_ERR_IS_DIRECTORY) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        card = std::make_unique<CFatCard>(device);
        made = card->FatOpen(path.GetString(), FAT_CREATE);
    }
    if (made != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, total);
    progress(CPM_SETRANGE, 0, total);
    progress(CPM_SETPOS, 0, base);
    BYTE buffer[kPiece];
    DWORD done = 0;
    for (UINT got; (got = file.Read(buffer, kPiece)) > 0;) {
        if (card->FatWrite(buffer, int(got)) != int(got)) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        done += got;
        progress(CPM_SETPOS, 0, done + base);
    }
    if (card->FatClose() != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
    progress(CPM_ENABLEPROGRESS, 0);
}

// Copies an open card file into the disk file; 4102 when it cannot be read.
void copyCardToDisk(CFatCard& card, CFile& disk) {
    const DWORD size = card.FatGetSize();
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size);
    BYTE buffer[kPiece];
    for (DWORD done = 0; done < size;) {
        const DWORD count = std::min(kPiece, size - done);
        if (card.FatRead(buffer, int(count)) != int(count)) ThrowSSFDC(SSFDC_READ_PROBLEM);
        disk.Write(buffer, count);
        done += count;
        progress(CPM_SETPOS, 0, done);
    }
    if (card.FatClose() != FAT_OK) ThrowSSFDC(SSFDC_READ_PROBLEM);
    progress(CPM_ENABLEPROGRESS, 0);
}

}  // namespace memcard
