// What a host hands a plug-in's GetProjectElement together with an element's
// data: the element record to fill (for tags the tag table and the project
// that keeps the tags' names), the project whose network applies, the length
// of the data and the panel network's entry (the station) it is meant for.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct sELEMENTREQUEST {
    VADDR element;   // 0: sTAGELEMENT for tags
    VADDR project;   // 4: sPROJECT
    DWORD length;    // 8: bytes of the element's data
    WORD station;    // 12: the panel network's entry
};
struct sTAGELEMENT {
    VADDR tagTable;  // 0: sTAGFOLDER
    VADDR project;   // 4: sPROJECT whose string folder holds the names
};
#pragma pack(pop)

static_assert(sizeof(sELEMENTREQUEST) == 14);
static_assert(offsetof(sELEMENTREQUEST, station) == 12);
static_assert(sizeof(sTAGELEMENT) == 8);
