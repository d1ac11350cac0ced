// Read optimisation and datagrams. Their bodies come with the optimisation
// routines; until then each export answers 0 (no optimisation).
#include "plcframework/PlcExports.h"


WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpOptimizationSupported(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpNumBytesForOptimization(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpMemoryAreasCompatible(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpGetByteOffsetAndLengthForOpt(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpSetPLCAddressForOpt(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpCreateNewDataGram(void*, void*, void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpPlaceDataItemInDataGram(void*, void*, void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpPlaceDataGramsInProjectFile(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpAlignPointersToDataGrams(void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpDataItemInDataGram(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpPutSpecialFile(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpGetSlaveIDFromGA(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpGetSetGATagIndex(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpIsWriteOptimizationSupported(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpNumBytesForWriteOptimization(void*, void*) { return 0; }
