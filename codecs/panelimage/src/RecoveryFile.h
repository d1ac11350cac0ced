// The upload recovery file: modified recipe data read back from a panel. The
// editor checks it with GetURFFileStatus before using it.
#pragma once

#include "win32/types.h"

namespace saveget {

inline constexpr WORD kRecoveryGood = 0;
inline constexpr WORD kRecoveryEmpty = 1;
inline constexpr WORD kRecoveryShort = 2;
inline constexpr WORD kRecoveryBadChecksum = 3;

// The status of a recovery file of `length` bytes (its low 16 bits count).
WORD RecoveryFileStatus(const BYTE* file, DWORD length);
// The offset of the data area behind the records.
DWORD RecoveryDataStart(const BYTE* file);

}  // namespace saveget
