// Reading and changing value folders (sFOLDER.h). In a text folder each entry
// holds one reference of the project's string folder on its index.
#pragma once

#include "p32pavutil1_export.h"
#include "sFOLDER.h"
#include "win32/types.h"

struct sPROJECT;

extern "C" {

// Frees the block, releasing the texts of a text folder; count and block
// become 0. Always TRUE.
P32PAVUTIL1_EXPORT BOOL ExpDeleteFolder(sFOLDER* folder, sPROJECT* host);
// Copies FOLDER_DUPLICATED_BYTES from source to destination (both must be
// followed by their record's word) and gives the destination its own block,
// taking one more reference on every text. FALSE when out of memory or the
// source block is damaged; the destination then has no block and count 0.
P32PAVUTIL1_EXPORT BOOL ExpDuplicateFolder(sFOLDER* destination, const sFOLDER* source, sPROJECT* host);
// TRUE and the value (the text index zero-extended, or the number) when the
// index has one.
P32PAVUTIL1_EXPORT BOOL ExpGetValueFromFolder(const sFOLDER* folder, SHORT index, DWORD* value, DWORD unused);
// Gives the index the value (its low 16 bits in a text folder, whose caller
// hands over one reference on it). FALSE when out of memory, when the folder
// is full (FOLDER_MAX_ENTRIES) or its block is damaged.
P32PAVUTIL1_EXPORT BOOL ExpPlaceValueInFolder(sFOLDER* folder, SHORT index, DWORD value, sPROJECT* host);
// Trims the folder to the indexes 0 .. count - base - 1. FALSE for an empty
// folder.
P32PAVUTIL1_EXPORT BOOL ExpValidateFolder(sFOLDER* folder, SHORT count, SHORT base, sPROJECT* host);
}
