// The setup dialog's DeviceNet part: panel node number, baud rate and the two
// connection sizes with their spins, and the question before smaller sizes
// reset the reserved data area.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "DeviceNet.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "sTARGSETUP.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::devicenet {
namespace {

constexpr int kPanelNodeEdit = 534, kBaudList = 536, kProducedEdit = 541, kConsumedEdit = 542;
constexpr int kProducedSpin = 530, kConsumedSpin = 531;
// The three baud texts have consecutive string numbers, 1151 to 1153, and the stored baud byte is
// the distance from the first.
constexpr UINT kBaudTextBase = 1151, kBaudCount = 3;
constexpr BYTE kUnmatchedBaud = 2;  // "500 kbps"
constexpr UINT kAskResetRda = 2530;
constexpr WORD kRdaModelSizes = 7;

// The sizes as the dialog opened, which OK compares with.
HWND g_entryDialog = nullptr;
BYTE g_entryProduced = 0, g_entryConsumed = 0;

// Returns -1 when the text does not begin with a number, which lets spin tell an empty edit from a
// 0. Trailing text is ignored, so "12x" reads as 12.
long numberIn(HWND dialog, int id) {
    char text[32] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? -1 : value;
}
void setNumber(HWND dialog, int id, long value) { SetDlgItemText(dialog, id, std::to_string(value).c_str()); }
// The clamp must come before the cast: 300 becomes 254, where the cast alone would give 44. An
// empty edit counts as 0.
BYTE sizeIn(HWND dialog, int id) { return static_cast<BYTE>(std::clamp(numberIn(dialog, id), 0L, long{kLargestSize})); }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    // show can run again for the same window; the sizes are noted only the first time, or command
    // would compare against values already edited.
    if (g_entryDialog != dialog) {
        g_entryDialog = dialog;
        g_entryProduced = setup.bytes[kProducedByte];
        g_entryConsumed = setup.bytes[kConsumedByte];
    }
    HWND baud = GetDlgItem(dialog, kBaudList);
    // The list is filled only while empty, so showing the dialog again does not double its
    // entries.
    if (baud && SendMessage(baud, CB_GETCOUNT, 0, 0) == 0)
        for (UINT i = 0; i < kBaudCount; ++i)
            SendMessage(baud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadDriverString(kBaudTextBase + i).c_str()));
    // A stored index above 2 shows the last text rather than loading a string outside the three.
    const std::string text = LoadDriverString(kBaudTextBase + std::min<UINT>(setup.bytes[kBaudByte], kBaudCount - 1));
    // Selection goes by text, with -1 to search from the top, so it does not depend on the order
    // in which the list holds its entries.
    SendMessage(baud, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    setNumber(dialog, kPanelNodeEdit, setup.bytes[kPanelNodeByte]);
    setNumber(dialog, kProducedEdit, setup.bytes[kProducedByte]);
    setNumber(dialog, kConsumedEdit, setup.bytes[kConsumedByte]);
    // In the node dialog the values can be seen but not changed.
    const bool nodeDialog = (record.flags & kSetupNodeDialog) != 0;
    for (const int id : {kPanelNodeEdit, kBaudList, kProducedEdit, kConsumedEdit})
        EnableWindow(GetDlgItem(dialog, id), nodeDialog ? FALSE : TRUE);
    UseSizesOf(setup);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.bytes[kPanelNodeByte] =
        static_cast<BYTE>(std::clamp(numberIn(dialog, kPanelNodeEdit), 0L, long{kHighestPanelNode}));
    char text[64] = {};
    GetDlgItemText(dialog, kBaudList, text, sizeof text);
    // Stays in force when the list's text equals none of the three strings.
    BYTE baud = kUnmatchedBaud;
    for (UINT i = 0; i < kBaudCount; ++i)
        if (LoadDriverString(kBaudTextBase + i) == text) baud = static_cast<BYTE>(i);
    setup.bytes[kBaudByte] = baud;
    setup.bytes[kProducedByte] = sizeIn(dialog, kProducedEdit);
    setup.bytes[kConsumedByte] = sizeIn(dialog, kConsumedEdit);
    UseSizesOf(setup);
}

// OK with a size smaller than at the start asks first: the reserved data
// area then goes back to the model's defaults for the new sizes.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int) {
    if (id != IDOK) return false;
    const BYTE produced = sizeIn(dialog, kProducedEdit), consumed = sizeIn(dialog, kConsumedEdit);
    // Each size is compared on its own: going from 8 and 8 to 16 and 4 still asks, because the
    // consumed bytes shrink.
    if (produced >= g_entryProduced && consumed >= g_entryConsumed) return false;
    // Any answer but Yes ends here with the record untouched, and true reports the command as
    // dealt with.
    if (ShowDriverMessage(dialog, CaptionModuleOf(record), kAskResetRda, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return true;
    // The new sizes must be in the record and the area table before the defaults are built from
    // them.
    apply(dialog, record);
    if (record.targetFlag != 0)
        InitPlcDefaults(reinterpret_cast<sTARGSETUP*>(record.target), nullptr, &RecordSetup(record), nullptr,
                        kRdaModelSizes);
    return false;
}

void spin(HWND dialog, int id, bool up) {
    if (id != kProducedSpin && id != kConsumedSpin) return;
    const int edit = id == kProducedSpin ? kProducedEdit : kConsumedEdit;
    const long value = numberIn(dialog, edit);
    long next = kDefaultSize;
    // The value runs in a ring: up from 254 gives 0, down from 0 gives 254. An edit without a
    // number starts at 8.
    if (value >= 0) next = up ? (value >= kLargestSize ? 0 : value + 1) : (value <= 0 ? kLargestSize : value - 1);
    setNumber(dialog, edit, next);
    // Only the sizes in use change at each step; the setup record waits for apply.
    UseSizes(sizeIn(dialog, kProducedEdit), sizeIn(dialog, kConsumedEdit));
}

}  // namespace

void SetDeviceNetSetup(DriverDescription& d) {
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.spin = spin;
}

}  // namespace plc::devicenet
