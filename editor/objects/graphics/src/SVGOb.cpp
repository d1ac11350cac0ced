/*
 * Paints vector shapes, decides which pixels an oval covers, limits how many vector objects a page
 * takes and opens the property sheets. Painting goes through GDI, while the outline region and the
 * hit test share one pixel-in-ellipse check of their own. The oval's record is reached by casting
 * the attached chunk, so drawing and hit testing give up quietly when the chunk is of another
 * type.
 */
#include "graphics/SVGOb.h"
#include "graphics/SVGGenPpg.h"
#include "objbase/ObPps.h"

#include <algorithm>

#include "GraphicsModule.h"
#include "ObjectSheet.h"
#include "ShapePaint.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/pages/PageData.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "pageview/views/PageViewBase.h"
#include "graphics/resource.h"
#include "win32/messagebox.h"

namespace {

// Fill modes of the object header.
constexpr BYTE kFilled = 2;

// Whether the point's pixel lies in the ellipse that fills the rectangle.
bool InEllipse(const model::Rect& r, model::Point p) {
    // The pixel's centre is measured, hence the 0.5. In a 4 by 4 rectangle at 0,0 pixel (0,0)
    // gives 0.5625 + 0.5625 = 1.125 and is outside, while (1,0) gives 0.0625 + 0.5625 = 0.625 and
    // is inside.
    const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
    // An empty or inverted rectangle contains nothing, and leaving here also avoids dividing by
    // zero.
    if (a <= 0 || b <= 0) return false;
    const double dx = (p.x + 0.5 - (r.left + a)) / a, dy = (p.y + 0.5 - (r.top + b)) / b;
    return dx * dx + dy * dy <= 1.0;
}

model::Rect Inflated(model::Rect r, LONG by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

}  // namespace

void CSVGOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

BOOL CSVGOb::InitNew(CPageViewBase* view) { return graphics::AcceptsAnotherVectorObject(view); }

namespace graphics {

COLORREF ShownColour(int index, int mode) { return ShownRgb(draw::GetPanelColorRGB(index, mode)); }

COLORREF ShownRgb(DWORD rgb) {
    LONG colour = static_cast<LONG>(rgb & 0xFFFFFFu);
    if (draw::PanelColourBits() == 16) colour = model::RoundColorTo16Bit(colour);
    return static_cast<COLORREF>(colour) & 0xFFFFFFu;
}

BOOL AcceptsAnotherVectorObject(CPageViewBase* view) {
    // The limit concerns pixel-addressed panels; without a view there is no page to count on, so
    // the object is accepted.
    if (!view || !model::CurrentPanelDescription().IsPixelAddressed()) return TRUE;
    PageEditHost* host = view->GetEditHost();
    const CPageData* page = host ? host->FindEntry(view->GetPageShown()) : nullptr;
    if (!page || page->CountObjectsWithoutId() < kMaxVectorObjectsOnPage) return TRUE;
    CString text;
    text.Format(graphics::OwnString(IDS_VECTOR_LIMIT).GetString(), kMaxVectorObjectsOnPage);
    MessageBox(nullptr, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

}  // namespace graphics

COvalData* COvalOb::GetData() const { return dynamic_cast<COvalData*>(m_pChunk); }

void COvalOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    COvalData* oval = GetData();
    model::Rect r = DrawRect(target);
    if (!dc || !oval || r.Normalized().IsEmpty()) return;
    {
        // The inner block ends the life of this pen and brush before the crop marks are drawn.
        const graphics::ShapePaint paint(dc, *oval->GetRecord(), oval->RecordByte(SVG_FILL_COLOUR_OFFSET));
        // GDI centres a wide pen on the outline, so half the width is taken off each side to keep
        // the line inside the rectangle: width 4 insets by 2.
        const LONG inset = paint.Width() / 2;
        ::Ellipse(*dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
    }
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

BOOL COvalOb::GetOutlineRgn(CDC*, model::Region* out) const {
    if (!out) return FALSE;
    out->Clear();
    const model::Rect r = m_rect.Normalized();
    for (LONG y = r.top; y < r.bottom; ++y) {
        // Starting at r.right marks a row without a covered pixel. Otherwise the right end mirrors
        // the first pixel: in a 4 by 4 oval row 0 starts at 1 and ends before 4 - 1 = 3.
        LONG first = r.right;
        for (LONG x = r.left; x < r.right; ++x)
            if (InEllipse(r, {x, y})) {
                first = x;
                break;
            }
        if (first < r.right) out->AddRect({first, y, r.right - (first - r.left), y + 1});
    }
    return TRUE;
}

BOOL COvalOb::HitTest(model::Point point) const {
    COvalData* oval = GetData();
    const model::Rect r = m_rect.Normalized();
    const model::Rect outer = Inflated(r, 2);
    if (!oval || !InEllipse(outer, point)) return FALSE;
    const sOBHDR& head = *oval->GetRecord();
    if (head.drawMode == kFilled) return TRUE;
    // An unfilled oval is hit on a band around its line. With gridCode 1 the inner ellipse is 5
    // smaller than the outer, so the band runs from 2 outside the rectangle to 3 inside it. If the
    // inner one shrinks to nothing, the whole oval is hit.
    return InEllipse(Inflated(outer, -(static_cast<LONG>(head.gridCode) + 4)), point) ? FALSE : TRUE;
}

int CSVGOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return graphics::RunObjectSheetWithAttributes<CSVGOb, CSVGDataChunk, CSVGGenPpg>(parent, copy);
}

int COvalOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return graphics::RunObjectSheetWithAttributes<COvalOb, COvalData, COvalGenPpg>(parent, copy);
}
