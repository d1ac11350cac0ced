// Key and page macro sets in the image: the directory of sets (14 global
// entries, then one per page), each set's key directory, event lists, list
// table and action lists, and the conversion of the commands that name
// controller data.
#pragma once

#include <span>
#include <vector>

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr WORD kMacroTableMarker = 0x4C4D;
inline constexpr DWORD kMacroSetRecordSize = 10;
inline constexpr DWORD kMacroKeySize = 34;
inline constexpr DWORD kMacroEvents = 8;
inline constexpr DWORD kGlobalMacroEntries = 14;
inline constexpr DWORD kGlobalMacroSets = 11;
inline constexpr WORD kPageSetFlag = 0x8000;
inline constexpr WORD kRunOpen = 128;
inline constexpr WORD kRunClose = 127;

// 0-10 for the global set numbers 1-11, else -1.
int GlobalSetIndex(WORD setNumber);
inline WORD DecodeGlobalSetNumber(int entry) { return static_cast<WORD>(entry + 1); }

// The image parameter bytes of a command whose image parameters start at
// `params` (an empty span: the size asked without parameters).
DWORD ActionParameterSize(const sPROJECT& project, WORD command, std::span<const BYTE> params);

// The image form of the set at project address `set`, placed at in-page
// offset `inPage`; empty when the set has no action list.
std::vector<BYTE> BuildMacroSet(sPROJECT& project, VADDR set, DWORD inPage);
// The bytes EncodeMacroSet writes for the set (0: none).
DWORD MacroSetSize(sPROJECT& project, VADDR set);
// 1 when written at `at`, 0 when the set has no action list.
int EncodeMacroSet(Image& image, DWORD at, VADDR set, sPROJECT& project);

// Moves [start, end) whole to the next page when it would cross one; in
// prefix form the test counts the prefix length onto the end.
void KeepMacroElementInPage(Image& image, DWORD& start, DWORD& end, bool prefixForm);

// The string numbers of the display-text commands (81) of the project's
// macro sets, in set, key, list and action order.
std::vector<WORD> DisplayTextStrings(const sPROJECT& project);

// The element of directory slot 9 with its sets; the offset after it, or at
// most `cursor` when the project has no set to write.
DWORD WriteMacroDirectory(sPROJECT& project, Image& image, DWORD cursor);

// Upload: the directory at `element` and its sets into a new macro table of
// the project. 1 done, 0 when the table cannot be allocated.
int DecodeMacroDirectory(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
