// How collection templates store their elements in an archive: texts and
// objects through their archive operators, plain values as their raw bytes
// (the framework's default). A type of another kind must bring its own
// SerializeElements overload before it is stored.
#pragma once

#include <type_traits>

#include "afx/CArchive.h"

inline void SerializeElements(CArchive& ar, CString* elements, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring()) {
            ar << elements[i];
        } else {
            ar >> elements[i];
        }
    }
}

inline void SerializeElements(CArchive& ar, CObject** elements, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring()) {
            ar << elements[i];
        } else {
            ar >> elements[i];
        }
    }
}

template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* elements, INT_PTR count) {
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        const auto bytes = static_cast<UINT>(static_cast<size_t>(count) * sizeof(TYPE));
        if (ar.IsStoring()) {
            ar.Write(elements, bytes);
        } else if (ar.Read(elements, bytes) != bytes) {
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
    } else {
        AfxThrowNotSupportedException();
    }
}

// Collections of POSITION-based kinds hand out node addresses as positions.
struct __POSITION {};
using POSITION = __POSITION*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))
