#include "ApplicationDownload.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <strings.h>
#include <thread>

#include "CardFileList.h"
#include "CodeTransfers.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "SVGROMImage.h"
#include "SvgTransfer.h"
#include "TransferThreads.h"
#include "afx/CFile.h"
#include "afxui/ResourceChain.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/time.h"

namespace {

constexpr std::size_t kIdentificationSize = 65;
constexpr BYTE kFontRomKind = 2;

// The results of the steps: each step's final status is shown without
// ending the run; the first that is no success is kept for the end.
class StepResults {
public:
    StepResults() {
        m_previous = SetStatusFilter([this](UINT& code, LPARAM& value) {
            if (!CMirZedoDerodizurDlg::IsFinalStatus(code)) return;
            std::lock_guard lock(m_lock);
            if (m_firstFailure == 0 && !CMirZedoDerodizurDlg::IsSuccessStatus(code)) m_firstFailure = code;
            value = LPARAM(code);
            code = kStatusStepResult;
        });
    }
    ~StepResults() { SetStatusFilter(std::move(m_previous)); }
    void fail(UINT id) { PostStatus(id); }
    UINT firstFailure() const {
        std::lock_guard lock(m_lock);
        return m_firstFailure;
    }

private:
    mutable std::mutex m_lock;
    UINT m_firstFailure = 0;
    StatusFilter m_previous;
};

struct Names {
    std::string base;
    std::string folder;
};

bool exists(const std::string& path) { return FileCanBeRead(path); }

void runStep(DWORD (*thread)(TransferJob*), TransferJob* job) {
    std::thread worker(thread, job);
    worker.join();
}

// A sub-job: the application job's port and second path, start after off.
TransferJob* stepJob(const TransferJob& job, const std::string& file, const TransferParams& params) {
    auto* step = new TransferJob;
    step->portIndex = job.portIndex;
    step->file = file;
    step->secondText = job.secondText;
    step->familyOrCommand = job.familyOrCommand;
    step->params = params;
    return step;
}

TransferParams cardParams(const TransferParams& own, BYTE variant) {
    TransferParams params = own;
    params.bankType = 9;
    params.bankSubtype = 6;
    params.variant = variant;
    params.variantArg = 0;
    params.windowSize = 16384;
    params.blockSize = 128;
    return params;
}

void loudly(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    ::MessageBox(StatusWindow(), text, "MirZedoDerodizur", MB_OK | MB_ICONSTOP);
    PostStatus(id);
}

// Family 3 needs its .app, .rom and .xsg files, and image and graphics
// must fit the panel's project memory; a refusal ends the run.
bool applicationFilesFit(const Names& names, const BYTE* identification) {
    CFileStatus romStatus, xsgStatus, appStatus;
    if (!CFile::GetStatus((names.base + ".app").c_str(), appStatus) ||
        !CFile::GetStatus((names.base + ".rom").c_str(), romStatus) ||
        !CFile::GetStatus((names.base + ".xsg").c_str(), xsgStatus)) {
        loudly(IDS_FILE_ACCESS_ERROR);
        return false;
    }
    const std::uint64_t romRounded = (std::uint64_t(romStatus.m_size) + 32767) / 32768 * 32768;
    if (romRounded + std::uint64_t(xsgStatus.m_size) > 16284u * identification[16]) {
        loudly(IDS_NO_MEMORY);
        return false;
    }
    return true;
}

// Family 3 sends its code first, from the .app file's blocks put in order.
void sendApplicationCode(const TransferJob& job, const Names& names) {
    const std::optional<ByteVector> code = ReadFileBytes(names.base + ".app");
    if (!code) {
        PostStatus(IDS_CANNOT_OPEN_FILE);
        return;
    }
    if (code->size() % kCodeBlockSize != 0) {
        PostStatus(IDS_FILE_FORMAT_ERROR);  // a partial block would be lost
        return;
    }
    const std::size_t blocks = code->size() / kCodeBlockSize;
    ByteVector ordered(code->size());
    for (std::size_t block = 0; block < blocks; ++block)
        std::copy_n(code->begin() + std::ptrdiff_t(block * kCodeBlockSize), kCodeBlockSize,
                    ordered.begin() + std::ptrdiff_t((blocks - 1 - block) * kCodeBlockSize));
    const std::string temporary = MakeTemporaryFile("bin");
    TransferParams params;
    if (temporary.empty() || !WriteFileBytes(temporary, ordered) || !LookupTransferParams(CAddressKey(2, 3), params)) {
        PostStatus(IDS_FILE_ACCESS_ERROR);
        RemoveFile(temporary);
        return;
    }
    params.bankType = 1;
    runStep(FileDownloadThread, stepJob(job, temporary, params));
    RemoveFile(temporary);
}

void cleanCard(const TransferJob& job, StepResults& results) {
    g_stopFlag = 0;
    if (!ConnectPanel(job.portIndex)) {
        results.fail(IDS_COMMUNICATION_FAILURE);
        return;
    }
    for (const char* extension : {".ttf", ".gfx", ".svg", ".dat"}) DeleteCardFilesByExtension(extension);
    for (const BYTE number : {2, 3, 4}) DeletePanelFile(kFontRomKind, number);
    ClosePanelLink();
}

// Each step begins with the notice that a connection is being made.
void beginStep() { PostStatus(IDS_ESTABLISHING); }

void sendImages(const TransferJob& job, const Names& names) {
    g_splitFlag = TRUE;
    runStep(FileDownloadThread, stepJob(job, names.base + ".rom", job.params));
    g_splitFlag = FALSE;
    const std::string xrm = names.base + ".xrm", xsg = names.base + ".xsg";
    if (!exists(xrm) && !exists(xsg)) return;
    beginStep();
    const BYTE subtype = job.familyOrCommand == 4 ? 5 : job.familyOrCommand == 3 ? 2 : 6;
    const TransferParams graphics{0, 0, 6, subtype, 0x50, 0, 32768, 128};
    runStep(FileDownloadThread, stepJob(job, exists(xrm) ? xrm : xsg, graphics));
}

void sendFontRoms(const TransferJob& job, const Names& names, StepResults& results) {
    const std::string roms[] = {names.base + "-d.rom", names.base + "-l.rom", names.base + "-xl.rom"};
    if (std::none_of(std::begin(roms), std::end(roms), exists)) return;
    beginStep();
    g_stopFlag = 0;
    if (!ConnectPanel(job.portIndex)) {
        results.fail(IDS_COMMUNICATION_FAILURE);
        return;
    }
    bool sent = true;
    for (const std::string& rom : roms)
        if (exists(rom) && !DownloadFontRom(rom)) sent = false;
    ClosePanelLink();
    if (!sent) results.fail(IDS_COMMUNICATION_FAILURE);
}

std::vector<std::string> trueTypeFiles(const std::string& folder) {
    std::vector<std::string> files;
    WIN32_FIND_DATA found{};
    const HANDLE search = FindFirstFile((folder + "*.ttf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) files.push_back(folder + found.cFileName);
    } while (FindNextFile(search, &found));
    FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

void sendCardFiles(const TransferJob& job, const Names& names) {
    const auto begin = beginStep;
    if (const std::string project = names.base + ".svg-proj"; exists(project)) {
        begin();
        runStep(SvgDownloadThread, stepJob(job, project, cardParams(job.params, 0x40)));
    }
    const auto sendGraphics = [&](const char* name) {
        if (!exists(names.folder + name)) return;
        begin();
        runStep(FileSetDownloadThread, stepJob(job, names.folder + name, cardParams(job.params, 5)));
    };
    sendGraphics("Graphics.gfx");
    for (const std::string& font : trueTypeFiles(names.folder)) {
        begin();
        CSVGROMImage record;
        if (!record.Load(font)) continue;
        const std::string temporary = MakeTemporaryFile("bin");
        if (temporary.empty() || !WriteFileBytes(temporary, record.Record())) {
            PostStatus(IDS_FILE_ACCESS_ERROR);
            RemoveFile(temporary);
            continue;
        }
        runStep(FileSetDownloadThread, stepJob(job, temporary, cardParams(job.params, 0x40)));
        RemoveFile(temporary);
    }
    sendGraphics("Alarm_icons.gfx");
}

void sendDefaultRecipe(const TransferJob& job, const Names& names, StepResults& results) {
    const std::string path = names.folder + "Recipedefault.dat";
    if (!exists(path)) return;
    beginStep();
    std::optional<ByteVector> data = ReadFileBytes(path);
    if (!data || data->empty()) {
        results.fail(IDS_CANNOT_OPEN_FILE);
        return;
    }
    g_stopFlag = 0;
    if (!ConnectPanel(job.portIndex)) {
        results.fail(IDS_COMMUNICATION_FAILURE);
        return;
    }
    const DWORD length = DWORD(data->size());
    const bool sent = BankTransferAll2(67, data->data(), 9, 6, 0x40, 0, 0, length, length, 32768, 128, 0) == 0;
    ClosePanelLink();
    if (!sent) results.fail(IDS_COMMUNICATION_FAILURE);
}

}  // namespace

bool DownloadFontRom(const std::string& path) {
    std::optional<ByteVector> data = ReadFileBytes(path);
    if (!data || data->size() <= 4) return false;
    const DWORD length = DWORD(data->size() - 4);
    return BankTransferAll2(67, data->data() + 4, 9, 6, 2, (*data)[1], 0, length, length, 32768, 128, 1) == 0;
}

bool DeleteCardFilesInOwnConnection(int portIndex, const std::vector<std::string>& extensions) {
    g_stopFlag = 0;
    if (!ConnectPanel(portIndex)) return false;
    for (const std::string& extension : extensions) DeleteCardFilesByExtension(extension);
    ClosePanelLink();
    return true;
}

DWORD ApplicationDownloadThread(TransferJob* taken) {
    const std::unique_ptr<TransferJob> job(taken);
    const std::string& path = job->file;
    const Names names{path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string(), FolderOfPath(path)};
    beginStep();
    BYTE identification[kIdentificationSize] = {};
    if (!CheckPanelType(job->portIndex, job->familyOrCommand, identification)) return 0;
    const bool codeFromApplication = job->familyOrCommand == 3;
    if (codeFromApplication && !applicationFilesFit(names, identification)) return 0;
    UINT firstFailure = 0;
    {
        StepResults results;
        if (codeFromApplication) sendApplicationCode(*job, names);
        else cleanCard(*job, results);
        beginStep();
        sendImages(*job, names);
        sendFontRoms(*job, names, results);
        sendCardFiles(*job, names);
        sendDefaultRecipe(*job, names, results);
        Sleep(2000);
        firstFailure = results.firstFailure();
        if (firstFailure == 0 && job->startAfter) StartOperationMode(job->portIndex);
    }
    PostStatus(firstFailure != 0 ? firstFailure : IDS_DONE);
    return 0;
}
