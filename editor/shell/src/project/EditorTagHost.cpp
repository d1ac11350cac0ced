/*
 * Connects the model's tag interfaces to the editor's controllers, tag dictionaries, tag database
 * and current document. Callers get tag managers that are wrappers known by dictionary name and
 * cached in the host, while the real managers stay with the controllers' dictionaries. The host
 * also builds tag lists from the open document and runs the dialog that connects a tag database.
 */
#include "shell/project/EditorTagHost.h"

#include <algorithm>

#include "afx/CString.h"
#include "mdb/MDCDicItem.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagMgr.h"
#include "modelservices/EditorState.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectTagResolver.h"
#include "projecttext/TagDbConnectDlg.h"
#include "afxui/CFileDialog.h"
#include "win32/messagebox.h"

namespace {

// Translates between the model's standard strings and the library's CString. Dictionary items are
// returned as copies, so callers hold no pointer into the database.
class DatabaseOfProject : public model::TagDatabase {
public:
    MDCDbMgr& Manager() { return database_; }
    bool IsValidDatabase() const override { return database_.IsValidDatabase(); }
    bool Init(const std::string& path) override { return database_.Init(CString(path.c_str())); }
    void RefreshDatabase() override { database_.RefreshDatabase(); }
    bool IsDictionaryExists(const std::string& name) const override {
        return database_.IsDictionaryExists(CString(name.c_str()));
    }
    std::optional<model::TagDictionaryItem> GetDicItem(const std::string& name) const override {
        const MDCDicItem* item = database_.GetMDCDicItem(CString(name.c_str()));
        if (!item) return std::nullopt;
        return model::TagDictionaryItem{item->m_strDriver.GetString(), item->m_strModel.GetString()};
    }

private:
    // The library's managers answer through non-const members.
    mutable MDCDbMgr database_;
};

// Stores the dictionary's name instead of a manager pointer and looks the manager up on each call.
// A wrapper can thus outlast the closing of its dictionary; lookups that find no manager report
// failure. The dictionaries object itself must outlive the wrapper.
class NamedTagManager : public model::TagManager {
public:
    NamedTagManager(controllers::TagDictionaries& dictionaries, std::string name)
        : dictionaries_(dictionaries), name_(std::move(name)) {}
    std::string GetDictionary() const override { return name_; }
    bool GetGroupId(const std::string& group, long& id) const override {
        MDCTagMgr* manager = dictionaries_.FindTagMgr(name_);
        LONG found = 0;
        // On failure the caller's id keeps its value, since the group number arrives in a local
        // first.
        if (!manager || !manager->GetGroupId(CString(group.c_str()), found)) return false;
        id = found;
        return true;
    }
    std::optional<model::TagItem> GetTagItem(long groupId, const std::string& tag) const override {
        MDCTagMgr* manager = dictionaries_.FindTagMgr(name_);
        const MDCTagItem* item = manager ? manager->GetTagItem(groupId, CString(tag.c_str())) : nullptr;
        if (!item) return std::nullopt;
        return model::TagItem{item->m_strTag.GetString(), item->m_strLogicalAddress.GetString(),
                              item->m_strDataFormat.GetString(), item->m_strComment.GetString()};
    }

private:
    controllers::TagDictionaries& dictionaries_;
    std::string name_;
};

}  // namespace

CEditorTagHost::CEditorTagHost(CControllerMgr& controllers)
    : controllers_(controllers), database_(std::make_unique<DatabaseOfProject>()) {}

CEditorTagHost::~CEditorTagHost() = default;

// The cast relies on the constructor having put a DatabaseOfProject into database_; storing
// another type there would break it.
MDCDbMgr& CEditorTagHost::GetDbMgr() { return static_cast<DatabaseOfProject&>(*database_).Manager(); }

// The first request for a name creates the wrapper and later ones return the same pointer. The
// host keeps ownership, so callers must not delete it.
model::TagManager* CEditorTagHost::managerNamed(const std::string& dictionary) {
    auto& slot = managers_[dictionary];
    if (!slot) slot = std::make_unique<NamedTagManager>(controllers_.GetTagDictionaries(), dictionary);
    return slot.get();
}

model::TagManager* CEditorTagHost::GetNodeTagMgr(WORD protocolCode, WORD nodeCode) {
    // The node's manager serves only to learn its dictionary name; a node without one yields null.
    MDCTagMgr* manager = controllers_.GetNodeTagMgr(protocolCode, nodeCode);
    return manager ? managerNamed(manager->GetDictionary().GetString()) : nullptr;
}

std::string CEditorTagHost::FindTagNameForAddress(const uPLCADR& address) {
    return controllers_.FindTagNameForAddress(address).GetString();
}

model::TagManager* CEditorTagHost::OpenTagManager(const std::string& dictionary) {
    // The dictionary has to be open before a wrapper is handed out, so a failed AddTagMgr returns
    // null and caches nothing.
    if (!controllers_.GetTagDictionaries().AddTagMgr(&GetDbMgr(), dictionary)) return nullptr;
    return managerNamed(dictionary);
}

// Closes the open dictionaries that are not in names, so an empty list closes them all. Their
// cached wrappers stay in managers_, which keeps pointers already handed out valid.
void CEditorTagHost::DropStaleTagManagers(const std::vector<std::string>& names) {
    controllers::TagDictionaries& dictionaries = controllers_.GetTagDictionaries();
    for (const std::string& open : dictionaries.Names())
        if (std::find(names.begin(), names.end(), open) == names.end()) dictionaries.RemoveTagMgr(open);
}

void CEditorTagHost::SetDocumentModified() {
    if (CPavimoDoc* document = PavGetCurrentDoc()) document->SetModifiedFlag(TRUE);
}

bool CEditorTagHost::OpeningSecondFileType() const { return model::CurrentEditorState().OpeningSecondFileType(); }

namespace {

// The resolver lives as long as the list that asks it.
struct TagListResolver {
    CProjectTagResolver resolver;
};

// The order of the bases matters: the resolver's holder comes first, so the resolver exists before
// the tag vector receives its address and is destroyed after it. Swapping them would pass the
// address of an object not yet built.
class DocumentTagList : private TagListResolver, public CProjectTagVector {
public:
    explicit DocumentTagList(const CNetNodeImp& nodes)
        : TagListResolver{CProjectTagResolver(nodes)}, CProjectTagVector(&resolver) {}
};

CDocumentChunks* CurrentChunks() {
    CPavimoDoc* document = PavGetCurrentDoc();
    return document ? document->GetChunks() : nullptr;
}

}  // namespace

// Null without a document, its chunks or a node list, as the resolver is built from the nodes.
std::unique_ptr<CTagVector> CEditorTagHost::NewTagVector() {
    CDocumentChunks* chunks = CurrentChunks();
    if (!chunks || !chunks->netNodes) return nullptr;
    return std::make_unique<DocumentTagList>(*chunks->netNodes);
}

void CEditorTagHost::CollectProjectTags(CTagVector& tags) {
    CDocumentChunks* chunks = CurrentChunks();
    CTagVector* project = chunks ? chunks->GetTagVector() : nullptr;
    // Besides a missing list, this catches the project's own list being passed in, which DeleteAll
    // below would empty before it could be copied.
    if (!project || project == &tags) return;
    auto* from = dynamic_cast<CProjectTagVector*>(project);
    // Two project lists copy their entries directly; any other pairing is rebuilt tag by tag
    // through the common interface.
    if (auto* into = dynamic_cast<CProjectTagVector*>(&tags); into && from) {
        into->CopyEntriesFrom(*from);
        return;
    }
    tags.DeleteAll();
    // Tag positions start at 1 and include the count itself. Positions that give no tag are
    // skipped.
    for (int index = 1; index <= project->GetCount(); ++index)
        if (auto tag = project->GetTag(index)) tags.AddTag(tag->name, tag->address, tag->kind, tag->flag);
}

void CEditorTagHost::ShowMessage(const std::string& text) {
    // With a null caption Windows shows its default error title.
    MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// The empty tag database in the program folder, which the build writes.
constexpr const char* kTagDatabaseTemplate = "temp2000.mdb";
// The option of the node list's connection step that imports compatible tags.
constexpr int kCompatibleTagsOption = 1;

}  // namespace

// Gathers the folders and callbacks the dialog needs, runs it and returns the chosen file, with a
// flag that is true when the user picked the locate choice. Cancelling returns nullopt.
std::optional<model::TagDbConnection> CEditorTagHost::RunConnectDialog(const std::string& path, bool rebuild,
                                                                       int option) {
    CPavimoDoc* document = PavGetCurrentDoc();
    CTagDbConnectDlg::Services services;
    if (document) services.projectFolder = document->GetProjectFolder().GetString();
    // The file name is appended without a separator, so the program folder must end in one.
    if (CPavimoApp* app = PavGetApp()) services.templatePath = std::string(app->GetProgramFolder().GetString()) + kTagDatabaseTemplate;
    // A database made for a project whose database is missing takes the
    // project's tags by dictionary; one for compatible tags those of the
    // additional symbol file; one for an older project's tags those of
    // every controller entry.
    services.exportTags = [document](const std::string& file, CTagDbConnectDlg::ExportKind kind) {
        // Reports failure when there is no document, no chunks or no project manager to take tags
        // from.
        if (!document || !document->GetChunks() || !g_pProjectMgr) return false;
        switch (kind) {
        // Only a negative result counts as failure; 0 is still a success.
        case CTagDbConnectDlg::ExportKind::MissingDatabase: return g_pProjectMgr->ExportTagsToDatabase(file) >= 0;
        case CTagDbConnectDlg::ExportKind::CompatibleTags: return g_pProjectMgr->ImportAdditionalFileTags(file) >= 0;
        case CTagDbConnectDlg::ExportKind::OlderProject: return g_pProjectMgr->ExportNodeTagsToDatabase(file) >= 0;
        }
        return false;
    };
    services.askNewName = [] {
        CFileDialog dialog(FALSE, "mdb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Tag database (*.mdb)|*.MDB||");
        // An empty string tells the dialog that the user cancelled.
        return dialog.DoModal() == IDOK ? std::string(dialog.GetPathName().GetString()) : std::string();
    };
    CTagDbConnectDlg dialog(path, rebuild, services);
    dialog.m_bCompatibleTags = option == kCompatibleTagsOption;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return model::TagDbConnection{dialog.m_strFileName, dialog.m_nChoice == CTagDbConnectDlg::kLocate};
}
