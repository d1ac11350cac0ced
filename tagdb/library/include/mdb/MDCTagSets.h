// The recordsets of the groups and tags of a dictionary.
#pragma once

#include "mdb_export.h"
#include "afxdao/afxdao.h"

// The groups of one dictionary.
class MDCGroupsOfDictSet : public CDaoRecordset {
    DECLARE_DYNAMIC(MDCGroupsOfDictSet)
public:
    explicit MDCGroupsOfDictSet(CDaoDatabase* database = nullptr);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* fx) override;

    CString m_Dictionary;
    LONG m_GroupId = 0;
    CString m_Group;
    CString m_DictNameParam;  // [DICT NAME]
};

// The tags of one group.
class MDB_EXPORT MDCTagsOfGroupSet : public CDaoRecordset {
    DECLARE_DYNAMIC(MDCTagsOfGroupSet)
public:
    explicit MDCTagsOfGroupSet(CDaoDatabase* database = nullptr);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* fx) override;

    LONG m_GroupId = 0;
    CString m_Tag;
    CString m_Logical_address;
    CString m_Data_Format;
    CString m_Comment;
    LONG m_GroupIdentParam = 0;  // [GROUP IDENT]
};

// The tags of all groups of one dictionary.
class MDCTagsOfDicSet : public CDaoRecordset {
    DECLARE_DYNAMIC(MDCTagsOfDicSet)
public:
    explicit MDCTagsOfDicSet(CDaoDatabase* database = nullptr);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* fx) override;

    LONG m_GroupId = 0;
    CString m_Tag;
    CString m_Logical_address;
    CString m_Data_Format;
    CString m_Comment;
    CString m_DictNameParam;  // DictName
};
