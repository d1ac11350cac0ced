#include "shell/project/TagValMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "afxui/afxwin.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagMgr.h"
#include "mec/MECPlcDriver.h"
#include "model/pages/PageData.h"
#include "modelservices/FieldHost.h"
#include "model/fields/FieldRec.h"
#include "model/fields/RefField.h"
#include "model/macros/MacroKeyData.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TrendBufferVector.h"
#include "sPROJECT.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/controllers/PluginFieldDriver.h"
#include "shell/app/PavimoApp.h"
#include "shell/project/ProjectData.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"

namespace {

// Location kinds of the other rows: the reserved areas of the project root
// (with the interlock mailbox between the fourth and the panel input), the
// transfer jobs' sources and destinations.
struct RootArea {
    std::size_t offset;
    int usage;
};
constexpr RootArea kRootAreas[] = {{83, 8}, {116, 9}, {151, 10}, {187, 11}, {221, 13}, {264, 14}};
constexpr std::size_t kMailboxHandleAt = 466;
constexpr std::size_t kMailboxReferenceAt = 8;
constexpr std::size_t kPanelInputAt = 221;
constexpr int kUsageMailbox = 12;
constexpr int kUsageJobSource = 15;
constexpr int kUsageJobDestination = 16;
// Where the global keys' commands stand.
constexpr const char* kAllPages = "All Pages";
// Where the time scheduler's trigger macros stand.
constexpr const char* kTimeScheduler = "Time Scheduler";

std::string PageText(const CPageData& page) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", page.GetPageNumber());
    return text;
}

bool IsAsciiName(const CString& format) {
    const std::string name = format.GetString();
    return name.size() == 5 && std::equal(name.begin(), name.end(), "ascii", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// "group.tag" split at its first "."; no group without a dot.
std::pair<std::string, std::string> SplitTagName(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return {std::string(), name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

MDCTagMgr* DictionaryOf(const model::TagChangeRecord& row) {
    return g_pControllerMgr ? g_pControllerMgr->GetTagDictionaries().FindTagMgr(row.dictionary) : nullptr;
}

// While the rows are collected the binding checks load the project's
// controller plug-ins through the controller manager; every other question
// goes to the document's own field host.
class TagCheckFieldHost : public model::FieldHost {
public:
    TagCheckFieldHost() : previous_(model::CurrentFieldHost()) { model::SetCurrentFieldHost(this); }
    ~TagCheckFieldHost() override { model::SetCurrentFieldHost(&previous_); }
    TagCheckFieldHost(const TagCheckFieldHost&) = delete;
    TagCheckFieldHost& operator=(const TagCheckFieldHost&) = delete;

    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD protocolCode) override {
        return LoadPluginFieldDriver(protocolCode);
    }
    bool GetNodeSetup(WORD protocolCode, WORD nodeCode, uPLCSETUP& setup) override {
        return previous_.GetNodeSetup(protocolCode, nodeCode, setup);
    }
    bool TagsInUse() const override { return previous_.TagsInUse(); }
    std::string TagName(int number) const override { return previous_.TagName(number); }
    bool HasTagDictionary(WORD protocolCode, WORD nodeCode) const override {
        return previous_.HasTagDictionary(protocolCode, nodeCode);
    }
    bool SecondProtocolOn() const override { return previous_.SecondProtocolOn(); }
    bool HasNetworkNodes() const override { return previous_.HasNetworkNodes(); }
    std::string NodeIpAddress(WORD protocolCode, WORD nodeCode) const override {
        return previous_.NodeIpAddress(protocolCode, nodeCode);
    }
    bool DescribesControllerNetwork(WORD protocolCode) const override {
        return previous_.DescribesControllerNetwork(protocolCode);
    }
    std::vector<std::pair<WORD, WORD>> NetworkNodes() const override { return previous_.NetworkNodes(); }
    void AddVariableUse(const std::string& name) override { previous_.AddVariableUse(name); }
    void ReleaseVariableUse(const std::string& name) override { previous_.ReleaseVariableUse(name); }
    void ReplaceVariableUse(const std::string& previous, const std::string& current) override {
        previous_.ReplaceVariableUse(previous, current);
    }

private:
    model::FieldHost& previous_;
};

}  // namespace

CTagValMgr::CTagValMgr(CDocumentChunks* chunks, CWnd* owner) : chunks_(chunks), owner_(owner) {}

CTagValMgr::~CTagValMgr() = default;

void CTagValMgr::BuildFieldList() {
    fields_ = {};
    addresses_.clear();
    macroFields_.clear();
    others_.clear();
    fieldRows_.clear();
    otherRows_.clear();
    if (!chunks_) return;
    const TagCheckFieldHost plugins;
    collectFieldRows();
    collectOtherRows();
}

void CTagValMgr::collectFieldRows() {
    for (CPageVector* list : {static_cast<CPageVector*>(&chunks_->chunks.pages),
                              static_cast<CPageVector*>(&chunks_->chunks.specialPages)})
        for (CPageData* page : *list) {
            if (!page) continue;
            const std::string text = PageText(*page);
            for (CObDataChunk* object : page->GetList(model::PageList::Fields))
                if (auto* field = dynamic_cast<CFieldRec*>(object)) field->CheckAllTagBindings(fields_, text);
            for (CObDataChunk* object : page->GetList(model::PageList::TouchCells))
                if (auto* cell = dynamic_cast<CTouchCellData*>(object)) cell->CollectTagChanges(fields_, text);
        }
    for (auto& entry : fields_.entries)
        if (auto* row = dynamic_cast<model::TagChangeRecord*>(entry.get())) fieldRows_.push_back(row);
    // The trend buffers' references follow the pages' fields.
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers()) {
        std::vector<std::unique_ptr<model::TagChangeRecord>> changes;
        buffers->CallOnAll(changes);
        for (auto& change : changes) {
            fieldRows_.push_back(change.get());
            others_.push_back(std::move(change));
        }
    }
}

void CTagValMgr::addOther(uPLCADR* address, int usage) {
    auto reference = std::make_unique<CPlcAddress>();
    reference->SetRecord(address);
    auto row = reference->CheckTagBinding(usage, 0, 0, {});
    if (!row) return;
    otherRows_.push_back(row.get());
    others_.push_back(std::move(row));
    addresses_.push_back(std::move(reference));
}

void CTagValMgr::takeMacroRows(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                               std::vector<CRefField*>& fields) {
    // A command adds its row and its field together, so the two lists pair.
    const bool paired = changes.size() == fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) macroFields_.emplace_back(fields[i]);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto* row = dynamic_cast<model::TagChangeRecord*>(changes[i].get());
        if (!row) continue;
        if (paired) row->field = fields[i];
        changes[i].release();
        others_.emplace_back(row);
        otherRows_.push_back(row);
    }
}

void CTagValMgr::addMacroRows(CMacroKeyDataVector& list, const std::string& label) {
    std::vector<std::unique_ptr<model::TagBinding>> changes;
    std::vector<CRefField*> fields;
    list.CheckTagBindings(changes, fields, label);
    takeMacroRows(changes, fields);
}

void CTagValMgr::addMacroRows(CMacroKeyData& key, const std::string& label) {
    std::vector<std::unique_ptr<model::TagBinding>> changes;
    std::vector<CRefField*> fields;
    key.CheckTagBindings(changes, fields, label);
    takeMacroRows(changes, fields);
}

void CTagValMgr::collectOtherRows() {
    // The key macros first: every page's, then the global keys ("All
    // Pages"), then those of the other lists.
    CKeyMacroLists& macros = chunks_->KeyMacros();
    std::set<const CMacroKeyData*> visited;
    const auto visitList = [&](CMacroKeyDataVector* list, const std::string& label) {
        if (!list) return;
        for (const CMacroKeyData* key : list->Keys()) visited.insert(key);
        addMacroRows(*list, label);
    };
    for (int number = 1; number <= macros.GetPageCount(); ++number) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        visitList(macros.GetKeyMacros(number), text);
    }
    visitList(&macros.GlobalKeys(), kAllPages);
    visitList(&macros.ExtendedKeys(), kTimeScheduler);
    for (const std::vector<CMacroKeyData*>& table : macros.TableKeys())
        for (CMacroKeyData* key : table)
            if (key && visited.insert(key).second) addMacroRows(*key, {});

    sPROJECT* project = chunks_->GetProject();
    if (project) {
        BYTE* root = reinterpret_cast<BYTE*>(project);
        for (const RootArea& area : kRootAreas) {
            if (area.offset == kPanelInputAt) {
                HGLOBAL mailbox = 0;
                std::memcpy(&mailbox, root + kMailboxHandleAt, sizeof mailbox);
                auto block = win32::resolve(mailbox);
                if (block.size() >= kMailboxReferenceAt + sizeof(uPLCADR))
                    addOther(reinterpret_cast<uPLCADR*>(block.data() + kMailboxReferenceAt), kUsageMailbox);
            }
            addOther(reinterpret_cast<uPLCADR*>(root + area.offset), area.usage);
        }
    }
    for (int position = 1; position <= chunks_->transferJobs.GetJobCount(); ++position) {
        CPlc2PlcJob* job = chunks_->transferJobs.GetJob(position);
        if (!job) continue;
        addOther(reinterpret_cast<uPLCADR*>(job->source.address.data()), kUsageJobSource);
        for (CPlc2PlcDest& destination : job->destinations)
            addOther(reinterpret_cast<uPLCADR*>(destination.address.data()), kUsageJobDestination);
    }
    for (int position = 1; position <= chunks_->alarms.GetBlockCount(); ++position)
        if (CAlarmBlock* block = chunks_->alarms.GetBlock(position))
            addOther(&block->Settings().address, model::kUsageAlarms);
}

std::optional<controllers::TagValidation::Options> CTagValMgr::RunOptionDialog() {
    const int choice = RunTagOptionDialog(*this, owner_);
    if (choice < 0) return std::nullopt;
    return Options{choice == CTagOptionDlg::kUpdateAll};
}

bool CTagValMgr::ApplyMismatches() {
    bool all = true;
    for (const std::vector<model::TagChangeRecord*>* rows : {&fieldRows_, &otherRows_})
        for (model::TagChangeRecord* row : *rows)
            if (row && !UpdateFromDatabase(*row)) all = false;
    changed();
    return all;
}

void CTagValMgr::RunReportSheet() { RunTagValidationSheet(*this, false, owner_); }

void CTagValMgr::ApplyRows(const std::vector<model::TagChangeRecord*>& rows) {
    for (model::TagChangeRecord* row : rows) {
        if (!row) continue;
        if (row->updateDatabase || row->takenOver)
            WriteToDatabase(*row);
        else if (row->updateField)
            UpdateFromDatabase(*row);
    }
    changed();
}

std::string CTagValMgr::DatabasePath() {
    return chunks_ && chunks_->netNodes ? chunks_->netNodes->GetTagDatabasePath() : std::string();
}

bool CTagValMgr::UpdateFromDatabase(model::TagChangeRecord& row) {
    const bool updated = takeTag(row);
    // An address that moved may move the areas the panel model lays out.
    if (sPROJECT* project = chunks_ ? chunks_->GetProject() : nullptr) ApplyModelUpdateAreas(project->targetSetup);
    return updated;
}

bool CTagValMgr::takeTag(model::TagChangeRecord& row) {
    // The row's reference is one of the project's records (or this run's
    // copy of a touch object's), the list only shows it.
    auto* reference = const_cast<uPLCADR*>(tagcompare::RowReference(row));
    MDCTagMgr* dictionary = DictionaryOf(row);
    if (!reference || !dictionary || !g_pControllerMgr) return false;
    const auto [group, tag] = SplitTagName(row.tagName);
    LONG groupId = 0;
    if (!dictionary->GetGroupId(group.c_str(), groupId)) return true;
    const MDCTagItem* item = dictionary->GetTagItem(groupId, tag.c_str());
    if (!item) return false;

    CPlcAddress address(reference);
    MECPlcDriver driver;
    if (g_pControllerMgr->LoadDriverForAddress(&address, driver) == 0) return false;
    bool updated = true;
    if (driver.UseCustomTagValdiation()) {
        driver.UpdateFieldFromTagDb(item->m_strLogicalAddress, item->m_strDataFormat, driver.GetPlcSetupPtr(), reference);
    } else if ((driver.IsASCIIDataFormat(reference) != FALSE) != IsAsciiName(item->m_strDataFormat)) {
        updated = false;
    } else {
        driver.SetTagAndDataFormat(item->m_strLogicalAddress, item->m_strDataFormat, driver.GetPlcSetupPtr(), reference);
    }
    driver.FreeDrivers();
    return updated;
}

bool CTagValMgr::WriteToDatabase(const model::TagChangeRecord& row) {
    MDCTagMgr* dictionary = DictionaryOf(row);
    const auto [group, tag] = SplitTagName(row.tagName);
    if (!dictionary || group.empty() || tag.empty()) return false;
    const CString address = row.addressText.c_str(), format = row.dataFormatText.c_str();
    LONG groupId = 0;
    if (!dictionary->GetGroupId(group.c_str(), groupId)) {
        if (!dictionary->CreateGroup(group.c_str()) || !dictionary->GetGroupId(group.c_str(), groupId)) return false;
    }
    if (dictionary->GetTagItem(groupId, tag.c_str()))
        return dictionary->ModifyTag(groupId, tag.c_str(), address, format, "");
    return dictionary->CreateTag(groupId, tag.c_str(), address, format, "");
}

void CTagValMgr::changed() {
    if (CPavimoDoc* document = PavGetCurrentDoc()) document->SetDataChanged(TRUE);
}
