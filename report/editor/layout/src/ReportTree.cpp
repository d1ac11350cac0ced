/*
 * Keeps a report as nested owned objects (sections, pages, bands and content items) and shows them
 * in a tree control. Each parent holds its children in an array of unique pointers, so adding or
 * inserting a raw pointer hands it over, and destroying a parent destroys everything below it.
 * CReportGraph builds the skeleton of a new report, then walks the same structure to create the
 * tree nodes, whose handles the objects remember. Building and filling both end by copying the
 * section names into a table shared through free functions and telling the main window. The graph
 * needs its report set first, and a section can be filled alone only once its own node exists.
 */
#include "reportlayout/ReportTree.h"

#include <algorithm>

#include "afx/CArchive.h"
#include "afxui/CWinApp.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"

// The base gets run-time class information only, so an archive cannot create a bare one. The
// classes below it can be created by name on reading.
IMPLEMENT_DYNAMIC(CBasicItem, CObject)
IMPLEMENT_SERIAL(CElement, CObject, 1)
IMPLEMENT_SERIAL(CPage, CObject, 1)
IMPLEMENT_SERIAL(CSection, CObject, 1)
IMPLEMENT_SERIAL(CReport, CObject, 1)
// Any schema: the record carries a version of its own.
IMPLEMENT_SERIAL(CReportGraph, CObject, VERSIONABLE_SCHEMA | 0)

namespace {

// The section-name table grows with the report: a template may hold more
// sections than the insert command allows.
std::vector<CString> sectionNames;
int sectionNameCount = 0;
bool treeRebuilding = false;

// An index out of range gives null, so callers may pass -1 or an index that has just gone stale.
template <typename T>
T* childAt(const std::vector<std::unique_ptr<T>>& children, int index) {
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

// Compares by address, not by content. The adding methods refuse null, so a null child is not
// found and gives -1, like one owned elsewhere.
template <typename T>
int indexOf(const std::vector<std::unique_ptr<T>>& children, const T* child) {
    const auto found = std::find_if(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; });
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

// A child that is not in the array leaves everything as it was. One that is found is freed by the
// erase, so the caller's pointer is dead afterwards.
template <typename T>
void destroyChild(std::vector<std::unique_ptr<T>>& children, const T* child) {
    const int index = indexOf(children, child);
    if (index >= 0) children.erase(children.begin() + index);
}

// Takes the child out of the array without destroying it.
template <typename T>
std::unique_ptr<T> release(std::vector<std::unique_ptr<T>>& children, int index) {
    // The index is not checked here: callers look it up first. The move leaves an empty pointer in
    // the slot, which the erase then closes up without freeing the child.
    std::unique_ptr<T> child = std::move(children[static_cast<size_t>(index)]);
    children.erase(children.begin() + index);
    return child;
}

}  // namespace

HTREEITEM TreeInterface::Insert(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after, int image, CObject* owner,
                                CString* name) {
    // Owner and name are kept as addresses, so both must live as long as the node does.
    m_pOwner = owner;
    m_pName = name;
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // The control stores no text and asks its parent window whenever it needs the label.
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    // The cast to ITreeItem comes first because it may shift the address. Whoever reads lParam
    // back must take it as an ITreeItem pointer, not as the owner or the concrete class.
    insert.item.lParam = reinterpret_cast<LPARAM>(static_cast<ITreeItem*>(this));
    return tree.InsertItem(&insert);
}

void CBasicItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << static_cast<LONG>(m_nType);
        // The reader below takes exactly four values, so the length of this array is part of the
        // stored format.
        for (const int value : m_reserved) ar << static_cast<LONG>(value);
        ar << m_strFieldName << m_bUserNamed << m_bUsesField << m_bPrintFieldName;
        return;
    }
    CString name, fieldName;
    LONG type = 0;
    LONG reserved[4] = {};
    BYTE userNamed = 0, usesField = 0, printFieldName = 0;
    ar >> name >> type;
    for (LONG& value : reserved) ar >> value;
    ar >> fieldName >> userNamed >> usesField >> printFieldName;
    // Taken over only once the whole record was read: a cut record throws
    // before anything of the item changed.
    m_strName = name;
    m_nType = type;
    for (int i = 0; i < 4; ++i) m_reserved[i] = reserved[i];
    m_strFieldName = fieldName;
    m_bUserNamed = userNamed;
    m_bUsesField = usesField;
    m_bPrintFieldName = printFieldName;
}

// An item type without a tree interface gets no node. The null handle is returned and the
// remembered one stays unchanged.
HTREEITEM CBasicItem::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    TreeInterface* node = GetTreeInterface();
    if (!node) return nullptr;
    m_hTreeNode = node->Insert(tree, parent, after, m_nTreeImage, this, &m_strName);
    return m_hTreeNode;
}

// The element owns the item from here on, so the caller must not delete it or add it a second
// time.
BOOL CElement::AddItem(CBasicItem* item) {
    if (!item) return FALSE;
    m_items.emplace_back(item);
    return TRUE;
}

BOOL CElement::InsertItem(int index, CBasicItem* item) {
    if (!item) return FALSE;
    const int count = GetItemCount();
    // Zero or less means the front; other indexes mean behind the item at that index, capped at
    // the end. With four items, 0 gives place 0, 2 gives place 3 and 9 gives place 4.
    const int at = index <= 0 ? 0 : std::min(index + 1, count);
    m_items.emplace(m_items.begin() + at, item);
    return TRUE;
}

BOOL CElement::MoveItem(int index, CBasicItem* item) {
    const int from = GetItemIndex(item);
    if (index < 0 || index > GetItemCount() - 1 || from < 0) return FALSE;
    std::unique_ptr<CBasicItem> moved = release(m_items, from);
    // The index is applied after the item was taken out, and the item goes behind whatever then
    // stands there. In A B C D, moving D to 0 gives A D B C, and moving A to 2 gives B C D A.
    const int at = std::min(index + 1, GetItemCount());
    m_items.emplace(m_items.begin() + at, std::move(moved));
    return TRUE;
}

void CElement::RemoveItem(CBasicItem* item, BOOL destroy) {
    const int index = GetItemIndex(item);
    if (index < 0) return;
    std::unique_ptr<CBasicItem> removed = release(m_items, index);
    // Without destroy, ownership returns to the caller, who must keep the pointer and free it or
    // add it elsewhere. Otherwise the item is freed when this function returns.
    if (!destroy) (void)removed.release();
}

CBasicItem* CElement::GetItem(int index) const { return childAt(m_items, index); }

int CElement::GetItemIndex(const CBasicItem* item) const { return indexOf(m_items, item); }

HTREEITEM CElement::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    m_hTreeNode = m_xTreeItem.Insert(tree, parent, after, m_nTreeImage, this, &m_strName);
    return m_hTreeNode;
}

BOOL CPage::AddElement(CElement* band) {
    if (!band) return FALSE;
    m_elements.emplace_back(band);
    return TRUE;
}

void CPage::RemoveElement(CElement* band) { destroyChild(m_elements, band); }

CElement* CPage::GetElement(int index) const { return childAt(m_elements, index); }

void CPage::SetMargins(float left, float top, float right, float bottom) {
    m_fLeftMargin = left;
    m_fTopMargin = top;
    m_fRightMargin = right;
    m_fBottomMargin = bottom;
}

void CPage::GetMargins(float* left, float* top, float* right, float* bottom) const {
    *left = m_fLeftMargin;
    *top = m_fTopMargin;
    *right = m_fRightMargin;
    *bottom = m_fBottomMargin;
}

void CPage::SetSectionHeadFoot(int header, int footer) {
    m_nSectionHeader = header;
    m_nSectionFooter = footer;
}

void CPage::GetSectionHeadFoot(int* header, int* footer) const {
    *header = m_nSectionHeader;
    *footer = m_nSectionFooter;
}

void CPage::SetReportHeadFoot(int header, int footer) {
    m_nReportHeader = header;
    m_nReportFooter = footer;
}

void CPage::GetReportHeadFoot(int* header, int* footer) const {
    *header = m_nReportHeader;
    *footer = m_nReportFooter;
}

HTREEITEM CPage::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    m_hTreeNode = m_xTreeItem.Insert(tree, parent, after, m_nTreeImage, this, &m_strName);
    return m_hTreeNode;
}

BOOL CSection::AddPage(CPage* page) {
    if (!page) return FALSE;
    m_pages.emplace_back(page);
    return TRUE;
}

void CSection::RemovePage(CPage* page) { destroyChild(m_pages, page); }

CPage* CSection::GetPage(int index) const { return childAt(m_pages, index); }

int CSection::GetPageIndex(const CPage* page) const { return indexOf(m_pages, page); }

HTREEITEM CSection::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    m_hTreeNode = m_xTreeItem.Insert(tree, parent, after, m_nTreeImage, this, &m_strName);
    return m_hTreeNode;
}

CReport::CReport() : m_strName(LoadReportText(IDS_REPORT_NAME)) {}

BOOL CReport::AddSection(CSection* section) {
    if (!section) return FALSE;
    m_sections.emplace_back(section);
    return TRUE;
}

BOOL CReport::InsertSection(int index, CSection* section) {
    if (!section) return FALSE;
    // Unlike the items of an element, the index is the exact place. With four sections, -1 becomes
    // 0 and 9 becomes 4, which appends.
    const int at = std::clamp(index, 0, GetSectionCount());
    m_sections.emplace(m_sections.begin() + at, section);
    return TRUE;
}

void CReport::RemoveSection(CSection* section) { destroyChild(m_sections, section); }

CSection* CReport::GetSection(int index) const { return childAt(m_sections, index); }

int CReport::GetSectionIndex(const CSection* section) const { return indexOf(m_sections, section); }

// The last two places are refused as targets, which in the default report keeps other sections
// from moving in among the last-page and head-foot sections.
BOOL CReport::MoveSection(int target, CSection* section) {
    const int from = GetSectionIndex(section);
    if (target < 0 || target >= GetSectionCount() - 2 || from < 0 || target == from) return FALSE;
    std::unique_ptr<CSection> moved = release(m_sections, from);
    // The target counts places before the removal. In A B C D E F, moving D to 1 puts it behind B
    // (A B D C E F), while moving B to 3 puts it in front of D (A C B D E F).
    const int at = target < from ? target + 1 : target - 1;
    m_sections.emplace(m_sections.begin() + at, std::move(moved));
    return TRUE;
}

HTREEITEM CReport::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    m_hTreeNode = m_xTreeItem.Insert(tree, parent, after, m_nTreeImage, this, &m_strName);
    return m_hTreeNode;
}

namespace {

// A page of the skeleton with its bands, each given by name string and kind.
struct BandPlan {
    UINT name;
    int kind;
};

// The bands belong to the new page at once; the page itself belongs to the caller until it is
// added to a section.
CPage* makePage(UINT name, int kind, std::initializer_list<BandPlan> bands) {
    auto* page = new CPage(LoadReportText(name), kind);
    for (const BandPlan& band : bands) page->AddElement(new CElement(LoadReportText(band.name), band.kind));
    return page;
}

}  // namespace

void CReportGraph::SetDocument(CDocument* document, CReport* report) {
    m_pDocument = document;
    m_pReport = report;
}

// Sections are appended and nothing is cleared, so the report should come in empty. A null report
// only sets the pointers and the graph's name.
void CReportGraph::BuildDefaultReport(CDocument* document, CReport* report) {
    SetDocument(document, report);
    m_strName = LoadReportText(IDS_REPORT_NAME);
    if (!report) return;
    report->SetName(m_strName);
    constexpr int holder = CPage::kHolder, body = CElement::kBody;

    auto* cover = new CSection(LoadReportText(IDS_REPORT_COVER_SECTION), CSection::kCoverPage);
    cover->AddPage(makePage(IDS_COVER_DIVIDER_PAGE, holder, {{IDS_COVER_DIVIDER_BODY, body}}));
    cover->AddPage(makePage(IDS_COVER_VIRTUAL_PAGE, holder, {{IDS_COVER_VIRTUAL_BODY, body}}));
    report->AddSection(cover);

    auto* tables = new CSection(LoadReportText(IDS_DEFAULT_TABLE_SET), CSection::kOrdinary);
    tables->AddPage(makePage(IDS_COVER_PAGE, CPage::kCoverPage, {{IDS_COVER_PAGE_BODY, body}}));
    tables->AddPage(makePage(IDS_SECTION_PAGES, CPage::kSectionPages, {{IDS_SECTION_PAGES, body}}));
    tables->AddPage(makePage(IDS_SECTION_HEAD_FOOT_PAGE, holder,
                             {{IDS_SECTION_HEADER, CElement::kSectionHeader}, {IDS_SECTION_FOOTER, CElement::kSectionFooter}}));
    report->AddSection(tables);

    auto* last = new CSection(LoadReportText(IDS_REPORT_LAST_SECTION), CSection::kLastPage);
    last->AddPage(makePage(IDS_LAST_DIVIDER_PAGE, holder, {{IDS_LAST_DIVIDER_BODY, body}}));
    last->AddPage(makePage(IDS_LAST_VIRTUAL_PAGE, holder, {{IDS_LAST_DIVIDER_BODY, body}}));
    report->AddSection(last);

    // This section has to stay last: the published names leave out the last section, and the tree
    // shows its header and footer directly below the report.
    auto* headFoot = new CSection(LoadReportText(IDS_REPORT_HEAD_FOOT_SECTION), CSection::kHeadFootHolder);
    headFoot->AddPage(makePage(IDS_REPORT_HEAD_FOOT_PAGE, holder,
                               {{IDS_REPORT_HEADER, CElement::kReportHeader}, {IDS_REPORT_FOOTER, CElement::kReportFooter}}));
    report->AddSection(headFoot);

    PublishSectionNames();
}

// Holder pages and body bands get no node of their own; their contents move up to a visible
// parent. In the default report the section header and footer hang below their section, and the
// report header and footer below the report. pageNode is a reference so that the last page shown
// carries over to the caller's next section.
void CReportGraph::fillPages(CTreeCtrl& tree, CSection* section, HTREEITEM reportNode, HTREEITEM sectionNode,
                             HTREEITEM& pageNode) {
    const bool holderSection = section->GetKind() == CSection::kHeadFootHolder;
    for (int p = 0; p < section->GetPageCount(); ++p) {
        CPage* page = section->GetPage(p);
        const bool holderPage = page->GetKind() == CPage::kHolder;
        if (!holderPage) pageNode = page->InsertIntoTree(tree, sectionNode, TVI_LAST);
        for (int e = 0; e < page->GetElementCount(); ++e) {
            CElement* band = page->GetElement(e);
            HTREEITEM itemsParent;
            if (band->GetKind() != CElement::kBody) {
                const HTREEITEM bandParent = holderPage && holderSection ? reportNode : sectionNode;
                itemsParent = band->InsertIntoTree(tree, bandParent, TVI_LAST);
            } else {
                // Body items go below the page when it is shown, and below the section when the
                // page is a holder. In the holder section, which has no node, they go below the
                // last page shown.
                itemsParent = !holderPage || holderSection ? pageNode : sectionNode;
            }
            for (int i = 0; i < band->GetItemCount(); ++i) band->GetItem(i)->InsertIntoTree(tree, itemsParent, TVI_LAST);
        }
    }
}

void CReportGraph::FillTree(CTreeCtrl& tree) {
    // Deleting nodes sends notifications while the call is still running; the flag lets their
    // handlers tell a rebuild from a user's action. Without a report the tree stays empty.
    treeRebuilding = true;
    tree.DeleteAllItems();
    treeRebuilding = false;
    if (!m_pReport) return;
    const HTREEITEM reportNode = m_pReport->InsertIntoTree(tree, TVI_ROOT, TVI_LAST);
    // The current section and page nodes carry over: a holder section's
    // items hang below the last ones shown.
    HTREEITEM sectionNode = nullptr, pageNode = nullptr;
    for (int s = 0; s < m_pReport->GetSectionCount(); ++s) {
        CSection* section = m_pReport->GetSection(s);
        if (section->GetKind() != CSection::kHeadFootHolder) sectionNode = section->InsertIntoTree(tree, reportNode, TVI_LAST);
        fillPages(tree, section, reportNode, sectionNode, pageNode);
    }
    // A new node starts collapsed, so the toggle opens it. It has to follow the filling, since a
    // node without children does not expand.
    tree.Expand(reportNode, TVE_TOGGLE);
    tree.SelectItem(reportNode);
    PublishSectionNames();
}

// Nothing is deleted here: the section must already have its node, still without children, or its
// contents would appear twice.
void CReportGraph::FillSectionTree(CTreeCtrl& tree, CSection* section) {
    if (!m_pReport || !section) return;
    const HTREEITEM sectionNode = section->GetTreeNode();
    HTREEITEM pageNode = nullptr;
    fillPages(tree, section, m_pReport->GetTreeNode(), sectionNode, pageNode);
    tree.Expand(sectionNode, TVE_TOGGLE);
    tree.SelectItem(sectionNode);
    PublishSectionNames();
}

void CReportGraph::PublishSectionNames() {
    if (!m_pReport) return;
    const int count = m_pReport->GetSectionCount();
    sectionNameCount = count;
    // The count includes the last section but the table does not: four sections give count 4 and
    // three names. The lower bound keeps an empty report from turning -1 into a huge size.
    sectionNames.assign(static_cast<size_t>(std::max(count - 1, 0)), CString());
    for (int s = 0; s < count - 1; ++s) sectionNames[static_cast<size_t>(s)] = m_pReport->GetSection(s)->GetName();
    // SendMessage returns only after the window has handled it, so the table must be complete
    // before this point.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SECTION_NAMES_CHANGED, 0, 0);
}

// Turning the selection invalid also empties it, so old entries cannot return when it is marked
// valid again.
void CReportGraph::SetPrintSelectionValid(BYTE valid) {
    m_bPrintSelectionValid = valid;
    if (!valid) m_printSelection.clear();
}

int GetSectionNameCount() { return sectionNameCount; }

// Returns a copy, and an empty string out of range. That includes the last index below
// GetSectionNameCount, whose section has no entry.
CString GetSectionName(int index) {
    return index >= 0 && index < static_cast<int>(sectionNames.size()) ? sectionNames[static_cast<size_t>(index)] : CString();
}

bool IsTreeRebuilding() { return treeRebuilding; }
