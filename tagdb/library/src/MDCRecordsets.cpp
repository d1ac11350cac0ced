#include "mdb/MDCDicSet.h"
#include "mdb/MDCTagSets.h"

IMPLEMENT_DYNAMIC(MDCDicSet, CDaoRecordset)
IMPLEMENT_DYNAMIC(MDCGroupsOfDictSet, CDaoRecordset)
IMPLEMENT_DYNAMIC(MDCTagsOfGroupSet, CDaoRecordset)
IMPLEMENT_DYNAMIC(MDCTagsOfDicSet, CDaoRecordset)

namespace {

// The columns of a tag row, as both tag queries give them.
template <class TagSet>
void exchangeTagRow(CDaoFieldExchange* fx, TagSet& set) {
    fx->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(fx, "[GroupId]", set.m_GroupId, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Tag]", set.m_Tag, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Logical_address]", set.m_Logical_address, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Data_Format]", set.m_Data_Format, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Comment]", set.m_Comment, 255, AFX_DAO_ENABLE_FIELD_CACHE);
}

}  // namespace

MDCDicSet::MDCDicSet(CDaoDatabase* database) : CDaoRecordset(database) {
    m_nFields = 5;
    m_nParams = 2;
    m_nDefaultType = dbOpenDynaset;
}

CString MDCDicSet::GetDefaultSQL() { return "[DictionaryTable]"; }

void MDCDicSet::DoFieldExchange(CDaoFieldExchange* fx) {
    fx->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(fx, "[Dictionary]", m_Dictionary, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Driver]", m_Driver, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[DllName]", m_DllName, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Model]", m_Model, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Long(fx, "[ModelNumber]", m_ModelNumber, AFX_DAO_ENABLE_FIELD_CACHE);
    fx->SetFieldType(CDaoFieldExchange::param);
    DFX_Text(fx, "DllParam", m_DllParam);
    DFX_Long(fx, "ModelParam", m_ModelParam);
}

MDCGroupsOfDictSet::MDCGroupsOfDictSet(CDaoDatabase* database) : CDaoRecordset(database) {
    m_nFields = 3;
    m_nParams = 1;
    m_nDefaultType = dbOpenDynaset;
}

CString MDCGroupsOfDictSet::GetDefaultSQL() { return "[GroupsOfDictQuery]"; }

void MDCGroupsOfDictSet::DoFieldExchange(CDaoFieldExchange* fx) {
    fx->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(fx, "[Dictionary]", m_Dictionary, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Long(fx, "[GroupId]", m_GroupId, AFX_DAO_ENABLE_FIELD_CACHE);
    DFX_Text(fx, "[Group]", m_Group, 255, AFX_DAO_ENABLE_FIELD_CACHE);
    fx->SetFieldType(CDaoFieldExchange::param);
    DFX_Text(fx, "[DICT NAME]", m_DictNameParam);
}

MDCTagsOfGroupSet::MDCTagsOfGroupSet(CDaoDatabase* database) : CDaoRecordset(database) {
    m_nFields = 5;
    m_nParams = 1;
    m_nDefaultType = dbOpenDynaset;
}

CString MDCTagsOfGroupSet::GetDefaultSQL() { return "[TagsofGroupQuery]"; }

void MDCTagsOfGroupSet::DoFieldExchange(CDaoFieldExchange* fx) {
    exchangeTagRow(fx, *this);
    fx->SetFieldType(CDaoFieldExchange::param);
    DFX_Long(fx, "[GROUP IDENT]", m_GroupIdentParam);
}

MDCTagsOfDicSet::MDCTagsOfDicSet(CDaoDatabase* database) : CDaoRecordset(database) {
    m_nFields = 5;
    m_nParams = 1;
    m_nDefaultType = dbOpenDynaset;
}

CString MDCTagsOfDicSet::GetDefaultSQL() { return "[TagsOfDictQuery]"; }

void MDCTagsOfDicSet::DoFieldExchange(CDaoFieldExchange* fx) {
    exchangeTagRow(fx, *this);
    fx->SetFieldType(CDaoFieldExchange::param);
    DFX_Text(fx, "DictName", m_DictNameParam);
}
