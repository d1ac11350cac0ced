// Fuzz entry for the recovery file check: recovery files come from panels, so
// any bytes must give a status without a read outside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "RecoveryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<BYTE> file(data, data + size);
    const WORD status = saveget::RecoveryFileStatus(file.data(), static_cast<DWORD>(size));
    if (status > saveget::kRecoveryBadChecksum) __builtin_trap();
    if (status == saveget::kRecoveryGood && saveget::RecoveryDataStart(file.data()) > size) __builtin_trap();
    return 0;
}
