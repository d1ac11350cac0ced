// The panel's form of the family's addresses and protocol parameters: the
// framework's node, area code and 32-bit byte offset, followed by the
// segment and the byte-boolean flag, which the panel needs to find the value.
#include <cstring>

#include "CodesysV2Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

using namespace plc;
using namespace plc::codesys2;

namespace {

constexpr std::size_t kPanelSegment = 6;
constexpr std::size_t kPanelByteBoolean = 7;
constexpr std::size_t kPanelFormat = 8;
constexpr BYTE kNormalReadBlock = 60;
// The family bytes of the local protocol parameter record.
constexpr std::size_t kRecordOption = 0;
constexpr std::size_t kRecordRetain = 1;

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength + (ThisMember().formatInPanelAddress ? 1 : 0); }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    panel[kPanelSegment] = AddressArea(*address) == kRetainArea ? RetainSegment(setup) : Segment(*address);
    panel[kPanelByteBoolean] = ByteBoolean(*address);
    if (ThisMember().formatInPanelAddress) panel[kPanelFormat] = static_cast<BYTE>(AddressFormat(*address));
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    SetSegment(*address, panel[kPanelSegment]);
    SetByteBoolean(*address, panel[kPanelByteBoolean]);
    return 1;
}

// Two addresses share a read block only inside one segment, and never when
// either holds a byte-wide BOOL.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[1] == second[1] && first[kPanelSegment] == second[kPanelSegment] &&
                   first[kPanelByteBoolean] == 0 && second[kPanelByteBoolean] == 0
               ? 1
               : 0;
}

DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR*) {
    const BYTE extended = ThisMember().extendedReadBlock;
    return extended && setup && setup->bytes[kSetupOptionByte] ? extended : kNormalReadBlock;
}

namespace plc::codesys2 {
namespace {

std::size_t optionAt() { return ThisMember().retainFirstInProtocol ? kRecordRetain : kRecordOption; }
std::size_t retainAt() { return ThisMember().retainFirstInProtocol ? kRecordOption : kRecordRetain; }

}  // namespace

void PackProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[optionAt()] = setup.bytes[kSetupOptionByte];
    record[retainAt()] = setup.bytes[kSetupRetainByte];
}

void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kSetupOptionByte] = record[optionAt()];
    setup.bytes[kSetupRetainByte] = record[retainAt()];
}

void ModelDefaults(uPLCSETUP& setup) { setup.bytes[kSetupRetainByte] = kMinRetainSegment; }

}  // namespace plc::codesys2
