/*
 * Each code is an HRESULT whose top bit decides how SUCCEEDED and FAILED read it: 0xC004....
 * values are failures, 0x0004.... values are successes. The literals are unsigned because values
 * from 0x80000000 up do not fit a signed 32-bit integer, and the cast gives them the type that
 * callers compare with.
 */
#pragma once
// Result codes of the OPC Data Access 2.0 interfaces.

#include <com/objbase.h>

constexpr HRESULT OPC_E_INVALIDHANDLE = static_cast<HRESULT>(0xC0040001U);
constexpr HRESULT OPC_E_BADTYPE = static_cast<HRESULT>(0xC0040004U);
constexpr HRESULT OPC_E_PUBLIC = static_cast<HRESULT>(0xC0040005U);
constexpr HRESULT OPC_E_BADRIGHTS = static_cast<HRESULT>(0xC0040006U);
constexpr HRESULT OPC_E_UNKNOWNITEMID = static_cast<HRESULT>(0xC0040007U);
constexpr HRESULT OPC_E_INVALIDITEMID = static_cast<HRESULT>(0xC0040008U);
constexpr HRESULT OPC_E_INVALIDFILTER = static_cast<HRESULT>(0xC0040009U);
constexpr HRESULT OPC_E_UNKNOWNPATH = static_cast<HRESULT>(0xC004000AU);
constexpr HRESULT OPC_E_RANGE = static_cast<HRESULT>(0xC004000BU);
constexpr HRESULT OPC_E_DUPLICATENAME = static_cast<HRESULT>(0xC004000CU);
// SUCCEEDED(0x0004000D) is true, so a caller must compare with this code by name to notice it.
constexpr HRESULT OPC_S_UNSUPPORTEDRATE = static_cast<HRESULT>(0x0004000DU);
constexpr HRESULT OPC_S_CLAMP = static_cast<HRESULT>(0x0004000EU);
constexpr HRESULT OPC_S_INUSE = static_cast<HRESULT>(0x0004000FU);
constexpr HRESULT OPC_E_INVALIDCONFIGFILE = static_cast<HRESULT>(0xC0040010U);
constexpr HRESULT OPC_E_NOTFOUND = static_cast<HRESULT>(0xC0040011U);
constexpr HRESULT OPC_E_INVALID_PID = static_cast<HRESULT>(0xC0040203U);
