// The ISaGRAF run-time's two files kept inside the project, so that they are
// saved and downloaded with it: the target code (the run-time, "*.bin") and
// the compiled application ("*.x8m"), in one global block of the project's
// driver-data slot.
//
//   0    u32   total size of the block
//   4    256   path of the target code file, NUL-terminated
//   260  256   path of the application file (empty when none)
//   516  u32   0
//   520  u32   target code size T
//   524  u32   application size A (0 = none)
//   528  8     application name: the 8 bytes at offset 64 of the application
//   536  T     target code
//   536+T A    application
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sPROJECT.h"
#include "win32/types.h"

namespace plc::isagraf {

inline constexpr std::size_t kPathSize = 256;
inline constexpr std::size_t kApplicationNameSize = 8;
inline constexpr std::size_t kApplicationNameAt = 64;
// Files move in pieces of at most this many bytes.
inline constexpr std::size_t kFilePiece = 65534;

#pragma pack(push, 1)
struct ApplicationHeader {
    DWORD totalSize;
    char targetPath[kPathSize];
    char applicationPath[kPathSize];
    DWORD reserved;
    DWORD targetSize;
    DWORD applicationSize;
    char applicationName[kApplicationNameSize];
};
#pragma pack(pop)
static_assert(sizeof(ApplicationHeader) == 536);

// Where the bytes of a file come from and go to.
class FileBytes {
public:
    virtual ~FileBytes() = default;
    // Up to `size` bytes; the count read or written.
    virtual std::size_t read(BYTE* data, std::size_t size) = 0;
    virtual std::size_t write(const BYTE* data, std::size_t size) = 0;
};

enum class BlockResult { Done, NoBlock, CannotLock, CannotGrow, CannotWrite };

// The block's header when the block holds one that its sizes agree with.
std::optional<ApplicationHeader> ReadApplicationHeader(const sPROJECT& project);

// Loads `size` bytes of target code, keeping an application already loaded.
BlockResult LoadTargetCode(sPROJECT& project, const std::string& path, FileBytes& file, DWORD size);
// Loads an application; the target code must be there.
BlockResult LoadApplication(sPROJECT& project, const std::string& path, FileBytes& file, DWORD size);
// Writes the target code or the application out.
BlockResult SaveTargetCode(const sPROJECT& project, FileBytes& file);
BlockResult SaveApplication(const sPROJECT& project, FileBytes& file);
// Drops the whole block (and with it the application).
BlockResult RemoveTargetCode(sPROJECT& project);
BlockResult RemoveApplication(sPROJECT& project);

}  // namespace plc::isagraf
