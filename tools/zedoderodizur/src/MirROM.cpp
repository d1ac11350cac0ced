#include "MirROM.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "CodeTransfers.h"
#include "FileBytes.h"
#include "PanelConnection.h"
#include "PasswordDlg.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/messagebox.h"

namespace {

constexpr std::size_t kIdentificationSize = 65;
constexpr BYTE kReadFromPanel = 68;
constexpr DWORD kWindowSize = 32768;
constexpr DWORD kLargestRequest = 1024;
constexpr std::uint32_t kProjectUnit = 16384;
// The link numbers windows with one byte: no bank holds more than this.
constexpr std::uint32_t kLargestBank = 255u * kWindowSize;
constexpr BYTE kCombinedFamily = 'p';
constexpr std::size_t kPasswordRoom = 512;

bool linkDone(DWORD result) { return (result & 0xFFFF) == 0; }

std::optional<ByteVector> readBank(BYTE area, BYTE type, BYTE model, std::uint32_t size, std::uint32_t progressTotal) {
    ByteVector data(std::max<std::uint32_t>(size, 1), 0);
    if (size != 0 && ExBankTransferAll(kReadFromPanel, data.data(), area, type, model, 0, size, progressTotal, kWindowSize,
                                       kLargestRequest, 0, 0) != 0)
        return std::nullopt;
    data.resize(size);
    return data;
}

// The image length from the end pointer; nothing when the pointer cannot
// be right (page 0 with an offset) or the image exceeds the project memory.
std::optional<std::uint32_t> checkedImageSize(const ByteVector& header, const BYTE* identification) {
    if (header.size() < 37) return std::nullopt;
    const std::uint32_t page = header[34];
    const std::uint32_t offset = ReadLittle16(&header[35]);
    if (page == 0 && offset != 0) return std::nullopt;
    const std::uint32_t size = CMirROM::ImageSize(header.data());
    if (size > identification[16] * kProjectUnit) return std::nullopt;
    return size;
}

bool readIdentification(BYTE* identification) {
    std::memset(identification, 0, kIdentificationSize);
    return linkDone(GetSystemIdentification(identification));
}

// The common opening: identification, password, application resources.
bool openUpload(BYTE* identification) {
    if (!UnlockProjectUpload(identification)) return false;
    BYTE resources[kIdentificationSize] = {};
    if (!linkDone(GetApplicationResource(resources))) {
        PostStatus(IDS_NO_APPLICATION_RESOURCES);
        return false;
    }
    return true;
}

// A status and a 0 result.
int fail(UINT id) {
    PostStatus(id);
    return 0;
}

// The graphics part of a panel with a graphics bank.
int uploadGraphics(const std::string& path, BYTE subtype, bool postRange) {
    const std::optional<ByteVector> header = readBank(6, subtype, 0, 128, 12800);
    if (!header) return fail(IDS_COMMUNICATION_FAILURE);
    const std::uint32_t size = CMirROM::GraphicsSize(header->data());
    if (size > kLargestBank) return fail(IDS_COMMUNICATION_FAILURE);
    if (postRange) PostStatus(kStatusFileSize, LPARAM(size));
    PostStatus(IDS_UPLOADING_GRAPHICS);
    const std::optional<ByteVector> graphics = readBank(6, subtype, 0, size, size);
    if (!graphics) return fail(IDS_COMMUNICATION_FAILURE);
    if (!WriteFileBytes(path, *graphics)) return fail(IDS_FILE_ACCESS_ERROR);
    return 1;
}

std::string graphicsPathForModel(std::string path, BYTE model, BYTE& subtype) {
    subtype = 5;
    if (model != '6' && model != '7' && model != '-') return path;
    subtype = 2;
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (const std::size_t at = path.find(".xrm"); at != std::string::npos) path.replace(at, 4, ".xsg");
    return path;
}

// The 36-byte project record of the combined file.
ByteVector projectRecord(const ByteVector& graphicsHead, std::uint32_t imageSize, const ByteVector& imageHeader) {
    ByteVector record(36, 0);
    record[0] = 1;
    std::copy_n(graphicsHead.begin() + 1, 7, record.begin() + 1);
    WriteLittle32(&record[8], imageSize);
    const std::uint32_t length = imageHeader[34] * 32768u + ReadLittle16(&imageHeader[35]) - 32768u;
    WriteLittle32(&record[12], imageSize == 0 ? 36 : length + 36);
    return record;
}

}  // namespace

std::uint32_t CMirROM::ImageSize(const BYTE* header) { return ProjectImageSize(header); }

std::uint32_t CMirROM::GraphicsSize(const BYTE* header) { return ReadLittle32(header + 1); }

bool CMirROM::IsUploadProtected(const BYTE* identification) {
    return (identification[58] & 0x01) != 0 && (identification[58] & 0x02) == 0;
}

bool UnlockProjectUpload(BYTE* identification) {
    if (!readIdentification(identification)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return false;
    }
    while (CMirROM::IsUploadProtected(identification)) {
        CPasswordDlg dialog;
        if (dialog.DoModal() != IDOK) {
            PostStatus(IDS_PASSWORD_PROTECTED);
            return false;
        }
        BYTE password[kPasswordRoom] = {};
        std::strncpy(reinterpret_cast<char*>(password), dialog.m_password.GetString(), kPasswordRoom - 1);
        PutUploadPassword(password);
        std::memset(password, 0, sizeof password);
        if (!readIdentification(identification)) {
            PostStatus(IDS_COMMUNICATION_FAILURE);
            return false;
        }
        if (CMirROM::IsUploadProtected(identification)) MessageBeep(MB_BEEP_SIMPLE);
    }
    return true;
}

int CMirROM::UploadImage(const std::string& imagePath, const std::string& graphicsPath, const std::string&) {
    BYTE identification[kIdentificationSize] = {};
    if (!readIdentification(identification)) return fail(IDS_COMMUNICATION_FAILURE);
    if (identification[15] == kCombinedFamily) return UploadCombined(imagePath);
    if (!openUpload(identification)) return 0;
    const BYTE model = identification[15];
    const std::optional<ByteVector> header = readBank(2, 2, model, 256, 256000);
    if (!header) return fail(IDS_COMMUNICATION_FAILURE);
    const std::optional<std::uint32_t> size = checkedImageSize(*header, identification);
    if (!size) return fail(IDS_COMMUNICATION_FAILURE);
    PostStatus(IDS_UPLOADING_PROJECT);
    const std::optional<ByteVector> image = readBank(2, 2, model, *size, *size);
    if (!image) return fail(IDS_COMMUNICATION_FAILURE);
    if (!WriteFileBytes(imagePath, *image)) return fail(IDS_FILE_ACCESS_ERROR);
    if (identification[33] == 2 && !graphicsPath.empty()) {
        BYTE subtype = 5;
        const std::string path = graphicsPathForModel(graphicsPath, identification[3], subtype);
        if (!uploadGraphics(path, subtype, false)) return 0;
    }
    PostStatus(IDS_UPLOAD_DONE);
    return 1;
}

int CMirROM::UploadMemory(const std::string& imagePath, const std::string& graphicsPath) {
    BYTE identification[kIdentificationSize] = {};
    if (!readIdentification(identification) || identification[15] == kCombinedFamily)
        return fail(IDS_COMMUNICATION_FAILURE);
    if (!openUpload(identification)) return 0;
    const std::uint32_t size = identification[16] * kProjectUnit;
    PostStatus(kStatusFileSize, LPARAM(size));
    PostStatus(IDS_UPLOADING_PROJECT);
    const std::optional<ByteVector> image = readBank(2, 2, identification[15], size, size);
    if (!image) return fail(IDS_COMMUNICATION_FAILURE);
    if (!WriteFileBytes(imagePath, *image)) return fail(IDS_FILE_ACCESS_ERROR);
    if (identification[33] == 2 && !graphicsPath.empty() && !uploadGraphics(graphicsPath, 5, true)) return 0;
    PostStatus(IDS_UPLOAD_DONE);
    return 1;
}

int CMirROM::UploadCombined(const std::string& imagePath) {
    // The file is made first: without it there is nothing to upload into.
    if (!WriteFileBytes(imagePath, nullptr, 0)) return 0;
    BYTE identification[kIdentificationSize] = {};
    const auto failed = [&](UINT id) {
        RemoveFile(imagePath);
        return fail(id);
    };
    if (!openUpload(identification)) {
        RemoveFile(imagePath);
        return 0;
    }
    const std::optional<ByteVector> codeHead = readBank(1, 6, 0, 128, 12800);
    if (!codeHead) return failed(IDS_COMMUNICATION_FAILURE);
    const std::uint32_t codeSize = ReadLittle32(&(*codeHead)[8]);
    if (codeSize > kLargestBank - 36) return failed(IDS_COMMUNICATION_FAILURE);
    PostStatus(IDS_UPLOADING_GRAPHICS);
    const std::optional<ByteVector> code = readBank(1, 6, 0, codeSize + 36, codeSize + 36);
    if (!code) return failed(IDS_COMMUNICATION_FAILURE);

    const std::optional<ByteVector> imageHeader = readBank(2, 6, 0, 256, 256000);
    if (!imageHeader) return failed(IDS_COMMUNICATION_FAILURE);
    const std::optional<std::uint32_t> imageSize = checkedImageSize(*imageHeader, identification);
    if (!imageSize) return failed(IDS_COMMUNICATION_FAILURE);
    PostStatus(IDS_UPLOADING_PROJECT);
    const std::optional<ByteVector> image = readBank(2, 6, 0, *imageSize, *imageSize);
    if (!image) return failed(IDS_COMMUNICATION_FAILURE);

    const std::optional<ByteVector> graphicsHead = readBank(6, 6, 0, 40, 4000);
    if (!graphicsHead) return failed(IDS_COMMUNICATION_FAILURE);
    const ByteVector record = projectRecord(*graphicsHead, *imageSize, *imageHeader);

    const std::optional<ByteVector> graphicsSizeHead = readBank(6, 6, 0, 128, 12800);
    if (!graphicsSizeHead) return failed(IDS_COMMUNICATION_FAILURE);
    const std::uint32_t graphicsSize = ReadLittle32(&(*graphicsSizeHead)[8]);
    if (graphicsSize > kLargestBank) return failed(IDS_COMMUNICATION_FAILURE);
    PostStatus(IDS_UPLOADING_GRAPHICS);
    const std::optional<ByteVector> graphics = readBank(6, 6, 0, graphicsSize, graphicsSize);
    if (!graphics) return failed(IDS_COMMUNICATION_FAILURE);

    ByteVector file = *code;
    file.insert(file.end(), record.begin(), record.end());
    file.insert(file.end(), image->begin(), image->end());
    file.insert(file.end(), graphics->begin(), graphics->end());
    if (!WriteFileBytes(imagePath, file)) return failed(IDS_FILE_ACCESS_ERROR);
    PostStatus(IDS_UPLOAD_DONE);
    return 1;
}
