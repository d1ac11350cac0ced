// The dialogs of the plug-in. The controller setup dialog (SetupDialog.cpp),
// the reference page (ReferencePage.cpp) and the field definition dialog
// (FieldDialog.cpp) are the framework's; the alarm dialog answers 0
// (cancelled) until it comes.
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"

WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecAlarmDlg(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE INT_PTR PLCSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return plc::PLCSetupDialogProc(dialog, message, wParam, lParam);
}
WIN32_EXPORT PLC_OVERRIDABLE DWORD AlarmProc(void*, void*, void*, void*) { return 0; }

// The controller setup dialog works on the host's setup record; a record of
// another size is refused before anything reads it.
WIN32_EXPORT PLC_OVERRIDABLE BOOL ExecPlcSetupDlg(HWND owner, PlcSetupDlgRecord* record) {
    return plc::RunPlcSetupDialog(owner, record);
}
