/*
 * Makes static texts transparent where a drag leaves them over a bitmap, so the bitmap shows
 * through. The search works out which object of a moved pair is the text, and the view collects
 * those texts before it changes any of them. Graphic panels are left out.
 */
#include "pageview/views/TextOverBitmap.h"

#include <algorithm>

#include "pageview/commands/ObjectCmds.h"
#include "pageview/views/PageViewBase.h"
#include "pageview/trackers/PlacementChecks.h"

namespace {

bool HasPlacement(const CObDataChunk* chunk, DWORD placement) {
    return chunk && (chunk->GetPlacementFlags() & placement) != 0;
}

}  // namespace

// Returns the text of the pair, whichever of the two was moved. A moved bitmap yields the first
// text in list order that meets the rectangle; a moved text yields itself once a bitmap is met.
CObDataChunk* FindTextOverBitmap(const std::vector<CPavOb*>& pageObjects, const model::Rect& rect,
                                 CObDataChunk& moved) {
    const bool bitmap = HasPlacement(&moved, PLACE_BITMAP), text = HasPlacement(&moved, PLACE_STATIC_TEXT);
    if (!bitmap && !text) return nullptr;
    for (CPavOb* object : pageObjects) {
        CObDataChunk* other = object->GetChunk();
        if (other == &moved || !object->IntersectsRect(rect)) continue;
        if (bitmap && HasPlacement(other, PLACE_STATIC_TEXT)) return other;
        if (text && HasPlacement(other, PLACE_BITMAP)) return &moved;
    }
    return nullptr;
}

// Runs once the drag is sure to land: a drag given up changes nothing, on
// the page or in the history. The texts are found at the trackers' places
// first, since each change command may reset the selection.
void CPageViewBase::clearTextBackgroundsUnder(const std::vector<CPavOb*>& objects) {
    if (IsGraphicPanel()) return;
    CMultiObTracker& selection = m_pObjects->GetSelection();
    std::vector<CPavOb*> texts;
    for (CPavOb* object : objects) {
        const CObTracker* tracker = selection.FindTracker(object);
        if (!tracker || !object->GetChunk()) continue;
        CObDataChunk* text =
            FindTextOverBitmap(m_pObjects->GetObjects(), tracker->GetPanelRect().Normalized(), *object->GetChunk());
        CPavOb* textObject = text ? m_pObjects->FindObjectOfChunk(text) : nullptr;
        // Two bitmaps dropped under one text both find that text; the search in the list keeps it
        // to a single change command.
        if (textObject && text->GetRecord()->drawMode != DRAW_MODE_TRANSPARENT &&
            std::find(texts.begin(), texts.end(), textObject) == texts.end())
            texts.push_back(textObject);
    }
    for (CPavOb* textObject : texts) {
        // The new mode is set on a clone and passed to changeObject, so this loop does not edit
        // the page's own chunk directly.
        std::unique_ptr<CObDataChunk> copy(textObject->GetChunk()->Clone());
        if (!copy) continue;
        copy->GetRecord()->drawMode = DRAW_MODE_TRANSPARENT;
        changeObject(textObject, copy.get());
    }
}
