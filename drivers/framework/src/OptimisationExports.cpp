// Read optimisation and datagrams. Their bodies come with the optimisation
// routines; until then each export answers 0 (no optimisation).
#include "plcframework/PlcExports.h"


WIN32_EXPORT DWORD ExpOptimizationSupported(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpNumBytesForOptimization(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpMemoryAreasCompatible(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpGetByteOffsetAndLengthForOpt(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpSetPLCAddressForOpt(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpCreateNewDataGram(void*, void*, void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpPlaceDataItemInDataGram(void*, void*, void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpPlaceDataGramsInProjectFile(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpAlignPointersToDataGrams(void*) { return 0; }
WIN32_EXPORT DWORD ExpDataItemInDataGram(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpGetGALength() { return 0; }
WIN32_EXPORT DWORD ExpPutSpecialFile(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpGetSlaveIDFromGA(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpGetSetGATagIndex(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpIsWriteOptimizationSupported(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpNumBytesForWriteOptimization(void*, void*) { return 0; }
