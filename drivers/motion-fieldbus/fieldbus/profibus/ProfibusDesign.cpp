// The parts of the Profibus DP design that are routines: the formats, the
// new setup, the setup dialog's panel node and the protocol parameter bytes.
#include <algorithm>

#include "Profibus.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::profibus {
namespace {

constexpr int kPanelNodeEdit = 534;

DesignSettings g_settings;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool swapped = false, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.swapped = swapped ? 1 : 0;
    f.isFloat = isFloat ? 1 : 0;
    f.projectCode = formClass;
    const bool value = size != 0;
    f.fixedPointBases = value ? kDecimal : 0;
    f.scalingDisplayTypes = value ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

BYTE clampedNode(long value) {
    return static_cast<BYTE>(std::clamp(value, long{kLowestPanelNode}, long{g_settings.highestPanelNode}));
}

void defaults(uPLCSETUP& setup) {
    setup.bytes[kPanelNodeByte] = kLowestPanelNode;
    setup.bytes[kSecondByte] = kSecondByteValue;
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (g_settings.highestPanelNode == 0) return;
    setup.bytes[kPanelNodeByte] = clampedNode(setup.bytes[kPanelNodeByte]);
    SetSetupNumber(dialog, kPanelNodeEdit, setup.bytes[kPanelNodeByte]);
    if (CommunicationLocked(record)) EnableWindow(GetDlgItem(dialog, kPanelNodeEdit), FALSE);
}

// A text that is no number, or below 1, gives node 1. The second byte has
// no control: its range check leaves 1.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (g_settings.highestPanelNode != 0) {
        const long node = SetupNumberIn(dialog, kPanelNodeEdit);
        setup.bytes[kPanelNodeByte] = node < 0 ? kLowestPanelNode : clampedNode(node);
    }
    setup.bytes[kSecondByte] = kSecondByteValue;
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

// The record's bytes: the panel node, the baud-rate index of the serial
// byte and the second byte. The way back leaves the serial byte alone.
void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kPanelNodeByte];
    record[1] = setup.common.serial & 0x0F;
    record[2] = setup.bytes[kSecondByte];
}
void unpack(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kPanelNodeByte] = record[0];
    setup.bytes[kSecondByte] = record[2];
}

BOOL isIeeeFloat(WORD f) { return f == FLOAT || f == FLOAT_INV ? TRUE : FALSE; }

}  // namespace

Formats ProfibusFormats(const DesignSettings& settings) {
    Formats f = {{
        {},
        format(0, 0),                        // BIT
        format(1, 1),                        // BYTE(Bin)
        format(1, 1, true),                  // BYTE(BCD)
        format(2, 2),                        // WORD(Bin)
        format(2, 2, true),                  // WORD(BCD)
        format(4, 3),                        // DBLE WORD(Bin)
        format(4, 3, true),                  // DBLE WORD(BCD)
        format(0, 4),                        // ASCII
        format(4, 3, false, false, true),    // Float
        format(2, 2, false, true),           // WORD INV(Bin)
        format(4, 3, false, true),           // DWORD INV(Bin)
        format(2, 2, true, true),            // WORD INV (BCD)
        format(4, 3, true, true),            // DWORD INV (BCD)
        format(4, 3, false, true, true),     // Float INV
    }};
    // The inverted float shows the float form in every base of a numeric field.
    if (!settings.floatInvLikeFloat) f[FLOAT_INV].displayForms[0] = {4, 4, 4, 4};
    return f;
}

void SetProfibusPage(DriverDescription& d) {
    d.formatCount = kFormatCount;
    d.formatIds = {BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, ASCII};
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.variants.page.form = PageForm::Common;
    d.variants.page.baseSign = BaseSignRule::OnChange;
    // A text is read in every area, also in those only restricted fields
    // use; a restricted text keeps to the restricted areas.
    d.variants.address.ordinaryTextsInEveryArea = true;
}

void SetProfibusDesign(DriverDescription& d, const DesignSettings& settings) {
    g_settings = settings;
    SetProfibusPage(d);
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.hooks.isIeeeFloat = isIeeeFloat;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
}

}  // namespace plc::profibus
