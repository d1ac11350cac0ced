// The AEG KS read blocks: 50 bytes in every area, whatever message length
// the panel's setup names.
#include "AegKs.h"
#include "plcframework/PlcExports.h"

namespace {
constexpr DWORD kBlockLimit = 50;
}  // namespace

DWORD ExpNumBytesForOptimization(uPLCSETUP*, uPLCADR* address) { return address ? kBlockLimit : 0; }
