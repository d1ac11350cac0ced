// One tag in memory.
#pragma once

#include "mdb_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class MDB_EXPORT MDCTagItem {
public:
    MDCTagItem() = default;
    MDCTagItem(const CString& tag, const CString& address, const CString& comment, const CString& dataFormat,
               const CString& group);
    // The last argument picks the overload: a CString gives the group's name, a LONG its id.
    MDCTagItem(const CString& tag, const CString& address, const CString& comment, const CString& dataFormat,
               LONG groupId);
    MDCTagItem(const MDCTagItem& other) = default;
    MDCTagItem& operator=(const MDCTagItem& other) = default;
    virtual ~MDCTagItem() = default;

    void Init(const MDCTagItem* other);
    // TRUE when the tag's address is that text (case-sensitive).
    BOOL HasReference(const CString& address) const;

    CString m_strTag;
    CString m_strLogicalAddress;
    CString m_strComment;
    // A default-constructed item keeps -1 and an empty group name, so it needs one of the two set
    // before MDCGroupMgr::ImportTags can place it.
    LONG m_lGroupId = -1;
    CString m_strGroup;
    CString m_strDataFormat;
};
