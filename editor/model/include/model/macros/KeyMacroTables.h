// The key-macro tables of the packed project image: building and freeing the
// table array, finding a context's table, the titles of the tables, and the
// text of a packed action that the project printout lists.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/macros/MacroKeyDataVector.h"
#include "sKEYMACRO.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

// Table ids of the special contexts; a page's is 0x8000 + its number.
#define KEYMACRO_TABLE_DATA_ENTRY 1
#define KEYMACRO_TABLE_COMMAND_MENU 2
#define KEYMACRO_TABLE_TIME_DATE 7
#define KEYMACRO_TABLE_ALARM_PAGE 8
#define KEYMACRO_TABLE_EVENT_PAGE 9
#define KEYMACRO_TABLE_ALL_PAGES 10
#define KEYMACRO_TABLE_SYSTEM 11
#define KEYMACRO_TABLE_PAGE 0x8000

// A new table holding the list; 0 when a macro cannot be stored or memory
// runs out.
PAVIMOMODEL_EXPORT VADDR StoreKeyMacroTable(const CMacroKeyDataVector& list);
// Replaces the project's table array by one holding the lists that have
// keys, in the given order. False when a list cannot be stored; the project
// then has no tables.
PAVIMOMODEL_EXPORT bool StoreKeyMacroTables(sPROJECT& project, const std::vector<const CMacroKeyDataVector*>& lists);

// Index of the first table with the id in the array (marker word, then
// `count` table addresses); -1 when there is none.
PAVIMOMODEL_EXPORT int FindKeyMacroTable(int tableId, std::span<const BYTE> array, int count);
// The table at an index of the project's array; null when missing.
PAVIMOMODEL_EXPORT const sKEYMACROTABLE* GetKeyMacroTable(const sPROJECT& project, int index);
// Frees a table with its key records and macro blocks and clears the address.
PAVIMOMODEL_EXPORT void FreeKeyMacroTable(VADDR* table);
// Frees every table and the array; count and handle become 0.
PAVIMOMODEL_EXPORT void FreeKeyMacroTables(sPROJECT& project);
// Frees a macro block, releasing the images its image-display actions hold.
PAVIMOMODEL_EXPORT void FreeMacroBlock(VADDR block);

PAVIMOMODEL_EXPORT std::string GetKeyMacroTableTitle(int tableId);

// The text of the action at `index` (from 0) of a macro block; false when
// the block has no such action or it has no text.
PAVIMOMODEL_EXPORT bool DescribeBlockAction(int index, VADDR block, std::string& text);
// The text of a packed action; false for an opcode without one, or
// parameters too short for what the opcode shows.
PAVIMOMODEL_EXPORT bool DescribePackedAction(std::string& text, SHORT opcode, WORD length, const BYTE* parameters);

// Direction 1: escaped text (\\, \xHH, \DDD) to bytes, at most 60; direction
// 0: bytes to escaped text.
PAVIMOMODEL_EXPORT void ConvertMacroText(int direction, std::string& text);
