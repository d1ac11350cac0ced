#include "mdb/MDCDicItem.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCTagItem.h"

MDCDicItem::MDCDicItem(const CString& dictionary, const CString& driver, const CString& dllName, const CString& model,
                       short modelNumber)
    : m_strDictionary(dictionary), m_strDllName(dllName), m_strDriver(driver), m_strModel(model),
      m_nModelNumber(modelNumber) {}

void MDCDicItem::Init(const MDCDicItem* other) {
    if (other != nullptr) *this = *other;
}

MDCGroupItem::MDCGroupItem(const CString& dictionary, const CString& group, LONG groupId, int userValue)
    : m_strDictionary(dictionary), m_strGroup(group), m_lGroupId(groupId), m_nUserValue(userValue) {}

MDCTagItem::MDCTagItem(const CString& tag, const CString& address, const CString& comment, const CString& dataFormat,
                       const CString& group)
    : m_strTag(tag), m_strLogicalAddress(address), m_strComment(comment), m_strGroup(group),
      m_strDataFormat(dataFormat) {}

MDCTagItem::MDCTagItem(const CString& tag, const CString& address, const CString& comment, const CString& dataFormat,
                       LONG groupId)
    : m_strTag(tag), m_strLogicalAddress(address), m_strComment(comment), m_lGroupId(groupId),
      m_strDataFormat(dataFormat) {}

void MDCTagItem::Init(const MDCTagItem* other) {
    if (other != nullptr) *this = *other;
}

BOOL MDCTagItem::HasReference(const CString& address) const { return m_strLogicalAddress.Compare(address) == 0; }
