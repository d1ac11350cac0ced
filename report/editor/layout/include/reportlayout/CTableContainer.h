// The page layout engine: the tables of one section placed across the body,
// their rows broken into pages, and one page drawn at a time from the
// placement records. Tables that continue over pages stay filled while the
// pages are drawn in turn. The container never owns the tables.
#pragma once

#include <memory>
#include <vector>

#include "reportlayout_export.h"
#include "afx/CString.h"
#include "afxui/afxwin.h"

class CProject;
class CRpTable;

// One table-of-contents entry per table that begins on a page.
class cont_desc {
public:
    class title_pair : public CObject {
    public:
        CString m_strTitle;
        int m_nPage = 0;
        int m_nSectionKey = 0;
        CString m_strSectionCaption;
        int m_nLevel = 0;
    };
    int m_nPageOffset = 0;
    std::vector<std::unique_ptr<title_pair>> m_entries;
};

// What a caller that wants contents entries hands to the pagination.
struct CContentsRequest {
    cont_desc* collector = nullptr;
    int sectionKey = 0;
    int sectionFirstPage = 0;
    BYTE coverPage = 0;  // 1: page numbers one higher
    CString sectionCaption;
};

// Where the engine reports while it paginates: the main frame's status line,
// the loading window of unattended runs and message boxes. The shell sets
// one; without it nothing is reported and message boxes are shown directly.
class CLayoutReporter {
public:
    virtual ~CLayoutReporter() = default;
    virtual void SetStatusText(const CString& text) = 0;
    // The command line named a template and a project.
    virtual bool IsUnattended() = 0;
    // The loading window (dialog 526), told whether contents are generated
    // (11009); its texts arrive as 11010; it closes at the end of the run.
    virtual void OpenProgress(bool contents) = 0;
    virtual void ShowProgress(const CString& text) = 0;
    virtual void CloseProgress() = 0;
    virtual void ShowMessage(const CString& text) = 0;
    // The main frame's suppress-page-break state follows the setting read.
    virtual void SetSuppressPagebreakState(bool suppress) = 0;
    // The section the view shows, for the loading window's text.
    virtual int GetDisplayedSection() = 0;
};

CLayoutReporter* GetLayoutReporter();
REPORTLAYOUT_EXPORT void SetLayoutReporter(CLayoutReporter* reporter);

#pragma pack(push, 1)
struct CPlacement {
    int firstRow;
    int lastRow;
    int page;   // from 0
    int table;
    float top;  // millimetres below the body top
};
#pragma pack(pop)
static_assert(sizeof(CPlacement) == 20);

// Which tables are filled from the project while pages are drawn.
class CExistedPages {
public:
    class CPairDesc : public CObject {
    public:
        int m_nTable = 0;
        BYTE m_bUsed = 0;
    };
    explicit CExistedPages(std::vector<CRpTable*>* tables) : m_pTables(tables) {}
    void UnmarkAll();
    // True when the table was filled already; otherwise it is added, marked.
    bool Mark(int table);
    // Removes the unmarked tables and releases their content.
    void Sweep();
    std::size_t GetSize() const { return m_pairs.size(); }

private:
    std::vector<std::unique_ptr<CPairDesc>> m_pairs;
    std::vector<CRpTable*>* m_pTables;
};

class REPORTLAYOUT_EXPORT CTableContainer {
public:
    static constexpr int kMaxTables = 16384;

    CTableContainer();
    virtual ~CTableContainer();
    CTableContainer(const CTableContainer&) = delete;
    CTableContainer& operator=(const CTableContainer&) = delete;

    // 1 when the container is full, else 0.
    int AddTable(CRpTable* table);
    void SetBodyWidth(float width) { m_fBodyWidth = width; }
    void SetBodyHeight(float height) { m_fBodyHeight = height; }
    void SetBodyOrigin(float left, float top);
    void PlaceTable(int index);
    // The section's page count, 0 without any table placed, -1 when the body
    // cannot hold anything.
    int Paginate(HDC dc, CProject* project, CContentsRequest* request);
    void DrawPage(HDC dc, int page, CProject* project);
    void ReleaseTables();

    int GetTableCount() const { return static_cast<int>(m_tables.size()); }
    CRpTable* GetTableAt(int index) const {
        return index >= 0 && index < GetTableCount() ? m_tables[static_cast<std::size_t>(index)] : nullptr;
    }
    int GetPlacementCount() const { return m_nPlacements; }
    const CPlacement& GetPlacement(int index) const { return m_placements[static_cast<std::size_t>(index)]; }
    const CExistedPages& GetFilledTables() const { return *m_pFilled; }

private:
    void fill(CRpTable& table, int index, HDC dc);
    void report(int page) const;
    void finish() const;

    HDC m_hDC = nullptr;
    CProject* m_pProject = nullptr;
    CContentsRequest* m_pRequest = nullptr;
    float m_fBodyLeft = 0, m_fBodyTop = 0;
    float m_fCurrentLeft = 0, m_fCurrentTop = 0;
    float m_fBodyWidth = 0, m_fBodyHeight = 0;
    int m_nPlacements = 0;
    std::vector<CRpTable*> m_tables;
    std::vector<CPlacement> m_placements;
    std::unique_ptr<CExistedPages> m_pFilled;
};
