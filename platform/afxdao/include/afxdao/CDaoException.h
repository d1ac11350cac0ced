// The exception of the data access classes. It carries the database engine's
// error code and its error text, as the engine reports them.
#pragma once

#include "afx/Exceptions.h"
#include "afxdao/COleVariant.h"

#include "platform_afxdao_export.h"

// What the engine said about the failure.
struct CDaoErrorInfo {
    LONG m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
};

// The class's own error numbers, for failures that the classes find before
// the engine is asked.
#define NO_AFX_DAO_ERROR 0
#define AFX_DAO_ERROR_ENGINE_INITIALIZATION 1
#define AFX_DAO_ERROR_DFX_BIND 2
#define AFX_DAO_ERROR_OBJECT_NOT_OPEN 3

class PLATFORM_AFXDAO_EXPORT CDaoException : public CException {
    DECLARE_DYNAMIC(CDaoException)
public:
    CDaoException();
    ~CDaoException() override;

    // The error details; null when the failure did not come from the engine.
    CDaoErrorInfo* m_pErrorInfo;
    int m_nAfxDaoError;
    LONG m_scode;

protected:
    CString messageText() const override;
};

// Throws a CDaoException with the engine's code and text.
[[noreturn]] PLATFORM_AFXDAO_EXPORT void AfxThrowDaoException(LONG engineCode, const CString& description,
                                                              int afxDaoError = NO_AFX_DAO_ERROR);
