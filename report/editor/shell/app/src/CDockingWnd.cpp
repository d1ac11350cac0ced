/*
 * Runs the tree of the open report's structure that is docked in the main frame. Messages enter
 * through WindowProc, and the tree's notices go on to onNotify; from there they become selections,
 * menu commands, label edits or drags. The menu handlers take no argument and work on the caret
 * node, so a node has to be selected before its command runs. A node's item data points to an
 * ITreeItem, whose type decides which class its object is cast to. The model is the master: a
 * moved section or table gets its new node where the model placed it. What the layout shows is
 * steered through the shared g_nSection, g_nPage and g_nSubPage together with RelayoutReport.
 */
#include "reportapp/CDockingWnd.h"

#include <algorithm>
#include <iterator>

#include "afxui/CCmdUI.h"
#include "reportapp/AppIds.h"
#include "reportapp/CMainFrame.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/BitmapItemSheet.h"
#include "reportitemdialogs/InsertItemDialog.h"
#include "reportitemdialogs/LineItemSheet.h"
#include "reportitemdialogs/PageBandDialogs.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportitemdialogs/StampDialogs.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "win32/messagebox.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNAMIC(CDockingWnd, SECControlBar)

namespace {

// Set at the end of a successful Create and cleared in WM_DESTROY, so GetDockingWindow gives null
// outside that span.
CDockingWnd* g_pDockingWindow = nullptr;

// F2 edits a label.
constexpr WPARAM kRenameKey = 0x71;

// Commands of the tree's context menu.
constexpr UINT ID_INSERT_SECTION = 418, ID_DELETE_SECTION = 443, ID_SHOW_COVER_PAGE = 419, ID_INSERT_ON_PAGE = 416,
               ID_PAGE_PROPERTIES = 444, ID_INSERT_IN_BAND = 338, ID_BAND_PROPERTIES = 436, ID_TEXT_PROPERTIES = 439,
               ID_BITMAP_PROPERTIES = 442, ID_LINE_PROPERTIES = 449, ID_DATE_PROPERTIES = 447, ID_TIME_PROPERTIES = 448,
               ID_PAGENUM_PROPERTIES = 429, ID_SHOW_TABLE = 336, ID_TABLE_PROPERTIES = 453, ID_DELETE_TABLE = 342,
               ID_INSERT_IN_COVER_SECTION = 433, ID_SHOW_SECTION = 339;
// All these ids lead to OnDeleteContentItem, which takes the kind from the caret node and not from
// the id.
constexpr UINT kDeleteContentItem[] = {438, 441, 445, 340, 230, 428};

// Table kinds whose other items start over after their properties changed.
constexpr int kResetAfterProperties[] = {200, 204, 208, 209, 213, 219};
constexpr int kDisplayPreviewCode = 213;
// Table codes double as node types. Subtracting 200 gives the zero-based kind that CreateTableItem
// and GetTableTypeName take, so 213 becomes 13.
constexpr int kFirstTableCode = 200, kLastTableCode = 225;
constexpr int kContentKinds = 6;

bool isTable(int type) { return type >= kFirstTableCode && type <= kLastTableCode; }
// A range test, which relies on the content item node types being numbered in one run from text to
// page number.
bool isContentItem(int type) { return type >= kTextItemNode && type <= kPagenumItemNode; }

// The first body band of a page. Null for a null page and for one without a body, such as the
// holder page of a new section, which has just a header and a footer.
CElement* bodyOf(CPage* page) {
    if (page == nullptr) return nullptr;
    for (int e = 0; e < page->GetElementCount(); ++e)
        if (page->GetElement(e)->GetKind() == CElement::kBody) return page->GetElement(e);
    return nullptr;
}

// A null body counts as holding nothing, so callers can pass the result of bodyOf straight in.
bool bodyHolds(CElement* body, int type) {
    if (body == nullptr) return false;
    for (int i = 0; i < body->GetItemCount(); ++i)
        if (body->GetItem(i)->GetType() == type) return true;
    return false;
}

// The caller owns the new item until it hands it to a band; null for a kind outside the list.
CBasicItem* newContentItem(int kind) {
    switch (kind) {
    case CItemsDialog::kText: return new CTextItem;
    case CItemsDialog::kDate: return new CDateItem;
    case CItemsDialog::kTime: return new CTimeItem;
    case CItemsDialog::kBitmap: return new CBitmapItem;
    case CItemsDialog::kLine: return new CLineItem;
    case CItemsDialog::kPageNumber: return new CPagenumItem;
    default: return nullptr;
    }
}

// The table item of a type code; the display preview has its own class.
CBasicItem* newTableItem(int code, CProject* project) {
    // The preview is picked out before the factory is asked; without a project it is made by its
    // default constructor.
    if (code == kDisplayPreviewCode)
        return project != nullptr ? new CTableMirakPageViewItem(project) : new CTableMirakPageViewItem();
    return tableitems::CreateTableItem(code - kFirstTableCode, project);
}

// False for an item of neither class as well as for an edit that reports false; OnTableProperties
// stops there and resets nothing.
bool editTableProperties(CBasicItem* item) {
    if (auto* preview = dynamic_cast<CTableMirakPageViewItem*>(item)) return preview->EditProperties();
    if (auto* table = dynamic_cast<CTableItem*>(item)) return table->EditProperties();
    return false;
}

int ask(UINT text, UINT buttons, const CString& argument = CString()) {
    CString message = LoadReportText(text);
    // The text serves as a printf format only when there is an argument to put in. Without one it
    // is shown as loaded, so a percent sign in it stays a percent sign.
    if (!argument.IsEmpty()) message.Format(LoadReportText(text).GetString(), argument.GetString());
    CWnd* main = AfxGetMainWnd();
    // A question carries the program's name; a refusal keeps the "Error" a
    // box without a caption has.
    const CString caption = (buttons & MB_ICONMASK) == MB_ICONQUESTION ? LoadReportText(IDS_REPORT_APP_TITLE) : CString();
    return ::MessageBox(main != nullptr ? main->m_hWnd : nullptr, message.GetString(),
                        caption.IsEmpty() ? nullptr : caption.GetString(), buttons);
}

// Falls back to a settings object of its own while the process has none. It is static because the
// bitmap sheet is given its address.
CStoredSetting& settings() {
    static CStoredSetting own;
    return g_pStoredSetting != nullptr ? *g_pStoredSetting : own;
}

}  // namespace

CDockingWnd* GetDockingWindow() { return g_pDockingWindow; }

LRESULT CReportTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == kRenameKey) {
        // The message makes the tree send TVN_BEGINLABELEDIT to its parent, the docking window, so
        // an edit started by key passes the same refusal check as one started by mouse. The key is
        // swallowed even when nothing is selected.
        if (const HTREEITEM node = GetSelectedItem()) SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(node));
        return 0;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// The bar's window has to exist before its inside rectangle can be read and the tree made in it.
// The window is announced to the rest of the program last, so nobody finds it without a working
// tree.
BOOL CDockingWnd::Create(CWnd* parent, LPCSTR title, DWORD style, DWORD exStyle, UINT id) {
    if (!SECControlBar::Create(parent, title, style, exStyle, id)) return FALSE;
    CRect inside;
    GetInsideRect(inside);
    // TVS_SHOWSELALWAYS keeps the caret node marked while the focus is elsewhere, which matters as
    // the commands act on that node.
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS |
                            TVS_SHOWSELALWAYS;
    if (!m_tree.CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, nullptr, treeStyle, inside, this, ID_REPORT_TREE)) return FALSE;
    m_tree.SetImageList(GetTreeImages(), TVSIL_NORMAL);
    m_tree.DeleteAllItems();
    g_pDockingWindow = this;
    SetStructureWindow(m_hWnd);
    return TRUE;
}

void CDockingWnd::Rebuild(CReportPavimoDoc* document) {
    if (document == nullptr || document->m_pGraph == nullptr) return;
    // The graph is bound to the current report first, since FillTree is given nothing but the tree
    // control.
    document->m_pGraph->SetDocument(document, document->m_pReport);
    document->m_pGraph->FillTree(m_tree);
}

// Asked for anew on each call instead of being kept, so a change of document leaves no stale
// pointer here.
CReportPavimoDoc* CDockingWnd::document() const { return CReportPavimoDoc::Current(); }

CReport* CDockingWnd::report() const { return document() != nullptr ? document()->m_pReport : nullptr; }

// The item data is a plain pointer into the report model and the node does not own it. A node
// therefore has to be deleted before the object behind it.
ITreeItem* CDockingWnd::NodeData(HTREEITEM node) const {
    return node != nullptr ? reinterpret_cast<ITreeItem*>(m_tree.GetItemData(node)) : nullptr;
}

// Gives -1 for a null node or one without data. Handlers rely on this: comparing the type with the
// one they need also rejects an empty selection.
int CDockingWnd::NodeType(HTREEITEM node) const {
    ITreeItem* data = NodeData(node);
    return data != nullptr ? data->GetType() : -1;
}

void CDockingWnd::markModified() {
    if (CReportPavimoDoc* doc = document()) doc->SetModifiedFlag(TRUE);
}

// The section list shows the names the report structure publishes.
void CDockingWnd::refreshSectionNames() {
    if (CReportPavimoDoc* doc = document(); doc != nullptr && doc->m_pGraph != nullptr) doc->m_pGraph->PublishSectionNames();
}

// Call this before a section or table is removed or its table is replaced, while what the view has
// filled still exists. Does nothing when there is no frame or the active view is of another class.
void CDockingWnd::releaseViewTables() {
    CMainFrame* frame = GetReportMainFrame();
    if (auto* view = frame != nullptr ? dynamic_cast<CReportPavimoView*>(frame->GetActiveView()) : nullptr)
        view->ReleaseFilledTables();
}

// Selection: a section or a page moves the view there.
void CDockingWnd::Select(HTREEITEM node) {
    CMainFrame* frame = GetReportMainFrame();
    // Filling the tree sends selection notices too. They are dropped while either flag is up, or
    // the view would jump about during a rebuild.
    if (IsTreeRebuilding() || (frame != nullptr && frame->IsTreeRebuilding())) return;
    if (node == nullptr) {
        ::MessageBox(m_hWnd, LoadReportText(IDS_NULL_ITEM).GetString(), nullptr, MB_OK);
        return;
    }
    const int type = NodeType(node);
    // Report, band and item nodes leave the view where it is.
    if (type != kSectionNode && type != kPageNode) return;
    CReport* rep = report();
    if (rep == nullptr) return;
    CObject* object = NodeData(node)->GetObject();
    // The object of a page node is the page, so its section is taken from the parent node. This
    // relies on page nodes hanging directly below their section.
    auto* section = type == kSectionNode ? static_cast<CSection*>(object)
                                         : static_cast<CSection*>(NodeData(m_tree.GetParentItem(node))->GetObject());
    const int sectionIndex = rep->GetSectionIndex(section);
    g_nSubPage = 1;
    RelayoutReport(0);
    // SendMessage returns only after the frame has handled the selection. The page and section are
    // assigned afterwards, so these values stand whatever the handler did to them.
    if (frame != nullptr) frame->SendMessage(WM_SELECT_SECTION_PAGE, static_cast<WPARAM>(sectionIndex), 0);
    // Choosing a section shows page index 1, its section pages, and not the cover page at index 0;
    // choosing a page shows that page's own index.
    g_nPage = type == kSectionNode ? 1 : section->GetPageIndex(static_cast<CPage*>(object));
    g_nSection = sectionIndex;
}

// The section kind counts for section nodes only; for other nodes onContextMenu passes -1.
// Positions are those of the submenus in the menu resource, so both have to change together.
int CDockingWnd::MenuPositionOf(int type, int sectionKind) {
    switch (type) {
    case kReportNode: return 0;
    case kSectionNode: return sectionKind == CSection::kCoverPage || sectionKind == CSection::kLastPage ? 11 : 1;
    case kPageNode: return 2;
    case kBandNode: return 3;
    case kTextItemNode: return 4;
    case kBitmapItemNode: return 5;
    case kLineItemNode: return 7;
    case kDateItemNode: return 8;
    case kTimeItemNode: return 9;
    case kPagenumItemNode: return 10;
    // Table types share submenu 6 except for 224: type 213 gives 6, type 224 gives -1 and so no
    // menu.
    default: return (type >= 200 && type <= 223) || type == 225 ? 6 : -1;
    }
}

// Makes the point relative to the tree, whichever window was clicked. With the tree's corner at
// 100,200 on the screen, a click at 130,250 is looked up as 30,50. Null when no node is there.
HTREEITEM CDockingWnd::nodeAt(HWND clicked, CPoint screen) {
    CRect window;
    ::GetWindowRect(clicked, &window);
    TVHITTESTINFO hit{};
    hit.pt = POINT{screen.x - window.left, screen.y - window.top};
    if (clicked == m_hWnd) {
        // A point of the docking window, as the tree sees it.
        CRect tree;
        m_tree.GetWindowRect(&tree);
        hit.pt = POINT{screen.x - tree.left, screen.y - tree.top};
    }
    return m_tree.HitTest(&hit);
}

void CDockingWnd::onContextMenu(HWND clicked, CPoint screen) {
    HTREEITEM node = nullptr;
    if (screen.x == -1 && screen.y == -1) {
        // Shift+F10 or the Menu key: the selected node's menu, opened just
        // below its label, as there is no pointer position to open it at.
        node = caret();
        if (node == nullptr) return;
        // A node scrolled out of sight or below a collapsed parent may have no rectangle, so it is
        // brought into view before its label is measured.
        m_tree.EnsureVisible(node);
        CRect label;
        if (!m_tree.GetItemRect(node, &label, TRUE)) return;
        m_tree.ClientToScreen(&label);
        screen = CPoint(label.left, label.bottom);
    } else {
        node = nodeAt(clicked, screen);
    }
    if (node == nullptr) return;
    // The commands read the caret, so the clicked node has to become the caret before one of them
    // can run.
    m_tree.SelectItem(node);
    const int type = NodeType(node);
    CSection* section = type == kSectionNode ? static_cast<CSection*>(NodeData(node)->GetObject()) : nullptr;
    // Selecting a node that is already selected sends no notice, so a section is shown by a direct
    // call as well.
    if (section != nullptr) Select(node);
    const int position = MenuPositionOf(type, section != nullptr ? section->GetKind() : -1);
    if (position < 0) return;
    if (CWnd* frame = GetParent()) ::SetActiveWindow(frame->m_hWnd);
    const HMENU menu = ::LoadMenu(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_TREE_MENU), RT_MENU), MAKEINTRESOURCE(IDR_TREE_MENU));
    if (menu == nullptr) return;
    const HMENU popup = ::GetSubMenu(menu, position);
    // Position 1 comes from section nodes alone, so section is not null here. The model stores
    // hidden while the menu says shown: a hidden flag of 0 gives a tick.
    if (position == 1 && section->GetPage(0) != nullptr)
        ::CheckMenuItem(popup, ID_SHOW_COVER_PAGE, section->GetPage(0)->IsCoverHidden() == 0 ? MF_CHECKED : MF_UNCHECKED);
    if (position == 11)
        ::CheckMenuItem(popup, ID_SHOW_SECTION, section->IsHidden() == 0 ? MF_CHECKED : MF_UNCHECKED);
    // TPM_RETURNCMD hands back the chosen id instead of posting WM_COMMAND, and 0 when the menu
    // was dismissed. That lets the menu be destroyed before the command opens any dialog.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
                                                           screen.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0) dispatchCommand(chosen);
}

void CDockingWnd::dispatchCommand(UINT id) {
    switch (id) {
    case ID_INSERT_SECTION: OnInsertSection(); return;
    case ID_DELETE_SECTION: OnDeleteSection(); return;
    case ID_SHOW_COVER_PAGE: OnShowCoverPage(); return;
    case ID_INSERT_ON_PAGE: OnInsertItemOnPage(); return;
    case ID_INSERT_IN_BAND: OnInsertItemInBand(); return;
    case ID_INSERT_IN_COVER_SECTION: OnInsertItemInCoverSection(); return;
    case ID_SHOW_TABLE: OnShowTable(); return;
    case ID_TABLE_PROPERTIES: OnTableProperties(); return;
    case ID_DELETE_TABLE: OnDeleteTable(); return;
    case ID_SHOW_SECTION: OnShowSection(); return;
    // The property commands share one path: OpenProperties picks the dialog by the type of the
    // caret node, not by the id.
    case ID_PAGE_PROPERTIES:
    case ID_BAND_PROPERTIES:
    case ID_TEXT_PROPERTIES:
    case ID_BITMAP_PROPERTIES:
    case ID_LINE_PROPERTIES:
    case ID_DATE_PROPERTIES:
    case ID_TIME_PROPERTIES:
    case ID_PAGENUM_PROPERTIES: OpenProperties(caret()); return;
    default:
        if (std::find(std::begin(kDeleteContentItem), std::end(kDeleteContentItem), id) != std::end(kDeleteContentItem))
            OnDeleteContentItem();
    }
}

// Sections.

void CDockingWnd::OnInsertSection() {
    CReport* rep = report();
    if (rep == nullptr) return;
    const int count = rep->GetSectionCount();
    if (count >= CReport::kMaxSections) {
        ::MessageBox(m_hWnd, LoadReportText(IDS_MAX_SECTIONS).GetString(), "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    CString name;
    // The number in the new name is the section count before the insertion, so a report with 6
    // sections passes 6 to the name text.
    name.Format(LoadReportText(IDS_NEW_SECTION).GetString(), count);
    auto* section = new CSection(name, CSection::kOrdinary);
    // Makes a page with its bands. Each new object is handed to its parent at once: the bands to
    // the page here, the page to the section below.
    auto page = [](UINT pageName, int kind, std::initializer_list<std::pair<UINT, int>> bands) {
        auto* made = new CPage(LoadReportText(pageName), kind);
        for (const auto& [bandName, bandKind] : bands) made->AddElement(new CElement(LoadReportText(bandName), bandKind));
        return made;
    };
    // The order of these three pages is a rule other methods depend on: index 0 is the cover page,
    // index 1 takes the tables, index 2 holds the section's header and footer.
    section->AddPage(page(IDS_COVER_PAGE, CPage::kCoverPage, {{IDS_COVER_PAGE_BODY, CElement::kBody}}));
    section->AddPage(page(IDS_SECTION_PAGES, CPage::kSectionPages, {{IDS_SECTION_PAGES_BODY, CElement::kBody}}));
    section->AddPage(page(IDS_NEW_SECTION_HOLDER, CPage::kHolder,
                          {{IDS_NEW_SECTION_HEADER, CElement::kSectionHeader}, {IDS_NEW_SECTION_FOOTER, CElement::kSectionFooter}}));
    // The last two sections stay at the end. With 6 sections the new one goes in at index 4, and
    // its node is placed after that of section 3; count still holds the number from before the
    // insertion.
    rep->InsertSection(count - 2, section);
    const HTREEITEM previous = rep->GetSection(count - 3) != nullptr ? rep->GetSection(count - 3)->GetTreeNode() : TVI_FIRST;
    section->InsertIntoTree(m_tree, rep->GetTreeNode(), previous);
    if (CReportPavimoDoc* doc = document(); doc != nullptr && doc->m_pGraph != nullptr)
        doc->m_pGraph->FillSectionTree(m_tree, section);
    markModified();
    refreshSectionNames();
}

void CDockingWnd::OnDeleteSection() {
    const HTREEITEM node = caret();
    CReport* rep = report();
    if (rep == nullptr || NodeType(node) != kSectionNode) return;
    auto* section = static_cast<CSection*>(NodeData(node)->GetObject());
    // This comes before anything is taken away, as the view may have filled tables from this very
    // section.
    releaseViewTables();
    // The report node is chosen first, so no selection falls on nothing.
    m_tree.SelectItem(rep->GetTreeNode());
    m_tree.DeleteItem(node);
    // The shown section and page may be the ones going, and later sections move down by one, so no
    // old index may be kept.
    g_nSection = g_nPage = -1;
    rep->RemoveSection(section);
    markModified();
    refreshSectionNames();
}

void CDockingWnd::OnShowCoverPage() {
    if (NodeType(caret()) != kSectionNode) return;
    auto* section = static_cast<CSection*>(NodeData(caret())->GetObject());
    // Page index 0 is the cover page. The flag is turned over, which matches the tick
    // onContextMenu put on the command.
    if (CPage* cover = section->GetPage(0)) cover->SetCoverHidden(cover->IsCoverHidden() == 0 ? 1 : 0);
    markModified();
}

void CDockingWnd::OnShowSection() {
    const HTREEITEM node = caret();
    if (NodeType(node) != kSectionNode || report() == nullptr) return;
    auto* section = static_cast<CSection*>(NodeData(node)->GetObject());
    const bool hide = section->IsHidden() == 0;
    section->SetHidden(hide ? 1 : 0);
    // A hidden section cannot stay the shown one, so the index is dropped; a section that is shown
    // again is moved to. The flag is already set at this point, so the layout made by Select takes
    // it into account.
    if (hide) g_nSection = -1;
    else Select(node);
    markModified();
    RelayoutReport(0);
}

// Items.

CElement* CDockingWnd::bandOfItemParent(HTREEITEM parent) const {
    // Items can hang below three kinds of node, and this maps each to the band that owns them: a
    // section node to the body of its page 1, a page node to its body, a band node to itself. Null
    // for other nodes and where the page has no body.
    ITreeItem* data = NodeData(parent);
    if (data == nullptr) return nullptr;
    switch (data->GetType()) {
    case kSectionNode: return bodyOf(static_cast<CSection*>(data->GetObject())->GetPage(1));
    case kPageNode: return bodyOf(static_cast<CPage*>(data->GetObject()));
    case kBandNode: return static_cast<CElement*>(data->GetObject());
    default: return nullptr;
    }
}

// Shared by the page, band and section commands. Without a band it ends before the user is asked;
// parent is where the node hangs, which need not be the band's own node.
void CDockingWnd::insertContentItem(CElement* band, HTREEITEM parent, int bandKind) {
    if (band == nullptr) return;
    CItemsDialog dialog;
    dialog.SetBandKind(bandKind);
    if (dialog.DoModal() != IDOK || dialog.m_nSelection < 0 || dialog.m_nSelection >= kContentKinds) return;
    CBasicItem* item = newContentItem(dialog.m_nSelection);
    if (item == nullptr) return;
    band->AddItem(item);
    // The default names have to be consecutive string ids in the order of the dialog's kinds:
    // selection 2 takes the text at IDS_NEW_TEXT_ITEM + 2.
    item->SetName(LoadReportText(static_cast<UINT>(IDS_NEW_TEXT_ITEM + dialog.m_nSelection)));
    const HTREEITEM node = item->InsertIntoTree(m_tree, parent, TVI_LAST);
    m_tree.SelectItem(node);
    RelayoutReport(0);
    // The item already belongs to the band and the tree when its properties open, so cancelling
    // that dialog keeps the item with its default settings.
    OpenProperties(node);
    // Done after the node was added, because a tree node without children cannot be expanded.
    m_tree.Expand(parent, TVE_EXPAND);
    markModified();
}

void CDockingWnd::OnInsertItemOnPage() {
    const HTREEITEM node = caret();
    if (NodeType(node) != kPageNode) return;
    m_tree.Expand(node, TVE_EXPAND);
    auto* page = static_cast<CPage*>(NodeData(node)->GetObject());
    auto* section = static_cast<CSection*>(NodeData(m_tree.GetParentItem(node))->GetObject());
    const int index = section->GetPageIndex(page);
    // The page's place in its section decides: index 1 takes tables, index 0 takes content items
    // in its body, and on other pages the command does nothing.
    if (index == 1) {
        if (!insertTables(page, node)) return;
        markModified();
        if (CReportPavimoDoc* doc = document(); doc != nullptr && doc->m_pGraph != nullptr)
            doc->m_pGraph->SetPrintSelectionValid(FALSE);
        RelayoutReport(kRegenerateContents);
    } else if (index == 0) {
        insertContentItem(bodyOf(page), node, 0);
    }
}

// FALSE when the dialog was cancelled; kinds already inserted stay when the
// user stops on a question.
bool CDockingWnd::insertTables(CPage* page, HTREEITEM pageNode) {
    CTableSelectDialog dialog;
    if (dialog.DoModal() != IDOK) return false;
    std::vector<int> codes;
    // Inserting everything needs a confirmation. Otherwise the list gets the one chosen code, and
    // a selection that stands for no table counts as a cancelled dialog.
    if (dialog.m_nInsertAll != 0) {
        if (ask(IDS_INSERT_ALL_TABLES, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        codes.assign(std::begin(kOfferedTableCodes), std::end(kOfferedTableCodes));
    } else if (OfferedTableCode(dialog.m_nSelection) >= 0) {
        codes.push_back(OfferedTableCode(dialog.m_nSelection));
    } else {
        return false;
    }
    CReport* rep = report();
    CElement* body = bodyOf(page);
    if (rep == nullptr || body == nullptr) return false;
    for (const int code : codes) {
        const CString name = GetTableTypeName(code - kFirstTableCode);
        if (code == kDisplayPreviewCode) {
            bool present = false;
            // Looks through the ordinary sections, leaving out the first and the last two: with 6
            // sections that is 1, 2 and 3. The display preview may be there once in the whole
            // report, while other tables are checked in this body only.
            for (int s = 1; s <= rep->GetSectionCount() - 3; ++s)
                present = present || bodyHolds(bodyOf(rep->GetSection(s)->GetPage(1)), code);
            if (present) {
                ask(IDS_ONE_DISPLAY_PREVIEW, MB_OK | MB_ICONERROR, name);
                continue;
            }
        }
        if (bodyHolds(body, code)) {
            // Yes adds a second table of the kind, No skips this one and goes on with the rest,
            // Cancel ends the loop. The method still returns true then, so the caller lays out
            // what was inserted so far.
            const int answer = ask(IDS_TABLE_ALREADY_THERE, MB_YESNOCANCEL | MB_ICONQUESTION, name);
            if (answer == IDCANCEL) break;
            if (answer == IDNO) continue;
        }
        // The document is not null here, because the report checked above was reached through it.
        CBasicItem* item = newTableItem(code, document()->m_pProject);
        if (item == nullptr) continue;
        body->AddItem(item);
        item->InsertIntoTree(m_tree, pageNode, TVI_LAST);
    }
    return true;
}

void CDockingWnd::OnInsertItemInBand() {
    const HTREEITEM node = caret();
    if (NodeType(node) != kBandNode) return;
    auto* band = static_cast<CElement*>(NodeData(node)->GetObject());
    insertContentItem(band, node, band->GetKind());
}

void CDockingWnd::OnInsertItemInCoverSection() {
    const HTREEITEM node = caret();
    if (NodeType(node) != kSectionNode) return;
    // The item's node hangs directly below the section although the item lives in the body of page
    // 1. Deleting finds that band again through the section case of bandOfItemParent.
    insertContentItem(bandOfItemParent(node), node, 0);
}

void CDockingWnd::OnDeleteContentItem() {
    const HTREEITEM node = caret();
    if (!isContentItem(NodeType(node))) return;
    // The band is found through the parent node, so this has to happen while the node is still in
    // the tree.
    CElement* band = bandOfItemParent(m_tree.GetParentItem(node));
    if (band == nullptr) return;
    // The node goes first: its label is the item's name.
    auto* item = static_cast<CBasicItem*>(NodeData(node)->GetObject());
    // The parent becomes the caret first, so the tree does not have to pick another selection when
    // the node goes.
    m_tree.SelectItem(m_tree.GetParentItem(node));
    m_tree.DeleteItem(node);
    band->RemoveItem(item, TRUE);
    markModified();
}

// Tables.

void CDockingWnd::OnDeleteTable() {
    const HTREEITEM node = caret();
    if (!isTable(NodeType(node))) return;
    CElement* band = bandOfItemParent(m_tree.GetParentItem(node));
    if (band == nullptr) return;
    // The view must let go of its filled tables before RemoveItem takes the item away.
    releaseViewTables();
    auto* item = static_cast<CBasicItem*>(NodeData(node)->GetObject());
    m_tree.SelectItem(m_tree.GetParentItem(node));
    m_tree.DeleteItem(node);
    band->RemoveItem(item, TRUE);
    if (CReportPavimoDoc* doc = document(); doc != nullptr && doc->m_pGraph != nullptr) doc->m_pGraph->SetPrintSelectionValid(FALSE);
    markModified();
    // Sent last, when the item is gone from both tree and band, so the view shows a page without
    // it. Nothing is sent while there is no layout view.
    if (const HWND view = GetLayoutViewWindow()) ::SendMessage(view, WM_SHOW_PRINTED_PAGE, 1, 1);
}

void CDockingWnd::OnShowTable() {
    const HTREEITEM node = caret();
    const int type = NodeType(node);
    if (!isTable(type) || report() == nullptr) return;
    auto* item = static_cast<CBasicItem*>(NodeData(node)->GetObject());
    // First pages count from 0 and g_nSubPage from 1: a table starting at page 4 gives 5, an item
    // without a table gives 1. The display preview keeps its start page itself and overrides the
    // value.
    int first = item->GetTable() != nullptr ? item->GetTable()->GetFirstPage() : 0;
    if (auto* preview = dynamic_cast<CTableMirakPageViewItem*>(item)) first = preview->GetPageViewStartPage(0);
    g_nSubPage = first + 1;
    // A table node hangs below a page and the page below a section, hence two steps up. The type
    // is checked before the cast, and the section stays as it was if the node is of another type.
    const HTREEITEM sectionNode = m_tree.GetParentItem(m_tree.GetParentItem(node));
    if (NodeType(sectionNode) == kSectionNode)
        g_nSection = report()->GetSectionIndex(static_cast<CSection*>(NodeData(sectionNode)->GetObject()));
    RelayoutReport(0);
}

void CDockingWnd::OnTableProperties() {
    const HTREEITEM node = caret();
    const int type = NodeType(node);
    if (!isTable(type)) return;
    auto* item = static_cast<CBasicItem*>(NodeData(node)->GetObject());
    // The kind-15 sheet's rebuild replaces its table: the view lets go of it first.
    if (type == kFirstTableCode + 15) releaseViewTables();
    // A false result ends here, so the other items of the type keep their state.
    if (!editTableProperties(item)) return;
    if (std::find(std::begin(kResetAfterProperties), std::end(kResetAfterProperties), type) != std::end(kResetAfterProperties))
        if (CReportPavimoDoc* doc = document()) doc->ResetItemsOfType(type);
}

// TRUE means that the node's type has properties, not that something was changed: a cancelled
// dialog returns TRUE as well. Report and section nodes give FALSE.
BOOL CDockingWnd::OpenProperties(HTREEITEM node) {
    ITreeItem* data = NodeData(node);
    if (data == nullptr) return FALSE;
    CObject* object = data->GetObject();
    const int type = data->GetType();
    // OnTableProperties reads the caret and not node, so for a table the caller has to pass the
    // selected node. Types above 223 are not opened from here and end in FALSE.
    if (isTable(type) && type <= 223) {
        OnTableProperties();
        return TRUE;
    }
    switch (type) {
    case kPageNode: {
        CPagePropertiesDialog dialog;
        dialog.SetPage(static_cast<CPage*>(object));
        dialog.SetTree(&m_tree);
        dialog.DoModal();
        return TRUE;
    }
    case kBandNode: {
        auto* band = static_cast<CElement*>(object);
        if (band->GetKind() == CElement::kSectionHeader || band->GetKind() == CElement::kSectionFooter) {
            CSectionHeadFootProperties dialog;
            dialog.SetBand(band);
            dialog.SetTree(&m_tree);
            dialog.DoModal();
        } else if (band->GetKind() == CElement::kReportHeader || band->GetKind() == CElement::kReportFooter) {
            CReportHeadFootProperties dialog;
            dialog.SetBand(band);
            dialog.SetTree(&m_tree);
            dialog.DoModal();
        }
        return TRUE;
    }
    case kTextItemNode: {
        CBoxProperty sheet(LoadReportText(IDS_TEXT_PROPERTIES).GetString());
        sheet.SetItem(static_cast<CTextItem*>(object), 1);
        sheet.DoModal();
        return TRUE;
    }
    case kBitmapItemNode: {
        CBitmapPropertiesDialog sheet(LoadReportText(IDS_BITMAP_PROPERTIES).GetString());
        sheet.SetItem(static_cast<CBitmapItem*>(object));
        sheet.SetSettings(&settings());
        sheet.DoModal();
        return TRUE;
    }
    case kLineItemNode: {
        CLineBoxProperty sheet(LoadReportText(IDS_LINE_PROPERTIES).GetString());
        sheet.SetItem(static_cast<CLineItem*>(object));
        sheet.DoModal();
        return TRUE;
    }
    case kDateItemNode: {
        CDatePropertiesDialog dialog;
        dialog.SetItem(static_cast<CDateItem*>(object));
        dialog.DoModal();
        return TRUE;
    }
    case kTimeItemNode: {
        CTimePropertiesDialog dialog;
        dialog.SetItem(static_cast<CTimeItem*>(object));
        dialog.DoModal();
        return TRUE;
    }
    case kPagenumItemNode: {
        auto* number = static_cast<CPagenumItem*>(object);
        CPagenumPropertiesDialog dialog;
        // The dialog's type is the item's scope (report or section), its
        // scope the item's style (total or current page); OK writes them back.
        dialog.m_nType = number->GetScope();
        dialog.m_nScope = number->GetStyle();
        dialog.SetItem(number);
        // The dialog worked on its own copies of the two values, so a cancel leaves scope and
        // style as they were and needs no new layout.
        if (dialog.DoModal() != IDOK) return TRUE;
        number->SetStyle(dialog.m_nScope);
        number->SetScope(dialog.m_nType);
        RelayoutReport(kRegenerateContents);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Renaming.

void CDockingWnd::Rename(HTREEITEM node, LPCSTR text) {
    ITreeItem* data = NodeData(node);
    // Null is a cancelled edit; an empty label is treated the same way, so the old name stays.
    if (data == nullptr || text == nullptr || *text == '\0') return;
    // Labels hold at most 32 characters.
    const CString name = CString(text).Left(kMaxLabel);
    CObject* object = data->GetObject();
    switch (data->GetType()) {
    case kReportNode: static_cast<CReport*>(object)->SetName(name); break;
    case kSectionNode: static_cast<CSection*>(object)->SetName(name); break;
    case kPageNode: static_cast<CPage*>(object)->SetName(name); break;
    case kBandNode: static_cast<CElement*>(object)->SetName(name); break;
    // Whatever is not a report, section, page or band is a content or table item. It also notes
    // that the name now comes from the user.
    default: {
        auto* item = static_cast<CBasicItem*>(object);
        item->SetName(name);
        item->SetUserNamed(1);
    }
    }
    markModified();
    refreshSectionNames();
}

// Drag and drop.

bool CDockingWnd::CanDrag(HTREEITEM node) {
    const int type = NodeType(node);
    // Tables can be dragged, and so can sections other than the cover and last ones, which keep
    // their places. Pages, bands and content items stay put.
    if (isTable(type)) return true;
    if (type != kSectionNode) return false;
    const int kind = static_cast<CSection*>(NodeData(node)->GetObject())->GetKind();
    return kind != CSection::kCoverPage && kind != CSection::kLastPage;
}

void CDockingWnd::beginDrag(const NMTREEVIEW& view) {
    TVHITTESTINFO hit{};
    hit.pt = view.ptDrag;
    const HTREEITEM node = m_tree.HitTest(&hit);
    if (node == nullptr) return;
    // The node is selected before the drag is allowed or refused, so pulling at a fixed node still
    // selects it.
    m_tree.SelectItem(node);
    if (!CanDrag(node)) return;
    // The tree creates this image list for the caller, who has to destroy it; endDrag does so.
    // Null only means that the drag runs without a picture.
    m_hDragImage = reinterpret_cast<HIMAGELIST>(m_tree.SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(node)));
    ::ShowCursor(FALSE);
    ::SetCapture(m_hWnd);
    // The bar holds the mouse capture from here on, so the moves and the button release reach its
    // WindowProc and not the tree's.
    m_hDragSource = node;
    m_bDragging = true;
    CRect text;
    m_tree.GetItemRect(node, &text, TRUE);
    if (m_hDragImage != nullptr) {
        // The hot spot is the pointer's distance from the label's corner: a label starting at x 40
        // and grabbed at x 52 gives 12, which keeps the picture under the pointer where it was
        // taken.
        ImageList_BeginDrag(m_hDragImage, 0, view.ptDrag.x - text.left, view.ptDrag.y - text.top);
        ImageList_DragEnter(m_tree.m_hWnd, view.ptDrag.x, view.ptDrag.y);
    }
}

void CDockingWnd::moveDrag(CPoint point) {
    if (!m_bDragging) return;
    // The point in the tree's own coordinates.
    ClientToScreen(&point);
    m_tree.ScreenToClient(&point);
    if (m_hDragImage != nullptr) ImageList_DragMove(point.x, point.y);
    TVHITTESTINFO hit{};
    hit.pt = point;
    // Over empty space the last node stays the target and stays highlighted, so letting go there
    // drops onto that node.
    if (const HTREEITEM node = m_tree.HitTest(&hit)) {
        m_hDropTarget = node;
        // The drop highlight is separate from the caret, so passing over nodes sends no selection
        // notice and the view does not move.
        m_tree.SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(node));
    }
}

void CDockingWnd::endDrag() {
    if (m_bDragging) {
        // The handles are copied because the members are cleared before Drop runs. Drop deletes
        // and selects nodes, and the notices this causes should find the drag finished.
        const HTREEITEM source = m_hDragSource, target = m_hDropTarget;
        ::ShowCursor(TRUE);
        ::ReleaseCapture();
        if (m_hDragImage != nullptr) {
            ImageList_DragLeave(m_tree.m_hWnd);
            ImageList_EndDrag();
            ImageList_Destroy(m_hDragImage);
            m_hDragImage = nullptr;
        }
        m_bDragging = false;
        m_tree.SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
        m_hDragSource = m_hDropTarget = nullptr;
        if (source != nullptr && target != nullptr) Drop(source, target);
    }
    // Also reached without a drag, as WindowProc calls this on each release of the left button
    // over the bar.
    RelayoutReport(kRegenerateContents);
}

void CDockingWnd::Drop(HTREEITEM source, HTREEITEM target) {
    const int sourceType = NodeType(source), targetType = NodeType(target);
    // A node dropped on itself changes nothing, and a type of -1 means that a handle has no data
    // behind it.
    if (source == target || sourceType < 0 || targetType < 0) return;
    // Three drops mean something: a section on a section, a table on a page of the section-pages
    // kind, and a table on a table. Others are ignored.
    if (targetType == kSectionNode && sourceType == kSectionNode) {
        moveSection(static_cast<CSection*>(NodeData(source)->GetObject()), source, target);
    } else if (targetType == kPageNode && isTable(sourceType)) {
        if (static_cast<CPage*>(NodeData(target)->GetObject())->GetKind() == CPage::kSectionPages)
            moveTable(source, target, true);
    } else if (isTable(targetType) && isTable(sourceType)) {
        moveTable(source, target, false);
    }
}

// The section's node goes where the model put the section.
void CDockingWnd::moveSection(CSection* section, HTREEITEM sourceNode, HTREEITEM targetNode) {
    CReport* rep = report();
    CReportPavimoDoc* doc = document();
    if (rep == nullptr || doc == nullptr || doc->m_pGraph == nullptr) return;
    const int target = rep->GetSectionIndex(static_cast<CSection*>(NodeData(targetNode)->GetObject()));
    const int before = rep->GetSectionIndex(section);
    // The model has the last word. When it refuses the move or the section keeps its index, the
    // tree is left as it is.
    if (!rep->MoveSection(target, section) || rep->GetSectionIndex(section) == before) return;
    const int index = rep->GetSectionIndex(section);
    // Deleting the node takes its child nodes along, which is why FillSectionTree has to build
    // them again below the new one.
    m_tree.DeleteItem(sourceNode);
    CSection* previous = index > 0 ? rep->GetSection(index - 1) : nullptr;
    // Neighbours are read from the new order: a section now at index 3 goes after the node of
    // section 2, and one at index 0, or behind a section without a node, goes first.
    const HTREEITEM after = previous != nullptr && previous->GetTreeNode() != nullptr ? previous->GetTreeNode() : TVI_FIRST;
    const HTREEITEM node = section->InsertIntoTree(m_tree, rep->GetTreeNode(), after);
    doc->m_pGraph->FillSectionTree(m_tree, section);
    doc->m_pGraph->SetPrintSelectionValid(FALSE);
    m_tree.Expand(node, TVE_EXPAND);
}

// The old node is deleted before the new one is made, so after must not be oldNode. The item
// itself lives on and gets a new handle.
HTREEITEM CDockingWnd::reinsertItem(CBasicItem* item, HTREEITEM parent, HTREEITEM after, HTREEITEM oldNode) {
    m_tree.DeleteItem(oldNode);
    const HTREEITEM node = item->InsertIntoTree(m_tree, parent, after);
    m_tree.Expand(node, TVE_EXPAND);
    return node;
}

void CDockingWnd::moveTable(HTREEITEM sourceNode, HTREEITEM targetNode, bool toPage) {
    auto* item = static_cast<CBasicItem*>(NodeData(sourceNode)->GetObject());
    CElement* from = bandOfItemParent(m_tree.GetParentItem(sourceNode));
    const HTREEITEM targetParent = toPage ? targetNode : m_tree.GetParentItem(targetNode);
    CElement* to = bandOfItemParent(targetParent);
    // Both bands have to be known before anything is touched, so a failed lookup leaves model and
    // tree unchanged.
    if (from == nullptr || to == nullptr) return;
    if (toPage) {
        // FALSE keeps the item alive: it is only taken out of its band and put into the other one
        // on the next line. The deleting commands pass TRUE. A drop on a page puts the table first
        // in the body, and its node first below the page.
        from->RemoveItem(item, FALSE);
        to->InsertItem(0, item);
        reinsertItem(item, targetParent, TVI_FIRST, sourceNode);
    } else {
        auto* targetItem = static_cast<CBasicItem*>(NodeData(targetNode)->GetObject());
        if (from == to) {
            // Within one band the model moves the item itself; when it declines, the node stays
            // where it is.
            if (!from->MoveItem(from->GetItemIndex(targetItem), item)) return;
        } else {
            int index = to->GetItemIndex(targetItem);
            // When the target is not found in its band, the table goes in at the index of the last
            // item: 3 in a band of 4.
            if (index < 0) index = to->GetItemCount() - 1;
            from->RemoveItem(item, FALSE);
            to->InsertItem(index, item);
        }
        // The node follows the model: after the node of the item before it.
        const int at = to->GetItemIndex(item);
        // An item now at index 2 gets its node after that of item 1, and an item at index 0 goes
        // to the top of its parent.
        CBasicItem* previous = at > 0 ? to->GetItem(at - 1) : nullptr;
        reinsertItem(item, targetParent, previous != nullptr ? previous->GetTreeNode() : TVI_FIRST, sourceNode);
    }
    if (CReportPavimoDoc* doc = document(); doc != nullptr && doc->m_pGraph != nullptr) doc->m_pGraph->SetPrintSelectionValid(FALSE);
}

// Notices of the tree and the bar's own messages.

bool CDockingWnd::refusesEdits() const {
    const CReportPavimoDoc* current = document();
    // Without a document nothing is refused; the handlers check for the report or the node
    // themselves.
    if (current == nullptr || !current->IsMakingProject()) return false;
    ::MessageBeep(MB_OK);
    return true;
}

LRESULT CDockingWnd::onNotify(NMHDR* header) {
    switch (header->code) {
    case TVN_SELCHANGED: Select(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem); return 0;
    case TVN_GETDISPINFO: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        CMainFrame* frame = GetReportMainFrame();
        // While the frame refills the tree, no name is read through the nodes' data. Requests for
        // anything but the text are left unanswered too.
        if ((frame != nullptr && frame->IsTreeRebuilding()) || (info->item.mask & TVIF_TEXT) == 0 || info->item.pszText == nullptr)
            return 0;
        auto* data = reinterpret_cast<ITreeItem*>(info->item.lParam);
        if (data == nullptr || data->GetName() == nullptr || info->item.cchTextMax <= 0) return 0;
        const CString& name = *data->GetName();
        // Leaves room for the closing zero: with a buffer of 260 and a name of 300 characters, 259
        // are copied and the zero goes to index 259.
        const int length = std::min(name.GetLength(), info->item.cchTextMax - 1);
        std::copy_n(name.GetString(), length, info->item.pszText);
        info->item.pszText[length] = '\0';
        return 0;
    }
    // For this notice TRUE stops the edit and FALSE lets it begin.
    case TVN_BEGINLABELEDIT: return refusesEdits() ? TRUE : FALSE;
    case TVN_ENDLABELEDIT: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        Rename(info->item.hItem, info->item.pszText);
        // FALSE tells the tree not to store the typed text. Its labels are fetched through
        // TVN_GETDISPINFO, so it shows the name that Rename gave the object, cut to length.
        return FALSE;
    }
    // A refusal ends the test before any dialog opens. TRUE also keeps the tree from expanding or
    // collapsing the node, which it does for nodes without properties.
    case NM_DBLCLK: return refusesEdits() || OpenProperties(caret()) ? TRUE : FALSE;
    case TVN_BEGINDRAG:
        if (!refusesEdits()) beginDrag(*reinterpret_cast<NMTREEVIEW*>(header));
        return 0;
    default: return 0;
    }
}

LRESULT CDockingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only notices from the tree are handled here; those of other windows go to the base
        // class.
        if (header != nullptr && header->hwndFrom == m_tree.m_hWnd) return onNotify(header);
        break;
    }
    // The signed casts matter because captured moves can lie left of or above the bar: a low word
    // of 0xFFFB has to become -5 and not 65531.
    case WM_MOUSEMOVE: moveDrag(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); return 0;
    case WM_LBUTTONUP: endDrag(); return 0;
    case WM_CONTEXTMENU:
        if (refusesEdits()) return 0;
        // A menu opened by key arrives as -1,-1, which the signed casts keep, so onContextMenu can
        // recognise it.
        onContextMenu(reinterpret_cast<HWND>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_RBUTTONDOWN: {
        if (refusesEdits()) return 0;
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&point);
        // A press on the bar carries client coordinates, so it is turned into a screen point
        // first. Passing the bar's own window makes nodeAt measure from the tree.
        onContextMenu(m_hWnd, point);
        return 0;
    }
    case WM_SIZE:
        // The base class can send this size message while Create is still running, before the tree
        // has been made.
        if (m_tree.m_hWnd != nullptr) {
            CRect inside;
            GetInsideRect(inside);
            m_tree.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_REDRAW_TREE_NODE:
        if (const HTREEITEM node = caret()) {
            // Selecting the caret again would do nothing, so the selection goes to the parent and
            // back, which makes the tree send its notices and redraw the node. A node without a
            // parent is left as it is.
            if (const HTREEITEM parent = m_tree.GetParentItem(node)) m_tree.SelectItem(parent);
            m_tree.SelectItem(node);
        }
        return 0;
    case WM_DESTROY:
        // Both registrations are cleared only if they still name this window, so a successor that
        // has already registered keeps its place.
        if (g_pDockingWindow == this) g_pDockingWindow = nullptr;
        if (GetStructureWindow() == m_hWnd) SetStructureWindow(nullptr);
        break;
    default: break;
    }
    return SECControlBar::WindowProc(message, wParam, lParam);
}
