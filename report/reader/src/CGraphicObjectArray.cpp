/*
 * Orders touch objects by ascending layer, which is the third byte of an object's record, using a
 * Shell sort; a record shorter than three bytes counts as layer 0.
 */
#include "rpproject/CGraphicObjectArray.h"

#include <utility>

BYTE CGraphicObjectArray::layerOf(const CTouchDesc& object) {
    const std::vector<BYTE>& record = object.Record();
    return record.size() > 2 ? record[2] : 0;
}

int CGraphicObjectArray::compare(const CObject* first, const CObject* second) {
    const BYTE a = layerOf(*static_cast<const CTouchDesc*>(first));
    const BYTE b = layerOf(*static_cast<const CTouchDesc*>(second));
    return a == b ? 0 : (a > b ? 1 : -1);
}

void CGraphicObjectArray::sort() {
    const std::size_t count = size();
    // With 5 objects the gap climbs 1, 4, 13, and the passes then use 4 and 1. The last pass, with
    // gap 1, completes the order.
    std::size_t gap = 1;
    while (gap <= count) gap = 3 * gap + 1;
    while (gap > 2) {
        gap /= 3;
        for (std::size_t i = gap; i < count; ++i) {
            // k is the upper element of the pair being compared.
            for (std::size_t k = i; k >= gap; k -= gap) {
                auto& lower = (*this)[k - gap];
                auto& upper = (*this)[k];
                if (compare(upper.get(), lower.get()) >= 0) break;
                std::swap(lower, upper);
            }
        }
    }
}
