// Object numbers and the object's entry into and exit from the document.
#include <map>

#include "model/pages/BitmapData.h"

#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/FreeObjectNumber.h"
#include "model/chunks/ObDataChunkVector.h"
#include "modelservices/PavimoDocServices.h"

DWORD CObDataChunk::GetFreeObjectNumber(model::PavimoDocServices* document, DWORD wanted) {
    if (!document) document = model::GetCurrentDoc();
    model::TakenObjectNumbers taken;
    if (document) {
        CObDataChunkVector objects;
        document->CountObjectUses(objects);
        for (const CObDataChunk* object : objects)
            if (object) ++taken[object->GetNumber()];
    }
    return model::FreeObjectNumber(taken, wanted);
}

DWORD model::FreeObjectNumber(const TakenObjectNumbers& taken, DWORD wanted) {
    // With every number taken the search gives up after one step per number.
    for (std::size_t step = 0; step <= taken.size(); ++step) {
        const auto holder = taken.find(wanted);
        if (holder == taken.end() || holder->second == 0) break;
        wanted = wanted >= MAX_OBJECT_NUMBER ? 1 : wanted + 1;
    }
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
