#include "shell/document/ObValidateCmd.h"

#include "shell/ProjectValidationIds.h"
#include "afxui/CFileDialog.h"
#include "afxui/CWaitCursor.h"
#include "afxui/afxwin.h"
#include "shell/resource.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectValidation.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The second title of the file dialogs ("Save Project As").
CString SaveAsTitle() {
    CString titles;
    titles.LoadString(IDS_FILE_DIALOG_TITLES);
    const int first = titles.Find(';');
    if (first < 0) return CString();
    const int second = titles.Find(';', first + 1);
    return second < 0 ? titles.Mid(first + 1) : titles.Mid(first + 1, second - first - 1);
}

// The folder of the project's own file (a backup copy saved elsewhere does
// not move it); the document's project folder while it names no file.
std::string ProjectFolderOf(const CPavimoDoc& document) {
    const std::string path = document.GetPathName().GetString();
    const auto slash = path.find_last_of("/\\");
    if (slash != std::string::npos) return path.substr(0, slash + 1);
    return document.GetProjectFolder().GetString();
}

HWND MessageOwner() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

int Ask(UINT id, UINT style) {
    CString text;
    text.LoadString(id);
    return ::MessageBox(MessageOwner(), text.GetString(), PavGetCaption(), style);
}

void Tell(const CString& text, UINT style) { ::MessageBox(MessageOwner(), text.GetString(), PavGetCaption(), style); }

}  // namespace

CObValidateCmd::CObValidateCmd(CPavimoDoc* document, std::unique_ptr<ValidationDrivers> drivers)
    : m_pDoc(document), m_pDrivers(std::move(drivers)) {
    if (!m_pDrivers) m_pDrivers = MakePluginValidationDrivers();
}

CObValidateCmd::~CObValidateCmd() = default;

int CObValidateCmd::Execute() {
    if (m_pDoc == nullptr || m_pDoc->GetChunks() == nullptr) return 0;
    offerBackup();
    CWaitCursor wait;
    const std::string logPath = ProjectFixLogPath(ProjectFolderOf(*m_pDoc));
    const int result = validate(logPath);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    if (result < 0) {
        // Without a report nothing was checked: the user is told so rather
        // than that everything is valid.
        CString text;
        text.LoadString(IDS_FILE_NOT_OPENED);
        text += "\n";
        text += logPath.c_str();
        Tell(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (result == 1) {
        Ask(IDS_VALIDATE_ALL_VALID, MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    CString text;
    text.Format(IDS_VALIDATE_FIXED, logPath.c_str());
    Tell(text, MB_OK | MB_ICONINFORMATION);
    m_pDoc->SetModifiedFlag(TRUE);
    return 0;
}

// On Yes the project is saved under a name the user chooses (proposed: its
// own name with "_bak"); the document keeps its own name.
void CObValidateCmd::offerBackup() {
    if (Ask(IDS_VALIDATE_BACKUP_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dialog.m_pParentWnd = AfxGetMainWnd();
    dialog.m_strTitle = SaveAsTitle();
    CString filter;
    filter.LoadString(IDS_VALIDATE_PROJECT_FILTER);
    dialog.m_filters.emplace_back(filter, "*.ppr");
    dialog.m_strDefExt = "ppr";
    dialog.m_strInitialDir = ProjectFolderOf(*m_pDoc).c_str();
    dialog.m_strFileName = (WithoutExtension(FileNameOf(m_pDoc->GetPathName().GetString())) + "_bak").c_str();
    if (dialog.DoModal() != IDOK || dialog.m_strFileName.IsEmpty()) return;
    m_pDoc->ClearDataFilePath();
    m_pDoc->SetDataChanged(TRUE);
    m_pDoc->OnSaveDocument(dialog.m_strFileName.GetString());
    m_pDoc->ClearDataFilePath();
}

int CObValidateCmd::validate(const std::string& logPath) {
    CProjectValidation validation(*m_pDoc->GetChunks(), *m_pDrivers);
    return validation.Run(logPath, FileNameOf(m_pDoc->GetPathName().GetString()));
}

void CProjectMgr::OnValidateProjectData() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetChunks() == nullptr) return;
    doc->CommitPendingEdits();
    // The model deletes a command that found nothing; one that repaired
    // (result 0) stays its creator's.
    auto* command = new CObValidateCmd(doc);
    if (!doc->DoCommand(command)) delete command;
}
