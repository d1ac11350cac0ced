// The controller manager's tag dictionary commands on the open document:
// the dictionary sheet, the refresh and validation of the tag managers, the
// connection of every controller address of the project to its tag, and the
// personal computer bridge setup of the first protocol's plug-in.
#include <cstdio>
#include <cstring>

#include "afxui/CCmdUI.h"
#include "afxui/CPropertySheet.h"
#include "controllers/BridgeSetup.h"
#include "controllers/KeptProtocolModule.h"
#include "controllers/ProjectAddresses.h"
#include "controllers/TagCommands.h"
#include "grid/CGXGridWnd.h"
#include "mdb/MDCNetNodePage.h"
#include "mec/CPlcInfo.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRec.h"
#include "model/network/NetNodeImp.h"
#include "model/touch/TouchCellData.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/project/TagValMgr.h"
#include "win32/messagebox.h"

BEGIN_MESSAGE_MAP(CControllerMgr, CPavMgr)
    ON_COMMAND(ID_CONFIGURE_CONTROLLER, OnConfigureController)
    ON_COMMAND(ID_CONFIGURE_TAG_DICTIONARIES, OnConfigureTagDictionaries)
    ON_COMMAND(ID_TAG_VALIDATION, OnTagValidation)
    ON_UPDATE_COMMAND_UI(ID_TAG_VALIDATION, OnUpdateTagValidation)
    ON_COMMAND(ID_CONNECT_TO_TAGS, OnConnectToTags)
    ON_UPDATE_COMMAND_UI(ID_CONNECT_TO_TAGS, OnUpdateConnectToTags)
    ON_COMMAND(ID_BRIDGE_SETUP, OnBridgeSetup)
    ON_UPDATE_COMMAND_UI(ID_BRIDGE_SETUP, OnUpdateBridgeSetup)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSelectCaption = "Select Tag Dictionary";
constexpr const char* kChangeCaption = "Change Tag Dictionary";
constexpr const char* kInvalidDatabase = "The database %s has invalid path";
// Root record byte: the panel network is on.
constexpr std::size_t kNetworkEnabled = 411;

CDocumentChunks* CurrentChunks() {
    CPavimoDoc* document = PavGetCurrentDoc();
    return document != nullptr ? document->GetChunks() : nullptr;
}

void ShowExclamation(HWND owner, const std::string& text) {
    ::MessageBox(owner, text.c_str(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}

// The dialogs of a validation run come up over the main window.
CWnd* MainWindow() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

// What the tag commands read and change of the open document.
class DocumentTagProject : public controllers::TagProject {
public:
    DocumentTagProject(CPavimoDoc* document, CEditorTagHost& host, const controllers::TagDictionaries& dictionaries,
                       HWND owner)
        : document_(document),
          host_(host),
          dictionaries_(dictionaries),
          owner_(owner),
          validation_(document != nullptr ? document->GetChunks() : nullptr, MainWindow()) {}

    bool IsOpen() const override { return nodes() != nullptr; }
    MDCDbMgr* Database() override { return &host_.GetDbMgr(); }
    std::vector<MDCNetNodeItem*> NodeItems() override {
        return nodes() != nullptr ? nodes()->GetEntries() : std::vector<MDCNetNodeItem*>{};
    }
    std::string TagDatabasePath() const override {
        return nodes() != nullptr ? nodes()->GetTagDatabasePath() : std::string();
    }
    int ProjectTagCount() const override {
        CDocumentChunks* chunks = document_ != nullptr ? document_->GetChunks() : nullptr;
        CTagVector* tags = chunks != nullptr ? chunks->GetTagVector() : nullptr;
        return tags != nullptr ? tags->GetCount() : 0;
    }
    WORD KeptDriverProjectCode() const override {
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        if (kept == nullptr) return 0;
        CPlcInfo info;
        info.CreateIndirect(kept);
        return info.GetProjectCode();
    }
    controllers::TagValidation& Validation() override { return validation_; }
    void ClearDefaultFieldTagIndex() override {
        if (uPLCADR* address = model::DefaultFieldAddress()) address->record.tagListIndex = 0;
    }
    // The references show tag names while a database with open
    // dictionaries is bound.
    void UpdateDerivedData() override {
        host_.SetTagDatabaseActive(!TagDatabasePath().empty() && dictionaries_.Count() > 0);
    }
    void SetModified() override {
        if (document_ != nullptr) document_->SetModifiedFlag(TRUE);
    }
    void ShowMessage(const std::string& text) override { ShowExclamation(owner_, text); }

private:
    CNetNodeImp* nodes() const {
        CDocumentChunks* chunks = document_ != nullptr ? document_->GetChunks() : nullptr;
        return chunks != nullptr ? chunks->netNodes.get() : nullptr;
    }

    CPavimoDoc* document_;
    CEditorTagHost& host_;
    const controllers::TagDictionaries& dictionaries_;
    HWND owner_;
    CTagValMgr validation_;
};

// The dictionary page in its sheet; true on OK.
bool RunDictionarySheet(MDCNetNodePage& page, CNetNodeImp& nodes, const char* caption) {
    MDCNetNodeVector items = nodes.GetEntries();
    page.Init(items);
    CGXGridWnd::RegisterGridClass();
    CPavimoApp* app = PavGetApp();
    CPropertySheet sheet(caption, app != nullptr ? app->m_pMainWnd : nullptr);
    sheet.AddPage(&page);
    return sheet.DoModal() == IDOK;
}

// Beside the reserved areas: the interlock mailbox of the image, then the
// transfer jobs' sources and destinations and the alarm blocks, which the
// document's chunks hold until the next commit writes them.
std::vector<uPLCADR*> OtherControllerAddresses(CDocumentChunks& chunks, sPROJECT& project) {
    static_assert(sizeof(CPlc2PlcDest::address) == sizeof(uPLCADR));
    std::vector<uPLCADR*> addresses;
    if (uPLCADR* mailbox = controllers::MailboxAddressRecord(project)) addresses.push_back(mailbox);
    const auto addressOf = [](CPlc2PlcDest& end) { return reinterpret_cast<uPLCADR*>(end.address.data()); };
    for (int position = 1; position <= chunks.transferJobs.GetJobCount(); ++position) {
        CPlc2PlcJob* job = chunks.transferJobs.GetJob(position);
        if (job == nullptr) continue;
        addresses.push_back(addressOf(job->source));
        for (CPlc2PlcDest& destination : job->destinations) addresses.push_back(addressOf(destination));
    }
    for (int position = 1; position <= chunks.alarms.GetBlockCount(); ++position)
        if (CAlarmBlock* block = chunks.alarms.GetBlock(position)) addresses.push_back(&block->Settings().address);
    return addresses;
}

enum class DatabaseOpen { Failed, Reopened, Unchanged };

// The page's database becomes the project's when it is another one (or the
// project's is not open): its tag managers are closed. A database that does
// not open is reported and nothing changes.
DatabaseOpen OpenPageDatabase(MDCNetNodePage& page, CNetNodeImp& nodes, MDCDbMgr& database,
                              controllers::TagDictionaries& dictionaries, HWND owner) {
    const CString path = page.GetDbFilePath();
    if (nodes.GetTagDatabasePath() == path.GetString() && database.IsValidDatabase()) return DatabaseOpen::Unchanged;
    if (!database.Init(path)) {
        char text[600];
        std::snprintf(text, sizeof text, kInvalidDatabase, path.GetString());
        ShowExclamation(owner, text);
        return DatabaseOpen::Failed;
    }
    dictionaries.ReleaseTagMgrs();
    return DatabaseOpen::Reopened;
}

}  // namespace

int CControllerMgr::RefreshTagDictionaries(BOOL showAllMatch) {
    DocumentTagProject project(PavGetCurrentDoc(), *m_pTagHost, m_tagDictionaries, GetOwnerHwnd());
    return controllers::RefreshTagDictionaries(m_tagDictionaries, project, showAllMatch != FALSE);
}

void CControllerMgr::OnConfigureTagDictionaries() {
    CDocumentChunks* chunks = CurrentChunks();
    if (chunks == nullptr || !chunks->netNodes) return;
    CNetNodeImp& nodes = *chunks->netNodes;
    const std::string current = nodes.GetTagDatabasePath();
    MDCNetNodePage page(current.c_str(), m_bTagDictionariesConfigured && m_tagDictionaries.Count() > 0);
    if (!RunDictionarySheet(page, nodes, current.empty() ? kSelectCaption : kChangeCaption)) return;
    m_bTagDictionariesConfigured = page.IsTagEnabled() != 0;
    if (!m_bTagDictionariesConfigured) return;
    if (OpenPageDatabase(page, nodes, m_pTagHost->GetDbMgr(), m_tagDictionaries, GetOwnerHwnd()) ==
        DatabaseOpen::Failed)
        return;
    page.UpdateNetNodeVector();
    nodes.SetTagDatabasePath(page.GetDbFilePath().GetString());
    RefreshTagDictionaries(FALSE);
}

void CControllerMgr::OnConnectToTags() {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = CurrentChunks();
    if (chunks == nullptr || !chunks->netNodes) return;
    CNetNodeImp& nodes = *chunks->netNodes;
    MDCNetNodePage page(nodes.GetTagDatabasePath().c_str(),
                        m_bTagDictionariesConfigured && m_tagDictionaries.Count() > 0);
    if (!RunDictionarySheet(page, nodes, kSelectCaption)) return;
    m_bTagDictionariesConfigured = page.IsTagEnabled() != 0;
    DocumentTagProject project(document, *m_pTagHost, m_tagDictionaries, GetOwnerHwnd());
    if (m_bTagDictionariesConfigured) {
        MDCDbMgr& database = m_pTagHost->GetDbMgr();
        const DatabaseOpen opened = OpenPageDatabase(page, nodes, database, m_tagDictionaries, GetOwnerHwnd());
        if (opened == DatabaseOpen::Failed) {
            project.SetModified();
            return;
        }
        if (opened == DatabaseOpen::Unchanged) database.RefreshDatabase();
        page.UpdateNetNodeVector();
        nodes.SetTagDatabasePath(page.GetDbFilePath().GetString());
        for (const MDCNetNodeItem* item : nodes.GetEntries())
            if (item != nullptr && item->m_bDictionarySet) m_tagDictionaries.AddTagMgr(&database, item->m_strDictionary.GetString());
        project.UpdateDerivedData();
        if (opened == DatabaseOpen::Reopened) ConnectAllToTags();
    }
    project.SetModified();
}

void CControllerMgr::OnUpdateConnectToTags(CCmdUI* ui) {
    DocumentTagProject project(PavGetCurrentDoc(), *m_pTagHost, m_tagDictionaries, GetOwnerHwnd());
    ui->Enable(controllers::CanConnectToTags(m_tagDictionaries, project, m_bTagDictionariesConfigured != FALSE));
}

void CControllerMgr::OnTagValidation() { RefreshTagDictionaries(TRUE); }

void CControllerMgr::OnUpdateTagValidation(CCmdUI* ui) {
    DocumentTagProject project(PavGetCurrentDoc(), *m_pTagHost, m_tagDictionaries, GetOwnerHwnd());
    ui->Enable(controllers::CanValidateTags(m_tagDictionaries, project, m_bTagDictionariesConfigured != FALSE));
}

void CControllerMgr::ConnectAllToTags() {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr) return;
    for (CPageData* page : document->GetAllPages()) {
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects) {
            if (auto* field = dynamic_cast<CFieldRec*>(object))
                field->ConnectToTag();
            else if (auto* touch = dynamic_cast<CTouchCellData*>(object))
                touch->RebindTagsByAddress();
        }
    }
    ConnectReservedAreaTags();
    document->UpdateAllViews(nullptr);
}

void CControllerMgr::ConnectReservedAreaTags() {
    CDocumentChunks* chunks = CurrentChunks();
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    CTagVector* tags = chunks != nullptr ? chunks->GetTagVector() : nullptr;
    if (project == nullptr || tags == nullptr) return;
    controllers::ConnectReservedAreaTags(
        project->targetSetup, OtherControllerAddresses(*chunks, *project),
        [this](const uPLCADR& address) { return std::string(FindTagNameForAddress(address).GetString()); }, *tags);
}

void CControllerMgr::OnBridgeSetup() {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = CurrentChunks();
    controllers::RunBridgeSetup(GetOwnerHwnd(), chunks != nullptr ? chunks->GetProject() : nullptr,
                                controllers::KeptFirstProtocolModule().Get(), [document] {
                                    if (document != nullptr) document->SetModifiedFlag(TRUE);
                                });
}

void CControllerMgr::OnUpdateBridgeSetup(CCmdUI* ui) {
    CDocumentChunks* chunks = CurrentChunks();
    const sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    ui->Enable(project == nullptr || reinterpret_cast<const BYTE*>(project)[kNetworkEnabled] == 0);
}
