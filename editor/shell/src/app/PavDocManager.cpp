/*
 * Gathers document templates, puts them into the MFC list in the order of their kinds, and runs
 * the file dialogs and the project sheet on that list. Templates added before RegisterTemplates
 * are held and owned here; later ones go straight to the base class. The order of the list counts
 * in the file prompt, where the first usable template sets the default extension. The prompt takes
 * its starting folder from the profile and writes the chosen one back.
 */
#include "shell/app/PavDocManager.h"

#include <algorithm>

#include "shell/resource.h"
#include "shell/app/Managers.h"
#include "shell/document/NewPropertySheet.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/file.h"
#include "win32/path.h"
#include "afx/SubString.h"

IMPLEMENT_DYNAMIC(CPavDocManager, CDocManager)

namespace {

// Part `index` of a text split at `separator`: '\n' for the document-string
// form, ';' for the dialog titles.
CString partOf(const CString& text, int index, char separator) {
    CString part;
    AfxExtractSubString(part, text, index, separator);
    return part;
}

UINT kindOf(CDocTemplate* docTemplate) {
    auto* pav = dynamic_cast<CPavDocTemplate*>(docTemplate);
    // 0 marks a template of another class. It matches none of the kinds that RegisterTemplates
    // tries, so such a held template is never listed.
    return pav ? pav->GetKind() : 0;
}

void appendFilter(CFileDialog& dialog, const CString& strings) {
    const CString name = partOf(strings, CDocTemplate::filterName, '\n');
    const CString ext = partOf(strings, CDocTemplate::filterExt, '\n');
    // An extension of ".ppr" becomes the pattern "*.ppr". Strings that lack the name or the
    // extension add no filter.
    if (!name.IsEmpty() && !ext.IsEmpty()) dialog.m_filters.emplace_back(name, "*" + ext);
}

}  // namespace

CPavDocManager::CPavDocManager() {
    if (CPavimoApp* app = PavGetApp()) {
        app->LoadBrandString(IDS_ROM_TEMPLATE, m_strRomFilter);
        app->LoadBrandString(IDS_OLD_PROJECT_TEMPLATE, m_strOldProjectFilter);
    }
}

// Held templates that never got registered are still ours.
CPavDocManager::~CPavDocManager() {
    if (!m_bRegistered)
        for (CDocTemplate* docTemplate : m_held) delete docTemplate;
}

void CPavDocManager::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate == nullptr) return;
    if (!m_bRegistered) {
        m_held.push_back(docTemplate);
        return;
    }
    CDocManager::AddDocTemplate(docTemplate);
    ++m_nRegistered;
}

void CPavDocManager::RegisterTemplates() {
    if (m_bRegistered) return;
    // Kinds are single bits, tried by doubling from 1 to 256. The list is thus sorted by kind
    // whatever order the templates came in, and templates of one kind keep their order.
    for (UINT kind = 1; kind <= 256; kind <<= 1) {
        for (CDocTemplate* docTemplate : m_held) {
            if (kindOf(docTemplate) != kind) continue;
            if (kind == PAVDOC_KIND_PROJECT) {
                CString strings;
                // If the brand text cannot be loaded, the template keeps the strings it was built
                // with.
                if (CPavimoApp* app = PavGetApp(); app != nullptr && app->LoadBrandString(IDS_PROJECT_TEMPLATE, strings))
                    docTemplate->SetDocStrings(strings.GetString());
            }
            CDocManager::AddDocTemplate(docTemplate);
            ++m_nRegistered;
        }
    }
    // Templates of no known kind stay out of the list; they are still ours.
    for (CDocTemplate* docTemplate : m_held)
        if (std::find(m_templateList.begin(), m_templateList.end(), docTemplate) == m_templateList.end())
            delete docTemplate;
    // Each held template is now either in the list or deleted. Emptying the vector and setting the
    // flag keep the destructor from deleting any of them again.
    m_held.clear();
    m_bRegistered = TRUE;
}

BOOL CPavDocManager::SaveAllModified() {
    CDocTemplate* project = nullptr;
    for (CDocTemplate* docTemplate : m_templateList) {
        if (kindOf(docTemplate) == PAVDOC_KIND_PROJECT) {
            // The project template is put off to the end, so a refusal from another kind of
            // document stops the whole run before the project is saved.
            project = docTemplate;
            continue;
        }
        if (!docTemplate->SaveAllModified()) return FALSE;
    }
    return project == nullptr || project->SaveAllModified();
}

BOOL CPavDocManager::DoPromptFileName(CString& fileName, UINT, DWORD flags, BOOL openFileDialog,
                                      CDocTemplate* docTemplate) {
    CPavimoApp* app = PavGetApp();
    CFileDialog dialog(openFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | flags);
    dialog.m_pParentWnd = app ? app->m_pMainWnd : nullptr;

    CString titles;
    titles.LoadString(IDS_FILE_DIALOG_TITLES);
    const BOOL uploaded = g_pTransferMgr != nullptr && g_pTransferMgr->m_bUploadedProject;
    // The title text has three parts: 0 for opening, 1 for saving, 2 for saving an uploaded
    // project.
    dialog.m_strTitle = partOf(titles, openFileDialog ? 0 : (uploaded ? 2 : 1), ';');

    // Both kinds of slash count, and the later one wins. In "C:\a\b.ppr" it is at 4, which gives
    // the folder "C:\a\" and the name "b.ppr"; without a slash the value is -1.
    const int slash = std::max(fileName.ReverseFind('\\'), fileName.ReverseFind('/'));
    CString folder = slash < 0 ? CString() : fileName.Left(slash + 1);
    // Opening, or saving a file with no name yet, starts in a folder from the profile. Saving a
    // named file starts in that file's own folder.
    if ((fileName.IsEmpty() || openFileDialog) && app != nullptr) {
        const BOOL predefined = g_pOptionsMgr != nullptr && g_pOptionsMgr->bPredefinedDirectory;
        folder = app->GetProfileString("Settings", predefined ? "PredefinedDirectory" : "RecentFolder");
    }
    // A folder that is not set or no longer exists is replaced by the working directory.
    if (!win32::isFolder(folder.GetString())) {
        char current[4096] = "";
        GetCurrentDirectory(sizeof current, current);
        folder = current;
    }
    dialog.m_strInitialDir = folder;

    CString proposed = slash < 0 ? fileName : fileName.Mid(slash + 1);
    if (!openFileDialog) {
        // A save dialog proposes the bare name, "DEMO" for "DEMO.ppr", so that the default
        // extension can be added to what the user picks.
        const int dot = proposed.ReverseFind('.');
        if (dot >= 0) proposed = proposed.Left(dot);
    }
    dialog.m_strFileName = proposed;

    for (CDocTemplate* each : m_templateList) {
        if (docTemplate != nullptr && each != docTemplate) continue;
        CString name, ext;
        if (!each->GetDocString(name, CDocTemplate::filterName) || !each->GetDocString(ext, CDocTemplate::filterExt))
            continue;
        // Only the first filter sets the default extension. Mid(1) drops the dot, as the dialog
        // expects "ppr" and not ".ppr".
        if (dialog.m_filters.empty()) dialog.m_strDefExt = ext.Mid(1);
        dialog.m_filters.emplace_back(name, "*" + ext);
    }
    if (openFileDialog) {
        appendFilter(dialog, m_strOldProjectFilter);
        appendFilter(dialog, m_strRomFilter);
        CString all;
        all.LoadString(IDS_ALL_FILTER);
        dialog.m_filters.emplace_back(all, "*.*");
    } else if (!uploaded) {
        // Saving offers the ROM form as well, except for an uploaded project.
        appendFilter(dialog, m_strRomFilter);
    }
    dialog.m_nFilterIndex = 1;

    // On Cancel the caller's fileName is still unchanged.
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    const std::string chosenFolder = win32::folderOf(fileName.GetString());
    if (app != nullptr && !chosenFolder.empty())
        app->WriteProfileString("Settings", "RecentFolder", (chosenFolder + "/").c_str());
    return TRUE;
}

void CPavDocManager::OnFileNew() {
    if (m_templateList.empty()) {
        CString message;
        message.LoadString(IDS_FAILED_TO_CREATE_DOC);
        MessageBox(nullptr, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RunProjectWizard(nullptr, 0);
}

// The sheet picks the template and the new file's path; the template opens
// a new document that takes that path without entering the recent list.
CPavimoDoc* CPavDocManager::RunProjectWizard(CPavimoDoc*, int mode) {
    CPavimoApp* app = PavGetApp();
    CNewPropertySheet sheet(this, mode == 0 ? IDS_NEW_PROJECT : IDS_UPLOAD_PROJECT, app ? app->m_pMainWnd : nullptr);
    sheet.AddProjectPage();
    const INT_PTR result = sheet.DoModal();
    // The sheet can close with OK or with the wizard's Finish button, and both count as success.
    if ((result != IDOK && result != ID_WIZFINISH) || sheet.GetTemplate() == nullptr) return nullptr;
    auto* doc = dynamic_cast<CPavimoDoc*>(sheet.GetTemplate()->OpenDocumentFile(nullptr, TRUE));
    if (doc == nullptr) return nullptr;
    if (!sheet.GetPath().IsEmpty()) doc->SetPathName(sheet.GetPath().GetString(), FALSE);
    // The new page fits its view; the zoom change never enters the history.
    if (auto* pages = dynamic_cast<PageCmdHost*>(static_cast<CDocument*>(doc));
        pages != nullptr && pages->GetFitZoom() != PanelWindow().zoom) {
        CZoomChangeCmd zoom(pages, pages->GetFitZoom());
        pages->DoCommand(&zoom);
    }
    if (auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr) {
        BOOL maximized = FALSE;
        CMDIChildWnd* child = frame->MDIGetActive(&maximized);
        // The active child is maximized only if it is not already.
        if (child != nullptr && !maximized) child->MDIMaximize();
        frame->SetFocus();
    }
    return doc;
}
