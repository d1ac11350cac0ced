// The frame of the utility library: the host allocator hand-over and the
// address helpers kept from the segmented-memory days.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/memory.h"
#include "win32/types.h"

extern "C" {

// Stores the host's allocator (blocks the host later frees with its own heap)
// and returns it.
P32PAVUTIL1_EXPORT APPFMALLOCPROC SetAppFmalloc(APPFMALLOCPROC allocator);
// The stored host allocator; null until a host set one.
P32PAVUTIL1_EXPORT APPFMALLOCPROC GetAppFmalloc();

// base + offset. ChangeFarPtrBase is the same function under a second name.
P32PAVUTIL1_EXPORT VADDR GetFarPtrFromHuge(VADDR base, DWORD offset);
P32PAVUTIL1_EXPORT VADDR ChangeFarPtrBase(VADDR base, DWORD offset);
// Does nothing; returns TRUE.
P32PAVUTIL1_EXPORT BOOL FreeOurFarPtr(VADDR pointer);
}
