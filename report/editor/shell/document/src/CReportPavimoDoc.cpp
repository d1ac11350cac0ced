#include "reportdocument/CReportPavimoDoc.h"

#include <algorithm>
#include <cstring>

#include "P32MPRJ200.h"
#include "afx/CArchive.h"
#include "afx/CFile.h"
#include "afxui/CWinApp.h"
#include "reportdocument/CDocTemplateEx.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/TemplateFile.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reportshell/SECFileSystem.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/DataTable.h"
#include "resource.h"
#include "rpproject/CProject.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/module.h"

IMPLEMENT_DYNCREATE(CReportPavimoDoc, CDocument)

namespace {

CReportPavimoDoc* g_pCurrentDocument = nullptr;
HWND g_hMainWindow = nullptr;
const char kCodecFile[] = "P32MPRJ200.DLL";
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

void SetReportMainWindow(HWND window) { g_hMainWindow = window; }

HWND GetReportMainWindow() {
    if (g_hMainWindow != nullptr) return g_hMainWindow;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

CReportPavimoDoc* CReportPavimoDoc::Current() { return g_pCurrentDocument; }

CReportPavimoDoc::CReportPavimoDoc() {
    m_strName = kUntitled;
    // The program's containers, unless the layout view made its style container first.
    if (GetFieldContainer() == nullptr) {
        m_pFields = std::make_unique<CFieldContainer>();
        SetFieldContainer(m_pFields.get());
    }
    if (GetFontContainer() == nullptr) {
        m_pStyles = std::make_unique<CFontContainer>();
        SetFontContainer(m_pStyles.get());
    }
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

void CReportPavimoDoc::enterTemplateFolder() { ::SetCurrentDirectory(StoredText(&CStoredSetting::GetTemplateDirectory).GetString()); }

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
    m_pProject->GetPLCData().FindAllLibraries(m_strProgramFolder);
    m_pProject->GetPLCData().EnumDLLs();
    const bool unattended = m_pCommandLine != nullptr && m_pCommandLine->templateAndProject;
    m_pProject->displayFontFolder = unattended ? m_strProgramFolder : StoredText(&CStoredSetting::GetFontDirectory);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
}

int CReportPavimoDoc::NewReport() {
    m_strTemplatePath.Empty();
    delete m_pReport;
    m_pReport = new CReport;
    if (m_pProject != nullptr) m_strName = kUntitled;
    makeProject();
    delete m_pGraph;
    m_pGraph = new CReportGraph;
    m_pGraph->BuildDefaultReport(this, m_pReport);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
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
    delete m_pGraph;
    delete m_pReport;
    m_pGraph = loaded.graph.release();
    m_pReport = loaded.report.release();
    m_pGraph->SetDocument(this, m_pReport);
    m_strTemplatePath = loaded.path;
    if (loaded.styles) {
        SetFontContainer(loaded.styles.get());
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
    if (m_pProject == nullptr) makeProject();
    RefreshReport(false);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
    SendToMainFrame(WM_REBUILD_REPORT_TREE, 0, 0);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
}

BOOL CReportPavimoDoc::OnSaveDocument(LPCSTR path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
        ShowText(CString(path) + " could not be written.");
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        reporttemplate::StoreTemplate(ar, {this, m_pGraph, m_pReport, m_strTemplatePath, GetFontContainer(),
                                           GetFieldContainer()});
        ar.Close();
    } catch (CException* failure) {
        failure->ReportError();
        failure->Delete();
        file.Abort();
        return FALSE;
    }
    file.Close();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CReportPavimoDoc::SaveTemplateAs(const CString& chosen) {
    CString path = chosen;
    const int dot = path.ReverseFind('.');
    if (dot > std::max(path.ReverseFind('\\'), path.ReverseFind('/'))) path = path.Left(dot);
    path += ".tpl";
    m_strTemplatePath = path;
    if (!OnSaveDocument(path.GetString())) return FALSE;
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
    file.Close();
    if (locked == nullptr) {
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
    RememberFile(path, kRecentProjects);
    m_pProject->DoUserSelection();
    m_pProject->SetCurrentLanguage(0);
    if (GetFieldContainer() != nullptr) GetFieldContainer()->SetProject(m_pProject);
    int addName = 0;
    Settings().GetAddLanguageNameAfterString(addName);
    m_pProject->AddLanguageAfterString(addName == 1);
    RefreshReport(true);
    SendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
    enterTemplateFolder();
    m_strName = SECFileSystem::GetFileName(path);
    rebuildPanelPageList();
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
    const HMODULE codec = ::LoadLibrary(kCodecFile);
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
    const HGLOBAL image = getProject(sPROJECTREF{static_cast<DWORD>(block), 0, 0});
    GlobalFree(block);
    return image;
}

// Refreshing the report from the project.

void CReportPavimoDoc::releaseFilledTables() {
    // The layout view's table container lets go of its tables when it lays out next.
    SendToView(WM_RELAYOUT_REPORT, 0, kRegenerateContents);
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
