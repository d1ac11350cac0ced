// The Omron neutral address: the framework's five bytes (node, area code,
// byte offset) followed by the extension word, which carries the EM bank,
// and the data format id: seven bytes in all.
#include <cstring>

#include "Omron.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::omron;

namespace {

constexpr std::size_t kNeutralSize = 7, kBankAt = 4, kFormatAt = 6;
constexpr std::size_t kSwapFlagsByte = 44, kSwapLimitByte = 57;
constexpr BYTE kSwapFlag = 0x08;
constexpr BYTE kSwapBelow = 54;

// The setup asks for the panel's bytes mirrored in their word (serial members only).
bool mirrored(const uPLCSETUP* setup) {
    return ThisMember().setupSelectsSwap && setup != nullptr && (setup->bytes[kSwapFlagsByte] & kSwapFlag) != 0 &&
           setup->bytes[kSwapLimitByte] < kSwapBelow;
}

// The word the area code's areas count bytes in (4 for the index registers).
int wordSizeOfCode(WORD model, BYTE code) {
    for (WORD area = 1; area <= ThisMember().areaCount; ++area)
        if (GetAreaProjectCode(model, area) == code) return GetAreaWordSize(model, area);
    return 2;
}

}  // namespace

DWORD ExpGetGALength() { return kNeutralSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    const WORD bank = AddressBlock(*address);
    std::memcpy(panel + kBankAt, &bank, sizeof bank);
    panel[kFormatAt] = static_cast<BYTE>(AddressFormat(*address));
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    BYTE copy[kNeutralSize];
    std::memcpy(copy, panel, kNeutralSize);
    if (dataForm != nullptr && mirrored(setup)) {
        const DWORD position = MirrorPanelPosition(DWORD{copy[2]} | DWORD{copy[3]} << 8, PanelValueSizeOfForm(dataForm),
                                                   wordSizeOfCode(ModelOf(setup), copy[1]));
        copy[2] = static_cast<BYTE>(position);
        copy[3] = static_cast<BYTE>(position >> 8);
    }
    ConvertAddressFromPanel(*address, copy, setup, dataForm, static_cast<int>(kNeutralSize));
    // A bank from an uploaded image is taken only where the area has it.
    WORD bank = 0;
    std::memcpy(&bank, copy + kBankAt, sizeof bank);
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    if (bank < GetAreaMinBlockNumber(model, area) || bank > GetAreaMaxBlockNumber(model, area))
        bank = GetAreaMinBlockNumber(model, area);
    SetAddressBlock(*address, bank);
    return 1;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const bool sameArea = first[0] == second[0] && first[1] == second[1] &&
                          std::memcmp(first + kBankAt, second + kBankAt, 2) == 0;
    const bool formats = first[kFormatAt] == second[kFormatAt] ||
                         (first[kFormatAt] != kAscii && second[kFormatAt] != kAscii);
    return sameArea && formats ? 1 : 0;
}
