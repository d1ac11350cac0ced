// Shows the busy cursor for the lifetime of the object.
#pragma once

#include "win32ui/windows.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something else changed the cursor.
    void Restore();

private:
    HCURSOR previous_ = nullptr;
};
