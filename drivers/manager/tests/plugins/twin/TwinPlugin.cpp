// A second test plug-in of the same compatibility class as the full one but
// another project code, for the selection dialog: its defaults fill the
// whole panel setup, so a test sees what the dialog clears afterwards, and
// its setup dialog counts its calls and always confirms.
#include <cstring>
#include <type_traits>

#include "mec/PlcInterface.h"
#include "mec/PlcSetupDlgRecord.h"
#include "win32/module.h"
#include "sTARGSETUP.h"

namespace ex = mec::exports;

#define CHECKED(name) static_assert(std::is_same_v<decltype(&name), ex::name>, #name)

namespace {
int setupCalls = 0;
}

extern "C" {

BOOL InitPlcDefaults(sTARGSETUP* target, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD) {
    if (target != nullptr) std::memset(target, 0xEE, sizeof(sTARGSETUP));
    return 1;
}
CHECKED(InitPlcDefaults);

BOOL ExecPlcSetupDlg(HWND, void*) {
    ++setupCalls;
    return 1;
}
CHECKED(ExecPlcSetupDlg);

int TestSetupCalls() { return setupCalls; }

}  // extern "C"
