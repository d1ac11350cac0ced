// The process-wide chunk numbering: every new chunk takes the current value
// of the next-number counter as its number; numbers at or above the first
// provisional number are provisional and replaced before the project is
// stored.
#pragma once

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

inline constexpr DWORD kFirstProvisionalNumber = 0x9000FFFF;

PAVIMOMODEL_EXPORT DWORD NextChunkNumber();
PAVIMOMODEL_EXPORT void SetNextChunkNumber(DWORD number);
DWORD FirstProvisionalNumber();
void SetFirstProvisionalNumber(DWORD number);
// Counter 1 and first provisional number 0x9000FFFF, as for a project that
// is created or opened.
PAVIMOMODEL_EXPORT void ResetChunkNumbering();

}  // namespace model
