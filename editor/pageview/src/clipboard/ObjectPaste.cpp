/*
 * Pastes an object archive into a page. PasteObjectArchive reads the chunks, and ArchivePaste then
 * moves each from a pending list to an accepted or an out-of-page list, asking the user what to do
 * with those outside. Accepted chunks go into the page through one insert command, so the paste is
 * a single step. Every chunk has one owner at a time, and those still in a list when the paste
 * ends are deleted. Key macros added during reading are removed again if the paste is refused.
 */
#include "pageview/clipboard/ObjectPaste.h"

#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/OldTouchCellData.h"

#include <algorithm>

#include "afx/CString.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PanelDescription.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "win32/messagebox.h"

namespace {

int Ask(UINT id, UINT type, int number = 0) {
    CString text;
    text.LoadString(id);
    // The text is copied for the call because Format writes into the same string that supplies its
    // pattern.
    if (text.Find("%d") >= 0) text.Format(CString(text), number);
    return MessageBox(nullptr, text, nullptr, type);
}

bool IsVectorGraphic(const CObDataChunk& chunk) {
    const BYTE kind = chunk.GetKindCode();
    // Groups and kind 28 do not count towards the vector limit, even when the class test accepts
    // them.
    return IsChunkOfClass(&chunk, "CSVGDataChunk") && kind != 28 && kind != OBTYPE_GROUP;
}

// Classes a special page cannot hold.
bool BarredFromSpecialPages(const CObDataChunk& chunk) {
    return chunk.IsDataField() || IsChunkOfClass(&chunk, "CMeterInstrumentData") ||
           IsChunkOfClass(&chunk, "CTrendWndData") || IsChunkOfClass(&chunk, "CDynGraphicField");
}

model::Rect Union(const model::Rect& a, const model::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

model::Rect Offset(const model::Rect& r, LONG dx, LONG dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The chunks of one paste; whatever is still here at the end is deleted.
struct PasteLists {
    // Cleanup here lets Run and its helpers return at any point. A chunk handed to another owner
    // has to leave its list first, or it would be deleted twice.
    ~PasteLists() {
        accepted.DeleteAll();
        outOfPage.DeleteAll();
        pending.DeleteAll();
    }
    CObDataChunkVector pending, accepted, outOfPage;
};

// Serves one paste: the lists and flags carry state through Run and are not reset. It keeps
// references, so the target and the content must outlive it.
class ArchivePaste {
public:
    ArchivePaste(const PasteTarget& target, ChunkArchiveContent& content) : target_(target), content_(content) {}

    BOOL Run(model::Point point);

private:
    bool takeChunks();
    bool withinVectorLimit() const;
    model::Rect newRect(const CObDataChunk& chunk, model::Point offset) const;
    bool acceptable(CObDataChunk& chunk);
    // False when the user ends the paste after a refusal.
    bool goOnAfterRefusal();
    bool placeOutOfPage();
    bool samePanel() const {
        return !content_.hasPanel || content_.panel.graphic == target_.placement.graphicPanel;
    }

    const PasteTarget& target_;
    ChunkArchiveContent& content_;
    PasteLists lists_;
    // Cleared once the user agrees to go on after a refusal, so the remaining chunks are tested
    // without further messages.
    bool messages_ = true;
    // Set when AfterPaste refuses a chunk. AfterPaste is then no longer called, and Run gives up
    // the whole paste at its end.
    bool preparationRefused_ = false;
};

// Takes the chunks over from the content, dropping CDEntryData ones. On a special page a single
// barred chunk refuses the whole paste.
bool ArchivePaste::takeChunks() {
    for (CObDataChunk* chunk : content_.chunks) {
        if (IsChunkOfClass(chunk, "CDEntryData")) {
            delete chunk;
            continue;
        }
        lists_.pending.push_back(chunk);
    }
    // Clears the pointers without deleting, since the pending list now owns the chunks.
    content_.chunks.clear();
    if (!target_.specialPage) return true;
    return std::none_of(lists_.pending.begin(), lists_.pending.end(),
                        [](const CObDataChunk* chunk) { return BarredFromSpecialPages(*chunk); });
}

bool ArchivePaste::withinVectorLimit() const {
    auto vectors = [](const CObDataChunkVector& list) {
        return std::count_if(list.begin(), list.end(), [](const CObDataChunk* c) { return c && IsVectorGraphic(*c); });
    };
    // Counts the incoming vector objects together with those already on the page.
    return vectors(lists_.pending) + vectors(target_.placement.objects) <= kMaxVectorObjectsPerPage;
}

model::Rect ArchivePaste::newRect(const CObDataChunk& chunk, model::Point offset) const {
    const model::Rect rect = chunk.GetRect();
    if (lists_.pending.size() == 1 && target_.block.Width() > 1 && target_.block.Height() > 1) return target_.block;
    if (samePanel()) return Offset(rect, offset.x, offset.y);
    // The offset is already in target units, because Run rescales the bounds first. From cell
    // width 8 to 10, bounds starting at 16 become 20; pasting at 50 gives offset 30, and a chunk
    // at 24 lands at 30 + 30 = 60.
    const model::Rect scaled = RescaleFromSourceCells(rect, content_.panel, target_.cell.cx, target_.cell.cy);
    return Offset(scaled, offset.x, offset.y);
}

bool ArchivePaste::acceptable(CObDataChunk& chunk) {
    // Placement is tested first, so a chunk that fails it is not adapted to the panel.
    return ValidateObjectPlacement(target_.placement, chunk.GetRect(), chunk, messages_, nullptr, true) &&
           chunk.AdaptToPanelModel(target_.document->GetServices(), model::CurrentPanelDescription(), messages_);
}

bool ArchivePaste::goOnAfterRefusal() {
    if (lists_.pending.size() <= 1 || !messages_) return true;
    if (Ask(IDS_PASTE_CONTINUE, MB_YESNO) != IDYES) return false;
    messages_ = false;
    return true;
}

// Yes moves the outside chunks into the page, No deletes just those, and Cancel ends the paste,
// which also drops the chunks accepted so far.
bool ArchivePaste::placeOutOfPage() {
    if (lists_.outOfPage.empty()) return true;
    const int answer = Ask(IDS_PASTE_OUT_OF_PAGE, MB_YESNOCANCEL, static_cast<int>(lists_.outOfPage.size()));
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) {
        lists_.outOfPage.DeleteAll();
        return true;
    }
    const model::Size zoomedCell = target_.cell;
    while (!lists_.outOfPage.empty()) {
        CObDataChunk* chunk = lists_.outOfPage.front();
        // Taken out of the list before it is tested, so the chunk has one owner whether it is
        // accepted or deleted.
        lists_.outOfPage.erase(lists_.outOfPage.begin());
        MoveObjectIntoPage(target_.placement.pageRect, *chunk, true, zoomedCell);
        if (acceptable(*chunk)) {
            lists_.accepted.push_back(chunk);
            continue;
        }
        delete chunk;
        if (!goOnAfterRefusal()) return false;
    }
    return true;
}

BOOL ArchivePaste::Run(model::Point point) {
    if (!takeChunks() || lists_.pending.empty()) return FALSE;
    model::Rect bounds = lists_.pending.front()->GetRect();
    // One offset from the common bounds moves all chunks alike, which keeps their positions
    // relative to each other.
    for (const CObDataChunk* chunk : lists_.pending) bounds = Union(bounds, chunk->GetRect());
    if (!samePanel()) bounds = RescaleFromSourceCells(bounds, content_.panel, target_.cell.cx, target_.cell.cy);
    const model::Point offset{point.x - bounds.left, point.y - bounds.top};
    if (!withinVectorLimit()) {
        Ask(IDS_PASTE_VECTOR_LIMIT, MB_OK, kMaxVectorObjectsPerPage);
        return FALSE;
    }
    while (!lists_.pending.empty()) {
        CObDataChunk* chunk = lists_.pending.front();
        chunk->SetRectExact(newRect(*chunk, offset));
        lists_.pending.erase(lists_.pending.begin());
        const bool fits = FitObjectInPage(target_.placement.pageRect, *chunk, false, true);
        // A group outside the page ends the paste at once instead of joining the chunks the user
        // is asked about.
        if (!fits && chunk->GetKindCode() == OBTYPE_GROUP) {
            delete chunk;
            Ask(IDS_PASTE_GROUP_REFUSED, MB_OK);
            return FALSE;
        }
        // A chunk outside the page skips the placement test for now; placeOutOfPage makes it after
        // moving the chunk inside.
        bool accepted = !fits || acceptable(*chunk);
        if (accepted && !preparationRefused_) {
            // AfterPaste receives the chunks accepted so far, so the order of the pending list
            // matters to this call.
            accepted = chunk->AfterPaste(target_.document->GetServices(), &lists_.accepted, TRUE) != FALSE;
            preparationRefused_ = !accepted;
        }
        if (accepted) {
            (fits ? lists_.accepted : lists_.outOfPage).push_back(chunk);
            continue;
        }
        delete chunk;
        if (!goOnAfterRefusal()) return FALSE;
    }
    if (preparationRefused_ || !placeOutOfPage() || lists_.accepted.empty()) return FALSE;
    CLayerList& layers = target_.document->GetLayerList();
    // A layer id that the target document lacks is replaced by the current layer; known ids are
    // kept.
    for (CObDataChunk* chunk : lists_.accepted)
        if (sOBHDR* record = chunk->GetRecord(); record && !FindLayerById(layers, record->layer))
            record->layer = static_cast<WORD>(EditorLayerState().currentLayer);
    auto* insert = new CInsertChunkListCmd(target_.document, lists_.accepted, target_.pageNumber);
    // The command has the chunks now. Left in the list, they would also be deleted by PasteLists.
    lists_.accepted.clear();
    if (!target_.document->RunCommand(insert)) delete insert;
    return TRUE;
}

}  // namespace

// Integer division drops the remainder: with a cell of 8, 19 becomes 16. A graphic panel uses the
// grid, and just when snapping is on; a size of zero or less returns the point unchanged.
model::Point PastePoint(const PasteTarget& target, model::Point point) {
    if (target.placement.graphicPanel) {
        if (!target.snapToGrid || target.grid.cx <= 0 || target.grid.cy <= 0) return point;
        return {target.grid.cx * (point.x / target.grid.cx), target.grid.cy * (point.y / target.grid.cy)};
    }
    if (target.cell.cx <= 0 || target.cell.cy <= 0) return point;
    return {target.cell.cx * (point.x / target.cell.cx), target.cell.cy * (point.y / target.cell.cy)};
}

BOOL PasteObjectArchive(const PasteTarget& target, std::span<const BYTE> archive, model::Point point) {
    ChunkArchiveContent content;
    const int onPage = static_cast<int>(target.placement.objects.size());
    // Generic buttons bring their macros: they are filed in the page's list
    // under new key codes as the archive is read.
    CMacroKeyDataVector* pageKeys = target.document->GetPageKeyMacros(target.pageNumber);
    ArchiveReadResult read;
    {
        // The inner block ends the scope right after reading, so the page's key list is in effect
        // for this archive alone.
        const CArchiveKeyListScope scope(pageKeys);
        read = ReadChunkArchive(archive, onPage, content, target.document->GetServices());
    }
    // The key codes are noted before Run, since Run takes the chunks over and may delete them.
    std::vector<WORD> adopted;
    for (CObDataChunk* chunk : content.chunks)
        if (auto* button = dynamic_cast<COldTouchCellData*>(chunk))
            if (CMacroKeyData* macro = button->GetKeyMacro()) adopted.push_back(macro->GetKeyCode());
    switch (read) {
        case ArchiveReadResult::TooManyObjects:
            Ask(IDS_PAGE_OBJECT_LIMIT, MB_OK, kMaxObjectsPerPage);
            return FALSE;
        case ArchiveReadResult::Invalid:
            return FALSE;
        case ArchiveReadResult::Ok:
            break;
    }
    const BOOL pasted = ArchivePaste(target, content).Run(PastePoint(target, point));
    // A refused paste leaves no macro behind.
    if (!pasted && pageKeys)
        for (WORD code : adopted) pageKeys->RemoveKey(code);
    return pasted;
}
