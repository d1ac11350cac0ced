#include "CodeTransfers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "FirmwareTables.h"
#include "PanelConnection.h"
#include "afxui/ResourceChain.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/messagebox.h"

std::atomic<BOOL> g_splitFlag{FALSE};

namespace {

constexpr std::size_t kIdentificationSize = 65;
constexpr BYTE kWriteToPanel = 67;
constexpr BYTE kCardFileBank = 9;
constexpr BYTE kVariantCardKind = 4;
constexpr BYTE kVariantCardFile = 5;
constexpr BYTE kVariantCardRecord = 0x40;

thread_local bool t_failureReported = false;

bool linkDone(DWORD result) { return (result & 0xFFFF) == 0; }

void reportFailure(UINT id) {
    PostStatus(id);
    t_failureReported = true;
}

std::string loadText(UINT id) {
    char buffer[1024] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

int showBox(const std::string& text, UINT type) {
    return ::MessageBox(StatusWindow(), text.c_str(), "MirZedoDerodizur", type);
}

bool kindMatches(const CodeFileName& file, BYTE fileKind) {
    switch (fileKind) {
    case kFileFirmware: return file.firmware;
    case kFileBoot: return file.boot;
    case kFileMips: return file.mips;
    case kFileMser: return file.mser;
    default: return false;
    }
}

// Asks whether a file made for another hardware version goes out all the same.
bool userAcceptsVersion(int hardware, int version) {
    char text[512];
    if (hardware == 0) std::snprintf(text, sizeof text, loadText(IDS_UNKNOWN_HW_VERSION).c_str(), version);
    else std::snprintf(text, sizeof text, loadText(IDS_OTHER_HW_VERSION).c_str(), hardware, version);
    return showBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

DWORD sendToBank(ByteVector& data, const TransferParams& params) {
    const DWORD length = DWORD(data.size());
    BYTE* buffer = data.data();
    if (params.bankType == kCardFileBank && params.variant == kVariantCardKind && params.variantArg == 3)
        return TransferEx(buffer, 1, 3, length, params.blockSize, 1, length, 1, nullptr);
    if (params.bankType == kCardFileBank && params.variant == kVariantCardFile)
        return TransferEx(buffer, 1, params.variantArg, length, params.blockSize, 1, length, 1, nullptr);
    if (params.variant == kVariantCardKind || params.variant == kVariantCardRecord)
        return ExBankTransferAll2(kWriteToPanel, buffer, params.bankType, params.bankSubtype, params.variant,
                                  params.variantArg, 0, length, length, params.windowSize, params.blockSize, 1, 0);
    // The link takes its sixth argument as the progress start; the variant
    // argument of these rows is 0.
    return ExBankTransferAllExt(kWriteToPanel, buffer, params.bankType, params.bankSubtype, params.variant,
                                params.variantArg, length, length, params.windowSize, params.blockSize, 1, 0, 0);
}

// A temporary file holding the bytes; empty when it could not be written.
std::string temporaryFileWith(const char* prefix, const BYTE* data, std::size_t size) {
    const std::string path = MakeTemporaryFile(prefix);
    if (path.empty()) return {};
    if (WriteFileBytes(path, data, size)) return path;
    RemoveFile(path);
    return {};
}

struct RomLayout {
    std::size_t imageSize = 0;   // the image with its check bytes
    std::size_t codeStart = 0;   // after the 0xFF padding
};

RomLayout romLayout(const ByteVector& file) {
    RomLayout layout;
    layout.imageSize = file.size() >= 37 ? ProjectImageSize(file.data()) : file.size();
    layout.codeStart = std::min(layout.imageSize, file.size());
    while (layout.codeStart < file.size() && file[layout.codeStart] == 0xFF) ++layout.codeStart;
    return layout;
}

// The code blocks behind the image, stored last block first, put in order.
ByteVector codeInOrder(const ByteVector& file, std::size_t start) {
    const std::size_t blocks = (file.size() - start) / kCodeBlockSize;
    ByteVector code(blocks * kCodeBlockSize);
    for (std::size_t block = 0; block < blocks; ++block)
        std::copy_n(file.begin() + std::ptrdiff_t(start + block * kCodeBlockSize), kCodeBlockSize,
                    code.begin() + std::ptrdiff_t((blocks - 1 - block) * kCodeBlockSize));
    return code;
}

BOOL sendPart(const BYTE* data, std::size_t size, const char* prefix, const std::string& name, int family,
              const TransferParams& params) {
    const std::string path = temporaryFileWith(prefix, data, size);
    if (path.empty()) {
        reportFailure(IDS_FILE_ACCESS_ERROR);
        return FALSE;
    }
    const BOOL sent = DownloadFileToBank(path, name, family, params);
    RemoveFile(path);
    return sent;
}

// A .rom file: the image, and while the split flag is set the code behind
// it as a code download of its own; both must go through.
BOOL downloadRomFile(const std::string& path, const std::string& name, int family, const TransferParams& params) {
    const std::optional<ByteVector> file = ReadFileBytes(path);
    if (!file) {
        reportFailure(IDS_CANNOT_OPEN_FILE);
        return FALSE;
    }
    const RomLayout layout = romLayout(*file);
    if (layout.imageSize >= file->size() || !g_splitFlag) return DownloadFileToBank(path, name, family, params);
    const std::size_t codeLength = file->size() - layout.codeStart;
    if (codeLength % kCodeBlockSize != 0) {
        reportFailure(IDS_FILE_FORMAT_ERROR);  // a partial block would be lost
        return FALSE;
    }
    if (!sendPart(file->data(), layout.imageSize, "rom", name, family, params)) return FALSE;
    if (codeLength == 0) return TRUE;
    TransferParams codeParams;
    if (!LookupTransferParams(CAddressKey(2, family), codeParams)) return TRUE;
    const ByteVector code = codeInOrder(*file, layout.codeStart);
    return sendPart(code.data(), code.size(), "rom", name, family, codeParams);
}

}  // namespace

bool TakeFailureReported() { return std::exchange(t_failureReported, false); }

bool FamilyAcceptsHardware(int family, int hardware) {
    static const std::map<int, std::vector<int>> accepted = {
        {1, {32, 34, 52, 53}}, {2, {33}}, {3, {45, 54, 55, 56}}, {4, {37}}, {5, {38, 39, 48, 49}},
        {6, {58, 60, 61, 70, 71, 72, 73, 76}}};
    if (family == 0 || hardware == 0) return true;
    const auto found = accepted.find(family);
    return found != accepted.end() &&
           std::find(found->second.begin(), found->second.end(), hardware) != found->second.end();
}

BOOL CheckPanelType(int portIndex, int family, BYTE* identification) {
    if (!ConnectPanel(portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return FALSE;
    }
    if (!linkDone(GetSystemIdentification(identification))) {
        PostStatus(IDS_NO_IDENTIFICATION);
        ClosePanelLink();
        return FALSE;
    }
    const int hardware = GetPanelFirmwareFamily(identification);
    ClosePanelLink();
    if (FamilyAcceptsHardware(family, hardware)) return TRUE;
    showBox(loadText(IDS_WRONG_PANEL), MB_OK | MB_ICONSTOP);
    PostStatus(IDS_WRONG_PANEL);
    return FALSE;
}

std::optional<CodeFileName> ParseCodeFileName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    struct Tag {
        const char* text;
        bool CodeFileName::*flag;
    };
    static const Tag tags[] = {{"FWT3BL", &CodeFileName::boot}, {"BOOT", &CodeFileName::boot},
                               {"MIPS", &CodeFileName::mips},   {"MSER", &CodeFileName::mser},
                               {"FWT3DL", &CodeFileName::firmware}, {"FIRM", &CodeFileName::firmware}};
    for (const Tag& tag : tags) {
        const std::size_t length = std::strlen(tag.text);
        if (upper.compare(0, length, tag.text) != 0) continue;
        CodeFileName file;
        file.*tag.flag = true;
        for (std::size_t at = length; at < length + 2 && at < upper.size() && std::isdigit(static_cast<unsigned char>(upper[at])); ++at)
            file.version = file.version * 10 + (upper[at] - '0');
        return file;
    }
    return std::nullopt;
}

BOOL CheckCodeFile(const BYTE*, std::size_t, const std::string& name, int, const TransferParams& params,
                   UINT& statusId) {
    if (params.fileKind == 0) return TRUE;
    const std::optional<CodeFileName> file = ParseCodeFileName(name);
    BYTE identification[kIdentificationSize] = {};
    if (file && !linkDone(GetSystemIdentification(identification))) {
        statusId = IDS_NO_IDENTIFICATION;
        return FALSE;
    }
    if (!file || !kindMatches(*file, params.fileKind)) {
        showBox(loadText(IDS_WRONG_FILE), MB_OK | MB_ICONSTOP);
        statusId = IDS_WRONG_FILE;
        return FALSE;
    }
    const int hardware = GetPanelFirmwareFamily(identification);
    if (IsHardwareVersionAllowed(hardware, file->version, params.fileKind)) return TRUE;
    if (userAcceptsVersion(hardware, file->version)) return TRUE;
    statusId = IDS_WRONG_FILE;
    return FALSE;
}

void EnsureBinaryHeader(ByteVector& data, BYTE headerFlag) {
    if (headerFlag != 1) return;
    if (data.size() >= kBinaryHeaderSize && data[0] == 1 && ReadLittle32(&data[8]) == data.size() - kBinaryHeaderSize)
        return;
    ByteVector header(kBinaryHeaderSize, 0);
    header[0] = 1;
    WriteLittle32(&header[8], std::uint32_t(data.size()));
    data.insert(data.begin(), header.begin(), header.end());
}

std::uint32_t ProjectImageSize(const BYTE* header) {
    const std::uint32_t page = header[34];
    const std::uint32_t offset = ReadLittle16(header + 35);
    if (page == 0 && offset == 0) return 0;
    const std::uint32_t length = page * 32768u + offset - 32768u;
    return length + length / 256;
}

BOOL DownloadFileToBank(const std::string& path, const std::string& name, int family, const TransferParams& params) {
    if (!FileCanBeRead(path)) {
        reportFailure(IDS_CANNOT_OPEN_FILE);
        return FALSE;
    }
    std::optional<ByteVector> data = ReadFileBytes(path);
    if (!data) {
        reportFailure(IDS_NO_MEMORY);
        return FALSE;
    }
    EnsureBinaryHeader(*data, params.headerFlag);
    UINT statusId = 0;
    if (!CheckCodeFile(data->data(), data->size(), name, family, params, statusId)) {
        reportFailure(statusId);
        return FALSE;
    }
    PostStatus(kStatusFileSize, LPARAM(data->size()));
    PostStatus(IDS_DOWNLOADING_BINARY);
    const DWORD result = sendToBank(*data, params);
    PostStatus(kStatusProgress, 0);
    return result == 0 ? TRUE : FALSE;
}

BOOL DownloadFile(const std::string& path, const std::string& name, int family, const TransferParams& params) {
    if (params.bankType != 2) return DownloadFileToBank(path, name, family, params);
    if (params.bankSubtype == 6) {
        std::array<std::optional<FilePart>, 3> parts;
        bool damaged = false;
        if (SplitPackageFile(path, family, params, parts, &damaged)) {
            if (damaged) {
                reportFailure(IDS_FILE_FORMAT_ERROR);
                return FALSE;
            }
            const BOOL sent = DownloadPackageParts(parts);
            for (const auto& part : parts)
                if (part) RemoveFile(part->path);
            return sent;
        }
    }
    return downloadRomFile(path, name, family, params);
}

BOOL SplitPackageFile(const std::string& path, int family, const TransferParams& params,
                      std::array<std::optional<FilePart>, 3>& parts, bool* damaged) {
    const std::optional<ByteVector> file = ReadFileBytes(path);
    if (!file || file->empty() || (*file)[0] != 1) return FALSE;
    TransferParams codeParams, graphicsParams;
    const bool haveCode = LookupTransferParams(CAddressKey(2, family), codeParams) != 0;
    const bool haveGraphics = LookupTransferParams(CAddressKey(6, family), graphicsParams) != 0;
    struct Section {
        std::size_t headerSize;
        const char* prefix;
        const TransferParams* params;
    };
    const Section sections[3] = {{36, "bin", haveCode ? &codeParams : nullptr},
                                 {36, "rom", &params},
                                 {40, "xrm", haveGraphics ? &graphicsParams : nullptr}};
    std::size_t at = 0;
    for (std::size_t index = 0; index < 3; ++index) {
        const Section& section = sections[index];
        // Each section is its header and the data length its header gives.
        const std::size_t size =
            at + section.headerSize <= file->size() ? section.headerSize + ReadLittle32(&(*file)[at + 8]) : 0;
        if (size == 0 || size > file->size() - at) {
            // A section cut short: nothing of the package is sent.
            for (auto& part : parts)
                if (part) RemoveFile(part->path);
            parts = {};
            if (damaged != nullptr) *damaged = true;
            return TRUE;
        }
        if (section.params != nullptr) {
            const std::string part = temporaryFileWith(section.prefix, file->data() + at, size);
            if (!part.empty()) parts[index] = FilePart{part, TitleOfPath(part), family, *section.params};
        }
        at += size;
    }
    return TRUE;
}

BOOL DownloadPackageParts(const std::array<std::optional<FilePart>, 3>& parts) {
    for (const std::size_t index : {0u, 2u, 1u}) {
        const auto& part = parts[index];
        if (part && !DownloadFileToBank(part->path, part->name, part->family, part->params)) return FALSE;
    }
    return TRUE;
}

std::size_t GetCardFileBodyOffset(const ByteVector& file) {
    if (file.size() < 13) return 0;
    const std::size_t nameLength = file[12];
    if (21 + nameLength > file.size()) return 0;
    if (ReadLittle32(&file[17 + nameLength]) != file.size()) return 0;
    if (23 + nameLength > file.size()) return 0;
    const std::size_t offset = 23 + nameLength + file[22 + nameLength];
    return offset <= file.size() ? offset : 0;
}

std::size_t GetCardFileBodyOffset(const std::string& path) {
    const std::optional<ByteVector> file = ReadFileBytes(path);
    return file ? GetCardFileBodyOffset(*file) : 0;
}
