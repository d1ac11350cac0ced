// The element and attribute tables of the SVG model: numeric codes, names,
// and which attributes are presentation properties kept in the style attribute.
#pragma once
#include "msvg_export.h"

#include <cstdint>

#pragma pack(push, 1)
struct SVGTableEntry {
    uint16_t code;
    uint16_t flag;     // 1 for a style property
    char name[32];     // at most 31 characters and a NUL
};
#pragma pack(pop)
static_assert(sizeof(SVGTableEntry) == 36, "a table row is a code, a flag and a 32-byte name");

// Each table ends with a row whose code is 0.
extern const SVGTableEntry svgElementTable[];
extern const SVGTableEntry svgAttributeTable[];

// The name of the first row with the code; an empty text for a code not in the table.
MSVG_EXPORT const char* svgElementName(unsigned int code);
MSVG_EXPORT const char* svgAttributeName(unsigned int code);
// The code of the first row with exactly that name (case matters), or -1.
MSVG_EXPORT int svgElementCode(const char* name);
MSVG_EXPORT int svgAttributeCode(const char* name);
// True for the attributes that live inside the style attribute.
MSVG_EXPORT bool svgIsStyleProperty(unsigned int code);
