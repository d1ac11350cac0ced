// The panel's VT100 terminal emulation: no controller memory of its own, the
// serial setup, an optional configuration file "VT100.INI" with the key
// table, and the data it puts into the panel image.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "sPROJECT.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::vt100 {

inline constexpr std::size_t kOptionsAt = 10;  // setup byte: bit 0 uses the configuration file
inline constexpr BYTE kUsesFile = 0x01;
inline constexpr std::size_t kKeyCount = 73, kKeyRecordSize = 82, kSequenceRoom = 40;
inline constexpr WORD kDefaultNode = 10;

// The configuration file: beside the plug-in when its identifier reads
// "VT100", else the one in the Windows folder.
std::string LocateVt100Ini();
bool HasValidIdentifier(const std::string& iniFile);

// A sequence with "~" and two hexadecimal digits standing for a byte.
std::string DecodeSequence(const std::string& text);
BYTE HexPairToByte(char high, char low);

// The key table from `offset` of the image: the "Keys-xxyyzz" head and 73
// records of 82 bytes. Returns the offset behind it.
DWORD WriteVt100KeyTable(const sPROJECT& project, BYTE* image, DWORD offset);
// The big-character list of the project's panel font, then the key table,
// at `offset` of the image; 0 when the image has no room for all of it.
DWORD PutVt100SpecialFile(const sPROJECT& project, std::span<BYTE> image, DWORD offset);

}  // namespace plc::vt100
