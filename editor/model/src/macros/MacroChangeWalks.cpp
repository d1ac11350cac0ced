/*
 * Passes project changes on to the key macro lists they can affect. Each notification first
 * gathers its lists without duplicates, then lets each one react, and then removes the entries
 * that became invalid. Page changes visit a smaller set of lists than object and report changes
 * do.
 */
#include "model/macros/MacroChangeWalks.h"

#include <algorithm>
#include <vector>

#include "model/macros/MacroKeyDataVector.h"

namespace model {
namespace {

const int kSpecialScreens[] = {MACRO_CONTEXT_DATA_ENTRY, MACRO_CONTEXT_COMMAND_MENU, MACRO_CONTEXT_SYSTEM,
                               MACRO_CONTEXT_TIME_DATE,  MACRO_CONTEXT_ALARM_PAGE,   MACRO_CONTEXT_EVENT_PAGE};

// Skips null and lists already gathered. Several contexts may return the same list, which would
// otherwise be notified twice for one change.
void AddList(std::vector<CMacroKeyDataVector*>& lists, CMacroKeyDataVector* list) {
    if (list && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
}

// The keys of all pages and every page's list.
std::vector<CMacroKeyDataVector*> PageLists(KeyMacroLists& source) {
    std::vector<CMacroKeyDataVector*> lists;
    // Context 0 stands for all pages, so the loop includes PageCount: three pages mean contexts 0
    // to 3.
    for (int context = 0; context <= source.PageCount(); ++context) AddList(lists, source.GetKeyMacros(context));
    return lists;
}

// Of the special screens only the system and alarm page lists are visited, and only if they have
// keys.
std::vector<CMacroKeyDataVector*> PageChangeLists(KeyMacroLists& source) {
    std::vector<CMacroKeyDataVector*> lists = PageLists(source);
    for (int context : {MACRO_CONTEXT_SYSTEM, MACRO_CONTEXT_ALARM_PAGE}) {
        CMacroKeyDataVector* list = source.GetKeyMacros(context);
        if (list && !list->Keys().empty()) AddList(lists, list);
    }
    AddList(lists, source.GetTouchKeyList());
    return lists;
}

std::vector<CMacroKeyDataVector*> AllLists(KeyMacroLists& source) {
    std::vector<CMacroKeyDataVector*> lists = PageLists(source);
    for (int context : kSpecialScreens) AddList(lists, source.GetKeyMacros(context));
    AddList(lists, source.GetTouchKeyList());
    return lists;
}

}  // namespace

void NotifyPageInserted(KeyMacroLists& lists, PavimoDocServices* document, int afterPage) {
    for (CMacroKeyDataVector* list : PageChangeLists(lists)) {
        // The list must react first, since DeleteInvalid can only remove what is already marked.
        list->OnPageInserted(afterPage);
        list->DeleteInvalid(document);
    }
}

void NotifyPageDeleted(KeyMacroLists& lists, PavimoDocServices* document, int page) {
    for (CMacroKeyDataVector* list : PageChangeLists(lists)) {
        list->OnPageDeleted(page);
        list->DeleteInvalid(document);
    }
}

void NotifyObjectDeleted(KeyMacroLists& lists, PavimoDocServices* document, DWORD objectId) {
    // The clean-up is run only for lists that report at least one affected entry.
    for (CMacroKeyDataVector* list : AllLists(lists))
        if (list->OnObjectDeleted(objectId) > 0) list->DeleteInvalid(document);
}

void NotifyReportDeleted(KeyMacroLists& lists, PavimoDocServices* document, int report) {
    for (CMacroKeyDataVector* list : AllLists(lists)) {
        list->OnReportDeleted(report);
        list->DeleteInvalid(document);
    }
}

}  // namespace model
