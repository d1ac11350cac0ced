// The framework's ready-made maps. Those from texts to texts or objects and
// from words to objects store themselves as a count and key-value pairs.
#pragma once

#include "afx/CMap.h"
#include "platform_afx_export.h"

// Keys and values are held as CString but passed in as LPCTSTR, so callers hand over plain C
// strings.
class PLATFORM_AFX_EXPORT CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

// The values are CObject pointers, which the archive operators store through WriteObject, so an
// object found under two keys is written once and referred to by index the second time.
class PLATFORM_AFX_EXPORT CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    // Run-time type information without a serial schema: CArchive::WriteClass refuses such a map
    // with a CNotSupportedException when it is written as an object.
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
    // Addresses mean nothing to a later run, so storing writes nothing, not even a count, and
    // loading leaves the entries untouched.
    void Serialize(CArchive&) override {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
    void Serialize(CArchive&) override {}
};

class PLATFORM_AFX_EXPORT CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
    void Serialize(CArchive&) override {}
};

class PLATFORM_AFX_EXPORT CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR blockSize = 10) : CMap(blockSize) {}
    // The words are left out too, since their keys are addresses.
    void Serialize(CArchive&) override {}
};
