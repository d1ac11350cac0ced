#include "plcframework/DialogContext.h"

#include "win32ui/window.h"

namespace plc {

int SetDlgContext(HWND dialog, void* context) {
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    return 0;
}

void* GetDlgContext(HWND dialog) { return reinterpret_cast<void*>(GetWindowLongPtr(dialog, DWLP_USER)); }

}  // namespace plc
