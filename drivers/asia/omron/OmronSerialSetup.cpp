// The serial members' setup: the "1:N Multiple Point" choice beside the
// framework's slave id, model and node list. A slave id is given only on a
// multipoint line, and only one controller's when several are not reached.
#include <bit>

#include "NetworkFolder.h"
#include "Omron.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "sNETNODEREC.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::omron {
namespace {

constexpr std::size_t kMultipointAt = 3;
constexpr std::size_t kRecordKind = 0, kRecordMultipoint = 1;
constexpr BYTE kSerialRecord = 2;

WORD multipointOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kMultipointAt] | s.bytes[kMultipointAt + 1] << 8); }
void setMultipoint(uPLCSETUP& s, WORD on) {
    s.bytes[kMultipointAt] = static_cast<BYTE>(on);
    s.bytes[kMultipointAt + 1] = static_cast<BYTE>(on >> 8);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    ListMemberModels(dialog, s.common.model);
    const bool multipoint = multipointOf(s) != 0;
    CheckDlgButton(dialog, kSetupOption, multipoint ? BST_CHECKED : BST_UNCHECKED);
    const bool several = (s.common.flags & kPlcSetupMultipleControllers) != 0;
    EnableWindow(GetDlgItem(dialog, kSetupMultiple), multipoint ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kSetupNode), multipoint && !several ? TRUE : FALSE);
}

// Every configured slave shares the line's multipoint choice.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const WORD multipoint = IsDlgButtonChecked(dialog, kSetupOption) ? 1 : 0;
    setMultipoint(s, multipoint);
    if (record.flags & kSetupNodeDialog) return;
    auto& root = *reinterpret_cast<sNETNODEREC*>(record.plcSetup);
    sNETNODEREC node;
    for (DWORD index = 0; ExpGetNetNodeData(&root, FALSE, index, &node); ++index) {
        auto& child = *reinterpret_cast<uPLCSETUP*>(&node);
        if (multipointOf(child) == multipoint) continue;
        setMultipoint(child, multipoint);
        ExpRegisterNetNodeData(&root, &node);
    }
}

void pack(const uPLCSETUP& s, BYTE* record) {
    record[kRecordKind] = kSerialRecord;
    record[kRecordMultipoint] = static_cast<BYTE>(multipointOf(s));
}
void unpack(const BYTE* record, uPLCSETUP& s) { setMultipoint(s, record[kRecordMultipoint]); }

}  // namespace

// A member that offers fewer models than it knows lists only those.
void ListMemberModels(HWND dialog, WORD selected) {
    const DWORD listed = driverDescription().variants.setup.listedModels;
    if (HWND models = GetDlgItem(dialog, kSetupModel);
        models && listed && SendMessage(models, CB_GETCOUNT, 0, 0) != std::popcount(listed))
        ListOfferedModels(dialog, selected);
}

void SerialSetup(DriverDescription& d) {
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
}

}  // namespace plc::omron
