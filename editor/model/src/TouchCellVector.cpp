/*
 * Scans a list of object pointers, which may hold nulls, to purge invalid objects, total the
 * bitmaps or look for a kind.
 */
#include "model/TouchCellVector.h"

int CTouchCellVector::PurgeUnused(model::PavimoDocServices* document) {
    int removed = 0;
    for (auto it = begin(); it != end();) {
        CObDataChunk* object = *it;
        if (object && !object->IsValid()) {
            object->RemoveFromDocument(document);
            delete object;
            // erase returns the element after the removed one, so the iterator must not advance
            // again here.
            it = erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

int CTouchCellVector::CountBitmaps() const {
    int count = 0;
    for (const CObDataChunk* object : *this)
        if (object) count += object->GetBitmapCount();
    return count;
}

bool CTouchCellVector::HasKind(BYTE kind) const {
    for (const CObDataChunk* object : *this)
        if (object && object->GetKindCode() == kind) return true;
    return false;
}
