// A test controller plug-in whose driver name marks a controller that allows
// no reserved data areas. Its default field address is a fixed pattern, so a
// test can tell that an address was moved to it.
#include <cstring>

#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"

extern "C" {

WIN32_EXPORT BOOL InitPlcDefaults(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC* field, WORD request) {
    if (request != 4 || field == nullptr) return FALSE;
    std::memset(field, 0, sizeof *field);
    for (int i = 0; i < 22; ++i) field->address.bytes[i] = static_cast<BYTE>(0xA0 + i);
    return TRUE;
}

}  // extern "C"
