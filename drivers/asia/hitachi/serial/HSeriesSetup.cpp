// The serial members' controller setup: the slave id (the framework's node),
// the coding of the reserved area's clock and the panel block; the tag file
// names of the controller maker's programming tool.
#include <strings.h>

#include <cstring>

#include "HSeriesTables.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::hitachi {
namespace {

// Setup byte 9: the reserved area's clock coding; bytes 3 to 8 come back
// from the panel block unedited.
constexpr std::size_t kClockAt = 9, kKeptAt = 3, kKeptBytes = 6;
constexpr BYTE kBlockHead[kKeptBytes] = {0, 0, 0xFF, 0xFF, 0, 0};
constexpr WORD kFirstLaterModel = 6;

void pack(const uPLCSETUP& s, BYTE* block) {
    std::memcpy(block, kBlockHead, kKeptBytes);
    block[6] = s.common.model >= kFirstLaterModel ? 1 : 0;
    block[7] = s.bytes[kClockAt];
}
void unpack(const BYTE* block, uPLCSETUP& s) {
    std::memcpy(s.bytes + kKeptAt, block, kKeptBytes);
    s.bytes[kClockAt] = block[7];
}
void defaults(uPLCSETUP& s) { s.bytes[kClockAt] = 0; }

// The clock coding in its list (strings 1101 "Decimal" and 1102 "BCD").
constexpr int kClockList = 534;
constexpr UINT kClockTexts = 1101;

void showClock(HWND dialog, PlcSetupDlgRecord& record) {
    HWND list = GetDlgItem(dialog, kClockList);
    if (SendMessage(list, CB_GETCOUNT, 0, 0) == 0) ListOfferedModels(dialog, RecordSetup(record).common.model);
    ShowClockCodings(list, kClockTexts, RecordSetup(record).bytes[kClockAt]);
    EnableWindow(list, (record.flags & kSetupNodeDialog) ? FALSE : TRUE);
}
void applyClock(HWND dialog, PlcSetupDlgRecord& record) {
    const LRESULT chosen = SendMessage(GetDlgItem(dialog, kClockList), CB_GETCURSEL, 0, 0);
    if (chosen >= 0) RecordSetup(record).bytes[kClockAt] = chosen >= 1 ? 1 : 0;
}

}  // namespace

void SerialSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = showClock;
    d.setupDialog.apply = applyClock;
}

}  // namespace plc::hitachi

// "BOOL" names the BIT format in tag files; else a format's own name.
DWORD ExpGetDataFormatIdFromString(const char* text) {
    if (text == nullptr) return 0;
    if (strcasecmp(text, "BOOL") == 0) return plc::hitachi::kBit;
    char name[64];
    for (WORD id = 1; id <= plc::hitachi::kFormatCount; ++id) {
        if (LoadString(plc::PluginModule(), 150u + id, name, sizeof name) > 0 && strcasecmp(text, name) == 0) return id;
    }
    return 0;
}

namespace {
// The programming tool's tag files: comma-separated, data from row 5, the
// columns tag name, data type, two skipped, address, comment, one skipped.
constexpr char kTagImportDescriptor[] = "ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM";
}  // namespace

extern "C" WIN32_EXPORT BOOL ExpGetTagImportColumnOrderAndFormat(char* buffer, int* size, int* flag) {
    constexpr int needed = sizeof kTagImportDescriptor;
    if (size == nullptr) return -1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return -1;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(*size));
    std::memcpy(buffer, kTagImportDescriptor, sizeof kTagImportDescriptor);
    if (flag) *flag = 0;
    return needed;
}
