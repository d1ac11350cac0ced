// Typed lists of chunk pointers. chunk_vector keeps list order and owns
// nothing unless its user says so; ob_chunk_vector adds the operations that
// apply to every page object of a list.
#pragma once

#include <algorithm>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "pavimomodel_export.h"

namespace model {
class PanelDescription;
class PavimoDocServices;
}

template <typename T>
class chunk_vector : public std::vector<T*> {
public:
    using std::vector<T*>::vector;

    // Index of the element, -1 when absent.
    int IndexOf(const T* element) const {
        auto it = std::find(this->begin(), this->end(), element);
        return it == this->end() ? -1 : static_cast<int>(it - this->begin());
    }
    bool Contains(const T* element) const { return IndexOf(element) >= 0; }
    // Takes the element out without deleting it; false when absent.
    bool Remove(const T* element) {
        auto it = std::find(this->begin(), this->end(), element);
        if (it == this->end()) return false;
        this->erase(it);
        return true;
    }
};

// RefreshRecord, PrepareForStore and UpdateRecord of a chunk; nothing for null.
PAVIMOMODEL_EXPORT BOOL SafeRefreshRecord(CDataChunk* chunk);
PAVIMOMODEL_EXPORT void SafePrepareForStore(CDataChunk* chunk);
PAVIMOMODEL_EXPORT void SafeUpdateRecord(CObDataChunk* chunk);

template <typename T>
class ob_chunk_vector : public chunk_vector<T> {
public:
    using chunk_vector<T>::chunk_vector;
    virtual ~ob_chunk_vector() = default;

    // Fits every object to a new panel model; an object that does not fit is
    // marked invalid. True only when every object fits.
    virtual BOOL AdaptAllToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                      bool showMessage) {
        BOOL all = TRUE;
        for (T* object : *this) {
            if (object && !object->AdaptToPanelModel(document, panel, showMessage)) {
                object->SetValid(FALSE);
                all = FALSE;
            }
        }
        return all;
    }

    // Removes every invalid object from the document, deletes it and takes
    // it out of the list; the number removed.
    virtual int RemoveInvalid(model::PavimoDocServices* document) {
        int removed = 0;
        auto keep = this->begin();
        for (auto it = this->begin(); it != this->end(); ++it) {
            T* object = *it;
            if (object && !object->IsValid()) {
                object->RemoveFromDocument(document);
                delete object;
                ++removed;
            } else {
                *keep++ = object;
            }
        }
        this->erase(keep, this->end());
        return removed;
    }

    virtual void PrepareAllForStore() {
        for (T* object : *this) SafePrepareForStore(object);
    }
    virtual void RefreshAll() {
        for (T* object : *this) SafeRefreshRecord(object);
    }
    virtual void UpdateAllRecords() {
        for (T* object : *this) SafeUpdateRecord(object);
    }

    // Deletes every element and empties the list, for lists that own theirs.
    void DeleteAll() {
        for (T* object : *this) delete object;
        this->clear();
    }
};
