// An edit of a time of day shown as "HH:mm:ss": the window layer's time
// picker placed over a dialog control, set and read in seconds of the day.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/CWnd.h"
#include "win32ui/commctrl.h"

class PAVIMOCONTROLS_EXPORT CTimeOfDayEdit : public CWnd {
public:
    // Creates the picker over the rectangle of a dialog control, with the
    // same id plus one thousand; FALSE when it cannot be created.
    BOOL CreateOver(CWnd* dialog, int placeholderId);
    // Hours wrap at 256 as the stored hour byte does; minutes and seconds
    // are taken modulo 60.
    void SetSeconds(DWORD seconds);
    // Hours × 3600 + minutes × 60 + seconds of the shown time.
    DWORD GetSeconds() const;
};
