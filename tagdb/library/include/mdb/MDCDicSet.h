// The dictionary recordset on "[DictionaryTable]".
#pragma once

#include "afxdao/afxdao.h"

class MDCDicSet : public CDaoRecordset {
    DECLARE_DYNAMIC(MDCDicSet)
public:
    explicit MDCDicSet(CDaoDatabase* database = nullptr);

    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* fx) override;

    CString m_Dictionary;
    CString m_Driver;
    CString m_DllName;
    CString m_Model;
    // A LONG here but a short in MDCDicItem, so only values from -32768 to 32767 fit both.
    LONG m_ModelNumber = 0;

    CString m_DllParam;
    LONG m_ModelParam = -1;
};
