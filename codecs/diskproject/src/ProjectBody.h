// The disk project body: written from a project image (EncodeProjectFile) and
// read back into a new one (DecodeProjectFile). Both work on the bytes the
// record offsets name; see ProjectLayout.h and the block readers and writers.
//
// In-memory forms this codec builds where the body alone does not fix them:
//  - page names, page extensions, language entry blocks and special page
//    texts: one block {u32 byte count, bytes};
//  - a special page (38 bytes): its stored 24-byte record, a pointer at 26 to
//    its first text, at 30 to its second, at 34 to its stored data (the length
//    at 20); the special page block (52 bytes) keeps stored head bytes 0-9 and
//    the page pointers at 10 + 4k;
//  - the remote data access block: {u32 size, handle of the data};
//  - the setup block's sub-block: its 68 stored bytes; its record list: the
//    8-byte head with a pointer at 4 to the 60-byte records;
//  - the item lists: an 8-byte head {u16 kind, i16 n, pointer to n 8-byte list
//    heads}, each {i16, i16 count, pointer to the items};
//  - the report settings: {u32 byte count, stored bytes}; the word list table,
//    the network configuration, the 61-byte record list and the list block:
//    their stored bytes (see ProjectBlocks.h);
//  - the key macro table, the picture folder and the touch descriptor: see
//    their headers.
#pragma once

#include <span>
#include <vector>

#include "Allocations.h"
#include "win32/types.h"

struct sPROJECT;

namespace mprj {

// Header positions of a body.
inline constexpr std::size_t kHeaderSize = 48;
inline constexpr std::size_t kEditorVersionAt = 8;
inline constexpr std::size_t kNameModeAt = 12;
inline constexpr std::size_t kLocatorHighAt = 44;
inline constexpr std::size_t kLocatorLowAt = 45;
inline constexpr std::size_t kVersionAt = 47;
inline constexpr unsigned kNewestVersion = 0x26;

// The setup block's identifier, GUID 4777882F-6FD5-48F8-A366-2F783D424DDF.
inline constexpr BYTE kSetupBlockId[16] = {0x2F, 0x88, 0x77, 0x47, 0xD5, 0x6F, 0xF8, 0x48,
                                           0xA3, 0x66, 0x2F, 0x78, 0x3D, 0x42, 0x4D, 0xDF};

// The body of a live project. The project keeps what saving changes of it
// (offset 892, the setup block's identifier, the default language's data).
std::vector<BYTE> EncodeProjectFile(sPROJECT* project);
// The same body in a new movable global block of its exact size, written
// there as it is made; 0 for an empty body.
HGLOBAL EncodeProjectBlock(sPROJECT* project);

struct DecodeOptions {
    bool olderBody = false;     // "501"
    bool repairFields = false;  // "fixrmenufield"
};

// A new project record (handle) rebuilt from a body; 0 for a version above
// 0x26. Throws BodyFault for a body that does not hold what it promises;
// nothing is left allocated then.
// With `owned` the caller also learns every block of the new project (those
// of its string table aside), to free them without knowing the project's
// layout (the fuzz entry does).
HGLOBAL DecodeProjectFile(std::span<const BYTE> body, const DecodeOptions& options,
                          std::vector<Allocations::Block>* owned = nullptr);

// Frees the string table of a project: its texts and the table block.
void ReleaseStringTable(sPROJECT* project);

// The 420-byte setup block with no sub-blocks and the report settings that a
// body without them gets.
std::vector<BYTE> defaultReportSettings();

}  // namespace mprj
