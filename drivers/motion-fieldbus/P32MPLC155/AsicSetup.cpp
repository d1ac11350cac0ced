// The ASIC/2 setup dialog's own controls and the message gap in the panel's
// per-controller record (word 0).
#include "AsicSetup.h"

#include <algorithm>
#include <cstring>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::asic {
namespace {

constexpr std::size_t kGapAt = 3;
constexpr WORD kDefaultGap = 50, kLongestGap = 3000;
constexpr WORD kFirstId = 1, kLastId = 32255;
constexpr int kGapEdit = 534;

WORD gapOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kGapAt] | s.bytes[kGapAt + 1] << 8); }
void setGap(uPLCSETUP& s, long gap) {
    const WORD kept = static_cast<WORD>(std::clamp<long>(gap, 0, kLongestGap));
    std::memcpy(s.bytes + kGapAt, &kept, 2);
}

void pack(const uPLCSETUP& s, BYTE* record) { std::memcpy(record, s.bytes + kGapAt, 2); }
void unpack(const BYTE* record, uPLCSETUP& s) { std::memcpy(s.bytes + kGapAt, record, 2); }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const bool node = (record.flags & kSetupNodeDialog) != 0;
    const bool single = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    setGap(s, gapOf(s));
    SetSetupNumber(dialog, kGapEdit, gapOf(s));
    SetSetupNumber(dialog, kSetupNode, s.common.nodeId);
    // The gap and the line belong to the panel: a further controller's
    // dialog shows neither, nor the multiple-controller box.
    for (const int id : {kGapEdit, int{kSetupComm}, int{kSetupMultiple}}) {
        ShowWindow(GetDlgItem(dialog, id), node ? SW_HIDE : SW_SHOW);
        EnableWindow(GetDlgItem(dialog, id), node ? FALSE : TRUE);
    }
    for (const int id : {int{kSetupModel}, int{kSetupNode}})
        EnableWindow(GetDlgItem(dialog, id), node || single ? TRUE : FALSE);
}

// A controller id outside 1..32255 becomes 1; a gap is kept within 0..3000.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long id = SetupNumberIn(dialog, kSetupNode);
    if (id >= 0) s.common.nodeId = static_cast<WORD>(id >= kFirstId && id <= kLastId ? id : kFirstId);
    s.common.flags |= kPlcSetupNodeIdSet;
    if (const long gap = SetupNumberIn(dialog, kGapEdit); gap >= 0) setGap(s, gap);
}

}  // namespace

void SetupDefaults(uPLCSETUP& s) {
    setGap(s, kDefaultGap);
    s.common.nodeId = kFirstId;
}

void SerialSetup(DriverDescription& d) {
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    // The gap is common to every configured controller.
    d.variants.setup.panelBytes = 1u << kGapAt | 1u << (kGapAt + 1);
}

}  // namespace plc::asic
