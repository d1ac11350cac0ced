/*
 * Stores plain pointers to strings: the copy constructor and assignment share the pointed-to
 * strings, copy() makes new ones, and only deleteAll() deletes them.
 */
#include "CMLStringVector.h"

#include "CLightMLStringBasic.h"

CMLStringVector::CMLStringVector() = default;

CMLStringVector::CMLStringVector(const CMLStringVector& other) = default;

CMLStringVector::~CMLStringVector() = default;

CMLStringVector& CMLStringVector::operator=(const CMLStringVector& other) = default;

void CMLStringVector::copy(const CMLStringVector* other) {
    if (other == this) return;
    // This drops the old pointers without deleting their strings.
    clear();
    if (other == nullptr) return;
    reserve(other->size());
    for (const CLightMLStringBasic* source : *other) push_back(source ? new CLightMLStringBasic(*source) : nullptr);
}

void CMLStringVector::deleteAll() {
    for (CLightMLStringBasic* string : *this) delete string;
    clear();
}
