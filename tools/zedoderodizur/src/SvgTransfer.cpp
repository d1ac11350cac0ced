#include "SvgTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "CardFileList.h"
#include "CodeTransfers.h"
#include "PanelConnection.h"
#include "SVGROMImage.h"
#include "afxui/ResourceChain.h"
#include "codesel/PathDialog.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/messagebox.h"
#include "win32/time.h"

namespace {

constexpr BYTE kReadFromPanel = 68;
constexpr DWORD kCardWindow = 16384;
constexpr DWORD kCardRequest = 1024;
constexpr std::size_t kFirstRead = 128;
// The link numbers windows with one byte: no card file is longer.
constexpr std::uint32_t kLongestCardFile = 255u * kCardWindow;

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
    return folder;
}

bool readCardFile(BYTE number, std::uint32_t length, ByteVector& into) {
    into.assign(length + 256, 0);
    return BankTransferAll2(kReadFromPanel, into.data(), 9, 6, 0x40, number, 0, length, length, kCardWindow,
                            kCardRequest, 0) == 0;
}

// One card file: its body written into the folder under its card name.
UINT fetchFile(const CardFileEntry& entry, const std::string& folder) {
    // The name comes from the panel and is joined to a folder of the PC.
    if (!IsPlainFileName(entry.name)) return IDS_FILE_ACCESS_ERROR;
    ByteVector head;
    if (!readCardFile(entry.number, kFirstRead, head)) return IDS_COMMUNICATION_FAILURE;
    std::uint32_t total = 0;
    if (CardFileBodyStart(head.data(), kFirstRead, total) == 0 || total > kLongestCardFile)
        return IDS_COMMUNICATION_FAILURE;
    ByteVector file;
    if (!readCardFile(entry.number, total, file)) return IDS_COMMUNICATION_FAILURE;
    std::uint32_t checked = 0;
    const std::size_t body = CardFileBodyStart(file.data(), total, checked);
    if (body == 0 || checked != total) return IDS_COMMUNICATION_FAILURE;
    return WriteFileBytes(folder + entry.name, file.data() + body, total - body) ? 0 : IDS_FILE_ACCESS_ERROR;
}

bool writeProjectFile(const std::string& folder, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return WriteFileBytes(folder + kUploadedSvgProject, reinterpret_cast<const BYTE*>(text.data()), text.size());
}

std::vector<std::string> projectLines(const std::string& path) {
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    if (!bytes) return lines;
    std::string line;
    for (const BYTE byte : *bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (byte != '\r') {
            line += char(byte);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string loadText(UINT id) {
    char buffer[512] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

DWORD SvgUploadThread(TransferJob* job) {
    const int port = job->portIndex;
    delete job;
    UploadSvgFiles(port, ".SVG");
    return 0;
}

int UploadSvgFiles(int portIndex, const std::string& extension) {
    char title[256];
    std::snprintf(title, sizeof title, loadText(IDS_WHERE_TO_SAVE).c_str(), extension.c_str());
    CPathDialog browser(title, title, ".", nullptr);
    if (browser.DoModal() != IDOK) {
        PostStatus(IDS_ISAGRAF_CANCELED);
        return 0;
    }
    UploadSvgFilesInto(portIndex, extension, browser.GetPathName().GetString());
    return 0;
}

UINT UploadSvgFilesInto(int portIndex, const std::string& extension, const std::string& chosenFolder) {
    const std::string folder = withSeparator(chosenFolder);
    g_stopFlag = 0;
    if (!ConnectPanel(portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return IDS_COMMUNICATION_FAILURE;
    }
    std::vector<CardFileEntry> files = ReadCardFileList();
    const std::string wanted = upper(extension);
    std::erase_if(files, [&](const CardFileEntry& entry) { return upper(entry.name).find(wanted) == std::string::npos; });
    UINT result = IDS_UPLOAD_DONE;
    std::vector<std::string> written;
    if (files.empty()) result = IDS_NO_FILES;
    int progress = 0;
    for (const CardFileEntry& entry : files) {
        if (const UINT failure = fetchFile(entry, folder); failure != 0) {
            result = failure;
            break;
        }
        progress += 100;
        PostStatus(kStatusProgress, LPARAM(progress / int(files.size())));
        written.push_back(entry.name);
    }
    if (!written.empty() && !writeProjectFile(folder, written) && result == IDS_UPLOAD_DONE)
        result = IDS_FILE_ACCESS_ERROR;
    PostStatus(kStatusProgress, 0);
    PostStatus(result);
    ClosePanelLink();
    return result;
}

DWORD SvgDownloadThread(TransferJob* taken) {
    const std::unique_ptr<TransferJob> job(taken);
    const std::string temporary = MakeTemporaryFile("svg");
    g_stopFlag = 0;
    if (!ConnectPanel(job->portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        RemoveFile(temporary);
        return 0;
    }
    const std::string& path = job->file;
    const std::string suffix = ".svg-proj";
    const bool isProject = path.size() >= suffix.size() && lower(path).ends_with(suffix);
    const std::vector<std::string> lines = isProject ? projectLines(path) : std::vector<std::string>{};
    const std::string folder = FolderOfPath(path);
    bool sentAny = false;
    bool lastSent = false;
    TakeFailureReported();
    for (const std::string& line : lines) {
        CSVGROMImage record;
        if (!record.Load(folder + line)) continue;
        if (!WriteFileBytes(temporary, record.Record())) {
            lastSent = false;
            break;
        }
        lastSent = DownloadFile(temporary, line, job->familyOrCommand, job->params) != 0;
        if (!lastSent) break;
        sentAny = true;
    }
    if (sentAny && lastSent) {
        if (job->startAfter) {
            ClosePanelLink();
            Sleep(1000);
            StartOperationMode(job->portIndex);
        }
        PostStatus(IDS_DOWNLOAD_DONE);
    } else if (!TakeFailureReported()) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
    }
    ClosePanelLink();
    RemoveFile(temporary);
    return 0;
}
