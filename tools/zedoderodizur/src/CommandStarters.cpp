// The program's own commands of the Command list: what each one prepares
// on the user-interface thread (file choices, checks and conversions, the
// transfer parameters of the command and firmware family) before its worker
// takes over.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "ApplicationDownload.h"
#include "CodeTransfers.h"
#include "CommandDispatch.h"
#include "DownloadImages.h"
#include "ForceCfgDlg.h"
#include "IsagrafDownload.h"
#include "MirZedoDerodizurDlg.h"
#include "MyFileDialog.h"
#include "PanelConnection.h"
#include "ProtocolMerge.h"
#include "SmallDialogs.h"
#include "SvgTransfer.h"
#include "TransferThreads.h"
#include "UploadThreads.h"
#include "afx/CFile.h"
#include "afxui/ResourceChain.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/messagebox.h"

namespace {

using Dialog = CMirZedoDerodizurDlg;
using Job = std::unique_ptr<TransferJob>;

constexpr const char* kBoxCaption = "MirZedoDerodizur";
constexpr const char* kBinaryFilter = "Binary files (*.bin) |*.bin|Rom files (*.rom) |*.rom|All files |*.*||";

std::string loadText(UINT id) {
    char buffer[512] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

void box(Dialog& dialog, const char* text, UINT type = MB_OK) { ::MessageBox(dialog.m_hWnd, text, kBoxCaption, type); }

// How a command's file dialog looks and what it updates once confirmed.
struct FileQuestion {
    BOOL open = TRUE;
    const char* extension = "csv";
    const char* filter = "Recipe ASCII file (*.csv) |*.csv||";
    bool fromBinaries = true;  // else the import/export folder
    bool caption = true;
    bool updateFolder = true;
    const char* title = nullptr;
};

struct Chosen {
    std::string path;
    std::string title;
    std::string extension;
};

std::optional<Chosen> askFile(Dialog& dialog, const FileQuestion& question) {
    const DWORD flags = question.open ? OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST
                                      : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    CMyFileDialog files(question.open, question.extension, nullptr, flags, question.filter, &dialog);
    files.m_nFilterIndex = 0;
    files.m_strInitialDir = question.fromBinaries ? dialog.BinariesFolder() : dialog.ImportExportFolder();
    if (question.title) files.m_strTitle = question.title;
    if (files.DoModal() != IDOK) {
        dialog.SetLastMessage("Cancelled");
        return std::nullopt;
    }
    Chosen chosen{files.GetPathName().GetString(), files.GetFileTitle().GetString(), files.GetFileExt().GetString()};
    const std::string name = files.GetFileName().GetString();
    if (question.caption) dialog.SetWindowText(("ZedoDerodizur - " + name).c_str());
    const std::size_t at = chosen.path.rfind(name);
    if (question.updateFolder && at != std::string::npos && at > 0) {
        const CString folder = chosen.path.substr(0, at).c_str();
        if (question.fromBinaries) dialog.SetBinariesFolder(folder);
        else dialog.SetImportExportFolder(folder);
    }
    return chosen;
}

// The row of (command, family); a missing one is refused with a box.
std::optional<TransferParams> rowFor(Dialog& dialog, int command, int family) {
    TransferParams params;
    if (LookupTransferParams(CAddressKey(command, family), params)) return params;
    box(dialog, "Unsupported Command");
    return std::nullopt;
}

// Starts the worker; a temporary file made for it goes when it is done.
bool start(Dialog& dialog, DWORD (*worker)(TransferJob*), Job job, std::string temporary = {}) {
    dialog.StartWorker([worker, job = job.release(), temporary] {
        worker(job);
        RemoveFile(temporary);
    });
    return true;
}

// Ends the run with a status as a worker would.
bool endWith(UINT status) {
    PostStatus(status);
    return true;
}

// --- downloads -----------------------------------------------------------------------

// A temporary file with the bytes; empty after posting the failure.
std::string temporaryWith(const char* prefix, const ByteVector& bytes) {
    const std::string path = MakeTemporaryFile(prefix);
    if (!path.empty() && WriteFileBytes(path, bytes)) return path;
    RemoveFile(path);
    PostStatus(IDS_FILE_ACCESS_ERROR);
    return {};
}

// The file to send for the commands that convert theirs; empty after the
// run was ended (a status posted, or ended with `ended` set).
std::string convertedFile(int command, const std::string& path, bool& ended) {
    if (command == 22 || command == 23 || command == 3 || command == 4) {
        const std::optional<ByteVector> file = ReadFileBytes(path);
        if (!file) {
            PostStatus(IDS_CANNOT_OPEN_FILE);
            return {};
        }
        if (command == 22 || command == 23) return temporaryWith("FPGA", LogicImage(*file));
        const std::size_t body = GetCardFileBodyOffset(*file);
        if (body == 0) return path;
        return temporaryWith("bin", ByteVector(file->begin() + std::ptrdiff_t(body), file->end()));
    }
    if (command == 31 || command == 32) {
        CFileStatus status;
        const std::optional<ByteVector> file = ReadFileBytes(path);
        if (!CFile::GetStatus(path.c_str(), status) || !file) {
            ended = true;
            return {};
        }
        return temporaryWith("WCE", EmbeddedSystemImage(command, *file, std::time_t(status.m_mtime)));
    }
    return path;
}

bool genericDownload(Dialog& dialog, Job job, int command) {
    if (command == 19 || command == 20 || command == 21) allow_512 = 0;
    const int family = dialog.SelectedFirmwareFamily();
    const std::optional<TransferParams> params = rowFor(dialog, command, family);
    if (!params) return false;
    FileQuestion question{TRUE, "bin", kBinaryFilter};
    job->familyOrCommand = family;
    job->params = *params;
    if (command == 8) {
        const std::string firstTitle = loadText(IDS_FIRST_PROTOCOL), secondTitle = loadText(IDS_SECOND_PROTOCOL);
        question.caption = question.updateFolder = false;
        question.title = firstTitle.c_str();
        const std::optional<Chosen> first = askFile(dialog, question);
        if (!first) return false;
        question.title = secondTitle.c_str();
        const std::optional<Chosen> second = askFile(dialog, question);
        if (!second) return false;
        dialog.SetWindowText(("ZedoDerodizur - " + first->path + "+" + second->path).c_str());
        const CString merged = dialog.MergeProtocolFiles(first->path.c_str(), second->path.c_str());
        if (merged.IsEmpty()) return true;  // the merge ended the run
        const std::string mergedPath = merged.GetString();
        job->file = mergedPath;
        job->secondText = first->title;
        return start(dialog, FileDownloadThread, std::move(job), mergedPath);
    }
    const std::optional<Chosen> chosen = askFile(dialog, question);
    if (!chosen) return false;
    job->secondText = chosen->title;
    bool ended = false;
    job->file = convertedFile(command, chosen->path, ended);
    if (job->file.empty()) return !ended;
    const std::string temporary = job->file != chosen->path ? job->file : std::string();
    return start(dialog, FileDownloadThread, std::move(job), temporary);
}

// Commands that choose a file and send it with their row.
bool chosenFileDownload(Dialog& dialog, Job job, int command, const FileQuestion& question,
                        DWORD (*worker)(TransferJob*), const char* cardExtension = nullptr) {
    const int family = dialog.SelectedFirmwareFamily();
    const std::optional<TransferParams> params = rowFor(dialog, command, family);
    if (!params) return false;
    const std::optional<Chosen> chosen = askFile(dialog, question);
    if (!chosen) return false;
    job->file = chosen->path;
    job->secondText = chosen->title;
    job->familyOrCommand = family;
    job->params = *params;
    // The card's files of that kind go before the new ones come.
    if (cardExtension != nullptr) DeleteCardFilesInOwnConnection(job->portIndex, {cardExtension});
    return start(dialog, worker, std::move(job));
}

bool applicationDownload(Dialog& dialog, Job job) {
    const int family = dialog.SelectedFirmwareFamily();
    if (family == 0 || family == -1) {
        MessageBeep(MB_BEEP_SIMPLE);
        dialog.SetLastMessage("Unknown firmware");
        return false;
    }
    FileQuestion question{TRUE, "csv", "ROM files (*.rom) |*.rom|All files |*.*||"};
    question.caption = false;
    return chosenFileDownload(dialog, std::move(job), 33, question, ApplicationDownloadThread);
}

// --- uploads -------------------------------------------------------------------------

FileQuestion saveQuestion(const char* extension, const char* filter) {
    FileQuestion question{FALSE, extension, filter};
    question.fromBinaries = false;
    return question;
}

bool upload(Dialog& dialog, Job job, const FileQuestion& question, DWORD (*worker)(TransferJob*)) {
    const std::optional<Chosen> chosen = askFile(dialog, question);
    if (!chosen) return false;
    job->file = chosen->path;
    job->driverFolder = dialog.PluginFolder();
    return start(dialog, worker, std::move(job));
}

bool imageUpload(Dialog& dialog, Job job, int command) {
    const std::optional<Chosen> chosen = askFile(dialog, saveQuestion("rom", "Mirak ROM file (*.rom) |*.rom||"));
    if (!chosen) return false;
    if (chosen->extension != "rom") box(dialog, "This file is not ROM file");
    job->file = chosen->path;
    job->driverFolder = dialog.PluginFolder();
    job->familyOrCommand = command;
    return start(dialog, ImageUploadThread, std::move(job));
}

bool memoryUpload(Dialog& dialog, Job job, int command) {
    FileQuestion question = saveQuestion("csv", kBinaryFilter);
    const std::optional<Chosen> chosen = askFile(dialog, question);
    if (!chosen) return false;
    const std::optional<TransferParams> params =
        command == 26 ? rowFor(dialog, 26, 0) : rowFor(dialog, command, dialog.SelectedFirmwareFamily());
    if (!params) return false;
    job->file = chosen->path;
    job->driverFolder = dialog.PluginFolder();
    job->familyOrCommand = command;
    job->params = *params;
    return start(dialog, MemoryUploadThread, std::move(job));
}

bool svgUpload(Dialog& dialog, Job job) {
    const int family = dialog.SelectedFirmwareFamily();
    const std::optional<TransferParams> params = rowFor(dialog, 16, family);
    if (!params) return false;
    job->familyOrCommand = family;
    job->params = *params;
    return start(dialog, SvgUploadThread, std::move(job));
}

// --- panel memories and modes --------------------------------------------------------

Job memoryJob(Dialog& dialog, BYTE option) {
    auto job = std::make_unique<TransferJob>();
    job->portIndex = dialog.PortIndex();
    job->optionByte = option;
    return job;
}

bool chooseMassMemory(Dialog& dialog) {
    Job job = memoryJob(dialog, 0);
    g_stopFlag = 0;
    if (!ConnectPanel(job->portIndex)) return endWith(IDS_COMMUNICATION_FAILURE);
    BYTE status[29] = {};
    const int active = (GetManageSsfdcStatus(status) & 0xFFFF) == 0 ? status[3] : 0;
    ClosePanelLink();
    CSelSsfdcDlg choice(&dialog, active);
    if (choice.DoModal() != IDOK || choice.m_memory == active) return endWith(IDS_DONE);
    job->optionByte = BYTE(choice.m_memory + 1);
    return start(dialog, MemoryManagementThread, std::move(job));
}

bool formatMemory(Dialog& dialog) {
    if (::MessageBox(dialog.m_hWnd, "Confirm Formatting?", kBoxCaption, MB_OKCANCEL) != IDOK)
        return endWith(IDS_DONE);
    return start(dialog, MemoryManagementThread, memoryJob(dialog, 0));
}

bool forceConfigurationMode(Dialog& dialog) {
    if (g_linkKind != kLinkSerial) {
        box(dialog, loadText(IDS_SERIAL_ONLY).c_str(), MB_OK | MB_ICONSTOP);
        return false;
    }
    g_stopFlag = 0;
    if (!OpenPanelLink(dialog.PortIndex())) return endWith(IDS_COMMUNICATION_FAILURE);
    CForceCfgDlg force(&dialog);
    const bool switched = force.DoModal() == IDOK;
    ClosePanelLink();
    return endWith(switched ? IDS_PANEL_IN_CONFIG_MODE : IDS_START_REFUSED);
}

bool isagrafDownload(Dialog& dialog) {
    std::unique_ptr<TransferJob> job = PrepareIsagrafDownload(dialog);
    if (!job) return false;
    return start(dialog, IsagrafDownloadThread, std::move(job));
}

// --- the table -----------------------------------------------------------------------

std::map<int, CommandStarter> builtInStarters() {
    std::map<int, CommandStarter> table;
    for (const int command : {2, 3, 4, 6, 7, 8, 14, 17, 18, 19, 20, 21, 22, 23, 25, 27, 31, 32, 35, 36})
        table[command] = [command](Dialog& dialog, Job job) { return genericDownload(dialog, std::move(job), command); };
    table[5] = [](Dialog& dialog, Job job) {
        FileQuestion question{TRUE, "rom", "Rom files (*.rom) |*.rom|All files |*.*||"};
        return chosenFileDownload(dialog, std::move(job), 5, question, FileDownloadThread);
    };
    table[9] = [](Dialog& dialog, Job job) {
        FileQuestion question{TRUE, "svg", "SVG project files (*.svg-proj) |*.svg-proj|All files |*.*||"};
        question.caption = false;
        return chosenFileDownload(dialog, std::move(job), 9, question, SvgDownloadThread, ".svg");
    };
    table[15] = [](Dialog& dialog, Job job) {
        FileQuestion question{TRUE, "gfx", "Mirak TTF file (*.gfx) |*.gfx|All files |*.*||"};
        question.caption = false;
        return chosenFileDownload(dialog, std::move(job), 15, question, FileSetDownloadThread, ".gfx");
    };
    table[10] = [](Dialog& dialog, Job job) {
        return upload(dialog, std::move(job), saveQuestion("csv", "Trend data ASCII file (*.csv) |*.csv||"),
                      TrendUploadThread);
    };
    table[12] = [](Dialog& dialog, Job job) {
        return upload(dialog, std::move(job), saveQuestion("csv", "Events data ASCII file (*.csv) |*.csv||"),
                      EventsUploadThread);
    };
    table[13] = [](Dialog& dialog, Job job) {
        return upload(dialog, std::move(job), saveQuestion("csv", "Alarms data ASCII file (*.csv) |*.csv||"),
                      AlarmsUploadThread);
    };
    for (const int command : {11, 24})
        table[command] = [command](Dialog& dialog, Job job) { return imageUpload(dialog, std::move(job), command); };
    table[16] = [](Dialog& dialog, Job job) { return svgUpload(dialog, std::move(job)); };
    for (const int command : {26, 28, 29, 30})
        table[command] = [command](Dialog& dialog, Job job) { return memoryUpload(dialog, std::move(job), command); };
    table[33] = [](Dialog& dialog, Job job) { return applicationDownload(dialog, std::move(job)); };
    table[34] = [](Dialog& dialog, Job) { return isagrafDownload(dialog); };
    table[37] = [](Dialog& dialog, Job) { return chooseMassMemory(dialog); };
    table[38] = [](Dialog& dialog, Job) { return formatMemory(dialog); };
    table[39] = [](Dialog& dialog, Job) { return forceConfigurationMode(dialog); };
    return table;
}

}  // namespace

const CommandStarter* BuiltInCommandStarter(int command) {
    static const std::map<int, CommandStarter> table = builtInStarters();
    const auto found = table.find(command);
    return found == table.end() ? nullptr : &found->second;
}

int CMirZedoDerodizurDlg::SelectedFirmwareFamily() const {
    if (!m_firmwareList.IsWindowEnabled()) return -1;
    const int selected = m_firmwareList.GetCurSel();
    return selected >= 0 ? int(m_firmwareList.GetItemData(selected)) : -1;
}

CString CMirZedoDerodizurDlg::MergeProtocolFiles(const CString& firstPath, const CString& secondPath) {
    std::string error;
    const std::string merged = MergeProtocolDriverFiles(firstPath.GetString(), secondPath.GetString(), error);
    if (!merged.empty()) return merged.c_str();
    EndRun();
    SetLastMessage(error.c_str());
    return CString();
}
