// The framework's ready-made lists. Those of objects and texts store
// themselves as a count and their elements.
#pragma once

#include "afx/CList.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class PLATFORM_AFX_EXPORT CStringList : public CList<CString, LPCTSTR> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive&) override {}
};
