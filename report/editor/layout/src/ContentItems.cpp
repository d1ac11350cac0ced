/*
 * Implements the items a report page is built of: text, date, time, page number, bitmap and line.
 * Text and bitmap items keep position and look in a table cell and draw through it; a line item
 * keeps its own ends and passes them to a line object. Date, time and page number items are text
 * items that put generated text into the cell when drawn. ForgetRemovedStyle keeps the style
 * numbers of text items in step with the style list.
 */
#include "reportlayout/ContentItems.h"

#include <cmath>

#include "reportlayout/ImageBMP.h"
#include "win32/memory.h"
#include "reportshell/CDefault.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/DateTimeFormat.h"

// The number is the schema stored with objects of the class; a changed number makes MFC reject
// older stored objects unless the schema is versionable. Date and time items name CTextItem as
// runtime base, passing over CTimeStampItem, which has no entry here.
IMPLEMENT_SERIAL(CTextItem, CBasicItem, 1)
IMPLEMENT_SERIAL(CDateItem, CTextItem, 1)
IMPLEMENT_SERIAL(CTimeItem, CTextItem, 1)
IMPLEMENT_SERIAL(CPagenumItem, CTextItem, 1)
IMPLEMENT_SERIAL(CBitmapItem, CBasicItem, 1)
IMPLEMENT_SERIAL(CLineItem, CBasicItem, 1)

namespace {

constexpr int kNoLineSide = 5;
constexpr int kBackgroundHatch = 1;
constexpr const char* kPageNumberText = "Page number";

// Values outside the range, such as -1, become 0, no lock.
int lockOrNone(int lock) { return lock >= 0 && lock < CTextItem::kAlignmentLocks ? lock : 0; }

// Keeps the cell's left and top and gives it the size.
template <typename Cell>
void resize(Cell& cell, float height, float width) {
    float left, top, right, bottom;
    cell.GetPosition(left, top, right, bottom);
    // With left at 20, a width of 50 puts the right edge at 70. Unit 0 matters: GetPosition
    // returns millimetres, and unit 1 would multiply them by 25.4. Height comes before width in
    // the parameters.
    cell.SetPosition(left, top, std::fabs(left + width), std::fabs(top + height), 0);
}

template <typename Cell>
void measure(const Cell& cell, float& height, float& width) {
    float left, top, right, bottom;
    cell.GetPosition(left, top, right, bottom);
    // Absolute differences give a positive size even when the edges are swapped.
    height = std::fabs(top - bottom);
    width = std::fabs(right - left);
}

// Pen styles 1 to 4 are the list's own positions; every other is solid.
constexpr int kLastPenStyleIndex = 4;
constexpr int kSquareCap = 0x100, kFlatCap = 0x200;

}  // namespace

CTextItem::CTextItem() {
    m_nType = kTextItemNode;
    m_nTreeImage = 4;
    const CDefault& defaults = GetDefaults();
    m_cell.SetContents(CTableCell::kText);
    m_cell.SetPosition(0, 0, 160, 6, defaults.GetUnit());
    m_cell.SetSide(CRectangle::kAllSides, 1, kNoLineSide, 0);
    float left, top, right, bottom;
    defaults.GetTextMargins(left, top, right, bottom);
    m_cell.SetMargins(left, top, right, bottom, defaults.GetUnit());
    m_cell.SetText(defaults.GetDefaultText());
    m_cell.SetFormat(defaults.GetDefaultFormat());
    m_cell.SetFont(defaults.GetDefaultFont());
    m_cell.SetBackground(CTableCell::kSolid, defaults.GetDefaultBackground(), kBackgroundHatch);
    m_cell.SetTextColour(0);
}

void CTextItem::SetSize(float height, float width) { resize(m_cell, height, width); }

void CTextItem::GetSize(float& height, float& width) const { measure(m_cell, height, width); }

void CTextItem::SetMargins(float left, float top, float right, float bottom) {
    // Margins arrive in the default unit, while SetSize takes millimetres.
    m_cell.SetMargins(left, top, right, bottom, GetDefaults().GetUnit());
}

void CTextItem::SetBackgroundColor(COLORREF colour) { m_cell.SetBackground(CTableCell::kSolid, colour, kBackgroundHatch); }

void CTextItem::SetAlignment(int horizontal, int vertical) {
    m_nHorizontalAlignment = lockOrNone(horizontal);
    m_nVerticalAlignment = lockOrNone(vertical);
}

void CTextItem::SetTextAlignment(int alignment) {
    const int placement = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    // DT_LEFT is zero, so left comes about by clearing the other two bits. The remaining format
    // flags are kept.
    m_cell.SetFormat((m_cell.GetFormat() & ~(DT_CENTER | DT_RIGHT)) | placement);
}

int CTextItem::GetTextAlignment() const {
    const int format = m_cell.GetFormat();
    // Centre is tested first and wins if both bits are set.
    return (format & DT_CENTER) != 0 ? 1 : (format & DT_RIGHT) != 0 ? 2 : 0;
}

void CTextItem::FitToText(HDC dc, float maxWidth) {
    if (m_bFitToText == 1) m_cell.FitText(dc, maxWidth);
}

void CTextItem::Draw(HDC dc) { m_cell.Draw(dc); }

void CTextItem::RefreshFieldText() {
    if (m_bUsesField != 1) return;
    // With the name switched on the text reads "Name: value". Without a field container just the
    // label is left, or nothing.
    CString text = m_bPrintFieldName == 1 ? m_strFieldName + ": " : CString();
    if (const CFieldContainer* fields = GetFieldContainer()) text += fields->GetValueByName(m_strFieldName);
    SetText(text);
}

CTimeStampItem::CTimeStampItem(int nodeType, int treeImage, int stampType, const char* separator, Formatter format)
    : m_nStampType(stampType), m_strSeparator(separator), m_format(format) {
    m_nType = nodeType;
    m_nTreeImage = treeImage;
    // Taken and formatted at once, so a new item has text before its first drawing.
    TakeCurrentTime();
    Format();
}

void CTimeStampItem::TakeCurrentTime() {
    // Other stamp types keep the record they have.
    if (m_nStampType == kToday || m_nStampType == kStoredTime) m_record = CurrentLocalTime();
}

void CTimeStampItem::Format() { SetText(m_format(m_record, m_nStyle, m_strSeparator)); }

void CTimeStampItem::Draw(HDC dc) {
    // Formatted again at each drawing, so a changed style, separator or record shows without a
    // further call.
    Format();
    CTextItem::Draw(dc);
}

void CTimeStampItem::RebuildFromProject(CProject*) {
    // Items of type kToday follow the clock on a rebuild; a stored time is left as it is.
    if (m_nStampType != kToday) return;
    TakeCurrentTime();
    Format();
}

CDateItem::CDateItem() : CTimeStampItem(kDateItemNode, 8, kStoredTime, "/", &FormatDateRecord) {}

CTimeItem::CTimeItem() : CTimeStampItem(kTimeItemNode, 9, kToday, ":", &FormatTimeRecord) {}

CPagenumItem::CPagenumItem() {
    m_nType = kPagenumItemNode;
    m_nTreeImage = 10;
    SetText(kPageNumberText);
}

void CPagenumItem::SetScope(int scope) {
    m_nScope = scope;
    // Back to the placeholder; the number goes into the cell just for the time of Draw.
    SetText(kPageNumberText);
}

void CPagenumItem::SetStyle(int style) {
    m_nStyle = style;
    SetText(kPageNumberText);
}

CString CPagenumItem::GetGeneratedText() const {
    CString number;
    number.Format("%d", m_nValue);
    return number;
}

// The number is the page's, not the template's: the item's own text is back
// once drawn, so showing a page changes nothing a save would write.
void CPagenumItem::Draw(HDC dc) {
    const CString own = GetText();
    SetText(GetGeneratedText());
    CTextItem::Draw(dc);
    SetText(own);
}

CBitmapItem::CBitmapItem() {
    m_nType = kBitmapItemNode;
    m_nTreeImage = 5;
    m_cell.SetContents(CTableCell::kBitmap);
    m_cell.SetPosition(0, 0, 70, 70, 0);
    m_cell.SetSide(CRectangle::kAllSides, 1, kNoLineSide, 0);
}

CBitmapItem::~CBitmapItem() {
    // The item owns the memory block given to SetImage.
    if (m_hImage) GlobalFree(m_hImage);
}

void CBitmapItem::SetSize(float height, float width) { resize(m_cell, height, width); }

void CBitmapItem::GetSize(float& height, float& width) const { measure(m_cell, height, width); }

void CBitmapItem::SetImage(HGLOBAL image) {
    // Setting the same handle again must not free it, or the item would keep a handle to freed
    // memory.
    if (m_hImage && m_hImage != image) GlobalFree(m_hImage);
    m_hImage = image;
}

int CBitmapItem::originalMm(int pixels) const {
    const int dpi = GetDeviceInfo().GetScreenDpiX();
    // At 96 dpi, 96 pixels are 25.4 mm, cut to 25. An unknown resolution gives 0 instead of a
    // division by zero.
    return dpi > 0 ? static_cast<int>(static_cast<double>(pixels) * 25.4 / dpi) : 0;
}

int CBitmapItem::GetOriginalWidthMm() const { return originalMm(m_nImageWidth); }

int CBitmapItem::GetOriginalHeightMm() const { return originalMm(m_nImageHeight); }

// Grid cells are numbered row by row, three to a row, from 0: cell 5 is column 3 here and row 2
// below. A negative cell means no alignment, 0.
int CBitmapItem::GetHorizontalAlignment() const { return gridCell() < 0 ? 0 : gridCell() % 3 + 1; }

int CBitmapItem::GetVerticalAlignment() const { return gridCell() < 0 ? 0 : gridCell() / 3 + 1; }

void CBitmapItem::SetFit(BYTE topBottom, BYTE leftRight) {
    m_bFitTopBottom = topBottom;
    m_bFitLeftRight = leftRight;
}

// Turns the stored image into a bitmap for this device and draws the cell with it. An item that is
// not embedded, or whose image cannot be converted, draws nothing, not even its sides.
void CBitmapItem::DrawImage(HDC dc, int placement) {
    if (!m_bEmbedded) return;
    CBitmap bitmap;
    if (m_hImage) {
        const HBITMAP converted = BitmapFromDib(dc, m_hImage);
        if (!converted) return;
        // The local object owns the converted bitmap and deletes it on return, so the cell must be
        // drawn within this method.
        bitmap.Attach(reinterpret_cast<HGDIOBJ>(converted));
        m_cell.SetBitmap(&bitmap, placement, 0);
    }
    m_cell.Draw(dc);
}

CLineItem::CLineItem() {
    m_nType = kLineItemNode;
    m_nTreeImage = 7;
    const CDefault& defaults = GetDefaults();
    m_line.SetStyle(defaults.GetLineWidth(), defaults.GetPenStyle(), defaults.GetLineColour(), defaults.GetEndCap());
    placeLine();
}

void CLineItem::ApplyMapping(const CMappingRecord& mapping) {
    m_line.SetMapping(mapping);
    // The line is placed anew once the mapping has changed.
    placeLine();
}

void CLineItem::SetPosition(float left, float top, float right, float bottom) {
    m_fLeft = left;
    m_fTop = top;
    m_fRight = right;
    m_fBottom = bottom;
    placeLine();
}

void CLineItem::GetPosition(float& left, float& top, float& right, float& bottom) const {
    left = m_fLeft;
    top = m_fTop;
    right = m_fRight;
    bottom = m_fBottom;
}

void CLineItem::SetSize(float height, float width) {
    // The left and top stay; the far end moves.
    SetPosition(m_fLeft, m_fTop, std::fabs(m_fLeft + width), std::fabs(m_fTop + height));
}

void CLineItem::GetSize(float& height, float& width) const {
    height = std::fabs(m_fTop - m_fBottom);
    width = std::fabs(m_fRight - m_fLeft);
}

// Takes list positions, not pen values; GetStyle translates back. End cap 2 is stored as kFlatCap
// and read as 2 again, and an unknown position becomes 0 for both.
void CLineItem::SetStyle(int width, int styleIndex, COLORREF colour, int endCapIndex) {
    const int penStyle = styleIndex >= 1 && styleIndex <= kLastPenStyleIndex ? styleIndex : 0;
    const int endCap = endCapIndex == 1 ? kSquareCap : endCapIndex == 2 ? kFlatCap : 0;
    m_line.SetStyle(width, penStyle, colour, endCap);
}

void CLineItem::GetStyle(int& width, int& styleIndex, COLORREF& colour, int& endCapIndex) const {
    int penStyle = 0, endCap = 0;
    m_line.GetStyle(width, penStyle, colour, endCap);
    styleIndex = penStyle >= 1 && penStyle <= kLastPenStyleIndex ? penStyle : 0;
    endCapIndex = endCap == kSquareCap ? 1 : endCap == kFlatCap ? 2 : 0;
}

void CLineItem::SetFit(BYTE topBottom, BYTE leftRight) {
    m_bFitTopBottom = topBottom;
    m_bFitLeftRight = leftRight;
}

void CLineItem::SetAlignment(int horizontal, int vertical) {
    m_nHorizontalAlignment = lockOrNone(horizontal);
    m_nVerticalAlignment = lockOrNone(vertical);
}

// Call it once for a removed style, as a second call would shift the numbers again. After removal
// of style 2, items with 2 stop using a style, 5 becomes 4 and 1 stays.
void ForgetRemovedStyle(CReport& report, int removedStyle) {
    report.ForEachItem([removedStyle](CBasicItem& item) {
        // The cast also accepts date, time and page number items, which derive from CTextItem.
        auto* text = dynamic_cast<CTextItem*>(&item);
        if (!text) return;
        CTableCell& cell = text->GetCell();
        if (cell.GetStyleNumber() == removedStyle) cell.SetUseStyle(0);
        else if (cell.GetStyleNumber() > removedStyle) cell.SetStyleNumber(cell.GetStyleNumber() - 1);
    });
}
