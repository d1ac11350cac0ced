// The project's string folder: shared, reference-counted texts that records
// of the project image name by a 16-bit index (0 = no text). The table hangs
// off the root record sPROJECT (see StringFolderHost.h for where).
#pragma once

#include <span>
#include <string_view>

#include "pavutil2mfc_export.h"
#include "win32/types.h"

struct sPROJECT;

extern "C" {

// The index of the text, shared with every holder of an equal text; 0 for a
// null or empty text or when it cannot be stored.
PAVUTIL2MFC_EXPORT WORD CheckStringIn(LPCSTR text, sPROJECT* host);
// As CheckStringIn; bit 0 of flags marks the entry for the keep-or-release pass.
PAVUTIL2MFC_EXPORT WORD CheckStringInEx(LPCSTR text, sPROJECT* host, DWORD flags);
// One more reference on the entry; returns the index unchanged.
PAVUTIL2MFC_EXPORT WORD CheckIndexIn(WORD index, sPROJECT* host);
// Copies the text into out (when given) and, with release, drops one
// reference. Returns out, or null when the index names no text.
PAVUTIL2MFC_EXPORT LPSTR RemoveString(WORD index, sPROJECT* host, LPSTR out, int outSize, BOOL release);
// As RemoveString; a non-zero flags releases an entry of the marked pass by
// clearing its seen mark. The copy does not clear the rest of out.
PAVUTIL2MFC_EXPORT LPSTR RemoveStringEx(WORD index, sPROJECT* host, LPSTR out, int outSize, BOOL release, DWORD flags);
// Gives the entry a new text, keeping its references.
PAVUTIL2MFC_EXPORT BOOL ReplaceString(WORD index, LPCSTR text, sPROJECT* host);
// TRUE when both entries hold a text and the texts are equal.
PAVUTIL2MFC_EXPORT BOOL OurCompareString(WORD index1, sPROJECT* host1, WORD index2, sPROJECT* host2);
// Frees every entry left without a reference, then trims the table.
PAVUTIL2MFC_EXPORT void CompactStringFolder(sPROJECT* host);
}

namespace pavutil2mfc {

// A run of texts checked in with one hold on the folder, for a decoder that
// enters many at once: each text gets the index, reference and entry that
// CheckStringIn would give it, in order (a text ends at its first 0).
// `indexes` holds one index per text; an empty text gets 0 and makes no table.
PAVUTIL2MFC_EXPORT void CheckStringsIn(std::span<const std::string_view> texts, sPROJECT* host,
                                       std::span<WORD> indexes);

}  // namespace pavutil2mfc
