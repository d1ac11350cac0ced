#pragma once
// Automation values: length-prefixed UTF-16 texts (BSTR) and tagged unions
// (VARIANT) with the Windows type codes, so that values keep their meaning
// when they cross the server's object interfaces.

#include <win32/types.h>

#include <cstdint>

#include "platform_com_export.h"

using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
using DOUBLE = double;
using LCID = DWORD;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000EU);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057U);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003U);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005U);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005U);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005U);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008U);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000AU);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// Flags of VariantChangeType.
constexpr std::uint16_t VARIANT_NOVALUEPROP = 0x1;
constexpr std::uint16_t VARIANT_ALPHABOOL = 0x2;

struct SAFEARRAY;

// Currency: a 64-bit integer scaled by 10,000.
union CY {
    LONGLONG int64;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        SAFEARRAY* parray;
        // VT_BYREF: the value lives where these point (pvarVal for a
        // VT_VARIANT | VT_BYREF, pbstrVal for a text, byref for the rest).
        void* byref;
        VARIANT* pvarVal;
        BSTR* pbstrVal;
    };
};
using VARIANTARG = VARIANT;

// BSTR: the length in bytes is stored in the four bytes before the text, and
// the text is zero-terminated; a null BSTR is the empty text.
PLATFORM_COM_EXPORT BSTR SysAllocString(LPCOLESTR text);
PLATFORM_COM_EXPORT BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
PLATFORM_COM_EXPORT void SysFreeString(BSTR text);
PLATFORM_COM_EXPORT UINT SysStringLen(BSTR text);
PLATFORM_COM_EXPORT UINT SysStringByteLen(BSTR text);

// Arrays of one dimension, of the scalar types above, BSTR or VARIANT. The
// elements are zeroed when made; BSTR and VARIANT elements are freed with the
// array.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000DU);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000BU);

// Null for a type that cannot be an element, or when memory runs out.
PLATFORM_COM_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Only one dimension is made; other counts give null.
PLATFORM_COM_EXPORT SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
PLATFORM_COM_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* array);
PLATFORM_COM_EXPORT HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
UINT SafeArrayGetDim(SAFEARRAY* array);
PLATFORM_COM_EXPORT UINT SafeArrayGetElemsize(SAFEARRAY* array);
PLATFORM_COM_EXPORT HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
PLATFORM_COM_EXPORT HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
PLATFORM_COM_EXPORT HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
PLATFORM_COM_EXPORT HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// Copies in and out: BSTRs and VARIANTs are duplicated, never shared.
PLATFORM_COM_EXPORT HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value);
PLATFORM_COM_EXPORT HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value);
HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy);

PLATFORM_COM_EXPORT void VariantInit(VARIANT* value);
PLATFORM_COM_EXPORT HRESULT VariantClear(VARIANT* value);
PLATFORM_COM_EXPORT HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Standard conversions in the C locale; dest may be src. On failure dest is
// left as it was.
PLATFORM_COM_EXPORT HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, VARTYPE vt);
