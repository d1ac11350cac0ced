// The program's own exports, found by name in its module: the older panel
// printer port dialog's procedure.
#include "panelreportdialogs/PanelPrinterSetup.h"

extern "C" __attribute__((visibility("default"))) INT_PTR MirPrnSetupProc(HWND dialog, UINT message, WPARAM wParam,
                                                                           LPARAM lParam) {
    return reports::PanelPrinterSetupProc(dialog, message, wParam, lParam);
}
