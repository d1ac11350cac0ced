#include "model/touch/TouchCellVector.h"

#include "modelservices/TouchHost.h"
#include "model/touch/TouchCellData.h"

int CTouchCellVector::PurgeUnused(model::PavimoDocServices* document) {
    int removed = 0;
    for (auto it = begin(); it != end();) {
        CObDataChunk* object = *it;
        if (object && !object->IsValid()) {
            // A button that started a key macro gives the macro up first.
            auto* touch = dynamic_cast<CTouchCellData*>(object);
            if (const WORD key = touch ? touch->GetStartedKeyMacroCode() : 0) {
                model::CurrentTouchHost().ReleaseKeyMacro(key);
                model::CurrentTouchHost().ReportPurgedObject(*object);
            }
            object->RemoveFromDocument(document);
            delete object;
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
