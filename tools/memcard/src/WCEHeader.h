// The small header a WinCE area file carries at the start of its data, the
// names such files take on a FAT card, and reading a file's first bytes.
//   0 version   5 seconds, minutes, hours, day, month   10 year (LE)   12 N
//  13 name (N)  13+N flags (BE)  17+N total size  21+N record size  22+N kind byte
//  23+N kind-specific: mark (2) and version name (11), or font description
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "p32ssfdcapp_export.h"
#include "MirFS.h"
#include "afx/CString.h"

namespace memcard::wce {

constexpr DWORD kHeadBytes = 256;
constexpr unsigned kMaxNameLength = 243;
constexpr unsigned kFirstGenericType = 48;

struct Header {
    BYTE version = 0;
    BYTE second = 0, minute = 0, hour = 0, day = 0, month = 0;
    WORD year = 0;
    std::string name;
    DWORD flagsLowFirst = 0;  // the four flag bytes read least significant first
    DWORD totalSize = 0;      // little-endian
    BYTE recordSize = 0;
    BYTE kindByte = 0;
    std::vector<BYTE> rest;   // what was read from 23 + N on
    DWORD bytes() const { return 23 + DWORD(name.size()); }
};

// The fixed fields, when the bytes hold them all (23 + N bytes).
bool parse(const BYTE* data, std::size_t length, Header& header);
// A disk file's own header: the limits hold, version 1, and the total size
// (either byte order) is the file's length.
bool isValidDiskHeader(const BYTE* data, std::size_t length, std::uint64_t fileLength);
// A header for a disk file that has none.
std::vector<BYTE> generate(const CWCEFileProperties& properties, DWORD dataLength);
// Type and subtype as a FAT path; empty when the table gives none.
CString fatName(unsigned type, unsigned subtype, const CString& name);
// A file-name wildcard over the whole name, case ignored: "*" any run, "?"
// one character, anything else itself.
P32SSFDCAPP_EXPORT bool wildcardMatch(const char* pattern, const char* name);

// Up to `limit` bytes from the start of a directory entry's file.
std::vector<BYTE> readHead(CMirSSFDCDevice& device, mirfs::CSSFDCMainHeader& header,
                           const mirfs::CSSFDCWCEDirectory::Entry& entry, DWORD limit = kHeadBytes);
// The header name of an entry's file; empty when its head holds no header.
P32SSFDCAPP_EXPORT std::string entryName(CMirSSFDCDevice& device, mirfs::CSSFDCMainHeader& header,
                      const mirfs::CSSFDCWCEDirectory::Entry& entry);

// Stores a file's data as a new chained file, adds its entry and stores the
// directory with the main header. 4105 for a file without data.
void storeEntry(mirfs::CSSFDCWCEDirectory& directory, mirfs::CSSFDCFile& data, BYTE type, BYTE subtype);

}  // namespace memcard::wce
