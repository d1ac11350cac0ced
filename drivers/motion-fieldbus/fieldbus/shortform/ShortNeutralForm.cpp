// The way back from a neutral address of the members whose neutral form is
// the long one (a 32-bit byte address in bytes 2-5) but who also accept the
// short form (fewer than 6 bytes, a 16-bit byte address in bytes 2-3). A
// short address is read without the bytes it lacks.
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
