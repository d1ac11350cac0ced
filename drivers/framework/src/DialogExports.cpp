// The dialogs of the plug-in (field definition, alarm, reference page and
// their procedures) come with the window layer; until then they answer 0
// (cancelled, nothing attached).
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"

WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecPLCFieldDlg(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExecAlarmDlg(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD AttachPLCFieldDialog(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpInitFieldControls(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD PaintItem(void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD PLCSetupProc(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD DefineDBProc(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD DefineLocalDBProc(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD AlarmProc(void*, void*, void*, void*) { return 0; }

// The controller setup dialog works on the host's setup record; a record of
// another size is refused before anything reads it. The dialog itself comes
// with the window layer: until then it answers "cancelled", so the host
// keeps its records unchanged.
WIN32_EXPORT PLC_OVERRIDABLE BOOL ExecPlcSetupDlg(HWND owner, PlcSetupDlgRecord* record) {
    if (record == nullptr || record->size != sizeof(PlcSetupDlgRecord)) return FALSE;
    return FALSE;
}
