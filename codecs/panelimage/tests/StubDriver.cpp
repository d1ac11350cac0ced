// A controller plug-in for the codec's tests: every export the encoder binds,
// answering as a plug-in with nothing to convert. Built three times: complete,
// without its last required export and without the tag index export. Its special data end can be set, so a
// test can push the elements behind it anywhere in the image, and so can its
// controller type.
#include <cstring>

#include "win32/exports.h"
#include "win32/types.h"

namespace {
DWORD specialFileEnd = 0;
DWORD plcType = 30;
}

WIN32_EXPORT void StubSetSpecialFileEnd(DWORD end) { specialFileEnd = end; }
WIN32_EXPORT void StubSetPLCType(DWORD type) { plcType = type; }

WIN32_EXPORT DWORD ExpGetPLCType() { return plcType; }
WIN32_EXPORT DWORD ExpGetGALength() { return 5; }
WIN32_EXPORT DWORD ExpPutSpecialFile(void*, void*, DWORD offset) { return specialFileEnd ? specialFileEnd : offset; }
WIN32_EXPORT DWORD ExpConvertPLCStringProject2PLC(char* text, void*) {
    std::strcpy(text, "Stub controller");
    return 1;
}

#define STUB_EXPORT(name) \
    WIN32_EXPORT DWORD name(void*, void*, void*, void*, void*, void*) { return 0; }
STUB_EXPORT(ExpConvertCommParamProject2PLC)
STUB_EXPORT(ExpConvertProtocParamProject2PLC)
STUB_EXPORT(ExpConvertAddressProject2PLC)
STUB_EXPORT(ExpConvertDataFormProject2PLC)
STUB_EXPORT(ExpConvertDisplayFormProject2PLC)
STUB_EXPORT(ExpConvertMaxMinProject2PLC)
STUB_EXPORT(ExpConvertLocalProtocParamProject2PLC)
STUB_EXPORT(ExpOptimizationSupported)
STUB_EXPORT(ExpDataItemInDataGram)
STUB_EXPORT(ExpMemoryAreasCompatible)
STUB_EXPORT(ExpGetByteOffsetAndLengthForOpt)
STUB_EXPORT(ExpNumBytesForOptimization)
STUB_EXPORT(ExpCreateNewDataGram)
STUB_EXPORT(ExpPlaceDataItemInDataGram)
STUB_EXPORT(ExpPlaceDataGramsInProjectFile)
STUB_EXPORT(ExpAlignPointersToDataGrams)
STUB_EXPORT(ExpSetPLCAddressForOpt)
STUB_EXPORT(ExpGetSlaveIDFromGA)
#ifndef STUB_LACKS_TAG_INDEX
STUB_EXPORT(ExpGetSetGATagIndex)
#endif
STUB_EXPORT(ExpConvertRecDefProject2PLC)
STUB_EXPORT(ExpConvertCommParamPLC2Project)
STUB_EXPORT(ExpConvertPLCStringPLC2Project)
STUB_EXPORT(ExpConvertProtocParamPLC2Project)
STUB_EXPORT(ExpConvertAddressPLC2Project)
STUB_EXPORT(ExpConvertDataFormPLC2Project)
STUB_EXPORT(ExpConvertAttributeDataFormPLC2Project)
STUB_EXPORT(ExpConvertDisplayFormPLC2Project)
STUB_EXPORT(ExpConvertMaxMinPLC2Project)
STUB_EXPORT(ExpConvertLocalProtocParamPLC2Project)
#ifndef STUB_LACKS_AN_EXPORT
STUB_EXPORT(ExpConvertRecDefPLC2Project)
#endif
