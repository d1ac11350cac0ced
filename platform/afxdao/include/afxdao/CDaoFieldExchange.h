// Field exchange: a recordset's DoFieldExchange names its bound columns and
// parameters with the DFX_ functions; the recordset moves values between its
// rows and those member variables.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

#include "platform_afxdao_export.h"

class CDaoRecordset;

class CDaoFieldExchange {
public:
    enum FieldType { none = 0, outputColumn = 1, param = 2 };
    enum class ValueType { Text, Long, Short, Double, Bool };

    explicit CDaoFieldExchange(CDaoRecordset* recordset) : m_prs(recordset) {}
    void SetFieldType(UINT fieldType) { m_nFieldType = fieldType; }

    CDaoRecordset* m_prs;
    UINT m_nFieldType = none;
};

#define AFX_DAO_DISABLE_FIELD_CACHE 0
#define AFX_DAO_ENABLE_FIELD_CACHE 1

// Column or parameter names may be written "[Name]"; they match whatever the
// case of their letters.
PLATFORM_AFXDAO_EXPORT void DFX_Text(CDaoFieldExchange* fx, LPCTSTR name, CString& value, int preAllocSize = 255,
                                     DWORD options = AFX_DAO_ENABLE_FIELD_CACHE);
PLATFORM_AFXDAO_EXPORT void DFX_Long(CDaoFieldExchange* fx, LPCTSTR name, LONG& value,
                                     DWORD options = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Short(CDaoFieldExchange* fx, LPCTSTR name, short& value, DWORD options = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Double(CDaoFieldExchange* fx, LPCTSTR name, double& value, DWORD options = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Bool(CDaoFieldExchange* fx, LPCTSTR name, BOOL& value, DWORD options = AFX_DAO_ENABLE_FIELD_CACHE);
