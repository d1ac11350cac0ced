// An SVG file as the panel's memory takes it in a download: a 23-byte head
// and the file's name before its bytes, unchanged (little-endian):
//   0 1 | 1..4 0 | 5 second, 6 minute, 7 hour, 8 day, 9 month (1-12),
//   10 year (u16) of the file's modification time, local | 12 n |
//   13 the name (n bytes, no terminator) | 13+n 0 (u32) |
//   17+n entry length 23 + n + f (u32) | 21+n 0 | 22+n 0 | 23+n the f bytes.
#pragma once

#include <vector>

#include "win32/types.h"

// The entry size a file needs; 0 when its status cannot be read or its name
// is too long for the one-byte length (256 characters or more).
int GetSvgRomEntrySize(const char* path);

class CSVGROMImage {
public:
    CSVGROMImage() = default;
    virtual ~CSVGROMImage() = default;

    // Fills the entry for the file; FALSE (and no entry) when it cannot be
    // read whole or its name does not fit.
    BOOL Build(const char* path);
    const std::vector<BYTE>& GetEntry() const { return m_entry; }

private:
    std::vector<BYTE> m_entry;
};
