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

// One log line, written only while logging is on.
void writeLog(const CString& line);

// A client's wide text in the ANSI code page; empty for null.
CString multiByte(LPCWSTR_OPC text);

}  // namespace opc
