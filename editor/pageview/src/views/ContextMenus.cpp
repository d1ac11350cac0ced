/*
 * Builds the editor's right-button menus from menu resources and shows them. BuildObjectMenu loads
 * a pop-up, lets three helpers replace or add items, and then has the clicked object append its
 * own. BuildPageMenu picks extra items from a second pop-up by the definitions that
 * PageMenuDataEntries collects. Pop-ups attached to a menu are destroyed along with it, and
 * TrackContextMenu destroys the menu it is given.
 */
#include "pageview/views/ContextMenus.h"

#include "afx/CString.h"
#include "afxui/afxwin.h"
#include "model/pages/SpecialPages.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/PageEditStrings.h"

namespace {

// The menu resource and its pop-up at the position, detached from the
// resource's menu (which is destroyed).
HMENU LoadPopup(UINT resource, int position) {
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(resource), RT_MENU);
    HMENU menu = ::LoadMenu(module, MAKEINTRESOURCE(resource));
    if (!menu) return nullptr;
    HMENU popup = ::GetSubMenu(menu, position);
    // RemoveMenu detaches the pop-up without destroying it. Left attached, it would go down with
    // the resource's menu in the next step and the returned handle would be dead.
    if (popup) ::RemoveMenu(menu, position, MF_BYPOSITION);
    ::DestroyMenu(menu);
    return popup;
}

CString MenuText(HMENU menu, UINT item, UINT flags) {
    char text[256] = {};
    ::GetMenuString(menu, item, text, sizeof text, flags);
    return text;
}

// The title of the first item of a source pop-up of the object menu.
CString SourceTitle(int position) {
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_OBJECT_MENU), RT_MENU);
    HMENU menu = ::LoadMenu(module, MAKEINTRESOURCE(IDR_OBJECT_MENU));
    if (!menu) return "";
    const CString title = MenuText(::GetSubMenu(menu, position), 0, MF_BYPOSITION);
    ::DestroyMenu(menu);
    return title;
}

// The kind of an object as its string names it: the part after the first
// line feed.
CString KindText(const CPavOb& object) {
    CString text;
    // A string such as "Draws a button\nButton" yields "Button". One that loads but has no line
    // feed yields an empty text; the generic name is used when there is no string to load.
    if (const UINT id = object.GetKindStringId(); id && text.LoadString(id)) {
        const int feed = text.Find('\n');
        return feed >= 0 ? text.Mid(feed + 1) : CString();
    }
    if (const auto* generic = dynamic_cast<const CGenericPavOb*>(&object)) return generic->GetKindName().c_str();
    return "";
}

// Searches the top level alone: GetMenuItemID gives -1 for an entry that opens a pop-up, so such
// entries do not match a command.
int FindPosition(HMENU menu, UINT command) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (::GetMenuItemID(menu, i) == command) return i;
    return -1;
}

WORD LayerOf(const CPavOb* object) {
    const sOBHDR* record = object && object->GetChunk() ? object->GetChunk()->GetRecord() : nullptr;
    return record ? record->layer : 0;
}

void AddLayerPopup(HMENU menu, const ObjectMenuInput& input) {
    const int at = FindPosition(menu, ID_CHANGE_LAYER);
    if (at < 0) return;
    ::RemoveMenu(menu, at, MF_BYPOSITION);
    // The plain command has already been removed here, so with fewer than two layers the menu
    // offers no layer change.
    if (!input.layers || input.layers->size() < 2) return;
    HMENU layers = ::CreatePopupMenu();
    const WORD clickedLayer = LayerOf(input.clicked);
    // A layer is checked only if the whole selection lies on the clicked object's layer; an empty
    // selection leaves the clicked object to decide.
    bool allOnIt = true;
    for (const CPavOb* object : input.selection) allOnIt &= LayerOf(object) == clickedLayer;
    for (std::size_t i = 0; i < input.layers->size(); ++i) {
        const CLayerData& layer = (*input.layers)[i];
        const UINT checked = allOnIt && layer.HasId(clickedLayer) ? MF_CHECKED : 0;
        ::AppendMenu(layers, MF_STRING | checked, ID_FIRST_LAYER_ITEM + i, layer.name.c_str());
    }
    CString title;
    title.LoadString(IDS_CHANGE_LAYER_POPUP);
    ::InsertMenu(menu, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(layers), title);
}

void AddGroupMembers(HMENU menu, const ObjectMenuInput& input) {
    const CObDataChunk* chunk = input.clicked->GetChunk();
    if (!chunk || chunk->GetKindCode() != OBTYPE_GROUP || input.groupMembers.empty()) return;
    const int at = FindPosition(menu, ID_OB_PROPERTIES);
    if (at < 0) return;
    HMENU members = ::CreatePopupMenu();
    // Inserting at position 0 puts the last member on top, while the command id still carries the
    // member's index. Members beyond the reserved id range are left out.
    for (std::size_t i = 0; i < input.groupMembers.size() && ID_FIRST_GROUP_MEMBER_ITEM + i <= ID_LAST_GROUP_MEMBER_ITEM;
         ++i)
        ::InsertMenu(members, 0, MF_BYPOSITION | MF_STRING, ID_FIRST_GROUP_MEMBER_ITEM + i,
                     KindText(*input.groupMembers[i]));
    ::RemoveMenu(menu, at, MF_BYPOSITION);
    ::InsertMenu(menu, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(members), SourceTitle(3));
}

void AddCoveredObjects(HMENU menu, const ObjectMenuInput& input) {
    if (input.covered.size() < 2) return;
    HMENU covered = ::CreatePopupMenu();
    for (std::size_t i = 0; i < input.covered.size() && ID_FIRST_COVERED_ITEM + i <= ID_LAST_COVERED_ITEM; ++i) {
        const CPavOb* object = input.covered[i];
        // The skipped object still uses up its index, so an id minus ID_FIRST_COVERED_ITEM remains
        // the position in input.covered.
        if (object == input.clicked) continue;
        CString text;
        if (object->GetChunk() && object->GetChunk()->GetKindCode() == OBTYPE_GROUP)
            text.LoadString(IDS_GROUP_OBJECT);
        else
            text = KindText(*object);
        ::InsertMenu(covered, 0, MF_BYPOSITION | MF_STRING, ID_FIRST_COVERED_ITEM + i, text);
    }
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(covered), SourceTitle(4));
}

}  // namespace

HMENU BuildObjectMenu(const ObjectMenuInput& input) {
    if (!input.clicked || IsChunkOfClass(input.clicked->GetChunk(), "CDEntryData")) return nullptr;
    HMENU menu = LoadPopup(IDR_OBJECT_MENU, 0);
    if (!menu) return nullptr;
    AddLayerPopup(menu, input);
    AddGroupMembers(menu, input);
    AddCoveredObjects(menu, input);
    CMenu wrapper;
    wrapper.m_hMenu = menu;
    input.clicked->AppendContextMenu(&wrapper);
    return menu;
}

std::vector<DataEntryDefinition> PageMenuDataEntries(CPageData* page, const sPROJECT* project) {
    constexpr int kDataEntryScreen = 1;
    std::vector<DataEntryDefinition> definitions;
    auto* screen = dynamic_cast<CSpecialPageData*>(page);
    if (!screen || !project || screen->GetTypeCode() != kDataEntryScreen) return definitions;
    if ((project->targetSetup.features2 & 0x80) == 0) return definitions;
    CDEntryDataVector& places = screen->GetDataEntryPlaces();
    for (int i = 0; i < places.size(); ++i)
        definitions.push_back({places.at(i)->GetKind(), places.at(i)->IsShown() != FALSE});
    return definitions;
}

HMENU BuildPageMenu(const std::vector<DataEntryDefinition>& definitions) {
    HMENU menu = LoadPopup(IDR_PAGE_MENU, 0);
    if (!menu || definitions.empty()) return menu;
    HMENU source = LoadPopup(IDR_PAGE_MENU, 1);
    for (const DataEntryDefinition& definition : definitions) {
        // The kind selects the source item: kind 2 is position 0 and kind 5 is position 3. Kinds
        // without an item are passed over.
        const int position = definition.kind - 2;
        if (!source || position < 0 || position >= ::GetMenuItemCount(source)) continue;
        ::AppendMenu(menu, MF_STRING | (definition.displayed ? MF_CHECKED : 0), ::GetMenuItemID(source, position),
                     MenuText(source, position, MF_BYPOSITION));
    }
    // LoadPopup detached this pop-up from its resource menu, so nothing else would destroy it.
    if (source) ::DestroyMenu(source);
    return menu;
}

BOOL TrackContextMenu(HMENU menu, POINT screen, HWND owner) {
    if (!menu) return FALSE;
    // Without TPM_RETURNCMD the chosen command goes to the owner as a message, and the result just
    // tells whether the call succeeded. The handle is dead afterwards either way, so the caller
    // must not use it again.
    const BOOL shown = ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    ::DestroyMenu(menu);
    return shown;
}
