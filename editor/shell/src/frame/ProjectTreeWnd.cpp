// The project tree: its pictures, its build from the open project, its
// labels on demand and its answers to the document's commands.
#include "shell/frame/ProjectTreeWnd.h"

#include <cstdio>
#include <cstring>

#include "model/chunks/ObDataChunkVector.h"
#include "model/fields/FieldRec.h"
#include "tagFIELDREC.h"
#include "model/pages/PageData.h"
#include "model/pages/SpecialPages.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/panel/DisplayRecordPanel.h"
#include "model/touch/TouchCellData.h"
#include "pageview/commands/JobBlockCmds.h"
#include "pageview/commands/MacroCmds.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageCmds.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/document/PageMgr.h"
#include "shell/document/PavimoDoc.h"

// In the message map below, reflected notifications are those the control sends to its parent and
// gets back to handle itself. The command numbers are the ones the context menu adds, so a new
// entry needs a line in both places.
IMPLEMENT_DYNAMIC(CProjectTreeWnd, CTreeCtrl)

BEGIN_MESSAGE_MAP(CProjectTreeWnd, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_COMMAND(32858, OnRename)
    ON_COMMAND(32932, OnOpen)
    ON_COMMAND(32936, OnDeletePage)
    ON_COMMAND(32973, OnDeletePage)
    ON_COMMAND(32937, OnInsertPage)
    ON_COMMAND(32951, OnPageOptions)
    ON_COMMAND(33206, OnDeleteJob)
    ON_COMMAND(33207, OnAddJob)
    ON_COMMAND(33211, OnInsertJob)
    ON_COMMAND(33212, OnEditJob)
    ON_COMMAND(33303, OnTransferProperties)
    ON_COMMAND(33250, OnEditBlock)
    ON_COMMAND(33252, OnAlarmProperties)
    ON_COMMAND(33292, OnRecipeProperties)
    ON_COMMAND(33245, OnAddBlock)
    ON_UPDATE_COMMAND_UI(33245, OnUpdateAddBlock)
    ON_COMMAND(33247, OnDeleteBlock)
    ON_COMMAND(33271, OnConfigureKeys)
    ON_COMMAND(33277, OnEditMacroList)
    ON_COMMAND(33278, OnEditMacro)
    ON_COMMAND(33279, OnDeleteMacro)
    ON_COMMAND(33272, OnCopyKeys)
    ON_COMMAND(33273, OnPasteKeys)
    ON_COMMAND(33274, OnCopyKey)
    ON_COMMAND(33275, OnPasteKey)
    ON_COMMAND(33281, OnCopyKeystateMacros)
    ON_COMMAND(33282, OnPasteKeystateMacros)
    ON_UPDATE_COMMAND_UI(33282, OnUpdatePasteKeystateMacros)
END_MESSAGE_MAP()

namespace {

// Pictures of the image list, by index across the strips 174, 593, 594, 595.
constexpr int kFolderClosed = 0;
// OnItemExpanded swaps the picture of nodes that show 0 or 1, so no node that is not a folder may
// use these two.
constexpr int kFolderOpen = 1;
// Where a kind has a picture for the selected state, it is the next index: pages use 2 and 3,
// special pages 4 and 5, jobs 11 and 12.
constexpr int kPageImage = 2;
constexpr int kSpecialPageImage = 4;
constexpr int kRootImage = 9;
constexpr int kNoProjectImage = 10;
constexpr int kJobImage = 11;
constexpr int kAlarmsImage = 13;
constexpr int kBlockImage = 14;
constexpr int kClassesImage = 16;
constexpr int kKeyListImage = 72;
constexpr int kKeyReleasedImage = 73;
constexpr int kKeyPressedImage = 74;
constexpr int kFastAutorepeatImage = 75;
constexpr int kPowerUpImage = 76;
// The order matters: each strip's pictures are added behind those of the strip before, and the
// indices above count through all of them.
constexpr UINT kTreeStrips[] = {174, 593, 594, 595};
// Pixels of exactly this colour become transparent.
constexpr COLORREF kMaskWhite = RGB(255, 255, 255);

// Both numbers must equal those LocateMacroList returns for the Power Up node, or its commands
// would look in another list.
constexpr int kPowerUpKey = 253;
constexpr int kPowerUpPage = 32814;
// Lists from this number up belong to special pages. findKeyListNode looks for them in their own
// folder, and keyLabel gives their touch keys no label.
constexpr int kFirstSpecialCommand = 32812;

// A row describes one event folder under a key: kind marks its node and eventType picks the key's
// primitive list. eventTypeOfFolder maps the same pairs back, so a new row needs a case there too.
struct EventFolder {
    int kind;
    int eventType;
    const char* label;
    int image;
};
constexpr EventFolder kEventFolders[] = {
    {kNodeKeyPressed, 2, "Key Pressed", kKeyPressedImage},
    {kNodeKeyReleased, 6, "Key Released", kKeyReleasedImage},
    {kNodeFastAutorepeat, 5, "Key Fast Autorepeat", kFastAutorepeatImage},
};

// Folder and extension are cut off: "jobs\Line.3.prj" gives "Line.3". A name whose only dot comes
// first is kept whole, since cutting there would leave nothing.
std::string baseTitle(const CString& title) {
    std::string name = title.GetString();
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

constexpr BYTE kRecipeUsage = 2;

// Some field of the page is a recipe item (record byte 95).
bool holdsRecipeField(CPageData* page) {
    if (page == nullptr) return false;
    CObDataChunkVector objects;
    page->CollectObjects(objects);
    for (CObDataChunk* object : objects) {
        // The page hands over objects of various types. Those that are not fields fail the cast
        // and are passed over, and one match is enough.
        auto* field = dynamic_cast<CFieldRec*>(object);
        if (field != nullptr && field->GetFieldRecord() != nullptr && field->GetFieldRecord()->usage == kRecipeUsage)
            return true;
    }
    return false;
}

CString recipeLabel(int page) {
    CString label;
    label.Format("%s %d %s", "Page ", page, "Recipes");
    return label;
}

CPageMgr* pageManager() { return g_pProjectMgr != nullptr ? g_pProjectMgr->GetPageMgr() : nullptr; }

// A special page's number doubles as its menu command, under which the page manager finds the
// text. Without a manager the name is empty.
CString specialPageName(int command) {
    CPageMgr* manager = pageManager();
    return manager != nullptr ? manager->LookupPageText(static_cast<UINT>(command)) : CString();
}

}  // namespace

CProjectTreeWnd::CProjectTreeWnd() = default;

// The control does not free a normal image list set on it, so the window that made the list has
// to.
CProjectTreeWnd::~CProjectTreeWnd() {
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

// The strips are cut into 18-pixel pictures; a strip the program lacks
// leaves its pictures out rather than shifting the later indices silently.
void CProjectTreeWnd::OnCreated() {
    // The pictures are loaded once. A second call only puts the tree back to its empty state.
    if (m_hImages == nullptr) {
        m_hImages = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, 190, 200);
        for (UINT strip : kTreeStrips) {
            CBitmap pictures;
            if (m_hImages != nullptr && pictures.LoadBitmap(strip))
                ImageList_AddMasked(m_hImages, reinterpret_cast<HBITMAP>(pictures.GetSafeHandle()), kMaskWhite);
        }
        SetImageList(m_hImages, TVSIL_NORMAL);
    }
    ClearTree();
}

// The word is either packed by MakeNodeWord or, for jobs, alarm blocks and macros, the object's
// address. With LPSTR_TEXTCALLBACK as label the control stores no text and asks OnGetDispInfo
// whenever it needs one.
HTREEITEM CProjectTreeWnd::insertNode(const char* label, HTREEITEM parent, DWORD_PTR word, int image,
                                      int selectedImage, HTREEITEM after) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The structure asks for a writable pointer, but inserting a node only reads the text.
    insert.item.pszText = const_cast<LPSTR>(label);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.lParam = static_cast<LPARAM>(word);
    return InsertItem(&insert);
}

// A node's word alone does not tell its kind: jobs, blocks and macros keep an address there, whose
// bits mean nothing as a kind. So the parent's kind, found the same way up to the root, decides
// first, and the own word counts where the parent leaves it open. A new folder whose children hold
// addresses needs a case here.
int CProjectTreeWnd::GetNodeKind(HTREEITEM node) const {
    if (node == nullptr) return 0;
    const int own = NodeWordKind(GetItemData(node));
    if (HTREEITEM parent = GetParentItem(node)) {
        switch (GetNodeKind(parent)) {
        // A child of a page keeps its own kind within 13 to 25, as the key list does. Outside that
        // range it is taken for the recipe node.
        case kNodePage: return own >= 13 && own <= 25 ? own : kNodePageRecipe;
        case kNodeDataTransfer: return kNodeTransferJob;
        case kNodeAlarms: return own == kNodeAlarmClasses ? kNodeAlarmClasses : kNodeAlarmBlock;
        case kNodeKeyPressed:
        case kNodeKeyReleased:
        case kNodeFastAutorepeat:
        case kNodePowerUp: return kNodeMacro;
        default: break;
        }
    }
    return own;
}

void CProjectTreeWnd::deleteChildren(HTREEITEM node) {
    for (HTREEITEM child = GetChildItem(node); child != nullptr;) {
        // The next sibling is fetched first, because a deleted node can no longer be asked for it.
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteItem(child);
        child = next;
    }
}

void CProjectTreeWnd::DeleteAllNodes() {
    if (m_hRoot != nullptr) DeleteItem(m_hRoot);
    m_hRoot = nullptr;
}

void CProjectTreeWnd::forgetNodes() {
    DeleteAllItems();
    m_pDoc = nullptr;
    // These handles name deleted nodes from here on. Other methods test them against null to learn
    // whether a folder exists, so they must not keep their old values.
    m_hRoot = m_hPages = m_hSpecialPages = m_hLastSelected = nullptr;
    m_hInterface = m_hDataTransfer = m_hAlarms = m_hAllPages = m_hPowerUp = m_hSpecialPageMacros = nullptr;
}

void CProjectTreeWnd::ClearTree() {
    forgetNodes();
    // The placeholder is not stored in m_hRoot, so methods that test the stored handles still find
    // no project.
    insertNode("No Project Loaded", TVI_ROOT, 0, kNoProjectImage, kNoProjectImage);
}

// 0 names the global keys, a number above 32811 a special page, any other
// number a page.
CMacroKeyDataVector* CProjectTreeWnd::keyMacros(int listId) const {
    return m_pDoc != nullptr ? m_pDoc->GetKeyMacroList(listId) : nullptr;
}

// m_pDoc and m_hPages must be set before the call, since the keys, the recipe test and the parent
// come from them. The returned node lets onPageDeleted place the next page behind this one.
HTREEITEM CProjectTreeWnd::insertPageNode(int page, HTREEITEM after) {
    HTREEITEM node = insertNode(LPSTR_TEXTCALLBACK, m_hPages, MakeNodeWord(kNodePage, page, false), kPageImage,
                                kPageImage + 1, after);
    HTREEITEM keys = insertNode("Touch Buttons/Key Macros", node, MakeNodeWord(kNodePageKeyList, page, true),
                                kKeyListImage, kKeyListImage);
    fillKeyList(keyMacros(page), keys, page);
    updateRecipeNode(page, node);
    return node;
}

// The page's recipe node is there exactly while a field of the page is a
// recipe item.
void CProjectTreeWnd::updateRecipeNode(int page, HTREEITEM pageNode) {
    if (m_pDoc == nullptr || pageNode == nullptr) return;
    HTREEITEM recipe = findChildByKind(pageNode, kNodePageRecipe);
    // The page's present objects decide, so this can run after any change. The node is added only
    // when absent and deleted only when present, and a repeated call changes nothing.
    const bool wanted = holdsRecipeField(m_pDoc->FindEntry(page));
    if (wanted && recipe == nullptr)
        insertNode(LPSTR_TEXTCALLBACK, pageNode, MakeNodeWord(kNodePageRecipe, page, false), kBlockImage,
                   kBlockImage + 1);
    if (!wanted && recipe != nullptr) DeleteItem(recipe);
}

void CProjectTreeWnd::buildSpecialPagesFolder() {
    if (m_pDoc == nullptr || m_pDoc->GetChunks() == nullptr || m_hPages == nullptr) return;
    // The folder stands among the page nodes under Pages, which is why loops over those children
    // test the kind and do not take each child for a page.
    m_hSpecialPages = insertNode("Special Pages", m_hPages, MakeNodeWord(kNodeSpecialPagesFolder, 0, true),
                                 kFolderClosed, kFolderClosed);
    for (CPageData* special : m_pDoc->GetChunks()->chunks.specialPages)
        if (special != nullptr)
            insertNode(LPSTR_TEXTCALLBACK, m_hSpecialPages,
                       MakeNodeWord(kNodeSpecialPage, special->GetPageNumber(), false), kSpecialPageImage,
                       kSpecialPageImage + 1);
}

void CProjectTreeWnd::BuildTree(CPavimoDoc* document) {
    if (document == nullptr || document->GetChunks() == nullptr) {
        ClearTree();
        return;
    }
    // This clears m_pDoc as well, so the document is stored only afterwards. It must be stored
    // before the first page node is inserted, because the key lists are read through it.
    forgetNodes();
    m_pDoc = document;
    CDocumentChunks& chunks = *m_pDoc->GetChunks();
    m_hRoot = insertNode(baseTitle(m_pDoc->GetTitle()).c_str(), TVI_ROOT, MakeNodeWord(kNodeProjectRoot, 0, true),
                         kRootImage, kRootImage);
    m_hPages = insertNode("Pages", m_hRoot, MakeNodeWord(kNodePages, 0, true), kFolderClosed, kFolderClosed);
    // Pages count from 1 and are added in order. renumberPageNodes later relies on the order of
    // the nodes being the order of the pages.
    for (int page = 1; page <= chunks.chunks.pages.GetPageCount(); ++page) insertPageNode(page, TVI_LAST);
    if (model::CurrentPanelDescription().HasCustomScreens()) buildSpecialPagesFolder();

    m_hAllPages = insertNode("All Pages", m_hRoot, MakeNodeWord(kNodeAllPages, 0, true), kKeyListImage, kKeyListImage);
    HTREEITEM global = insertNode("All Pages", m_hAllPages, MakeNodeWord(kNodeGlobalKeyList, 0, true), kFolderClosed,
                                  kFolderClosed);
    fillKeyList(keyMacros(0), global, 0);
    m_hPowerUp = insertNode("Power Up", m_hAllPages, MakeNodeWord(kNodePowerUp, kPowerUpKey, true), kPowerUpImage,
                            kPowerUpImage);
    // The macros come from event 8 of key 253 in list 32814, the same place LocateMacroList names
    // when this node is edited.
    if (CMacroKeyDataVector* system = keyMacros(kPowerUpPage))
        if (CMacroKeyData* powerUp = system->FindKey(kPowerUpKey, FALSE))
            fillMacroList(powerUp->GetPrimitiveList(8), m_hPowerUp);

    m_hSpecialPageMacros = insertNode("Special Page Macros", m_hRoot,
                                      MakeNodeWord(kNodeSpecialPageMacros, 0, true), kFolderClosed, kFolderClosed);
    for (CPageData* special : chunks.chunks.specialPages) {
        if (special == nullptr) continue;
        const int command = special->GetPageNumber();
        CMacroKeyDataVector* list = chunks.KeyMacros().GetSpecialPageKeyMacros(command);
        // A special page without a key list gets no node. findKeyListNode then finds none for it,
        // and refreshing that list changes nothing here.
        if (list == nullptr) continue;
        const CString label = specialPageName(command) + " Macros";
        HTREEITEM node = insertNode(label.GetString(), m_hSpecialPageMacros,
                                    MakeNodeWord(kNodeSpecialPageKeyList, command, true), kKeyListImage, kKeyListImage);
        fillKeyList(list, node, command);
    }

    m_hInterface = insertNode("Panel  Controller Interface", m_hRoot, MakeNodeWord(kNodeInterfaceFolder, 0, true),
                              kRootImage, kRootImage);
    m_hDataTransfer = insertNode("Data Transfer", m_hInterface, MakeNodeWord(kNodeDataTransfer, 0, true), kRootImage,
                                 kRootImage);
    buildJobs();
    m_hAlarms = insertNode("Alarms", m_hRoot, MakeNodeWord(kNodeAlarms, 0, true), kAlarmsImage, kAlarmsImage);
    // buildAlarmBlocks deletes only block nodes, so this node is inserted once and outlasts each
    // rebuild of the blocks.
    insertNode("Classes", m_hAlarms, MakeNodeWord(kNodeAlarmClasses, 0, false), kClassesImage, kClassesImage + 1);
    buildAlarmBlocks();
    Expand(m_hRoot, TVE_EXPAND);
    Expand(m_hPages, TVE_EXPAND);
    // Expanding from code does not send the expanded notification, so OnItemExpanded does not run
    // and the open picture is set by hand.
    SetItemImage(m_hPages, kFolderOpen, kFolderOpen);
    // With at least one page this is page 1. The selection passes through OnSelChanged, which
    // opens the page when opening on selection is on.
    if (HTREEITEM first = GetChildItem(m_hPages)) SelectItem(first);
}

void CProjectTreeWnd::buildJobs() {
    // The nodes hold bare job addresses. After a change they are all made again from the list, so
    // none is left with the address of a job that went away.
    deleteChildren(m_hDataTransfer);
    CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
    if (jobs == nullptr) return;
    for (int position = 1; position <= jobs->GetJobCount(); ++position)
        if (CPlc2PlcJob* job = jobs->GetJob(position))
            insertNode(LPSTR_TEXTCALLBACK, m_hDataTransfer, reinterpret_cast<DWORD_PTR>(job), kJobImage, kJobImage + 1);
}

void CProjectTreeWnd::buildAlarmBlocks() {
    if (m_hAlarms == nullptr) return;
    for (HTREEITEM child = GetChildItem(m_hAlarms); child != nullptr;) {
        HTREEITEM next = GetNextSiblingItem(child);
        if (GetNodeKind(child) == kNodeAlarmBlock) DeleteItem(child);
        child = next;
    }
    CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
    if (alarms == nullptr) return;
    for (int position = 1; position <= alarms->GetBlockCount(); ++position)
        if (CAlarmBlock* block = alarms->GetBlock(position))
            insertNode(LPSTR_TEXTCALLBACK, m_hAlarms, reinterpret_cast<DWORD_PTR>(block), kBlockImage, kBlockImage + 1);
}

std::string CProjectTreeWnd::keyLabel(const CMacroKeyData& key, int page) const {
    const WORD code = key.GetKeyCode();
    if (!model::IsTouchKey(code)) return key.GetKeyName();
    // A touch key shows only while its touch object is on its page.
    CPageData* data = m_pDoc != nullptr && page > 0 && page < kFirstSpecialCommand ? m_pDoc->FindEntry(page) : nullptr;
    // An empty label tells fillKeyList to leave the key out. This is how touch keys of the global
    // list, which has page 0, and of special pages stay hidden.
    if (data == nullptr) return {};
    CObDataChunkVector objects;
    data->CollectObjects(objects);
    for (CObDataChunk* object : objects) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        if (touch == nullptr || touch->GetKeyMacro() == nullptr) continue;
        // KEY_CODE_USER_BASE is ORed into the cell's code because the key is stored with it.
        if ((touch->GetStartedKeyMacroCode() | KEY_CODE_USER_BASE) != code) continue;
        char label[48];
        // Cell 7 gives "Generic Button (ID:007)", and numbers above 999 are written in full. 48
        // characters hold the text with the longest unsigned number.
        std::snprintf(label, sizeof label, "Generic Button (ID:%03u)", static_cast<unsigned>(touch->GetNumber()));
        return label;
    }
    return {};
}

void CProjectTreeWnd::fillKeyList(CMacroKeyDataVector* list, HTREEITEM node, int page) {
    if (list == nullptr || node == nullptr) return;
    list->SetTreeItem(static_cast<int>(reinterpret_cast<std::intptr_t>(node)));
    for (CMacroKeyData* key : list->Keys()) {
        if (key == nullptr) continue;
        const std::string label = keyLabel(*key, page);
        // Such a key stays in the list without a node, so the tree can show fewer keys than the
        // list holds and a node's place says nothing about the key's index.
        if (label.empty()) continue;
        const int image = GetKeyImage(key->GetKeyCode());
        // The node's value is the key code, which LocateMacroList and openTouchKey read back to
        // find the key.
        HTREEITEM keyNode = insertNode(label.c_str(), node, MakeNodeWord(kNodeKey, key->GetKeyCode(), true), image, image);
        fillKey(key, keyNode);
    }
}

void CProjectTreeWnd::fillKey(CMacroKeyData* key, HTREEITEM node) {
    for (const EventFolder& event : kEventFolders) {
        // A folder already there is used again, but its macros are added without clearing it
        // first, so callers pass a new node.
        HTREEITEM folder = findChildByKind(node, event.kind);
        if (folder == nullptr)
            folder = insertNode(event.label, node, MakeNodeWord(event.kind, 0, true), event.image, event.image);
        fillMacroList(key->GetPrimitiveList(event.eventType), folder);
    }
}

void CProjectTreeWnd::fillMacroList(CPrimitiveDataVector* list, HTREEITEM folder) {
    // fillKey makes the folder before this test, so an event without a list still shows as an
    // empty folder.
    if (list == nullptr || folder == nullptr) return;
    list->SetTreeItem(static_cast<int>(reinterpret_cast<std::intptr_t>(folder)));
    // Each node keeps the primitive's address. The list can drop a primitive later, so liveMacro
    // or selectedMacro has to find it there before it is used.
    for (CPrimitiveData* primitive : list->Primitives())
        if (primitive != nullptr)
            insertNode(LPSTR_TEXTCALLBACK, folder, reinterpret_cast<DWORD_PTR>(primitive), primitive->GetTreeIcon(),
                       primitive->GetTreeIcon());
}

// Only direct children are searched, and the first one of the kind is returned.
HTREEITEM CProjectTreeWnd::findChildByKind(HTREEITEM parent, int kind) const {
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child))
        if (GetNodeKind(child) == kind) return child;
    return nullptr;
}

HTREEITEM CProjectTreeWnd::FindPageNode(int page) const {
    if (m_hPages == nullptr) return nullptr;
    for (HTREEITEM child = GetChildItem(m_hPages); child != nullptr; child = GetNextSiblingItem(child))
        if (GetNodeKind(child) == kNodePage && NodeWordValue(GetItemData(child)) == page) return child;
    return nullptr;
}

HTREEITEM CProjectTreeWnd::findKeyListNode(int listId) const {
    // 0 is the global list, 32812 and up are looked for among the special-page macros, and the
    // rest inside their page's node. Null is a normal answer for a list without a node.
    if (listId == 0) return m_hAllPages != nullptr ? findChildByKind(m_hAllPages, kNodeGlobalKeyList) : nullptr;
    if (listId >= kFirstSpecialCommand) {
        if (m_hSpecialPageMacros == nullptr) return nullptr;
        for (HTREEITEM child = GetChildItem(m_hSpecialPageMacros); child; child = GetNextSiblingItem(child))
            if (NodeWordValue(GetItemData(child)) == listId) return child;
        return nullptr;
    }
    HTREEITEM page = FindPageNode(listId);
    return page != nullptr ? findChildByKind(page, kNodePageKeyList) : nullptr;
}

// Every key node of the list is made again from the list.
void CProjectTreeWnd::refreshKeyList(int listId) {
    if (HTREEITEM node = findKeyListNode(listId)) {
        // The old nodes go first, since fillKeyList only adds and their macro addresses may no
        // longer be valid after the change.
        deleteChildren(node);
        fillKeyList(keyMacros(listId), node, listId);
    }
    // List 32814 can show in two places: as the macros of its special page and as Power Up. The
    // second is refreshed here even when the first has no node.
    if (listId == kPowerUpPage && m_hPowerUp != nullptr) {
        deleteChildren(m_hPowerUp);
        if (CMacroKeyDataVector* system = keyMacros(kPowerUpPage))
            if (CMacroKeyData* powerUp = system->FindKey(kPowerUpKey, FALSE))
                fillMacroList(powerUp->GetPrimitiveList(8), m_hPowerUp);
    }
}

void CProjectTreeWnd::refreshKeyLists(int first, int second) {
    refreshKeyList(first);
    // A drag inside one list names it twice, and one rebuild is enough. A drag from page 3 to the
    // global keys rebuilds lists 3 and 0.
    if (second != first) refreshKeyList(second);
}

void CProjectTreeWnd::renumberPageNodes() {
    if (m_hPages == nullptr) return;
    // The order of the nodes is taken as right and the numbers are written to match. After an
    // insert behind page 2 the nodes read 1, 2, 3, 3, 4 and become 1 to 5.
    int number = 1;
    for (HTREEITEM child = GetChildItem(m_hPages); child != nullptr; child = GetNextSiblingItem(child)) {
        if (GetNodeKind(child) != kNodePage) continue;
        if (NodeWordValue(GetItemData(child)) != number) SetItemData(child, MakeNodeWord(kNodePage, number, false));
        // The children carry the page number as well. If they kept the old one, their commands
        // would reach another page's keys or recipe.
        if (HTREEITEM keys = findChildByKind(child, kNodePageKeyList))
            SetItemData(keys, MakeNodeWord(kNodePageKeyList, number, true));
        if (HTREEITEM recipe = findChildByKind(child, kNodePageRecipe))
            SetItemData(recipe, MakeNodeWord(kNodePageRecipe, number, false));
        ++number;
    }
}

void CProjectTreeWnd::SelectPageNode(int page) {
    if (HTREEITEM node = FindPageNode(page)) {
        // The earlier value is restored, not false, because this call can come from inside
        // openOnSelection, whose guard must stay up until its command has ended.
        const bool opening = m_bOpening;
        m_bOpening = true;  // the command that asks is already showing the page
        SelectItem(node);
        m_bOpening = opening;
    }
    repaint();
}

void CProjectTreeWnd::updateSpecialPagesFolder() {
    const bool wanted = model::CurrentPanelDescription().HasCustomScreens();
    if (wanted && m_hSpecialPages == nullptr) buildSpecialPagesFolder();
    if (!wanted && m_hSpecialPages != nullptr) {
        DeleteItem(m_hSpecialPages);
        // The cleared handle is what lets a later call see that the folder has to be built again.
        m_hSpecialPages = nullptr;
    }
}

void CProjectTreeWnd::repaint() {
    // Names are asked for on demand, so drawing again is enough to show a changed one.
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// For a label on demand the control gets the text from OnGetDispInfo, so the caller receives what
// the tree displays, page number included.
CString CProjectTreeWnd::GetNodeLabel(HTREEITEM node) const { return GetItemText(node); }

void CProjectTreeWnd::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = 0;
    // The control can ask for other parts of a node than its text; those requests are left alone.
    if ((info->item.mask & TVIF_TEXT) == 0 || info->item.pszText == nullptr) return;
    HTREEITEM node = info->item.hItem;
    const DWORD_PTR word = GetItemData(node);
    m_labelBuffer.clear();
    switch (GetNodeKind(node)) {
    case kNodePage: {
        CPageVector* pages = m_pDoc != nullptr ? m_pDoc->GetPageVector() : nullptr;
        const int page = NodeWordValue(word);
        const std::string name = pages != nullptr ? pages->GetPageDisplayName(page) : std::string();
        // While its label is edited the page shows its bare name.
        m_labelBuffer = node == m_hBareLabel ? name : std::to_string(page) + ": " + name;
        break;
    }
    case kNodeSpecialPage: m_labelBuffer = specialPageName(NodeWordValue(word)).GetString(); break;
    // Pointers are followed only once their lists are found to hold them.
    case kNodeTransferJob: {
        CTransferPlcData* jobs = m_pDoc != nullptr ? m_pDoc->GetTransferData() : nullptr;
        auto* job = reinterpret_cast<CPlc2PlcJob*>(word);
        if (jobs != nullptr && jobs->GetJobPosition(job) > 0) m_labelBuffer = job->GetName().GetString();
        break;
    }
    case kNodeAlarmBlock: {
        CAlarmData* alarms = m_pDoc != nullptr ? m_pDoc->GetAlarmData() : nullptr;
        auto* block = reinterpret_cast<CAlarmBlock*>(word);
        // Without alarm data -1 stands in, which fails the test below just like a block that is
        // not in the list.
        const int position = alarms != nullptr ? alarms->GetBlockPosition(block) : -1;
        if (position > 0) m_labelBuffer = block->GetDisplayName(position);
        break;
    }
    case kNodeMacro:
        if (CPrimitiveData* primitive = liveMacro(node)) m_labelBuffer = primitive->GetDescription();
        break;
    case kNodePageRecipe: m_labelBuffer = recipeLabel(NodeWordValue(word)).GetString(); break;
    // Nodes of other kinds were inserted with a fixed text and need no answer.
    default: return;
    }
    // Cut to the buffer the control offers.
    const std::size_t room = static_cast<std::size_t>(info->item.cchTextMax > 0 ? info->item.cchTextMax - 1 : 0);
    // One place is kept for the terminator: a buffer of 10 takes at most 9 characters, and a
    // longer label is cut.
    const std::size_t length = std::min(room, m_labelBuffer.size());
    std::memcpy(info->item.pszText, m_labelBuffer.data(), length);
    info->item.pszText[length] = '\0';
}

void CProjectTreeWnd::OnItemExpanded(NMHDR* header, LRESULT* result) {
    auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    *result = 0;
    HTREEITEM node = view->itemNew.hItem;
    int image = 0, selected = 0;
    GetItemImage(node, image, selected);
    // Only nodes showing a folder picture change with their state; a page or key list keeps its
    // own picture when it is expanded.
    if (image != kFolderClosed && image != kFolderOpen) return;
    const int now = view->action == TVE_EXPAND ? kFolderOpen : kFolderClosed;
    SetItemImage(node, now, now);
}

void CProjectTreeWnd::onPageInserted(MvcCommand* message) {
    auto* insert = static_cast<CInsertPageCmd*>(message);
    // The position is the number of the page in front of the new one. With 2 the new page is
    // number 3 and its node goes behind node 2; with 0 it goes to the top.
    const int before = insert->GetPosition();
    const int number = before + 1;
    HTREEITEM after = TVI_FIRST;
    if (before > 0)
        if (HTREEITEM previous = FindPageNode(before)) after = previous;
    insertPageNode(number, after);
    // Until this runs, the new node and the one after it can carry the same number. It has to come
    // before SelectPageNode, which searches by number.
    renumberPageNodes();
    SelectPageNode(number);
}

void CProjectTreeWnd::onPageDeleted() {
    // Deleting the selected node makes the control move the selection, which reports through
    // OnSelChanged. With the flag down, none of these moves opens a page.
    m_bOpenOnSelect = false;
    CPageVector* pages = m_pDoc != nullptr ? m_pDoc->GetPageVector() : nullptr;
    const int count = pages != nullptr ? pages->GetPageCount() : 0;
    // The command renumbered the pages and their key lists, so the page
    // nodes are made again from them; nothing opens meanwhile.
    for (HTREEITEM child = GetChildItem(m_hPages); child != nullptr;) {
        HTREEITEM next = GetNextSiblingItem(child);
        if (GetNodeKind(child) == kNodePage) DeleteItem(child);
        child = next;
    }
    HTREEITEM after = TVI_FIRST;
    // Each page goes behind the one before, beginning at the top, which keeps the Special Pages
    // folder below the pages.
    for (int page = 1; page <= count; ++page) after = insertPageNode(page, after);
    m_bOpenOnSelect = true;
    SelectPageNode(m_pDoc != nullptr ? m_pDoc->GetCurrentPage() : 1);
}

void CProjectTreeWnd::onObjectsChanged(MvcCommand* message) {
    // Changed objects can affect two things the tree shows of a page: its touch keys, which appear
    // only while their touch object exists, and its recipe node. A command of another type is
    // ignored.
    auto* objects = dynamic_cast<CPageObjectCmd*>(message);
    if (objects == nullptr) return;
    refreshKeyList(objects->GetPageNumber());
    updateRecipeNode(objects->GetPageNumber(), FindPageNode(objects->GetPageNumber()));
}

void CProjectTreeWnd::OnUpdate(void*, MvcCommand* message) {
    m_pLastNotification = message;
    if (message == nullptr) return;
    // These messages are handled before the test for a document, because a project load arrives
    // while the tree may have none.
    switch (message->GetTypeID()) {
    case PAVCMD_CHANGE_LANGUAGE:
    case PAVCMD_RENAME_PAGE:
    case PAVCMD_PAGE_OPTIONS: repaint(); return;
    case PAVCMD_PROJECT_LOAD: {
        auto* load = static_cast<CProjectBroadcastCmd*>(message);
        // If the cast fails, BuildTree gets null and shows the empty tree.
        BuildTree(dynamic_cast<CPavimoDoc*>(load->GetDocument()));
        return;
    }
    case PAVCMD_PROJECT_UNLOAD: ClearTree(); return;
    case PAVCMD_PROJECT_NAME_CHANGED:
        if (m_hRoot != nullptr && m_pDoc != nullptr) SetItemText(m_hRoot, baseTitle(m_pDoc->GetTitle()).c_str());
        return;
    default: break;
    }
    if (m_pDoc == nullptr) return;
    // The type number alone justifies the static_cast in a case, so number and class must belong
    // together. A case that breaks ends in a repaint, one that returns does not.
    switch (message->GetTypeID()) {
    case PAVCMD_INSERT_PAGE: onPageInserted(message); break;
    case PAVCMD_DELETE_PAGE: onPageDeleted(); break;
    // Only the numbers are rewritten here; the nodes are taken in the order in which they already
    // stand.
    case 37: renumberPageNodes(); break;  // move page
    case PAVCMD_INSERT_OB:
    case PAVCMD_CHANGE_OB:
    case PAVCMD_DELETE_OB_LIST:
    case PAVCMD_CHANGE_OB_LIST:
    case PAVCMD_INSERT_CHUNK_LIST: onObjectsChanged(message); break;
    case 114: updateSpecialPagesFolder(); return;  // display setup
    case PAVCMD_INSERT_JOB:
    case PAVCMD_DELETE_JOB:
    case PAVCMD_EDIT_JOB: buildJobs(); break;
    case PAVCMD_ADD_BLOCK:
    case PAVCMD_DELETE_BLOCK:
    case PAVCMD_EDIT_BLOCK: buildAlarmBlocks(); break;
    case PAVCMD_CHANGE_PRIMITIVE_VECTOR:
        refreshKeyList(static_cast<CChangePrimitiveVectorCmd*>(message)->GetAddress().listId);
        break;
    case PAVCMD_CHANGE_MACRO_KEY_VECTOR: refreshKeyList(static_cast<CChangeMacroKeyVectorCmd*>(message)->GetListId()); break;
    case PAVCMD_DELETE_PRIMITIVE: refreshKeyList(static_cast<CDeletePrimitiveCmd*>(message)->GetAddress().listId); break;
    case PAVCMD_CHANGE_PRIMITIVE: refreshKeyList(static_cast<CChangePrimitiveCmd*>(message)->GetAddress().listId); break;
    case PAVCMD_DRAG_PRIMITIVE: {
        auto* drag = static_cast<CDragPrimitiveCmd*>(message);
        // Both ends are refreshed, since the source list may have lost what the target gained.
        refreshKeyLists(drag->GetSource().listId, drag->GetTarget().listId);
        break;
    }
    case PAVCMD_DRAG_PRIMITIVE_VECTOR: {
        auto* drag = static_cast<CDragPrimitiveVectorCmd*>(message);
        refreshKeyLists(drag->GetSource().listId, drag->GetTarget().listId);
        break;
    }
    case PAVCMD_DRAG_MACRO_KEY: {
        auto* drag = static_cast<CDragMacroKeyCmd*>(message);
        refreshKeyLists(drag->GetSourceId(), drag->GetTargetId());
        break;
    }
    case PAVCMD_SELECT_NODE:
        SelectItem(reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(static_cast<CSelectNodeMsg*>(message)->GetNodeId())));
        return;
    default: return;
    }
    repaint();
}

void CPavimoDoc::SelectPageNode(int page) {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame == nullptr || frame->GetWorkspace() == nullptr || frame->GetWorkspace()->m_hWnd == nullptr) return;
    CProjectTreeWnd* tree = frame->GetWorkspace()->GetProjectTree();
    // The tree must be showing this very document, as the same page number in another one would
    // select the wrong node.
    if (tree != nullptr && tree->m_hWnd != nullptr && tree->GetDocument() == this) tree->SelectPageNode(page);
}
