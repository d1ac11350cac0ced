// The panel address of the members whose variables the codec numbers: the
// node in byte 0 and the codec's tag index in bytes 6-7.
#include "CodesysFamily.h"
#include "plcframework/PlcExports.h"

DWORD ExpGetSetGATagIndex(BYTE* panel, int set, DWORD value, DWORD request) {
    if (panel == nullptr || request < 8) return 0;
    if (set) {
        panel[6] = static_cast<BYTE>(value);
        panel[7] = static_cast<BYTE>(value >> 8);
    }
    return static_cast<DWORD>(panel[6] | panel[7] << 8);
}

DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return 1;
}
