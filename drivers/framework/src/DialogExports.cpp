// The dialogs of the plug-in. The controller setup dialog (SetupDialog.cpp),
// the reference page (ReferencePage.cpp) and the field definition dialog
// (FieldDialog.cpp) and the alarm dialog (AlarmDialog.cpp) are the framework's.
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"

WIN32_EXPORT PLC_OVERRIDABLE INT_PTR PLCSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return plc::PLCSetupDialogProc(dialog, message, wParam, lParam);
}

// The controller setup dialog works on the host's setup record; a record of
// another size is refused before anything reads it.
WIN32_EXPORT PLC_OVERRIDABLE BOOL ExecPlcSetupDlg(HWND owner, PlcSetupDlgRecord* record) {
    return plc::RunPlcSetupDialog(owner, record);
}
