/*
 * Keeps three process-wide values in function-local statics, each built on first use and handed
 * out by reference.
 */
#include "pageview/PanelWindow.h"

#include "model/PanelDisplayData.h"

sPANELWINDOW& PanelWindow() {
    static sPANELWINDOW record{{}, model::CurrentDisplayRecord()};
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
