// A synthetic project of any size for the codecs' round-trip tests and
// benchmarks: pages of data fields of every kind (numbers, scaled numbers,
// bits, value lists with their texts, dates, dynamic graphics, grouped fields
// with sub-fields, recipe fields), page texts, texts in one or more
// languages, pictures, alarm blocks, key macros and recipe pages. The same
// specification always gives the same project, byte for byte.
#pragma once

#include <cstdint>

#include "sPROJECT.h"
#include "win32/types.h"

namespace testsupport {

struct SyntheticProjectSpec {
    int pages = 100;
    int fieldsPerPage = 20;
    std::uint32_t seed = 1;
    int languages = 2;
    bool recipes = true;  // every 50th page a recipe page
    BYTE memoryCode = 0;  // panel memory: 0 = 512 KB, c = c x 32 KB
    // Object bindings, a text table and a list block in the setup extension.
    // Off by default: the disk project file does not keep them (they are
    // the panel image's), so only the image tests ask for them.
    bool setupLists = false;
    // A plug-in extension record in the codec tests' field plug-in's
    // reference form (5-byte address, size class at 5, bit at 6), whose
    // extension query places a reference by its bytes 1 (group) and 2
    // (slot): a reserving group of a word and a bit pair, a group of two slot
    // items, one with a pair. Only the image tests ask for it.
    bool extensionRecord = false;
    // Field addresses in the reference plug-in's form (data block at 0,
    // offset at 1-2, format at 3, bit at 4, area at 5-6) instead of the
    // field plug-in's.
    bool referenceAddresses = false;
};

// The controller protocol the project names: the codec tests' field plug-in
// answers to it.
inline constexpr WORD kSyntheticProtocol = 30;

// A new project record in movable memory (unlocked) with every block it
// points to.
HGLOBAL BuildSyntheticProject(const SyntheticProjectSpec& spec);

// Gives back a project record and everything it points to, whoever built it
// (the generator or a codec's decoder).
void ReleaseProject(HGLOBAL project);

// A key macro entry of one key whose state 1 holds a text primitive (code 74)
// and a primitive with an attached text (code 143).
VADDR KeyMacroEntry(sPROJECT* project, WORD identifier);

}  // namespace testsupport
