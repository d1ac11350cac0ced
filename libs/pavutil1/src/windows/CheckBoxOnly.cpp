// The check box that draws its own focus frame on its parent, around the box
// and its text, instead of the button's own focus look.
#include "CustomControlSupport.h"
#include "CustomControls.h"

extern "C" LRESULT CheckBoxOnlyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        RECT frame = pavutil1::rectInParent(box);
        InflateRect(&frame, 2, 2);
        OffsetRect(&frame, -2, 0);
        pavutil1::toggleFocusFrame(GetParent(box), frame);
        return 0;
    }
    return pavutil1::forwardTo(pavutil1::systemButtonProcedure(), box, message, wParam, lParam);
}
