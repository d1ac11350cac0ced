/*
 * Shows the document's devices and groups as a tree and turns clicks, keys, menu commands and tag
 * drops into changes of the document. Items and groups refer to each other: an item's data is the
 * raw group pointer, and the group keeps the item's handle. Selecting an item makes its group the
 * document's current group, on which the commands then act. Clearing and rebuilding set
 * m_bRefreshing, so that their notices are not taken for a user's choice. Properties, node
 * conversion and delete refuse to run while clients hold objects.
 */
#include "opcapp/DeviceView.h"

#include "opcapp/ViewSupport.h"
#include "opcapp/ViewTexts.h"
#include "opcapp/resource.h"

#include <opcserver/DocumentDialogs.h>
#include <opcserver/Doc.h>

#include <opccore/SafeLock.h>
#include <opccore/ServerState.h>

#include <afx/CMemFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/CWinApp.h>
#include <afxui/CommandIds.h>
#include <win32/memory.h>
#include <win32/module.h>
#include <win32ui/clipboard.h>
#include <win32ui/commctrl.h>
#include <win32ui/menus.h>
#include <win32ui/messages.h>
#include <win32ui/window.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CDeviceView, CTreeView)

namespace {

// Positions in the list that LoadViewImages returns, so they have to follow the order of its
// pictures.
constexpr int kDeviceImage = 1, kDeviceSelectedImage = 2, kGroupImage = 3, kGroupSelectedImage = 4;
// Groups shown below a device, and groups searched for node conversion.
constexpr int kShownLevels = 3;
// convertGroup handles the device itself with 4 and descends while the number is above 0, so it
// reaches four levels of groups below the device, one more than rebuild shows.
constexpr int kConvertedLevels = 4;
constexpr UINT kArchiveBlock = 4096;
// The controller node word of a field record.
constexpr std::size_t kNodeKeyOffset = 89;
// Stops the build when the record's layout moves, since convertGroup writes to this raw offset and
// would otherwise change other bytes.
static_assert(offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, nodeKey) == kNodeKeyOffset);

// The condition for editing: a client that holds objects may be using the very groups and tags a
// command would change.
bool idle() { return !CServerState::Get().ClientsHoldObjects(); }

bool isDevice(const OTagGroup* group) { return dynamic_cast<const ODevice*>(group) != nullptr; }

// The lock lasts as long as the returned guard, so the caller must keep it in a local variable.
// The line number tells the callers within this file apart.
CSafeLockGuard documentLock(int line)
{
    return CSafeLockGuard(&CServerState::Get().m_DocumentLock, "DeviceView", line);
}

// Changes the matching tags of this group, then those of its subgroups, and returns how many were
// changed. With from 3 and to 5, tags on nodes 3, 7 and 3 give 2. It takes no lock itself;
// ConvertNodes holds the document lock around the whole walk.
int convertGroup(OTagGroup& group, WORD from, WORD to, CDeviceDriver* driver, int levels)
{
    int changed = 0;
    for (auto& tag : group.m_Tags) {
        // Tags of another class have no m_Reference to change and are passed over.
        auto* demo = dynamic_cast<OMirNETDemoTag*>(tag.get());
        if (!demo)
            continue;
        // The record is packed: its node word is copied, never referenced.
        BYTE* node = reinterpret_cast<BYTE*>(&demo->m_Reference.m_FieldRecord) + kNodeKeyOffset;
        WORD value = 0;
        std::memcpy(&value, node, sizeof value);
        if (value != from)
            continue;
        std::memcpy(node, &to, sizeof to);
        // The driver gets the reference only after the new node is stored in it. Without a driver
        // the record is still changed and counted.
        if (driver)
            driver->EditTagAddress(demo->m_Reference, TRUE);
        ++changed;
    }
    if (levels > 0)
        for (auto& sub : group.m_Groups)
            changed += convertGroup(*sub, from, to, driver, levels - 1);
    return changed;
}

}  // namespace

// --- drop target ------------------------------------------------------------------

DROPEFFECT CDeviceDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    // The drop target was registered for the view's own window, so the window argument adds
    // nothing and is left out here and in the other three handlers.
    return m_view.OnDragEnter(data, keyState, point);
}

DROPEFFECT CDeviceDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    return m_view.OnDragOver(data, keyState, point);
}

void CDeviceDropTarget::OnDragLeave(CWnd*) { m_view.OnDragLeave(); }

BOOL CDeviceDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    return m_view.OnDrop(data, effect, point);
}

// --- view -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDeviceView, CTreeView)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_MULTIPLY, OnConvertNodes)
    ON_UPDATE_COMMAND_UI(ID_MULTIPLY, OnUpdateConvertNodes)
    ON_COMMAND(ID_EDIT_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_TAGS, OnUpdateIndicatorTags)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelectionChanged)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(TVN_GETINFOTIP, OnGetInfoTip)
END_MESSAGE_MAP()

CDeviceView::CDeviceView() = default;

CDeviceView::~CDeviceView()
{
    // The tree control does not destroy an image list set with TVSIL_NORMAL, so the view that
    // loaded it has to.
    if (m_hImages)
        ImageList_Destroy(m_hImages);
}

CDoc* CDeviceView::GetDocument() const { return dynamic_cast<CDoc*>(CView::GetDocument()); }

BOOL CDeviceView::PreCreateWindow(CREATESTRUCT& cs)
{
    // TVS_INFOTIP is what makes the control send TVN_GETINFOTIP, and TVS_SHOWSELALWAYS keeps the
    // current group marked while the tag list has the focus.
    cs.style |= WS_CHILD | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_INFOTIP;
    return CTreeView::PreCreateWindow(cs);
}

BOOL CDeviceView::CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id)
{
    if (!CTreeView::CreateChild(parent, frame, rect, id))
        return FALSE;
    // Missing pictures are no reason to fail: the tree then works without them.
    m_hImages = opcapp::LoadViewImages();
    if (m_hImages)
        GetTreeCtrl().SetImageList(m_hImages, TVSIL_NORMAL);
    // Registered last because the drop target needs the window that the base class has just
    // created.
    m_DropTarget.Register(this);
    return TRUE;
}

void CDeviceView::OnInitialUpdate()
{
    // The drag handlers compare the offered data with this number, and zero, the result of a
    // failed registration, makes them refuse every drop.
    if (CDoc* doc = GetDocument())
        doc->m_nClipboardFormat = RegisterClipboardFormat("MirNETOPC");
    CTreeView::OnInitialUpdate();
}

OTagGroup* CDeviceView::groupOf(HTREEITEM item) const
{
    // The pointer is the one insertItem stored and carries no ownership, so an item must not
    // outlive its group.
    return item ? reinterpret_cast<OTagGroup*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

HTREEITEM CDeviceView::ItemOf(const OTagGroup* group) const
{
    return group ? static_cast<HTREEITEM>(group->m_hTreeItem) : nullptr;
}

// Links both ways: the item's lParam leads to the group for groupOf, and m_hTreeItem leads back to
// the item for ItemOf. The control copies the text, so the const_cast lets nothing write to the
// name.
HTREEITEM CDeviceView::insertItem(OTagGroup& group, HTREEITEM parent, HTREEITEM after)
{
    const bool device = isDevice(&group);
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(group.m_strName.GetString());
    insert.item.iImage = device ? kDeviceImage : kGroupImage;
    insert.item.iSelectedImage = device ? kDeviceSelectedImage : kGroupSelectedImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(&group);
    const HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
    group.m_hTreeItem = item;
    return item;
}

// Inserts depth first, each group before its own subgroups, because a child needs its parent's
// handle. Starting with 3 for a device, the calls go on with 2 and 1 and stop at 0, which gives
// three levels.
void CDeviceView::insertSubGroups(OTagGroup& group, HTREEITEM parent, int levels)
{
    if (levels <= 0)
        return;
    for (auto& sub : group.m_Groups)
        insertSubGroups(*sub, insertItem(*sub, parent, TVI_LAST), levels - 1);
}

void CDeviceView::clear()
{
    // Deleting items can raise selection notices, which would otherwise reach OnSelectionChanged
    // and change the document's current group.
    m_bRefreshing = TRUE;
    GetTreeCtrl().DeleteAllItems();
    m_bRefreshing = FALSE;
    // The handle named an item that no longer exists.
    m_hDropItem = nullptr;
}

void CDeviceView::rebuild()
{
    CDoc* doc = GetDocument();
    clear();
    if (!doc)
        return;
    for (auto& device : doc->m_Root.m_Groups)
        insertSubGroups(*device, insertItem(*device, TVI_ROOT, TVI_LAST), kShownLevels);
    // The document's current group decides the selection, not the tree. The flag keeps this
    // selection from being reported back to the document, which would set the group again and
    // update the other views.
    if (HTREEITEM current = ItemOf(doc->m_pCurrentGroup)) {
        m_bRefreshing = TRUE;
        GetTreeCtrl().SelectItem(current);
        m_bRefreshing = FALSE;
        GetTreeCtrl().EnsureVisible(current);
    }
}

void CDeviceView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    if (!m_hWnd)
        return;
    // Stays null when there is no hint object or it is not a group, and the cases below depend on
    // that.
    auto* group = dynamic_cast<OTagGroup*>(hintObject);
    switch (hint) {
    case 0:
    case 1:
        // With a group only its text is renewed, which keeps the expanded branches and the
        // selection. Without one the whole tree is built again.
        if (group) {
            if (HTREEITEM item = ItemOf(group))
                GetTreeCtrl().SetItemText(item, group->m_strName);
        } else {
            rebuild();
        }
        break;
    case kHintAdded: {
        CDoc* doc = GetDocument();
        if (!group || !doc || !group->m_pParent)
            break;
        // Devices hang directly below the document's root, which has no item of its own, so
        // TVI_ROOT stands in for it.
        const bool device = group->m_pParent == &doc->m_Root;
        const HTREEITEM parent = device ? TVI_ROOT : ItemOf(group->m_pParent);
        // Without an item for the parent there is no place to show the new group.
        if (!parent)
            break;
        // The new item goes behind the sibling that precedes it in the document. For a group at
        // index 2 that is the item of index 1; at index 0, or when the preceding sibling has no
        // item, it goes first.
        HTREEITEM after = TVI_FIRST;
        const auto& siblings = group->m_pParent->m_Groups;
        for (std::size_t k = 0; k < siblings.size(); ++k)
            if (siblings[k].get() == group && k > 0)
                after = ItemOf(siblings[k - 1].get());
        const HTREEITEM item = insertItem(*group, parent, after ? after : TVI_FIRST);
        // m_bRefreshing is not set here, so the notice reaches OnSelectionChanged and the added
        // group becomes the current one.
        GetTreeCtrl().SelectItem(item);
        GetTreeCtrl().EnsureVisible(item);
        break;
    }
    case kHintCleared: clear(); break;
    default: break;
    }
}

void CDeviceView::OnSelectionChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    CDoc* doc = GetDocument();
    if (m_bRefreshing || !doc)
        return;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // The notice carries the lParam of the newly selected item, which is the group pointer stored
    // by insertItem.
    doc->SetCurrentGroup(reinterpret_cast<OTagGroup*>(change->itemNew.lParam));
    // This view passes itself as the sender because its own selection already shows the change.
    doc->UpdateAllViews(this, kHintTags);
}

void CDeviceView::OnKeyDown(NMHDR*, LRESULT* result)
{
    *result = 0;
    const CDoc* doc = GetDocument();
    if (doc && doc->m_pCurrentGroup)
        OnDelete();
}

HTREEITEM CDeviceView::itemAt(CPoint point) const
{
    TVHITTESTINFO hit{};
    hit.pt = point;
    return GetTreeCtrl().HitTest(&hit);
}

void CDeviceView::OnRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const POINT screen = opcapp::ActivateForContextMenu();
    // The hit test works in client coordinates while the menu needs screen coordinates, so both
    // points are kept.
    CPoint client(screen);
    ScreenToClient(&client);
    const HTREEITEM item = itemAt(client);
    CDoc* doc = GetDocument();
    // A click beside the entries shows no menu and leaves the current group as it was.
    if (!item || !doc)
        return;
    // The menu's commands act on this entry, though the tree keeps its selection.
    doc->m_pCurrentGroup = groupOf(item);
    opcapp::TrackContextMenu(IDR_DEVICE_MENU, screen);
}

void CDeviceView::OnGetInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(header);
    // Groups get no tip: the cast gives null for them, as it does for a missing item.
    const auto* device = dynamic_cast<const ODevice*>(groupOf(tip->hItem));
    if (!device || !tip->pszText || tip->cchTextMax <= 0)
        return;
    const CString text = opcapp::DeviceTipText(*device);
    // The buffer size includes the closing zero. With cchTextMax 80 and a text of 100 characters,
    // 79 are copied and the zero goes to index 79.
    const std::size_t length = std::min<std::size_t>(text.GetLength(), static_cast<std::size_t>(tip->cchTextMax - 1));
    std::memcpy(tip->pszText, text.GetString(), length);
    tip->pszText[length] = '\0';
}

LRESULT CDeviceView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The Delete key is taken here and not passed on to the control. The null header does no harm
    // because OnKeyDown does not read it.
    if (message == WM_KEYDOWN && wParam == VK_DELETE) {
        LRESULT result = 0;
        OnKeyDown(nullptr, &result);
        return 0;
    }
    return CTreeView::WindowProc(message, wParam, lParam);
}

// --- commands ----------------------------------------------------------------------

void CDeviceView::OnUpdateProperties(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(doc && doc->m_pCurrentGroup && idle());
}

void CDeviceView::OnProperties()
{
    CDoc* doc = GetDocument();
    // Checks the menu's conditions again, as a command can arrive without its menu entry having
    // been updated first.
    if (!doc || !doc->m_pCurrentGroup || !idle())
        return;
    OTagGroup* group = doc->m_pCurrentGroup;
    if (auto* device = dynamic_cast<ODevice*>(group)) {
        CDeviceDialog dialog(device, doc, this);
        // Cancelling leaves before anything is applied, so the document is not marked as modified.
        if (dialog.DoModal() != IDOK)
            return;
        dialog.Apply();
        doc->OpenDevice(*device);
    } else {
        CGroupDialog dialog(group, this);
        if (dialog.DoModal() != IDOK)
            return;
        // The lock is taken after the dialog has closed, so no one waits for it while the user is
        // typing.
        auto guard = documentLock(__LINE__);
        group->m_strName = dialog.m_strName;
    }
    // Hint 1 with the group makes OnUpdate renew just this item's text. The null sender includes
    // this view in the update.
    doc->UpdateAllViews(nullptr, 1, group);
    doc->SetModifiedFlag();
}

void CDeviceView::OnUpdateConvertNodes(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    const auto* device = doc ? dynamic_cast<const ODevice*>(doc->m_pCurrentGroup) : nullptr;
    const CDeviceDriver* driver = device ? device->m_Params.m_pDriver.get() : nullptr;
    // Conversion is offered only for a device whose driver setup has both a node count and a node
    // list.
    ui->Enable(device && idle() && driver && driver->m_Setup.common.nodeCount != 0 &&
               driver->m_Setup.common.nodeList != 0);
}

int CDeviceView::ConvertNodes(ODevice& device, WORD from, WORD to)
{
    // Held until the walk is over, so other holders of the document lock never meet a device with
    // only part of its tags converted.
    auto guard = documentLock(__LINE__);
    return convertGroup(device, from, to, device.m_Params.m_pDriver.get(), kConvertedLevels);
}

void CDeviceView::OnConvertNodes()
{
    CDoc* doc = GetDocument();
    auto* device = doc ? dynamic_cast<ODevice*>(doc->m_pCurrentGroup) : nullptr;
    if (!device || !idle())
        return;
    CConvertNodeDialog dialog(device->m_Params.m_pDriver.get(), this);
    // A negative target node would become a large WORD value in the cast below, so it ends the
    // command like a cancel.
    if (dialog.DoModal() != IDOK || dialog.m_nToNode < 0)
        return;
    const int changed =
        ConvertNodes(*device, static_cast<WORD>(dialog.m_nFromNode), static_cast<WORD>(dialog.m_nToNode));
    // No tag was on the old node, so the document stays unmodified and no message appears.
    if (changed == 0)
        return;
    doc->SetModifiedFlag();
    if (doc->m_pTagView)
        doc->m_pTagView->OnUpdate(nullptr, kHintTags, nullptr);
    CString text;
    text.Format(ServerString(IDS_TAGS_CHANGED).GetString(), changed);
    ServerMessage(text, MB_OK | MB_ICONINFORMATION);
}

void CDeviceView::OnUpdateDelete(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(doc && doc->m_pCurrentGroup && doc->m_pCurrentGroup->m_nMonitorCount == 0 && !doc->IsMonitoring() &&
               idle());
}

void CDeviceView::OnDelete()
{
    CDoc* doc = GetDocument();
    // Repeats the conditions of OnUpdateDelete because the Delete key comes here through
    // OnKeyDown, without passing the menu's enabled state.
    if (doc && doc->m_pCurrentGroup && doc->m_pCurrentGroup->m_nMonitorCount == 0 && !doc->IsMonitoring() && idle())
        doc->DeleteCurrent();
}

void CDeviceView::OnUpdateIndicatorTags(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(TRUE);
    ui->SetText(opcapp::TagCountText(doc ? doc->m_pCurrentGroup : nullptr));
}

// --- drag and drop -------------------------------------------------------------------

DROPEFFECT CDeviceView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint)
{
    const CDoc* doc = GetDocument();
    // The offered format is checked once on entry, and OnDragOver relies on the answer for the
    // rest of the drag.
    m_bDropAllowed = doc && data && doc->m_nClipboardFormat && data->IsDataAvailable(doc->m_nClipboardFormat);
    if (!m_bDropAllowed)
        return DROPEFFECT_NONE;
    // Holding Ctrl copies; without it the tags are moved.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CDeviceView::OnDragOver(COleDataObject*, DWORD keyState, CPoint point)
{
    const HTREEITEM item = itemAt(point);
    // Remembered for OnDrop, which does no hit test of its own.
    m_hDropItem = item;
    // TVGN_DROPHILITE only highlights the item, so the selection and with it the current group
    // stay. Over an empty area the null item removes the highlight.
    GetTreeCtrl().SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
    if (!item || !m_bDropAllowed)
        return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CDeviceView::OnDragLeave()
{
    m_hDropItem = nullptr;
    GetTreeCtrl().SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
}

BOOL CDeviceView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint)
{
    CDoc* doc = GetDocument();
    if (!doc || !data || !doc->m_nClipboardFormat || !data->IsDataAvailable(doc->m_nClipboardFormat))
        return FALSE;
    // Must be read before OnDragLeave, which clears m_hDropItem along with the highlight.
    OTagGroup* target = groupOf(m_hDropItem);
    OnDragLeave();
    const auto found = data->Formats().find(doc->m_nClipboardFormat);
    if (found == data->Formats().end())
        return FALSE;
    return DropTags(found->second, target);
}

BOOL CDeviceView::DropTags(const std::vector<BYTE>& bytes, OTagGroup* target)
{
    CDoc* doc = GetDocument();
    // Dropping onto the current group, whose tags the tag list shows, changes nothing and returns
    // FALSE.
    if (!doc || !target || target == doc->m_pCurrentGroup)
        return FALSE;
    // All tags are loaded before the first one is placed, so bytes that cannot be read leave the
    // target untouched.
    std::vector<std::unique_ptr<OMirNETDemoTag>> tags;
    try {
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBlock);
        tags = LoadObjectList<OMirNETDemoTag>(ar, RUNTIME_CLASS(OMirNETDemoTag));
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    // Names are compared without regard to case, so "pump" collides with "PUMP". The returned
    // pointer still belongs to the target group.
    auto findTag = [&](const CString& name) -> OTag* {
        for (auto& tag : target->m_Tags)
            if (tag->m_strName.CompareNoCase(name) == 0)
                return tag.get();
        return nullptr;
    };
    bool cancelled = false;
    for (auto& tag : tags) {
        // A dot would split the tag's item path.
        bool keep = tag->m_strName.Find('.') < 0;
        // Goes round again after each rename, because the new name may be taken too. If "Pump"
        // exists and the user enters "Pump2", the next round finds that name free and leaves with
        // keep still true, so the tag is added.
        while (keep) {
            OTag* existing = findTag(tag->m_strName);
            if (!existing)
                break;
            CCopyTagDialog dialog(tag.get(), static_cast<OMirNETDemoTag*>(existing), this);
            const INT_PTR answer = dialog.DoModal();
            if (answer == IDC_RENAME) {
                // A new name with a dot is not accepted: the tag keeps its old name, which still
                // collides, so the dialog comes up again.
                if (dialog.m_strNewName.Find('.') < 0)
                    tag->m_strName = dialog.m_strNewName;
                continue;
            }
            if (answer == IDC_OVERWRITE) {
                // Overwriting changes a tag already in the group, so it runs under the protocol
                // lock. The loaded tag has then served its purpose and is not added.
                CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "DeviceView", __LINE__);
                *existing = *tag;
                keep = false;
            } else if (answer == IDC_SKIP) {
                keep = false;
            } else if (answer == IDCANCEL) {
                keep = false;
                // Ends the whole drop, not just this tag. Tags placed before it remain in the
                // target.
                cancelled = true;
            }
            break;
        }
        if (cancelled)
            break;
        if (!keep)
            continue;
        // Taken for each tag and only once its dialogs are closed, so the document is not locked
        // while the user decides.
        auto guard = documentLock(__LINE__);
        // The tag now belongs to the target's device, which can differ from the one it was taken
        // from, so this is set before the group receives it.
        tag->m_pDevice = target->GetDevice();
        // release hands the tag over to the group; the emptied pointer in the vector then deletes
        // nothing.
        target->AddTagSorted(tag.release());
    }
    doc->SetModifiedFlag();
    return cancelled ? FALSE : TRUE;
}
