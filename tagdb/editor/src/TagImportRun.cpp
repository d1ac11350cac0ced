/*
 * Brings tags from a text file, or from a file that a controller driver parses itself, into a
 * dictionary of the tag database. Both readers turn a line or driver record into a row of texts
 * and pass it to g_pDicMgr->MakeTagItem, which yields nothing for a row without a name or with a
 * refused address. The items that remain collect in a vector of raw pointers. WriteImportedTags
 * then stores that vector inside one transaction, creating missing groups on the way. It copies
 * the texts and takes no ownership, so the vector still has to go through FreeTagRecords
 * afterwards.
 */
#include "tagbench/TagImportRun.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "afx/CFile.h"
#include "afxdao/DatabaseText.h"
#include "afxui/CWaitCursor.h"
#include "mdb/MDCDbMgr.h"
#include "mec/MECPlcDriver.h"
#include "tagbench/resource.h"
#include "sP32TAG.h"
#include "tagbench/DicMgr.h"
#include "tagbench/DicTree.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBench.h"

using tagbench::loadText;

namespace {

// The older record of a driver without the size export: five texts of 40
// bytes and 32 bytes of its own.
constexpr std::size_t kShortTagRecordSize = 232;
constexpr std::size_t kShortTagText = 40;

// A text that fills its field has no closing zero, so the search for the end stops at size and
// never reads into the next field.
CString TextAt(const BYTE* record, std::size_t offset, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(record + offset);
    return CString(std::string_view(text, strnlen(text, size)));
}

// The layout the stride holds room for: the full record, the older one,
// or none (a stride too small for either reads nothing).
bool HoldsFullRecord(std::size_t stride) { return stride >= sizeof(sP32TAG); }
bool HoldsSomeRecord(std::size_t stride) { return stride >= kShortTagRecordSize; }

// A stride from 232 up to just below sizeof(sP32TAG) is read with the older layout. Callers check
// HoldsSomeRecord first, since a smaller stride would be read past its end.
CTagStrings RowOfDriverRecord(const BYTE* record, std::size_t stride) {
    CTagStrings row;
    if (!HoldsFullRecord(stride)) {
        // The field codes double as positions in the older record: code 2 starts at byte 80.
        // Reordering the codes would mix up the columns.
        for (int field = kTagGroup; field <= kTagComment; ++field)
            row[field] = TextAt(record, kShortTagText * static_cast<std::size_t>(field), kShortTagText);
    } else {
        row[kTagGroup] = TextAt(record, offsetof(sP32TAG, group), sizeof(sP32TAG::group));
        row[kTagName] = TextAt(record, offsetof(sP32TAG, name), sizeof(sP32TAG::name));
        row[kTagAddress] = TextAt(record, offsetof(sP32TAG, address), sizeof(sP32TAG::address));
        row[kTagFormat] = TextAt(record, offsetof(sP32TAG, formatName), sizeof(sP32TAG::formatName));
        row[kTagComment] = TextAt(record, offsetof(sP32TAG, text), sizeof(sP32TAG::text));
    }
    // Group names hold no '.', which joins a group and a tag name.
    row[kTagGroup].Replace('.', '_');
    return row;
}

// The dictionary the rows of one file go into, found once for the file.
struct ImportTarget {
    explicit ImportTarget(const CString& dictionary)
        : manager(g_pDicMgr != nullptr ? g_pDicMgr->FindGroupManager(dictionary) : nullptr),
          model(manager != nullptr ? manager->GetModelId() : -1) {}
    // Must stay declared before model: members are initialised in declaration order, and model is
    // read through this pointer.
    CGroupManager* manager;
    // Stays -1 when the dictionary was not found; AppendRecord then returns before using it.
    int model;
};

// Adds at most one item. The item comes from new and belongs to whoever holds the vector; a
// refused address is noted in the report, if there is one, instead.
void AppendRecord(const ImportTarget& target, const CTagStrings& row, std::vector<MDCTagItem*>& records,
                  TagConversionReport* report) {
    if (target.manager == nullptr) return;
    if (MDCTagItem* item = g_pDicMgr->MakeTagItem(*target.manager, target.model, row, report)) records.push_back(item);
}

CDicTreeCtrl* Tree() { return g_pWkspMgr != nullptr ? g_pWkspMgr->GetTree() : nullptr; }

// The group's id, created (and shown in the tree) when the dictionary has
// none of that name.
bool EnsureGroup(CGroupManager& groups, const CString& name, LONG& groupId) {
    // On success groupId is filled by GetGroupId, also for a new group, which is why the lookup is
    // repeated after CreateGroup.
    if (groups.GetGroupId(name, groupId)) return true;
    MDCGroupItem* made = groups.CreateGroup(name);
    if (made == nullptr) return false;
    // The tree is absent when there is no workspace manager; the group is then created all the
    // same.
    if (CDicTreeCtrl* tree = Tree()) tree->AddGroup(&groups, made);
    return groups.GetGroupId(name, groupId);
}

}  // namespace

CTagTable::CTagTable(CDaoDatabase* database) : CDaoRecordset(database) {
    // Has to equal the number of DFX calls in DoFieldExchange; a column added there needs this
    // count raised too.
    m_nFields = 5;
    // A dynaset can be appended to, which WriteImportedTags relies on for AddNew and Update.
    m_nDefaultType = dbOpenDynaset;
}

CString CTagTable::GetDefaultSQL() { return "[TagTable]"; }

void CTagTable::DoFieldExchange(CDaoFieldExchange* fx) {
    // The field type applies to the DFX calls that follow it, so it comes first.
    fx->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(fx, "[GroupId]", m_GroupId);
    DFX_Text(fx, "[Tag]", m_Tag, 255);
    DFX_Text(fx, "[Logical_address]", m_Logical_address, 255);
    DFX_Text(fx, "[Data_Format]", m_Data_Format, 255);
    DFX_Text(fx, "[Comment]", m_Comment, 255);
}

// Entry n of importColumns names the field that file column n fills. With name, skip, address, the
// second column of the file is dropped and the third becomes the address.
int ReadTextFile(const CString& dictionary, std::vector<MDCTagItem*>& records, const CString& path, int groupColumn,
                 int startRow, char separator, const ColumnList& importColumns, TagConversionReport* report) {
    const int columns = UsedColumnCount(importColumns);
    CCsvFile file;
    // A separator of 0 leaves the choice to the path.
    file.SetSeparator(separator != 0 ? separator : ImportSeparatorFor(path));
    file.SetCommentChar('#');
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return 1;
    // startRow counts from 1: a value of 3 skips two lines, 1 skips none.
    file.SkipLines(startRow - 1);
    const CString defaultGroup = loadText(IDS_NEW_GROUP_NAME);
    CStringArray fields;
    const ImportTarget target(dictionary);
    while (file.ReadRecord(fields) != 0) {
        CTagStrings row;
        // A line with too few columns leaves its last fields empty, and columns beyond the mapping
        // are ignored.
        const int count = std::min(static_cast<int>(fields.GetSize()), columns);
        for (int n = 0; n < count; ++n) {
            const int code = importColumns[static_cast<std::size_t>(n)];
            if (code >= kTagGroup && code < kTagSkip) row[code] = fields[n];
        }
        // Without a group column the default group replaces whatever the row holds. With one, an
        // empty group stays empty here and is filled in by WriteImportedTags.
        if (!groupColumn) row[kTagGroup] = defaultGroup;
        AppendRecord(target, row, records, report);
    }
    file.Close();
    return 1;
}

// Returns 0 when there is no valid driver to parse the file. A parse that yields no records still
// returns 1, so the caller has to look at the vector to see what arrived.
int ImportCustomTagFile(const CString& dictionary, std::vector<MDCTagItem*>& records, CPlcMgr& plcMgr,
                        const CString& path, int fileType, TagConversionReport* report) {
    MECPlcDriver* driver = plcMgr.GetDriver();
    if (!plcMgr.HasValidDriver() || driver == nullptr) return 0;
    CWaitCursor wait;
    CFile file(path, CFile::modeRead | CFile::typeBinary);
    std::vector<char> bytes(file.GetLength());
    // An empty file skips the read but still goes to the driver, with a length of 0.
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();

    uPLCSETUP setup{};
    plcMgr.GetPlcSetup(&setup);
    // The plug-ins grow the block with realloc and hand back what they hold.
    const WORD answeredSize = driver->GetSizeofP32Tag();
    // An answer of 0 stands for the older record, so the stride becomes 232.
    const std::size_t stride = answeredSize != 0 ? answeredSize : kShortTagRecordSize;
    // The block comes from calloc because realloc and free must be able to take it over. It has
    // room for at least one older record even when the stride is smaller.
    void* block = std::calloc(1, std::max(stride, kShortTagRecordSize));
    // Carries the file type into the driver and the number of records back out.
    LONG count = fileType;
    // The block is passed by address since a realloc may move it; the old pointer value must not
    // be kept across this call.
    const BOOL called = driver->ExpParseCustomTagFile(bytes.data(), &setup, &block, static_cast<LONG>(bytes.size()),
                                                      &count);
    // A stride below 232 fits neither layout, so its records are left unread.
    if (called && block != nullptr && count > 0 && HoldsSomeRecord(stride)) {
        const BYTE* records8 = static_cast<const BYTE*>(block);
        const ImportTarget target(dictionary);
        for (LONG i = 0; i < count; ++i)
            AppendRecord(target, RowOfDriverRecord(records8 + stride * static_cast<std::size_t>(i), stride), records,
                         report);
    }
    // Frees the pointer as the driver left it, whether or not any records were read; free accepts
    // null.
    std::free(block);
    return 1;
}

// Compare is case-sensitive, so "pumps" does not find a group "Pumps". Null means either an
// unknown dictionary or an unknown group.
MDCGroupItem* FindGroupItem(const CString& dictionary, const CString& group) {
    CGroupManager* groups = g_pDicMgr != nullptr ? g_pDicMgr->FindGroupManager(dictionary) : nullptr;
    if (groups == nullptr) return nullptr;
    for (MDCGroupItem* item : groups->GetGroupVector())
        if (item->m_strGroup.Compare(group) == 0) return item;
    return nullptr;
}

// A closed database or a statement that cannot be prepared counts as "not found".
bool TagExistsInGroup(CDaoDatabase& database, const MDCTagItem& tag, LONG groupId) {
    if (database.handle() == nullptr) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.handle(), "SELECT 1 FROM TagTable WHERE GroupId = ?1 AND Tag = ?2 LIMIT 1", -1,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_int64(statement, 1, groupId);
    // The name is compared in the same converted form that toDatabaseText produces, with bound
    // parameters, so quotes in a tag name need no escaping.
    const std::string stored = afxdao::toDatabaseText(tag.m_strTag.str());
    sqlite3_bind_text(statement, 2, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Returns with nothing written and no message when the dictionary has no open database. Otherwise
// the transaction begun here ends in exactly one rollback or commit below.
ImportWriteResult WriteImportedTags(CGroupManager& groups, const std::vector<MDCTagItem*>& records, bool groupColumn) {
    ImportWriteResult result;
    MDCDbMgr* database = groups.GetDbMgr();
    if (database == nullptr || database->GetDatabase() == nullptr) return result;
    CTagTable table(database->GetDatabase());
    database->BeginTrans();
    try {
        table.Open();
        const CString defaultGroup = loadText(IDS_NEW_GROUP_NAME);
        for (const MDCTagItem* record : records) {
            CString group = record->m_strGroup;
            // Needed for files with a group column, where ReadTextFile leaves an empty group as it
            // is.
            if (groupColumn && group.IsEmpty()) group = defaultGroup;
            LONG groupId = 0;
            // The fallback group is tried only after the row's own group can be neither found nor
            // created; the import stops when both fail.
            if (!EnsureGroup(groups, group, groupId) && !EnsureGroup(groups, loadText(IDS_NEW_GROUP_FALLBACK), groupId)) {
                tagbench::showMessage(loadText(IDS_GROUP_NOT_CREATED), MB_OK | MB_ICONSTOP);
                result.groupFailed = true;
                // Leaves the loop, not the function, so that the rollback below still runs.
                break;
            }
            // Checked row by row on the database the recordset writes to. A duplicate is reported
            // and skipped, and the import goes on.
            if (TagExistsInGroup(*database->GetDatabase(), *record, groupId)) {
                tagbench::showMessage(tagbench::formatText(IDS_IMPORT_TAG_EXISTS, record->m_strTag, group));
                continue;
            }
            table.AddNew();
            table.m_GroupId = groupId;
            table.m_Tag = record->m_strTag;
            table.m_Logical_address = record->m_strLogicalAddress;
            table.m_Data_Format = record->m_strDataFormat;
            table.m_Comment = record->m_strComment;
            table.Update();
            ++result.imported;
        }
    } catch (CDaoException* e) {
        // The rows appended before the error stay.
        e->Delete();
    }
    // A missing group undoes the whole import, so the count goes back to 0 to match. Skipped
    // duplicates and a database error still end in a commit.
    if (result.groupFailed) {
        database->Rollback();
        result.imported = 0;
    } else {
        database->CommitTrans();
    }
    // Open may have thrown, in which case there is nothing to close.
    if (table.IsOpen()) table.Close();
    if (!result.groupFailed) {
        CString text;
        text.Format(loadText(IDS_TAGS_IMPORTED).GetString(), result.imported, groups.GetDictionary().GetString());
        tagbench::showMessage(text, MB_OK | MB_ICONINFORMATION);
    }
    return result;
}

// Clearing the vector after the deletes leaves no dangling pointers, so it can be filled again or
// freed twice.
void FreeTagRecords(std::vector<MDCTagItem*>& records) {
    for (MDCTagItem* record : records) delete record;
    records.clear();
}
