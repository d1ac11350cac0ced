/*
 * Turns the tags of one group, or of all groups, into rows of text for a file or an in-memory
 * array. ExportTags opens the dictionary, selects the tags and passes them to WriteTagTextFile,
 * which lays out each row by the column list and writes the file in one go. TagRowOf supplies the
 * fields for both outputs, indexed by column code. The group manager is found through the global
 * g_pDicMgr, which may be null.
 */
#include "tagbench/TagExport.h"

#include <algorithm>
#include <memory>
#include <string>

#include "afxui/CWaitCursor.h"
#include "mdb/MDCTagMgr.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBench.h"
#include "win32/file.h"

namespace {

// The count must not exceed the size of the list; entries beyond it are ignored.
bool GroupColumnUsed(const ColumnList& columns, int count) {
    return std::find(columns.begin(), columns.begin() + count, kTagGroup) != columns.begin() + count;
}

// The tags to write: the group's own vector, or the tags of every group in
// group-list order (copies, freed with the holder).
struct ExportSelection {
    // For a single group these pointers are not freed with the selection, so ExportTags keeps the
    // tag manager alive while it uses them. For all groups they point at heap copies, which stay
    // put when the selection is moved.
    std::vector<MDCTagItem*> tags;
    std::vector<std::unique_ptr<MDCTagItem>> copies;
};

ExportSelection SelectTags(MDCTagMgr& tagMgr, CGroupManager& groups, const CString& group, int allGroups) {
    ExportSelection selection;
    if (!allGroups) {
        LONG groupId = 0;
        // An unknown group name gives an empty selection, not an error.
        if (!groups.GetGroupId(group, groupId)) return selection;
        if (MDCTagVector* tags = tagMgr.GetTagVector(groupId)) selection.tags = *tags;
        return selection;
    }
    for (MDCGroupItem* item : groups.GetGroupVector()) {
        MDCTagVector* tags = tagMgr.GetTagVector(item->m_lGroupId);
        if (tags == nullptr) continue;
        for (MDCTagItem* tag : *tags) {
            selection.copies.push_back(std::make_unique<MDCTagItem>(*tag));
            selection.tags.push_back(selection.copies.back().get());
        }
    }
    return selection;
}

}  // namespace

CTagStrings TagRowOf(const MDCTagItem& tag, CGroupManager* groups, bool withGroup) {
    CTagStrings row;
    // The group field stays empty if there is no manager or the caller does not want it.
    if (withGroup && groups != nullptr) row[kTagGroup] = groups->GetGroupName(tag.m_lGroupId);
    row[kTagName] = tag.m_strTag;
    row[kTagAddress] = tag.m_strLogicalAddress;
    row[kTagFormat] = tag.m_strDataFormat;
    row[kTagComment] = tag.m_strComment;
    return row;
}

void FillExportArray(CGroupManager* groups, const std::vector<MDCTagItem*>& tags, TagTextArray& array, int columns,
                     const ColumnList& exportColumns) {
    // A negative count would otherwise turn into a huge size in the cast below.
    columns = std::clamp(columns, 0, kColumnSlots);
    array.assign(tags.size(), std::vector<CString>(static_cast<std::size_t>(columns)));
    for (std::size_t r = 0; r < tags.size(); ++r) {
        const CTagStrings row = TagRowOf(*tags[r], groups, true);
        for (int c = 0; c < columns; ++c) {
            const int code = exportColumns[static_cast<std::size_t>(c)];
            // A skipped column keeps its place in the row as an empty cell; the test also keeps
            // the index into the row within the real fields.
            if (code >= kTagGroup && code < kTagSkip) array[r][static_cast<std::size_t>(c)] = row[code];
        }
    }
}

BOOL WriteTagTextFile(const CString& path, const CString& dictionary, const std::vector<MDCTagItem*>* tags, int,
                      const ColumnList& exportColumns) {
    const int columns = UsedColumnCount(exportColumns);
    const char separator = ExportSeparatorFor(path);
    CGroupManager* groups = g_pDicMgr != nullptr ? g_pDicMgr->FindGroupManager(dictionary) : nullptr;
    const bool withGroup = GroupColumnUsed(exportColumns, columns);
    CString line;
    std::string text;
    // A null list gives no rows, and the file is then still written, empty.
    for (const MDCTagItem* tag : tags != nullptr ? *tags : std::vector<MDCTagItem*>()) {
        const CTagStrings row = TagRowOf(*tag, groups, withGroup);
        line.Empty();
        for (int c = 0; c < columns; ++c) {
            const int code = exportColumns[static_cast<std::size_t>(c)];
            // A skipped column adds no text but still gets its separator: name, skip, comment with
            // a comma gives "Pump,,Main".
            if (code >= kTagGroup && code < kTagSkip) line += QuoteTagField(row[code], separator);
            line += c + 1 < columns ? CString(separator) : CString("\r\n");
        }
        text.append(line.GetString(), static_cast<std::size_t>(line.GetLength()));
    }
    // Made whole, so an export that fails leaves the file that was there.
    if (!win32::replaceFileContents(path.GetString(), text)) {
        tagbench::showMessage(tagbench::formatText(IDS_EXPORT_NOT_CREATED, path), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

int ExportTags(const CString& dictionary, const CString& group, int allGroups, const CString& path, int) {
    CWaitCursor wait;
    CGroupManager* groups = g_pDicMgr != nullptr ? g_pDicMgr->FindGroupManager(dictionary) : nullptr;
    if (groups == nullptr || groups->GetDbMgr() == nullptr) return 0;
    // Declared before the selection, so it is destroyed after it.
    MDCTagMgr tagMgr(dictionary);
    if (!tagMgr.InitDictionary(groups->GetDbMgr(), dictionary)) return 0;
    const ExportSelection selection = SelectTags(tagMgr, *groups, group, allGroups);
    return WriteTagTextFile(path, dictionary, &selection.tags, 0, g_pDicMgr->m_exportColumns) ? 1 : 0;
}
