// The trend window's drawing, placement limit, description and legend.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendWndData.h"

#include "trends/TrendWindowOb.h"

#include "model/chunks/LanguageFont.h"

#include <algorithm>
#include <cstring>

#include "TrendsModule.h"
#include "drawcore/PanelColours.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/touch/TrendCurveDraw.h"
#include "objbase/ObAttribPpg.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"
#include "kernel/objects/PanelWindow.h"
#include "modelservices/EditorState.h"
#include "touchobjects/TCPps.h"
#include "trends/TrendIds.h"
#include "trends/TrendWindowPages.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32ui/gdi.h"

namespace trends {

namespace {

constexpr float kPercent = 0.01f;
constexpr UINT kLineColourCommand = 33069, kFillColourCommand = 33070, kTextColourCommand = 33078,
               kBackgroundColourCommand = 33103;
// Two record fields are compared with this value: touch.textBackground for the window and
// touch.head.drawMode for the plot.
constexpr BYTE kTransparent = 1;
constexpr COLORREF kLegendBackground = 0xDFFFFF;
constexpr UINT kAttributeTemplate = 3442;
constexpr int kLegendTop = 18, kLegendStep = 13, kLegendSquare = 7;

// False as well when there is no current panel, so colours then stay unrounded.
bool HighColourPanel() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel && panel->highColourDisplay != 0;
}

int EditorLanguage() { return PanelWindow().editLanguage; }

// The mask clears the top byte of the COLORREF and leaves the three colour bytes.
COLORREF Colour(BYTE index, int palette) { return draw::GetDrawColor(index, palette) & 0xFFFFFF; }

COLORREF Rounded(COLORREF colour) {
    return HighColourPanel() ? static_cast<COLORREF>(model::RoundColorTo16Bit(static_cast<LONG>(colour))) & 0xFFFFFF
                             : colour;
}

// A GDI object selected for as long as it lives, deleted afterwards.
class Selected {
public:
    // Pass owned as false for an object this class must not delete, such as a stock brush.
    Selected(HDC dc, HGDIOBJ object, bool owned = true) : dc_(dc), object_(object), owned_(owned) {
        old_ = SelectObject(dc, object);
    }
    // The previous object goes back first, because GDI does not delete a pen or brush that is
    // still selected into a device context.
    ~Selected() {
        SelectObject(dc_, old_);
        if (owned_) DeleteObject(object_);
    }
    // A copy would restore and delete the same object a second time, so copying is ruled out.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_, old_;
    bool owned_;
};

HGDIOBJ Pen(int style, int width, COLORREF colour) { return reinterpret_cast<HGDIOBJ>(CreatePen(style, width, colour)); }
HGDIOBJ Brush(COLORREF colour) { return reinterpret_cast<HGDIOBJ>(CreateSolidBrush(colour)); }

// The curves' series drawn with the window layer's pens and brushes.
class GdiCurvePainter : public model::TrendCurvePainter {
public:
    explicit GdiCurvePainter(HDC dc) : dc_(dc) {}
    // Each BeginLines needs one EndLines before the next BeginLines, since the members hold just
    // one saved pen and mode. The transparent mode leaves the gaps of a broken line unpainted.
    void BeginLines(model::TrendPenStyle style, int width, DWORD colour) override {
        // The style goes straight to CreatePen, so the values of TrendPenStyle have to agree with
        // the PS_ constants.
        pen_ = Pen(style, width, colour);
        old_ = SelectObject(dc_, pen_);
        mode_ = SetBkMode(dc_, TRANSPARENT);
    }
    void Segment(model::Point from, model::Point to) override {
        MoveToEx(dc_, from.x, from.y, nullptr);
        LineTo(dc_, to.x, to.y);
    }
    void EndLines() override {
        SelectObject(dc_, old_);
        DeleteObject(pen_);
        SetBkMode(dc_, mode_);
    }
    // FillRect takes its brush as an argument, so nothing is selected here and a bar may be filled
    // whether or not a pen is in use.
    void FillBar(const model::Rect& bar, DWORD colour) override {
        const RECT r{bar.left, bar.top, bar.right, bar.bottom};
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &r, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }

private:
    HDC dc_;
    // Valid only between BeginLines and EndLines.
    HGDIOBJ pen_ = nullptr, old_ = nullptr;
    int mode_ = OPAQUE;
};

// The cast cuts off the fraction: 33 percent of 250 is 82.5 and gives 82.
LONG Portion(LONG size, LONG percent) {
    return static_cast<LONG>(static_cast<float>(size) * static_cast<float>(percent) * kPercent);
}

}  // namespace

// The four plot values are percentages of the area: left offset, top offset, width and height. For
// an area of 200 by 100 at the origin, 10, 20, 80 and 60 give left 20, top 20, right 180 and
// bottom 80. Right and bottom are counted from the plot's own left and top, not from the area's.
model::Rect PlotRect(const sTRENDWNDREC& window, const model::Rect& area) {
    const LONG width = area.Width(), height = area.Height();
    model::Rect plot;
    plot.left = area.left + Portion(width, window.plot[0]);
    plot.top = area.top + Portion(height, window.plot[1]);
    plot.right = plot.left + Portion(width, window.plot[2]);
    plot.bottom = plot.top + Portion(height, window.plot[3]);
    return plot;
}

// Returns only the inner lines that split the span into marks + 1 parts, without its two ends: 0
// to 100 with 3 marks gives 25, 50 and 75. Zero or fewer marks give an empty list.
std::vector<LONG> GridLinePositions(LONG from, LONG to, int marks) {
    std::vector<LONG> positions;
    // Each position comes from the whole span, so cut-off fractions do not add up: 0 to 10 with 3
    // marks gives 2, 5 and 7. The product is formed in 64 bits so that a wide span times i cannot
    // overflow.
    for (int i = 1; i <= marks; ++i)
        positions.push_back(from + static_cast<LONG>(static_cast<long long>(to - from) * i / (marks + 1)));
    return positions;
}

// A frame wider than half the plot turns the result inside out: a plot 10 wide with a frame of 6
// gets left 6 and right 4. Draw tests for this before it draws the contents.
model::Rect InsideFrame(const model::Rect& plot, int frameWidth) {
    return {plot.left + frameWidth, plot.top + frameWidth, plot.right - frameWidth, plot.bottom - frameWidth};
}

}  // namespace trends

// The base starts without a chunk. Attaching it in the body runs this class's AttachData, which
// also fills m_title.
CTrendWindowOb::CTrendWindowOb(CObDataChunk* chunk) : CTouchOb(nullptr) {
    if (chunk) AttachData(chunk);
}

// Null both when no chunk is attached and when the chunk is of another kind, so callers test the
// result.
CTrendWndData* CTrendWindowOb::Window() const { return dynamic_cast<CTrendWndData*>(m_pChunk); }

// The title text is taken over here, and DrawTitle reads m_title, not the record. A title changed
// in the record therefore does not reach the drawing by itself. With a chunk of another kind
// m_title stays as it was.
void CTrendWindowOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    const auto* window = dynamic_cast<const CTrendWndData*>(chunk);
    if (!window) return;
    m_title.PutNormalized(CString(win32::textAt(window->GetWindowRecord().title).c_str()));
}

// Paints from back to front: the window around the plot, the plot, the title, the grid, the curves
// and the crop marks. Non-zero flags give a reduced drawing: colours are not rounded, transparent
// parts are filled with the clear colour, and grid, curves and crop marks are left out.
void CTrendWindowOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    CTrendWndData* data = Window();
    if (!dc || !data) return;
    using namespace trends;
    const sTRENDWNDREC& window = data->GetWindowRecord();
    const HDC hdc = dc->GetSafeHdc();
    const int palette = window.touch.head.paletteKind;
    const bool round = HighColourPanel() && flags == 0;
    auto shown = [&](BYTE index) { return round ? Rounded(Colour(index, palette)) : Colour(index, palette); };
    const COLORREF frame = shown(window.frameColour), background = shown(window.background);
    const COLORREF plotFrame = shown(window.plotFrameColour), plotBackground = shown(window.plotBackground);
    const COLORREF clear = static_cast<COLORREF>(data->GetColour5()) & 0xFFFFFF;
    const model::Rect w = DrawRect(target);
    const model::Rect plot = PlotRect(window, w);
    const bool windowTransparent = window.touch.textBackground == kTransparent;
    const bool plotTransparent = window.touch.head.drawMode == kTransparent;

    {
        // A frame of width 0 shows no line: a pixel in the background colour.
        Selected pen(hdc, window.frameWidth ? Pen(PS_SOLID, window.frameWidth, frame) : Pen(PS_SOLID, 1, background));
        // Opaque windows get their background, transparent ones the clear colour or, with flags of
        // 0, no fill. The hollow brush is a stock object, so the ownership argument must stay the
        // exact opposite of the case that picks it.
        Selected brush(hdc, !windowTransparent ? Brush(background)
                            : flags           ? Brush(clear)
                                              : GetStockObject(HOLLOW_BRUSH),
                       !windowTransparent || flags);
        // A filled window is clipped to the part outside the plot. Without that its fill would
        // cover the plot area, and a transparent plot would show the window's background and not
        // what lies behind.
        if (!windowTransparent || flags) {
            POINT corners[4] = {{w.left, w.top}, {w.right, w.bottom}, {plot.left, plot.top}, {plot.right, plot.bottom}};
            // Clip regions are measured in device units while the rectangles are logical, so the
            // corners are converted first.
            LPtoDP(hdc, corners, 4);
            const HRGN outside = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
            const HRGN inside = CreateRectRgn(corners[2].x, corners[2].y, corners[3].x, corners[3].y);
            CombineRgn(outside, outside, inside, RGN_DIFF);
            SelectClipRgn(hdc, outside);
            ::Rectangle(hdc, w.left, w.top, w.right, w.bottom);
            // The clip has to go before the plot is drawn, as it shuts out just that area.
            // SelectClipRgn works on a copy, so both regions can be deleted afterwards.
            SelectClipRgn(hdc, nullptr);
            DeleteObject(reinterpret_cast<HGDIOBJ>(outside));
            DeleteObject(reinterpret_cast<HGDIOBJ>(inside));
        } else {
            ::Rectangle(hdc, w.left, w.top, w.right, w.bottom);
        }
    }
    {
        // PS_INSIDEFRAME keeps a wide line within the rectangle, so the frame uses up
        // plotFrameWidth on the inner side, the same amount that InsideFrame takes off below.
        Selected pen(hdc, window.plotFrameWidth ? Pen(PS_INSIDEFRAME, window.plotFrameWidth, plotFrame)
                                                : Pen(PS_INSIDEFRAME, 1, plotBackground));
        Selected brush(hdc, !plotTransparent ? Brush(plotBackground)
                            : flags         ? Brush(clear)
                                            : GetStockObject(HOLLOW_BRUSH),
                       !plotTransparent || flags);
        ::Rectangle(hdc, plot.left, plot.top, plot.right, plot.bottom);
    }
    // The title is centred in the strip between the window's top and the plot's top, so the plot's
    // top percentage also sets the room for the title.
    DrawTitle(hdc, window, {w.left, w.top, w.right, plot.top});
    if (flags == 0) {
        const model::Rect inner = InsideFrame(plot, window.plotFrameWidth);
        // Skips the contents when the frame leaves no room. Equal edges still pass.
        if (inner.bottom >= inner.top && inner.right >= inner.left) {
            // The grid comes first so that the curves lie on top of it.
            DrawGrid(hdc, *data, inner);
            DrawCurves(hdc, *data, inner);
        }
        if (GetCropMarks()) DrawCropMarks(dc, target);
    }
}

void CTrendWindowOb::DrawTitle(HDC dc, const sTRENDWNDREC& window, const model::Rect& band) const {
    // A language of -1 means the object has none of its own, and the editor's language is used.
    const int language = GetLanguage() == -1 ? trends::EditorLanguage() : GetLanguage();
    const CString title = m_title.GetLanguage(language);
    // A window that takes its fonts from the project's font table shows each
    // language in that language's face.
    model::LogFontBytes bytes{};
    // Copies no more than the smaller of the two sizes. Bytes that are not filled stay zero from
    // the initialiser.
    std::memcpy(bytes.data(), window.titleFont, std::min(bytes.size(), sizeof window.titleFont));
    const CObDataChunk* chunk = m_pChunk;
    bytes = model::LanguageLogFont(bytes, chunk ? chunk->GetFontKind() : CHUNK_FONT_TRUETYPE, language);
    LOGFONT logFont{};
    std::memcpy(&logFont, bytes.data(), sizeof logFont);
    // The face name may fill its whole array, so the last character is forced to zero to end the
    // string.
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    // The font stays selected until the function returns and is then deleted by Selected.
    trends::Selected font(dc, reinterpret_cast<HGDIOBJ>(CreateFontIndirect(&logFont)));
    const COLORREF oldColour = SetTextColor(dc, trends::Colour(window.titleColour, window.touch.head.paletteKind));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // 1 is left and 3 is right; any other value centres the title.
    const UINT align = window.titleAlign == 1 ? DT_LEFT : window.titleAlign == 3 ? DT_RIGHT : DT_CENTER;
    RECT r{band.left, band.top, band.right, band.bottom};
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawText(dc, title.GetString(), -1, &r, align | DT_SINGLELINE | DT_VCENTER);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}

// The time grid's settings come from the window record and the value grid's from the data object
// itself. The curves' direction decides which set becomes columns and which rows.
void CTrendWindowOb::DrawGrid(HDC dc, const CTrendWndData& data, const model::Rect& plot) const {
    const sTRENDWNDREC& window = data.GetWindowRecord();
    struct LineSet {
        bool on;
        int marks;
        BYTE colour;
    };
    const LineSet time{window.xGrid != 0, window.xGridMarks, window.xGridColour};
    const LineSet value{data.yGrid != 0, data.yGridMarks, data.yGridColour};
    const bool vertical = data.HasDirection2Or3();
    // With horizontal curves time runs across, so its marks are vertical lines. With vertical
    // curves the two sets change places.
    const LineSet& columns = vertical ? value : time;
    const LineSet& rows = vertical ? time : value;
    const int palette = window.touch.head.paletteKind;
    if (columns.on) {
        trends::Selected pen(dc, trends::Pen(PS_SOLID, 1, trends::Rounded(trends::Colour(columns.colour, palette))));
        for (LONG x : trends::GridLinePositions(plot.left, plot.right, columns.marks)) {
            MoveToEx(dc, x, plot.top, nullptr);
            LineTo(dc, x, plot.bottom);
        }
    }
    if (rows.on) {
        trends::Selected pen(dc, trends::Pen(PS_SOLID, 1, trends::Rounded(trends::Colour(rows.colour, palette))));
        for (LONG y : trends::GridLinePositions(plot.top, plot.bottom, rows.marks)) {
            MoveToEx(dc, plot.left, y, nullptr);
            LineTo(dc, plot.right, y);
        }
    }
}

// Every curve's preview series draws through one shared painter, in list order, so a later curve
// covers an earlier one.
void CTrendWindowOb::DrawCurves(HDC dc, const CTrendWndData& data, const model::Rect& plot) const {
    const bool vertical = data.HasDirection2Or3();
    const int palette = data.GetWindowRecord().touch.head.paletteKind;
    trends::GdiCurvePainter painter(dc);
    for (int i = 0; i < data.GetCurveCount(); ++i) {
        CTrendCurveData* curve = data.GetCurve(i);
        CTrendCurveDraw& series = curve->GetPreview();
        // Set again at each drawing and before Draw, because the direction can change while the
        // series lives on.
        series.SetVertical(vertical);
        series.Draw(painter, plot, trends::Rounded(trends::Colour(curve->GetCurveRecord().colour, palette)),
                    curve->GetSize(), curve->GetDrawStyle());
    }
}

// Asks the window data whether it may be placed before the base class does any work, so a refusal
// leaves nothing to undo here. Without a view, host or matching page, CanPlace is given a null
// page; without window data the question is skipped.
BOOL CTrendWindowOb::InitNew(CPageViewBase* view) {
    const CTrendWndData* window = Window();
    PageEditHost* host = view ? view->GetEditHost() : nullptr;
    const CPageData* page = host ? host->FindEntry(view->GetPageShown()) : nullptr;
    if (window && !window->CanPlace({}, page, true)) return FALSE;
    return CTouchOb::InitNew(view);
}

// The sheet has no parent window, whatever the caller's.
int CTrendWindowOb::EditProperties(CWnd*, CObDataChunk* copy) {
    // Data of another kind opens no sheet and counts as cancelled.
    auto* data = dynamic_cast<CTrendWndData*>(copy);
    if (!data) return IDCANCEL;
    // The object's own data is tested but the names go to the copy, so names are assigned only
    // while the object itself has none.
    if (const CTrendWndData* own = Window(); own && own->GetXMinName().empty()) {
        const CPageData* page = model::CurrentEditorState().CurrentPage();
        data->AssignWindowVariableNames(page);
    }
    // The preview object and all the pages work on the copy. This method does not write to the
    // object's own chunk, so what becomes of the edits depends on the caller and the returned
    // result.
    CTrendWindowOb preview(copy);
    CTCPps sheet(&preview, copy, nullptr);
    CTrendWindowYPpg curves(data);
    CTrendWindowXPpg axis(data);
    CTrendWindowLayPpg layout(data);
    // The attributes follow the panel's support of transparent objects.
    const BOOL transparency = (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0;
    CObAttribPpg attributes(copy, transparency, trends::kAttributeTemplate);
    // The order counts: CTrendWindowYPpg::OnApply sends the user to page 0, which is the curves
    // page because it is added first.
    sheet.AddPage(&curves);
    sheet.AddPage(&axis);
    sheet.AddPage(&layout);
    sheet.AddPage(&attributes);
    // Any result other than IDOK is reported as IDCANCEL, so the caller has two cases to handle.
    return sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
}

BOOL CTrendWindowOb::CanApplyCommand(UINT command) const {
    switch (command) {
    case trends::kLineColourCommand: return FALSE;
    // A transparent plot has no fill to colour, so the command is off for it and also without
    // window data.
    case trends::kFillColourCommand: {
        const CTrendWndData* window = Window();
        return window && window->GetWindowRecord().touch.head.drawMode != trends::kTransparent;
    }
    case trends::kTextColourCommand:
    case trends::kBackgroundColourCommand: return TRUE;
    default: return CTouchOb::CanApplyCommand(command);
    }
}

void CTrendWindowOb::GetDescription(CString& text) const {
    text = trends::OwnString(IDS_TW_DESCRIPTION);
    const CTrendWndData* window = Window();
    if (!window) return;
    for (int i = 0; i < window->GetCurveCount(); ++i) {
        text += "\r\n     ";
        text += window->GetCurve(i)->GetBufferName().c_str();
    }
}

// Returns TRUE even when there is nothing to draw with.
BOOL CTrendWindowOb::DrawToolTip(CDC* dc, const model::Rect& area, int) {
    const CTrendWndData* window = Window();
    if (!dc || !window) return TRUE;
    const HDC hdc = dc->GetSafeHdc();
    const RECT all{area.left, area.top, area.right, area.bottom};
    const HBRUSH pale = CreateSolidBrush(trends::kLegendBackground);
    FillRect(hdc, &all, pale);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pale));
    const CString title = trends::OwnString(IDS_TW_DESCRIPTION);
    TextOut(hdc, 2, 2, title.GetString(), title.GetLength());
    const int palette = window->GetWindowRecord().touch.head.paletteKind;
    for (int i = 0; i < window->GetCurveCount(); ++i) {
        const CTrendCurveData* curve = window->GetCurve(i);
        // One row per curve: curve 0 has its square at 18, curve 1 at 31 and curve 2 at 44.
        const int top = trends::kLegendTop + trends::kLegendStep * i;
        trends::Selected brush(hdc, trends::Brush(trends::Colour(curve->GetCurveRecord().colour, palette)));
        ::Rectangle(hdc, 3, top, 3 + trends::kLegendSquare, top + trends::kLegendSquare);
        // Buffer names can hold several languages; the legend shows language 0, whatever the
        // editor's language is.
        CLightMLStringBasic name;
        name.PutNormalized(CString(curve->GetBufferName().c_str()));
        const CString first = name.GetLanguage(0);
        // The text starts 3 above the square, as its line is taller than the square's 7 units.
        TextOut(hdc, 12, top - 3, first.GetString(), first.GetLength());
    }
    return TRUE;
}

// The class name is given as a plain string, so renaming the class does not change it.
void RegisterTrendObjectClasses() { RegisterEditorObjectClass("CTrendWindowOb", EditorObjectMakerOf<CTrendWindowOb>()); }
