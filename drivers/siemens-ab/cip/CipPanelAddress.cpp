// The CIP panel address record (6 bytes): node, the data type's panel code,
// the byte offset inside the tag and the tag's index, which the panel turns
// into the controller's symbolic tag name. The framework's conversion gives
// the first four bytes; these exports add the tag index and what depends on it.
#include <algorithm>
#include <cstring>

#include "CipFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DatagramList.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::cip;

namespace {

constexpr DWORD kRecordBytes = 6;
constexpr std::size_t kTagIndexAt = 4;
// The framework's record: node, panel code, 16-bit byte offset, one spare byte.
constexpr int kCommonRecordBytes = 5;
constexpr DWORD kShortRequest = 60, kLongRequest = 210, kSmallRequest = 30;

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

// Counter Actual and Control CTL answer in smaller requests.
bool smallRequest(WORD type) { return type == kCounterActual || type == kControlCtl; }

}  // namespace

DWORD ExpGetGALength() { return kRecordBytes; }

DWORD ExpGetSetGATagIndex(BYTE* record, int set, DWORD value, DWORD length) {
    if (record == nullptr || length < kRecordBytes) return 0;
    if (set && value != 0) put16(record + kTagIndexAt, static_cast<WORD>(value));
    return get16(record + kTagIndexAt);
}

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    BYTE common[kCommonRecordBytes] = {};
    if (!ConvertAddressToPanel(common, *address, setup, bit, raw, length)) return 0;
    std::memcpy(panel, common, kTagIndexAt);
    // A field bound to a tag-database tag names it; the project's tag table
    // index is the host's to set (ExpGetSetGATagIndex).
    const WORD entry = address->record.tagIndex, boundTag = address->record.tagListIndex;
    put16(panel + kTagIndexAt, entry == 0 && boundTag != 0 ? boundTag : 0);
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    return ConvertAddressFromPanel(*address, panel, setup, dataForm, kCommonRecordBytes);
}

// Two records read the same tag memory when panel code, node and tag agree.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[1] == second[1] &&
                   get16(first + kTagIndexAt) == get16(second + kTagIndexAt)
               ? 1
               : 0;
}

// A field takes the tag's data type and node but keeps its own index; on the
// same data type it keeps its format, bit and byte too.
void SetToTagAddress(uPLCADR* field, const uPLCADR* tag, uPLCSETUP*) {
    if (field == nullptr || tag == nullptr) return;
    const bool sameType = AddressArea(*field) == AddressArea(*tag);
    SetAddressNode(*field, AddressNode(*tag));
    SetAddressArea(*field, AddressArea(*tag));
    if (!sameType) {
        SetAddressFormat(*field, AddressFormat(*tag));
        SetAddressBitField(*field, AddressBitField(*tag));
        SetAddressByteIndex(*field, AddressByteIndex(*tag));
    }
    field->record.nodeKey = tag->record.nodeKey;
}

BOOL ExpUseTagforAllFormats() { return TRUE; }

// The panel's groups are made by placing (ExpPlaceDataItemInDataGram) only.
DWORD ExpCreateNewDataGram(BYTE*, BYTE*, WORD*, WORD*, DWORD, uPLCSETUP*, DWORD, BYTE*, BYTE*) { return 0; }

DWORD ExpNumBytesForOptimization(uPLCSETUP*, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD type = AddressArea(*address);
    if (type >= kTimerCtlArray && type <= kStringDataArray) return 0;
    if (StoredMessageLength() != 0) return kLongRequest;
    return smallRequest(type) ? kSmallRequest : kShortRequest;
}

DWORD ExpNumBytesForWriteOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD model = ModelOf(setup), type = AddressArea(*address);
    if (!IsAreaAccessValid(model, kDisplayNumeric, type, AddressElementOffset(model, *address), kFieldClassOrdinary))
        return 0;
    if (StoredMessageLength() >= kLongRequest) return kLongRequest;
    return smallRequest(type) || smallRequest(static_cast<WORD>(type - kArrayStep)) ? kSmallRequest : kShortRequest;
}
