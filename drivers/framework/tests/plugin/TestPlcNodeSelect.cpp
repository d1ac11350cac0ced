// The test plug-in's door to the framework's node selection dialog, which
// families call from their own routines and no host reaches directly.
#include "plcframework/SetupDialog.h"
#include "win32/exports.h"

WIN32_EXPORT INT_PTR TestExecNodeSelectDlg(HWND owner, plc::NodeSelectContext* context) {
    return plc::ExecNodeSelectDlg(owner, nullptr, context);
}
