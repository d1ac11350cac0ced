// A project information field: its name, the value the user typed, what
// kind of value it shows, and whether the project information table lists it.
#pragma once
#include <memory>
#include <vector>
#include "reportdialogs_export.h"
#include "afx/CArchive.h"
#include "afx/CObject.h"
#include "afx/CString.h"

class REPORTDIALOGS_EXPORT CFieldDesc : public CObject {
    DECLARE_SERIAL(CFieldDesc)
public:
    CFieldDesc() = default;
    CFieldDesc(const CString& name, bool included) : m_strName(name), m_bIncluded(included) {}
    CFieldDesc(const CString& name, int kind) : m_strName(name), m_nKind(kind) {}
    CFieldDesc(const CString& name, const CString& value, int kind) : m_strName(name), m_strValue(value), m_nKind(kind) {}
    // Name, value, kind (4 bytes) and the inserted byte.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CString m_strValue;
    int m_nKind = 0;
    bool m_bIncluded = true;
};
// The archive's typed read, which the field container uses, leaves the
// library with the class.
REPORTDIALOGS_EXPORT CArchive& operator>>(CArchive& ar, CFieldDesc*& object);

// The field container's fields in order; the array owns them.
using CFieldDescArray = std::vector<std::unique_ptr<CFieldDesc>>;
