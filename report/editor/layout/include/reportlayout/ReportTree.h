// The report tree: a report holds sections, a section pages, a page bands and
// a band its items. Sections, pages and bands sit at fixed places that the
// layout and printing code find by index (see CReportGraph::BuildDefaultReport).
// Every node carries a small interface that the workspace's tree control
// keeps as item data, so a node of the control leads back to its object.
#pragma once
#include <memory>
#include <vector>
#include "reportlayout_export.h"
#include "afx/CString.h"
#include "afxui/afxwin.h"

class CProject;
class CRpTable;
class CTreeCtrl;

// Type codes of the tree's nodes; table items are 200 + their table kind.
enum ReportNodeType : int {
    kReportNode = 0,
    kSectionNode = 1,
    kPageNode = 2,
    kBandNode = 3,
    kTableItemBase = 200,
    kTextItemNode = 300,
    kDateItemNode = 301,
    kTimeItemNode = 302,
    kBitmapItemNode = 303,
    kLineItemNode = 304,
    kPagenumItemNode = 305,
};

// What the tree control's item data points at.
class ITreeItem {
public:
    virtual ~ITreeItem() = default;
    virtual CObject* GetObject() = 0;
    virtual int GetType() = 0;
    // The node's own name field, so the caller can read or change it in place.
    virtual CString* GetName() = 0;
};

// The interface a node class embeds: its type code and, once the node is in
// a tree control, its owner and the owner's name field.
class TreeInterface : public ITreeItem {
public:
    explicit TreeInterface(int type) : m_nType(type) {}
    CObject* GetObject() override { return m_pOwner; }
    int GetType() override { return m_nType; }
    CString* GetName() override { return m_pName; }
    // One insertion into the tree control: the text is asked for when shown,
    // the picture is the node's, the item data is this interface.
    HTREEITEM Insert(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after, int image, CObject* owner, CString* name);

private:
    int m_nType;
    CObject* m_pOwner = nullptr;
    CString* m_pName = nullptr;
};

// The base of every item of a band.
class REPORTLAYOUT_EXPORT CBasicItem : public CObject {
    DECLARE_DYNAMIC(CBasicItem)
public:
    ~CBasicItem() override = default;
    // The record every item writes first: name, type code, the reserved
    // values, the linked field and the three flags.
    void Serialize(CArchive& ar) override;
    void SetType(int code) { m_nType = code; }
    int GetType() const { return m_nType; }
    void SetName(const CString& name) { m_strName = name; }
    CString GetName() const { return m_strName; }
    void SetUserNamed(BYTE named) { m_bUserNamed = named; }
    BYTE IsUserNamed() const { return m_bUserNamed; }
    // The project information field a text item prints.
    void SetFieldLink(const CString& fieldName) { m_strFieldName = fieldName; }
    const CString& GetFieldLink() const { return m_strFieldName; }
    void SetUsesField(BYTE uses) { m_bUsesField = uses; }
    BYTE GetUsesField() const { return m_bUsesField; }
    void SetPrintFieldName(BYTE print) { m_bPrintFieldName = print; }
    BYTE GetPrintFieldName() const { return m_bPrintFieldName; }
    HTREEITEM GetTreeNode() const { return m_hTreeNode; }
    int GetTreeImage() const { return m_nTreeImage; }

    virtual CRpTable* GetTable() { return nullptr; }
    virtual CRpTable* GetPageViewTable(int) { return nullptr; }
    virtual CRpTable* GetPicturesTable(int) { return nullptr; }
    virtual CRpTable* GetVariablesTable(int) { return nullptr; }
    virtual CRpTable* GetTouchCellsTable(int) { return nullptr; }
    virtual CRpTable* GetKeyMacrosTable(int) { return nullptr; }
    virtual CRpTable* GetRecipesTable(int) { return nullptr; }
    virtual void ResetTableState() {}
    virtual void DoNothing() {}
    // The item's node below parent, after the given sibling; 0 for an item
    // kind that has no node.
    virtual HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after);
    virtual void RebuildFromProject(CProject*) {}
    // The interface of the most derived class; null for a kind with no node.
    virtual TreeInterface* GetTreeInterface() { return nullptr; }

    CString m_strName;

protected:
    CBasicItem() = default;

    int m_nType = 0;
    int m_reserved[4] = {0, 0, 0, 0};  // kept in templates, not used
    BYTE m_bUserNamed = 0;
    CString m_strFieldName;
    BYTE m_bUsesField = 0;
    BYTE m_bPrintFieldName = 0;
    HTREEITEM m_hTreeNode = nullptr;
    int m_nTreeImage = 0;
};

// A band of a page; owns its items, in drawing and printing order.
class REPORTLAYOUT_EXPORT CElement : public CObject {
    DECLARE_SERIAL(CElement)
public:
    void Serialize(CArchive& ar) override;
    // Kinds.
    static constexpr int kPlain = 0, kReportHeader = 1, kReportFooter = 2, kSectionHeader = 3, kSectionFooter = 4,
                         kBody = 6;
    using XTreeItem = TreeInterface;

    CElement() = default;
    CElement(const CString& name, int kind) : m_strName(name), m_nKind(kind) {}
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    void SetHeight(float mm) { m_fHeight = mm; }
    float GetHeight() const { return m_fHeight; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    BOOL AddItem(CBasicItem* item);
    // Index 0 makes the item the first; any other puts it after the item at
    // index, or at the end when index is past it. FALSE for a null item.
    BOOL InsertItem(int index, CBasicItem* item);
    // Takes the item out and puts it back after the item then at index.
    BOOL MoveItem(int index, CBasicItem* item);
    void RemoveItem(CBasicItem* item, BOOL destroy);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CBasicItem* GetItem(int index) const;
    int GetItemIndex(const CBasicItem* item) const;
    HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after);
    HTREEITEM GetTreeNode() const { return m_hTreeNode; }

    CString m_strName;

private:
    std::vector<std::unique_ptr<CBasicItem>> m_items;
    float m_fHeight = 15.0f;
    int m_nTreeImage = 3;
    int m_nKind = kPlain;
    HTREEITEM m_hTreeNode = nullptr;
    XTreeItem m_xTreeItem{kBandNode};
};

class REPORTLAYOUT_EXPORT CPage : public CObject {
    DECLARE_SERIAL(CPage)
public:
    void Serialize(CArchive& ar) override;
    // Kinds.
    static constexpr int kCoverPage = 0, kSectionPages = 1, kHolder = 6;
    using XTreeItem = TreeInterface;

    CPage() = default;
    CPage(const CString& name, int kind) : m_strName(name), m_nKind(kind) {}
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    BOOL AddElement(CElement* band);
    void RemoveElement(CElement* band);
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    CElement* GetElement(int index) const;
    void SetMargins(float left, float top, float right, float bottom);
    void GetMargins(float* left, float* top, float* right, float* bottom) const;
    float GetTopMargin() const { return m_fTopMargin; }
    float GetBottomMargin() const { return m_fBottomMargin; }
    float GetLeftMargin() const { return m_fLeftMargin; }
    float GetRightMargin() const { return m_fRightMargin; }
    void SetSectionHeadFoot(int header, int footer);
    void GetSectionHeadFoot(int* header, int* footer) const;
    void SetReportHeadFoot(int header, int footer);
    void GetReportHeadFoot(int* header, int* footer) const;
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    void SetCoverHidden(int hidden) { m_nCoverHidden = hidden; }
    int IsCoverHidden() const { return m_nCoverHidden; }
    HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after);
    HTREEITEM GetTreeNode() const { return m_hTreeNode; }

    CString m_strName;

private:
    std::vector<std::unique_ptr<CElement>> m_elements;
    int m_nSectionFooter = 0;
    int m_nSectionHeader = 0;
    int m_nReportFooter = 1;
    int m_nReportHeader = 0;
    float m_fLeftMargin = 20.0f;
    float m_fBottomMargin = 15.0f;
    float m_fRightMargin = 15.0f;
    float m_fTopMargin = 15.0f;
    int m_nCoverHidden = 0;
    int m_nTreeImage = 2;
    int m_nKind = kCoverPage;
    HTREEITEM m_hTreeNode = nullptr;
    XTreeItem m_xTreeItem{kPageNode};
};

class REPORTLAYOUT_EXPORT CSection : public CObject {
    DECLARE_SERIAL(CSection)
public:
    void Serialize(CArchive& ar) override;
    // Kinds.
    static constexpr int kOrdinary = 0, kHeadFootHolder = 6, kCoverPage = 7, kLastPage = 8;
    using XTreeItem = TreeInterface;

    CSection() = default;
    CSection(const CString& name, int kind) : m_strName(name), m_nKind(kind) {}
    void SetName(const CString& name) { m_strName = name; }
    CString GetName() const { return m_strName; }
    BOOL AddPage(CPage* page);
    void RemovePage(CPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPage* GetPage(int index) const;
    int GetPageIndex(const CPage* page) const;
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    void SetHidden(int hidden) { m_nHidden = hidden; }
    int IsHidden() const { return m_nHidden; }
    HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after);
    HTREEITEM GetTreeNode() const { return m_hTreeNode; }

    CString m_strName;

private:
    std::vector<std::unique_ptr<CPage>> m_pages;
    int m_nTreeImage = 1;
    int m_nKind = kOrdinary;
    int m_nHidden = 0;
    HTREEITEM m_hTreeNode = nullptr;
    XTreeItem m_xTreeItem{kSectionNode};
};

class REPORTLAYOUT_EXPORT CReport : public CObject {
    DECLARE_SERIAL(CReport)
public:
    void Serialize(CArchive& ar) override;
    // The insert command's limit; the skeleton's four count in it.
    static constexpr int kMaxSections = 31;
    using XTreeItem = TreeInterface;

    CReport();
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    BOOL AddSection(CSection* section);
    // Before index; FALSE for a null section.
    BOOL InsertSection(int index, CSection* section);
    void RemoveSection(CSection* section);
    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    CSection* GetSection(int index) const;
    int GetSectionIndex(const CSection* section) const;
    // Moves the section next to the section at target, on the side it came
    // from. Never into or onto the last two sections, and a section dropped
    // on itself stays.
    BOOL MoveSection(int target, CSection* section);
    HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after);
    HTREEITEM GetTreeNode() const { return m_hTreeNode; }
    // Every item of every band, in tree order.
    template <typename Visit>
    void ForEachItem(Visit visit) const;

    CString m_strName;

private:
    std::vector<std::unique_ptr<CSection>> m_sections;
    int m_nTreeImage = 0;
    HTREEITEM m_hTreeNode = nullptr;
    XTreeItem m_xTreeItem{kReportNode};
};

template <typename Visit>
void CReport::ForEachItem(Visit visit) const {
    for (int s = 0; s < GetSectionCount(); ++s) {
        const CSection* section = GetSection(s);
        for (int p = 0; p < section->GetPageCount(); ++p) {
            const CPage* page = section->GetPage(p);
            for (int e = 0; e < page->GetElementCount(); ++e) {
                const CElement* band = page->GetElement(e);
                for (int i = 0; i < band->GetItemCount(); ++i) visit(*band->GetItem(i));
            }
        }
    }
}

// The report structure object of a document: builds the skeleton of a new
// report, fills the workspace's tree control and keeps the print dialog's
// selection.
class REPORTLAYOUT_EXPORT CReportGraph : public CObject {
    DECLARE_SERIAL(CReportGraph)
public:
    void Serialize(CArchive& ar) override;
    using XTreeItem = TreeInterface;

    CReportGraph() = default;
    // The document and its report (not owned); the report gets the skeleton.
    void BuildDefaultReport(CDocument* document, CReport* report);
    void SetDocument(CDocument* document, CReport* report);
    void FillTree(CTreeCtrl& tree);
    // Fills the pages of a section below its existing node.
    void FillSectionTree(CTreeCtrl& tree, CSection* section);
    // The names of every section but the last go to the section-name table,
    // and the main window hears 9218.
    void PublishSectionNames();
    // Clearing the flag forgets the stored selection too.
    void SetPrintSelectionValid(BYTE valid);
    BYTE IsPrintSelectionValid() const { return m_bPrintSelectionValid; }
    std::vector<BYTE>& GetPrintSelection() { return m_printSelection; }
    // The version of the structure record written; readers take 1 and 2.
    static constexpr LONG kRecordVersion = 2;
    CDocument* GetDocument() const { return m_pDocument; }
    CReport* GetReport() const { return m_pReport; }
    const CString& GetName() const { return m_strName; }

    CString m_strName;

private:
    void fillPages(CTreeCtrl& tree, CSection* section, HTREEITEM reportNode, HTREEITEM sectionNode, HTREEITEM& pageNode);

    CDocument* m_pDocument = nullptr;
    CReport* m_pReport = nullptr;
    int m_nUnused1 = 0;
    std::vector<BYTE> m_printSelection;
    BYTE m_bPrintSelectionValid = 0;
    int m_nUnused2 = 0;
    XTreeItem m_xTreeItem{kReportNode};
};

// The names the main frame offers for the displayed section.
REPORTLAYOUT_EXPORT int GetSectionNameCount();
REPORTLAYOUT_EXPORT CString GetSectionName(int index);

// Set while the tree control is emptied for a refill, so that the main frame
// ignores the selection changes that the emptying causes.
REPORTLAYOUT_EXPORT bool IsTreeRebuilding();

// The main window's message after the section names changed.
constexpr UINT WM_SECTION_NAMES_CHANGED = 9218;

