/*
 * Hands the recordset's bind a name, the address of a member and the value type that fits it. No
 * value moves here; the recordset keeps the address, so the member must outlive the binding. Size
 * and options are ignored.
 */
#include "afxdao/CDaoFieldExchange.h"

#include "afxdao/CDaoRecordset.h"

void DFX_Text(CDaoFieldExchange* fx, LPCTSTR name, CString& value, int, DWORD) {
    fx->m_prs->bind(fx, name, CDaoFieldExchange::ValueType::Text, &value);
}

void DFX_Long(CDaoFieldExchange* fx, LPCTSTR name, LONG& value, DWORD) {
    fx->m_prs->bind(fx, name, CDaoFieldExchange::ValueType::Long, &value);
}

void DFX_Short(CDaoFieldExchange* fx, LPCTSTR name, short& value, DWORD) {
    fx->m_prs->bind(fx, name, CDaoFieldExchange::ValueType::Short, &value);
}

void DFX_Double(CDaoFieldExchange* fx, LPCTSTR name, double& value, DWORD) {
    fx->m_prs->bind(fx, name, CDaoFieldExchange::ValueType::Double, &value);
}

void DFX_Bool(CDaoFieldExchange* fx, LPCTSTR name, BOOL& value, DWORD) {
    fx->m_prs->bind(fx, name, CDaoFieldExchange::ValueType::Bool, &value);
}
