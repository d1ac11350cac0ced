// The files on the panel's memory card as the panel lists them, and the
// requests that delete them. Every entry is checked against the list's
// bytes before it is read.
#pragma once

#include <string>
#include <vector>

#include "FileBytes.h"

struct CardFileEntry {
    BYTE number = 0;
    std::string name;
};

// The file entries (byte 1 = 0x40) of a list of `length` bytes; the walk
// stops at an entry of length 0, at the end, or at an entry that does not
// hold its own name.
std::vector<CardFileEntry> ParseCardFileList(const BYTE* list, std::size_t length);
// Reads the list from the panel (the connection is open); empty on failure.
std::vector<CardFileEntry> ReadCardFileList();

// Asks the panel to remove one file; the link's 16-bit result, 0 done.
DWORD DeletePanelFile(BYTE type, BYTE number);
// Deletes the card's files whose extension (".svg", case ignored) is
// `extension`; the number of files deleted.
int DeleteCardFilesByExtension(const std::string& extension);

// A card file's header: L at 12, the total length at 17 + L, M at 22 + L.
// The offset of the body, or 0 when the header does not fit in `available`
// bytes or its total is below 23 + L.
std::size_t CardFileBodyStart(const BYTE* file, std::size_t available, std::uint32_t& total);

// Whether a name from the card may be used as a file name in a folder of
// the PC: not empty, not "." or "..", no separator.
bool IsPlainFileName(const std::string& name);
