// The Lenze CAN member's own parts: the CAN bit rate (setup byte 4) in the
// setup dialog, given to every configured drive on OK, and a code's lowest
// and highest value as its default limits.
#include <cstring>

#include "InverterFamily.h"
#include "Lenze.h"
#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "sNETNODEREC.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::inverter {
namespace {

constexpr int kBitRateList = 536;
constexpr UINT kBitRateNames = 1151;  // + index: "100 kbps" .. "1 Mbps"
// The choices are the indexes 0 to 5, and that index, not a rate in kbps, is what the setup byte
// stores.
constexpr LONG kBitRates = 6;
constexpr std::size_t kBitRateByte = 4;
constexpr WORD kHidesComm = 0x01;

// Fills the list when its texts do not match yet, then selects the stored rate. A dialog without
// the list is left alone.
void showBitRate(HWND dialog, PlcSetupDlgRecord& record) {
    HWND list = GetDlgItem(dialog, kBitRateList);
    if (list == nullptr) return;
    // The -1 ends the list of ids and is not a choice.
    const LONG ids[] = {0, 1, 2, 3, 4, 5, -1};
    if (!CheckCBStrings(list, kBitRateNames, ids)) {
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        SetCBStrings(list, kBitRateNames, ids);
    }
    SelectCBItem(list, RecordSetup(record).bytes[kBitRateByte]);
    EnableWindow(list, (record.flags & kHidesComm) ? FALSE : TRUE);
}

// Without a valid selection the last rate is taken: a result of -1 becomes 5.
BYTE chosenBitRate(HWND dialog) {
    const LONG chosen = GetCBSelectionData(GetDlgItem(dialog, kBitRateList));
    return static_cast<BYTE>(chosen >= 0 && chosen < kBitRates ? chosen : kBitRates - 1);
}

// OK: the bit rate is the whole network's, so every configured drive takes it.
void applyBitRate(HWND dialog, PlcSetupDlgRecord& record) {
    if (GetDlgItem(dialog, kBitRateList) == nullptr) return;
    uPLCSETUP& setup = RecordSetup(record);
    // Stored first, because the loop below copies the byte from here into the drives.
    setup.bytes[kBitRateByte] = chosenBitRate(dialog);
    // The setup is passed on as a network node record through a cast, so byte 4 has to mean the
    // same in both views.
    auto* network = reinterpret_cast<sNETNODEREC*>(&setup);
    for (DWORD index = 0; index < setup.common.nodeCount; ++index) {
        sNETNODEREC node{};
        // An index without data is passed over and the search goes on. The node is a local copy,
        // so the change takes effect through the register call below.
        if (!ExpGetNetNodeData(network, FALSE, index, &node)) continue;
        reinterpret_cast<uPLCSETUP*>(&node)->bytes[kBitRateByte] = setup.bytes[kBitRateByte];
        ExpRegisterNetNodeData(network, &node);
    }
}

// Stores the choice as soon as it changes or the list loses the focus, without waiting for OK.
// Other notifications from this list also return true, so they count as handled.
bool bitRateCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (id != kBitRateList) return false;
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) RecordSetup(record).bytes[kBitRateByte] = chosenBitRate(dialog);
    return true;
}

void firstBitRate(uPLCSETUP& setup) { setup.bytes[kBitRateByte] = 0; }

}  // namespace

// Connects the functions above to the driver description; kMember names this function as its
// describe hook.
void DescribeLenze(DriverDescription& d) {
    d.setupDialog.show = showBitRate;
    d.setupDialog.apply = applyBitRate;
    d.setupDialog.command = bitRateCommand;
    d.hooks.modelDefaults = firstBitRate;
}

}  // namespace plc::inverter

// A code's default limits are its lowest and highest value.
BOOL ExpConvertString2MaxMin(sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address, int action) {
    using namespace plc;
    using namespace plc::inverter;
    if (display == nullptr || value == nullptr || address == nullptr) return FALSE;
    const WORD area = AddressArea(*address);
    const Entry* entry = EntryOfArea(CurrentModel(), area);
    // Applies to minimum and maximum requests on a drive code with an entry. Panel memory, unknown
    // codes and other actions go on to the text parser below.
    if ((action == kLimitMaximum || action == kLimitMinimum) && entry && area >= kFirstParameter) {
        const LONG limit = action == kLimitMaximum ? entry->highest : entry->lowest;
        // kCounter is the float format of this driver, so the DWORD has to carry the float's bit
        // pattern: a limit of 1 is returned as 0x3F800000. The other formats return the integer,
        // so -1 becomes 0xFFFFFFFF.
        if (AddressFormat(*address) == kCounter) {
            const float asFloat = static_cast<float>(limit);
            std::memcpy(value, &asFloat, sizeof asFloat);
        } else {
            *value = static_cast<DWORD>(limit);
        }
        return TRUE;
    }
    return ParseMaxMinText(*display, *value, text, *address, action) ? TRUE : FALSE;
}
