// Images that a panel cannot draw itself, rendered in the editor before an
// encoding and collected into per-language image tables that the graphics
// coder writes into the panel graphics files: the TrueType texts of the
// pages. Each distinct image gets a number, written into the records of the
// objects that show it; after the encoding the tables are freed again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pavimoconfig_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

class CObDataChunk;
class CTTFMsgTextField;
class CTTFText;
class CTouchCellData;

namespace encoding {

// One image of a table (31 bytes).
#pragma pack(push, 1)
struct sIMAGEENTRY {
    BYTE reserved0[9];
    HGLOBAL image;        // 9: a device-independent bitmap in global memory
    BYTE reserved13[4];
    WORD x;               // 17: the picture's width (as the graphics coder reads it)
    WORD y;               // 19: its height
    BYTE reserved21[10];
};
// The table: a field, the image count, then one pointer per language to an
// array of entries (grown 16 at a time, every language as long as the count).
struct sIMAGETABLE {
    DWORD field;
    DWORD count;
    VADDR languages[1];
};
#pragma pack(pop)
static_assert(sizeof(sIMAGEENTRY) == 31);
static_assert(offsetof(sIMAGEENTRY, image) == 9);
static_assert(offsetof(sIMAGEENTRY, x) == 17);
static_assert(offsetof(sIMAGEENTRY, y) == 19);
static_assert(offsetof(sIMAGETABLE, languages) == 8);

// One message list of a message field with several lists, as the field's
// record names it from byte 250: the list's image count and a global block
// of that many 32-bit image numbers.
#pragma pack(push, 1)
struct sMSGIMAGELIST {
    DWORD count;       // 0
    HGLOBAL numbers;   // 4
    BYTE reserved8[2];
};
#pragma pack(pop)
static_assert(sizeof(sMSGIMAGELIST) == 10);
static_assert(offsetof(sMSGIMAGELIST, numbers) == 4);

// A table for `languages` languages with no image; 0 when memory runs out.
VADDR NewImageTable(int languages);
// Appends an image to one language's array (growing it); false when memory
// runs out or the table is damaged.
bool AppendImage(VADDR table, int language, const sIMAGEENTRY& entry);
PAVIMOCONFIG_EXPORT DWORD ImageCount(VADDR table);
// The entry `index` of a language; null past the count or the array.
PAVIMOCONFIG_EXPORT const sIMAGEENTRY* ImageAt(VADDR table, int language, DWORD index);
// Releases every image, the arrays and the table.
void FreeImageTable(VADDR table, int languages);

// The languages a project's images are made for: its count, 1 for 0.
int ImageLanguages(const sPROJECT& project);

// Draws an object's image for one language, the same bytes for the same
// object always; 0 when it draws none.
class TrueTypeImageRenderer {
public:
    virtual ~TrueTypeImageRenderer() = default;
    virtual HGLOBAL Render(const CTTFText& object, int language) = 0;
    // One message of a message field's list in its font and colours.
    virtual HGLOBAL RenderMessage(const CTTFMsgTextField& field, int list, int message, int language) = 0;
};

// The TrueType text images of the pages (then the special pages), each a
// list of its objects: equal texts share a number from 1; the numbers go
// into the objects' records. The messages of the TrueType message fields
// among them are keyed and numbered the same way; each field gets its
// block of numbers. The images go into the project's picture table (made
// anew; the setup block holds it), which a project without a setup block
// lacks: then nothing is prepared. The number of images made.
PAVIMOCONFIG_EXPORT int PrepareTTFImages(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages,
                                         TrueTypeImageRenderer& renderer);
// The picture table released.
PAVIMOCONFIG_EXPORT void FreeTTFImages(sPROJECT& project);
// The picture table and the message fields' blocks of numbers released,
// the fields' counts cleared.
PAVIMOCONFIG_EXPORT void FreeTTFImages(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages);
// A message field's blocks of numbers released and its count cleared.
void FreeMessageFieldImageNumbers(CTTFMsgTextField& field);
// The project's TrueType image table; 0 without one.
PAVIMOCONFIG_EXPORT VADDR TrueTypeImageTable(const sPROJECT& project);

// Draws a touch cell's image of one state for one language; 0 when it
// draws none.
class TouchCellImageRenderer {
public:
    virtual ~TouchCellImageRenderer() = default;
    virtual HGLOBAL Render(const CTouchCellData& cell, int state, int language) = 0;
    // The cell shows other images in other languages.
    virtual bool HasLanguageImages(const CTouchCellData& cell) { return false; }
};

// The touch cells' state images of the pages (then the special pages):
// each cell but those of kind 8 gets, for every state, one image per
// language numbered from 0 into its record; a cell equal to one met before
// shares that one's numbers and is marked as sharing. The table hangs off
// project byte 730 (a table left there is replaced). The number of images.
PAVIMOCONFIG_EXPORT int PrepareTouchCellBitmaps(sPROJECT& project, const std::vector<std::vector<CObDataChunk*>>& pages,
                                                TouchCellImageRenderer& renderer);
PAVIMOCONFIG_EXPORT void FreeTouchCellBitmaps(sPROJECT& project);
PAVIMOCONFIG_EXPORT VADDR TouchCellImageTable(const sPROJECT& project);

// A new, empty object of the same class; null when the class cannot make
// one.
PAVIMOCONFIG_EXPORT CObDataChunk* CreateObjectOfSameClass(const CObDataChunk& object);

}  // namespace encoding
