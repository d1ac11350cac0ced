// Reading the two header kinds of a packed DIB the same way.
#pragma once

#include <cstring>

#include "DibFunctions.h"

namespace pavutil1 {

// The fields the DIB functions use, from either header kind.
struct DibHeaderFields {
    bool info = false;       // a 40-byte (or longer) info header
    DWORD headerSize = 0;
    LONG width = 0;
    LONG height = 0;
    WORD bitCount = 0;
    DWORD compression = DIB_RGB;
    DWORD colorsUsed = 0;
};

// The header's first field tells the kinds apart: 40 is an info header,
// anything else a core header. The caller vouches for the header's bytes.
inline DibHeaderFields readDibHeader(const void* header) {
    DibHeaderFields fields;
    std::memcpy(&fields.headerSize, header, sizeof(DWORD));
    if (fields.headerSize == DIB_INFO_HEADER_SIZE) {
        sDIBINFOHEADER info;
        std::memcpy(&info, header, sizeof info);
        fields.info = true;
        fields.width = info.biWidth;
        fields.height = info.biHeight;
        fields.bitCount = info.biBitCount;
        fields.compression = info.biCompression;
        fields.colorsUsed = info.biClrUsed;
    } else {
        sDIBCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        fields.width = core.width;
        fields.height = core.height;
        fields.bitCount = core.bitCount;
    }
    return fields;
}

}  // namespace pavutil1
