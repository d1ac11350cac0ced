// The project and panel-image conversions. Their bodies come with the
// conversion routines; until then each export answers 0 (nothing converted),
// the default a host assumes for a missing export.
#include "plcframework/PlcExports.h"


WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertDataFormProject2PLC(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertDataFormPLC2Project(void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertAttributeDataFormPLC2Project(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertDisplayFormProject2PLC(void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertDisplayFormPLC2Project(void*, void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertProtocParamProject2PLC(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertProtocParamPLC2Project(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertMaxMinProject2PLC(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertMaxMinPLC2Project(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertAddressPLC2Project(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertAddressProject2PLC(void*, void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertLocalProtocParamPLC2Project(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertLocalProtocParamProject2PLC(void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertCommParamProject2PLC(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertCommParamPLC2Project(void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertRecDefProject2PLC(void*, void*, void*, void*, void*) { return 0; }
WIN32_EXPORT PLC_OVERRIDABLE DWORD ExpConvertRecDefPLC2Project(void*, void*, void*, void*, void*) { return 0; }
