// One group of a dictionary in memory.
#pragma once

#include "mdb_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class MDB_EXPORT MDCGroupItem {
public:
    // The id and first user value have no initialiser in the class, so this constructor has to set
    // them; there is no default constructor to skip it.
    MDCGroupItem(const CString& dictionary, const CString& group, LONG groupId, int userValue);
    MDCGroupItem(const MDCGroupItem& other) = default;
    MDCGroupItem& operator=(const MDCGroupItem& other) = default;
    virtual ~MDCGroupItem() = default;

    CString m_strDictionary;
    CString m_strGroup;
    LONG m_lGroupId;
    int m_nUserValue;
    int m_nUserValue2 = 0;
};
