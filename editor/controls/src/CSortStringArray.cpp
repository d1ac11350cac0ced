#include "controls/CSortStringArray.h"

#include <cstring>
#include <strings.h>

namespace {

// The editor collates in the C locale: byte order, letters without case for
// the case-insensitive order.
int CollateNoCase(const CString& a, const CString& b) { return ::strcasecmp(a.GetString(), b.GetString()); }
int Collate(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()); }

}  // namespace

void CSortStringArray::Sort() {
    if (GetSize() < 2) return;
    // Passes of neighbour swaps until one swaps nothing.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (INT_PTR i = 0; i + 1 < GetSize(); ++i) {
            if (CollateNoCase(GetAt(i), GetAt(i + 1)) <= 0) continue;
            const CString first = GetAt(i);
            SetAt(i, GetAt(i + 1).GetString());
            SetAt(i + 1, first.GetString());
            swapped = true;
        }
    }
}

bool CSortStringArray::operator==(const CSortStringArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (Collate(GetAt(i), other.GetAt(i)) != 0) return false;
    return true;
}
