// One dictionary record in memory.
#pragma once

#include "mdb_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class MDB_EXPORT MDCDicItem {
public:
    MDCDicItem() = default;
    MDCDicItem(const CString& dictionary, const CString& driver, const CString& dllName, const CString& model,
               short modelNumber);
    MDCDicItem(const MDCDicItem& other) = default;
    MDCDicItem& operator=(const MDCDicItem& other) = default;
    virtual ~MDCDicItem() = default;

    void Init(const MDCDicItem* other);

    CString m_strDictionary;  // [Dictionary]
    CString m_strDllName;     // [DllName]: the driver's file name
    CString m_strDriver;      // [Driver]: the driver's name
    CString m_strModel;       // [Model]
    short m_nModelNumber = 0; // [ModelNumber]
};
