/*
 * Translates between the numeric codes used by the element and attribute classes and the names
 * used in XML. Two tables hold the pairs and are searched row by row from the top, up to a closing
 * row whose code is 0. An unknown code gives an empty name and an unknown name gives -1.
 */
#include "SVGTables.h"

#include <cstring>

// Codes are unique within one table only: 2 is g here and id among the attributes. SVGBuilder and
// the element constructors repeat these numbers, so they must change together.
const SVGTableEntry svgElementTable[] = {
    {1, 0, "svg"},      {2, 0, "g"},        {3, 0, "line"},     {4, 0, "rect"},
    {5, 0, "circle"},   {6, 0, "path"},     {7, 0, "polyline"}, {8, 0, "polygon"},
    {9, 0, "text"},     {10, 0, "clipPath"}, {11, 0, "ellipse"}, {0, 0, ""},
};

// The middle column is 1 for style properties, which is what svgIsStyleProperty reports.
const SVGTableEntry svgAttributeTable[] = {
    {2, 0, "id"},
    {3, 0, "height"},
    {4, 0, "width"},
    {5, 0, "style"},
    {6, 0, "transform"},
    {7, 0, "x1"},
    {8, 0, "x2"},
    {9, 0, "y1"},
    {10, 0, "y2"},
    {11, 0, "x"},
    {12, 0, "y"},
    {13, 0, "cx"},
    {14, 0, "cy"},
    {15, 0, "r"},
    {16, 0, "rx"},
    {17, 0, "ry"},
    {18, 0, "d"},
    {19, 0, "points"},
    {20, 0, "viewBox"},
    {21, 0, "body"},
    {22, 1, "fill"},
    {23, 1, "stroke"},
    {24, 1, "stroke-width"},
    {25, 1, "font-family"},
    {26, 1, "font-size"},
    {27, 1, "stroke-linejoin"},
    {28, 1, "stroke-linecap"},
    {29, 1, "stroke-miterlimit"},
    {30, 1, "fill-rule"},
    {31, 1, "fill-opacity"},
    {0, 0, ""},
};

namespace {

const SVGTableEntry* rowOfCode(const SVGTableEntry* table, unsigned int code) {
    for (const SVGTableEntry* row = table; row->code != 0; ++row) {
        if (row->code == code) return row;
    }
    return nullptr;
}

int codeOfName(const SVGTableEntry* table, const char* name) {
    if (name == nullptr) return -1;
    for (const SVGTableEntry* row = table; row->code != 0; ++row) {
        // The match is case sensitive: "clippath" does not find clipPath.
        if (std::strcmp(row->name, name) == 0) return row->code;
    }
    return -1;
}

} // namespace

const char* svgElementName(unsigned int code) {
    const SVGTableEntry* row = rowOfCode(svgElementTable, code);
    return row != nullptr ? row->name : "";
}

const char* svgAttributeName(unsigned int code) {
    const SVGTableEntry* row = rowOfCode(svgAttributeTable, code);
    return row != nullptr ? row->name : "";
}

int svgElementCode(const char* name) {
    return codeOfName(svgElementTable, name);
}

int svgAttributeCode(const char* name) {
    return codeOfName(svgAttributeTable, name);
}

bool svgIsStyleProperty(unsigned int code) {
    const SVGTableEntry* row = rowOfCode(svgAttributeTable, code);
    return row != nullptr && row->flag == 1;
}
