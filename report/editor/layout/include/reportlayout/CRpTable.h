// The grid every report table prints through: rows and columns laid out in
// millimetres, cells with borders, texts in named styles or their own font,
// pictures and merged blocks, drawn row range by row range in the pixels of
// the report device mapping. Data tables derive from it and fill it from
// the project. The grid grows with its rows and columns: no fixed limit.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "reportlayout_export.h"
#include "afx/CArchive.h"
#include "afxui/afxwin.h"

class CProject;
class CFontContainer;

// Result codes of the grid operations.
enum : int {
    kRpDone = 0,
    kRpNoGrid = 1,
    kRpIndexTooLarge = 2,
    kRpBadRow = 3,
    kRpBadColumn = 4,
    kRpBadScope = 5,
    kRpBadBand = 6,
    kRpBitmapNotLoaded = 7,
    kRpNoBitmap = 8,
};

// Scopes of the per-cell setters.
enum : int { kScopeCell = 0, kScopeRow = 1, kScopeColumn = 2, kScopeAll = 3 };

// The project tables draw panel texts with while pages are drawn; null when none.
CProject* GetDrawingProject();
void SetDrawingProject(CProject* project);
// The version of the template file being read; tables read older records by it.
REPORTLAYOUT_EXPORT int GetTemplateFileVersion();
REPORTLAYOUT_EXPORT void SetTemplateFileVersion(int version);

// A cell's rectangle and its four sides, each a byte: bits 0-4 the width in
// device pixels, bits 5-7 the pen style (5 no line). Lines are black.
class CSimpleRectangle : public CRect {
public:
    enum Side { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
    static constexpr BYTE kNoLine = (5 << 5) | 1;

    void SetSide(int side, int style, int width);
    BYTE GetSide(int side) const { return m_sides[side & 3]; }
    BYTE m_sides[4] = {kNoLine, kNoLine, kNoLine, kNoLine};
    BYTE m_sideMask = 15;  // 1 left, 2 right, 4 top, 8 bottom
};

class REPORTLAYOUT_EXPORT CSimpleTableCell : public CObject, public CSimpleRectangle {
public:
    enum Contents { kNone = 0, kText = 1, kBitmap = 2 };
    enum Merge { kNormal = 0, kMaster = 1, kCovered = 2 };
    enum Placement { kStretch = 1, kNaturalSize = 2, kLineHigh = 3 };
    static constexpr int kMaxMargin = 4095;  // hundredths of a millimetre

    CSimpleTableCell() = default;
    ~CSimpleTableCell() override;

    void SetText(const std::string& text);
    // The position in hundredths of a millimetre; the rectangles follow.
    void SetPosition(int left, int top, int right, int bottom);
    void SetMargins(int left, int top, int right, int bottom);
    void RecalcRects();
    void ClearContents();
    // Millimetres the cell needs (margins included), or -1 when it keeps its row's height.
    float MeasureHeight(HDC dc, CFontContainer& styles);
    void DrawContents(HDC dc, CFontContainer& styles);

    int m_placement = kNaturalSize;
    int m_bitmapPresence = 0;  // 0 none, 2 set
    bool m_keepProportions = true;
    int m_merge = kNormal;
    int m_contents = kNone;
    int m_shadingMode = 2;
    int m_hatch = 3;
    BYTE m_format = 0;  // DT_ bits 0-5
    BYTE m_shadingColour = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int m_marginLeft = 100, m_marginRight = 100, m_marginTop = 100, m_marginBottom = 100;
    int m_style = 3;
    bool m_autoHeight = true;
    CRect m_inner;
    std::string m_text;
    CBitmap* m_pBitmap = nullptr;
    HGLOBAL m_hDib = 0;  // a packed bitmap of the caller's
    bool m_oneLine = true;
    bool m_deleteBitmapObject = false;
    std::unique_ptr<LOGFONT> m_font;

private:
    std::string visibleText() const;
    bool panelText() const;
    void drawLines(HDC dc, CFontContainer& styles, const std::string& text);
    void drawPanelText(HDC dc, const std::string& text);
    void drawBitmap(HDC dc, CFontContainer& styles);
};

class merge_def : public CObject {
public:
    merge_def(int r1, int r2, int c1, int c2) : m_nFirstRow(r1), m_nLastRow(r2), m_nFirstColumn(c1), m_nLastColumn(c2) {}
    int m_nFirstRow, m_nLastRow, m_nFirstColumn, m_nLastColumn;
};

class CLoadedBitmapDesc : public CObject {
public:
    std::unique_ptr<CBitmap> m_bitmap;
    UINT m_nId = 0;
};

class REPORTLAYOUT_EXPORT CLoadedBitmapDescArray {
public:
    // The bitmap of the resource number, loaded on first use; null when none loads.
    CBitmap* Find(UINT id);
    CBitmap* Load(UINT id);
    void Clear() { m_items.clear(); }
    std::size_t GetSize() const { return m_items.size(); }

private:
    std::vector<std::unique_ptr<CLoadedBitmapDesc>> m_items;
};

class REPORTLAYOUT_EXPORT CRpTable : public CObject {
    DECLARE_DYNCREATE(CRpTable)

public:
    CRpTable();
    ~CRpTable() override;

    // Alignment, full page width, page break after, line spacing, width
    // percent (only in templates newer than version 43).
    void Serialize(CArchive& ar) override;
    virtual void FillFromProject(CProject* project);
    virtual BOOL CheckEmpty(CProject* project);
    // -1 stands for the first and for the last row; 3 for a row outside the
    // grid, 1 without grid.
    virtual int DrawRows(HDC dc, int first, int last);

    void CreateGrid(int rows, int columns);
    // The old row count; the new rows' height is `height` whole millimetres
    // when above 0, else the last row's.
    int AppendRows(int count, int height);
    int GetFirstAppendedRow() const { return m_nFirstAppendedRow; }
    int SetRowHeight(int row, float height, int relayout);
    int SetColumnWidth(int column, float width);
    float GetRowHeight(int row) const;
    float GetColumnWidth(int column) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    float GetTableWidth() const;
    void SetOrigin(float x, float y);
    float GetOriginX() const { return m_fOriginX; }
    float GetOriginY() const { return m_fOriginY; }
    void RecalcLayout();
    // Every column width times the factor, then one re-layout.
    void ScaleColumns(float factor);
    void FitRowHeights(HDC dc);
    void BeginRows(int first, float y);
    // The same, laying out only rows first..last (the rows a page draws).
    void BeginRows(int first, int last, float y);
    void EndRows();
    void SetKeepWithNext(int kind, int first, int last, BYTE value);
    BYTE GetKeepWithNext(int row) const;
    bool HasGrid() const { return !m_bNoGrid; }

    int SetCellText(int row, int column, const char* text);
    int SetCellText(int row, int column, const std::string& text);
    int SetCellTextId(int row, int column, UINT id);
    int SetCellNumber(int row, int column, int number);
    int SetCellFont(int row, int column, const LOGFONT& font);
    int SetTextAlignment(int scope, int row, int column, int format);
    int SetTextStyle(int scope, int row, int column, int style);
    int SetAutoHeight(int scope, int row, int column, int flag);
    int SetKeepProportions(int scope, int row, int column, int flag);
    int SetCellShading(int scope, int row, int column, int colour, int mode, int hatch);
    int SetAlternateShading(int band, int first, int firstColumn, int colour, int mode, int hatch);
    int SetCellMargins(int scope, int row, int column, float left, float top, float right, float bottom, int unit);
    int SetTableBorders(int flags, int style, int width, COLORREF colour);
    int SetRowBorders(int row, int flags, int style, int width, COLORREF colour);
    int SetCellBorders(int row, int column, int flags, int style, int width, COLORREF colour);
    int MergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    int SetCellBitmapId(int row, int column, UINT id, int placement, int format);
    int SetCellBitmap(int row, int column, CBitmap* bitmap, int placement, int format);
    int SetCellDib(int row, int column, HGLOBAL dib, int placement, int format);

    // The placement and page break a table's kind prints with, given by its
    // fill from the project: only to a table that has none of its own yet.
    // Its first fill gives them; a template read, the properties' OK or a
    // rebuild that keeps the user's values makes them its own, so that no
    // later fill overwrites what the user chose and the template stores.
    void SetKindSettings(int alignment, int fullPageWidth, int pageBreakAfter);
    CRpTable& MakeSettingsOwn() { m_bOwnSettings = 1; return *this; }
    BYTE HasOwnSettings() const { return m_bOwnSettings; }
    CRpTable& SetAlignment(int value) { m_nAlignment = value; return *this; }
    int GetAlignment() const { return m_nAlignment; }
    CRpTable& SetPageBreakAfter(int value) { m_nPageBreakAfter = value; return *this; }
    int GetPageBreakAfter() const { return m_nPageBreakAfter; }
    CRpTable& SetFullPageWidth(int value) { m_nFullPageWidth = value; return *this; }
    int GetFullPageWidth() const { return m_nFullPageWidth; }
    CRpTable& SetWidthPercent(int value) { m_nWidthPercent = value; return *this; }
    int GetWidthPercent() const { return m_nWidthPercent; }
    CRpTable& SetLineSpacing(int value) { m_nLineSpacing = value; return *this; }
    int GetLineSpacing() const { return m_nLineSpacing; }
    CRpTable& SetKeepNextOnPage(BYTE value) { m_bKeepNextOnPage = value; return *this; }
    BYTE GetKeepNextOnPage() const { return m_bKeepNextOnPage; }
    CRpTable& SetFirstPage(int value) { m_nFirstPage = value; return *this; }
    int GetFirstPage() const { return m_nFirstPage; }

    void ReleaseContent();
    int FillSpacingCombo(CComboBox* combo) const;
    CSimpleTableCell* GetCell(int row, int column);

    CString m_strTitle;
    int m_nContentsLevel = 1;
    int m_nNotFilled = 0;
    int m_nReserved = 0;
    BYTE m_bEmpty = 0;
    int m_nTableKind = -1;
    BYTE m_bFrozen = 0;
    BYTE m_bBuilt = 0;

protected:
    int checkCell(int row, int column) const;
    // The cells a scoped setter reaches, after checking the indices.
    template <typename Apply>
    int forScope(int scope, int row, int column, Apply apply);
    void mergeBlock(const merge_def& merge);
    // The cell (checked by the caller) emptied for a bitmap of this placement.
    CSimpleTableCell& placeBitmap(int row, int column, int placement, int format);
    void layoutRows(int first, int last);
    void freeGrid();

    CLoadedBitmapDescArray m_loadedBitmaps;
    int m_nWidthPercent = 100;
    BYTE m_bOwnSettings = 0;
    std::vector<std::unique_ptr<merge_def>> m_merges;
    std::vector<float> m_rowHeights;
    std::vector<float> m_columnWidths;
    std::vector<BYTE> m_keepWithNext;
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_bNoGrid = 1;
    float m_fOriginX = 0, m_fOriginY = 0;
    int m_nSavedOffsetY = 0;
    int m_nBegunFirst = 0, m_nBegunLast = -1;
    int m_nAlignment = 0;
    int m_nPageBreakAfter = 0;
    int m_nFullPageWidth = 0;
    // A deque: cells never move, and each is not a heap block of its own.
    std::deque<CSimpleTableCell> m_cells;
    int m_nFirstAppendedRow = 0;
    int m_nFirstPage = -1;
    int m_nLineSpacing = 2;
    int m_nFormatCopyMask = 0;
    BYTE m_bKeepNextOnPage = 1;
};
