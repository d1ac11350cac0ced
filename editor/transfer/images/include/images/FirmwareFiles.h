// The panel code files of the card firmware folder as the USB firmware
// selection lists them: each file's kind, type digits, compatibility code and
// display text from its header, which files fit a panel's first firmware
// type, and when a choice of boot, firmware and MIPS code files fits
// together.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pavimoimages_export.h"
#include "win32/types.h"

namespace images {

// The header bytes read: byte 12 the name length L, the name from byte 13,
// then the 23-byte version block.
inline constexpr std::size_t kCodeFileHeadRead = 256;
inline constexpr std::size_t kCodeFileNameLengthAt = 12;
inline constexpr std::size_t kVersionBlockSize = 23;

struct CodeFileEntry {
    std::string fileName;
    std::string display;  // empty when the header could not be read
    std::string version;  // the version text of the header
    std::string kind;     // the first four characters of the file name
    int type = -1;        // the type digits of the header name; -1 unreadable
    WORD code = 0;        // V[10] low byte, V[11] high byte
};

// The entry of a code file; the display text stays empty (and `readable`
// false) when its header cannot be read.
PAVIMOIMAGES_EXPORT CodeFileEntry ReadCodeFileEntry(const std::string& folder, const std::string& fileName,
                                                    bool& readable);
// The entry of header bytes (at least the name and the version block).
std::optional<CodeFileEntry> CodeFileEntryOfHeader(const std::string& fileName, const BYTE* header, std::size_t length);

// The kinds of the four lists, in the dialog's row order.
enum CodeFileKind { CODE_BOOT, CODE_FIRM, CODE_MIPS, CODE_MSER };
inline constexpr std::array<const char*, 4> kCodeFileKinds = {"BOOT", "FIRM", "MIPS", "MSER"};
// The list of an entry's kind (upper case compared); nothing for another.
PAVIMOIMAGES_EXPORT std::optional<CodeFileKind> KindOf(const CodeFileEntry& entry);

// The entries offered for a panel whose first firmware type code is
// `firstType`, per list in folder order: those of that type and, above
// type 70, type-70 firmware, MIPS code and MIPS service files whose code is
// that of a boot file of the panel's own type.
PAVIMOIMAGES_EXPORT std::array<std::vector<const CodeFileEntry*>, 4> OfferedCodeFiles(
    const std::vector<CodeFileEntry>& entries, int firstType);

// The choice is compatible when the reference code is 0 or each other code
// is 0 or the reference's (0 standing for "<Do not update>").
PAVIMOIMAGES_EXPORT bool CodesCompatible(WORD reference, WORD first, WORD second);

// The folder's file names with the extension "bin" exactly (lower case), in
// the order the system lists them; nothing when the folder cannot be listed.
PAVIMOIMAGES_EXPORT std::optional<std::vector<std::string>> CodeFileNames(const std::string& folder);

}  // namespace images
