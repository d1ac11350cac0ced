/*
 * Provides the unavailable-resource exception, thrown as a heap pointer that the catcher must
 * dispose of.
 */
#include "afxui/CResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

CString CResourceException::messageText() const { return CString("A required resource was unavailable."); }

void AfxThrowResourceException() { throw new CResourceException(); }
