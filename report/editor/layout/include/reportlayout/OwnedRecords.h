// Lists of objects that a template record owns: a count, then one object per
// element. A stored list names each of its objects once; a list read back
// takes only new objects, because a null or a reference to an object read
// before would leave an element missing or owned twice.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "afx/CArchive.h"
#include "afx/Exceptions.h"

namespace records {

// While one lives, every owned object read on this thread is remembered, so
// an object taken by one list cannot be taken again by another.
class OwnedReadScope {
public:
    OwnedReadScope();
    ~OwnedReadScope();
    OwnedReadScope(const OwnedReadScope&) = delete;
    OwnedReadScope& operator=(const OwnedReadScope&) = delete;
    // False when the object was already taken in this scope.
    static bool Take(const CObject* object);

private:
    std::unordered_set<const CObject*> m_taken;
    OwnedReadScope* m_pOuter;
};

// A length of a record in millimetres; one that is not a number or lies
// beyond ten metres either way is no length of a page and fails the read.
float ReadMillimetres(CArchive& ar);

// Throws the archive's bad-index failure for a null or already owned object,
// and for the document, which a reference can name but nothing owns.
void CheckOwnable(const CArchive& ar, const CObject* object, bool takenInList);

template <class T>
void WriteOwnedList(CArchive& ar, const std::vector<std::unique_ptr<T>>& list) {
    ar.WriteCount(static_cast<DWORD>(list.size()));
    for (const auto& element : list) ar.WriteObject(element.get());
}

// Replaces `list` only once every element was read; every element is of
// the wanted class (T's) or derived from it.
template <class T>
void ReadOwnedList(CArchive& ar, std::vector<std::unique_ptr<T>>& list, const CRuntimeClass* wanted) {
    std::vector<std::unique_ptr<T>> read;
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        // A base that is not stored itself (the item base) is checked after the read.
        const bool stored = wanted->m_wSchema != AFX_NOT_SERIAL_SCHEMA;
        CObject* object = ar.ReadObject(stored ? wanted : nullptr);
        const bool made = ar.LastObjectWasNew();
        bool inList = false;
        for (const auto& earlier : read) inList = inList || earlier.get() == object;
        CheckOwnable(ar, object, inList);
        if (!object->IsKindOf(wanted)) {
            // A reference of the wrong class stays with whoever read it first.
            if (made) delete object;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        read.emplace_back(static_cast<T*>(object));
    }
    list = std::move(read);
}

}  // namespace records
