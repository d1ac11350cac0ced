// A ROM file read whole and checked before anything of the card changes:
// a refused file must leave the project that the card holds.
#pragma once

#include <vector>

#include "GraphicsTable.h"
#include "afx/CFile.h"

namespace memcard::mirfs {

// Sections 3 to 9: the graphics as the ROM file gives them.
struct RomGraphics {
    BYTE head[kGraphicsHeaderBytes] = {};
    GraphicsTable graphics;  // version, counts and the table; no saved pointers yet
    std::vector<BYTE> index, glyphSet, checksum;
    std::vector<std::vector<BYTE>> huffman;  // one a bitmap, empty where it has none
    std::vector<std::vector<BYTE>> bodies;
};

struct RomContents {
    std::vector<BYTE> bytes;  // the whole file
    BYTE applicationDescriptor[kDescriptorBytes] = {};
    BYTE projectDescriptor[kDescriptorBytes] = {};
    std::vector<BYTE> application, project;
    DWORD graphicsStart = 0;  // from here to the end: the FAT card's graphics file
    bool hasGraphics = false; // false: the file ends after the project
    RomGraphics graphics;
};

// Reads and checks every section: 4114 when one promises more bytes than the
// file holds (a file may end after the project, without graphics), 4100 when the file is larger than the card (`capacity` bytes).
RomContents ReadRomFile(CFile& file, ULONGLONG capacity);

}  // namespace memcard::mirfs
