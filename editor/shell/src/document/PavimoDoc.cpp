#include "shell/document/PavimoDoc.h"
#include "shell/document/DocumentMacroHosts.h"
#include "shell/project/ProjectSideFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "controllers/KeptProtocolModule.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "shell/resource.h"
#include "sPROJECT.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/panel/NewProjectImage.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectDataFile.h"
#include "shell/transfer/RomFileDecoder.h"
#include "shell/document/ShellCommands.h"
#include "shell/panel/PanelDisplaySync.h"
#include "config/PanelData.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectImage.h"
#include "win32/file.h"
#include "win32/heaptext.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "model/panel/PanelMap.h"
#include "model/network/NetNodeImp.h"
#include "model/touch/TrendObjectSupport.h"

IMPLEMENT_DYNCREATE(CPavimoDoc, CDocument)

BEGIN_MESSAGE_MAP(CPavimoDoc, CDocument)
    ON_COMMAND(ID_EDIT_UNDO_ACTION, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO_ACTION, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_ACTION, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_ACTION, OnUpdateEditRedo)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_EXPORT_STRINGS, OnExportStrings)
    ON_COMMAND(ID_IMPORT_STRINGS, OnImportStrings)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_CHECK_FIRMWARE_VERSIONS, OnUpdateCheckFirmwareVersions)
    ON_COMMAND(ID_CHECK_FIRMWARE_VERSIONS, OnCheckFirmwareVersions)
    ON_COMMAND(ID_MEMORY_USE, OnMemoryUse)
    ON_COMMAND(ID_TIME_SCHEDULER_TRIGGERS, OnTimeSchedulerTriggers)
    ON_UPDATE_COMMAND_UI(ID_TIME_SCHEDULER_TRIGGERS, OnUpdateTimeSchedulerTriggers)
    ON_UPDATE_COMMAND_UI(ID_CONFIGURE_CAMERA_CHANNELS, OnUpdateConfigureCameraChannels)
END_MESSAGE_MAP()

namespace {

// The root record's fields the document reads, where the stored files have them.
static_assert(offsetof(sPROJECT, targetSetup) == 0);
static_assert(offsetof(sTARGSETUP, printerOptions) == 3 && offsetof(sTARGSETUP, printerPageWidth) == 4 &&
              offsetof(sTARGSETUP, printerPageLength) == 5 && offsetof(sTARGSETUP, printerType) == 10);
static_assert(offsetof(sTARGSETUP, dateTimeFormat) == 11 && offsetof(sTARGSETUP, protocolNumber) == 15 &&
              offsetof(sTARGSETUP, plcSetup) == 17 && offsetof(sTARGSETUP, features1) == 405);
static_assert(offsetof(sPROJECT, tagFolder) + offsetof(sTAGFOLDER, records) == 818);
static_assert(offsetof(sPROJECT, networkTable) == 983);
constexpr const char* kOldProjectExtension = ".prj";
constexpr const char* kRomExtension = ".rom";
// Setup block: the editor version stamp and the target setup extension record.
constexpr std::size_t kSetupVersion = 36;
constexpr std::size_t kSetupExtension = 64;
constexpr std::size_t kSetupBlockSize = 420;
constexpr BYTE kPlcModeMask = 0x06;
constexpr BYTE kInternalControllerMode = 0x02;
// The character cell of the display until the panel display model gives the
// panel's own: the grid of a project defaults to it.
constexpr int kDefaultCellWidth = 6;
constexpr int kDefaultCellHeight = 8;

void storeModuleFileName(HMODULE module) {
    char path[260] = {};
    if (GetModuleFileName(module, path, sizeof path) == 0) return;
    controllers::KeptFirstProtocolModule().SetFileName(std::filesystem::path(path).filename().string());
}

std::string folderOf(const std::string& path) { return FolderOfPath(path); }

std::string baseNameOf(const std::string& path) { return BaseNameOfPath(path); }

std::string lowerExtensionOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(win32::resolvePath(path), error);
}

void showProjectMessage(const CString& text, UINT icon) { MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK | icon); }

// An import may replace the project of its name only when the user agrees.
bool importTargetAccepted(const std::string& target) {
    if (!fileExists(target)) return true;
    CString text;
    text.Format(IDS_IMPORT_TARGET_EXISTS, target.c_str());
    return MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string iniPath() {
    CString path;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(path);
    return path.GetString();
}

// The model file the main INI file names: in the program folder's "Panels"
// folder or the program folder itself when the name is relative (never the
// current folder), as written when it is whole; by its model code when the
// name leads nowhere. Empty when there is none.
std::string newProjectModelFile(const std::string& ini) {
    const std::string folder = std::filesystem::path(ini).parent_path().string();
    char name[260] = {};
    GetPrivateProfileString("Panel Setup", "ModelFileName", "", name, sizeof name, ini.c_str());
    if (name[0] != '\0')
        for (const std::string& candidate : {win32::joinPath(win32::joinPath(folder, "Panels"), name),
                                             win32::joinPath(folder, name)})
            if (fileExists(candidate)) return win32::resolvePath(candidate);
    const int modelCode = static_cast<int>(GetPrivateProfileInt("Panel Setup", "ModelCode", 0, ini.c_str()));
    return modelCode != 0 ? panelfiles::FindModelFileByCode(modelCode, win32::joinPath(folder, "Panels")) : std::string();
}

// A model named without its firmware version takes the newest version its
// file lists, as the model page does: a project always records one.
int FirmwareVersionFor(const std::string& modelFile, int version) {
    if (version != 0) return version;
    const std::vector<WORD> listed = model::CPanelFile(modelFile).Versions();
    return listed.empty() ? 0 : listed.back();
}

BYTE* setupBlockOf(sPROJECT* project) {
    if (project == nullptr) return nullptr;
    const auto bytes = win32::resolve(project->setupBlock, kSetupBlockSize);
    return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace

// The undo levels are the project manager's; the history keeps at least one step.
CPavimoDoc::CPavimoDoc() {
    m_nUndoLevels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetUndoLevels() : 0;
    SetHistorySize(static_cast<std::size_t>(std::max(1, m_nUndoLevels)));
}

CPavimoDoc::~CPavimoDoc() {
    if (m_pProject != nullptr) releaseProject();
    CPavimoApp* app = PavGetApp();
    if (app != nullptr && app->GetCurrentDoc() == this) app->SetCurrentDoc(nullptr);
}

int CPavimoDoc::Do(MvcCommand* command) { return DoCommand(static_cast<CPavCmd*>(command)); }

int CPavimoDoc::DoCommand(CPavCmd* command) {
    if (command == nullptr) return 0;
    // Typing into a text just placed stays part of its insertion.
    // The merge took the command (and deleted it): it ran, as part of the
    // insertion, so the caller must not delete it again.
    if (MergeTypedTextIntoInsert(PeekUndo(), command, this)) return 1;
    command->SetState(PAVCMD_EXECUTED);
    // The model keeps the command when it ran and is undoable; one that ran
    // and cannot be undone empties the history, whose older steps it may
    // have made stale.
    return MvcTransactionModel::Do(command);
}

void CPavimoDoc::BroadcastCommand(CPavCmd* command) {
    if (command == nullptr) return;
    UpdateAllViews(nullptr, static_cast<LPARAM>(command->GetTypeID()), nullptr);
    MvcTransactionModel::NotifyObservers(nullptr, command);
}

void CPavimoDoc::NotifyObservers(void* sender, MvcCommand* message) {
    MvcTransactionModel::NotifyObservers(sender, message);
}

void CPavimoDoc::OnCommandExecuted(void*, CPavCmd* command, void*, int flag) {
    // A command (or its undo) may have changed the panel model.
    if (m_pHosts) SyncPanelDisplayProperties();
    SetModifiedFlag(TRUE);
    SetDataChanged(TRUE);
    if (flag == 1) BroadcastCommand(command);
}

void CPavimoDoc::SetDataChanged(BOOL changed) {
    m_bDataChanged = changed;
    if (changed) SetModifiedFlag(TRUE);
}

BOOL CPavimoDoc::IsModified() { return m_bDataChanged || m_bModified; }

// Setting the flag marks the title with one "*"; clearing leaves the title
// to SetPathName, which rebuilds it.
void CPavimoDoc::SetModifiedFlag(BOOL modified) {
    if (IsModified() != modified) m_bModified = modified;
    if (!modified) {
        m_bModified = FALSE;
        return;
    }
    if (m_strTitle.Find('*') < 0) SetTitle((m_strTitle + "*").GetString());
}

void CPavimoDoc::SetPathName(LPCSTR path, BOOL addToRecent) {
    const std::string extension = lowerExtensionOf(path != nullptr ? path : "");
    if (extension == ".rom" || extension == ".prj") return;
    const CString previous = m_strPathName;
    const std::string full = path != nullptr && *path != '\0' ? win32::resolvePath(path) : std::string();
    CDocument::SetPathName(full.c_str(), FALSE);
    // The title names the page being edited beside the file.
    CPavimoApp* current = PavGetApp();
    if (current != nullptr && current->GetCurrentDoc() != nullptr && m_nCurrentPage < FIRST_SPECIAL_PAGE_NUMBER &&
        m_pChunks) {
        const std::string page = m_pChunks->chunks.pages.GetPageDisplayName(m_nCurrentPage);
        SetTitle((std::string(m_strTitle.GetString()) + " : " + page).c_str());
    }
    if (m_strPathName != previous) DoCommand(new CProjectNameChangedCmd(this));
    CWinApp* app = AfxGetApp();
    if (addToRecent && extension == ".ppr" && app != nullptr) app->AddToRecentFileList(m_strPathName.GetString());
}

void CPavimoDoc::SetTitle(LPCSTR title) {
    CDocument::SetTitle(title);
    for (CView* view : GetViews())
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
}

CFile* CPavimoDoc::GetFile(LPCSTR path, UINT openFlags, CFileException* error) {
    CFile* file = CDocument::GetFile(path, openFlags | CFile::shareDenyWrite, error);
    if (file != nullptr) m_lockFiles.Add(path);
    return file;
}

CString CPavimoDoc::resolvedDataFilePath() const {
    std::string path = m_strDataFilePath.GetString();
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() != '/') path = std::string(m_strProjectFolder.GetString()) + path;
    return std::filesystem::path(path).lexically_normal().string().c_str();
}

CString CPavimoDoc::GetDataFileFullPath() const {
    if (m_strDataFilePath.IsEmpty()) return CString();
    return std::filesystem::absolute(std::string(resolvedDataFilePath().GetString())).lexically_normal().string().c_str();
}

void CPavimoDoc::LoadNewProjectDriver() {
    const CString name = GetNewProjectDriverFile(reinterpret_cast<const BYTE*>(g_pProject), iniPath()).c_str();
    controllers::KeptFirstProtocolModule().SetFileName(name.GetString());
    sDRIVERREQUEST request{};
    request.kind = DRIVER_REQUEST_BY_NAME;
    const std::string text = name.GetString();
    const VADDR buffer = win32::heapCalloc(text.size() + 1);
    if (buffer) std::memcpy(win32::resolve(buffer, text.size() + 1).data(), text.c_str(), text.size());
    request.fileName = buffer;
    HMODULE module = buffer ? LoadDriverLibrary(nullptr, 0, request) : nullptr;
    win32::heapFree(buffer);
    if (module == nullptr) {
        ShowMissingDriverMessage(0);
        return;
    }
    controllers::KeptFirstProtocolModule().Keep(module);
}

BOOL CPavimoDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (g_pOptionsMgr != nullptr) g_pOptionsMgr->ResetSessionOptions();
    m_strProjectFolder = (std::filesystem::current_path().string() + "/").c_str();
    m_strDataFilePath.Empty();
    m_lockFiles.Clear();
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    NewProjectSettings settings;
    settings.iniPath = iniPath();
    settings.description = std::string("This is a ") + PavGetCaption() + " application";
    if (g_hProject == 0) {
        m_layers = MakeDefaultLayers();
        m_viewSettings = HeaderViewSettings{};
        startPanelDisplay();
        loadNewProjectPanelModel();
        // The grid starts at the panel's character cell.
        sPANELWINDOW& panel = PanelWindow();
        m_viewSettings.gridSizeX = panel.gridSizeX = panel.display.charWidth;
        m_viewSettings.gridSizeY = panel.gridSizeY = panel.display.charHeight;
        settings.displayType = static_cast<BYTE>(panel.display.displayType);
        settings.panelModel = m_pMirakWindow->GetPanelDisplayData();
    }
    if (g_hProject == 0 && CreateNewProjectImage(0, settings) != 0) {
        m_pProject = g_pProject;
        if (controllers::KeptFirstProtocolModule().Get() == nullptr) LoadNewProjectDriver();
        if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) {
            storeModuleFileName(kept);
            // The plug-in fills the controller setup and the field defaults of the new project.
            sTARGSETUP& setup = g_pProject->targetSetup;
            MECPlcDriver(kept).InitPlcDefaults(&setup, nullptr, reinterpret_cast<uPLCSETUP*>(setup.plcSetup),
                                               &GetDefaultFieldRecord(), 0);
        }
        BuildFromImage(m_pProject, TRUE);
        // The main INI file's printer, format and internal controller
        // settings and the memory the panel model proposes: only once the
        // chunks are built does the panel model name its file and the
        // firmware it is read for.
        m_pChunks->chunks.targetSetup.ApplyIniDefaults();
        RegisterObservers();
        DoCommand(new CProjectLoadCmd(this));
    }
    SetDataChanged(TRUE);
    return TRUE;
}

void CPavimoDoc::applyParallelMode() {
    BYTE* setup = setupBlockOf(m_pProject);
    if (setup == nullptr) return;
    VADDR extension;
    std::memcpy(&extension, setup + kSetupExtension, sizeof extension);
    const auto record = win32::resolve(extension, 5);
    if (record.empty()) return;
    WORD word;
    std::memcpy(&word, record.data() + 3, sizeof word);
    word = static_cast<WORD>((word & ~1u) | (m_bParallelModeDisabled ? 1u : 0u));
    std::memcpy(record.data() + 3, &word, sizeof word);
}

BOOL CPavimoDoc::OnOpenDocument(LPCSTR path) {
    m_lockFiles.Clear();
    if (g_pOptionsMgr != nullptr) g_pOptionsMgr->ResetSessionOptions();
    const std::string headerPath = path != nullptr ? path : "";
    if (lowerExtensionOf(headerPath) == kOldProjectExtension) return importOldProject(headerPath);
    if (lowerExtensionOf(headerPath) == kRomExtension) return importRomFile(headerPath);
    m_strProjectFolder = folderOf(win32::resolvePath(headerPath)).c_str();
    if (g_hProject != 0) return FALSE;  // one project at a time

    SECPTNFactory factory;
    SECPersistentTreeNode tree(kHeaderRootName);
    const bool headerRead = ReadHeaderFile(headerPath, tree, factory);
    m_layers = ReadLayers(tree);
    if (!headerRead && !fileExists(headerPath)) {
        CString notFound, text;
        notFound.LoadString(IDS_FILE_NOT_FOUND);
        text.Format("%s %s", headerPath.c_str(), notFound.GetString());
        showProjectMessage(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    bool parallelDisabled = false;
    const std::string entry = ReadDataFileEntry(tree, parallelDisabled);
    m_bParallelModeDisabled = parallelDisabled;
    m_strDataFilePath = ChooseDataFilePath(m_strProjectFolder.GetString(), entry, headerPath).c_str();
    const CString dataPath = resolvedDataFilePath();
    if (!fileExists(dataPath.GetString())) {
        CString text;
        text.Format(IDS_DATA_FILE_MISSING, m_strDataFilePath.GetString());
        showProjectMessage(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    // Both files are opened through GetFile, which registers them for the locks.
    CFile* header = GetFile(path, CFile::modeRead, nullptr);
    if (header == nullptr) return FALSE;
    ReleaseFile(header, FALSE);
    CFile* data = GetFile(dataPath.GetString(), CFile::modeRead, nullptr);
    if (data == nullptr) return FALSE;
    ReleaseFile(data, FALSE);
    if (!ReadProjectDataFile(dataPath.GetString())) {
        m_lockFiles.Clear();
        return FALSE;
    }
    m_pProject = g_pProject;
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) storeModuleFileName(kept);
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    applyParallelMode();
    m_viewSettings = LoadGridSettings(tree, kDefaultCellWidth, kDefaultCellHeight);
    startPanelDisplay();
    BuildFromImage(m_pProject, FALSE);
    SetPathName(path, TRUE);
    RegisterObservers();
    DoCommand(new CProjectLoadCmd(this));
    m_lockFiles.LockAll();
    return TRUE;
}

bool CPavimoDoc::WriteHeaderFile(const CString& target) {
    ProjectHeader header;
    header.dataFilePath = m_strDataFilePath.GetString();
    header.parallelModeDisabled = m_bParallelModeDisabled != FALSE;
    header.layers = m_layers;
    // The grid, the zoom and the layer view options are the editor's as the
    // user left them, not as the project opened.
    const sPANELWINDOW& panel = PanelWindow();
    m_viewSettings.gridSizeX = panel.gridSizeX;
    m_viewSettings.gridSizeY = panel.gridSizeY;
    m_viewSettings.zoom = panel.zoom;
    m_viewSettings.showAllLayers = (panel.showAllLayers & 1) != 0 ? 1 : 0;
    m_viewSettings.hideInactiveLayers = EditorLayerState().onlyActive ? 1 : 0;
    header.view = m_viewSettings;
    return ::WriteHeaderFile(target.GetString(), header);
}

void CPavimoDoc::BackupProjectFiles(const CString& headerPath) {
    const std::string path = headerPath.GetString();
    if (!fileExists(path)) return;
    // Each copy replaces its backup whole, so a failed copy keeps the older one.
    CopyFile(path.c_str(), (path + ".bak").c_str(), FALSE);
    const std::string data = folderOf(path) + baseNameOf(path) + ".mpr";
    CopyFile(data.c_str(), (data + ".bak").c_str(), FALSE);
}

BOOL CPavimoDoc::SaveDataFile(bool* told) {
    return WriteProjectDataFile(resolvedDataFilePath().GetString(), g_hProject, told);
}

BOOL CPavimoDoc::OnSaveDocument(LPCSTR path) {
    m_lockFiles.Clear();
    if (m_pProject == nullptr || path == nullptr) return FALSE;
    // A page that fails its own check is not saved; nothing is written.
    if (!AreAllPagesValid()) return FALSE;
    const std::string target = path;
    const std::string folder = folderOf(target);
    const std::string base = baseNameOf(target);
    // The header that is written is the target's: it is the one to lock.
    m_lockFiles.Add((folder + base + ".ppr").c_str());
    if (lowerExtensionOf(target) == kRomExtension) return SaveAsRomFile(target);
    // A save that fails leaves the document naming the files it named before.
    const CString previousFolder = m_strProjectFolder, previousDataFile = m_strDataFilePath;
    const auto fail = [&] {
        RemoveCommitTouchCells();
        m_strProjectFolder = previousFolder;
        m_strDataFilePath = previousDataFile;
        return FALSE;
    };
    if (m_bSaveAsRunning || m_strDataFilePath.IsEmpty()) {
        m_strProjectFolder = folder.c_str();
        m_strDataFilePath = GetDefaultDataFileName(target).c_str();
    }
    if (BYTE* setup = setupBlockOf(m_pProject)) std::memcpy(setup + kSetupVersion, kEditorVersion, sizeof kEditorVersion);

    const std::string dataFile = folder + base + ".mpr";
    const DWORD attributes = GetFileAttributes(dataFile.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        CString text;
        text.Format(IDS_DATA_FILE_READ_ONLY, dataFile.c_str());
        showProjectMessage(text, MB_ICONINFORMATION);
    }
    m_lockFiles.Add(dataFile.c_str());
    // An edit still open on a page is part of what is saved.
    CommitPendingEdits();
    if (m_bDataChanged || m_bSaveAsRunning) {
        // An image that is missing a part must not replace the file (nor
        // its backup): the project stays modified, as it was.
        if (!CommitToImage(GetCommitTarget())) {
            showProjectMessage("unable to save the binary project", MB_ICONEXCLAMATION);
            return fail();
        }
        BackupProjectFiles(path);
        // One failure, one box: the writer's names the file when it spoke.
        bool told = false;
        if (!SaveDataFile(&told)) {
            if (!told) showProjectMessage("unable to save the binary project", MB_ICONEXCLAMATION);
            return fail();
        }
    }
    // Without its header the project is not saved: it stays changed, so
    // closing it still asks (the writer has said why), and the next save
    // writes the data file again.
    if (!WriteHeaderFile(path)) return fail();
    m_bDataChanged = FALSE;
    SetModifiedFlag(FALSE);
    RemoveCommitTouchCells();
    return TRUE;
}

void CPavimoDoc::OnFileSave() {
    m_lockFiles.Clear();
    if (fileExists(m_strPathName.GetString()))
        DoFileSave();
    else
        DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString(), TRUE);
    m_lockFiles.LockAll();
}

void CPavimoDoc::OnFileSaveAs() {
    m_lockFiles.Clear();
    m_bSaveAsRunning = TRUE;
    DoSave(nullptr, TRUE);
    m_bSaveAsRunning = FALSE;
    DoCommand(new CProjectNameChangedCmd(this));
    m_lockFiles.LockAll();
}

// Settings of the closed project become the defaults of the next new one.
void CPavimoDoc::writeClosingDefaults() {
    const std::string ini = iniPath();
    const sTARGSETUP& setup = m_pProject->targetSetup;
    const WORD protocol = setup.protocolNumber;
    const CString driver = controllers::KeptFirstProtocolModule().FileName().c_str();
    // With no driver loaded no name is kept; writing the empty name would take
    // the next new project's plug-in away, so the default stays.
    if (protocol != 2 && protocol != 107 && !driver.IsEmpty() && driver[0] != '\n')
        WritePrivateProfileString("Pavimo", "TargetLib", driver.GetString(), ini.c_str());
    CString text;
    text.LoadString((setup.dateTimeFormat & 0xF0) != 0 ? IDS_DATE_FORMAT_MDY : IDS_DATE_FORMAT_DMY);
    WritePrivateProfileString("Panel Setup", "DateFormat", text.GetString(), ini.c_str());
    text.LoadString((setup.dateTimeFormat & 0x0F) != 0 ? IDS_TIME_FORMAT_24 : IDS_TIME_FORMAT_12);
    WritePrivateProfileString("Panel Setup", "TimeFormat", text.GetString(), ini.c_str());
    const auto number = [&](const char* section, const char* key, int value) {
        WritePrivateProfileString(section, key, std::to_string(value).c_str(), ini.c_str());
    };
    number("dORO", "iPLCmode", setup.features1 & kPlcModeMask);
    WritePrivateProfileString("Panel Printer", "PrinterType", setup.printerType == 0 ? PrinterTypeName(0) : "",
                              ini.c_str());
    number("Panel Printer", "PageWidth", setup.printerPageWidth);
    number("Panel Printer", "PageLength", setup.printerPageLength);
    number("Panel Printer", "AutoLF", (setup.printerOptions >> 6) & 1);
    number("Panel Printer", "UseFFLF", (setup.printerOptions >> 7) & 1);
    number("Panel Printer", "Protocol", setup.printerOptions & 0x3F);
}

// A project of the older generation is a data file without a header file:
// it becomes a project of the same name in the same folder, changed but not
// yet saved unless it must be converted at once.
BOOL CPavimoDoc::importOldProject(const std::string& path) {
    m_strProjectFolder = folderOf(win32::resolvePath(path)).c_str();
    if (g_hProject != 0) return FALSE;  // one project at a time
    const std::string target = folderOf(win32::resolvePath(path)) + baseNameOf(path) + ".ppr";
    if (fileExists(target)) {
        CString text;
        text.Format(IDS_IMPORT_TARGET_EXISTS, target.c_str());
        if (MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
    }
    m_strDataFilePath = GetDefaultDataFileName(path).c_str();
    m_bParallelModeDisabled = FALSE;
    if (!CDocument::OnOpenDocument(path.c_str())) return FALSE;
    CFile* file = GetFile(path.c_str(), CFile::modeRead, nullptr);
    if (file == nullptr) return FALSE;
    ReleaseFile(file, FALSE);
    if (!ReadProjectDataFile(path)) {
        m_lockFiles.Clear();
        return FALSE;
    }
    m_pProject = g_pProject;
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) storeModuleFileName(kept);
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    applyParallelMode();
    const bool saveNow = mustSaveImportAtOnce();
    const SECPersistentTreeNode noHeader(kHeaderRootName);
    m_layers = ReadLayers(noHeader);
    m_viewSettings = LoadGridSettings(noHeader, kDefaultCellWidth, kDefaultCellHeight);
    startPanelDisplay();
    m_bImporting = TRUE;
    BuildFromImage(m_pProject, FALSE);
    m_bImporting = FALSE;
    SetPathName(target.c_str(), TRUE);
    SetDataChanged(TRUE);
    RegisterObservers();
    DoCommand(new CProjectLoadCmd(this));
    if (saveNow) {
        m_lockFiles.Clear();
        OnSaveDocument(target.c_str());
    }
    m_lockFiles.LockAll();
    return TRUE;
}

// An imported project is saved at once when it holds old tags, or when its
// network block names a file that is not there.
bool CPavimoDoc::mustSaveImportAtOnce() const {
    if (m_pProject == nullptr) return false;
    if (m_pProject->tagFolder.records != 0) return true;
    return networkFileMissing();
}

// The network block points to the name of its tag database file; a
// relative name lies in the project folder.
bool CPavimoDoc::networkFileMissing() const {
    if (m_pProject == nullptr) return false;
    const auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(m_pProject->networkTable);
    if (block == nullptr) return false;
    const std::string name = win32::textAt(block->path);
    if (name.empty()) return false;
    std::string native = name;
    std::replace(native.begin(), native.end(), '\\', '/');
    const bool relative = native.front() != '/' && !(native.size() > 1 && native[1] == ':');
    return !fileExists(relative ? std::string(m_strProjectFolder.GetString()) + native : name);
}

void CPavimoDoc::startHeaderlessProject() {
    const SECPersistentTreeNode noHeader(kHeaderRootName);
    m_layers = ReadLayers(noHeader);
    m_viewSettings = LoadGridSettings(noHeader, kDefaultCellWidth, kDefaultCellHeight);
    startPanelDisplay();
}

// The project's commands go out before its chunks, image and plug-in are
// released, so no listener meets a half-released project.
void CPavimoDoc::releaseForUpload(HGLOBAL oldImage) {
    DoCommand(new CProjectUploadCmd(this));
    DoCommand(new CProjectUnloadCmd(this));
    g_hProject = oldImage;
    releaseProject();
    ClearHistory();
}

void CPavimoDoc::loadImagePlugin(sPROJECT& project) {
    LoadImageDrivers(project);
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) storeModuleFileName(kept);
}

// A panel ROM image becomes a project of the same name in the same folder,
// changed but not saved; the file stays held while the project is open.
BOOL CPavimoDoc::importRomFile(const std::string& path) {
    const std::string folder = folderOf(win32::resolvePath(path));
    m_strProjectFolder = folder.c_str();
    if (g_hProject != 0) return FALSE;  // one project at a time
    const std::string target = folder + baseNameOf(path) + ".ppr";
    if (!importTargetAccepted(target)) return FALSE;
    m_strDataFilePath = GetDefaultDataFileName(path).c_str();
    m_bParallelModeDisabled = FALSE;
    if (!CDocument::OnOpenDocument(path.c_str())) return FALSE;
    CFile* file = GetFile(path.c_str(), CFile::modeRead, nullptr);
    if (file == nullptr) return FALSE;
    ReleaseFile(file, FALSE);
    bool reported = false;
    const HGLOBAL image = images::LoadProjectFromRomFile(path, EditorImageReaders(reported));
    if (image == 0 && !reported) ShowProjectCorrupted();
    auto* project = image != 0 ? static_cast<sPROJECT*>(GlobalLock(image)) : nullptr;
    if (project == nullptr) {
        if (image != 0) GlobalFree(image);
        m_lockFiles.Clear();
        return FALSE;
    }
    g_hProject = image;
    g_pProject = project;
    m_pProject = project;
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    LoadImageDrivers(*project);
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) storeModuleFileName(kept);
    applyParallelMode();
    // A ROM image holds no old tags (its word at 818 is the controller's tag
    // block): only a missing network file makes it saved at once.
    const bool saveNow = networkFileMissing();
    const SECPersistentTreeNode noHeader(kHeaderRootName);
    m_layers = ReadLayers(noHeader);
    m_viewSettings = LoadGridSettings(noHeader, kDefaultCellWidth, kDefaultCellHeight);
    startPanelDisplay();
    BuildFromRomImage();
    SetPathName(target.c_str(), TRUE);
    SetDataChanged(TRUE);
    RegisterObservers();
    DoCommand(new CProjectLoadCmd(this));
    if (saveNow) {
        m_lockFiles.Clear();
        OnSaveDocument(target.c_str());
    }
    m_lockFiles.LockAll();
    return TRUE;
}

void CPavimoDoc::startPanelDisplay() {
    m_pMirakWindow = std::make_unique<CMirakWindow>();
    m_pMirakWindow->ResetPanelWindow();
    m_pMirakWindow->LoadSettings();
    sPANELWINDOW& panel = PanelWindow();
    if (m_viewSettings.gridSizeX > 0) panel.gridSizeX = m_viewSettings.gridSizeX;
    if (m_viewSettings.gridSizeY > 0) panel.gridSizeY = m_viewSettings.gridSizeY;
    panel.zoom = m_viewSettings.zoom;
    if (panel.zoom <= 50) panel.editOptions |= EDIT_OPENED_ZOOMED_OUT;
    panel.showAllLayers = static_cast<WORD>(m_viewSettings.showAllLayers != 0);
    // The option is editor-wide: the project shown last decides it.
    EditorLayerState().onlyActive = m_viewSettings.hideInactiveLayers != 0;
}

void CPavimoDoc::loadNewProjectPanelModel() {
    CPanelDisplayData* panelModel = m_pMirakWindow->GetPanelDisplayData();
    sDISPLAYREC& display = PanelWindow().display;
    const WORD configured = display.displayType;
    const std::string modelFile = newProjectModelFile(iniPath());
    if (!modelFile.empty()) {
        const int version = FirmwareVersionFor(modelFile, display.firmwareMajor * 100 + display.firmwareMinor);
        panelModel->ReadModelDescriptionFile(modelFile, version, TRUE);
        display.firmwareMajor = static_cast<BYTE>(version / 100);
        display.firmwareMinor = static_cast<BYTE>(version % 100);
    } else {
        // A display type that DISPLAYS32.INI does not describe (none yet on
        // a fresh start) gives way to the first display it lists.
        const std::vector<PanelDisplayEntry>& listed = GetPanelDisplays();
        const bool described = model::CDisplaysFile(configured).HasSection();
        panelModel->ReadDisplayType(described || listed.empty() ? configured : listed.front().displayType);
    }
    if (display.displayType != configured) {
        // Colours and the default font belong to the display type.
        m_pMirakWindow->LoadDisplayColors(true);
        m_pMirakWindow->SelectDefaultFont(true);
    }
}

void CPavimoDoc::releaseProject() {
    releaseChunks();
    if (g_hProject != 0) {
        GlobalUnlock(g_hProject);
        model::ReleaseProjectImage(g_hProject);
    }
    g_hProject = 0;
    g_pProject = nullptr;
    m_pProject = nullptr;
    controllers::KeptFirstProtocolModule().Release();
}

namespace {
CProjectWkspWnd* frameWorkspace() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr && frame->GetWorkspace()->m_hWnd != nullptr ? frame->GetWorkspace() : nullptr;
}
}  // namespace

// The tool bars' combo boxes follow the project through the frame's manager.
static CPavToolBarMgr* frameToolBars() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr ? frame->GetToolBarMgr() : nullptr;
}

void CPavimoDoc::RegisterObservers() {
    if (CProjectWkspWnd* workspace = frameWorkspace()) AddObserver(workspace);
    if (CPavToolBarMgr* bars = frameToolBars()) AddObserver(bars);
}

void CPavimoDoc::UnregisterObservers() {
    if (CProjectWkspWnd* workspace = frameWorkspace()) RemoveObserver(workspace);
    if (CPavToolBarMgr* bars = frameToolBars()) RemoveObserver(bars);
}

void CPavimoDoc::OnCloseDocument() {
    m_lockFiles.Clear();
    if (m_pProject != nullptr) {
        DoCommand(new CProjectUnloadCmd(this));
        CommitPendingEdits();
        UnregisterObservers();
        writeClosingDefaults();
        // The dictionaries were the closed project's.
        if (g_pControllerMgr != nullptr) g_pControllerMgr->GetTagDictionaries().ReleaseTagMgrs();
        if (m_pMirakWindow) m_pMirakWindow->SaveSettings();
        m_pMirakWindow.reset();
        releaseProject();
    } else {
        DoCommand(new CProjectUnloadCmd(this));
    }
    ClearHistory();
    if (CPavimoApp* app = PavGetApp(); app != nullptr && app->GetCurrentDoc() == this) app->SetCurrentDoc(nullptr);
    CDocument::OnCloseDocument();
}

BOOL CPavimoDoc::canReverse(MvcCommand* top) const {
    return m_nUndoLevels > 0 && top != nullptr && top->IsUndoable() == 1;
}

// An edit still open becomes its own step first, and is the step undone.
void CPavimoDoc::OnEditUndo() {
    CommitPendingEdits();
    MvcCommand* top = PeekUndo();
    if (!canReverse(top)) return;
    static_cast<CPavCmd*>(top)->SetState(PAVCMD_UNDONE);
    Undo();
}

void CPavimoDoc::OnEditRedo() {
    MvcCommand* top = PeekRedo();
    if (!canReverse(top)) return;
    static_cast<CPavCmd*>(top)->SetState(PAVCMD_EXECUTED);
    Redo();
}

void CPavimoDoc::updateUndoRedoItem(CCmdUI* ui, MvcCommand* top, UINT promptId, LPCSTR accelerator) {
    CString prompt;
    prompt.LoadString(promptId);
    const int newline = prompt.Find('\n');
    CString text = "&" + (newline < 0 ? prompt : prompt.Mid(newline + 1));
    const BOOL enabled = canReverse(top);
    if (enabled) {
        CString label;
        static_cast<CPavCmd*>(top)->GetLabel(label);
        text += " " + label;
    }
    text += accelerator;
    ui->Enable(enabled);
    ui->SetText(text.GetString());
}

void CPavimoDoc::OnUpdateEditUndo(CCmdUI* ui) { updateUndoRedoItem(ui, PeekUndo(), IDS_UNDO_PROMPT, "\tCtrl+Z"); }

void CPavimoDoc::OnUpdateEditRedo(CCmdUI* ui) { updateUndoRedoItem(ui, PeekRedo(), IDS_REDO_PROMPT, "\tCtrl+Y"); }
