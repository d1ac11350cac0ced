// How a change of the project reaches the commands of the document's
// key-macro lists: each list of the walk hears of the change, then its
// delete-invalid pass removes the commands that lost their target.
//   Pages (inserted after page n, or page n deleted): the keys of all pages,
//   every page's list, the System screen and Alarm Page lists when they
//   hold a key, and the time scheduler's touch-key list, whose tool bar
//   offers go-to-page.
//   Objects: the keys of all pages, every page's list and the special
//   screens' lists (display and hide may stand in the System power-up
//   macro; object ids are unique in the project), and the touch-key list.
//   Reports: every list.
#pragma once

#include "win32/types.h"
#include "pavimomodel_export.h"

class CMacroKeyDataVector;

namespace model {

class PavimoDocServices;

// The document's key-macro lists as the walks see them.
class KeyMacroLists {
public:
    virtual ~KeyMacroLists() = default;
    // 0: the keys of all pages; 1 to the page count: a page; a special
    // screen's command id. Null when there is no such list.
    virtual CMacroKeyDataVector* GetKeyMacros(int context) = 0;
    // The time scheduler's trigger keys; null when the project has none.
    virtual CMacroKeyDataVector* GetTouchKeyList() = 0;
    // The number of pages after the change.
    virtual int PageCount() const = 0;
};

PAVIMOMODEL_EXPORT void NotifyPageInserted(KeyMacroLists& lists, PavimoDocServices* document, int afterPage);
PAVIMOMODEL_EXPORT void NotifyPageDeleted(KeyMacroLists& lists, PavimoDocServices* document, int page);
PAVIMOMODEL_EXPORT void NotifyObjectDeleted(KeyMacroLists& lists, PavimoDocServices* document, DWORD objectId);
PAVIMOMODEL_EXPORT void NotifyReportDeleted(KeyMacroLists& lists, PavimoDocServices* document, int report);

}  // namespace model
