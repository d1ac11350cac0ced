#include "reportlayout/OwnedRecords.h"

#include "afx/Exceptions.h"

namespace records {

namespace {
thread_local OwnedReadScope* t_pScope = nullptr;
}  // namespace

OwnedReadScope::OwnedReadScope() : m_pOuter(t_pScope) { t_pScope = this; }
OwnedReadScope::~OwnedReadScope() { t_pScope = m_pOuter; }

bool OwnedReadScope::Take(const CObject* object) {
    if (t_pScope == nullptr) return true;
    return t_pScope->m_taken.insert(object).second;
}

void CheckOwnable(const CObject* object, bool takenInList) {
    if (object == nullptr || takenInList || !OwnedReadScope::Take(object))
        AfxThrowArchiveException(CArchiveException::badIndex);
}

}  // namespace records
