// The two picture writers: the per-mode writer of the pixel-format files
// (kinds 1 and 2: one byte stream per picture, 23-byte entry) and the cell
// writer of kind 0 (colour planes, 20- or 8-byte entry).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "ColourMap.h"
#include "FileBuffer.h"
#include "win32/types.h"

namespace xsg {

inline constexpr std::size_t kRankTableBytes = 256;
inline constexpr std::size_t kModeEntrySize = 23;

// Run settings the per-mode writer reads.
struct ModeRun {
    FileBuffer& file;
    DWORD flags = 0;
    bool compress = false;
    std::size_t base = 0;                  // entry offsets count from here
    // Kind 2 only: the colour map, built from the first 256-colour picture,
    // applied while the display palette has 256 entries.
    bool useColourMap = false;
    std::optional<ColourMap>* colourMap = nullptr;
    std::span<const BYTE> palette256;
    DWORD displayPaletteSize = 0;
};

struct WrittenPicture {
    std::size_t stored = 0;  // bytes at the data position
    bool coded = false;
};

// Writes one picture: entry at `entry`, rank table at `rankTable` (when
// compressing), data at `data`. A picture that cannot be read leaves the
// entry all zero.
WrittenPicture writeModePicture(ModeRun& run, HGLOBAL picture, std::size_t entry, std::size_t rankTable,
                                std::size_t data);

// Settings of the kind 0 cell writer.
struct CellRun {
    FileBuffer& file;
    bool compress = false;
    bool colourProject = true;
};

struct CellPicture {
    HGLOBAL picture = 0;
    WORD widthCells = 0;
    WORD heightCells = 0;
    bool languagePicture = false;
};

// Rank-table space a kind 0 slot reserves: 1,024 bytes for a 16-colour
// picture, 256 for any other slot.
std::size_t cellTableSpace(HGLOBAL picture);

struct WrittenCells {
    std::size_t stored = 0;
    bool coded = false;
};

// Writes one kind 0 picture; entry at `entry`, tables from `rankTable`.
WrittenCells writeCellPicture(CellRun& run, const CellPicture& picture, std::size_t entry, std::size_t rankTable,
                              std::size_t data);

}  // namespace xsg
