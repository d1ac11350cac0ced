// The family's setup values: the panel's station on the bus (Panel ID) and
// the sizes of the input and output communication buffers, each within the
// model's range; the PLC ID is fixed at 0 and always counts as set. They
// travel in bytes 1 to 3 of the per-station protocol record, behind the
// model code.
#include <algorithm>

#include "SuconetFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::suconet {
namespace {

struct SetupValue {
    std::size_t at;
    int edit;
    Range ModelValues::*range;
};
constexpr SetupValue kValues[] = {
    {kPanelIdByte, kPanelIdEdit, &ModelValues::panelId},
    {kInputBufferByte, kInputEdit, &ModelValues::inputBuffer},
    {kOutputBufferByte, kOutputEdit, &ModelValues::outputBuffer},
};

BYTE clamped(unsigned value, Range range) {
    return static_cast<BYTE>(std::clamp<unsigned>(value, range.lowest, range.highest));
}

}  // namespace

void PullIntoModelRanges(uPLCSETUP& setup) {
    const ModelValues& values = ModelValuesOf(setup.common.model);
    for (const SetupValue& v : kValues) setup.bytes[v.at] = clamped(setup.bytes[v.at], values.*v.range);
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void ApplyModelDefaults(uPLCSETUP& setup) {
    const ModelValues& values = ModelValuesOf(setup.common.model);
    for (const SetupValue& v : kValues) setup.bytes[v.at] = (values.*v.range).lowest;
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void PackProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = ModelValuesOf(setup.common.model).code;
    for (std::size_t i = 0; i < std::size(kValues); ++i) record[1 + i] = setup.bytes[kValues[i].at];
}

void UnpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    for (std::size_t i = 0; i < std::size(kValues); ++i) setup.bytes[kValues[i].at] = record[1 + i];
}

void ShowSetupValues(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    PullIntoModelRanges(setup);
    for (const SetupValue& v : kValues) {
        SetDlgItemInt(dialog, v.edit, setup.bytes[v.at], FALSE);
        if (HWND edit = GetDlgItem(dialog, v.edit)) EnableWindow(edit, CommunicationLocked(record) ? FALSE : TRUE);
    }
}

void ReadSetupValues(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    const ModelValues& values = ModelValuesOf(setup.common.model);
    for (const SetupValue& v : kValues)
        if (GetDlgItem(dialog, v.edit)) setup.bytes[v.at] = clamped(GetDlgItemInt(dialog, v.edit, nullptr, FALSE), values.*v.range);
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

// A start that leaves no room for the blocks behind it wraps to the area's
// start; one below the area to the last start that holds them all.
std::int64_t RdaStart(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
    const std::int64_t lowest = GetAreaValidMinOffset(model, area), highest = GetAreaValidMaxOffset(model, area);
    const std::int64_t last = highest - (total > 0 ? total - 1 : 0);
    if (requested < lowest) return last;
    if (requested > last) return lowest;
    return requested;
}

}  // namespace plc::suconet
