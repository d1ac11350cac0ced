// The framework's ready-made arrays. Those of objects, texts, bytes, words
// and double words store themselves as a count and their elements.
#pragma once

#include "afx/CArray.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};

class PLATFORM_AFX_EXPORT CStringArray : public CArray<CString, LPCTSTR> {
    DECLARE_SERIAL(CStringArray)
public:
    INT_PTR Add(LPCTSTR text) { return CArray::Add(text); }
    INT_PTR Add(const CString& text) { return CArray::Add(text.GetString()); }
};

class PLATFORM_AFX_EXPORT CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};

class PLATFORM_AFX_EXPORT CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class PLATFORM_AFX_EXPORT CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class PLATFORM_AFX_EXPORT CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    void Serialize(CArchive&) override {}
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    void Serialize(CArchive&) override {}
};
