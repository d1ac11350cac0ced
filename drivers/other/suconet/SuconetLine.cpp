// What the fieldbus card's panel asks of the read blocks and the line: a
// read block fits the card's input buffer, and the line runs at the model's
// settings.
#include <algorithm>

#include "SuconetFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::suconet;

namespace {

// The buffer's own bytes the panel keeps out of a read block.
constexpr BYTE kBufferOverhead = 2;

}  // namespace

// A read block fits the panel's input buffer less its own bytes.
DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    const DWORD limit = GetAreaReadSpan(ModelOf(setup), AddressArea(*address));
    if (setup == nullptr) return limit;
    const BYTE buffer = setup->bytes[kInputBufferByte];
    return buffer <= kBufferOverhead ? 0 : std::min<DWORD>(limit, buffer - kBufferOverhead);
}

// The panel speaks on the bus with its model's line settings, whatever the
// project holds.
DWORD ExpConvertCommParamProject2PLC(BYTE* out, BYTE* in) {
    if (out == nullptr || in == nullptr) return 0;
    const WORD model = ModelOf(reinterpret_cast<const uPLCSETUP*>(in));
    *out = static_cast<BYTE>((GetModelDefaultBaudRate(model) & 0x0F) | (GetModelDefaultDataBits(model) & 1) << 4 |
                             (GetModelDefaultParity(model) & 3) << 5 | (GetModelDefaultStopBits(model) & 1) << 7);
    return 1;
}
