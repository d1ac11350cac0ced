#include "TransferThreads.h"

#include <memory>
#include <string>

#include "App.h"
#include "CodeTransfers.h"
#include "MirROM.h"
#include "PanelConnection.h"
#include "SmallDialogs.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/ini.h"
#include "win32/time.h"

namespace {

constexpr std::size_t kIdentificationSize = 65;

bool linkDone(DWORD result) { return (result & 0xFFFF) == 0; }

// After a successful download the panel is started when the job asks for it.
void startAfterDownload(int port, bool waitLonger) {
    ClosePanelLink();
    Sleep(waitLonger ? 5000 : 1000);
    StartOperationMode(port);
}

DWORD downloadJob(TransferJob* taken, bool checkPanel) {
    const std::unique_ptr<TransferJob> job(taken);
    g_stopFlag = 0;
    BYTE identification[kIdentificationSize] = {};
    if (checkPanel && !CheckPanelType(job->portIndex, job->familyOrCommand, identification)) return 0;
    if (!ConnectPanel(job->portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return 0;
    }
    TakeFailureReported();
    if (DownloadFile(job->file, job->secondText, job->familyOrCommand, job->params)) {
        if (job->startAfter) startAfterDownload(job->portIndex, checkPanel && g_linkKind == kLinkEthernet);
        PostStatus(IDS_DOWNLOAD_DONE);
    } else if (!TakeFailureReported()) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
    }
    ClosePanelLink();
    return 0;
}

// The size of a memory upload: -size, else asked with the last size of the command.
UINT uploadSize(int command) {
    const int given = ProgramCommandLine().GetSwitchInt("-size", -1);
    if (given != -1) return UINT(given);
    char section[32];
    std::snprintf(section, sizeof section, "Cmd%d", command);
    const CString ini = ProgramIniPath();
    CGetUploadSizeDlg dialog;
    dialog.m_byteCount = GetPrivateProfileInt(section, "UploadSize", 256, ini.GetString());
    if (dialog.DoModal() != IDOK || dialog.m_byteCount == 0) return 0;
    char value[32];
    std::snprintf(value, sizeof value, "%u", dialog.m_byteCount);
    WritePrivateProfileString(section, "UploadSize", value, ini.GetString());
    return dialog.m_byteCount;
}

}  // namespace

DWORD FileDownloadThread(TransferJob* job) { return downloadJob(job, true); }

DWORD FileSetDownloadThread(TransferJob* job) { return downloadJob(job, false); }

DWORD MemoryUploadThread(TransferJob* taken) {
    const std::unique_ptr<TransferJob> job(taken);
    g_stopFlag = 0;
    if (!ConnectPanel(job->portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return 0;
    }
    BYTE record[kIdentificationSize] = {};
    if (!linkDone(GetSystemIdentification(record))) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        ClosePanelLink();
        return 0;
    }
    if (!linkDone(GetApplicationResource(record))) {
        PostStatus(IDS_NO_APPLICATION_RESOURCES);
        ClosePanelLink();
        return 0;
    }
    const UINT size = uploadSize(job->familyOrCommand);
    if (size == 0) {
        // Nothing to upload: the run ends as cancelled.
        ClosePanelLink();
        PostStatus(IDS_ISAGRAF_CANCELED);
        return 0;
    }
    PostStatus(kStatusFileSize, LPARAM(size));
    ByteVector data(size, 0);
    PostStatus(IDS_UPLOADING);
    const TransferParams& params = job->params;
    const bool read = ExBankTransferAllExt(68, data.data(), params.bankType, params.bankSubtype, params.variant, 0,
                                           size, size, 32768, params.blockSize, 0, 0, 0) == 0;
    PostStatus(kStatusProgress, 0);
    ClosePanelLink();
    if (!read) {
        PostStatus(IDS_UPLOAD_ERROR);
        return 0;
    }
    PostStatus(WriteFileBytes(job->file, data) ? IDS_UPLOAD_DONE : IDS_FILE_ACCESS_ERROR);
    return 0;
}

DWORD ImageUploadThread(TransferJob* taken) {
    const std::unique_ptr<TransferJob> job(taken);
    g_stopFlag = 0;
    if (!ConnectPanel(job->portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return 0;
    }
    const std::string& path = job->file;
    const std::string base = path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
    CMirROM rom;
    if (job->familyOrCommand == 11) rom.UploadImage(path, base + ".xrm", base + ".bin");
    else rom.UploadMemory(path, base + ".xrm");
    ClosePanelLink();
    return 0;
}

DWORD MemoryManagementThread(TransferJob* taken) {
    const std::unique_ptr<TransferJob> job(taken);
    g_stopFlag = 0;
    if (!ConnectPanel(job->portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return 0;
    }
    const BYTE choice = job->optionByte;
    if (choice != 0) {
        PostStatus(linkDone(SetActiveSSFDC(BYTE(choice - 1))) ? IDS_DONE : IDS_COMMUNICATION_FAILURE);
    } else {
        PostStatus(IDS_FORMATTING);
        PostStatus(linkDone(FormatActiveSSFDC()) ? IDS_DONE : IDS_COMMUNICATION_FAILURE);
    }
    ClosePanelLink();
    return 0;
}
