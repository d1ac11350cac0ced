#include "reportlayout/OwnedRecords.h"

#include <cmath>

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

float ReadMillimetres(CArchive& ar) {
    constexpr float kLongest = 10000.0f;
    float value = 0;
    ar >> value;
    if (!std::isfinite(value) || std::fabs(value) > kLongest) AfxThrowArchiveException(CArchiveException::generic);
    return value;
}

void CheckOwnable(const CArchive& ar, const CObject* object, bool takenInList) {
    const bool document = object != nullptr && static_cast<const void*>(object) == ar.m_pDocument;
    // An object still being read is freed by its own failed read, so an
    // element of it that owned it would free it a second time.
    if (object == nullptr || document || takenInList || ar.IsReadingObject(object) ||
        !OwnedReadScope::Take(object))
        AfxThrowArchiveException(CArchiveException::badIndex);
}

}  // namespace records
