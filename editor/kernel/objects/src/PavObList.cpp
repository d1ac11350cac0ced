/*
 * Searches, filters and orders lists of page objects. The lists hold plain pointers, and nothing
 * here creates or deletes an object. Collecting functions append to the output without clearing it
 * and return how many they added. Lookups match an object's chunk by pointer or by number, and the
 * group lookups go down through member lists. The sorted insertions expect a list already in their
 * order.
 */
#include "kernel/objects/PavObList.h"

#include <algorithm>

namespace {

// Normalising comes first so that only a true zero extent is widened: left and right both 10
// become 10 and 11.
model::Rect AtLeastOnePixel(model::Rect r) {
    r = r.Normalized();
    if (r.right == r.left) ++r.right;
    if (r.bottom == r.top) ++r.bottom;
    return r;
}

// A null object, or one without a chunk, falls into category 0.
WORD CategoryOf(const CPavOb* object) {
    const CObDataChunk* chunk = object ? object->GetChunk() : nullptr;
    return chunk ? chunk->GetDrawClass() : 0;
}

// Finds members only, not the objects of the starting list. In each group the direct members are
// tried before the nested groups, and a group is searched to its full depth before the next one.
CPavOb* FindMemberIn(const PavObList& list, const CObDataChunk* chunk) {
    for (CPavOb* object : list) {
        const PavObList* members = object ? object->GetMemberList() : nullptr;
        if (!members) continue;
        for (CPavOb* member : *members)
            if (member && member->GetChunk() == chunk) return member;
        if (CPavOb* nested = FindMemberIn(*members, chunk)) return nested;
    }
    return nullptr;
}

}  // namespace

int CollectChunks(const PavObList& list, CObDataChunkVector& out) {
    int count = 0;
    for (CPavOb* object : list) {
        if (!object || !object->GetChunk()) continue;
        out.push_back(object->GetChunk());
        ++count;
    }
    return count;
}

int CollectOverlapping(const PavObList& list, const CPavOb* object, bool anyCategory, PavObList* out) {
    if (!object) return 0;
    const model::Rect area = AtLeastOnePixel(object->GetRect());
    const WORD category = CategoryOf(object);
    int count = 0;
    for (CPavOb* other : list) {
        if (!other || !AtLeastOnePixel(other->GetRect()).Intersects(area)) continue;
        if (!anyCategory && CategoryOf(other) != category) continue;
        // Without an output list the call only counts.
        if (out) out->push_back(other);
        ++count;
    }
    return count;
}

// Hits come in drawing order, so the last one appended is the topmost.
int CollectHit(const PavObList& list, model::Point point, PavObList& out) {
    int count = 0;
    for (CPavOb* object : list)
        if (object && object->HitTest(point)) {
            out.push_back(object);
            ++count;
        }
    return count;
}

CPavOb* FindNext(const PavObList& list, const CPavOb* object) {
    const auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end() || it + 1 == list.end()) return nullptr;
    return *(it + 1);
}

CPavOb* FindPrevious(const PavObList& list, const CPavOb* object) {
    const auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) return list.empty() ? nullptr : list.back();
    return it == list.begin() ? nullptr : *(it - 1);
}

// A null chunk matches the first object that has none, whereas FindByChunkNumber returns null for
// it.
CPavOb* FindByChunk(const PavObList& list, const CObDataChunk* chunk) {
    for (CPavOb* object : list)
        if (object && object->GetChunk() == chunk) return object;
    return nullptr;
}

CPavOb* FindByChunkNumber(const PavObList& list, const CObDataChunk* chunk) {
    if (!chunk) return nullptr;
    for (CPavOb* object : list)
        if (object && object->GetChunk() && object->GetChunk()->GetNumber() == chunk->GetNumber()) return object;
    return nullptr;
}

namespace {

// Results follow the order of the chunks, not of the list. A chunk without an object is skipped,
// and one given twice adds its object twice.
template <class Find>
int CollectFound(const PavObList& list, const CObDataChunkVector& chunks, PavObList& out, Find find) {
    int count = 0;
    for (CObDataChunk* chunk : chunks)
        if (CPavOb* object = find(list, chunk)) {
            out.push_back(object);
            ++count;
        }
    return count;
}

}  // namespace

int CollectByChunks(const PavObList& list, const CObDataChunkVector& chunks, PavObList& out) {
    return CollectFound(list, chunks, out, FindByChunk);
}

int CollectByChunkNumbers(const PavObList& list, const CObDataChunkVector& chunks, PavObList& out) {
    return CollectFound(list, chunks, out, FindByChunkNumber);
}

CPavOb* FindMemberInGroups(const PavObList& list, const CObDataChunk* chunk) { return FindMemberIn(list, chunk); }

CPavOb* FindGroupOfChunk(const PavObList& list, const CObDataChunk* chunk) {
    for (CPavOb* object : list) {
        const PavObList* members = object ? object->GetMemberList() : nullptr;
        if (!members) continue;
        // However deep the chunk lies, the group returned is the one in the given list.
        if (FindByChunk(*members, chunk) || FindMemberIn(*members, chunk)) return object;
    }
    return nullptr;
}

// The object lands one past the returned index: after an anchor at 2 it stands at 3.
int InsertAfter(PavObList& list, const CPavOb* anchor, CPavOb* object) {
    const auto it = std::find(list.begin(), list.end(), anchor);
    if (it == list.end()) return -1;
    const int index = static_cast<int>(it - list.begin());
    list.insert(it + 1, object);
    return index;
}

// The returned index is the anchor's old one, which the object now takes, while the anchor moves
// up by one.
int InsertBefore(PavObList& list, const CPavOb* anchor, CPavOb* object) {
    const auto it = std::find(list.begin(), list.end(), anchor);
    if (it == list.end()) return -1;
    const int index = static_cast<int>(it - list.begin());
    list.insert(it, object);
    return index;
}

void InsertByLayout(PavObList& list, CPavOb* object) {
    const WORD category = CategoryOf(object);
    const model::Point cells = object && object->GetChunk() ? object->GetChunk()->GetPositionInCells() : model::Point{};
    // Stops at the first element that belongs after the object, so equal positions keep their
    // order of insertion. With (0,0), (5,0) and (0,1) in a category, (3,0) goes before (5,0).
    const auto it = std::find_if(list.begin(), list.end(), [&](const CPavOb* other) {
        const WORD otherCategory = CategoryOf(other);
        if (otherCategory != category) return otherCategory > category;
        const model::Point at = other->GetChunk() ? other->GetChunk()->GetPositionInCells() : model::Point{};
        return at.y > cells.y || (at.y == cells.y && at.x > cells.x);
    });
    list.insert(it, object);
}

// Orders 1, 3, 3, 5 take a new 3 just before the 5. A null object counts as order 0, and null
// elements are passed over in the search.
void InsertByOrder(PavObList& list, CPavOb* object) {
    const LONG order = object ? object->GetOrder() : 0;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const CPavOb* other) { return other && other->GetOrder() > order; });
    list.insert(it, object);
}

// Inserting one by one into a new list keeps objects of equal order in their former sequence. The
// old list is replaced only at the end.
void SortByOrder(PavObList& list) {
    PavObList sorted;
    sorted.reserve(list.size());
    for (CPavOb* object : list) InsertByOrder(sorted, object);
    list.swap(sorted);
}
