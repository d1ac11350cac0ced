// The touch and page objects of one page, owned by the project object, in the
// order the page picture draws them once sorted.
#pragma once

#include <memory>
#include <vector>

#include "rpproject_export.h"
#include "rpproject/CTouchDesc.h"

class RPPROJECT_EXPORT CGraphicObjectArray : public std::vector<std::unique_ptr<CTouchDesc>> {
public:
    // The drawing layer of a descriptor: byte 2 of its own record copy, where
    // the touch list stamps it; 0 for an object without a record.
    static BYTE layerOf(const CTouchDesc& object);
    // -1, 0 or 1 as the first object's layer is below, equal to or above the second's.
    static int compare(const CObject* first, const CObject* second);
    // Orders the objects by ascending layer in place (a Shell sort, so the
    // order within one layer is the one the panel's own editor gives).
    void sort();
};
