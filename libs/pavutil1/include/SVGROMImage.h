// A file of the PC (an SVG page or a TrueType font) as the panel's memory
// takes it: a 23-byte head with the file's time and name, then its bytes
// unchanged (little-endian):
//   0 1 | 1..4 0 | 5 second, 6 minute, 7 hour, 8 day, 9 month (1-12),
//   10 year (u16), local time | 12 n | 13 the name (n bytes, no terminator) |
//   13+n 0 (u32) | 17+n a length (u32) | 21+n 0 (u16) | 23+n the f bytes.
// The editor's project download sends each SVG file as an entry (Build): the
// file's modification time, and 23 + n + f at 17+n. The data exchanger sends
// a memory-card file record (Load): the file's last access time, and f at
// 17+n. Both take exactly the file's bytes: a file whose size changed since
// its status was read gives nothing.
#pragma once

#include <string>
#include <vector>

#include "p32pavutil1_export.h"
#include "win32/types.h"

// The entry size a file needs; 0 when its status cannot be read or its name
// is too long for the one-byte length (256 characters or more).
P32PAVUTIL1_EXPORT int GetSvgRomEntrySize(const char* path);

class P32PAVUTIL1_EXPORT CSVGROMImage {
public:
    CSVGROMImage() = default;
    virtual ~CSVGROMImage() = default;

    // The project download's entry of the file; FALSE (and no entry) when it
    // cannot be read whole or its name does not fit.
    BOOL Build(const char* path);
    const std::vector<BYTE>& GetEntry() const { return m_bytes; }

    // The memory-card file record of the file; FALSE as for Build.
    BOOL Load(const std::string& path);
    const std::vector<BYTE>& Record() const { return m_bytes; }
    // 23 + length of the file's name + the file's size; 0 when the file's
    // status cannot be read.
    static int RecordSize(const std::string& path);

private:
    enum class Form { DownloadEntry, CardRecord };
    BOOL make(const char* path, Form form);

    std::vector<BYTE> m_bytes;
};
