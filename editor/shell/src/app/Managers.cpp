/*
 * Carries out the project and panel menu commands through dialogs and document commands.
 * CProjectMgr owns the page, panel and controller managers and passes on to them, in OnCmdMsg,
 * what its own message map does not take. Handlers ask for the current document at each call,
 * since none may be open. The ini file and the machine registry are read once, in the constructor,
 * and some of those values later decide which menu items are enabled and how printing runs. The
 * layers and graphics library windows are modeless, so their objects are members that are reused
 * while the window exists.
 */
#include "shell/app/Managers.h"

#include "afxui/CWaitCursor.h"
#include "graphlib/CGraphLibDlg.h"
#include "modelservices/PanelDescription.h"
#include "pageview/dialogs/LayersDlg.h"
#include "pageview/views/PanelCapabilities.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/commands/ProjectSettingsCmds.h"
#include "projectdlg/ForthCfgDlg.h"
#include "projectdlg/NewPasswordDlg.h"
#include "projectdlg/SwapProtocolDlg.h"
#include "projecttext/MLConfDlg.h"
#include "mec/CPlcInfo.h"
#include "model/project/MLImp.h"
#include "pageview/commands/PageCmds.h"
#include "modelservices/ProtocolHost.h"
#include "shell/document/SwapProtocolCmd.h"
#include "shell/app/SidePrograms.h"
#include "sideprograms/SideProgramPath.h"
#include "shell/resource.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/ShellCommands.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "projecttext/PavFontDlg.h"
#include "win32/ini.h"
#include "win32/registry.h"
#include "pavabout/CompanyKey.h"

// "&Panel Font...\tCtrl+F" of every document kind's menu.
#define ID_PANEL_FONT 32790
// "Panel Controller &Interface..." of the panel menu.
#define ID_PANEL_CONTROLLER_INTERFACE 32965
// These numbers must equal the ids of the menu items that send the commands.
#define ID_TREND_BUFFERS 32994
#define ID_PRINTER_SETUP 32854
#define ID_REPORT_TRIGGERS 32856
#define ID_REPORTS 32775
#define ID_ALARMS 32792
#define ID_EXPORT_TO_TAGDB 33110
#define ID_KEYBOARD_MACRO_EDITOR 32836
#define ID_GRAPHICS_LIBRARY 32801

IMPLEMENT_DYNAMIC(CCommMgr, CPavMgr)
IMPLEMENT_DYNAMIC(CTransferMgr, CPavMgr)
IMPLEMENT_DYNAMIC(CPanelMgr, CPavMgr)
IMPLEMENT_DYNAMIC(CProjectMgr, CPavMgr)

BEGIN_MESSAGE_MAP(CPanelMgr, CPavMgr)
    ON_COMMAND(ID_PANEL_FONT, OnPanelFont)
    ON_COMMAND(ID_PANEL_SETUP, OnPanelSetup)
    ON_COMMAND(ID_NETWORK_SETUP, OnNetworkSetup)
    ON_UPDATE_COMMAND_UI(ID_NETWORK_SETUP, OnUpdateNetworkSetup)
    ON_COMMAND(ID_PANEL_CONTROLLER_INTERFACE, OnPanelControllerInterface)
    ON_UPDATE_COMMAND_UI(ID_PANEL_CONTROLLER_INTERFACE, OnUpdatePanelControllerInterface)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CProjectMgr, CPavMgr)
    ON_COMMAND(ID_PROJECT_LAYERS, OnProjectLayers)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_LAYERS, OnUpdateProjectLayers)
    ON_COMMAND(ID_PROJECT_PASSWORDS, OnPasswords)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_PASSWORDS, OnUpdateProjectOpen)
    ON_COMMAND(ID_CONFIGURE_FORTH, OnConfigureForth)
    ON_UPDATE_COMMAND_UI(ID_CONFIGURE_FORTH, OnUpdateConfigureForth)
    ON_COMMAND(ID_SWAP_PROTOCOLS, OnSwapProtocols)
    ON_UPDATE_COMMAND_UI(ID_SWAP_PROTOCOLS, OnUpdateSwapProtocols)
    ON_COMMAND(ID_NEXT_LANGUAGE, OnNextLanguage)
    ON_UPDATE_COMMAND_UI(ID_NEXT_LANGUAGE, OnUpdateNextLanguage)
    ON_COMMAND(ID_LANGUAGES, OnLanguages)
    ON_UPDATE_COMMAND_UI(ID_LANGUAGES, OnUpdateLanguages)
    ON_COMMAND(ID_REPLACE_IMAGES, OnReplaceImages)
    ON_UPDATE_COMMAND_UI(ID_REPLACE_IMAGES, OnUpdateReplaceImages)
    ON_COMMAND(ID_GRAPHICS_LIBRARY, OnGraphicsLibrary)
    ON_UPDATE_COMMAND_UI(ID_GRAPHICS_LIBRARY, OnUpdateGraphicsLibrary)
    ON_COMMAND(ID_PRINT_PREVIEW_REPORT, OnPrintPreview)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PREVIEW_REPORT, OnUpdateReportPrinting)
    ON_COMMAND(ID_PRINT_PROJECT, OnPrint)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PROJECT, OnUpdatePrintProject)
    ON_COMMAND(ID_VALIDATE_PROJECT_DATA, OnValidateProjectData)
    ON_UPDATE_COMMAND_UI(ID_VALIDATE_PROJECT_DATA, OnUpdateProjectOpen)
    ON_COMMAND(ID_TREND_BUFFERS, OnTrendBuffers)
    ON_UPDATE_COMMAND_UI(ID_TREND_BUFFERS, OnUpdateProjectOpen)
    ON_COMMAND(ID_PRINTER_SETUP, OnPrinterSetup)
    ON_UPDATE_COMMAND_UI(ID_PRINTER_SETUP, OnUpdateProjectOpen)
    ON_COMMAND(ID_REPORT_TRIGGERS, OnReportTriggers)
    ON_UPDATE_COMMAND_UI(ID_REPORT_TRIGGERS, OnUpdateProjectOpen)
    ON_COMMAND(ID_REPORTS, OnReports)
    ON_UPDATE_COMMAND_UI(ID_REPORTS, OnUpdateProjectOpen)
    ON_COMMAND(ID_ALARMS, OnAlarms)
    ON_UPDATE_COMMAND_UI(ID_ALARMS, OnUpdateProjectOpen)
    ON_COMMAND(ID_EXPORT_TO_TAGDB, OnExportToTagDb)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_TO_TAGDB, OnUpdateExportToTagDb)
    ON_COMMAND(ID_KEYBOARD_MACRO_EDITOR, OnKeyboardMacroEditor)
    ON_UPDATE_COMMAND_UI(ID_KEYBOARD_MACRO_EDITOR, OnUpdateProjectOpen)
END_MESSAGE_MAP()

void CPanelMgr::OnPanelFont() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    // Pending edits go into the document before the modal dialog starts to work on it.
    doc->CommitPendingEdits();
    CPavFontDlg dialog(AfxGetMainWnd(), doc);
    dialog.DoModal();
}

CCommMgr* g_pCommMgr = nullptr;
CTransferMgr* g_pTransferMgr = nullptr;
CProjectMgr* g_pProjectMgr = nullptr;
COptionsMgr* g_pOptionsMgr = nullptr;
CCmdTarget* g_pWorkspaceMgr = nullptr;
// Set by CProjectMgr's constructor and cleared by its destructor; this pointer does not own the
// manager.
CControllerMgr* g_pControllerMgr = nullptr;

namespace {

// Gives an empty name when there is no controller manager or it knows no driver for the code, so
// the swap dialog gets a string in either case.
std::string DriverFileName(CControllerMgr* controllers, WORD code) {
    CPlcInfo* info = controllers != nullptr ? controllers->FindPlcInfo(code, FALSE) : nullptr;
    return info != nullptr ? std::string(info->GetDLLName().GetString()) : std::string();
}

// Whether the two drivers may run with the roles exchanged: the reason they
// may not, or nothing.
std::string CheckSwappedPair(const CSecProtocolData& second, WORD firstCode) {
    model::ProtocolHost& host = model::CurrentProtocolHost();
    // The local holders keep both drivers at hand until the pair check has written its message.
    const auto first = host.LoadDriverByType(firstCode);
    const auto other = host.LoadDriverByType(second.controllerType);
    std::string message;
    second.CheckProtocolPair(first.get(), other.get(), 0, 1, false, message);
    return message;
}

// Whether the machine store holds the installation key of that name below
// the company key of the about-box library.
BOOL InstallationKeyExists(const CPavimoApp* app, const char* name) {
    // The parts are joined with no separator between them, so the company key has to bring its own
    // closing backslash. Without an application object the shipped company key stands in.
    CString path = "Software\\";
    path += app != nullptr ? app->GetCompanyKey() : CString(pavabout::kShippedCompanyKey);
    path += name;
    HKEY key = nullptr;
    // Opening the key for reading is the whole test: no value is read, and a key that exists but
    // cannot be opened counts as missing.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(key);
    return TRUE;
}

}  // namespace

CProjectMgr::CProjectMgr(CWnd* owner, CWnd* hiddenStatic) : CPavMgr(owner), m_pHiddenStatic(hiddenStatic) {
    CString ini;
    CPavimoApp* app = PavGetApp();
    if (app != nullptr) app->GetIniFileName(ini);
    // The function returns an unsigned number. The cast turns one above INT_MAX into a negative
    // value, which the next line raises to 0; a missing entry gives 0 as well.
    m_nUndoLevels = static_cast<int>(GetPrivateProfileInt("Pavimo", "UndoRedoSize", 0, ini.GetString()));
    if (m_nUndoLevels < 0) m_nUndoLevels = 0;
    m_bForthEnabled = GetPrivateProfileInt("Forth", "EnableForth", 0, ini.GetString()) != 0;
    m_bSvgInstalled = InstallationKeyExists(app, "SVG");
    m_bUseReportEditor = GetPrivateProfileInt("Pavimo", "UsePrintPavimo", 0, ini.GetString()) != 0;
    readInstallationKeys(app);
    // The three managers are created here and deleted in the destructor. OnCmdMsg uses them
    // without a null test, so they must exist for as long as commands can arrive.
    m_pPageMgr = new CPageMgr(owner);
    m_pPanelMgr = new CPanelMgr(owner);
    m_pControllerMgr = new CControllerMgr(owner);
    g_pControllerMgr = m_pControllerMgr;
    // The parent window is looked up when the dialog is called, not now, so the main window need
    // not exist yet while the managers are built.
    m_languagesDialog = [](CPavimoDoc& document) { return ConfigureProjectLanguages(&document, AfxGetMainWnd()); };
}

CProjectMgr::~CProjectMgr() {
    m_pGraphLibDlg.reset();
    // The window is destroyed while its dialog object is still whole, so the derived class can
    // handle the closing messages. Once the base destructor runs, it no longer could.
    if (m_pLayersDlg && m_pLayersDlg->m_hWnd != nullptr) m_pLayersDlg->DestroyWindow();
    m_pLayersDlg.reset();
    // Another project manager may have put its own controller manager here meanwhile, so only our
    // pointer is cleared. This comes before the delete, so the global never points to a dead
    // object.
    if (g_pControllerMgr == m_pControllerMgr) g_pControllerMgr = nullptr;
    delete m_pControllerMgr;
    delete m_pPanelMgr;
    delete m_pPageMgr;
}

// The manager's own map is asked first, then the page, panel and controller managers, and the
// first to handle the command ends the search. MFC sends the enable queries of menu items the same
// way. With no document open the result is FALSE before the panel manager is asked, so its
// commands stay unhandled here.
BOOL CProjectMgr::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CPavMgr::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pPageMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // "&Configure Controller..." also lists the drivers with no project open.
    if (nID == ID_CONFIGURE_CONTROLLER) return m_pControllerMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    CPavimoApp* app = PavGetApp();
    if (app == nullptr || app->GetCurrentDoc() == nullptr) return FALSE;
    if (m_pPanelMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pControllerMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CLayersDlg* CProjectMgr::GetLayersDialog() const {
    // The dialog object can outlive its window, for example after the user closes it, so the
    // window handle decides. Null tells the caller to build a new dialog.
    return m_pLayersDlg && m_pLayersDlg->m_hWnd != nullptr ? m_pLayersDlg.get() : nullptr;
}

void CProjectMgr::OnProjectLayers() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    if (CLayersDlg* open = GetLayersDialog()) {
        open->ShowWindow(SW_SHOW);
        open->SetFocus();
        return;
    }
    // A dialog closed earlier (by its keys or with the project) goes first.
    m_pLayersDlg = std::make_unique<CLayersDlg>(doc, PavGetApp()->m_pMainWnd);
    // When the window cannot be created the object is dropped too, and the next call starts
    // afresh.
    if (!m_pLayersDlg->Create()) {
        m_pLayersDlg.reset();
        return;
    }
    m_pLayersDlg->ShowWindow(SW_SHOW);
}

void CProjectMgr::OnUpdateProjectLayers(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    ui->Enable(app != nullptr && app->GetCurrentDoc() != nullptr);
}

void CProjectMgr::OnPasswords() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetChunks() == nullptr) return;
    CPasswordData& passwords = doc->GetChunks()->passwords;
    // The dialog edits a copy, so Cancel leaves the project's passwords untouched. On OK the copy
    // moves into the command, which also gets the address of the live data.
    auto copy = std::make_unique<CPasswordData>(passwords);
    CNewPasswordDlg dialog(copy.get(), PavGetApp()->m_pMainWnd);
    if (dialog.DoModal() != IDOK) return;
    auto* command = new CPasswordChangeCmd(doc, &passwords, std::move(copy));
    // Ownership passes to the document only when DoCommand succeeds. After a refusal the command
    // is still ours and has to be deleted; the other commands made with new in this class follow
    // the same rule.
    if (!doc->DoCommand(command)) delete command;
}

void CProjectMgr::OnTrendBuffers() {
    if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->EditTrendBuffers();
}

// Shared by several menu items that need nothing but an open document, so a further condition
// added here would reach all of them.
void CProjectMgr::OnUpdateProjectOpen(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    ui->Enable(app != nullptr && app->GetCurrentDoc() != nullptr);
}

void CProjectMgr::OnConfigureForth() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetChunks() == nullptr) return;
    // A reference into the document's own chunks. The dialog's callback captures it along with
    // doc, which holds because the dialog is modal and ends within this handler.
    CForthTransferData& forth = doc->GetChunks()->chunks.forthTransfer;
    CForthCfgDlg dialog(forth.GetFileName(), forth.GetTransfer(),
                        [doc, &forth](const std::string& fileName, BOOL enabled) {
                            auto* command = new CForthConfigureCmd(doc, &forth, fileName, enabled);
                            if (!doc->DoCommand(command)) delete command;
                        },
                        PavGetApp()->m_pMainWnd);
    // OK marks the data as changed whether or not the callback ran a command.
    if (dialog.DoModal() == IDOK) doc->SetDataChanged(TRUE);
}

void CProjectMgr::OnUpdateConfigureForth(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    // The item needs the EnableForth entry of the ini file as well as an open document. The entry
    // was read at construction, so editing it later has no effect on this manager.
    ui->Enable(m_bForthEnabled && app != nullptr && app->GetCurrentDoc() != nullptr);
}

void CProjectMgr::OnSwapProtocols() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CDocumentChunks* chunks = doc != nullptr ? doc->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr) return;
    // The primary driver's code comes from the project itself, the secondary one's from the
    // secondProtocol chunk. The name lookup and the pair check both use this local copy.
    const WORD firstCode = project->targetSetup.protocolNumber;
    CSwapProtocolDlg::Services services;
    services.primaryName = DriverFileName(m_pControllerMgr, firstCode);
    services.secondaryName = DriverFileName(m_pControllerMgr, chunks->secondProtocol.controllerType);
    services.checkSwap = [chunks, firstCode] { return CheckSwappedPair(chunks->secondProtocol, firstCode); };
    services.swap = [doc] {
        // This command lives on the stack, unlike those made with new elsewhere in the class, so
        // it must not be one that the document keeps for undo.
        CSwapProtocolCmd command(doc);
        doc->DoCommand(&command);
    };
    CSwapProtocolDlg dialog(std::move(services), PavGetApp()->m_pMainWnd);
    dialog.DoModal();
}

void CProjectMgr::OnUpdateSwapProtocols(CCmdUI* ui) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CDocumentChunks* chunks = doc != nullptr ? doc->GetChunks() : nullptr;
    const sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    // A swap needs a second protocol in use and a networkKind of 0. A project that is not null
    // implies that chunks is not null either, so the test for project must stay first.
    ui->Enable(project != nullptr && chunks->secondProtocol.IsInUse() && project->targetSetup.networkKind == 0);
}

namespace {

// No document and no text table both count as 0 languages. A result above 0 therefore proves that
// both exist, which OnNextLanguage relies on when it uses them without a further test.
int LanguageCount(CPavimoDoc* doc) {
    CMLImp* languages = doc != nullptr ? doc->GetTextTable() : nullptr;
    return languages != nullptr ? languages->GetLanguageCount() : 0;
}

}  // namespace

void CProjectMgr::OnNextLanguage() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    const int count = LanguageCount(doc);
    if (count < 2) return;
    // The step wraps round at the end. With 3 languages, going on from language 2 gives 3, which
    // is not below the count and becomes 0; from language 0 it gives 1.
    const int next = doc->GetTextTable()->GetCurrentLanguage() + 1;
    // The document keeps it for undo.
    auto* command = new CChangeLangCmd(doc, next >= count ? 0 : next);
    if (!doc->DoCommand(command)) delete command;
}

void CProjectMgr::OnUpdateNextLanguage(CCmdUI* ui) { ui->Enable(LanguageCount(PavGetCurrentDoc()) > 1); }

void CProjectMgr::OnReplaceImages() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    // The chooser is a replaceable callable and may be empty; calling an empty one would fail, so
    // it is tested here and in the menu update.
    if (doc == nullptr || doc->GetChunks() == nullptr || !m_replaceImageChooser) return;
    doc->CommitPendingEdits();
    CReplaceBmpDataVector records;
    // A cancelled choice and an empty list both end here, so no command without content reaches
    // the document.
    if (!m_replaceImageChooser(doc, records) || records.empty()) return;
    auto* command = new CReplaceBmpListCmd(doc, std::move(records));
    if (!doc->DoCommand(command)) delete command;
}

CGraphLibDlg* CProjectMgr::GetGraphicsLibraryDialog() const {
    // As with the layers dialog, an object whose window is gone counts as closed.
    return m_pGraphLibDlg && m_pGraphLibDlg->GetSafeHwnd() ? m_pGraphLibDlg.get() : nullptr;
}

void CProjectMgr::OnGraphicsLibrary() {
    if (CGraphLibDlg* open = GetGraphicsLibraryDialog()) {
        ::BringWindowToTop(open->m_hWnd);
        return;
    }
    // A window closed earlier (by Exit or with its project) goes first.
    m_pGraphLibDlg.reset();
    CPavimoDoc* doc = PavGetCurrentDoc();
    CPavimoApp* app = PavGetApp();
    if (doc == nullptr || app == nullptr) return;
    // The wait cursor lasts until the handler returns, on the failing path too.
    CWaitCursor wait;
    // The base folder belongs to the class, not to one dialog, so it is set before the dialog is
    // built and can already be used during creation.
    CGraphLibDlg::SetLibraryBase(app->GetProgramFolder());
    m_pGraphLibDlg = std::make_unique<CGraphLibDlg>(doc, &model::CurrentPanelDescription(), CGraphLibDlg::kTemplateId,
                                                    app->m_pMainWnd);
    if (!m_pGraphLibDlg->Create(CGraphLibDlg::kTemplateId, app->m_pMainWnd)) {
        m_pGraphLibDlg.reset();
        return;
    }
    m_pGraphLibDlg->ShowWindow(SW_SHOW);
}

void CProjectMgr::OnUpdateGraphicsLibrary(CCmdUI* ui) {
    // The order matters: the panel's capabilities are asked for only once a document is known to
    // be open.
    ui->Enable(PavGetCurrentDoc() != nullptr && CurrentPanelCapabilities().graphicFiles);
}

void CProjectMgr::OnUpdateReplaceImages(CCmdUI* ui) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CDocumentChunks* chunks = doc != nullptr ? doc->GetChunks() : nullptr;
    const CBitmapDB* bitmaps = chunks != nullptr ? chunks->GetBitmapDB() : nullptr;
    // The item is enabled only when a chooser is set and the project holds at least one bitmap to
    // replace.
    ui->Enable(m_replaceImageChooser && bitmaps != nullptr && !bitmaps->empty());
}

namespace {

// The machine key of a side program's installation.
CString InstallationKey(const CPavimoApp* app, const char* keyName) {
    CString path = "Software\\";
    path += app != nullptr ? app->GetCompanyKey() : CString(pavabout::kShippedCompanyKey);
    path += keyName;
    return path;
}

// A string value of an installation key; empty when the key or the value
// is missing or is no string.
CString InstallationValue(const CPavimoApp* app, const char* keyName, const char* valueName) {
    const CString path = InstallationKey(app, keyName);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    char buffer[1024] = {};
    // One byte is held back for the terminator, because registry strings may be stored without
    // one. The query gets 1023 as the room available and returns the number of bytes read. A
    // longer value makes it fail, and the result is then an empty string, not a shortened one.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const bool read = RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                      ERROR_SUCCESS;
    RegCloseKey(key);
    // A REG_EXPAND_SZ value is returned as stored; its environment variables are not expanded
    // here.
    if (!read || (type != REG_SZ && type != REG_EXPAND_SZ)) return CString();
    // The zero goes right behind the bytes read: a value of 4 bytes gets it at index 4. The
    // minimum keeps the index within the buffer.
    buffer[std::min<DWORD>(size, sizeof buffer - 1)] = '\0';
    return CString(buffer);
}

// A side program's path: its registered "FullPath", else the program of
// that name in the program folder.
CString SideProgram(const CPavimoApp* app, const char* keyName, const char* programName) {
    return CString(sideprograms::SideProgramPath(InstallationKey(app, keyName).GetString(), {programName}).c_str());
}

}  // namespace

// Program paths fall back to the program folder, while plain values stay empty when they are
// missing. The constructor is the caller, so a registry change made afterwards is not seen by this
// manager.
void CProjectMgr::readInstallationKeys(const CPavimoApp* app) {
    m_strCardProgramPath = SideProgram(app, "MirSSFDC", "MirSSFDC");
    m_strFirmwarePath = InstallationValue(app, "MirSSFDC", "FWPath");
    m_strReportEditorPath = SideProgram(app, "Report", "ReportPavimo");
    m_strReportTemplate = InstallationValue(app, "Report", "Template");
    m_strReportOption = InstallationValue(app, "Report", "Option");
    m_strFirmwareRescuePath = SideProgram(app, "DIVazire", "MirLoader");
}

std::vector<std::string> CProjectMgr::ReportEditorArguments(const std::string& reportTemplate,
                                                             const std::string& option, const std::string& dataFile,
                                                             BOOL preview) {
    // Template T, option O and data file D give /t T O /p D, with /PREVIEW at the end for a
    // preview. An empty option stays in the list as an empty argument, so the places of the others
    // do not shift.
    std::vector<std::string> arguments{"/t", reportTemplate, option, "/p", dataFile};
    if (preview) arguments.emplace_back("/PREVIEW");
    return arguments;
}

void CProjectMgr::LaunchReportEditor(BOOL preview) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    const CString dataFile = doc != nullptr ? doc->GetDataFileFullPath() : CString();
    // The report editor works on a file, so a document that has no data file path has nothing to
    // hand over and the call ends silently.
    if (dataFile.IsEmpty()) return;
    const std::string program = m_strReportEditorPath.GetString();
    if (!program.empty() &&
        shell::startSideProgram(program, ReportEditorArguments(m_strReportTemplate.GetString(),
                                                               m_strReportOption.GetString(),
                                                               dataFile.GetString(), preview)))
        return;
    // Reached when no program path is known and when the start failed. The loaded format takes the
    // application title, and the name of the missing program is put in front of the result.
    CString format, title, message;
    format.LoadString(IDS_SIDE_PROGRAM_NOT_FOUND);
    title.LoadString(IDS_APP_TITLE);
    message.Format(format.GetString(), title.GetString());
    message = CString("Report Editor ") + message;
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, message.GetString(), PavGetCaption(), MB_OK);
}

void CProjectMgr::printReport(BOOL preview) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    // Pending edits must reach the document first, or IsModified could miss them and the question
    // below would not be asked.
    doc->CommitPendingEdits();
    if (doc->IsModified()) {
        CString question;
        question.LoadString(IDS_UNSAVED_BEFORE_REPORT);
        CWnd* main = AfxGetMainWnd();
        // Only Yes goes on to the report editor; No, Cancel and closing the box all stop here.
        if (::MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, question.GetString(), PavGetCaption(),
                       MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
    }
    LaunchReportEditor(preview);
}

void CProjectMgr::OnPrintPreview() {
    // The preview exists only with the report editor, so without it the command does nothing.
    // OnUpdateReportPrinting disables the menu item on the same condition.
    if (m_bUseReportEditor) printReport(TRUE);
}

void CProjectMgr::OnPrint() {
    // Printing, unlike the preview, has a way without the report editor, so its menu item needs
    // only an open document.
    if (m_bUseReportEditor) printReport(FALSE);
    else printProject();
}

void CProjectMgr::OnUpdatePrintProject(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    ui->Enable(app != nullptr && app->GetCurrentDoc() != nullptr);
}

void CProjectMgr::OnUpdateReportPrinting(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    ui->Enable(m_bUseReportEditor && app != nullptr && app->GetCurrentDoc() != nullptr);
}
