// Printing, project elements and the tag context test come with the
// printout and tag import routines; until then they answer 0.
#include "plcframework/PlcExports.h"


WIN32_EXPORT PLC_OVERRIDABLE DWORD PlcPrint(void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD GetProjectElement(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD IsTagContextValid(void*, void*) { return 0; }
