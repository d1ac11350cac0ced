// The free items of a band besides tables: texts, dates, times, page
// numbers, bitmaps and lines. The text-like items and the bitmap draw
// through a frame cell placed in millimetres; the line item draws one line.
#pragma once
#include <ctime>
#include "reportlayout_export.h"
#include "reportlayout/CLine.h"
#include "reportlayout/CTableCell.h"
#include "reportlayout/ReportTree.h"

class REPORTLAYOUT_EXPORT CTextItem : public CBasicItem {
    DECLARE_SERIAL(CTextItem)
public:
    using XTreeItem = TreeInterface;
    // Alignment locks within the band: 0 none, 1 left or top, 2 centre or
    // middle, 3 right or bottom.
    static constexpr int kAlignmentLocks = 4;

    // The look of the item defaults, 160 × 6 mm at the top left.
    CTextItem();
    void ApplyMapping(const CMappingRecord& mapping) { m_cell.SetMapping(mapping); }
    void SetPosition(float left, float top, float right, float bottom) { m_cell.SetPosition(left, top, right, bottom, 0); }
    void GetPosition(float& left, float& top, float& right, float& bottom) const {
        m_cell.GetPosition(left, top, right, bottom);
    }
    void SetSize(float height, float width);
    void GetSize(float& height, float& width) const;
    // In the unit of the item defaults.
    void SetMargins(float left, float top, float right, float bottom);
    void GetMargins(float& left, float& top, float& right, float& bottom) const {
        m_cell.GetMargins(left, top, right, bottom);
    }
    void SetFont(const LOGFONT& font) { m_cell.SetFont(font); }
    const LOGFONT& GetFont() const { return m_cell.GetFont(); }
    void SetTextColor(COLORREF colour) { m_cell.SetTextColour(colour); }
    COLORREF GetTextColor() const { return m_cell.GetTextColour(); }
    void SetFormat(int format) { m_cell.SetFormat(format); }
    int GetFormat() const { return m_cell.GetFormat(); }
    void SetBackgroundColor(COLORREF colour);
    COLORREF GetBackgroundColor() const { return m_cell.GetBackgroundColour(); }
    // A lock outside 0 to 3 becomes 0.
    void SetAlignment(int horizontal, int vertical);
    int GetHorizontalAlignment() const { return m_nHorizontalAlignment; }
    int GetVerticalAlignment() const { return m_nVerticalAlignment; }
    // Whether the cell's internal margins are drawn as a guide.
    void SetShowInternalMargins(BOOL show) { m_cell.SetHideGuide(show ? 0 : 1); }
    BOOL GetShowInternalMargins() const { return m_cell.GetHideGuide() == 0; }
    // The text left to right within the cell: 0 left, 1 centre, 2 right (the
    // cell format's placement bits; the other format bits are kept).
    void SetTextAlignment(int alignment);
    int GetTextAlignment() const;
    void SetFitToText(BYTE fit) { m_bFitToText = fit; }
    BYTE GetFitToText() const { return m_bFitToText; }
    void FitToText(HDC dc, float maxWidth);
    CTableCell& GetCell() { return m_cell; }

    virtual void Draw(HDC dc);
    // The linked field's value, after its name and ": " when the item prints
    // the name; only for an item that uses a field.
    virtual void RefreshFieldText();
    virtual void SetText(const CString& text) { m_cell.SetText(text); }
    virtual CString GetText() const { return m_cell.GetText(); }
    // What the item prints in place of its text; the text itself for most kinds.
    virtual CString GetGeneratedText() const { return GetText(); }

    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }
    // The item base record, the cell with its text and the two locks.
    void Serialize(CArchive& ar) override;

protected:
    int m_nHorizontalAlignment = 0;
    int m_nVerticalAlignment = 0;
    BYTE m_bFitToText = 1;
    CTableCell m_cell;

private:
    XTreeItem m_xTreeItem{kTextItemNode};
};

// What date and time items show: 0 the time of each refresh, 1 the time the
// item holds.
constexpr int kToday = 0, kStoredTime = 1;

// What date and time items share: a broken-down time, shown in one of the
// styles of their formatting with "#" standing for the separator.
class REPORTLAYOUT_EXPORT CTimeStampItem : public CTextItem {
public:
    using Formatter = CString (*)(const std::tm& record, int style, const CString& separator);

    // The stamp type (kToday, kStoredTime); the node's type code stays CBasicItem's.
    void SetType(int type) { m_nStampType = type; }
    int GetType() const { return m_nStampType; }
    void SetStyle(int style) { m_nStyle = style; }
    int GetStyle() const { return m_nStyle; }
    void SetSeparator(const CString& separator) { m_strSeparator = separator; }
    const CString& GetSeparator() const { return m_strSeparator; }
    void SetRecord(const std::tm& record) { m_record = record; }
    const std::tm& GetRecord() const { return m_record; }
    void TakeCurrentTime();
    void Format();
    // Formats first, so a changed style or separator shows at once.
    void Draw(HDC dc) override;
    // Only a stamp of the refresh's time takes the clock again.
    void RebuildFromProject(CProject* project) override;
    // The text item's record, the style, type, separator and the stored time.
    void Serialize(CArchive& ar) override;

protected:
    // Takes the current time and shows it.
    CTimeStampItem(int nodeType, int treeImage, int stampType, const char* separator, Formatter format);

private:
    int m_nStampType;
    int m_nStyle = 0;
    CString m_strSeparator;
    std::tm m_record{};
    Formatter m_format;
};

// Styles 0 to 11, "/" by default; shows the date it holds unless made a "Today" date.
class REPORTLAYOUT_EXPORT CDateItem : public CTimeStampItem {
    DECLARE_SERIAL(CDateItem)
public:
    using XTreeItem = TreeInterface;
    CDateItem();
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

private:
    XTreeItem m_xTreeItem{kDateItemNode};
};

// Styles 0 to 3, ":" by default; shows the time of each refresh unless told otherwise.
class REPORTLAYOUT_EXPORT CTimeItem : public CTimeStampItem {
    DECLARE_SERIAL(CTimeItem)
public:
    using XTreeItem = TreeInterface;
    CTimeItem();
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

private:
    XTreeItem m_xTreeItem{kTimeItemNode};
};

class REPORTLAYOUT_EXPORT CPagenumItem : public CTextItem {
    DECLARE_SERIAL(CPagenumItem)
public:
    using XTreeItem = TreeInterface;
    // Scope: 0 the report, 1 the section. Style: 0 total pages, 1 current page.
    CPagenumItem();
    void SetValue(int value) { m_nValue = value; }
    // The number the layout view gave it.
    CString GetGeneratedText() const override;
    int GetValue() const { return m_nValue; }
    void SetScope(int scope);
    int GetScope() const { return m_nScope; }
    void SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    // Draws the value the layout view gave it.
    void Draw(HDC dc) override;
    void Serialize(CArchive& ar) override;
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

private:
    int m_nValue = 0;
    // The number the record holds: kept as read, since the number shown
    // belongs to the page drawn and showing a page is no change.
    int m_nStoredValue = 0;
    int m_nScope = 0;
    int m_nStyle = 1;
    XTreeItem m_xTreeItem{kPagenumItemNode};
};

class REPORTLAYOUT_EXPORT CBitmapItem : public CBasicItem {
    DECLARE_SERIAL(CBitmapItem)
public:
    using XTreeItem = TreeInterface;
    // File kinds the image came from.
    static constexpr int kBmpFile = 6, kDibFile = 7;

    CBitmapItem();
    ~CBitmapItem() override;
    CBitmapItem(const CBitmapItem&) = delete;
    CBitmapItem& operator=(const CBitmapItem&) = delete;
    void ApplyMapping(const CMappingRecord& mapping) { m_cell.SetMapping(mapping); }
    void SetPosition(float left, float top, float right, float bottom) { m_cell.SetPosition(left, top, right, bottom, 0); }
    void GetPosition(float& left, float& top, float& right, float& bottom) const {
        m_cell.GetPosition(left, top, right, bottom);
    }
    void SetSize(float height, float width);
    void GetSize(float& height, float& width) const;
    void SetFilePath(const CString& path) { m_strFilePath = path; }
    const CString& GetFilePath() const { return m_strFilePath; }
    // A packed device-independent bitmap; the item owns it from now on.
    void SetImage(HGLOBAL image);
    HGLOBAL GetImage() const { return m_hImage; }
    void SetEmbedded(BYTE embedded) { m_bEmbedded = embedded; }
    BYTE IsEmbedded() const { return m_bEmbedded; }
    void SetImageWidth(int pixels) { m_nImageWidth = pixels; }
    void SetImageHeight(int pixels) { m_nImageHeight = pixels; }
    // The image's size at the layout view's resolution, whole millimetres.
    int GetOriginalWidthMm() const;
    int GetOriginalHeightMm() const;
    void SetFileKind(int kind) { m_nFileKind = kind; }
    int GetFileKind() const { return m_nFileKind; }
    // 0 free, 1 to 9 the cells of a 3 × 3 grid row by row from the top left.
    void SetAlignment(int alignment) { m_nAlignment = alignment; }
    int GetAlignment() const { return m_nAlignment; }
    BOOL IsAligned() const { return m_nAlignment != 0; }
    // 1 left, 2 centre, 3 right; 0 when free (or the grid cell is unknown).
    int GetHorizontalAlignment() const;
    // 1 top, 2 middle, 3 bottom; 0 when free.
    int GetVerticalAlignment() const;
    void SetFit(BYTE topBottom, BYTE leftRight);
    BYTE GetFitTopBottom() const { return m_bFitTopBottom; }
    BYTE GetFitLeftRight() const { return m_bFitLeftRight; }
    void SetLockAspect(BYTE lock) { m_bLockAspect = lock; }
    BYTE GetLockAspect() const { return m_bLockAspect; }
    // Placement: CTableCell::kStretched or kNaturalSize.
    void DrawImage(HDC dc, int placement);
    CTableCell& GetCell() { return m_cell; }
    // Templates before version 49 hold a device bitmap in place of the packed one.
    void Serialize(CArchive& ar) override;
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

private:
    int gridCell() const { return m_nAlignment >= 1 && m_nAlignment <= 9 ? m_nAlignment - 1 : -1; }
    int originalMm(int pixels) const;

    BYTE m_bLockAspect = 1;
    BYTE m_bFitLeftRight = 0;
    BYTE m_bFitTopBottom = 0;
    int m_nAlignment = 1;
    int m_nImageWidth = 100;
    int m_nImageHeight = 100;
    BYTE m_bEmbedded = 0;
    HGLOBAL m_hImage = 0;
    int m_nFileKind = 0;
    CTableCell m_cell;
    CString m_strFilePath;
    XTreeItem m_xTreeItem{kBitmapItemNode};
};

class REPORTLAYOUT_EXPORT CLineItem : public CBasicItem {
    DECLARE_SERIAL(CLineItem)
public:
    using XTreeItem = TreeInterface;

    // A horizontal line 100 mm long in the defaults' pen, spanning the band.
    CLineItem();
    void ApplyMapping(const CMappingRecord& mapping);
    void SetPosition(float left, float top, float right, float bottom);
    void GetPosition(float& left, float& top, float& right, float& bottom) const;
    void SetSize(float height, float width);
    void GetSize(float& height, float& width) const;
    // The indexes of the line style page's lists: style 0 solid, 1 dashed,
    // 2 dotted, 3 dash-dot, 4 dash-dot-dot; end 0 round, 1 square, 2 flat.
    void SetStyle(int width, int styleIndex, COLORREF colour, int endCapIndex);
    void GetStyle(int& width, int& styleIndex, COLORREF& colour, int& endCapIndex) const;
    void SetFit(BYTE topBottom, BYTE leftRight);
    BYTE GetFitTopBottom() const { return m_bFitTopBottom; }
    BYTE GetFitLeftRight() const { return m_bFitLeftRight; }
    void SetAlignment(int horizontal, int vertical);
    int GetHorizontalAlignment() const { return m_nHorizontalAlignment; }
    int GetVerticalAlignment() const { return m_nVerticalAlignment; }
    void Draw(HDC dc) { m_line.Draw(dc); }
    const CILine& GetLine() const { return m_line; }
    void Serialize(CArchive& ar) override;
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

private:
    void placeLine() { m_line.SetLogicalEnds(m_fLeft, m_fTop, m_fRight, m_fBottom); }

    CILine m_line;
    BYTE m_bFitLeftRight = 1;
    BYTE m_bFitTopBottom = 0;
    int m_nHorizontalAlignment = 0;
    int m_nVerticalAlignment = 1;
    float m_fLeft = 0, m_fTop = 0, m_fRight = 100, m_fBottom = 0;
    XTreeItem m_xTreeItem{kLineItemNode};
};

// After a text style is removed: text items that print in it lose it, those
// on a later style follow it down by one.
REPORTLAYOUT_EXPORT void ForgetRemovedStyle(CReport& report, int removedStyle);
