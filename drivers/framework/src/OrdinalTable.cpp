// The ordinal table of a controller plug-in. A plug-in with other extras
// (the panel plug-in) defines its own table, which takes the place of this one.
#include "plcframework/OrdinalList.h"
#include "win32/exports.h"

extern "C" __attribute__((visibility("protected"), weak)) const Win32OrdinalEntry Win32OrdinalTable[] = {
    PLC_COMMON_ORDINALS, {110, "ExpIsWriteOptimizationSupported"}, {111, "ExpNumBytesForWriteOptimization"},
    {0, nullptr}};
