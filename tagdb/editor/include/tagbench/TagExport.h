// The tag export: the tags of one group, or of every group of a dictionary,
// written as rows of the export column list into a delimited text file.
#pragma once

#include <vector>

#include "tagbench_export.h"
#include "afx/CString.h"
#include "mdb/MDCTagItem.h"
#include "tagbench/TagFile.h"

class CGroupManager;

// Rows by export columns, the texts of each tag in list order.
using TagTextArray = std::vector<std::vector<CString>>;

// The five texts of a tag; the group name only when `withGroup`.
CTagStrings TagRowOf(const MDCTagItem& tag, CGroupManager* groups, bool withGroup);
void FillExportArray(CGroupManager* groups, const std::vector<MDCTagItem*>& tags, TagTextArray& array,
                     int columns, const ColumnList& exportColumns);

// One line per tag, no header: the texts of the export columns joined by
// the separator the extension asks for, CR LF after the last. FALSE (after
// a message) when the file cannot be created.
TAGBENCH_EXPORT BOOL WriteTagTextFile(const CString& path, const CString& dictionary,
                                      const std::vector<MDCTagItem*>* tags, int columns,
                                      const ColumnList& exportColumns);

// The tags of the group (or of all groups, in group-list order) into the
// file; 1 after a text file, 0 when nothing could be written.
TAGBENCH_EXPORT int ExportTags(const CString& dictionary, const CString& group, int allGroups, const CString& path,
                               int sheetPerGroup);
