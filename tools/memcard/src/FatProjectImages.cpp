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
// bytes copied so far as progress. Card failures give 4101, a short disk file
// 4114; a failed copy is closed, so that its clusters belong to it and go
// with it when it is deleted.
void copyToCard(CSSFDCInterface* device, CFile& file, const char* path, DWORD size) {
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size);
    progress(CPM_SETPOS, 0, 0);
    CFatCard card(device);
    if (card.FatOpen(path, FAT_CREATE) != FAT_OK) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
    const auto fail = [&](MIRSSFDCERRORCODE code) {
        card.FatClose();
        ThrowSSFDC(code);
    };
    BYTE buffer[kPiece];
    for (DWORD done = 0; done < size;) {
        const DWORD count = std::min(kPiece, size - done);
        if (file.Read(buffer, count) != count) fail(SSFDC_BINARY_TOO_SMALL);
        if (card.FatWrite(buffer, int(count)) != int(count)) fail(SSFDC_WRITE_PROBLEM);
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

// The sizes of a ROM file's parts: the application and the project each
// after its descriptor, the graphics to the end of the file. A file shorter
// than its descriptors promise gives 4114 before the card is touched.
struct RomParts {
    DWORD application = 0, project = 0, graphics = 0;
};

RomParts romParts(CFile& file) {
    const ULONGLONG length = file.GetLength();
    DWORD sizes[2] = {};
    ULONGLONG at = 0;
    for (DWORD& size : sizes) {
        BYTE descriptor[kDescriptorBytes];
        file.Seek(LONGLONG(at), CFile::begin);
        if (file.Read(descriptor, sizeof descriptor) != sizeof descriptor) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        size = le32(descriptor + 8);
        at += kDescriptorBytes + ULONGLONG(size);
        if (at > length) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
    }
    file.Seek(0, CFile::begin);
    return {sizes[0], sizes[1], DWORD(length - at)};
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
    void write(const Part& part, CFile& file, DWORD size) {
        written_.push_back(&part);
        copyToCard(device_, file, part.staged, size);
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

}  // namespace

void CMirSSFDCDevice::DownloadFATROMFile(const CString& fileName) {
    checkCard();
    memcard::progressStart("Downloading SSFDC ROM file.", "Application download in progress...");
    memcard::framed([&] {
        CFile file;
        memcard::openDiskFile(file, fileName, CFile::modeRead);
        const RomParts sizes = romParts(file);
        const int made = CFatCard(this).FatMakeDir("MIRAK");
        if (made != FAT_OK && made != FAT_ERR_IS_DIRECTORY) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        StagedParts parts(this);
        file.Seek(kDescriptorBytes, CFile::current);
        parts.write(kApplication, file, sizes.application);
        progressText(CPM_SETMESSAGE, "Project download in progress...");
        file.Seek(kDescriptorBytes, CFile::current);
        parts.write(kProject, file, sizes.project);
        progressText(CPM_SETMESSAGE, "Preparing graphics for download...");
        parts.write(kGraphics, file, sizes.graphics);
        parts.replace();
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
