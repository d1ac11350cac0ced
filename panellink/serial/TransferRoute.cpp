// The choice of route for all requests (serial line, Ethernet, MPI bus) and
// the MPI link's exports. This build has no MPI adapter: the MPI route cannot
// be chosen, its link never opens, and every MPI request reports failure, so
// callers keep to the serial line or Ethernet.
#include <atomic>

#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

namespace {

constexpr DWORD kSerialRoute = 0;
constexpr DWORD kEthernetRoute = 1;
constexpr DWORD kFailed = 1;

// The station address a later MPI_OpenLink would use.
std::atomic<DWORD> mpiStationAddress{0};

}  // namespace

WIN32_EXPORT DWORD SetTransferPort(DWORD route) {
    if (route != kSerialRoute && route != kEthernetRoute) return kFailed;  // no MPI adapter
    SetEthAccess(route == kEthernetRoute ? 1 : 0);
    return 0;
}

WIN32_EXPORT DWORD MPI_IsSupported() { return 0; }

WIN32_EXPORT DWORD MPI_SetAdd(DWORD address) {
    mpiStationAddress = address;
    return 0;
}

WIN32_EXPORT DWORD MPI_OpenLink() { return kFailed; }

WIN32_EXPORT DWORD MPI_CloseLink() { return 0; }

WIN32_EXPORT DWORD MPI_IsInitialized() { return 0; }

WIN32_EXPORT DWORD MPI_GetMode(BYTE* /*mode*/, DWORD /*timeout*/) { return kFailed; }

WIN32_EXPORT DWORD MPI_SetConfig(DWORD /*timeout*/) { return kFailed; }

WIN32_EXPORT DWORD MPI_SetOper(DWORD /*timeout*/) { return kFailed; }
