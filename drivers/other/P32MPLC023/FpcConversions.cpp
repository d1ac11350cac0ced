// The FPC member's image conversions: the model's family code in the
// per-slave protocol bytes, and images of older panel drivers, which kept
// byte and bit positions mirrored within each word, read back mirrored.
#include "Fpc.h"
#include "WordArea.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace plc::fpc {
namespace {

// Setup byte 44 bit 3: byte 57 holds the version of the driver that wrote the
// image being read back. Drivers before version 50 mirrored the positions.
constexpr std::size_t kFlagsByte = 44, kImageDriverVersion = 57;
constexpr BYTE kImageVersionKnown = 0x08;
constexpr BYTE kFirstUnmirroredVersion = 50;

BYTE familyCode(WORD model) {
    switch (model) {
    case kFpc404: return 2;
    case kFpc405: return 1;
    case kIpcPs1:
    case kIpcFec: return 3;
    default: return 0;
    }
}

void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = 0;
    record[1] = familyCode(setup.common.model);
}

}  // namespace

bool ImageIsMirrored(const uPLCSETUP* setup) {
    return setup != nullptr && (setup->bytes[kFlagsByte] & kImageVersionKnown) != 0 &&
           setup->bytes[kImageDriverVersion] < kFirstUnmirroredVersion;
}

void FpcProtocolParams(DriverDescription& d) { d.hooks.packProtocolParams = pack; }

}  // namespace plc::fpc

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    const bool mirrored = plc::fpc::ImageIsMirrored(setup);
    if (mirrored) plc::wordarea::MirrorEveryArea(true);
    const DWORD result = plc::ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    if (mirrored) plc::wordarea::MirrorEveryArea(false);
    return result;
}
