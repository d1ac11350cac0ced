// Shows the busy cursor for the lifetime of the object.
#pragma once

#include "win32ui/windows.h"

class CWaitCursor {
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
