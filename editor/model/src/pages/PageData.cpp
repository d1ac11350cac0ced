/*
 * Owns the objects of one page, split into lists by sort, and keeps a separate draw list with the
 * same pointers in z order. Objects enter through AddObject, which picks the list with ListOf, and
 * a document, when given, takes part in adding and removing. An object added without the rebuild
 * flag stays out of the draw list until RebuildDrawList runs. Fields and used rows are exchanged
 * with the project image through the page record, which special pages do not have. The overlap
 * check does its work only on panels that are not pixel-addressed.
 */
#include "model/pages/PageData.h"

#include <algorithm>
#include <cstdio>

#include "model/project/ModelStrings.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/fields/FieldRecVector.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "model/resource.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CPageData, CDataChunk)

using model::PageList;

namespace model {

// Nine consecutive numbers map to the codes 1 to 9: the first special page gives 1, the one eight
// higher gives 9. The data entry popup is tested after that run and gives 10.
int SpecialPageCodeFromCommand(int pageNumber) {
    if (pageNumber >= FIRST_SPECIAL_PAGE_NUMBER && pageNumber <= FIRST_SPECIAL_PAGE_NUMBER + 8)
        return pageNumber - FIRST_SPECIAL_PAGE_NUMBER + 1;
    return pageNumber == DATA_ENTRY_POPUP_PAGE ? 10 : SPECIAL_PAGE_CODE_REGULAR;
}

int CommandFromSpecialPageCode(int typeCode) { return SpecialPageNumberFromCode(typeCode); }

}  // namespace model

namespace {

constexpr PageList kAllLists[] = {PageList::Bitmaps,     PageList::Fields,     PageList::TouchCells,
                                  PageList::StaticTexts, PageList::SvgObjects, PageList::Videos};
// The order in which objects are looked up by number.
constexpr PageList kSearchOrder[] = {PageList::Bitmaps,     PageList::TouchCells, PageList::Fields,
                                     PageList::StaticTexts, PageList::SvgObjects, PageList::Videos};

constexpr BYTE kTouchKinds[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 11};
constexpr BYTE kKindBitmap = 13;
constexpr BYTE kKindVideo = 36;
constexpr BYTE kKindStaticText = 10;

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

}  // namespace

CPageData::CPageData(int pageNumber) : pageNumber_(pageNumber), editBuffer_(pageNumber) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // Remembered so that AdaptToPanelModel can tell whether the text grid has changed.
    columns_ = panel.TextColumns();
    rows_ = panel.TextRows();
}

CPageData::~CPageData() {
    // Objects are taken out of the document only while it has a project; otherwise they are just
    // deleted.
    model::PavimoDocServices* document = CurrentProject() ? model::GetCurrentDoc() : nullptr;
    for (CObDataChunkVector& list : lists_) {
        for (CObDataChunk* object : list) {
            if (!object) continue;
            if (document) object->RemoveFromDocument(document);
            delete object;
        }
        list.clear();
    }
}

// The first match decides, so the order of the tests matters: a data field goes to Fields even if
// its kind code would fit a later test.
model::PageList CPageData::ListOf(const CObDataChunk& object) {
    if (object.IsDataField()) return PageList::Fields;
    if (dynamic_cast<const CSVGDataChunk*>(&object)) return PageList::SvgObjects;
    const BYTE kind = object.GetKindCode();
    if (kind == kKindBitmap) return PageList::Bitmaps;
    if (kind == kKindVideo) return PageList::Videos;
    if (kind == kKindStaticText || kind == OBTYPE_TTF_TEXT) return PageList::StaticTexts;
    // Either test is enough: a touch order other than 10, or a kind from kTouchKinds. An object
    // that matches nothing gets Count, which AddObject refuses.
    if (object.GetTouchOrder() != 10 || std::find(std::begin(kTouchKinds), std::end(kTouchKinds), kind) != std::end(kTouchKinds))
        return PageList::TouchCells;
    return PageList::Count;
}

void CPageData::SetPageNumber(int number) {
    pageNumber_ = number;
    editBuffer_.SetPageNumber(number);
    GetEditBuffer().SetPageNumber(number);
}

void CPageData::LoadFromImage(int pageNumber) { SetPageNumber(pageNumber); }

void CPageData::LoadFields(sPROJECT& project) {
    const sPAGEREC* record = GetPageRecord(project);
    if (!record || !StoresList(PageList::Fields)) return;
    CFieldRecVector fields;
    fields.LoadFromPageRecord(*record, nullptr, &project.bitmapTable);
    // No document is passed, so the fields are not registered with one, and the draw list is left
    // for the caller to rebuild. The page owns a field once AddObject accepts it; a refused one is
    // deleted here.
    for (CFieldRec* field : fields)
        if (!AddObject(nullptr, field, false, false)) delete field;
}

bool CPageData::StoreFields(sPROJECT& project) {
    sPAGEREC* record = GetPageRecord(project);
    // Having nothing to store counts as success, as on a special page without a record.
    if (!record || !StoresList(PageList::Fields)) return true;
    CFieldRecVector fields;
    CObDataChunkVector& list = GetList(PageList::Fields);
    for (CObDataChunk* object : list)
        if (auto* field = dynamic_cast<CFieldRec*>(object)) fields.push_back(field);
    if (!fields.StoreToPageRecord(*record, nullptr, &project)) return false;
    // The page keeps its fields in the order they were stored in.
    list.assign(fields.begin(), fields.end());
    return true;
}

sPAGEREC* CPageData::GetPageRecord(const sPROJECT& project) const {
    if (pageNumber_ >= FIRST_SPECIAL_PAGE_NUMBER) return nullptr;
    return model::GetPageRecord(project, pageNumber_);
}

int CPageData::GetPanelPageCode() const {
    // An ordinary page gets bit 15 set: page 5 becomes 0x8005. A special number without a case
    // below gives -1.
    if (!IsSpecial()) return pageNumber_ | 0x8000;
    switch (pageNumber_) {
        case 32812: return 1;
        case 32813: return 2;
        case 32814: return 11;
        case 32818: return 7;
        case 32819: return 8;
        case 32820: return 9;
        case DATA_ENTRY_POPUP_PAGE: return 10;
        default: return -1;
    }
}

int CPageData::PageRows() const { return model::GetPageRowCount(); }

// ---- objects ----------------------------------------------------------------

CObDataChunk* CPageData::FindObject(DWORD number) const {
    // AddObject does not check that numbers are unique. With a duplicate, the earlier list in
    // kSearchOrder wins, so a bitmap is found before a touch cell.
    for (PageList list : kSearchOrder)
        for (CObDataChunk* object : GetList(list))
            if (object && object->GetNumber() == number) return object;
    return nullptr;
}

// Takes ownership only when it returns TRUE; after FALSE the caller still has to deal with the
// object. Null, a pointer already in a list and an object without a fitting list are refused. The
// document is asked before the insertion, so its refusal leaves the lists untouched.
BOOL CPageData::AddObject(model::PavimoDocServices* document, CObDataChunk* object, bool, bool rebuild) {
    if (!object) return FALSE;
    for (const CObDataChunkVector& list : lists_)
        if (std::find(list.begin(), list.end(), object) != list.end()) return FALSE;
    const PageList kind = ListOf(*object);
    if (kind == PageList::Count) return FALSE;
    if (document && !object->AddToDocument(document)) return FALSE;
    CObDataChunkVector& list = GetList(kind);
    if (kind == PageList::TouchCells) {
        // Keeps touch cells in ascending touch order, equal ones in order of arrival: a 3 added to
        // 1, 3, 5 goes just before the 5.
        auto at = std::find_if(list.begin(), list.end(), [&](CObDataChunk* other) {
            return other && other->GetTouchOrder() > object->GetTouchOrder();
        });
        list.insert(at, object);
    } else {
        list.push_back(object);
    }
    if (const sOBHDR* record = object->GetRecord()) object->RememberStyle(*record);
    if (rebuild) RebuildDrawList();
    return TRUE;
}

int CPageData::AddObjects(model::PavimoDocServices* document, CObDataChunkVector& objects) {
    int added = 0;
    // The caller's vector ends up with just the accepted objects, which now belong to the page.
    // erase returns the next position, so the iterator is advanced by hand only after a success.
    // The draw list is rebuilt once at the end instead of once per object.
    for (auto it = objects.begin(); it != objects.end();) {
        if (AddObject(document, *it, true, false)) {
            ++added;
            ++it;
        } else {
            delete *it;
            it = objects.erase(it);
        }
    }
    if (added) RebuildDrawList();
    return added;
}

// Stops at the first object with the number. With deleteObject false the object survives and is
// the caller's to delete, so the caller needs its own pointer before the call.
BOOL CPageData::RemoveObject(model::PavimoDocServices* document, DWORD number, bool deleteObject, bool rebuild) {
    for (PageList kind : kSearchOrder) {
        CObDataChunkVector& list = GetList(kind);
        auto it = std::find_if(list.begin(), list.end(), [&](CObDataChunk* o) { return o && o->GetNumber() == number; });
        if (it == list.end()) continue;
        CObDataChunk* object = *it;
        // Asked before anything changes: if the document refuses, the object stays in its list.
        if (document && !object->RemoveFromDocument(document)) return FALSE;
        list.erase(it);
        // Done even when no rebuild follows, or the draw list would keep a pointer to a deleted
        // object.
        drawingList_.Remove(object);
        if (deleteObject) delete object;
        if (rebuild) RebuildDrawList();
        return TRUE;
    }
    return FALSE;
}

void CPageData::RemoveObjects(model::PavimoDocServices* document, const CObDataChunkVector& objects,
                              bool deleteObjects) {
    // Numbers are gathered first because the loop below may delete the objects, and the vector
    // passed in could be one of the page's own lists, which shrinks as objects go.
    std::vector<DWORD> numbers;
    for (CObDataChunk* object : objects)
        if (object) numbers.push_back(object->GetNumber());
    for (DWORD number : numbers) RemoveObject(document, number, deleteObjects, false);
    RebuildDrawList();
}

// The object on the page keeps its address and takes over what CopyNumbers transfers, so the
// page's lists need no change. The copy is fitted to the page first and stays altered even if
// CanReplace then refuses. It is not deleted here.
BOOL CPageData::ReplaceObject(model::PavimoDocServices* document, CObDataChunk* object, CObDataChunk* copy) {
    if (!object || !copy) return FALSE;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::Rect page{0, 0, columns_ * panel.CharWidth(), PageRows() * panel.CharHeight()};
    model::Rect rect = copy->GetRect();
    const model::Rect before = rect;
    const LONG gridX = std::max(1, panel.CharWidth()), gridY = std::max(1, panel.CharHeight());
    if (rect.left < page.left) {
        if (rect.right < page.left) rect.right = page.left;
        rect.left = page.left;
    }
    if (rect.right > page.right) {
        // A rectangle wholly beyond the right edge is pulled in and cut to at most one cell: on a
        // page 320 wide with cells of 8, 330..350 becomes 312..320.
        if (rect.left > page.right) rect.left = page.right - std::min(rect.Width(), gridX);
        rect.right = page.right;
    }
    if (rect.top < page.top) {
        if (rect.bottom < page.top) rect.bottom = page.top;
        rect.top = page.top;
    }
    if (rect.bottom > page.bottom) {
        if (rect.top > page.bottom) rect.top = page.bottom - std::min(rect.Height(), gridY);
        rect.bottom = page.bottom;
    }
    if (!(rect == before)) copy->SetRectExact(rect);
    if (!copy->CanReplace(document, object)) return FALSE;
    // Bitmaps are released while the object still has its old content and registered again once it
    // has the new, so each call sees the state it has to account for.
    if (document) document->ReleaseObjectBitmaps(*object);
    object->CopyNumbers(*copy);
    object->OnReplaced(document);
    if (const sOBHDR* record = object->GetRecord()) object->RememberStyle(*record);
    if (document) document->RegisterObjectBitmaps(*object);
    return TRUE;
}

int CPageData::GetObjectCount() const {
    int count = 0;
    for (const CObDataChunkVector& list : lists_) count += static_cast<int>(list.size());
    return count;
}

// Appends to the vector, so entries from before the call stay and count in the result. Null
// entries are passed on, and callers have to test for them.
int CPageData::CollectObjects(CObDataChunkVector& list) const {
    for (PageList kind : kAllLists)
        for (CObDataChunk* object : GetList(kind)) list.push_back(object);
    return static_cast<int>(list.size());
}

void CPageData::CollectObjectsOnLayers(const std::vector<WORD>& layers, CObDataChunkVector& out) const {
    CObDataChunkVector all;
    CollectObjects(all);
    for (CObDataChunk* object : all) {
        const sOBHDR* record = object ? object->GetRecord() : nullptr;
        if (record && std::find(layers.begin(), layers.end(), record->layer) != layers.end()) out.push_back(object);
    }
}

void CPageData::RebuildDrawList() {
    drawingList_.clear();
    CollectObjects(drawingList_);
    // Sorting comes first so that ArrangeGroups starts from a list in z order.
    drawingList_.SortByZOrder();
    drawingList_.ArrangeGroups(true, false);
}

// Sorts a temporary vector, so the page's own lists keep their order; what lasts is what
// AssignZOrder or RenumberZOrder leaves in the objects. Pixel-addressed panels start from the
// existing z order, other panels from the draw class.
void CPageData::SortForPanel(bool assign) {
    CObDataChunkVector all;
    CollectObjects(all);
    if (model::CurrentPanelDescription().IsPixelAddressed())
        all.SortByZOrder();
    else
        all.SortByDrawClass();
    if (assign)
        all.AssignZOrder();
    else
        all.RenumberZOrder();
}

void CPageData::RemoveInvalidObjects(model::PavimoDocServices* document) {
    for (CObDataChunkVector& list : lists_) list.RemoveInvalid(document);
    // The draw list may still point to objects just removed, so it is rebuilt at once.
    RebuildDrawList();
    SortForPanel(false);
}

void CPageData::PrepareForStore() {
    for (PageList kind : kAllLists)
        if (StoresList(kind)) GetList(kind).PrepareAllForStore();
}

BOOL CPageData::RefreshRecord() {
    for (PageList kind : kAllLists)
        if (StoresList(kind)) GetList(kind).RefreshAll();
    RebuildDrawList();
    SortForPanel(false);
    return TRUE;
}

BOOL CPageData::InsertLanguage(int position, int source) {
    for (CObDataChunkVector& list : lists_)
        for (CObDataChunk* object : list)
            if (object) object->InsertLanguage(position, source);
    return TRUE;
}

void CPageData::DeleteLanguage(int position) {
    for (CObDataChunkVector& list : lists_)
        for (CObDataChunk* object : list)
            if (object) object->DeleteLanguage(position);
}

void CPageData::MoveLanguage(int a, int b, int c) {
    for (CObDataChunkVector& list : lists_)
        for (CObDataChunk* object : list)
            if (object) object->MoveLanguage(a, b, c);
}

// ---- rows and the image ---------------------------------------------------

std::pair<int, int> CPageData::GetUsedRows() const {
    const int charHeight = std::max(1, model::CurrentPanelDescription().CharHeight());
    // These start values stand if no object has a non-empty rectangle: row 0 as last and the
    // bottom row as first. The returned pair carries last before first.
    int last = 0;
    int first = PageRows() - 1;
    CObDataChunkVector all;
    CollectObjects(all);
    for (const CObDataChunk* object : all) {
        if (!object || object->GetRectInCells().IsEmpty()) continue;
        const model::Rect pixels = object->GetRect();
        // The bottom edge is exclusive and rounded up to whole rows: with rows 16 pixels high, a
        // bottom of 32 gives row 1 and 33 gives row 2.
        last = std::max(last, (pixels.bottom + charHeight - 1) / charHeight - 1);
        first = std::min<int>(first, object->GetRectInCells().top);
    }
    return {last, first};
}

void CPageData::StoreIntoImage(const sPROJECT& project) {
    const int last = model::CurrentPanelDescription().StoresAllRows() ? rows_ - 1 : GetUsedRows().first;
    // The row is stored in one byte, so it is limited to 0..255 before the cast.
    const BYTE value = static_cast<BYTE>(std::clamp(last, 0, 255));
    if (sPAGEREC* record = GetPageRecord(project)) record->lastUsedRow = value;
    // With a language table, each language's entry needs its own copy of the byte. Without one,
    // SetPageCellByte would reach the same record field as the line above.
    if (model::HasLanguageTable(project))
        for (int language = 0; language < model::LanguageCount(project); ++language)
            model::SetPageCellByte(project, pageNumber_ - 1, language, value);
}

BOOL CPageData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                  bool showMessage) {
    if (panel.TextColumns() != columns_ || panel.TextRows() != rows_) {
        columns_ = panel.TextColumns();
        rows_ = panel.TextRows();
        if (sPROJECT* project = CurrentProject()) {
            const int high = PageRows() - 1;
            // low never exceeds high, as clamp requires. With 25 page rows and 20 panel rows the
            // range is 19..24, so a stored 10 becomes 19 and a stored 30 becomes 24.
            const int low = std::min(high, panel.TextRows() - 1);
            for (int language = 0; language < model::LanguageCount(*project); ++language) {
                // Without a language table the languages share one byte, so one pass is enough.
                if (language > 0 && !model::HasLanguageTable(*project)) break;
                const int row = model::GetPageCellByte(*project, pageNumber_ - 1, language);
                model::SetPageCellByte(*project, pageNumber_ - 1, language,
                                       static_cast<BYTE>(std::clamp(row, std::max(0, low), std::max(0, high))));
            }
        }
    }
    // The edit buffer and the objects are adapted even if the text grid has not changed.
    GetEditBuffer().AdaptToPanelModel(panel);
    for (PageList kind : {PageList::Fields, PageList::Bitmaps, PageList::TouchCells, PageList::StaticTexts,
                          PageList::SvgObjects, PageList::Videos})
        GetList(kind).AdaptAllToPanelModel(document, panel, showMessage);
    return TRUE;
}

// ---- overlaps ---------------------------------------------------------------

namespace {

constexpr DWORD kFlagBitmap = 0x01;
constexpr DWORD kFlagCharShape = 0x40;
constexpr DWORD kFlagsNeverConflict = 0x200 | 0x88;
constexpr DWORD kFlagDataEntry = 0x800;
constexpr std::size_t kBitmapRowsSharedOffset = 404;

// The left edge belongs to the range, the right edge does not: for 16..48, both 16 and 47 lie
// within, 48 does not.
bool LeftEdgeWithin(LONG x, const model::Rect& r) { return x >= r.left && x < r.right; }

}  // namespace

// Decides whether two objects whose flags permit an overlap still clash by position. The roles
// differ: if b is a bitmap and a is not, b's left edge must lie within a; if b is no bitmap, a
// bitmap or data entry a is tested by its own left edge within b. Other pairs do not clash.
bool CPageData::PlacementConflict(const model::Rect& rectOfA, const CObDataChunk& a, const CObDataChunk& b) {
    if ((a.GetPlacementFlags() | b.GetPlacementFlags()) & kFlagsNeverConflict) return false;
    const model::Rect rectOfB = b.GetRect();
    if (b.GetPlacementFlags() & kFlagBitmap) {
        if (a.GetPlacementFlags() & kFlagBitmap) {
            // Two bitmaps with the same left edge clash at any height. With different left edges
            // they clash if they overlap vertically, unless the project's byte at
            // kBitmapRowsSharedOffset is set. Without a project that byte counts as clear.
            if (rectOfA.left == rectOfB.left) return true;
            const sPROJECT* project = CurrentProject();
            const bool rowsShared = project && reinterpret_cast<const BYTE*>(project)[kBitmapRowsSharedOffset];
            return !rowsShared && rectOfA.top < rectOfB.bottom && rectOfB.top < rectOfA.bottom;
        }
        return LeftEdgeWithin(rectOfB.left, rectOfA);
    }
    if (a.GetPlacementFlags() & (kFlagBitmap | kFlagDataEntry)) return LeftEdgeWithin(rectOfA.left, rectOfB);
    return false;
}

// Contact in cells is tested first. If a's overlap mask does not admit b's flags, contact alone is
// a conflict; if it does, PlacementConflict decides from the pixel rectangles. Only a's mask is
// consulted, so swapping the arguments can change the answer.
bool CPageData::ObjectsConflict(const CObDataChunk& a, const CObDataChunk& b) {
    const model::Rect cells = a.GetRectInCells();
    bool contact = false;
    if (a.GetPlacementFlags() & kFlagCharShape) {
        // Just the outline counts, one cell thick, so an object lying wholly inside the frame
        // makes no contact. For columns 2..6 and rows 3..7 with exclusive ends, the strips are
        // columns 2 and 5 and rows 3 and 6.
        contact = b.IntersectsRect({cells.left, cells.top, cells.left + 1, cells.bottom}) ||
                  b.IntersectsRect({cells.left, cells.top, cells.right, cells.top + 1}) ||
                  b.IntersectsRect({cells.right - 1, cells.top, cells.right, cells.bottom}) ||
                  b.IntersectsRect({cells.left, cells.bottom - 1, cells.right, cells.bottom});
    } else if (a.GetPlacementFlags() & kFlagBitmap) {
        // A bitmap makes contact through its leftmost column alone.
        contact = b.IntersectsRect({cells.left, cells.top, cells.left + 1, cells.bottom});
    } else {
        contact = b.IntersectsRect(cells);
    }
    if (!contact) return false;
    if ((a.GetOverlapMask() & b.GetPlacementFlags()) == 0) return true;
    return PlacementConflict(a.GetRect(), a, b);
}

// Stops at the first conflict, reports it in a message box and returns FALSE, so one call shows at
// most one pair. Pixel-addressed panels pass without a check.
BOOL CPageData::CheckOverlaps(const std::string& pageText) const {
    if (model::CurrentPanelDescription().IsPixelAddressed()) return TRUE;
    CObDataChunkVector objects;
    CollectObjects(objects);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CObDataChunk* a = objects[i];
        if (!a || !a->IsValid() || a->GetKindCode() == OBTYPE_GROUP) continue;
        // Starting after i takes each pair once, with the earlier object in the role of a. The
        // collecting order therefore decides whose overlap mask applies.
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            const CObDataChunk* b = objects[j];
            if (!b || b->GetNumber() == a->GetNumber() || b->GetKindCode() == OBTYPE_GROUP) continue;
            if (!ObjectsConflict(*a, *b)) continue;
            // Cell positions count from 0, the message from 1, and the row is passed before the
            // column: x 4 and y 2 go in as 3, 5.
            const model::Point at = a->GetPositionInCells(), other = b->GetPositionInCells();
            char message[1024];
            std::snprintf(message, sizeof message, model::LoadModelString(IDS_OBJECTS_OVERLAP).c_str(),
                          pageText.c_str(), a->GetTypeName().c_str(), at.y + 1, at.x + 1, b->GetTypeName().c_str(),
                          other.y + 1, other.x + 1);
            MessageBox(nullptr, message, nullptr, MB_OK);
            return FALSE;
        }
    }
    return TRUE;
}
