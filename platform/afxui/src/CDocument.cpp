/*
 * Keeps documents, the templates that create them and the manager that holds the templates, and
 * carries out the File commands from New to Close. An open runs from the manager to a template
 * chosen by extension, which makes the document, then the frame whose creation makes the view and
 * ties it to the document; only then is content loaded and the view updated for the first time.
 * Documents point at their views and their template and are pointed back at, so destructors clear
 * the pointer left on the other side. Closing asks through SaveModified first, and OnCloseDocument
 * then destroys the frames and, for an auto-delete document, the object itself.
 */
#include "afxui/CDocument.h"


#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"

#include "afxui/CFileDialog.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "afxui/ResourceChain.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32/messagebox.h"
#include "afx/SubString.h"

// IMPLEMENT_DYNAMIC gives type information but no creation, so the class handed to a template must
// be a derived one that supports CreateObject.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CDocManager, CObject)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The file-name part of a path (either separator).
CString fileNameOf(const CString& path) {
    // ReverseFind gives -1 when a separator is absent, so a bare name yields Mid(0), the whole
    // string. In "C:\a/b.txt" the separators are at 2 and 4; the later one wins and leaves
    // "b.txt".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

// Before the application object or its main window exists, the box simply has no owner.
int showMessage(LPCSTR text, UINT type) {
    CWinApp* app = AfxGetApp();
    return ::MessageBox(app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr, text,
                        app ? app->m_pszAppName : nullptr, type);
}

}  // namespace

// ---- CDocument ----

CDocument::~CDocument() {
    // Views outliving their document forget it.
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
    // A template being destroyed clears this pointer first, so its list is not edited from here
    // while it goes.
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title ? title : "";
    // The frames of the views show the new title at once (a Save As renames
    // the caption and the Window menu's entry).
    std::vector<CFrameWnd*> frames;
    // Several views can share one frame, and each frame is retitled once. Frames without a window
    // are passed over, as there is no caption to set.
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame == nullptr || frame->m_hWnd == nullptr || std::find(frames.begin(), frames.end(), frame) != frames.end())
            continue;
        frames.push_back(frame);
        frame->OnUpdateFrameTitle(TRUE);
    }
}

// The title always follows the path: "C:\docs\a.txt" gives "a.txt". An empty path also empties the
// title and never reaches the recent list.
void CDocument::SetPathName(LPCSTR path, BOOL addToRecent) {
    m_strPathName = path ? path : "";
    SetTitle(fileNameOf(m_strPathName).GetString());
    CWinApp* app = AfxGetApp();
    if (addToRecent && app != nullptr && !m_strPathName.IsEmpty()) app->AddToRecentFileList(m_strPathName.GetString());
}

// Null and a view already listed are ignored, so a view appears once and gets one OnUpdate for
// each change.
void CDocument::AddView(CView* view) {
    if (view == nullptr || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), view), m_viewList.end());
    // The back pointer is cleared only if it still names this document; a view since attached
    // elsewhere keeps its new one.
    if (view != nullptr && view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // The loop runs over a copy because an OnUpdate handler may add or remove views, which would
    // invalidate iterators into m_viewList.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

// The title is left alone here, since the templates set it before they call this.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The base version only empties the document and does not read the path; loading is up to an
// override. The path is recorded by the template afterwards, through SetPathName.
BOOL CDocument::OnOpenDocument(LPCSTR) {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}


// The document is serialised whole before the file is touched, and the file
// is replaced in one step: a failed save leaves the old one as it was.
BOOL CDocument::OnSaveDocument(LPCSTR path) {
    if (path == nullptr || *path == '\0') return FALSE;
    CMemFile memory;
    try {
        // bNoFlushOnDelete keeps the archive's destructor from writing again while an exception
        // from Serialize unwinds. The normal path flushes through the explicit Close, still inside
        // the try, so a failure there is reported too.
        CArchive ar(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    } catch (CException* failure) {
        ReportSaveLoadException(path, failure, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        failure->Delete();
        return FALSE;
    }
    // The length is read while the memory file still holds its buffer. Detach then hands the
    // buffer to the caller, and the unique_ptr frees it with std::free on either way out.
    const DWORD length = memory.GetLength();
    const std::unique_ptr<BYTE, decltype(&std::free)> bytes(memory.Detach(), &std::free);
    if (!win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes.get()), length})) {
        ReportSaveLoadException(path, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // The flag is cleared only after the file has been replaced, so a failed save leaves the
    // document modified and SaveModified asks again.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The path and the exception are not used in this base version: the message is the string resource
// given by the caller, or a fixed text chosen by the saving flag when that resource cannot be
// loaded.
void CDocument::ReportSaveLoadException(LPCSTR, CException*, BOOL saving, UINT defaultPrompt) {
    CString text;
    if (!text.LoadString(defaultPrompt)) text = saving ? "Failed to save document." : "Failed to open document.";
    showMessage(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

// An auto-delete document is gone when this returns, so callers must not touch it afterwards.
void CDocument::OnCloseDocument() {
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // the frames going must not delete the document under us
    // The frames are known before any goes: a frame holding several views
    // (a splitter's panes) deletes them all with its window.
    std::vector<HWND> frames;
    // Window handles are collected, not frame pointers, because a frame object may delete itself
    // with its window and leave a pointer that cannot be tested.
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr && frame->m_hWnd != nullptr &&
            std::find(frames.begin(), frames.end(), frame->m_hWnd) == frames.end())
            frames.push_back(frame->m_hWnd);
    }
    // Destroying one frame can take another window with it, hence the IsWindow test just before
    // each destruction.
    for (HWND frame : frames)
        if (::IsWindow(frame)) ::DestroyWindow(frame);
    // The contents go after the frames, so their views still have data to refer to while the
    // windows are torn down.
    DeleteContents();
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on and discard the document, not that it was saved: answering No
// returns TRUE with the modified flag still set. Answering Yes returns the result of the save, so
// cancelling the file dialog or failing to write stops the close just as Cancel does.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString format;
    if (!format.LoadString(AFX_IDP_ASK_TO_SAVE)) format = "Save changes to %1?";
    format.Replace("%1", name.GetString());
    switch (showMessage(format.GetString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

// With a null or empty path the user is asked for one, which is how Save As and the first save of
// a new document get theirs. The replace flag decides whether the document takes on the path it
// was written to.
BOOL CDocument::DoSave(LPCSTR path, BOOL replace) {
    CString target = path ? path : "";
    if (target.IsEmpty()) {
        CWinApp* app = AfxGetApp();
        // A saved document proposes where it lies, so the dialog opens in its
        // folder; a new one proposes its title.
        target = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        // The proposed name goes in through target and the chosen path comes back in it. Passing
        // the document's template limits the filters to its own type.
        if (app == nullptr || app->m_pDocManager == nullptr ||
            !app->m_pDocManager->DoPromptFileName(target, 0, 0, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(target.GetString())) return FALSE;
    // The new path is taken only after a successful write, so a failed Save As leaves the document
    // tied to its old file.
    if (replace) SetPathName(target.GetString());
    return TRUE;
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // This may delete the document, so it has to stay the last statement.
    OnCloseDocument();
}

// The caller owns the returned file and gives it back through ReleaseFile. On a failed open the
// unique_ptr destroys the object and the details are left in error.
CFile* CDocument::GetFile(LPCSTR path, UINT openFlags, CFileException* error) {
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, openFlags, error)) return nullptr;
    return file.release();
}

void CDocument::ReleaseFile(CFile* file, BOOL) { delete file; }

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
    // Clearing each document's template pointer before the delete keeps ~CDocument from calling
    // back into this half-destroyed template. Documents that are not auto-delete live on without a
    // template.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs) {
        doc->m_pDocTemplate = nullptr;
        if (doc->m_bAutoDelete) delete doc;
    }
}

void CDocTemplate::LoadTemplate() {
    // Strings already present are kept, so repeated calls load them once.
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    // The menu is loaded once and owned by the template until its destructor. A resource id of 0,
    // or one without a menu resource, leaves the handle null.
    if (m_hMenuShared != nullptr || m_nIDResource == 0) return;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), RT_MENU);
    if (::FindResource(module, MAKEINTRESOURCE(m_nIDResource), RT_MENU) != nullptr)
        m_hMenuShared = ::LoadMenu(module, MAKEINTRESOURCE(m_nIDResource));
}

CMultiDocTemplate::~CMultiDocTemplate() {
    if (m_hMenuShared != nullptr) ::DestroyMenu(m_hMenuShared);
}

// A part that is missing and one that is empty both give FALSE, so callers need just one test
// before falling back.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    AfxExtractSubString(text, m_strDocStrings, index);
    return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc) {
    if (doc == nullptr) return;
    doc->m_pDocTemplate = this;
    m_docList.push_back(doc);
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
    if (doc != nullptr && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

// The new document is already registered with the template on return. An object of the wrong type
// is deleted here, as nobody else holds it.
CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) return nullptr;
    CObject* made = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(made);
    if (doc == nullptr) {
        delete made;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
    if (m_pFrameClass == nullptr) return nullptr;
    CObject* made = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (frame == nullptr) {
        delete made;
        return nullptr;
    }
    // The context travels to the frame as its creation parameter. During WM_CREATE the frame's
    // OnCreateClient makes a view of the given class and adds it to the document, so the view
    // exists before LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CWinApp* app = AfxGetApp();
    // The frame deletes itself only once it is made: a frame whose creation
    // failed (its window destroyed again, or never there) is ours to delete.
    frame->m_bAutoDelete = FALSE;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, app ? app->m_pMainWnd : nullptr,
                          &context)) {
        delete frame;
        return nullptr;
    }
    frame->m_bAutoDelete = TRUE;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument*, BOOL makeVisible) {
    frame->InitialUpdateFrame(makeVisible);
    // The caption comes last because it is built from the title of the active view's document.
    frame->OnUpdateFrameTitle(TRUE);
}

// The order matters: the frame and view exist before the document loads, and the first view update
// waits until the load has succeeded, so views start on the finished content.
CDocument* CDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr) {
        showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
        // The destructor takes the document off this template's list, so no separate
        // RemoveDocument is needed.
        delete doc;
        return nullptr;
    }
    if (path == nullptr) {
        CString name;
        GetDocString(name, docName);
        if (name.IsEmpty()) name = "Untitled";
        // The counter goes up before use and is never lowered, so new documents are named
        // Untitled1, Untitled2 and so on, even after earlier ones are closed.
        ++m_nUntitledCount;
        name.AppendFormat("%d", m_nUntitledCount);
        doc->SetTitle(name.GetString());
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is set only after a successful load, so a file that failed to open does not
        // reach the title or the recent list through here.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

// The first refusal ends the round; documents already saved by then stay saved.
BOOL CDocTemplate::SaveAllModified() {
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        if (!doc->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Closing an auto-delete document removes it from m_docList through its destructor, so the
    // loop needs its own copy.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs) doc->OnCloseDocument();
}

// ---- CSingleDocTemplate ----

CSingleDocTemplate::~CSingleDocTemplate() = default;

// One document at a time: a second is ignored without an error, and its template pointer is not
// set.
void CSingleDocTemplate::AddDocument(CDocument* doc) {
    if (doc == nullptr || m_pOnlyDoc != nullptr) return;
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    // Freeing the slot lets the next OpenDocumentFile create a document again.
    if (doc == m_pOnlyDoc) m_pOnlyDoc = nullptr;
}

// The first call creates the document and its frame; later calls reuse both and load new content
// into the same object, after offering to save what it holds. Pointers to the document therefore
// stay valid across New and Open.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    const bool created = doc == nullptr;
    if (created) {
        doc = CreateNewDocument();
        if (doc == nullptr) {
            showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (frame == nullptr) {
            showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
            RemoveDocument(doc);
            delete doc;
            return nullptr;
        }
    } else if (!doc->SaveModified()) {
        return nullptr;
    }
    // A failure leaves a document made here to go with its frame; a document
    // that was there stays with whatever it holds now.
    auto fail = [&]() -> CDocument* {
        if (created) frame->DestroyWindow();
        return nullptr;
    };
    if (path == nullptr) {
        CString name;
        GetDocString(name, docName);
        // No number is added, unlike in the base template, since there is just one document.
        if (name.IsEmpty()) name = "Untitled";
        doc->SetTitle(name.GetString());
        // The base OnNewDocument empties the path; a document that opens a
        // file of its own there keeps that file's path.
        if (!doc->OnNewDocument()) return fail();
    } else {
        if (!doc->OnOpenDocument(path)) return fail();
        doc->SetPathName(path);
    }
    if (created) {
        CWinApp* app = AfxGetApp();
        // The first frame becomes the main window if the application has none. CFrameWnd::OnClose
        // compares against it to decide whether closing the frame closes all documents.
        if (app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
        InitialUpdateFrame(frame, doc, makeVisible);
    } else if (CFrameWnd* shown = doc->GetViews().empty() ? nullptr : doc->GetViews().front()->GetParentFrame()) {
        // The views start over on what the document now holds.
        InitialUpdateFrame(shown, doc, makeVisible);
    }
    return doc;
}

// ---- CDocManager ----

CDocManager::~CDocManager() {
    // The manager owns its templates, so they must be allocated with new and not deleted
    // elsewhere; each takes its auto-delete documents with it.
    for (CDocTemplate* docTemplate : m_templateList) delete docTemplate;
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate == nullptr) return;
    // The strings are loaded before the template is listed, because the filters and extension
    // matching read them. Registration order counts too: the first template serves File New and
    // files of unknown extension.
    docTemplate->LoadTemplate();
    m_templateList.push_back(docTemplate);
}

int CDocManager::GetOpenDocumentCount() const {
    int count = 0;
    for (const CDocTemplate* docTemplate : m_templateList) count += static_cast<int>(docTemplate->GetDocuments().size());
    return count;
}

BOOL CDocManager::SaveAllModified() {
    // Cancelling at one template stops before the rest are asked, and nothing has been closed yet.
    for (CDocTemplate* docTemplate : m_templateList)
        if (!docTemplate->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession) {
    for (CDocTemplate* docTemplate : m_templateList) docTemplate->CloseAllDocuments(endSession);
}

// fileName carries the proposal in and the choice out, and is unchanged on cancel. A null
// docTemplate offers the filters of all templates.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT, DWORD flags, BOOL openFileDialog, CDocTemplate* docTemplate) {
    CFileDialog dialog(openFileDialog, nullptr, fileName.GetString(), flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    for (CDocTemplate* each : m_templateList) {
        if (docTemplate != nullptr && each != docTemplate) continue;
        CString name, ext;
        // A template lacking a filter name or an extension is left out of the list.
        if (!each->GetDocString(name, CDocTemplate::filterName) || !each->GetDocString(ext, CDocTemplate::filterExt))
            continue;
        dialog.m_filters.emplace_back(name, "*" + ext);
        // A name typed without an extension gets the first template's, so
        // the file is found again under the template's filter.
        if (dialog.m_strDefExt.IsEmpty()) {
            // ".htm;.html" is cut at the semicolon at index 4 to ".htm", and then loses its dot to
            // give "htm".
            CString first = ext;
            if (const int more = first.Find(';'); more >= 0) first = first.Left(more);
            if (first.GetLength() > 0 && first[0] == '.') first = first.Mid(1);
            dialog.m_strDefExt = first;
        }
    }
    CString all;
    if (!all.LoadString(AFX_IDS_ALLFILTER)) all = "All Files (*.*)";
    // The catch-all comes last, so a template's own filter is the first entry when there is one.
    dialog.m_filters.emplace_back(all, "*.*");
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CDocManager::OnFileNew() {
    if (m_templateList.empty()) {
        showMessage("Failed to create empty document.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    CString name;
    // OFN_FILEMUSTEXIST makes the dialog refuse names of files that do not exist.
    if (!DoPromptFileName(name, 0, OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name.GetString());
}

// The end of the path is compared with each template's extension, ignoring case: for "REPORT.TXT"
// and ".txt" the last 4 characters match. The first match wins, and a path no template claims goes
// to the first one.
CDocument* CDocManager::OpenDocumentFile(LPCSTR path) {
    if (m_templateList.empty() || path == nullptr) return nullptr;
    const CString file(path);
    for (CDocTemplate* docTemplate : m_templateList) {
        CString ext;
        if (docTemplate->GetDocString(ext, CDocTemplate::filterExt) && file.GetLength() >= ext.GetLength() &&
            file.Right(ext.GetLength()).CompareNoCase(ext.GetString()) == 0)
            return docTemplate->OpenDocumentFile(path);
    }
    return m_templateList.front()->OpenDocumentFile(path);
}
