// The groups of one dictionary with the tags of every group, one list per
// group id, and the creation and change of tags.
#pragma once

#include <map>

#include "mdb_export.h"
#include "mdb/MDCGroupMgr.h"

class MDB_EXPORT MDCTagMgr : public MDCGroupMgr {
    DECLARE_DYNCREATE(MDCTagMgr)
public:
    explicit MDCTagMgr(CString dictionary = CString());
    ~MDCTagMgr() override;

    bool InitDictionary(MDCDbMgr* dbMgr, CString dictionary);
    bool CreateTagVector(LONG groupId);
    // The group's list, loaded on first use; null when it cannot be loaded.
    MDCTagVector* GetTagVector(LONG groupId);
    MDCTagItem* GetTagItem(LONG groupId, CString tag);
    // Looks the tag up in the database; the tags recordset stays on it.
    bool IsTagExists(LONG groupId, CString tag);
    bool CreateTag(LONG groupId, CString tag, CString address, CString dataFormat, CString comment);
    // Changes the address, data format and comment that are given (not empty).
    bool ModifyTag(LONG groupId, CString tag, CString address, CString dataFormat, CString comment);
    int ReInitTagVectors();

protected:
    void RemoveTagVectors();
    void RemoveTagVector(LONG groupId);
    void requeryTags(LONG groupId);

    MDCTagsOfGroupSet* m_pTagsOfGroupSet = nullptr;
    MDCTagsOfDicSet* m_pTagsOfDicSet = nullptr;
    // Keyed by the whole 32-bit group id.
    std::map<LONG, MDCTagVector*> m_TagVectors;

    DECLARE_MESSAGE_MAP()
};
