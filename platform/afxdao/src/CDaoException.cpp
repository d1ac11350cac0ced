/*
 * Builds and throws the heap-allocated exception that carries the engine's code and text. The
 * exception owns its error details and deletes them with itself, and a handler that does not
 * rethrow it must end it with Delete.
 */
#include "afxdao/CDaoException.h"

IMPLEMENT_DYNAMIC(CDaoException, CException)

CDaoException::CDaoException() : m_pErrorInfo(nullptr), m_nAfxDaoError(NO_AFX_DAO_ERROR), m_scode(0) {}

CDaoException::~CDaoException() { delete m_pErrorInfo; }

CString CDaoException::messageText() const {
    return m_pErrorInfo != nullptr ? m_pErrorInfo->m_strDescription : CString();
}

void AfxThrowDaoException(LONG engineCode, const CString& description, int afxDaoError) {
    auto* exception = new CDaoException;
    exception->m_pErrorInfo = new CDaoErrorInfo;
    exception->m_pErrorInfo->m_lErrorCode = engineCode;
    exception->m_pErrorInfo->m_strSource = "SQLite";
    exception->m_pErrorInfo->m_strDescription = description;
    exception->m_nAfxDaoError = afxDaoError;
    exception->m_scode = engineCode;
    throw exception;
}
