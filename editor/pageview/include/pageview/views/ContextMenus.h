// The page view's two pop-up menus: the object menu of a right click on an
// object (with its layers, the group members and the covered objects under
// the click) and the page menu of a right click on empty page area.
#pragma once

#include <vector>

#include "pavimopageview_export.h"
#include "kernel/objects/LayerData.h"
#include "kernel/objects/PavOb.h"
#include "win32ui/menus.h"

struct ObjectMenuInput {
    // The object the menu is for.
    CPavOb* clicked = nullptr;
    // The selected objects.
    std::vector<CPavOb*> selection;
    const CLayerList* layers = nullptr;
    // Members of the clicked group under the click.
    std::vector<CPavOb*> groupMembers;
    // Every object of the page under the click, in list order.
    std::vector<CPavOb*> covered;
};

// One data-entry definition of the data-entry special page.
struct DataEntryDefinition {
    int kind = 0;  // 2 old value, 3 minimum, 4 maximum
    bool displayed = false;
};

class CPageData;
struct sPROJECT;
// The data-entry places the page menu offers: those of the data entry
// screen, on panels whose setup lists them in the page menu (bit 7 of byte
// 406); none on any other page.
std::vector<DataEntryDefinition> PageMenuDataEntries(CPageData* page, const sPROJECT* project);

// The object menu (the caller destroys it); none for a data-entry object or
// when the menu resource cannot be loaded.
PAVIMOPAGEVIEW_EXPORT HMENU BuildObjectMenu(const ObjectMenuInput& input);
// The page menu; with the data-entry page's definitions when they are to be
// offered.
PAVIMOPAGEVIEW_EXPORT HMENU BuildPageMenu(const std::vector<DataEntryDefinition>& definitions);
// Shows the menu at the screen point for the owner, which receives the
// command chosen, and destroys it; FALSE when there is no menu.
BOOL TrackContextMenu(HMENU menu, POINT screen, HWND owner);
