// What the trend commands read of the project beyond the data model: the
// trend buffers, the trend-window objects of the pages and special screens,
// and the controller manager's old-protocol flag. The editor installs its
// own; the built-in host knows a project without trend data.
#pragma once

#include <string>
#include <vector>

#include "pavimoservices_export.h"
#include "win32/types.h"

namespace model {

struct TrendBufferEntry {
    std::string name;
    LONG id = 0;
    // 0 for a project-wide buffer, else the page the buffer belongs to.
    LONG page = 0;
};

struct TrendWindowEntry {
    // The window's name in the language asked for.
    std::string name;
    // The window has curves and its axis runs in time.
    bool timeAxis = false;
};

class TrendCommandHost {
public:
    virtual ~TrendCommandHost() = default;

    // The project's trend buffers in list order.
    virtual std::vector<TrendBufferEntry> TrendBuffers() const { return {}; }
    // The trend-window objects of the ordinary page with that number, in the
    // page's object order, named in the language given; empty when there is
    // no such page.
    virtual std::vector<TrendWindowEntry> PageTrendWindows(int page, int language) const { return {}; }
    // The page (context below 32812) or special screen of the context holds
    // a trend-window object.
    virtual bool EntryHasTrendWindow(int context) const { return false; }
    // The project's controller driver is the old Simatic S5 protocol driver.
    virtual bool OldControllerProtocol() const { return false; }
};

PAVIMOSERVICES_EXPORT TrendCommandHost& CurrentTrendCommandHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentTrendCommandHost(TrendCommandHost* host);

}  // namespace model
