/*
 * Opens the shell's project and grid documents. A project takes the place of the one already open,
 * while a grid needs a current project and is tied to a data object, so a second request for the
 * same object activates the window that exists. A new grid goes through fixed steps: document,
 * frame, data, load, title, first update.
 */
#include "shell/app/PavDocTemplate.h"

#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/resource.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/Views.h"
#include "win32/file.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CPavDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(CPavProjTemplate, CPavDocTemplate)
IMPLEMENT_DYNAMIC(CPavGridTemplate, CPavDocTemplate)
IMPLEMENT_DYNAMIC(CPavAlarmTemplate, CPavGridTemplate)
IMPLEMENT_DYNAMIC(CPavAlarmClassTemplate, CPavGridTemplate)
IMPLEMENT_DYNAMIC(CPavRecipeTemplate, CPavGridTemplate)

// One project at a time: the open one is offered for saving and closed first.
CDocument* CPavProjTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CPavimoApp* app = PavGetApp();
    if (app != nullptr && app->GetCurrentDoc() != nullptr) {
        // A refused save returns before anything is closed, so the old project stays open.
        if (!SaveAllModified()) return nullptr;
        app->GetCurrentDoc()->OnCloseDocument();
    }
    CDocument* doc = CPavDocTemplate::OpenDocumentFile(path, makeVisible);
    // The frame shows this template's menu now: it gets the frame's edits.
    if (auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr) frame->EditFrameMenu();
    if (doc != nullptr && path != nullptr && app != nullptr) {
        const std::string folder = win32::folderOf(path);
        const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(folder.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test alone would accept a
        // missing folder.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            app->WriteProfileString("Settings", "RecentFolder", folder.c_str());
    }
    return doc;
}

namespace {

void tellCannotCreate() {
    CString message;
    message.LoadString(IDS_FAILED_TO_CREATE_DOC);
    MessageBox(nullptr, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// The data object is compared by address, and a document that is no grid does not match.
BOOL CPavGridTemplate::Edits(CDocument* doc, void* dataObject) const {
    auto* grid = dynamic_cast<CPavGridDoc*>(doc);
    return grid != nullptr && grid->GetDataObject() == dataObject;
}

CDocument* CPavGridTemplate::OpenGridDocument(LPCSTR title, void* dataArgument, void* dataObject) {
    CPavimoApp* app = PavGetApp();
    if (app == nullptr || app->GetCurrentDoc() == nullptr) return nullptr;

    for (CDocument* doc : m_docList) {
        if (!Edits(doc, dataObject)) continue;
        if (!doc->GetViews().empty()) {
            CFrameWnd* frame = doc->GetViews().front()->GetParentFrame();
            if (auto* child = dynamic_cast<CMDIChildWnd*>(frame)) child->ActivateFrame();
            if (frame != app->m_pMainWnd && app->m_pMainWnd != nullptr) app->m_pMainWnd->SetFocus();
        }
        return doc;
    }

    auto* doc = dynamic_cast<CPavGridDoc*>(CreateNewDocument());
    if (doc == nullptr) {
        tellCannotCreate();
        return nullptr;
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    // With auto-delete on, a document deletes itself when its last view goes. A failed frame
    // creation can destroy the view, so the flag is off here to leave the deletion to the error
    // path below.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        tellCannotCreate();
        delete doc;
        return nullptr;
    }
    // The data has to be in place before the load, which is given just the title.
    doc->SetGridData(dataArgument, dataObject);
    BOOL opened = FALSE;
    {
        CWaitCursor wait;
        opened = doc->OpenGridDocument(title);
    }
    if (!opened) {
        // Nothing stays open: the frame with its view, and the document.
        doc->m_bAutoDelete = FALSE;
        // Destroying the frame takes its view along; with auto-delete off the document survives
        // that and is deleted once, by the next line.
        frame->DestroyWindow();
        delete doc;
        return nullptr;
    }
    // FALSE keeps the grid's title out of the recent file list.
    doc->SetPathName(title, FALSE);
    InitialUpdateFrame(frame, doc, TRUE);
    return doc;
}
