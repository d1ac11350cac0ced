// The setup of the programming-port plug-in: the clock coding of the
// reserved data area (combo 534) beside the framework's model list, and the
// per-slave protocol record (family code, clock coding; the framework adds
// model and node).
#include <algorithm>
#include <cstring>

#include "ListComboHelpers.h"
#include "Sucom.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::sucom {
namespace {

// The combo's lines carry the codes 1 and 2 (strings 1101 and 1102).
constexpr LONG kClockLines[] = {1, 2, kStringTableEnd};

HWND clockCombo(HWND dialog) { return GetDlgItem(dialog, kClockCodingCombo); }

void fillClockCombo(HWND combo) {
    if (SendMessage(combo, CB_GETCOUNT, 0, 0) > 0) return;
    SetCBStrings(combo, kClockCodingNames - 1, kClockLines);
}

}  // namespace

void PackProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = FamilyCode(setup.common.model);
    record[1] = setup.bytes[kClockCodingByte];
}

// The family code follows the model and is not read back.
void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kClockCodingByte] = record[1]; }

void ShowSetupValues(HWND dialog, PlcSetupDlgRecord& record) {
    HWND combo = clockCombo(dialog);
    if (combo == nullptr) return;
    fillClockCombo(combo);
    uPLCSETUP& setup = RecordSetup(record);
    // Models 3 and 8 are never offered.
    ListOfferedModels(dialog, setup.common.model);
    setup.bytes[kClockCodingByte] = std::min<BYTE>(setup.bytes[kClockCodingByte], kClockDecimal);
    SelectCBItem(combo, setup.bytes[kClockCodingByte] + 1u);
    EnableWindow(combo, CommunicationLocked(record) ? FALSE : TRUE);
}

void ReadSetupValues(HWND dialog, PlcSetupDlgRecord& record) { ReadClockCoding(dialog, &RecordSetup(record)); }

// A new choice, or leaving the combo, reads and shows the values again.
bool SetupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (id != kClockCodingCombo) return false;
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) {
        ReadSetupValues(dialog, record);
        ShowSetupValues(dialog, record);
    }
    return true;
}

}  // namespace plc::sucom

extern "C" void ReadClockCoding(HWND dialog, uPLCSETUP* setup) {
    using namespace plc::sucom;
    HWND combo = clockCombo(dialog);
    if (combo == nullptr || setup == nullptr) return;
    // The chosen line's text; none chosen reads as an empty text.
    char shown[64] = {};
    const LRESULT chosen = SendMessage(combo, CB_GETCURSEL, 0, 0);
    const LRESULT length = chosen < 0 ? -1 : SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
    if (length >= 0 && length < static_cast<LRESULT>(sizeof shown))
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(shown));
    BYTE coding = kClockDecimal;
    for (BYTE index = 0; index < 2; ++index) {
        char name[64] = {};
        if (GetCBStringForSelectionData(combo, index + 1u, name) && std::strcmp(name, shown) == 0) {
            coding = index;
            break;
        }
    }
    setup->bytes[kClockCodingByte] = coding;
}
