/*
 * Keeps two recent-file lists, one for templates and one for projects, and ties each to its own
 * block of menu command ids. A command arrives in OnCmdMsg, listOf turns its id into a list
 * number, and updateMenu or openEntry then works on that list. Ids outside both blocks go on to
 * CSingleDocTemplate.
 */
#include "reportdocument/CDocTemplateEx.h"

#include "afxui/CCmdUI.h"
#include "afxui/CCommandLineInfo.h"
#include "afxui/CWnd.h"
#include "afxui/MessageMap.h"
#include "reportdocument/CReportPavimoDoc.h"

IMPLEMENT_DYNAMIC(CDocTemplateEx, CSingleDocTemplate)

namespace {

// The list number indexes this array, kEntryFormats, m_firstCommands and m_lists alike, so all
// four must keep the same order.
const char* const kSections[CDocTemplateEx::kLists] = {"RecentFileList\\TemplateList", "RecentFileList\\ProjectList"};
const char* const kEntryFormats[CDocTemplateEx::kLists] = {"TPLFile%d", "PRJFile%d"};

}  // namespace

CDocTemplateEx::CDocTemplateEx(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                               CRuntimeClass* viewClass, UINT firstTemplateCommand, UINT firstProjectCommand, int size)
    : CSingleDocTemplate(resourceId, docClass, frameClass, viewClass),
      m_firstCommands{firstTemplateCommand, firstProjectCommand} {
    for (int list = 0; list < kLists; ++list) {
        m_lists[list] = std::make_unique<CRecentFileList>(0, kSections[list], kEntryFormats[list], size, kMaxDisplayLength);
        // The stored entries must be in memory before any are added, because the destructor writes
        // the whole list back.
        m_lists[list]->ReadList();
    }
}

// The lists are written back unless the program was started to unregister itself.
CDocTemplateEx::~CDocTemplateEx() {
    const bool unregistering =
        m_pCommandLineInfo != nullptr && m_pCommandLineInfo->m_nShellCommand == CCommandLineInfo::AppUnregister;
    if (!unregistering)
        for (auto& list : m_lists) list->WriteList();
}

void CDocTemplateEx::AddToRecent(const CString& path, int list) {
    if (CRecentFileList* recent = GetRecentList(list)) recent->Add(path.GetString());
}

CRecentFileList* CDocTemplateEx::GetRecentList(int list) const {
    return list >= 0 && list < kLists ? m_lists[list].get() : nullptr;
}

// Each block is half-open: if a block began at 100 and held 16 commands, 115 would match and 116
// would not.
int CDocTemplateEx::listOf(UINT id) const {
    for (int list = 0; list < kLists; ++list)
        if (id >= m_firstCommands[list] && id < m_firstCommands[list] + kCommandsPerList) return list;
    return -1;
}

// A request for the pop-up itself enables it while its list has a first
// entry; the entries' own requests fill the menu from the list.
void CDocTemplateEx::updateMenu(int list, CCmdUI* ui) const {
    const CRecentFileList* recent = GetRecentList(list);
    if (ui->m_pSubMenu != nullptr) {
        const bool filled = recent != nullptr && recent->GetSize() != 0 && !(*recent)[0].IsEmpty();
        if (ui->m_pMenu != nullptr)
            ::EnableMenuItem(ui->m_pMenu->m_hMenu, ui->m_nIndex, MF_BYPOSITION | (filled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
        ui->Enable(filled);
        return;
    }
    if (recent != nullptr) recent->UpdateMenu(ui, m_firstCommands[list]);
    else ui->Enable(FALSE);
}

bool CDocTemplateEx::openEntry(int list, int entry) {
    // A copy of the path is needed, because a successful open comes back through AddToRecent and
    // changes this list.
    const CString path = (*m_lists[list])[entry];
    if (path.IsEmpty()) return false;
    if (list == kRecentTemplates) return OpenDocumentFile(path.GetString(), TRUE) != nullptr;
    // A project is loaded into the first open document, while a template goes through
    // OpenDocumentFile.
    auto* document = GetDocuments().empty() ? nullptr : dynamic_cast<CReportPavimoDoc*>(GetDocuments().front());
    return document != nullptr && document->OpenProject(path.GetString());
}

BOOL CDocTemplateEx::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const int list = listOf(nID);
    if (list >= 0 && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
        updateMenu(list, static_cast<CCmdUI*>(pExtra));
        return TRUE;
    }
    // With a non-null pHandlerInfo the framework only asks who would handle the command, so
    // nothing may be opened then.
    if (list >= 0 && nCode == CN_COMMAND && pHandlerInfo == nullptr) {
        const int entry = static_cast<int>(nID - m_firstCommands[list]);
        // An entry that fails to open is dropped from its list, and the command still counts as
        // handled.
        if (!openEntry(list, entry)) m_lists[list]->Remove(entry);
        return TRUE;
    }
    return CSingleDocTemplate::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
