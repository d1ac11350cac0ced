// Sorting a list of page objects. Every sort inserts the elements one by one
// into a new list, each before the first element it must precede, so equal
// elements keep their order.
#include <functional>

#include "model/chunks/ObDataChunkVector.h"

namespace {

using Precedes = std::function<bool(const CObDataChunk&, const CObDataChunk&)>;

void InsertionSort(CObDataChunkVector& list, const Precedes& precedes) {
    CObDataChunkVector sorted;
    sorted.reserve(list.size());
    for (CObDataChunk* element : list) {
        auto at = sorted.begin();
        while (at != sorted.end() && !(element && *at && precedes(*element, **at))) ++at;
        sorted.insert(at, element);
    }
    list.swap(sorted);
}

// Attribute fields (draw class 10) count as 1.5 in the legacy order: after
// colour boxes, before bitmaps. Classes are doubled to stay in integers.
int LegacyDrawRank(const CObDataChunk& object) {
    const int drawClass = object.GetDrawClass();
    return drawClass == 10 ? 3 : drawClass * 2;
}

int DrawRank(const CObDataChunk& object) { return object.GetDrawClass() * 2; }

bool PrecedesByPlacement(const CObDataChunk& a, const CObDataChunk& b, int (*rank)(const CObDataChunk&)) {
    const model::Rect ra = a.GetRect(), rb = b.GetRect();
    if (ra.top != rb.top) return ra.top < rb.top;
    if (ra.left != rb.left) return ra.left < rb.left;
    if (ra.Width() != rb.Width()) return ra.Width() > rb.Width();
    if (ra.Height() != rb.Height()) return ra.Height() > rb.Height();
    return rank(a) < rank(b);
}

}  // namespace

void CObDataChunkVector::SortByZOrder() {
    InsertionSort(*this, [](const CObDataChunk& a, const CObDataChunk& b) { return a.GetZOrder() < b.GetZOrder(); });
}

void CObDataChunkVector::SortByDrawClass() {
    InsertionSort(*this, [](const CObDataChunk& a, const CObDataChunk& b) {
        if (a.GetDrawClass() != b.GetDrawClass()) return a.GetDrawClass() < b.GetDrawClass();
        const model::Point pa = a.GetPositionInCells(), pb = b.GetPositionInCells();
        return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
    });
}

void CObDataChunkVector::SortByPlacement() {
    InsertionSort(*this, [](const CObDataChunk& a, const CObDataChunk& b) {
        return PrecedesByPlacement(a, b, DrawRank);
    });
}

void CObDataChunkVector::SortByPlacementLegacy() {
    InsertionSort(*this, [](const CObDataChunk& a, const CObDataChunk& b) {
        return PrecedesByPlacement(a, b, LegacyDrawRank);
    });
}
