// The project's page-object directory of versions 3 and up as the object
// section's writers and walks read it: its object lists and their packed
// touch records, each checked against its block.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr std::size_t kObjectListHeadSize = 10;
inline constexpr SHORT kPageListMarker = 100;
inline constexpr int kSpecialObjectLists = 10;

struct ObjectListHead {
    SHORT marker = 0;
    WORD page = 0;
    WORD count = 0;
    VADDR objects = 0;
};

// The directory's bytes when the project's object flags ask for the section
// and its version is above 2; empty otherwise.
std::span<BYTE> ObjectDirectory(sPROJECT& project);
BYTE ObjectDirectoryVersion(std::span<const BYTE> directory);

// The head of an object list at `address`, when its block holds one.
std::optional<ObjectListHead> ReadObjectListHead(VADDR address);
// Special list k = 1..10 of the directory.
std::optional<ObjectListHead> SpecialObjectList(std::span<const BYTE> directory, int k);
// The extra object list of the directory.
std::optional<ObjectListHead> ExtraObjectList(std::span<const BYTE> directory);
// The directory's array of page lists, as far as its block holds them.
std::vector<ObjectListHead> PageObjectLists(std::span<const BYTE> directory);

// The packed records of a list, in list order; a pointer that names no live
// block is left out.
std::vector<std::span<BYTE>> ListObjects(const ObjectListHead& list);

}  // namespace saveget
