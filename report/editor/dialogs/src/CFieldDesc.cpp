/*
 * Stores and loads a field's name, value, kind and inclusion flag, with both branches keeping the
 * same order and widths.
 */
#include "reportdialogs/CFieldDesc.h"

IMPLEMENT_SERIAL(CFieldDesc, CObject, 1)

void CFieldDesc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_strValue << static_cast<LONG>(m_nKind) << static_cast<BYTE>(m_bIncluded ? 1 : 0);
        return;
    }
    LONG kind = 0;
    BYTE included = 0;
    ar >> m_strName >> m_strValue >> kind >> included;
    m_nKind = kind;
    m_bIncluded = included != 0;
}
