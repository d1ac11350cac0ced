// The controller setup dialog (template 500) and the node selection dialog
// ("PLCSELECT") that the framework runs for every family.
#pragma once

#include "mec/PlcSetupDlgRecord.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// Ids of the setup dialog's controls that the framework handles.
enum SetupControl : int {
    kSetupComm = 510, kSetupNode = 517, kSetupModel = 518, kSetupOption = 520, kSetupOptionOff = 521,
    kSetupRdaNew = 523, kSetupRdaOld = 524, kSetupNodeList = 528, kSetupMultiple = 537, kSetupModify = 538,
    kSetupAdd = 539, kSetupDelete = 540,
};
// Bits of the record's flags.
inline constexpr WORD kSetupNodeDialog = 0x0001;   // editing one node of the list
inline constexpr WORD kSetupHideMultiple = 0x0002;
// The node being edited is one the Add button makes: it has no key yet, so
// what the family keeps per key waits for SetupDialogHooks::nodeAdded.
inline constexpr WORD kSetupNewNode = 0x0004;
// A dialog editing one node may not change how the panel meets the bus: the
// family disables its bus settings there (they are the panel's, not the node's).
inline bool CommunicationLocked(const PlcSetupDlgRecord& record) { return (record.flags & kSetupNodeDialog) != 0; }
// Ids of the node selection dialog.
inline constexpr int kNodeSelectLabel = 435, kNodeSelectList = 436;

// Context of the node selection dialog: the setup with its node list, then
// the key of the chosen node, which the caller clears and which is written
// only when the dialog ends with OK on a chosen node.
#pragma pack(push, 1)
struct NodeSelectContext {
    uPLCSETUP setup;
    LONG chosenKey;
};
#pragma pack(pop)
static_assert(sizeof(NodeSelectContext) == 68);

INT_PTR PLCSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunPlcSetupDialog(HWND owner, PlcSetupDlgRecord* record);
// 1 OK, 0 Cancel or failure.
INT_PTR ExecNodeSelectDlg(HWND owner, HINSTANCE module, NodeSelectContext* context);

// A decimal number in a setup dialog's edit (-1 when the text holds none),
// and one written there.
long SetupNumberIn(HWND dialog, int id);
void SetSetupNumber(HWND dialog, int id, long value);

// Fills the model list (518) with the models the member offers (the setup
// variants' listedModels; none: the list is left alone) and selects one.
void ListOfferedModels(HWND dialog, WORD selected);

// The setup under edit in a setup record.
inline uPLCSETUP& RecordSetup(PlcSetupDlgRecord& record) { return *reinterpret_cast<uPLCSETUP*>(record.plcSetup); }

}  // namespace plc
