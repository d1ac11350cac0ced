// The tag import run: the readers that turn a delimited text file or a
// driver's own tag file into tag records of the new dictionary, and the
// writing of those records into the database in one transaction.
#pragma once

#include <vector>

#include "tagbench_export.h"
#include "afxdao/afxdao.h"
#include "afx/CString.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCTagItem.h"
#include "tagbench/TagFile.h"

class CGroupManager;
class CPlcMgr;
struct TagConversionReport;

// The tag table of the database, to which the run appends its rows.
class CTagTable : public CDaoRecordset {
public:
    explicit CTagTable(CDaoDatabase* database = nullptr);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* fx) override;

    LONG m_GroupId = 0;
    CString m_Tag;
    CString m_Logical_address;
    CString m_Data_Format;
    CString m_Comment;
};

// Records of the file's lines from the start row on, field n going to the
// text of slot n of the import column list. `separator` 0 follows the
// extension. Returns 1.
TAGBENCH_EXPORT int ReadTextFile(const CString& dictionary, std::vector<MDCTagItem*>& records, const CString& path,
                                 int groupColumn, int startRow, char separator, const ColumnList& importColumns,
                                 TagConversionReport* report = nullptr);

// Lets the dictionary's driver parse its own tag file; 0 without a driver.
TAGBENCH_EXPORT int ImportCustomTagFile(const CString& dictionary, std::vector<MDCTagItem*>& records, CPlcMgr& plcMgr,
                                        const CString& path, int fileType, TagConversionReport* report = nullptr);

MDCGroupItem* FindGroupItem(const CString& dictionary, const CString& group);
// One look-up of the group id and the name, the name bound as a value.
bool TagExistsInGroup(CDaoDatabase& database, const MDCTagItem& tag, LONG groupId);

// How writing the records ended.
struct ImportWriteResult {
    int imported = 0;
    bool groupFailed = false;  // a group could not be made: nothing was kept
};
// Groups and tag rows of the records in one transaction; a tag whose name
// its group has is reported and left out. Shows the count when done.
TAGBENCH_EXPORT ImportWriteResult WriteImportedTags(CGroupManager& groups, const std::vector<MDCTagItem*>& records,
                                                    bool groupColumn);

TAGBENCH_EXPORT void FreeTagRecords(std::vector<MDCTagItem*>& records);
