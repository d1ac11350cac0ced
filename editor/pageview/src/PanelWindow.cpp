#include "pageview/PanelWindow.h"

sPANELWINDOW& PanelWindow() {
    static sPANELWINDOW record;
    return record;
}

BOOL& PaletteDeviceFlag() {
    static BOOL flag = FALSE;
    return flag;
}

int& CurrentPageRowCount() {
    static int rows = 0;
    return rows;
}
