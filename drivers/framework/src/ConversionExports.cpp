// The project and panel-image conversions. Their bodies come with the
// conversion routines; until then each export answers 0 (nothing converted),
// the default a host assumes for a missing export.
#include "plcframework/PlcExports.h"


WIN32_EXPORT DWORD ExpConvertDataFormProject2PLC(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertDataFormPLC2Project(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertAttributeDataFormPLC2Project(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertDisplayFormProject2PLC(void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertDisplayFormPLC2Project(void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertProtocParamProject2PLC(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertProtocParamPLC2Project(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertMaxMinProject2PLC(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertMaxMinPLC2Project(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertAddressPLC2Project(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertAddressProject2PLC(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertLocalProtocParamPLC2Project(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertLocalProtocParamProject2PLC(void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertCommParamProject2PLC(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertCommParamPLC2Project(void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertRecDefProject2PLC(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT DWORD ExpConvertRecDefPLC2Project(void*, void*, void*, void*, void*) { return 0; }
