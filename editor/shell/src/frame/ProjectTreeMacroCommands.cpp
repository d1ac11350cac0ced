// The project tree's key-macro nodes: where a node's list lives, the menu
// entries of key lists, keys, macro lists and macros, and the key and macro
// edits behind them.
#include <memory>

#include "afxui/CCmdUI.h"
#include "interface/DataTfrDlg.h"
#include "macrodlg/CMacroDlgAddMacro.h"
#include "macrodlg/CMacroDlgConfigureKeys.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/ObjectPrimitives.h"
#include "model/macros/StepPrimitives.h"
#include "model/macros/PrimitiveDataVector.h"
#include "pageview/commands/MacroCmds.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/ProjectTreeDialogs.h"
#include "shell/document/AlarmDialogHooks.h"
#include "shell/frame/ProjectTreeWnd.h"

namespace {

// The power-up macros are stored as key 253 of the list numbered 32814. The code that builds the
// tree uses the same two numbers and must agree.
constexpr int kPowerUpKey = 253;
constexpr int kPowerUpPage = 32814;

// These numbers choose one of a key's primitive lists and must match the table from which the tree
// fills its event folders. 0 tells LocateMacroList that the node is no folder under a key.
int eventTypeOfFolder(int kind) {
    switch (kind) {
    case kNodeKeyPressed: return 2;
    case kNodeKeyReleased: return 6;
    case kNodeFastAutorepeat: return 5;
    default: return 0;
    }
}

// The show and hide primitives list the objects of their macro's page; the
// step primitives offer the events of their list.
void tellMacroPlace(CPrimitiveData& primitive, const MacroListPlace& place) {
    if (auto* visibility = dynamic_cast<CPrimitiveObjectVisibility*>(&primitive)) visibility->SetOwnerPage(place.page);
    if (auto* step = dynamic_cast<CPrimitiveStep*>(&primitive)) step->SetEventType(place.eventType);
}

}  // namespace

// The default set opens the real dialogs. The commands take true as confirmed and drop their copy
// on false, so a replaced entry has to answer the same way.
ProjectTreeDialogs::ProjectTreeDialogs()
    : configureKeys([](CMacroKeyDataVector& copy, CWnd* parent) {
          CMacroDlgConfigureKeys dialog(&copy, 0, parent);
          return dialog.DoModal() == IDOK;
      }),
      editMacroList([](CPrimitiveDataVector& copy, int listKind, int page, int keyCode, int eventType, CWnd* parent) {
          CMacroDlgAddMacro dialog(&copy, listKind, page, keyCode, eventType, parent);
          return dialog.DoModal() == IDOK;
      }),
      editPrimitive([](CPrimitiveData& primitive, CWnd* parent) {
          return primitive.EditParameters(FALSE, parent != nullptr ? parent->m_hWnd : nullptr) == 1;
      }) {
    editJob = [](CPlc2PlcJob& job, bool isNew, CWnd* parent) {
        panelif::CDataTfrDlg dialog(&job, isNew ? panelif::kJobInsert : panelif::kJobEdit, parent);
        return dialog.DoModal() == IDOK;
    };
    prepareNewBlock = PrepareNewAlarmBlock;
    editBlock = EditAlarmBlockInDocument;
    alarmProperties = EditAlarmPropertiesInDocument;
    transferProperties = [](CTransferPlcData& jobs, CWnd* parent) {
        panelif::CDataTfrPropDlg dialog(&jobs, nullptr, parent);
        return dialog.DoModal() == IDOK;
    };
}

bool CProjectTreeWnd::LocateMacroList(HTREEITEM node, MacroListPlace& place) const {
    const int kind = GetNodeKind(node);
    // The power-up folder hangs directly under the All Pages node with no key above it, so its
    // place is fixed and not read from its parents.
    if (kind == kNodePowerUp) {
        place = MacroListPlace{kNodeSpecialPageKeyList, kPowerUpPage, kPowerUpKey, 8};
        return true;
    }
    const int eventType = eventTypeOfFolder(kind);
    // The key is one level above an event folder and its list two. Key Released under key 12 of
    // page 3 gives page 3, key 12 and event 6. Other nodes end in false and leave place untouched.
    HTREEITEM key = eventType != 0 ? GetParentItem(node) : nullptr;
    HTREEITEM list = key != nullptr ? GetParentItem(key) : nullptr;
    if (list == nullptr) return false;
    place.container = GetNodeKind(list);
    // The global list is number 0. Other list nodes carry their page number or special-page number
    // as their value.
    place.page = place.container == kNodeGlobalKeyList ? 0 : NodeWordValue(GetItemData(list));
    place.keyCode = NodeWordValue(GetItemData(key));
    place.eventType = eventType;
    return true;
}

// A key node leads to the list it stands in. listId is written only once a list node is found, and
// the result can be null even then, when the document has no such list.
CMacroKeyDataVector* CProjectTreeWnd::LocateKeyList(HTREEITEM node, int& listId) const {
    int kind = GetNodeKind(node);
    if (kind == kNodeKey) {
        node = GetParentItem(node);
        kind = GetNodeKind(node);
    }
    if (kind != kNodePageKeyList && kind != kNodeSpecialPageKeyList && kind != kNodeGlobalKeyList) return nullptr;
    listId = kind == kNodeGlobalKeyList ? 0 : NodeWordValue(GetItemData(node));
    return keyMacros(listId);
}

CPrimitiveDataVector* CProjectTreeWnd::findMacroList(const MacroListPlace& place) const {
    CMacroKeyDataVector* keys = keyMacros(place.page);
    CMacroKeyData* key = keys != nullptr ? keys->FindKey(static_cast<WORD>(place.keyCode), place.keyCode == kPowerUpKey)
                                         : nullptr;
    return key != nullptr ? key->GetPrimitiveList(place.eventType) : nullptr;
}

// A macro node's primitive while its list still holds it: lists change
// under the tree (invalid macros are dropped without notice), so a node's
// pointer is never followed before it is found in its list.
CPrimitiveData* CProjectTreeWnd::liveMacro(HTREEITEM node) const {
    MacroListPlace place;
    // The way to the list comes from the nodes above, which hold plain numbers; the macro's own
    // pointer serves only for the comparison.
    if (node == nullptr || GetNodeKind(node) != kNodeMacro || !LocateMacroList(GetParentItem(node), place)) return nullptr;
    CPrimitiveDataVector* list = findMacroList(place);
    auto* primitive = reinterpret_cast<CPrimitiveData*>(GetItemData(node));
    return list != nullptr && list->IndexOf(primitive) >= 0 ? primitive : nullptr;
}

bool CProjectTreeWnd::clipboardOffers(const char* format) const {
    // Windows gives the same identifier for the same name throughout the session, so data copied
    // in another running editor is noticed too.
    const UINT id = ::RegisterClipboardFormat(format);
    return id != 0 && ::IsClipboardFormatAvailable(id);
}

void CProjectTreeWnd::appendMacroEntries(CMenu* menu, HTREEITEM node) {
    auto add = [menu](UINT command, bool grayed = false) {
        CString text;
        text.LoadString(command);
        const int newline = text.Find('\n');
        if (newline >= 0) text = text.Mid(newline + 1);
        ::AppendMenu(menu->m_hMenu, MF_STRING | (grayed ? MF_GRAYED : 0), command, text.GetString());
    };
    switch (GetNodeKind(node)) {
    case kNodePageKeyList:
    case kNodeSpecialPageKeyList:
    case kNodeGlobalKeyList:
        add(33271);
        add(33272);
        add(33273, !clipboardOffers("PavMacroKeyVector"));
        // On a list node this entry appears only when a key is on the clipboard. On a key node the
        // same entry is kept and grayed instead.
        if (clipboardOffers("PavMacroKey")) add(33275);
        break;
    case kNodeKeyPressed:
    case kNodeKeyReleased:
    case kNodeFastAutorepeat:
    case kNodePowerUp:
        add(33277);
        add(33281);
        add(33282, !clipboardOffers("PavMacroVector"));
        break;
    case kNodeKey:
        // Touch keys get neither the copy nor the paste entry.
        if (model::IsTouchKey(static_cast<WORD>(NodeWordValue(GetItemData(node))))) break;
        add(33274);
        add(33275, !clipboardOffers("PavMacroKey"));
        break;
    case kNodeMacro:
        // A node whose primitive has left its list gets no entries. A live macro without
        // parameters gets only the delete entry.
        if (CPrimitiveData* primitive = liveMacro(node)) {
            if (primitive->HasParameters()) add(33278);
            add(33279);
        }
        break;
    default: break;
    }
}

void CProjectTreeWnd::OnConfigureKeys() {
    int listId = 0;
    CMacroKeyDataVector* list = m_pDoc != nullptr ? LocateKeyList(GetSelectedItem(), listId) : nullptr;
    // LocateKeyList also accepts a key and climbs to its list, so a selected key has to be turned
    // away here.
    if (list == nullptr || GetNodeKind(GetSelectedItem()) == kNodeKey) return;
    auto copy = std::make_unique<CMacroKeyDataVector>();
    copy->CopyFrom(*list);
    if (!CurrentProjectTreeDialogs().configureKeys(*copy, this)) return;
    // The command receives the edited copy, the list it applies to and the list's number. OnUpdate
    // later uses that number to rebuild just this list in the tree.
    m_pDoc->DoCommand(new CChangeMacroKeyVectorCmd(m_pDoc, copy.release(), *list, listId));
}

// An exception inside the dialog abandons the edit with the copy.
void CProjectTreeWnd::OnEditMacroList() {
    MacroListPlace place;
    if (m_pDoc == nullptr || !LocateMacroList(GetSelectedItem(), place)) return;
    CPrimitiveDataVector* list = findMacroList(place);
    if (list == nullptr) return;
    auto copy = std::make_unique<CPrimitiveDataVector>();
    copy->CopyFrom(*list);
    try {
        if (!CurrentProjectTreeDialogs().editMacroList(*copy, place.container, place.page, place.keyCode,
                                                       place.eventType, this))
            return;
    } catch (...) {
        return;
    }
    // The page serves as the list number in the address. OnUpdate reads it back as listId and
    // refreshes that key list, 0 being the global keys.
    m_pDoc->DoCommand(new CChangePrimitiveVectorCmd(m_pDoc, copy.release(), *list,
                                                    MacroAddress{place.page, place.keyCode, place.eventType}));
}

// The primitive the selected macro node shows, with its list's place and
// its position there; null when it is not in its list.
CPrimitiveData* CProjectTreeWnd::selectedMacro(MacroListPlace& place, int& position) const {
    HTREEITEM node = GetSelectedItem();
    if (node == nullptr || GetNodeKind(node) != kNodeMacro || !LocateMacroList(GetParentItem(node), place)) return nullptr;
    auto* primitive = reinterpret_cast<CPrimitiveData*>(GetItemData(node));
    CPrimitiveDataVector* list = findMacroList(place);
    if (list == nullptr) return nullptr;
    // Only the pointers are compared: the node may outlive its primitive.
    const auto& all = list->Primitives();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == primitive) {
            // This position counts from 0, unlike the positions of jobs and blocks, and is written
            // only when a primitive is returned.
            position = static_cast<int>(i);
            return primitive;
        }
    return nullptr;
}

// Primitives that act on a page or an event learn where their macro lives
// before their dialog opens.
void CProjectTreeWnd::OnEditMacro() {
    MacroListPlace place;
    int position = 0;
    CPrimitiveData* primitive = m_pDoc != nullptr ? selectedMacro(place, position) : nullptr;
    if (primitive == nullptr) return;
    // The dialog changes the clone, so Cancel leaves the macro in the list as it was.
    std::unique_ptr<CPrimitiveData> clone(primitive->Clone());
    if (!clone) return;
    tellMacroPlace(*clone, place);
    if (!CurrentProjectTreeDialogs().editPrimitive(*clone, this)) return;
    m_pDoc->DoCommand(new CChangePrimitiveCmd(m_pDoc, *clone, *primitive,
                                              MacroAddress{place.page, place.keyCode, place.eventType}, position));
}

void CProjectTreeWnd::OnDeleteMacro() {
    MacroListPlace place;
    int position = 0;
    // No dialog comes first: the command runs as soon as the node's pointer is found in its list.
    CPrimitiveData* primitive = m_pDoc != nullptr ? selectedMacro(place, position) : nullptr;
    if (primitive == nullptr) return;
    m_pDoc->DoCommand(new CDeletePrimitiveCmd(m_pDoc, *primitive,
                                              MacroAddress{place.page, place.keyCode, place.eventType}, position));
}
