// The document as the page, transfer-job and alarm-block commands see it:
// the current page and the title that names it, the chunks that name pages
// by number, the alarm documents and the page frame.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "model/pages/PageVector.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/app/Managers.h"
#include "shell/document/PageMgr.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/Views.h"

namespace {

// The document's key-macro lists as the page commands walk them: the lists
// follow the page list first, so that every page keeps its own keys when
// pages before it come or go (the page list otherwise only numbers them).
class CDocumentPageKeyLists : public model::KeyMacroLists {
public:
    CDocumentPageKeyLists(CKeyMacroLists& lists, CPageVector& pages) : lists_(lists), pages_(pages) {}

    void FollowPages() { lists_.FollowPageList({pages_.begin(), pages_.end()}); }
    CMacroKeyDataVector* GetKeyMacros(int context) override { return lists_.GetKeyMacros(context); }
    CMacroKeyDataVector* GetTouchKeyList() override { return nullptr; }
    int PageCount() const override { return pages_.GetPageCount(); }

private:
    CKeyMacroLists& lists_;
    CPageVector& pages_;
};

// Command types that also reach the alarm class grid.
constexpr UINT kPanelChangedType = 114;
constexpr UINT kAlarmSetupType = 369;

const std::vector<CDocument*>* AlarmDocuments() {
    CPavimoApp* app = PavGetApp();
    if (app == nullptr || app->m_pAlarmTemplate == nullptr) return nullptr;
    return &app->m_pAlarmTemplate->GetDocuments();
}

}  // namespace

void CPavimoDoc::SetCurrentPage(int page) {
    if (page == m_nCurrentPage) return;
    m_nCurrentPage = page;
    UpdatePageTitle();
}

void CPavimoDoc::UpdatePageTitle() {
    CString pageText;
    if ((PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0) {
        if (CPageMgr* manager = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPageMgr() : nullptr)
            pageText = manager->LookupPageText(static_cast<UINT>(m_nCurrentPage));
    } else {
        CPageVector* pages = GetPageVector();
        if (pages == nullptr || m_nCurrentPage > pages->GetPageCount()) return;
        m_nDisplayPage = m_nCurrentPage;
        pageText = pages->GetPageDisplayName(m_nCurrentPage).c_str();
    }
    std::string path = m_strPathName.GetString();
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string fileTitle = std::filesystem::path(path).filename().string();
    if (fileTitle.empty()) return;
    CString title = (fileTitle + " : ").c_str();
    title += pageText;
    if (IsModified()) title += "*";
    SetTitle(title.GetString());
}

// Every change of the page list goes through the list handed out here: the
// key-macro lists take note of the pages as they stand before it, and follow
// them when the commands walk the lists after the change.
CPageVector* CPavimoDoc::GetPageVector() {
    if (!m_pChunks) return nullptr;
    CPageVector& pages = m_pChunks->chunks.pages;
    m_pChunks->KeyMacros().FollowPageList({pages.begin(), pages.end()});
    return &pages;
}

CAlarmData* CPavimoDoc::GetAlarmData() { return m_pChunks ? &m_pChunks->alarms : nullptr; }

model::KeyMacroLists* CPavimoDoc::GetKeyMacroLists() {
    if (!m_pChunks) return nullptr;
    // Made anew each time: the chunks it reaches are replaced when a project opens.
    auto lists = std::make_unique<CDocumentPageKeyLists>(m_pChunks->KeyMacros(), m_pChunks->chunks.pages);
    lists->FollowPages();
    m_pPageKeyLists = std::move(lists);
    return m_pPageKeyLists.get();
}

CMacroKeyDataVector* CPavimoDoc::GetPageKeyMacros(int pageNumber) {
    if (!m_pChunks) return nullptr;
    CPageVector& pages = m_pChunks->chunks.pages;
    m_pChunks->KeyMacros().FollowPageList({pages.begin(), pages.end()});
    // 0 would name the global keys, which belong to no page.
    return pageNumber > 0 ? m_pChunks->KeyMacros().GetKeyMacros(pageNumber) : nullptr;
}

std::vector<std::vector<CMacroKeyData*>> CPavimoDoc::GetKeyMacroTableKeys() {
    if (!m_pChunks) return {};
    CPageVector& pages = m_pChunks->chunks.pages;
    m_pChunks->KeyMacros().FollowPageList({pages.begin(), pages.end()});
    return m_pChunks->KeyMacros().TableKeys();
}

bool CPavimoDoc::RemoveObjectKeyReferences(DWORD objectNumber) {
    if (!m_pChunks) return false;
    CKeyMacroLists& keys = m_pChunks->KeyMacros();
    CPageVector& pages = m_pChunks->chunks.pages;
    keys.FollowPageList({pages.begin(), pages.end()});
    std::vector<CMacroKeyDataVector*> lists;
    for (int number = 0; number <= keys.GetPageCount(); ++number) lists.push_back(keys.GetKeyMacros(number));
    lists.push_back(keys.GetSpecialPageKeyMacros(kSystemPageCommand));
    bool removed = false;
    for (CMacroKeyDataVector* list : lists) {
        if (!list || list->OnObjectDeleted(objectNumber) <= 0) continue;
        // Keys whose macros no longer do anything leave the list.
        list->DeleteInvalid(m_pChunks.get());
        removed = true;
    }
    return removed;
}

CMultiPageRecipeData* CPavimoDoc::GetMultiPageRecipe() { return m_pChunks ? &m_pChunks->recipes : nullptr; }

CTransferPlcData* CPavimoDoc::GetTransferData() { return m_pChunks ? &m_pChunks->transferJobs : nullptr; }

CMLImp* CPavimoDoc::GetTextTable() { return m_pChunks ? &m_pChunks->chunks.languages : nullptr; }

// The panel change and the alarm setup also reach the class grid.
void CPavimoDoc::TellAlarmDocuments(CPavCmd* command) {
    const std::vector<CDocument*>* documents = AlarmDocuments();
    if (command == nullptr || documents == nullptr) return;
    for (CDocument* document : *documents)
        if (auto* grid = dynamic_cast<CPavGridDoc*>(document)) grid->Broadcast(command);
    const UINT type = command->GetTypeID();
    CPavimoApp* app = PavGetApp();
    if ((type != kPanelChangedType && type != kAlarmSetupType) || app == nullptr || app->m_pAlarmClassTemplate == nullptr)
        return;
    for (CDocument* document : app->m_pAlarmClassTemplate->GetDocuments())
        if (auto* grid = dynamic_cast<CPavGridDoc*>(document)) grid->Broadcast(command);
}

void CPavimoDoc::CloseAlarmBlockDocument(CAlarmBlock* block) {
    const std::vector<CDocument*>* documents = AlarmDocuments();
    if (block == nullptr || documents == nullptr) return;
    for (CDocument* document : *documents) {
        auto* grid = dynamic_cast<CPavGridDoc*>(document);
        if (grid == nullptr || grid->GetDataObject() != block) continue;
        CFrameWnd* frame = grid->GetViews().empty() ? nullptr : grid->GetViews().front()->GetParentFrame();
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame)) child->MDIActivate();
        grid->OnCloseDocument();
        return;
    }
}

void CPavimoDoc::ActivatePageFrame() {
    if (CPageMgr* manager = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPageMgr() : nullptr) manager->ActivatePageFrame();
}

int CPavimoDoc::GetFitZoom() { return std::as_const(*this).GetFitZoom(); }

void CPavimoDoc::RefreshPageNames() {
    if (m_pChunks) m_pChunks->chunks.languages.LoadPageTitles();
}

// The panel's capability bit that offers the customised special pages is
// the one that also gives it a font descriptor of its own.
bool CPavimoDoc::SpecialPageMenusEnabled() const { return model::CurrentPanelDescription().HasFontDescriptor(); }
