#pragma once
// Helpers the group's sources share.

#include <afx/CString.h>
#include <opcda/opcda.h>

#include <cstring>

namespace opc {

// A zeroed task-allocated array the client frees; null when memory runs out.
template <typename T>
T* taskArray(DWORD count)
{
    const SIZE_T bytes = sizeof(T) * (count ? count : 1);
    void* block = CoTaskMemAlloc(bytes);
    if (block) std::memset(block, 0, bytes);
    return static_cast<T*>(block);
}

// The errors of a call over item handles: a null handle ends the whole call
// with E_FAIL (earlier entries keep their change, the errors are not handed
// out); a failed entry makes the result S_FALSE. step(index, handle) gives
// each entry's error.
template <typename Step>
HRESULT forEachHandle(DWORD count, const OPCHANDLE* handles, HRESULT** ppErrors, Step step)
{
    auto* errors = taskArray<HRESULT>(count);
    if (!errors) return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    for (DWORD k = 0; k < count; ++k) {
        if (handles[k] == 0) {
            CoTaskMemFree(errors);
            return E_FAIL;
        }
        errors[k] = step(k, handles[k]);
        if (FAILED(errors[k])) hr = S_FALSE;
    }
    *ppErrors = errors;
    return hr;
}

// One log line, written only while logging is on.
void writeLog(const CString& line);

// A client's wide text in the ANSI code page; empty for null.
CString multiByte(LPCWSTR_OPC text);

}  // namespace opc
