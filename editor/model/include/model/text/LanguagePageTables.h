// The per-language tables of the project image and the plain functions that
// keep them in step with pages, special pages and languages: the language
// entries (sLANGREC) with their page and special entries (sLANGTEXTENTRY),
// the accessors that find a page's or special page's layer wherever the
// project keeps it, and the fill of a rectangle of character cells.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "model/project/EditCell.h"
#include "sLANGREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

#define LANGUAGE_SPECIAL_ENTRIES 9

namespace model {

// Drops every language table: the project becomes single-language.
PAVIMOMODEL_EXPORT int FreeLanguagePageTables(sPROJECT* project);
// Gives every language its nine special entries; on running out of memory
// the blocks made so far are freed and the count is left as it was.
PAVIMOMODEL_EXPORT bool AllocSpecialTables(sPROJECT* project);
PAVIMOMODEL_EXPORT int FreeSpecialTables(sPROJECT* project);
// Frees the layers of special page s in every language.
PAVIMOMODEL_EXPORT int FreeSpecialBuffers(sPROJECT* project, int special);
// A zero page entry at the index in every language; on running out of
// memory the languages done so far are restored and 0 is answered.
PAVIMOMODEL_EXPORT int InsertPageIntoLanguages(sPROJECT* project, int pageIndex);
// 0 (nothing changed) when the index has no entry.
PAVIMOMODEL_EXPORT int RemovePageFromLanguages(sPROJECT* project, int pageIndex);

PAVIMOMODEL_EXPORT int InitLanguageEntry(sLANGREC* entry, int pageCount, int specialCount);
// Copies the entries with their own copies of the layers; the destination
// was made by InitLanguageEntry with the same counts. The name is not copied.
PAVIMOMODEL_EXPORT int CopyLanguageEntry(sLANGREC* destination, const sLANGREC* source, int pageCount,
                                         int specialCount);
// Frees the entries, their layers and the language's name text.
PAVIMOMODEL_EXPORT int FreeLanguageEntry(sPROJECT* project, sLANGREC* entry, int pageCount, int specialCount);
int AllocSpecialEntries(sLANGREC* entry, int count);

// Enters a text in the shared text table, for every language of the project.
PAVIMOMODEL_EXPORT WORD AddLanguageText(sPROJECT* project, const std::string& text);

// Layers (kinds 0 characters, 1 attributes, 2 colours) of the current
// document's image; page and special page as indices from 0.
PAVIMOMODEL_EXPORT VADDR GetPageBuffer(int kind, int page, int language);
PAVIMOMODEL_EXPORT void SetPageBuffer(int kind, int page, int language, VADDR layer);
PAVIMOMODEL_EXPORT BYTE GetPageCellByte(int page, int language);
PAVIMOMODEL_EXPORT void SetPageCellByte(int page, int language, BYTE value);
PAVIMOMODEL_EXPORT VADDR GetSpecialPageBuffer(int kind, int special, int language);
PAVIMOMODEL_EXPORT void SetSpecialPageBuffer(int kind, int special, int language, VADDR layer);
PAVIMOMODEL_EXPORT DWORD GetSpecialPageParam1(int special, int language);
PAVIMOMODEL_EXPORT DWORD GetSpecialPageParam2(int special, int language);
PAVIMOMODEL_EXPORT void SetSpecialPageParam1(int special, int language, DWORD value);
PAVIMOMODEL_EXPORT void SetSpecialPageParam2(int special, int language, DWORD value);

PAVIMOMODEL_EXPORT void AdjustCurrentLanguageOnDelete(int deleted);
PAVIMOMODEL_EXPORT void AdjustCurrentLanguageOnInsert(int inserted);

// Fills width x height cells of a grid of `stride` cells per row from
// (column, row) with the fill cell. Flags bit 0 keeps each cell's colour
// byte. A field cell (kind 6) of size code 3 numbers the quarters of its
// double-size characters in attribute bits 4 to 6. Cells outside the grid
// of `cellCount` cells are left alone.
PAVIMOMODEL_EXPORT int FillCharCells(int column, int row, int width, int height, int sizeCode, int stride,
                                     EditCell* cells, std::size_t cellCount, const EditCell& fill, DWORD flags);

// The zero-filling allocator the language tables use (tests make it fail).
using TableAllocator = std::function<VADDR(std::size_t)>;
PAVIMOMODEL_EXPORT void SetLanguageTableAllocator(TableAllocator allocator);

}  // namespace model
