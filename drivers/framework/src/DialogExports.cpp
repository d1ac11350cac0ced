// The dialogs of the plug-in. The controller setup dialog is the
// framework's (SetupDialog.cpp); the field definition, alarm and reference
// page dialogs answer 0 (cancelled, nothing attached) until they come.
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"

WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecPLCFieldDlg(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecAlarmDlg(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD AttachPLCFieldDialog(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpInitFieldControls(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD PaintItem(void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE INT_PTR PLCSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return plc::PLCSetupDialogProc(dialog, message, wParam, lParam);
}
WIN32_EXPORT PLC_OVERRIDABLE DWORD DefineDBProc(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD DefineLocalDBProc(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD AlarmProc(void*, void*, void*, void*) { return 0; }

// The controller setup dialog works on the host's setup record; a record of
// another size is refused before anything reads it.
WIN32_EXPORT PLC_OVERRIDABLE BOOL ExecPlcSetupDlg(HWND owner, PlcSetupDlgRecord* record) {
    return plc::RunPlcSetupDialog(owner, record);
}
