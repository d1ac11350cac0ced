// Project images on a FAT card: the ROM file's application, project and
// graphics as MIRAK\PROJECT.APP, .ROM and .XRM, without the descriptors.
#include <algorithm>
#include <functional>
#include <vector>

#include "DeviceShared.h"
#include "GraphicsTable.h"
#include "RomFile.h"
#include "memcard/FatCard.h"

using namespace memcard::mirfs;
using memcard::progress;
using memcard::progressText;

namespace {

constexpr DWORD kPiece = 512;

// Copies bytes into a new card file, sending the bytes copied so far as
// progress. A card without room gives 4100, any other card failure 4101; a
// failed copy is closed, so that its clusters belong to it and go with it
// when it is deleted.
void copyToCard(CSSFDCInterface* device, const std::vector<BYTE>& bytes, std::size_t from, const char* path) {
    const DWORD size = DWORD(bytes.size() - from);
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size);
    progress(CPM_SETPOS, 0, 0);
    CFatCard card(device);
    if (const int opened = card.FatOpen(path, FAT_CREATE); opened != FAT_OK)
        ThrowSSFDC(opened == FAT_ERR_NO_ROOM ? SSFDC_NO_FREE_SPACE : SSFDC_WRITE_PROBLEM);
    const auto fail = [&](MIRSSFDCERRORCODE code) {
        card.FatClose();
        ThrowSSFDC(code);
    };
    for (DWORD done = 0; done < size;) {
        const DWORD count = std::min(kPiece, size - done);
        const int written = card.FatWrite(bytes.data() + from + done, int(count));
        // A write that ends short found the card full.
        if (written < 0) fail(SSFDC_WRITE_PROBLEM);
        if (written != int(count)) fail(SSFDC_NO_FREE_SPACE);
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

// The new parts are written under names of their own beside the card's
// project; they replace it only when all are written, and a download that
// stops before deletes what it wrote, so the card keeps its old project.
class StagedParts {
public:
    explicit StagedParts(CSSFDCInterface* device) : device_(device) {}
    StagedParts(const StagedParts&) = delete;
    StagedParts& operator=(const StagedParts&) = delete;
    ~StagedParts() {
        for (const Part* part : written_) CFatCard(device_).FatDelete(part->staged);
    }
    struct Part {
        const char* name;
        const char* staged;
    };
    void write(const Part& part, const std::vector<BYTE>& bytes, std::size_t from) {
        written_.push_back(&part);
        copyToCard(device_, bytes, from, part.staged);
    }
    void replace() {
        for (const Part* part : written_)
            if (CFatCard(device_).FatRename(part->staged, part->name) != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        written_.clear();
    }

private:
    CSSFDCInterface* device_;
    std::vector<const Part*> written_;
};

constexpr StagedParts::Part kApplication{"MIRAK\\PROJECT.APP", "MIRAK\\PROJECT.AP~"};
constexpr StagedParts::Part kProject{"MIRAK\\PROJECT.ROM", "MIRAK\\PROJECT.RO~"};
constexpr StagedParts::Part kGraphics{"MIRAK\\PROJECT.XRM", "MIRAK\\PROJECT.XR~"};

// A file's room on the card: whole clusters.
ULONGLONG roomOf(ULONGLONG size, DWORD cluster) { return cluster == 0 ? size : (size + cluster - 1) / cluster * cluster; }

// The room the card's own project parts take.
ULONGLONG roomOfOldParts(CSSFDCInterface* device, DWORD cluster) {
    ULONGLONG room = 0;
    for (const StagedParts::Part* part : {&kApplication, &kProject, &kGraphics}) {
        CFatCard card(device);
        if (card.FatOpen(part->name, FAT_READ) != FAT_OK) continue;
        room += roomOf(card.FatGetSize(), cluster);
        card.FatClose();
    }
    return room;
}

}  // namespace

// The ROM file is read and checked whole before the card changes. Its parts
// are written beside the card's project and replace it once all are written;
// a card without room for both has the old parts replaced in place, but only
// once the new ones are known to fit there. Only a failing card reports a
// write problem; a card too small says so.
void CMirSSFDCDevice::DownloadFATROMFile(const CString& fileName) {
    checkCard();
    memcard::progressStart("Downloading SSFDC ROM file.", "Application download in progress...");
    memcard::framed([&] {
        CFile file;
        memcard::openDiskFile(file, fileName, CFile::modeRead);
        const RomContents rom = ReadRomFile(file, ULONGLONG(m_status.numberOfBlocks) * m_status.bytesPerBlock);
        file.Close();
        const int made = CFatCard(this).FatMakeDir("MIRAK");
        if (made != FAT_OK && made != FAT_ERR_IS_DIRECTORY) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        const std::size_t graphicsFrom = rom.graphicsStart;
        const std::vector<BYTE>& application = rom.application;
        const std::vector<BYTE>& project = rom.project;
        const DWORD cluster = CFatCard(this).FatClusterBytes();
        const ULONGLONG needed = roomOf(application.size(), cluster) + roomOf(project.size(), cluster) +
                                 roomOf(rom.bytes.size() - graphicsFrom, cluster);
        const auto writeAll = [&](auto&& write) {
            write(kApplication, application, 0);
            progressText(CPM_SETMESSAGE, "Project download in progress...");
            write(kProject, project, 0);
            progressText(CPM_SETMESSAGE, "Preparing graphics for download...");
            write(kGraphics, rom.bytes, graphicsFrom);
        };
        if (needed <= CFatCard(this).FatFreeBytes()) {
            try {
                StagedParts parts(this);
                writeAll([&](const StagedParts::Part& part, const std::vector<BYTE>& bytes, std::size_t from) {
                    parts.write(part, bytes, from);
                });
                parts.replace();
                memcard::progressEnd("Successfully finished.");
                return;
            } catch (CSSFDCLibException* failure) {
                // The folder itself may need room the count above did not see.
                if (failure->m_code != SSFDC_NO_FREE_SPACE) throw;
                delete failure;
            }
        }
        if (needed > CFatCard(this).FatFreeBytes() + roomOfOldParts(this, cluster)) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        for (const StagedParts::Part* part : {&kApplication, &kProject, &kGraphics}) {
            const int removed = CFatCard(this).FatDelete(part->name);
            if (removed != FAT_OK && removed != FAT_ERR_NOT_FOUND) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        }
        writeAll([&](const StagedParts::Part& part, const std::vector<BYTE>& bytes, std::size_t from) {
            copyToCard(this, bytes, from, part.name);
        });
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
