// What a dictionary's controller driver offers the tag import: its own tag
// files, the generic import, and column formats of its own ("IMPROW="
// format texts) that become the import column list.
#pragma once

#include <string_view>

#include "tagbench_export.h"
#include "afx/CString.h"
#include "afx/TypedLists.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagFile.h"

class TAGBENCH_EXPORT CImportFormatMgr {
public:
    CImportFormatMgr() = default;
    virtual ~CImportFormatMgr() = default;

    void Reset();
    // Loads the driver by its plain file name and asks it what it offers;
    // a driver that does not load offers the generic import alone.
    void LoadDriverFormats(const CString& driverFile);
    // The format names in order; 0 when the driver gave no formats.
    int GetFormatNames(CStringList& names) const;
    // Format `index` into the import column list and the start row.
    void ApplyFormat(int index, ColumnList& importColumns);

    CPlcMgr& GetPlcMgr() { return m_plcMgr; }

    CString m_strFormats;
    int m_bCustomFileImport = 0;
    int m_bColumnFormats = 0;
    int m_bGenericImport = 1;
    int m_bOldTagSupport = 0;
    int m_nStartRow = 1;
    CString m_strCustomFilters;
    CString m_strDriverFile;

private:
    CPlcMgr m_plcMgr;
};
