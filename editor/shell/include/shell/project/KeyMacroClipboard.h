// Key macros on the clipboard: a macro list ("PavMacroVector"), a key list
// ("PavMacroKeyVector") or a key list holding one key ("PavMacroKey"), each
// as the list's archive. Other programs write these formats too, so a
// paste takes a list only when its bytes are exactly what the list writes
// back: a damaged count, a short record or an opcode the editor does not
// know refuses the whole paste.
#pragma once

#include <vector>

#include "pavimoshell_export.h"
#include "win32/types.h"

class CMacroKeyDataVector;
class CPrimitiveDataVector;

enum class KeyMacroFormat { MacroVector, MacroKeyVector, MacroKey };

PAVIMOSHELL_EXPORT UINT KeyMacroFormatId(KeyMacroFormat format);
PAVIMOSHELL_EXPORT bool ClipboardOffers(KeyMacroFormat format);

PAVIMOSHELL_EXPORT std::vector<BYTE> ArchiveOf(const CPrimitiveDataVector& list);
std::vector<BYTE> ArchiveOf(const CMacroKeyDataVector& list);
// False, with the list left empty, unless the bytes hold one whole list.
bool ReadArchive(const std::vector<BYTE>& bytes, CPrimitiveDataVector& list);
bool ReadArchive(const std::vector<BYTE>& bytes, CMacroKeyDataVector& list);

// Replaces the clipboard's contents with the bytes under the format.
PAVIMOSHELL_EXPORT bool PutOnClipboard(HWND owner, KeyMacroFormat format, const std::vector<BYTE>& bytes);
// The bytes under the format; empty when the clipboard has none.
std::vector<BYTE> TakeFromClipboard(HWND owner, KeyMacroFormat format);
