#include "UtilityFrame.h"

namespace {
// Set once by the host at start-up, read by the codecs and plug-ins.
APPFMALLOCPROC hostAllocator = nullptr;
}  // namespace

extern "C" APPFMALLOCPROC SetAppFmalloc(APPFMALLOCPROC allocator) {
    hostAllocator = allocator;
    return allocator;
}

extern "C" APPFMALLOCPROC GetAppFmalloc() { return hostAllocator; }

extern "C" VADDR GetFarPtrFromHuge(VADDR base, DWORD offset) { return base + offset; }

// One function under two export names, as importers bind either.
extern "C" VADDR ChangeFarPtrBase(VADDR base, DWORD offset) __attribute__((alias("GetFarPtrFromHuge")));

extern "C" BOOL FreeOurFarPtr(VADDR) { return TRUE; }
