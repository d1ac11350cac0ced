// The Altus setup: RTS/CTS control, the time-out and the number of repeats,
// their defaults, the local protocol parameter record and the setup
// dialog's controls for them.
#include <algorithm>
#include <initializer_list>

#include "Altus.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc::altus {
namespace {

// Moves three line values between raw bytes of uPLCSETUP, the first four bytes of a protocol
// record and the setup dialog. SetAltusSetup installs the routines as hooks: show fills the
// controls from the setup, spin changes just the edit texts, and apply reads the controls back, so
// a value changed with the arrows is not stored until apply runs. Words in the setup and the
// record are stored low byte first.
constexpr int kRtsCtsOff = 523, kRtsCtsOn = 524, kTimeoutEdit = 525, kTimeoutSpin = 416, kRepeatsEdit = 533,
              kRepeatsSpin = 417;
constexpr BYTE kMinRepeats = 1, kMaxRepeats = 3;
constexpr long kTimeoutStep = 50;

WORD getWord(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void putWord(BYTE* at, WORD value) {
    // Split by hand because a word may start at an odd offset, as in record + 1; 9000 (0x2328) is
    // stored as 0x28, 0x23.
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

void modelDefaults(uPLCSETUP& s) {
    s.bytes[kRtsCtsAt] = 0;
    putWord(s.bytes + kTimeoutAt, kDefaultTimeout);
    s.bytes[kRepeatsAt] = kMinRepeats;
    // Or-ed in, so flags already set in the setup survive.
    s.common.flags |= kPlcSetupNodeIdSet;
}

// Record bytes: 0 RTS/CTS, 1-2 time-out, 3 repeats.
void pack(const uPLCSETUP& s, BYTE* record) {
    record[0] = s.bytes[kRtsCtsAt] ? 1 : 0;
    putWord(record + 1, getWord(s.bytes + kTimeoutAt));
    record[3] = s.bytes[kRepeatsAt];
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    // Copied as it stands; show and pack treat any nonzero byte as on.
    s.bytes[kRtsCtsAt] = record[0];
    putWord(s.bytes + kTimeoutAt, getWord(record + 1));
    s.bytes[kRepeatsAt] = record[3];
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    SetSetupNumber(dialog, kTimeoutEdit, getWord(s.bytes + kTimeoutAt));
    SetSetupNumber(dialog, kRepeatsEdit, s.bytes[kRepeatsAt]);
    CheckRadioButton(dialog, kRtsCtsOff, kRtsCtsOn, s.bytes[kRtsCtsAt] ? kRtsCtsOn : kRtsCtsOff);
    // RTS/CTS belongs to the serial line, which a host that edits one node of the list locks.
    const BOOL lineFree = CommunicationLocked(record) ? FALSE : TRUE;
    for (const int id : {kRtsCtsOff, kRtsCtsOn})
        if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, lineFree);
    if (HWND model = GetDlgItem(dialog, kSetupModel))
        EnableWindow(model, (s.common.flags & kPlcSetupMultipleControllers) ? FALSE : TRUE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long timeout = SetupNumberIn(dialog, kTimeoutEdit);
    // A value outside the range falls to the minimum instead of the nearer limit. The test
    // precedes the cast so that a large number cannot wrap into range: 70000 would become 4464 as
    // a WORD.
    putWord(s.bytes + kTimeoutAt, static_cast<WORD>(timeout >= kMinTimeout && timeout <= kMaxTimeout ? timeout : kMinTimeout));
    const long repeats = SetupNumberIn(dialog, kRepeatsEdit);
    s.bytes[kRepeatsAt] = static_cast<BYTE>(repeats >= kMinRepeats && repeats <= kMaxRepeats ? repeats : kMinRepeats);
    s.bytes[kRtsCtsAt] = IsDlgButtonChecked(dialog, kRtsCtsOn) ? 1 : 0;
}

void spin(HWND dialog, int id, bool up) {
    if (id == kTimeoutSpin) {
        const long t = SetupNumberIn(dialog, kTimeoutEdit);
        // Steps stop at the limits: from 80, down gives 30, which max raises to the minimum of 50.
        SetSetupNumber(dialog, kTimeoutEdit,
                       up ? std::min(t + kTimeoutStep, long{kMaxTimeout}) : std::max(t - kTimeoutStep, long{kMinTimeout}));
    } else if (id == kRepeatsSpin) {
        const long r = SetupNumberIn(dialog, kRepeatsEdit);
        SetSetupNumber(dialog, kRepeatsEdit, up ? std::min(r + 1, long{kMaxRepeats}) : std::max(r - 1, long{kMinRepeats}));
    }
}

}  // namespace

void SetAltusSetup(DriverDescription& d) {
    d.hooks.modelDefaults = modelDefaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.spin = spin;
}

}  // namespace plc::altus
