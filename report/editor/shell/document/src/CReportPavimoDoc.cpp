#include "reportdocument/CReportPavimoDoc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "P32MPRJ200.h"
#include "afx/CArchive.h"
#include "afx/CFile.h"
#include "afx/CMemFile.h"
#include "afxui/CCmdUI.h"
#include "afxui/CFileDialog.h"
#include "afxui/CPropertySheet.h"
#include "afxui/CWinApp.h"
#include "afxui/Gdi.h"
#include "reportdocument/CDocTemplateEx.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/PreferencePages.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportitemdialogs/StartupWindows.h"
#include "reportlayout/CRpTable.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/TemplateFile.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reportshell/SECFileSystem.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/CTableUsedMemory.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CIniFile.h"
#include "rpproject/CProject.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/module.h"

IMPLEMENT_DYNCREATE(CReportPavimoDoc, CDocument)

BEGIN_MESSAGE_MAP(CReportPavimoDoc, CDocument)
    ON_COMMAND(ID_NEW_TEMPLATE, OnNewTemplate)
    ON_COMMAND(ID_OPEN_PROJECT, OnOpenProject)
    ON_COMMAND(ID_OPEN_PROJECT_TOOLBAR, OnOpenProject)
    ON_COMMAND(ID_SAVE_TEMPLATE_AS, OnSaveTemplateAs)
    ON_COMMAND_RANGE(ID_PREFERENCES_GENERAL, ID_PREFERENCES_FIELDS, OnPreferences)
    ON_COMMAND_RANGE(ID_PREFERENCES, ID_PREFERENCES, OnPreferences)
    ON_COMMAND_RANGE(ID_PAGE_SETUP, ID_PAGE_SETUP, OnPreferences)
    ON_COMMAND_RANGE(ID_PREFERENCES_HIDDEN, ID_PREFERENCES_HIDDEN, OnPreferences)
    ON_COMMAND_RANGE(ID_SELECT_PANEL_PAGES, ID_SELECT_PANEL_PAGES, OnPreferences)
    ON_COMMAND(ID_SELECT_LANGUAGE, OnSelectLanguage)
    ON_UPDATE_COMMAND_UI(ID_SELECT_LANGUAGE, OnUpdateSelectLanguage)
    ON_UPDATE_COMMAND_UI(ID_SELECT_PANEL_PAGES, OnUpdateSelectPanelPages)
END_MESSAGE_MAP()

namespace {

CReportPavimoDoc* g_pCurrentDocument = nullptr;
HWND g_hMainWindow = nullptr;
CString g_strCodecFile = "P32MPRJ200.DLL";
const char kUntitled[] = "Untitled";

void ShowText(const CString& text) { ::MessageBox(nullptr, text.GetString(), nullptr, MB_OK); }
void ShowString(UINT id) { ShowText(LoadReportText(id)); }

CStoredSetting& Settings() {
    static CStoredSetting own;
    return g_pStoredSetting != nullptr ? *g_pStoredSetting : own;
}

CString StoredText(bool (CStoredSetting::*get)(CString&)) {
    CString text;
    (Settings().*get)(text);
    return text;
}

void SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const HWND view = GetLayoutViewWindow()) ::SendMessage(view, message, wParam, lParam);
}

void SendToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const HWND main = GetReportMainWindow()) ::SendMessage(main, message, wParam, lParam);
}

}  // namespace

namespace {
HIMAGELIST g_hTreeImages = nullptr;
constexpr UINT kTreePictures[] = {IDB_TREE_REPORT, IDB_TREE_SECTION, IDB_TREE_PAGE,  IDB_TREE_BAND,
                                  IDB_TREE_TEXT,   IDB_TREE_BITMAP,  IDB_TREE_TABLE, IDB_TREE_LINE,
                                  IDB_TREE_DATE,   IDB_TREE_TIME,    IDB_TREE_PAGE_NUMBER};
constexpr int kTreePictureSize = 16;
constexpr COLORREF kTreePictureMask = RGB(255, 255, 255);
}  // namespace

HIMAGELIST CreateTreeImages() {
    if (g_hTreeImages != nullptr) return g_hTreeImages;
    g_hTreeImages = ImageList_Create(kTreePictureSize, kTreePictureSize, ILC_COLOR24 | ILC_MASK,
                                     static_cast<int>(std::size(kTreePictures)), 0);
    for (const UINT id : kTreePictures) {
        CBitmap picture;
        picture.LoadBitmap(id);
        ImageList_AddMasked(g_hTreeImages, static_cast<HBITMAP>(picture), kTreePictureMask);
    }
    return g_hTreeImages;
}

HIMAGELIST GetTreeImages() { return g_hTreeImages; }

void DestroyTreeImages() {
    if (g_hTreeImages != nullptr) ImageList_Destroy(g_hTreeImages);
    g_hTreeImages = nullptr;
}

namespace {
CReportPavimoDoc::CaptionSink& CaptionSinkOfProgram() {
    static CReportPavimoDoc::CaptionSink sink;
    return sink;
}
}  // namespace

void CReportPavimoDoc::SetCaptionSink(CaptionSink sink) { CaptionSinkOfProgram() = std::move(sink); }

void CReportPavimoDoc::updateCaption() {
    if (CaptionSinkOfProgram()) CaptionSinkOfProgram()(m_strName, m_bModified);
}

void CReportPavimoDoc::SetModifiedFlag(BOOL modified) {
    CDocument::SetModifiedFlag(modified);
    // Unchanged from now on: what a save would write now is what later
    // commands are compared with.
    if (!modified) m_storedForm = storedForm();
    updateCaption();
}

// What a save would write, kept in memory; empty while there is no report.
std::vector<BYTE> CReportPavimoDoc::storedForm() {
    if (m_pReport == nullptr || m_pGraph == nullptr) return {};
    // Writing sets the file version the items read from; the report read
    // from an older file keeps its own.
    const int version = GetTemplateFileVersion();
    const reporttemplate::ComparedStore comparing;
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (CException* failure) {
        failure->Delete();
        SetTemplateFileVersion(version);
        return {};
    }
    SetTemplateFileVersion(version);
    const DWORD length = memory.GetLength();
    const std::unique_ptr<BYTE, decltype(&std::free)> bytes(memory.Detach(), &std::free);
    return std::vector<BYTE>(bytes.get(), bytes.get() + length);
}

// The properties dialogs, the tree's drags, the preference pages, Print
// Setup and the paper list all change the report, its styles, fields or
// printer in place: the template is changed when what it would store differs
// from what it stored when it was last opened, made or saved. An OK that
// changed nothing leaves the template unchanged.
void CReportPavimoDoc::NoteChanges() {
    if (m_bModified || m_bMakingProject || m_pReport == nullptr || m_pGraph == nullptr) return;
    if (storedForm() != m_storedForm) SetModifiedFlag(TRUE);
}

// The layout fills the report's tables from the project, and a filled table
// takes the placement and page break its kind prints with: the fill is no
// change of the template. A change made before it still counts.
int CReportPavimoDoc::FillTables(const std::function<int()>& fill) {
    NoteChanges();
    const int pages = fill();
    if (!m_bModified) m_storedForm = storedForm();
    return pages;
}

// The item keeps the place it is drawn at, as the template has always
// stored it, but taking it is no change: only a change made before counts.
void CReportPavimoDoc::FitToBand(const std::function<void()>& fit) {
    NoteChanges();
    fit();
    if (!m_bModified) m_storedForm = storedForm();
}

void CReportPavimoDoc::SetProjectCodecFile(const char* file) { g_strCodecFile = file; }

void SetReportMainWindow(HWND window) { g_hMainWindow = window; }

HWND GetReportMainWindow() {
    if (g_hMainWindow != nullptr) return g_hMainWindow;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

CReportPavimoDoc* CReportPavimoDoc::Current() { return g_pCurrentDocument; }

namespace {

// Text items name their style by its number: when the styles page removes a
// style, the items of the current document's report follow the list.
void followStyleRemovals(CFontContainer* styles) {
    if (styles == nullptr) return;
    styles->GetStylePage().SetStyleRemovedHook([](int index) {
        CReportPavimoDoc* doc = CReportPavimoDoc::Current();
        if (doc != nullptr && doc->m_pReport != nullptr) ForgetRemovedStyle(*doc->m_pReport, index);
    });
}

}  // namespace

CReportPavimoDoc::CReportPavimoDoc() {
    m_strName = kUntitled;
    updateCaption();
    // The program's containers, unless the layout view made its style container first.
    if (GetFieldContainer() == nullptr) {
        m_pFields = std::make_unique<CFieldContainer>();
        SetFieldContainer(m_pFields.get());
    }
    if (GetFontContainer() == nullptr) {
        m_pStyles = std::make_unique<CFontContainer>();
        SetFontContainer(m_pStyles.get());
    }
    followStyleRemovals(GetFontContainer());
    g_pCurrentDocument = this;
    m_strProgramFolder = GetProgramFolder();
    tableitems::SetSharedPanelPageList(&m_panelPages);
}

CReportPavimoDoc::~CReportPavimoDoc() {
    if (tableitems::GetSharedPanelPageList() == &m_panelPages) tableitems::SetSharedPanelPageList(nullptr);
    if (GetFieldContainer() != nullptr && GetFieldContainer()->GetProject() == m_pProject)
        GetFieldContainer()->SetProject(nullptr);
    delete m_pReport;
    delete m_pProject;
    delete m_pGraph;
    if (GetFieldContainer() == m_pFields.get()) SetFieldContainer(nullptr);
    if (GetFontContainer() == m_pStyles.get()) SetFontContainer(nullptr);
    if (m_hProjectImage != 0) {
        GlobalUnlock(m_hProjectImage);
        GlobalFree(m_hProjectImage);
    }
    if (g_pCurrentDocument == this) g_pCurrentDocument = nullptr;
}

// A template folder never chosen stands for the root of the system drive,
// where nobody keeps templates and every Save As would start: the folder the
// program was started in stays current until one is chosen.
void CReportPavimoDoc::enterTemplateFolder() {
    CString folder;
    if (Settings().GetChosenFolder(&CStoredSetting::GetTemplateDirectory, folder))
        ::SetCurrentDirectory(folder.GetString());
}

// New template.

BOOL CReportPavimoDoc::OnNewDocument() {
    enterTemplateFolder();
    if (!CDocument::OnNewDocument()) return FALSE;
    ReportCommandLine& line = m_pCommandLine != nullptr ? *m_pCommandLine : m_ownCommandLine;
    if (!line.templatePath.IsEmpty()) {
        enterTemplateFolder();
        if (OnOpenDocument(line.templatePath.GetString())) {
            SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
            return TRUE;
        }
    }
    const int selection = Settings().GetInitialTemplateSelection();
    BOOL result = TRUE;
    if (selection == kLastUsedTemplate || selection == kDefaultTemplate) {
        const CString name = StoredText(selection == kLastUsedTemplate ? &CStoredSetting::GetLastUsedTemplate
                                                                       : &CStoredSetting::GetDefaultTemplate);
        enterTemplateFolder();
        // The stored folder ends with its separator.
        const CString path = StoredText(&CStoredSetting::GetTemplateDirectory) + name;
        if (name.IsEmpty() || !OnOpenDocument(path.GetString())) {
            line.templatePath.Empty();
            result = NewReport();
        }
    } else {
        line.templatePath.Empty();
        result = NewReport();
    }
    SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
    return result;
}

void CReportPavimoDoc::makeProject() {
    if (GetFieldContainer() != nullptr && GetFieldContainer()->GetProject() == m_pProject)
        GetFieldContainer()->SetProject(nullptr);
    delete m_pProject;
    m_pProject = new CProject;
    m_bMakingProject = true;
    m_pProject->GetPLCData().FindAllLibraries(m_strProgramFolder);
    m_bMakingProject = false;
    m_pProject->GetPLCData().EnumDLLs();
    const bool unattended = m_pCommandLine != nullptr && m_pCommandLine->templateAndProject;
    m_pProject->displayFontFolder = unattended ? m_strProgramFolder : StoredText(&CStoredSetting::GetFontDirectory);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
    // What was asked for meanwhile runs now, on the whole document. A close
    // goes before all else: the commands given before it are dropped.
    std::vector<std::pair<WPARAM, LPARAM>> waiting = std::move(m_deferredCommands);
    m_deferredCommands.clear();
    const HWND main = GetReportMainWindow();
    if (m_bCloseAsked) {
        m_bCloseAsked = false;
        if (main != nullptr) ::PostMessage(main, WM_CLOSE, 0, 0);
        return;
    }
    if (main != nullptr)
        for (const auto& [wParam, lParam] : waiting) ::PostMessage(main, WM_COMMAND, wParam, lParam);
}

bool CReportPavimoDoc::DeferCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_bMakingProject) return false;
    // Menus and keys send no control; a tool button sends its click.
    // Other notifications of the frame's controls (its lists) run at once.
    if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) return false;
    m_deferredCommands.emplace_back(wParam, lParam);
    return true;
}

BOOL CReportPavimoDoc::SaveModified() {
    if (m_bMakingProject) {
        m_bCloseAsked = true;
        return FALSE;
    }
    // A change the program has not looked at yet (the Exit key typed right
    // after a dialog's OK) is asked for too.
    NoteChanges();
    return CDocument::SaveModified();
}

int CReportPavimoDoc::NewReport() {
    m_strTemplatePath.Empty();
    releaseFilledTables();
    if (m_pProject != nullptr) {
        m_strName = kUntitled;
        updateCaption();
    }
    // Finding the controller libraries lets the window repaint, and the
    // report tree names its items from the report until it is rebuilt: the
    // old report goes only after that.
    makeProject();
    delete m_pReport;
    m_pReport = new CReport;
    delete m_pGraph;
    m_pGraph = new CReportGraph;
    m_pGraph->BuildDefaultReport(this, m_pReport);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
    if (!m_bModified) m_storedForm = storedForm();
    return 1;
}

// Templates.

BOOL CReportPavimoDoc::OnOpenDocument(LPCSTR path) {
    GetTemplateFileDesc().SetPath(path);
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ShowText(CString(path) + " could not be opened.");
        return FALSE;
    }
    if (file.GetLength() == 0) {
        file.Close();
        return NewReport();
    }
    const bool read = readTemplate(file);
    file.Close();
    if (!read) return FALSE;
    Settings().SetLastUsedTemplate(SECFileSystem::GetFileName(path));
    SetModifiedFlag(FALSE);
    enterTemplateFolder();
    RememberFile(path, kRecentTemplates);
    return TRUE;
}

bool CReportPavimoDoc::readTemplate(CFile& file) {
    reporttemplate::LoadedTemplate loaded;
    reporttemplate::LoadResult result = reporttemplate::LoadResult::kNotATemplate;
    CArchive ar(&file, CArchive::load);
    try {
        result = reporttemplate::LoadTemplate(ar, *this, loaded);
    } catch (CException* failure) {
        failure->ReportError();
        failure->Delete();
        ar.Abort();
        return false;
    }
    ar.Close();
    // A file that is no template is refused: the report, the last used
    // template, the recent list and the document path stay as they were.
    if (result != reporttemplate::LoadResult::kLoaded) return false;
    // The view's laid-out tables belong to the report that goes now.
    releaseFilledTables();
    delete m_pGraph;
    delete m_pReport;
    m_pGraph = loaded.graph.release();
    m_pReport = loaded.report.release();
    m_pGraph->SetDocument(this, m_pReport);
    m_strTemplatePath = loaded.path;
    if (loaded.styles) {
        SetFontContainer(loaded.styles.get());
        followStyleRemovals(loaded.styles.get());
        m_pStyles = std::move(loaded.styles);
    }
    if (loaded.fields) {
        SetFieldContainer(loaded.fields.get());
        m_pFields = std::move(loaded.fields);
    }
    afterTemplateRead();
    return true;
}

void CReportPavimoDoc::afterTemplateRead() {
    if (m_pProject == nullptr) {
        makeProject();
        if (m_pProject->getLastError() == RPPROJECT_NO_PANEL_MODEL) {
            CSplashWnd::HideSplashScreen();
            ShowText(LoadReportText(IDS_DISPLAY_INFO_MISSING) + CIniFile::getDisplaysIni() + " file.");
        }
    }
    RefreshReport(false);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
    SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
    updateCaption();
}

// The framework's save writes the template beside the file and replaces it
// once the new one is whole. A template is read by OnOpenDocument, which
// checks it whole before it takes it.
void CReportPavimoDoc::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) return;
    reporttemplate::StoreTemplate(ar, {this, m_pGraph, m_pReport, m_strTemplatePath, GetFontContainer(),
                                       GetFieldContainer()});
}

void CReportPavimoDoc::ReportSaveLoadException(LPCSTR path, CException* failure, BOOL saving, UINT) {
    if (failure != nullptr) failure->ReportError();
    else ShowText(CString(path) + (saving ? " could not be written." : " could not be opened."));
}

BOOL CReportPavimoDoc::SaveTemplateAs(const CString& chosen) {
    CString path = chosen;
    const int dot = path.ReverseFind('.');
    if (dot > std::max(path.ReverseFind('\\'), path.ReverseFind('/'))) path = path.Left(dot);
    path += ".tpl";
    // The template stores its own path: the file written holds the new one,
    // and a refused save keeps the path it had.
    const CString previous = m_strTemplatePath;
    m_strTemplatePath = path;
    if (!OnSaveDocument(path.GetString())) {
        m_strTemplatePath = previous;
        return FALSE;
    }
    Settings().SetLastUsedTemplate(SECFileSystem::GetFileName(path));
    enterTemplateFolder();
    RememberFile(path, kRecentTemplates);
    return TRUE;
}

void CReportPavimoDoc::RememberFile(const CString& path, int list) {
    if (path.IsEmpty()) return;
    if (list == kRecentTemplates) SetPathName(path.GetString(), FALSE);
    if (auto* docTemplate = dynamic_cast<CDocTemplateEx*>(GetDocTemplate())) docTemplate->AddToRecent(path, list);
}

// Projects.

BOOL CReportPavimoDoc::OpenProject(LPCSTR path) {
    GetProjectFileDesc().SetPath(path);
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        CString text;
        text.Format(LoadReportText(IDS_PROJECT_NOT_FOUND).GetString(), path);
        ShowText(text);
        return FALSE;
    }
    const HGLOBAL image = LoadProjectFile(file);
    auto* locked = image != 0 ? static_cast<sPROJECT*>(GlobalLock(image)) : nullptr;
    if (locked == nullptr) {
        file.Close();
        if (image != 0) GlobalFree(image);
        ShowString(IDS_PROJECT_NOT_LOADED);
        return FALSE;
    }
    // The project object reads the new image from now on; the old one goes.
    const HGLOBAL previous = m_hProjectImage;
    m_hProjectImage = image;
    m_pProjectImage = locked;
    if (m_pProject == nullptr) makeProject();
    m_pProject->setProjectHandle(m_pProjectImage);
    if (previous != 0) {
        GlobalUnlock(previous);
        GlobalFree(previous);
    }
    // The summary table shows the project file's size from this record.
    file.GetStatus(GetProjectFileStatus());
    file.Close();
    RememberFile(path, kRecentProjects);
    // Unanswered, the project's default language is printed.
    if (!GetCommandLine().asksNothing) m_pProject->DoUserSelection();
    m_pProject->SetCurrentLanguage(0);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
    int addName = 0;
    Settings().GetAddLanguageNameAfterString(addName);
    m_pProject->AddLanguageAfterString(addName == 1);
    RefreshReport(true);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
    enterTemplateFolder();
    m_strName = SECFileSystem::GetFileName(path);
    updateCaption();
    rebuildPanelPageList();
    // The project fills the report's tables but is no part of the template:
    // an unchanged template stays unchanged.
    if (!m_bModified) m_storedForm = storedForm();
    return TRUE;
}

void CReportPavimoDoc::rebuildPanelPageList() {
    m_panelPages.m_entries.clear();
    const int pages = m_pProject->GetNumOfPages();
    for (int p = 0; p < pages; ++p) m_panelPages.m_entries.push_back({m_pProject->GetPageName(p).GetString(), 1});
}

const BYTE* CReportPavimoDoc::FindProjectBody(const BYTE* buffer, std::size_t length) {
    const BYTE* end = buffer + length;
    const BYTE* mark = std::find(buffer, end, kBodyEnd);
    return mark == end ? nullptr : mark + 1;
}

HGLOBAL CReportPavimoDoc::LoadProjectFile(CFile& file) {
    const auto length = static_cast<std::size_t>(file.GetLength());
    try {
        m_fileBuffer.assign(length, 0);
    } catch (const std::bad_alloc&) {
        ShowString(IDS_NO_MEMORY);
        return 0;
    }
    const UINT read = file.Read(m_fileBuffer.data(), static_cast<UINT>(length));
    if (read < length) {
        ShowString(IDS_PROJECT_SHORT_READ);
        m_fileBuffer.clear();
        return 0;
    }
    // A file without the end of its text head has no body: the codec is not asked.
    const BYTE* body = FindProjectBody(m_fileBuffer.data(), length);
    if (body == nullptr) {
        m_fileBuffer.clear();
        return 0;
    }
    const HMODULE codec = ::LoadLibrary(g_strCodecFile.GetString());
    if (codec == nullptr) {
        ShowString(IDS_CODEC_MISSING);
        m_fileBuffer.clear();
        return 0;
    }
    const HGLOBAL result = decodeBody(codec, body, static_cast<std::size_t>(m_fileBuffer.data() + length - body));
    m_fileBuffer.clear();
    m_fileBuffer.shrink_to_fit();
    ::FreeLibrary(codec);
    return result;
}

// The body goes to the codec as a global block of exactly its size, so the
// decoder knows where the body ends.
HGLOBAL CReportPavimoDoc::decodeBody(HMODULE codec, const BYTE* body, std::size_t length) {
    const auto getProject = reinterpret_cast<GETPROJECTPROC>(::GetProcAddress(codec, "GetProject"));
    if (getProject == nullptr) {
        ShowString(IDS_EXPORT_MISSING);
        return 0;
    }
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == 0) {
        ShowString(IDS_NO_MEMORY);
        return 0;
    }
    if (length > 0) {
        std::memcpy(GlobalLock(block), body, length);
        GlobalUnlock(block);
    }
    // A project that does not decode is reported once, by the document
    // ("Could not load the project."): the codec's own box of the fault is
    // answered here instead of shown.
    win32::MessageBoxPresenter shown = win32::setMessageBoxPresenter(
        [](const win32::MessageBoxRequest& box) { return win32::defaultMessageBoxAnswer(box.type); });
    const HGLOBAL image = getProject(sPROJECTREF{static_cast<DWORD>(block), 0, 0});
    win32::setMessageBoxPresenter(std::move(shown));
    GlobalFree(block);
    return image;
}

// Refreshing the report from the project.

// The tables the layout view filled from the project let go of their contents.
void CReportPavimoDoc::releaseFilledTables() {
    for (CView* view : GetViews())
        if (auto* layout = dynamic_cast<CReportPavimoView*>(view)) layout->ReleaseFilledTables();
}

void CReportPavimoDoc::RefreshReport(bool force) {
    if (force || m_bViewReady) releaseFilledTables();
    if (m_pReport == nullptr) return;
    for (int s = 0; s < m_pReport->GetSectionCount(); ++s) {
        CString status;
        status.Format("Creating section %d", s);
        SetStatusText(1, status);
        const CSection* section = m_pReport->GetSection(s);
        for (int p = 0; p < section->GetPageCount(); ++p) {
            const CPage* page = section->GetPage(p);
            for (int e = 0; e < page->GetElementCount(); ++e) {
                const CElement* band = page->GetElement(e);
                for (int i = 0; i < band->GetItemCount(); ++i) band->GetItem(i)->RebuildFromProject(m_pProject);
            }
        }
    }
    SetStatusText(1, LoadReportText(IDS_REPORT_READY));
}

void CReportPavimoDoc::ResetItemsOfType(int type) {
    if (m_bViewReady) releaseFilledTables();
    if (m_pReport == nullptr) return;
    m_pReport->ForEachItem([type](CBasicItem& item) {
        if (item.GetType() == type) item.ResetTableState();
    });
}

// Language and panel pages.

bool CReportPavimoDoc::CanSelectLanguage() const {
    return m_hProjectImage != 0 && m_pProject != nullptr && m_pProject->IsMultilanguage();
}

bool CReportPavimoDoc::CanSelectPanelPages() const { return m_pProject != nullptr && m_pProject->IsProjectLoaded(); }

void CReportPavimoDoc::OnSelectLanguage() {
    if (!CanSelectLanguage()) return;
    m_pProject->DoUserSelection();
    RefreshReport(true);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
}

void CReportPavimoDoc::OnUpdateSelectLanguage(CCmdUI* ui) { ui->Enable(CanSelectLanguage()); }
void CReportPavimoDoc::OnUpdateSelectPanelPages(CCmdUI* ui) { ui->Enable(CanSelectPanelPages()); }

// Commands with their dialogs.

void CReportPavimoDoc::OnNewTemplate() {
    // Every choice replaces the open template: its changes are asked for
    // first, as New asks.
    if (!SaveModified()) return;
    CStartDialog start;
    if (start.DoModal() != IDOK) return;
    if (m_bViewReady) releaseFilledTables();
    switch (start.GetChoice()) {
    case CStartDialog::kLastUsed:
        enterTemplateFolder();
        if (OnOpenDocument(StoredText(&CStoredSetting::GetLastUsedTemplate).GetString()))
            SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
        break;
    case CStartDialog::kNewTemplate:
        NewReport();
        SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 1);
        SendToView(WM_SHOW_SECTION, 0, 0);
        if (GetFieldContainer() != nullptr) GetFieldContainer()->ResetFields();
        if (GetFontContainer() != nullptr) GetFontContainer()->ResetStyles();
        // An empty template has no file until it is saved.
        SetPathName("", FALSE);
        SetModifiedFlag(FALSE);
        break;
    default: {
        CFileDialog browse(TRUE, "tpl", nullptr, OFN_FILEMUSTEXIST, "Pavimo template file (*.tpl) | *.TPL||");
        if (browse.DoModal() == IDOK && OnOpenDocument(browse.GetPathName().GetString()))
            SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
    }
    }
}

void CReportPavimoDoc::OnOpenProject() {
    // As for templates, a project folder never chosen leaves the current one.
    CString folder;
    if (Settings().GetChosenFolder(&CStoredSetting::GetProjectDirectory, folder))
        ::SetCurrentDirectory(folder.GetString());
    CFileDialog browse(TRUE, "mpr", nullptr, OFN_FILEMUSTEXIST,
                       "Pavimo 6.x Project File (*.mpr)|*.mpr|Pavimo 5.x Project File (*.prj)|*.prj|All Files (*.*)|*.*||");
    if (browse.DoModal() == IDOK) OpenProject(browse.GetPathName().GetString());
    else enterTemplateFolder();
}

void CReportPavimoDoc::OnSaveTemplateAs() {
    CFileDialog browse(FALSE, "tpl", GetPathName().GetString(), OFN_OVERWRITEPROMPT, "Pavimo template file (*.tpl)|*.tpl||");
    if (browse.DoModal() == IDOK) SaveTemplateAs(browse.GetPathName());
}

void CReportPavimoDoc::OnPreferences(UINT command) {
    switch (command) {
    case ID_PREFERENCES_DIRECTORIES: ShowPreferences(1); break;
    case ID_PREFERENCES_STYLES: ShowPreferences(3); break;
    case ID_PREFERENCES_FIELDS: ShowPreferences(4); break;
    case ID_PAGE_SETUP: ShowPreferences(5); break;
    case ID_SELECT_PANEL_PAGES: ShowPreferences(7); break;
    default: ShowPreferences(0); break;
    }
}

INT_PTR CReportPavimoDoc::ShowPreferences(int page) {
    CPropertySheet sheet("Preferences");
    CPrefDlgGeneral general;
    general.SetSettings(&Settings());
    CPrefDlgPaper paper;
    paper.SetDeviceInfo(&GetDeviceInfo());
    CPrefDlgInitDirs directories;
    directories.SetSettings(&Settings());
    // A new fonts folder counts for the next font lookup at once.
    directories.SetFontFolderSink([this](const CString& folder) {
        if (m_pProject != nullptr) m_pProject->displayFontFolder = folder;
    });
    CPageViewMirakPages panelPages;
    panelPages.SetPageList(&m_panelPages);
    sheet.AddPage(&general);
    const bool withPaper = GetDeviceInfo().EnumPrinters() > 0;
    if (withPaper) sheet.AddPage(&paper);
    sheet.AddPage(&directories);
    if (GetFontContainer() != nullptr) sheet.AddPage(&GetFontContainer()->GetStylePage());
    if (GetFieldContainer() != nullptr) sheet.AddPage(&GetFieldContainer()->GetFieldsPage());
    const bool withPanelPages = CanSelectPanelPages();
    if (withPanelPages) sheet.AddPage(&panelPages);
    CPropertyPage* first = &general;
    if (page == 1 || page == 2) first = &directories;
    else if (page == 3 && GetFontContainer() != nullptr) first = &GetFontContainer()->GetStylePage();
    else if (page == 4 && GetFieldContainer() != nullptr) first = &GetFieldContainer()->GetFieldsPage();
    else if (page == 5 && withPaper) first = &paper;
    else if (page == 7 && withPanelPages) first = &panelPages;
    sheet.SetActivePage(first);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) {
        int addName = 0;
        Settings().GetAddLanguageNameAfterString(addName);
        if (m_pProject != nullptr) m_pProject->AddLanguageAfterString(addName == 1);
        RefreshReport(true);
        SendToView(WM_RELAYOUT_REPORT, 0, kRegenerateContents | kRecomputeScrollSize);
    }
    enterTemplateFolder();
    return result;
}
