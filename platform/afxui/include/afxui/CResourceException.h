// Thrown when a resource the program needs (a window class, a bitmap, a
// string) cannot be had.
#pragma once

#include "afx/Exceptions.h"
#include "platform_afxui_export.h"

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    explicit CResourceException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}

protected:
    CString messageText() const override;
};

[[noreturn]] PLATFORM_AFXUI_EXPORT void AfxThrowResourceException();
