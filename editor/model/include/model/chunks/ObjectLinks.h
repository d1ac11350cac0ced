// The object link tables of the setup block, written for images that leave
// the editor (ROM files, USB images, downloads) and read back when such an
// image is opened: the panel finds there, by object number, the properties
// that a controller value changes at run time.
//
// Setup block slots (each a pointer to a {u32 count, pointer} table):
//   +44 graphic panels: 18-byte entries of the objects with dynamic properties;
//   +48 character panels: 12-byte page entries, each naming 9-byte entries of
//       the page's drawn objects;
//   +52 character panels: 7-byte entries of the pages' touch objects.
#pragma once

#include <cstddef>
#include <vector>

#include "sPROJECT.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

class CObDataChunk;
class CPageData;

#pragma pack(push, 1)
struct sOBJLINKTABLE {
    DWORD count;    // 0
    VADDR entries;  // 4
};
struct sOBJLINKENTRY {
    DWORD objectNumber;   // 0
    DWORD colourValue;    // 4: the word at 48 of the object's record
    BYTE zero[6];         // 8
    DWORD trueTypeIndex;  // 14: the word at 168 of the object's record
};
struct sOBJLINKPAGE {
    DWORD pageNumber;  // 0
    DWORD count;       // 4
    VADDR entries;     // 8: count x sOBJLINKCELL
};
struct sOBJLINKCELL {
    DWORD objectNumber;  // 0
    WORD listIndex;      // 4: the word at 44 of the object's record
    BYTE zero;           // 6
    WORD zero2;          // 7
};
struct sOBJLINKTOUCH {
    DWORD objectNumber;  // 0
    BYTE zero;           // 4
    WORD zero2;          // 5
};
#pragma pack(pop)
static_assert(sizeof(sOBJLINKTABLE) == 8);
static_assert(sizeof(sOBJLINKENTRY) == 18);
static_assert(sizeof(sOBJLINKPAGE) == 12);
static_assert(sizeof(sOBJLINKCELL) == 9);
static_assert(sizeof(sOBJLINKTOUCH) == 7);

namespace model {

inline constexpr std::size_t kSetupObjectLinks = 44;
inline constexpr std::size_t kSetupCellLinks = 48;
inline constexpr std::size_t kSetupTouchLinks = 52;

// An object whose record carries a controller reference: a value of the
// controller changes how the panel shows it.
bool HasDynamicProperties(const CObDataChunk& object);
// The object takes its link entry back (the colour value at 48).
void LoadObjectLink(CObDataChunk& object, const sOBJLINKENTRY& entry);

// Frees the three tables and clears their slots.
PAVIMOMODEL_EXPORT void FreeObjectLinks(sPROJECT& project);
// Builds the tables of the commit target (4 graphic, 3 character panels)
// from the pages of both lists, the old ones freed first. Tables without an
// entry are not allocated. False when memory ran out (the table concerned
// stays null).
PAVIMOMODEL_EXPORT bool StoreObjectLinks(sPROJECT& project, int target, const std::vector<const CPageData*>& pages);
// The graphic-panel table given back to the objects, in collection order:
// the first object of an entry's number takes it; entries of no object are
// skipped. The number of entries taken.
PAVIMOMODEL_EXPORT int LoadObjectLinks(const sPROJECT& project, const std::vector<CObDataChunk*>& objects);

}  // namespace model
