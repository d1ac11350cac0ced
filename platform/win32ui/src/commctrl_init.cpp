// The common control classes are system classes of the layer, there from the
// start; programs that ask for them to be registered are simply told yes.
#include "win32ui/commctrl.h"

extern "C" void InitCommonControls() {}

extern "C" BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    return controls && controls->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
