// Thrown when a resource the program needs (a window class, a bitmap, a
// string) cannot be had.
#pragma once

#include "afx/Exceptions.h"

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    explicit CResourceException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}

protected:
    CString messageText() const override;
};

[[noreturn]] void AfxThrowResourceException();
