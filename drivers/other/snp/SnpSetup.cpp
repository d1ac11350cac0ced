// The SNP setup values beside the framework's: the protocol (SNP or SNP-X,
// radio buttons 547 and 548, setup word 6), and a slave address that counts
// only on a multidrop line. Both travel in the station record with the
// model's family index.
#include "SnpFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::snp {
namespace {

constexpr int kSnp = 547, kSnpX = 548;

WORD wordAt(const uPLCSETUP& setup, std::size_t at) {
    return static_cast<WORD>(setup.bytes[at] | setup.bytes[at + 1] << 8);
}
void setWord(uPLCSETUP& setup, std::size_t at, WORD value) {
    setup.bytes[at] = static_cast<BYTE>(value);
    setup.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

void showSerial(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    CheckRadioButton(dialog, kSnp, kSnpX, wordAt(setup, kProtocolWord) ? kSnpX : kSnp);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    for (const int id : {kSnp, kSnpX})
        if (HWND radio = GetDlgItem(dialog, id)) EnableWindow(radio, multiple ? FALSE : TRUE);
}

void readSerial(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (GetDlgItem(dialog, kSnp)) setWord(setup, kProtocolWord, IsDlgButtonChecked(dialog, kSnp) ? 0 : 1);
    if (wordAt(setup, kMultidropWord) == 0) setup.common.nodeId = 0;
}

void packSerial(const uPLCSETUP& setup, BYTE* record) {
    record[0] = FamilyIndexOf(setup.common.model);
    record[1] = wordAt(setup, kMultidropWord) ? 1 : 0;
    record[2] = wordAt(setup, kProtocolWord) ? 1 : 0;
}

void unpackSerial(const BYTE* record, uPLCSETUP& setup) {
    setWord(setup, kMultidropWord, record[1] ? 1 : 0);
    setWord(setup, kProtocolWord, record[2] ? 1 : 0);
}

}  // namespace

BYTE FamilyIndexOf(WORD model) {
    const Member& member = ThisMember();
    return model >= 1 && model <= member.models.size() ? member.models[model - 1].familyIndex : member.invalidModelIndex;
}

LineSetup SerialLine() {
    LineSetup line;
    line.dialog.show = showSerial;
    line.dialog.apply = readSerial;
    line.pack = packSerial;
    line.unpack = unpackSerial;
    return line;
}

}  // namespace plc::snp
