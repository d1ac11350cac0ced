// The way back from a neutral address: the long form carries a 32-bit byte
// address in bytes 2-5, the short form (fewer than 6 bytes) a 16-bit one in
// bytes 2-3. A short address is read without its missing bytes.
#include <algorithm>
#include <cstring>

#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;

namespace {

constexpr int kLongForm = 6, kShortForm = 4;

}  // namespace

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (panelLength <= 0 || panelLength >= kLongForm)
        return ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    BYTE longForm[kLongForm] = {};
    std::memcpy(longForm, panel, std::min(panelLength, kShortForm));
    return ConvertAddressFromPanel(*address, longForm, setup, dataForm, kLongForm);
}
