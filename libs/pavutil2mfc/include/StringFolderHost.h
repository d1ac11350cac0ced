// Where the string folder hangs off the project root record. The record's
// full layout belongs to the data model; the folder needs only two unaligned
// fields, read and written through these accessors so that the complete
// record can take the place of the forward declaration unchanged.
#pragma once

#include <cstddef>

#include "pavutil2mfc_export.h"
#include "win32/types.h"

struct sPROJECT;

namespace pavutil2mfc {

// Byte offsets of the folder's fields inside sPROJECT.
inline constexpr std::size_t kFolderCountOffset = 573;   // WORD: entries, header included
inline constexpr std::size_t kFolderHandleOffset = 575;  // HGLOBAL: the folder table

// The bytes a host must span so that both fields can be reached.
inline constexpr std::size_t kFolderFieldsEnd = kFolderHandleOffset + sizeof(HGLOBAL);

PAVUTIL2MFC_EXPORT WORD folderEntryCount(const sPROJECT* host);
PAVUTIL2MFC_EXPORT void setFolderEntryCount(sPROJECT* host, WORD count);
PAVUTIL2MFC_EXPORT HGLOBAL folderTableHandle(const sPROJECT* host);
PAVUTIL2MFC_EXPORT void setFolderTableHandle(sPROJECT* host, HGLOBAL table);

// Forgets the side index kept for the host's folder table. Code that frees
// the table itself (not through the folder's own calls) says so here, so
// that the index does not outlive it.
PAVUTIL2MFC_EXPORT void dropFolderIndex(const sPROJECT* host);

}  // namespace pavutil2mfc
