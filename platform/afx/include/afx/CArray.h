// CArray: a growable array of values. Indexes out of range raise
// CInvalidArgException instead of reaching past the elements.
#pragma once

#include <algorithm>
#include <vector>

#include "afx/SerializeElements.h"

// Keeps the elements in one std::vector and puts signed indexes, a growth step and archive storage
// around it. Plain access by index goes through checked, while SetAtGrow and InsertAt lengthen the
// array through SetSize when the index lies past the end. References and the pointer from GetData
// hold until a call that reallocates the vector or removes the element.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(data_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return data_.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // growBy -1 keeps the current growth step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        if (newSize < 0) AfxThrowInvalidArgException();
        if (growBy >= 0) growBy_ = growBy;
        // The step is spare room added only when the capacity is exceeded. With a step of 16 and
        // no capacity, SetSize(10) reserves 26, so growth up to 26 elements needs no new
        // allocation.
        if (growBy_ > 0 && static_cast<size_t>(newSize) > data_.capacity()) {
            data_.reserve(static_cast<size_t>(newSize + growBy_));
        }
        // Shrinking destroys the tail; growing adds value-initialized elements, so numbers start
        // at 0.
        data_.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { data_.shrink_to_fit(); }
    void RemoveAll() { data_.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return data_[checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { data_[checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return data_[checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return data_[checked(index)]; }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE* GetData() { return data_.empty() ? nullptr : data_.data(); }
    const TYPE* GetData() const { return data_.empty() ? nullptr : data_.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index < 0) AfxThrowInvalidArgException();
        // Index 5 in an array of 2 makes the size 6, with elements 2 to 4 value-initialized.
        if (index >= GetSize()) SetSize(index + 1);
        data_[static_cast<size_t>(index)] = element;
    }
    INT_PTR Add(ARG_TYPE element) {
        data_.push_back(element);
        return GetUpperBound();
    }
    INT_PTR Append(const CArray& source) {
        const INT_PTR oldSize = GetSize();
        data_.insert(data_.end(), source.data_.begin(), source.data_.end());
        // The old size is also the index of the first appended element.
        return oldSize;
    }
    void Copy(const CArray& source) {
        // Takes the elements only; this array keeps its own growth step.
        if (&source != this) data_ = source.data_;
    }

    // Inserting past the end grows the array first, as the framework does.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        if (index < 0 || count < 0) AfxThrowInvalidArgException();
        if (index > GetSize()) SetSize(index);
        data_.insert(data_.begin() + index, static_cast<size_t>(count), element);
    }
    void InsertAt(INT_PTR startIndex, const CArray* newArray) {
        if (newArray == nullptr || startIndex < 0) AfxThrowInvalidArgException();
        if (startIndex > GetSize()) SetSize(startIndex);
        // The copy keeps the source range valid while data_ shifts or reallocates, even when
        // newArray is this array.
        const std::vector<TYPE> copy = newArray->data_;
        data_.insert(data_.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        // With 5 elements, index 3 and count 2 remove the last two, while count 3 raises.
        if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
        data_.erase(data_.begin() + index, data_.begin() + index + count);
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(data_.size()));
            SerializeElements(ar, GetData(), GetSize());
            return;
        }
        // Read in steps, so a damaged count cannot allocate more than the archive holds.
        const INT_PTR count = static_cast<INT_PTR>(ar.ReadCount());
        constexpr INT_PTR step = 4096;
        SetSize(0);
        for (INT_PTR done = 0; done < count;) {
            const INT_PTR chunk = std::min(step, count - done);
            SetSize(done + chunk);
            // The address is taken anew each round because SetSize may have moved the elements. A
            // count of 10000 is read as 4096, 4096 and 1808.
            SerializeElements(ar, data_.data() + done, chunk);
            done += chunk;
        }
    }

private:
    size_t checked(INT_PTR index) const {
        // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
        if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> data_;
    INT_PTR growBy_ = 0;
};
