#pragma once
// VARIANT values compared by type and bytes, and written in the 32-bit
// layout of the data-advise streams.

#include <com/oleauto.h>
#include <opcda/opcda.h>

#include <vector>

#include "mirnetopcobjects_export.h"

namespace opc {

// Bytes of a scalar of the type (0 for types without a number: empty, null,
// strings, arrays); for pointer types the 32-bit size.
std::size_t scalarSize(VARTYPE vt);

// Same type and same value; different types are different values.
bool variantsEqual(const VARIANT& a, const VARIANT& b);

// The 16-byte record, then a string's length prefix, characters and
// terminator, or an array's 24-byte descriptor and its first dimension's
// elements: a string array's places (0) followed by its strings in that
// form, a variant array's 16-byte records followed by their strings.
MIRNETOPCOBJECTS_EXPORT void appendVariant32(std::vector<BYTE>& out, const VARIANT& value);

}  // namespace opc
