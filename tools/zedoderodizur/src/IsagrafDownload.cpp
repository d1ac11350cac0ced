#include "IsagrafDownload.h"

#include <cstdio>
#include <ctime>

#include "MirZedoDerodizurDlg.h"
#include "MyFileDialog.h"
#include "PanelConnection.h"
#include "afxui/CWinApp.h"
#include "zedoderodizur/resource.h"
#include "win32/time.h"

namespace {

constexpr int kStateNoApplication = 0;
constexpr int kStateRunning = 3;

std::string loadText(UINT id) {
    char buffer[1024] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

std::string ipText(const BYTE* ip) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    return text;
}

// Sets up the connection the job (or the dialog) describes.
bool configure(Isagraf& target, int linkKind, const BYTE* ip, int ethernetPort, int comIndex, int slave) {
    target.SetSlave(DWORD(slave));
    if (linkKind == kLinkEthernet) return target.SetTcpAddress(ipText(ip).c_str(), ethernetPort) == 0;
    target.SetSerialPort(comIndex + 1);
    return true;
}

bool readRunning(Isagraf& target, int& state, IsagrafApplication& application) {
    return target.ReadState(state, application.name) == 0 &&
           target.ReadApplicationInfo(application.version, application.date, application.crc) == 0;
}

// The file dialog until a file with the right extension or a cancel.
bool chooseFile(CMirZedoDerodizurDlg& dialog, CString& path, CString& title) {
    for (;;) {
        CMyFileDialog files(TRUE, "x8m", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                            "Isagraf download file (*.x8m) |*.x8m||", &dialog);
        files.m_strInitialDir = dialog.ImportExportFolder();
        if (files.DoModal() != IDOK) return false;
        if (files.GetFileExt().CompareNoCase("x8m") == 0) {
            path = files.GetPathName();
            title = files.GetFileTitle();
            return true;
        }
        ::MessageBox(dialog.m_hWnd, loadText(IDS_ISAGRAF_EXTENSION).c_str(), "MirZedoDerodizur", MB_OK);
    }
}

}  // namespace

std::string IsagrafDateText(std::uint32_t date) {
    const std::time_t seconds = std::time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[128];
    std::strftime(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local);
    return text;
}

// A target in a state other than 0 (no application) gets the question that
// shows both applications.
std::string IsagrafQuestion(int state, const IsagrafApplication& file, const IsagrafApplication& target) {
    char text[2048];
    if (state == kStateNoApplication) {
        std::snprintf(text, sizeof text, loadText(IDS_ISAGRAF_ASK_NEW).c_str(), file.name.c_str(), file.version,
                      IsagrafDateText(file.date).c_str(), long(file.crc));
    } else {
        std::snprintf(text, sizeof text, loadText(IDS_ISAGRAF_ASK_REPLACE).c_str(), file.name.c_str(), file.version,
                      IsagrafDateText(file.date).c_str(), long(file.crc), target.name.c_str(), target.version,
                      IsagrafDateText(target.date).c_str(), long(target.crc));
    }
    return text;
}

std::unique_ptr<TransferJob> PrepareIsagrafDownload(CMirZedoDerodizurDlg& dialog) {
    CString path;
    CString title;
    if (!chooseFile(dialog, path, title)) {
        dialog.SetLastMessage(loadText(IDS_ISAGRAF_CANCELED).c_str());
        return nullptr;
    }
    dialog.SetWindowText(("ZedoDerodizur - " + std::string(title.GetString())).c_str());
    const std::string chosen = path.GetString();
    if (const auto end = chosen.find_last_of("\\/"); end != std::string::npos)
        dialog.SetImportExportFolder(chosen.substr(0, end + 1).c_str());

    auto job = std::make_unique<TransferJob>();
    job->file = chosen;
    job->transferPort = g_linkKind;
    std::copy(dialog.IpAddress(), dialog.IpAddress() + 4, job->ipAddress);
    job->portIndex = dialog.PortIndex();
    job->isagrafPort = dialog.IsagrafEthernetPort();
    job->isagrafSlave = job->transferPort == kLinkEthernet ? dialog.IsagrafEthernetSlave() : dialog.IsagrafSlave();

    // The file is checked before anything is sent to the target.
    IsagrafApplication file;
    if (Isagraf::ReadFileInfo(job->file.c_str(), file) != 0) {
        ::MessageBox(dialog.m_hWnd, loadText(IDS_ISAGRAF_FILE_WRONG).c_str(), "MirZedoDerodizur",
                     MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    IsagrafApplication running;
    int state = 0;
    {
        Isagraf target;  // closed before the worker opens its own connection
        dialog.SetLastMessage(loadText(IDS_ISAGRAF_CONNECTING).c_str());
        if (!configure(target, job->transferPort, job->ipAddress, job->isagrafPort, job->portIndex,
                       job->isagrafSlave) ||
            target.Connect() != 0 || !readRunning(target, state, running)) {
            dialog.SetLastMessage(loadText(IDS_ISAGRAF_COMM_FAILURE).c_str());
            return nullptr;
        }
    }
    const std::string question = IsagrafQuestion(state, file, running);
    if (::MessageBox(dialog.m_hWnd, question.c_str(), "MirZedoDerodizur", MB_OKCANCEL) != IDOK) {
        dialog.SetLastMessage(loadText(IDS_ISAGRAF_CANCELED).c_str());
        return nullptr;
    }
    return job;
}

DWORD IsagrafDownloadThread(TransferJob* job) {
    Isagraf target;
    const bool configured = configure(target, job->transferPort, job->ipAddress, job->isagrafPort, job->portIndex,
                                      job->isagrafSlave);
    const std::string path = job->file;
    delete job;
    IsagrafApplication file;
    if (!configured || Isagraf::ReadFileInfo(path.c_str(), file) != 0 || target.Connect() != 0 ||
        target.SendControl() != 0) {
        PostStatus(IDS_DOWNLOAD_FAILED);
        return 1;
    }
    Sleep(1000);
    if (target.DownloadFile(path.c_str()) != 0) {
        PostStatus(IDS_DOWNLOAD_FAILED);
        return 1;
    }
    Sleep(3000);
    int state = 0;
    IsagrafApplication running;
    const bool stored = readRunning(target, state, running) && state == kStateRunning && running.name == file.name &&
                        running.version == file.version && running.date == file.date && running.crc == file.crc;
    if (!stored) {
        PostStatus(IDS_TARGET_FAILED);
        return 1;
    }
    PostStatus(kStatusProgress, 0);
    PostStatus(IDS_DOWNLOAD_DONE);
    return 0;
}
