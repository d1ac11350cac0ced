/*
 * Registers the document template classes and lets the project template hold a single open
 * project. Opening one closes the current project first and then remembers the new one's folder.
 */
#include "shell/PavDocTemplate.h"

#include "shell/PavimoApp.h"
#include "shell/PavimoDoc.h"
#include "win32/file.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CPavDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(CPavProjTemplate, CPavDocTemplate)
IMPLEMENT_DYNAMIC(CPavAlarmTemplate, CPavDocTemplate)
IMPLEMENT_DYNAMIC(CPavAlarmClassTemplate, CPavDocTemplate)
IMPLEMENT_DYNAMIC(CPavRecipeTemplate, CPavDocTemplate)

// One project at a time: the open one is offered for saving and closed first.
CDocument* CPavProjTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CPavimoApp* app = PavGetApp();
    if (app != nullptr && app->GetCurrentDoc() != nullptr) {
        // A refused save gives up the opening and leaves the current project as it is.
        if (!SaveAllModified()) return nullptr;
        app->GetCurrentDoc()->OnCloseDocument();
    }
    CDocument* doc = CPavDocTemplate::OpenDocumentFile(path, makeVisible);
    if (doc != nullptr && path != nullptr && app != nullptr) {
        const std::string folder = win32::folderOf(path);
        // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it needs its own
        // test below.
        const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            app->WriteProfileString("Settings", "RecentFolder", folder.c_str());
    }
    return doc;
}
