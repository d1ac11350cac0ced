/*
 * Shows the tags of the document's current group as a list and lets the user sort, edit, delete,
 * copy, drag and multiply them. A row carries a plain pointer to its tag while the group owns the
 * tag, so the rows must be refilled after tags are removed. Changes arrive in OnUpdate, whose hint
 * decides between clearing the list, refreshing values, rewriting one row and refilling. The
 * commands that edit tags do nothing while OPC clients hold objects. Properties and deletion
 * change tags under the document lock; live values are read under the protocol lock.
 */
#include "opcapp/TagView.h"

#include "opcapp/MirNETOPCApp.h"
#include "opcapp/ViewSupport.h"
#include "opcapp/ViewTexts.h"
#include "opcapp/resource.h"

#include <opcserver/Doc.h>

#include <opccore/SafeLock.h>
#include <opccore/ServerState.h>

#include <afx/CMemFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/CWinApp.h>
#include <afxui/COleDataSource.h>
#include <afxui/CommandIds.h>
#include <win32/memory.h>
#include <win32/module.h>
#include <win32ui/application.h>
#include <win32ui/commctrl.h>
#include <win32ui/menus.h>
#include <win32ui/messages.h>
#include <win32ui/window.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CTagView, CListView)

namespace {

#ifndef LVN_BEGINDRAG
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#endif
#ifndef DROPEFFECT_LINK
#define DROPEFFECT_LINK 4
#endif

// Asks the view, from any thread, for the value refresh on its own thread.
constexpr UINT WM_REFRESH_VALUES = WM_APP + 1;
constexpr int kNoSortColumn = 555;
constexpr int kTagImage = 5;
constexpr UINT kArchiveBlock = 4096;

// Shared by all views of this class. It names the column that is sorted upwards now, or
// kNoSortColumn, an index no column has.
int g_sortColumn = kNoSortColumn;

struct Column {
    const char* heading;
    int width;
};
const Column kColumns[] = {{"Name", 110},       {"Type", 80},         {"Location", 60},        {"Processing", 80},
                           {"Value", 80},       {"Description", 120}, {"Get from Mirak", 120}, {"Update client(s)", 120}};

CSafeLockGuard documentLock(int line)
{
    return CSafeLockGuard(&CServerState::Get().m_DocumentLock, "TagView", line);
}

// Tested both when a command is enabled and when it runs, since a client may connect in between.
bool idle() { return !CServerState::Get().ClientsHoldObjects(); }

int compareNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b); }

// The list passes the lParam of two rows, which are their tags, and the column given to SortItems.
// Columns without a case compare as equal. A column still held in g_sortColumn has been clicked a
// second time, so its order is reversed.
int CALLBACK compareTags(LPARAM first, LPARAM second, LPARAM column)
{
    const auto* a = reinterpret_cast<const OTag*>(first);
    const auto* b = reinterpret_cast<const OTag*>(second);
    int result = 0;
    switch (column) {
    case 0: result = compareNoCase(a->m_strName, b->m_strName); break;
    // The type names give the one column without an order of its own a
    // consistent one.
    case 1: result = compareNoCase(a->GetTypeName(), b->GetTypeName()); break;
    case 2: result = compareNoCase(a->GetAddressText(), b->GetAddressText()); break;
    case 5: result = compareNoCase(a->m_strDescription, b->m_strDescription); break;
    default: break;
    }
    return column == g_sortColumn ? -result : result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTagView, CListView)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_EDIT_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_MULTIPLY, OnMultiply)
    ON_UPDATE_COMMAND_UI(ID_MULTIPLY, OnUpdateProperties)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_TAGS, OnUpdateIndicatorTags)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

CTagView::CTagView()
{
    // Start values for the first use. The dialog is a member, so its entries carry over from one
    // use to the next; OnMultiply sets only the base name anew.
    m_MultiplyDialog.m_nFirstNumber = 1;
    m_MultiplyDialog.m_nPlaces = 3;
    m_MultiplyDialog.m_nFirstOffset = 1;
    m_MultiplyDialog.m_nCount = 100;
}

CTagView::~CTagView()
{
    if (CDoc* doc = GetDocument(); doc && doc->m_pTagView == this)
        doc->m_pTagView = nullptr;
    if (m_hImages)
        ImageList_Destroy(m_hImages);
}

CDoc* CTagView::GetDocument() const { return dynamic_cast<CDoc*>(CView::GetDocument()); }

// Decides whether columns 6 and 7 exist. The setting is read once at start, so later answers agree
// with the columns already made.
bool CTagView::hasTimeInformation() const
{
    const CMirNETOPCApp* app = CMirNETOPCApp::Get();
    return app && app->m_bTimeInformation;
}

BOOL CTagView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    cs.style &= ~LVS_SINGLESEL;
    return CListView::PreCreateWindow(cs);
}

BOOL CTagView::CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id)
{
    if (!CListView::CreateChild(parent, frame, rect, id))
        return FALSE;
    m_hImages = opcapp::LoadViewImages();
    if (m_hImages)
        SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hImages));
    if (CDoc* doc = GetDocument())
        doc->m_pTagView = this;
    return TRUE;
}

void CTagView::setUpColumns()
{
    CListCtrl& list = GetListCtrl();
    while (list.DeleteColumn(0)) {
    }
    // The two time columns stand last in kColumns, so leaving them out does not shift the fixed
    // indexes used for the other columns.
    const int count = hasTimeInformation() ? 8 : 6;
    for (int k = 0; k < count; ++k)
        list.InsertColumn(k, kColumns[k].heading, LVCFMT_LEFT, kColumns[k].width);
}

// The columns come once per view: they depend on settings read at start.
void CTagView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    if (m_bColumnsSet)
        return;
    m_bColumnsSet = true;
    setUpColumns();
    ::SetTimer(m_hWnd, ID_IDLE_TIMER, 100, nullptr);
    if (CDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr, kHintTags);
}

void CTagView::deleteRows()
{
    GetListCtrl().DeleteAllItems();
    m_pCurrentTag = nullptr;
}

// Rewrites one row in place, so selection and row order survive. The processing and value columns
// stay as they are; the time columns go blank until the next showValues.
void CTagView::setRowTexts(int row, OTag& tag)
{
    CListCtrl& list = GetListCtrl();
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<LPSTR>(tag.m_strName.GetString());
    item.iImage = kTagImage;
    item.lParam = reinterpret_cast<LPARAM>(&tag);
    SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    list.SetItemText(row, 1, tag.GetTypeName());
    list.SetItemText(row, 2, tag.GetAddressText());
    list.SetItemText(row, 5, tag.m_strDescription);
    if (hasTimeInformation()) {
        list.SetItemText(row, 6, "");
        list.SetItemText(row, 7, "");
    }
}

void CTagView::fillRows()
{
    CDoc* doc = GetDocument();
    CListCtrl& list = GetListCtrl();
    // Redrawing is off while the rows change and Invalidate follows once it is on again, so the
    // list is painted in its final state.
    SendMessage(WM_SETREDRAW, FALSE);
    deleteRows();
    // The rows come in the group's order again, so the next click on a column sorts upwards.
    g_sortColumn = kNoSortColumn;
    if (doc && doc->m_pCurrentGroup) {
        int row = 0;
        for (const auto& tag : doc->m_pCurrentGroup->m_Tags) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            item.iItem = row;
            item.pszText = const_cast<LPSTR>(tag->m_strName.GetString());
            item.iImage = kTagImage;
            item.lParam = reinterpret_cast<LPARAM>(tag.get());
            const int at = list.InsertItem(&item);
            list.SetItemText(at, 1, tag->GetTypeName());
            list.SetItemText(at, 2, tag->GetAddressText());
            list.SetItemText(at, 3, "");
            list.SetItemText(at, 5, tag->m_strDescription);
            ++row;
        }
    }
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void CTagView::showValues()
{
    CListCtrl& list = GetListCtrl();
    const bool times = hasTimeInformation();
    const FILETIME now = CurrentFileTime();
    SendMessage(WM_SETREDRAW, FALSE);
    for (int row = 0; row < list.GetItemCount(); ++row) {
        auto* tag = reinterpret_cast<OTag*>(list.GetItemData(row));
        if (!tag)
            continue;
        VARIANT value;
        VariantInit(&value);
        WORD quality = 0;
        FILETIME stamp{};
        {
            // The three fields are copied in one hold of the lock, so a thread that writes them
            // under it cannot change one between the others. The texts are made after the lock is
            // released, to keep it short. VariantCopy clears its target first, which is why
            // VariantInit comes before it, and VariantClear frees the copy.
            CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "TagView", __LINE__);
            VariantCopy(&value, &tag->m_Value);
            quality = tag->m_nQuality;
            stamp = tag->m_TimeStamp;
        }
        list.SetItemText(row, 4, opcapp::TagValueText(value, quality));
        VariantClear(&value);
        if (times) {
            list.SetItemText(row, 6, opcapp::SinceText(stamp, now));
            const auto* demo = dynamic_cast<const OMirNETDemoTag*>(tag);
            list.SetItemText(row, 7, demo ? demo->GetReaders() : CString());
        }
    }
    SendMessage(WM_SETREDRAW, TRUE);
}

void CTagView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    if (!m_hWnd)
        return;
    // Group threads ask for refreshes too; only this thread touches the list.
    if (hint == 3 && !win32::isGuiThread()) {
        PostMessage(WM_REFRESH_VALUES);
        return;
    }
    CDoc* doc = GetDocument();
    // Without a current group there is nothing to show, whatever the hint. deleteRows also clears
    // m_pCurrentTag, which disables the commands that need a tag.
    if (hint == kHintCleared || !doc || !doc->m_pCurrentGroup) {
        deleteRows();
        return;
    }
    // Neither of these hints touches the rows. MultiplyCurrentTag sends kHintTags after its loop
    // to bring the new tags into the list.
    if (hint == 1 || hint == kHintAdded)
        return;
    // A tag as hint object limits the work to its own row; a tag outside the current group has no
    // row, and nothing changes. The test comes before the one for hint 3, so a tag passed with
    // that hint has its row rewritten and no values refreshed.
    if (auto* tag = dynamic_cast<OTag*>(hintObject)) {
        CListCtrl& list = GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (reinterpret_cast<OTag*>(list.GetItemData(row)) == tag) {
                setRowTexts(row, *tag);
                break;
            }
        return;
    }
    if (hint == 3) {
        showValues();
        return;
    }
    fillRows();
}

LRESULT CTagView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == ID_MONITOR_TIMER) {
        OnUpdate(nullptr, 3, nullptr);
        return 0;
    }
    if (message == WM_TIMER && wParam == ID_IDLE_TIMER)
        return 0;
    if (message == WM_REFRESH_VALUES) {
        OnUpdate(nullptr, 3, nullptr);
        return 0;
    }
    if (message == WM_DESTROY)
        ::KillTimer(m_hWnd, ID_IDLE_TIMER);
    return CListView::WindowProc(message, wParam, lParam);
}

// --- selection and notifications ---------------------------------------------------

std::vector<OMirNETDemoTag*> CTagView::SelectedTags() const
{
    std::vector<OMirNETDemoTag*> tags;
    CListCtrl& list = GetListCtrl();
    POSITION position = list.GetFirstSelectedItemPosition();
    while (position) {
        const int row = list.GetNextSelectedItem(position);
        // Tags of another class are left out, so deleting, copying and dragging pass over them.
        if (auto* tag = dynamic_cast<OMirNETDemoTag*>(reinterpret_cast<OTag*>(list.GetItemData(row))))
            tags.push_back(tag);
    }
    return tags;
}

void CTagView::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The list gives -1 when a change concerns all items at once, and the current tag then stays.
    // The notice also comes for a row that loses its selection, so m_pCurrentTag is the row that
    // changed last; commands on several tags use SelectedTags.
    if (change->iItem >= 0)
        m_pCurrentTag = reinterpret_cast<OTag*>(GetListCtrl().GetItemData(change->iItem));
    *result = 0;
}

void CTagView::OnDoubleClick(NMHDR*, LRESULT* result)
{
    if (m_pCurrentTag && idle())
        OnProperties();
    *result = 0;
}

void CTagView::OnRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const POINT screen = opcapp::ActivateForContextMenu();
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(&hit.pt);
    const int row = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0)
        return;
    // Set before the menu opens, because its commands and their update handlers work on the
    // current tag.
    m_pCurrentTag = reinterpret_cast<OTag*>(GetListCtrl().GetItemData(row));
    opcapp::TrackContextMenu(IDR_TAG_MENU, screen);
}

void CTagView::SortByColumn(int column)
{
    SendMessage(WM_SETREDRAW, FALSE);
    GetListCtrl().SortItems(compareTags, static_cast<DWORD_PTR>(column));
    SendMessage(WM_SETREDRAW, TRUE);
    // Set only after sorting, since compareTags needs the previous value. From 555, repeated
    // clicks on column 0 leave 0, 555 and 0: upwards, downwards, then upwards again.
    g_sortColumn = column == g_sortColumn ? kNoSortColumn : column;
}

void CTagView::OnColumnClick(NMHDR* header, LRESULT* result)
{
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

// --- commands ----------------------------------------------------------------------

void CTagView::OnUpdateProperties(CCmdUI* ui) { ui->Enable(m_pCurrentTag && idle()); }

void CTagView::OnProperties()
{
    CDoc* doc = GetDocument();
    auto* tag = dynamic_cast<OMirNETDemoTag*>(m_pCurrentTag);
    if (!doc || !tag || !doc->m_pCurrentGroup || !idle())
        return;
    // A name that differs from the present one in case at most is accepted without CheckTagName;
    // any other name must pass it for the current group.
    auto applyName = [&](const CString& name) {
        return name.CompareNoCase(tag->m_strName) == 0 || doc->CheckTagName(name, *doc->m_pCurrentGroup);
    };
    if (tag->m_strTagFileTag.IsEmpty()) {
        CTagDialog dialog(tag, doc, this);
        if (dialog.DoModal() != IDOK || !applyName(dialog.m_strName))
            return;
        // Taken after the dialog has closed, so no other thread waits while the user types. It is
        // released at the end of the block, before the view is updated.
        auto guard = documentLock(__LINE__);
        dialog.Apply(*tag);
    } else {
        CPav32TagDlg dialog(tag, doc, this);
        if (dialog.DoModal() != IDOK || !applyName(dialog.m_strName))
            return;
        auto guard = documentLock(__LINE__);
        if (dialog.GetChosenCount() > 0)
            dialog.ApplyTo(0, *tag);
        // Written after ApplyTo, so the name and description from the dialog win over anything it
        // set.
        tag->m_strName = dialog.m_strName;
        tag->m_strDescription = dialog.m_strDescription;
    }
    OnUpdate(nullptr, kHintTags, tag);
    doc->SetModifiedFlag();
}

void CTagView::OnUpdateDelete(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    // A tag with OPC items must not be deleted. Only the current tag is looked at here;
    // DeleteSelection tests the item count of each tag again.
    ui->Enable(m_pCurrentTag && m_pCurrentTag->m_nItemCount == 0 && doc && doc->m_pCurrentGroup &&
               !doc->IsMonitoring() && idle());
}

void CTagView::DeleteSelection()
{
    CDoc* doc = GetDocument();
    if (!doc || !doc->m_pCurrentGroup)
        return;
    const std::vector<OMirNETDemoTag*> selected = SelectedTags();
    {
        auto guard = documentLock(__LINE__);
        auto& tags = doc->m_pCurrentGroup->m_Tags;
        // A tag that became an OPC item since stays: items point at it.
        tags.erase(std::remove_if(tags.begin(), tags.end(),
                                  [&](const std::unique_ptr<OTag>& tag) {
                                      return tag->m_nItemCount == 0 &&
                                             std::find(selected.begin(), selected.end(), tag.get()) != selected.end();
                                  }),
                   tags.end());
    }
    // The current tag may be among those just destroyed. The rows also hold the old pointers until
    // the update below refills them, so nothing may read them in between.
    m_pCurrentTag = nullptr;
    doc->UpdateAllViews(nullptr, kHintTags);
    doc->SetModifiedFlag();
}

void CTagView::OnDelete()
{
    if (m_pCurrentTag && idle())
        DeleteSelection();
}

std::unique_ptr<COleDataSource> CTagView::MakeDataSource(const std::vector<OMirNETDemoTag*>& tags) const
{
    CDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    if (!doc->m_nClipboardFormat)
        doc->m_nClipboardFormat = RegisterClipboardFormat("MirNETOPC");
    std::vector<BYTE> bytes;
    try {
        CMemFile file(kArchiveBlock);
        {
            CArchive ar(&file, CArchive::store, kArchiveBlock);
            // The count goes first, so a reader knows how many objects follow: three tags give 3
            // and then three objects. An empty selection still gives a block, with count 0.
            ar.WriteCount(static_cast<DWORD>(tags.size()));
            for (OMirNETDemoTag* tag : tags)
                ar.WriteObject(tag);
            // Closing flushes the archive's buffer into the file; before that, GetLength could
            // miss the last part.
            ar.Close();
        }
        bytes.resize(file.GetLength());
        file.SeekToBegin();
        if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return nullptr;
    } catch (CException* error) {
        error->ReportError();
        error->Delete();
        return nullptr;
    }
    // The clipboard takes its data in moveable global memory. Once cached, the block belongs to
    // the data source and is not freed here.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!block)
        return nullptr;
    if (void* target = GlobalLock(block)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(target));
        GlobalUnlock(block);
    }
    auto source = std::make_unique<COleDataSource>();
    source->CacheGlobalData(doc->m_nClipboardFormat, block);
    return source;
}

bool CTagView::copySelection()
{
    std::unique_ptr<COleDataSource> source = MakeDataSource(SelectedTags());
    return source && source->SetClipboard();
}

void CTagView::OnUpdateEditCopy(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(m_pCurrentTag && doc && doc->m_pCurrentGroup && idle());
}

void CTagView::OnEditCopy()
{
    if (m_pCurrentTag && idle())
        copySelection();
}

void CTagView::OnUpdateEditCut(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(m_pCurrentTag && m_pCurrentTag->m_nItemCount == 0 && doc && doc->m_pCurrentGroup && idle());
}

// Only what reached the clipboard is deleted.
void CTagView::OnEditCut()
{
    if (m_pCurrentTag && idle() && copySelection())
        DeleteSelection();
}

bool CTagView::BeginDrag()
{
    if (!idle())
        return false;
    const std::vector<OMirNETDemoTag*> tags = SelectedTags();
    // One tag with OPC items stops the whole drag, because a move would have to delete it.
    if (tags.empty() ||
        std::any_of(tags.begin(), tags.end(), [](const OMirNETDemoTag* tag) { return tag->m_nItemCount != 0; }))
        return false;
    std::unique_ptr<COleDataSource> source = MakeDataSource(tags);
    if (!source)
        return false;
    // The call returns when the drag is over. Only a move deletes the originals; after a copy or a
    // cancelled drag they stay, and the method still returns true.
    if (source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK) == DROPEFFECT_MOVE)
        DeleteSelection();
    return true;
}

void CTagView::OnBeginDrag(NMHDR*, LRESULT* result)
{
    BeginDrag();
    *result = 0;
}

void CTagView::MultiplyCurrentTag(const CString& base, UINT firstNumber, int places, int count)
{
    CDoc* doc = GetDocument();
    auto* original = dynamic_cast<OMirNETDemoTag*>(m_pCurrentTag);
    if (!doc || !original || !doc->m_pCurrentGroup)
        return;
    OTagGroup& group = *doc->m_pCurrentGroup;
    // A number whose name is taken is skipped and not made up for. With first number 1 and count
    // 100 the numbers 1 to 100 are tried, and three taken names leave at most 97 copies. Copies
    // added in earlier rounds count as taken too.
    for (int k = 0; k < count; ++k) {
        const CString name = opcapp::MultipliedTagName(base, places, firstNumber + static_cast<UINT>(k));
        const bool taken = std::any_of(group.m_Tags.begin(), group.m_Tags.end(), [&](const std::unique_ptr<OTag>& tag) {
            return tag->m_strName.CompareNoCase(name) == 0;
        });
        if (taken)
            continue;
        auto* copy = new OMirNETDemoTag(*original);
        copy->m_strName = name;
        copy->m_pDevice = group.GetDevice();
        // The group owns the copy once it is added; a refused copy is still ours to delete.
        if (!doc->AddTagToGroup(copy, group))
            delete copy;
    }
    OnUpdate(nullptr, kHintTags, nullptr);
    doc->SetModifiedFlag();
    doc->UpdateAllViews(nullptr, kHintTags);
}

void CTagView::OnMultiply()
{
    if (!m_pCurrentTag || !idle())
        return;
    m_MultiplyDialog.m_strBaseName = m_pCurrentTag->m_strName;
    if (m_MultiplyDialog.DoModal() != IDOK)
        return;
    MultiplyCurrentTag(m_MultiplyDialog.m_strBaseName, m_MultiplyDialog.m_nFirstNumber, m_MultiplyDialog.m_nPlaces,
                       m_MultiplyDialog.m_nCount);
}

void CTagView::OnUpdateIndicatorTags(CCmdUI* ui)
{
    const CDoc* doc = GetDocument();
    ui->Enable(TRUE);
    // The frame's timer asks for this text through UpdatePanes. Without a document it is made for
    // no group.
    ui->SetText(opcapp::TagCountText(doc ? doc->m_pCurrentGroup : nullptr));
}
