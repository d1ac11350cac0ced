// The TI 305/405 panel address record is 4 bytes: node, type character and
// the byte address, which the framework's arithmetic computes from the area's
// base; the bit inside the byte travels beside it.
#include <array>
#include <cstring>

#include "Ti305Family.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace {

constexpr std::size_t kPanelAddressLength = 4;
// The framework's record form with its trailing byte, cut to this record.
constexpr std::size_t kFrameworkRecordLength = 6;

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    std::array<BYTE, kFrameworkRecordLength> record{};
    const DWORD result = plc::ConvertAddressToPanel(record.data(), *address, setup, bit, raw, length);
    std::memcpy(panel, record.data(), kPanelAddressLength);
    return result;
}
