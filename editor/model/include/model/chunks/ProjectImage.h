// The packed project image in memory: the root record in one zero-filled
// movable global block, the page records, and the object-list layout of the
// extension block through which pages and special pages keep their objects.
#pragma once

#include <vector>

#include "model/chunks/ObDataChunkVector.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"
#include "pavimomodel_export.h"

class CInternalVarList;

namespace model {

// Offsets in the setup block (its address at root offset 995) of the
// language font table and of the TrueType font table.
inline constexpr std::size_t kSetupLanguageFontsOffset = 24;
inline constexpr std::size_t kSetupTrueTypeOffset = 68;
inline constexpr std::size_t kSetupBlockSize = 72;

// Special-page type codes 1 to 10 and the page numbers they stand for.
inline constexpr int kSpecialPageCodes = PROJECTEXT_SPECIAL_LISTS;
PAVIMOMODEL_EXPORT int SpecialPageNumberFromCode(int typeCode);

// A new zero-filled root record block; 0 when memory runs out.
PAVIMOMODEL_EXPORT HGLOBAL AllocProjectImage();

// Replaces the page records with `count` zero-filled ones; false when memory
// runs out (the old records are then kept).
PAVIMOMODEL_EXPORT bool AllocPageRecords(sPROJECT& project, WORD count);
// The record of page `number` (1-based); null when the image has no such page.
PAVIMOMODEL_EXPORT sPAGEREC* GetPageRecord(const sPROJECT& project, int number);

// The extension block when it exists (address set and flagged present).
PAVIMOMODEL_EXPORT sPROJECTEXT* GetExtension(const sPROJECT& project);
PAVIMOMODEL_EXPORT bool HasObjectListLayout(const sPROJECT& project);

// The objects of one page: list kind OBLIST_KIND_PAGE with the page number,
// or a special-page type code (the page number then follows from the code).
struct PageObjects {
    WORD kind = OBLIST_KIND_PAGE;
    WORD pageNumber = 0;
    CObDataChunkVector objects;
};

// Writes the object lists of the pages into a new extension block with the
// object-list layout, replacing the lists of an earlier commit. Pages without
// objects get no list. False when memory runs out; nothing is left behind.
PAVIMOMODEL_EXPORT bool StoreObjectLists(sPROJECT& project, std::vector<PageObjects>& pages);
// Builds the objects of every list through the current document's factory;
// nothing unless the extension block exists with the object-list layout.
// The caller owns the objects.
PAVIMOMODEL_EXPORT std::vector<PageObjects> LoadObjectLists(const sPROJECT& project);
// Frees the extension block (and, with the object-list or the touch-list
// layout, its list records and the records they name, its trend-buffer
// table and its panel variable block) and marks it absent.
PAVIMOMODEL_EXPORT void FreeObjectLists(sPROJECT& project);
// The panel variables that the objects name, with their use counts, as the
// extension block of the object-list layout keeps them (as the touch folder
// of a character panel does): a new block filled from `variables` replaces
// the block's earlier one. The image's object section numbers the objects'
// variables by their place in it. Nothing without an extension block; false
// when memory runs out.
PAVIMOMODEL_EXPORT bool StoreObjectListVariables(sPROJECT& project, const CInternalVarList& variables);
// The string folder with every text it holds, whatever their use counts.
void FreeStringFolder(sPROJECT& project);

// Frees a per-page table (char objects or extras) with its entries and
// items; answers 0, the address to store back.
PAVIMOMODEL_EXPORT VADDR FreePageItemTable(VADDR tableAddress);

// One page's entry of a per-page table: the page number, the count its
// entry carries and the bytes of its items.
struct PageItemBlock {
    WORD pageNumber = 0;
    WORD itemCount = 0;
    std::vector<BYTE> items;
};
// A per-page table {word0, entry count, entries}, one entry and one item
// block per page in the given order (an empty table too); 0, with nothing
// left allocated, when memory runs out.
PAVIMOMODEL_EXPORT VADDR BuildPageItemTable(const std::vector<PageItemBlock>& pages, WORD word0 = 0);

// Frees every block of the image (FreeProjectImage) and the root block.
PAVIMOMODEL_EXPORT void ReleaseProjectImage(HGLOBAL image);

}  // namespace model
