// The project manager's "&Languages...": the languages dialog edits the
// language list as one batch; after OK every view reads the languages again.
#include "pageview/commands/LanguageCmds.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

void CProjectMgr::OnLanguages() {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr || !document->HasProject() || !m_languagesDialog) return;
    document->CommitPendingEdits();
    if (m_languagesDialog(*document) != IDOK) return;
    auto* command = new CInitLangCmd(document);
    if (!document->DoCommand(command)) delete command;
}

void CProjectMgr::OnUpdateLanguages(CCmdUI* ui) {
    CPavimoDoc* document = PavGetCurrentDoc();
    const bool oldS5 = m_pControllerMgr != nullptr && m_pControllerMgr->IsS5OldDriver();
    ui->Enable(document != nullptr && document->HasProject() && m_languagesDialog && !oldS5);
}
