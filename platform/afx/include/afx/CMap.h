// CMap: a hash map that walks its entries in the framework's order (bucket by
// bucket, the newest entry of a bucket first), so a stored map has the same
// bytes as the original's. The bucket of a key is HashKey(key) modulo the
// table size (17 unless InitHashTable says otherwise).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "afx/SerializeElements.h"

// Hashes keys to 32 bits and maps them to values through a table of singly linked chains. Lookup,
// operator[] and SetAt search one chain with find, and a missing key is added by insert, which
// also allocates the table on first use. RemoveAll drops the table but keeps its chosen size.
// GetNextAssoc and Serialize both go through the chains in the same order.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
    std::uintptr_t bits = 0;
    // Pointers and integers need different casts; if constexpr leaves out the one that would not
    // compile for the key type. The shift below then drops the low four bits, so keys 0 to 15 all
    // hash to 0 and 16 to 31 to 1.
    if constexpr (std::is_pointer_v<ARG_KEY>) {
        bits = reinterpret_cast<std::uintptr_t>(key);
    } else {
        bits = static_cast<std::uintptr_t>(key);
    }
    // The key is cut to 32 bits first, as on the 32-bit original.
    return static_cast<UINT>(static_cast<DWORD>(bits)) >> 4;
}

// Text keys: each byte is added as the signed char it is in the Windows compiler.
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
    // Each step is hash * 33 plus the byte, wrapping at 32 bits. "AB" gives 65 * 33 + 66 = 2211,
    // which is bucket 1 of 17. A null key hashes to 0, like an empty text.
    UINT hash = 0;
    for (; key != nullptr && *key != '\0'; ++key) {
        hash = (hash << 5) + hash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
    }
    return hash;
}

// The map names ARG_KEY explicitly when it calls HashKey, so each way of passing a CString needs
// its own specialization. Both give the hash of the same text as LPCSTR.
template <>
inline UINT HashKey<const CString&>(const CString& key) {
    return HashKey<LPCSTR>(key.GetString());
}

template <>
inline UINT HashKey<CString>(CString key) {
    return HashKey<LPCSTR>(key.GetString());
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct Assoc {
        Assoc* next;
        // The full hash, before the modulo, lets GetNextAssoc find the entry's bucket without
        // hashing the key again.
        UINT hash;
        KEY key;
        VALUE value;
    };

public:
    explicit CMap(INT_PTR = 10) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }
    UINT GetHashTableSize() const { return hashTableSize_; }

    // Takes effect while the map is empty, as in the framework.
    void InitHashTable(UINT hashSize, BOOL = TRUE) {
        // Existing entries are never rehashed, hence the test for an empty map. Refusing 0 keeps
        // the modulo by hashTableSize_ valid.
        if (count_ == 0 && hashSize > 0) {
            table_.clear();
            hashTableSize_ = hashSize;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const Assoc* assoc = find(key);
        // On a miss value is left untouched and no entry is made, unlike operator[].
        if (assoc == nullptr) return FALSE;
        value = assoc->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key) {
        if (Assoc* assoc = find(key)) return assoc->value;
        // Even a read of a missing key adds an entry, holding VALUE().
        return insert(key)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    BOOL RemoveKey(ARG_KEY key) {
        if (table_.empty()) return FALSE;
        // link points to the pointer that leads to the current entry, either the bucket head or
        // the previous entry's next, so one assignment unlinks the entry in both cases.
        Assoc** link = &table_[bucketOf(key)];
        for (; *link != nullptr; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --count_;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (Assoc*& head : table_) {
            while (head != nullptr) {
                Assoc* gone = head;
                head = head->next;
                delete gone;
            }
        }
        table_.clear();
        count_ = 0;
    }

    // The marker stands for "not started"; GetNextAssoc then looks for the first occupied bucket
    // itself.
    POSITION GetStartPosition() const { return count_ == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
        if (position == nullptr || table_.empty()) AfxThrowInvalidArgException();
        const Assoc* assoc = position == BEFORE_START_POSITION ? firstInBucket(0)
                                                               : reinterpret_cast<const Assoc*>(position);
        if (assoc == nullptr) AfxThrowInvalidArgException();
        // At the end of a chain the scan goes on from the next bucket: hash 2211 is in bucket 1,
        // so it starts at 2. After the last bucket it finds nothing and position becomes null. The
        // returned entry may be removed, as position has already passed it.
        const Assoc* next = assoc->next != nullptr ? assoc->next : firstInBucket(assoc->hash % hashTableSize_ + 1);
        position = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
        key = assoc->key;
        value = assoc->value;
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(count_));
            for (UINT bucket = 0; bucket < table_.size(); ++bucket) {
                for (Assoc* assoc = table_[bucket]; assoc != nullptr; assoc = assoc->next) {
                    SerializeElements(ar, &assoc->key, 1);
                    SerializeElements(ar, &assoc->value, 1);
                }
            }
            return;
        }
        for (DWORD count = ar.ReadCount(); count > 0; --count) {
            KEY key{};
            VALUE value{};
            SerializeElements(ar, &key, 1);
            SerializeElements(ar, &value, 1);
            // Loading merges into the present entries, and a key that already exists gets the
            // loaded value.
            SetAt(key, value);
        }
    }

private:
    UINT bucketOf(ARG_KEY key) const { return HashKey<ARG_KEY>(key) % hashTableSize_; }

    Assoc* find(ARG_KEY key) const {
        if (table_.empty()) return nullptr;
        for (Assoc* assoc = table_[bucketOf(key)]; assoc != nullptr; assoc = assoc->next) {
            // KEY's own == decides: a CString key compares text, an LPCSTR key compares addresses.
            if (assoc->key == key) return assoc;
        }
        return nullptr;
    }
    // Does not look for duplicates, so the caller must have tried find first.
    Assoc* insert(ARG_KEY key) {
        if (table_.empty()) table_.assign(hashTableSize_, nullptr);
        const UINT hash = HashKey<ARG_KEY>(key);
        Assoc*& head = table_[hash % hashTableSize_];
        // The old head becomes the new entry's next before head is overwritten, which puts the
        // newest entry first.
        head = new Assoc{head, hash, KEY(key), VALUE()};
        ++count_;
        return head;
    }
    const Assoc* firstInBucket(UINT bucket) const {
        for (; bucket < table_.size(); ++bucket) {
            if (table_[bucket] != nullptr) return table_[bucket];
        }
        return nullptr;
    }

    // Either empty or exactly hashTableSize_ chain heads, so code must test for empty before
    // indexing by bucket.
    std::vector<Assoc*> table_;
    UINT hashTableSize_ = 17;
    INT_PTR count_ = 0;
};
