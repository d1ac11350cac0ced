// The serial members' setup: the framework's dialog with the "1:N Multiple
// Point" word at setup byte 3, which the panel learns in byte 1 of the
// protocol parameters.
#include <bit>

#include "Omron.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::omron {
namespace {

constexpr BYTE kMultipointAt = 3;
constexpr std::size_t kRecordKind = 0, kRecordMultipoint = 1;
constexpr BYTE kSerialRecord = 2;

void show(HWND dialog, PlcSetupDlgRecord& record) { ListMemberModels(dialog, RecordSetup(record).common.model); }

void pack(const uPLCSETUP& s, BYTE* record) {
    record[kRecordKind] = kSerialRecord;
    record[kRecordMultipoint] = s.bytes[kMultipointAt];
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    s.bytes[kMultipointAt] = record[kRecordMultipoint];
    s.bytes[kMultipointAt + 1] = 0;
}

}  // namespace

// A member that offers fewer models than it knows lists only those.
void ListMemberModels(HWND dialog, WORD selected) {
    const DWORD listed = driverDescription().variants.setup.listedModels;
    if (HWND models = GetDlgItem(dialog, kSetupModel);
        models && listed && SendMessage(models, CB_GETCOUNT, 0, 0) != std::popcount(listed))
        ListOfferedModels(dialog, selected);
}

void SerialSetup(DriverDescription& d) {
    d.variants.setup.multipointWord = kMultipointAt;
    d.setupDialog.show = show;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
}

}  // namespace plc::omron
