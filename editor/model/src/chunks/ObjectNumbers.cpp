// Object numbers and the object's entry into and exit from the document.
#include <algorithm>
#include <vector>

#include "model/pages/BitmapData.h"

#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/services/PavimoDoc.h"

namespace {

// One walk over the sorted numbers: each number equal to the wanted one
// moves it on by one. True when any matched.
bool SkipTakenNumbers(const std::vector<DWORD>& sorted, DWORD& wanted) {
    bool matched = false;
    for (DWORD number : sorted) {
        if (number != wanted) continue;
        matched = true;
        wanted = wanted >= MAX_OBJECT_NUMBER ? 1 : wanted + 1;
    }
    return matched;
}

}  // namespace

DWORD CObDataChunk::GetFreeObjectNumber(model::PavimoDocServices* document, DWORD wanted) {
    if (!document) document = model::GetCurrentDoc();
    std::vector<DWORD> numbers;
    if (document) {
        CObDataChunkVector objects;
        document->CountObjectUses(objects);
        for (const CObDataChunk* object : objects)
            if (object) numbers.push_back(object->GetNumber());
        std::sort(numbers.begin(), numbers.end());
    }
    // Each further walk is needed only when the previous one wrapped to 1 or
    // passed numbers that are taken further back; with every number taken
    // the search gives up after one walk per object.
    for (std::size_t walk = 0; walk <= numbers.size(); ++walk)
        if (!SkipTakenNumbers(numbers, wanted)) break;
    if (wanted != 0xFFFFFFFFu && model::NextChunkNumber() < wanted + 1) model::SetNextChunkNumber(wanted + 1);
    return wanted;
}

BOOL CObDataChunk::AddToDocument(model::PavimoDocServices* document) {
    SetNumber(GetFreeObjectNumber(document, GetNumber()));
    if (!document) document = model::GetCurrentDoc();
    if (document && GetBitmapCount() > 0) {
        // New bitmaps of an object other than a bitmap object get provisional
        // numbers, each the first free one past the one before.
        CBitmapDB* database = document->GetBitmapDB();
        if (database && GetKindCode() != OBTYPE_BITMAP) {
            CBitmapDataVector bitmaps;
            CollectBitmaps(bitmaps);
            DWORD start = FIRST_PROVISIONAL_BITMAP_NUMBER;
            for (CBitmapData* bitmap : bitmaps) {
                const DWORD number = database->FirstFreeNumber(start);
                bitmap->SetNumber(number);
                start = number + 1;
            }
        }
        document->RegisterObjectBitmaps(*this);
    }
    return TRUE;
}

BOOL CObDataChunk::RemoveFromDocument(model::PavimoDocServices* document) {
    if (!document) document = model::GetCurrentDoc();
    if (document && GetBitmapCount() > 0) document->ReleaseObjectBitmaps(*this);
    return TRUE;
}
