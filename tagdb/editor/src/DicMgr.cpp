#include "tagbench/DicMgr.h"

#include <algorithm>
#include <memory>

#include "afxdao/CDaoWorkspace.h"
#include "afxui/CFileDialog.h"
#include "afxui/CWaitCursor.h"
#include "afxui/CWinApp.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"
#include "mec/CPathStrPart.h"
#include "tagbench/resource.h"
#include "tagbench/Dialogs.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagAddressConversion.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchDoc.h"

using tagbench::loadText;

BEGIN_MESSAGE_MAP(CDicMgr, CCmdTarget)
    ON_COMMAND(ID_NEW_DICTIONARY, OnNewDictionary)
    ON_UPDATE_COMMAND_UI(ID_NEW_DICTIONARY, OnUpdateDatabaseCommand)
    ON_COMMAND(ID_SAVE_DATABASE_AS, OnSaveDatabaseAs)
    ON_UPDATE_COMMAND_UI(ID_SAVE_DATABASE_AS, OnUpdateDatabaseCommand)
END_MESSAGE_MAP()

namespace {

CDicTreeCtrl* tree() {
    CMainFrame* frame = TagBenchMainFrame();
    return frame != nullptr ? frame->GetWorkspace().GetTree() : nullptr;
}

CString openDatabasePath() { return g_pDbMgr != nullptr ? g_pDbMgr->GetDatabasePath() : CString(); }

// The source of a copy: the open database when the record names it, else
// the other database opened on its own manager.
struct CopySource {
    MDCDbMgr* database = nullptr;
    std::unique_ptr<MDCDbMgr> other;
    bool isOpenDatabase = false;
};

bool openSource(const DragTexts& record, CopySource& source) {
    if (record.databasePath == openDatabasePath()) {
        source.database = g_pDbMgr;
        source.isOpenDatabase = true;
        return true;
    }
    source.other = std::make_unique<MDCDbMgr>();
    if (!source.other->Init(record.databasePath)) return false;
    source.database = source.other.get();
    return true;
}

}  // namespace

CDicMgr::CDicMgr() {
    m_exportColumns.fill(-1);
    m_importColumns.fill(-1);
}

CDicMgr::~CDicMgr() { CloseDictionaries(); }

void CDicMgr::OnUpdateDatabaseCommand(CCmdUI* ui) { ui->Enable(!openDatabasePath().IsEmpty()); }

void CDicMgr::addToRecent(const CString& path) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path.GetString());
}

void CDicMgr::OnNewDatabase() {
    if (CNewDbDlg::TemplatePath().IsEmpty()) return;
    CNewDbDlg dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;
    if (g_pDbMgr == nullptr || !g_pDbMgr->Init(dialog.m_strPath)) return;
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->ResetTree();
    CloseDictionaries();
    addToRecent(dialog.m_strPath);
}

void CDicMgr::OnOpenDatabase() {
    CanCloseDatabase(TRUE);
    CFileDialog dialog(TRUE, ".mdb", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       loadText(IDS_DATABASE_FILTER).GetString(), AfxGetMainWnd());
    dialog.m_strTitle = loadText(IDS_OPEN_DATABASE);
    if (dialog.DoModal() != IDOK) return;
    OpenTagDatabase(dialog.GetPathName());
}

BOOL CDicMgr::OpenTagDatabase(const CString& path) {
    CWaitCursor wait;
    if (g_pDbMgr == nullptr || !g_pDbMgr->Init(path)) return FALSE;
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->ResetTree();
    CloseDictionaries();
    addToRecent(path);
    // A copy: opening a dictionary may not change the database's list.
    std::vector<std::pair<CString, CString>> records;
    for (const MDCDicItem* item : g_pDbMgr->GetDictionaryVector())
        records.emplace_back(item->m_strDictionary, item->m_strDllName);
    for (const auto& [dictionary, driverFile] : records) openDictionary(dictionary, driverFile);
    return TRUE;
}

CGroupManager* CDicMgr::openDictionary(const CString& dictionary, const CString& driverFile) {
    auto* manager = new CGroupManager;
    if (!manager->InitWithDriver(dictionary, driverFile)) {
        delete manager;
        return nullptr;
    }
    m_dictionaries.push_back(manager);
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->AddDictionary(manager);
    return manager;
}

void CDicMgr::OnSaveDatabaseAs() {
    CFileDialog dialog(FALSE, ".mdb", nullptr, OFN_HIDEREADONLY, loadText(IDS_DATABASE_FILTER).GetString(),
                       AfxGetMainWnd());
    dialog.m_strTitle = loadText(IDS_SAVE_DATABASE_AS);
    if (dialog.DoModal() != IDOK) return;
    SaveDatabaseAs(dialog.GetPathName());
}

BOOL CDicMgr::SaveDatabaseAs(const CString& target) {
    if (g_pDbMgr == nullptr) return FALSE;
    const CString source = g_pDbMgr->GetDatabasePath();
    g_pDbMgr->CloseDatabase();
    bool done = false;
    try {
        CDaoWorkspace::CompactDatabase(source.GetString(), target.GetString(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        done = tagbench::fileExists(target);
    } catch (CDaoException* e) {
        e->Delete();
    }
    const CString opened = done ? target : source;
    g_pDbMgr->OpenDatabase(opened);
    for (CGroupManager* manager : m_dictionaries) manager->ReOpenRecordset();
    if (CProjTemplate* groups = TagBenchGroupTemplate()) {
        for (CDocument* doc : groups->GetDocuments()) {
            doc->UpdateAllViews(nullptr, 0, this);
            if (done)
                if (auto* group = dynamic_cast<CTagBenchDoc*>(doc)) group->RefreshTitle();
        }
    }
    if (!done) {
        tagbench::showMessage(loadText(IDS_SAVE_AS_FAILED));
        return FALSE;
    }
    addToRecent(target);
    CString saved = target;
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->SetRootName(CPathStrPart(&saved).GetName());
    return TRUE;
}

void CDicMgr::OnNewDictionary() {
    if (g_pDbMgr == nullptr) return;
    auto* record = new MDCDicItem;
    CNewDictionaryDlg dialog(record, m_strLastDriverFile, m_nLastModel, g_pDbMgr->GetDefaultDictionaryName(),
                             AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) {
        delete record;
        return;
    }
    // From here the database manager owns the record.
    if (record->m_strDllName.IsEmpty()) return;
    m_strLastDriverFile = record->m_strDllName;
    m_nLastModel = record->m_nModelNumber;
    auto* manager = new CGroupManager;
    if (!manager->InitWithDriver(record->m_strDictionary, record->m_strDllName)) {
        delete manager;
        return;
    }
    m_dictionaries.push_back(manager);
    manager->CreateGroup(CString());
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->AddDictionary(manager);
    manager->OpenGroup(nullptr);
}

CGroupManager* CDicMgr::FindGroupManager(const CString& dictionary) const {
    for (CGroupManager* manager : m_dictionaries)
        if (manager->GetDictionary().Compare(dictionary) == 0) return manager;
    return nullptr;
}

CGroupManager* CDicMgr::AddDictionary(MDCDicItem* item) {
    if (item == nullptr) return nullptr;
    return openDictionary(item->m_strDictionary, item->m_strDllName);
}

void CDicMgr::CloseDictionary(CGroupManager* manager) {
    const auto found = std::find(m_dictionaries.begin(), m_dictionaries.end(), manager);
    if (found == m_dictionaries.end()) return;
    manager->CloseAllGroups();
    if (CDicTreeCtrl* dictionaries = tree()) {
        if (HTREEITEM item = dictionaries->FindDictionaryItem(manager->GetDictionary())) dictionaries->DeleteItem(item);
    }
    m_dictionaries.erase(found);
    delete manager;
}

BOOL CDicMgr::RemoveDictionary(CGroupManager* manager) {
    if (manager == nullptr || g_pDbMgr == nullptr || !g_pDbMgr->DeleteDictionary(manager->GetDictionary(), 1))
        return FALSE;
    manager->CloseAllGroups();
    m_dictionaries.erase(std::remove(m_dictionaries.begin(), m_dictionaries.end(), manager), m_dictionaries.end());
    delete manager;
    return TRUE;
}

void CDicMgr::CloseDictionaries() {
    for (CGroupManager* manager : m_dictionaries) delete manager;
    m_dictionaries.clear();
}

void CDicMgr::MakeUniqueDictionaryName(CString& name) {
    if (g_pDbMgr == nullptr) return;
    const CString base = name;
    for (int n = 1; g_pDbMgr->IsDictionaryExists(name); ++n) name.Format("%s (%d)", base.GetString(), n);
}

void CDicMgr::CopyDictionary(const DragTexts& record) {
    if (g_pDbMgr == nullptr) return;
    CopySource source;
    if (!openSource(record, source)) return;
    const MDCDicItem* sourceRecord = source.database->GetMDCDicItem(record.dictionary);
    CString name = source.isOpenDatabase ? "Copy of " + record.dictionary : record.dictionary;
    MDCTagMgr sourceTags{CString()};
    sourceTags.InitDictionary(source.database, record.dictionary);
    if (g_pDbMgr->IsDictionaryExists(name)) MakeUniqueDictionaryName(name);
    if (sourceRecord == nullptr) return;
    auto* copy = new MDCDicItem(*sourceRecord);
    copy->m_strDictionary = name;
    if (!g_pDbMgr->OnAddDictionarySet(copy)) {
        delete copy;
        return;
    }
    const CString driverFile = copy->m_strDllName;
    {
        MDCTagMgr targetTags{CString()};
        targetTags.InitDictionary(g_pDbMgr, name);
        const MDCGroupVector groups = sourceTags.GetGroupVector();
        for (const MDCGroupItem* group : groups) {
            const MDCGroupItem* made = targetTags.CreateGroup(group->m_strGroup);
            if (made == nullptr) continue;
            const MDCTagVector* tags = sourceTags.GetTagVector(group->m_lGroupId);
            if (tags == nullptr) continue;
            for (const MDCTagItem* tag : *tags)
                targetTags.CreateTag(made->m_lGroupId, tag->m_strTag, tag->m_strLogicalAddress, tag->m_strDataFormat,
                                     tag->m_strComment);
        }
    }
    openDictionary(name, driverFile);
}

void CDicMgr::CopyGroup(const DragTexts& record, const CString& targetDictionary) {
    if (g_pDbMgr == nullptr) return;
    CopySource source;
    if (!openSource(record, source)) return;
    MDCTagMgr sourceTags{CString()};
    sourceTags.InitDictionary(source.database, record.dictionary);
    if (source.database->GetMDCDicItem(record.dictionary) == nullptr) return;
    CString name = record.group;
    if (source.isOpenDatabase && targetDictionary.Compare(record.dictionary) == 0) name = "Copy of " + record.group;
    {
        MDCTagMgr naming{CString()};
        naming.InitDictionary(g_pDbMgr, targetDictionary);
        naming.GetNewGroupName(name);
    }
    CGroupManager* target = FindGroupManager(targetDictionary);
    if (target == nullptr) return;
    LONG sourceGroup = -1;
    if (!sourceTags.GetGroupId(record.group, sourceGroup)) return;

    bool convert = false;
    const CString sourceController = sourceTags.GetController(), targetController = target->GetController();
    if (sourceController.Compare(targetController) != 0) {
        convert = true;
        if (tagbench::showMessage(tagbench::formatText(IDS_OTHER_CONTROLLER, record.group.GetString(),
                                                       sourceController.GetString(), targetController.GetString()),
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if (sourceTags.GetModelName().Compare(target->GetModelName()) != 0) {
        convert = true;
        if (tagbench::showMessage(tagbench::formatText(IDS_OTHER_MODEL, record.group.GetString(),
                                                       sourceTags.GetModelName().GetString(),
                                                       target->GetModelName().GetString()),
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    MDCGroupItem* made = target->CreateGroup(name);
    if (made == nullptr) return;
    if (CDicTreeCtrl* dictionaries = tree()) dictionaries->AddGroup(target, made);
    const MDCTagVector* tags = sourceTags.GetTagVector(sourceGroup);
    if (tags == nullptr) return;
    MDCTagMgr targetTags{CString()};
    targetTags.InitDictionary(g_pDbMgr, targetDictionary);
    const int model = target->GetModelId();
    for (const MDCTagItem* tag : *tags) {
        TagAddressText text{tag->m_strLogicalAddress, tag->m_strDataFormat};
        if (convert) text = ConvertTagAddress(target->GetPlcMgr(), model, tag->m_strLogicalAddress, tag->m_strDataFormat);
        targetTags.CreateTag(made->m_lGroupId, tag->m_strTag, text.address, text.dataFormat, tag->m_strComment);
    }
}
