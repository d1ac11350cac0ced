// The look base: colours, legend and pressed state from the touch record,
// the legend's word wrap and the indicator lamp.
#include "touchobjects/BtnBaseOb.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/chunks/LanguageFont.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TouchCellData.h"

using namespace touch;

namespace touch {
namespace {
// Turns the record of a touch cell into what the button, light and switch looks paint with.
// AttachData caches the colours, the legend, its alignment word and its font; DrawLegend then
// chooses among them by style, panel, state and flags. SetState and SetPressed only move m_nState,
// which StateColour uses as an index, so a state change needs no new attach. The legend is broken
// into lines by BreakLegend, and its height comes back through WrapLegendText and DrawLegend so
// that the caller can start the body below it. Without a touch cell the getters answer neutral
// values and DrawLegend draws nothing.
std::function<bool()>& ShadeInsideSource() {
    // Built on the first call, so a source can be set even from another unit's static initialiser.
    static std::function<bool()> source;
    return source;
}
}  // namespace

void SetButtonShadeInsideSource(std::function<bool()> source) { ShadeInsideSource() = std::move(source); }
// False until a source is set. The source is asked at each call, so a change in its answer shows
// at once.
bool ButtonShadeInside() { return ShadeInsideSource() && ShadeInsideSource()(); }

BOOL CellHasIndicator(const CTouchCellData* cell) {
    // The cast gives null both for a null cell and for another kind of cell, and either answers
    // FALSE.
    const auto* generic = dynamic_cast<const COldTouchCellData*>(cell);
    return generic && generic->GetButtonRecord().light != 0;
}

HGLOBAL CustomPicture(const CTouchCellData* cell, int state) {
    return cell && state >= 0 && state < TOUCHREC_STATES ? cell->GetStateDib(state) : 0;
}
}  // namespace touch

CBtnBaseOb::CBtnBaseOb() = default;

CBtnBaseOb::~CBtnBaseOb() {
    if (m_legendFont) DeleteObject(reinterpret_cast<HGDIOBJ>(m_legendFont));
}

// Null when no chunk is attached or the chunk is of another type, so each user has to test the
// result.
CTouchCellData* CBtnBaseOb::TouchData() const { return dynamic_cast<CTouchCellData*>(m_pChunk); }

BYTE CBtnBaseOb::Style() const {
    const CTouchCellData* cell = TouchData();
    return cell ? cell->GetTouchRecord().head.subKind : 0;
}

BYTE CBtnBaseOb::TouchKind() const {
    const CTouchCellData* cell = TouchData();
    return cell ? cell->GetKindCode() : 0;
}

bool CBtnBaseOb::IsLight() const { return TouchKind() == model::kTouchIndicatorLight; }

int CBtnBaseOb::ThreeDDepth() const {
    const CTouchCellData* cell = TouchData();
    return cell ? cell->GetTouchRecord().word272 : 0;
}

int CBtnBaseOb::PaletteMode() const {
    const CTouchCellData* cell = TouchData();
    return cell ? cell->GetTouchRecord().head.paletteKind : 0;
}

bool CBtnBaseOb::IsTransparentObject() const {
    const CTouchCellData* cell = TouchData();
    return cell && cell->GetTouchRecord().head.drawMode == 1;
}

LONG CBtnBaseOb::TransparentColour() const {
    const CTouchCellData* cell = TouchData();
    return cell ? cell->GetColour5() : model::kNoColour;
}

// Only entries 0 to 3 are state colours; 4 and 5 hold the record's colour2 and colour1. The clamp
// keeps a state of 7 at entry 3 instead of running into those.
DWORD CBtnBaseOb::StateColour() const { return m_colours[static_cast<std::size_t>(std::clamp(m_nState, 0, 3))]; }

CString CBtnBaseOb::LegendText() const {
    return m_legend.GetLanguage(m_nLanguage == -1 ? EditorLanguage() : m_nLanguage);
}

void CBtnBaseOb::SetState(int state) {
    m_nState = state;
    // Odd states are the pressed ones: 3 gives pressed, 2 gives released. A light is never
    // pressed, whatever its state.
    m_bPressed = IsLight() ? FALSE : state % 2;
}

int CBtnBaseOb::SetPressed(BOOL pressed) {
    m_bPressed = pressed;
    // States go in pairs of released and pressed, 0/1 and 2/3, so a press turns 2 into 3 and a
    // release turns 3 back into 2. Repeating the same call changes nothing, because the parity is
    // tested first.
    if (pressed && m_nState % 2 == 0) ++m_nState;
    else if (!pressed && m_nState % 2 != 0) --m_nState;
    return m_nState;
}

BOOL CBtnBaseOb::OnLButtonDown(UINT, int, int) {
    SetPressed(TRUE);
    return TRUE;
}

BOOL CBtnBaseOb::OnLButtonUp(UINT, int, int) {
    SetPressed(FALSE);
    return TRUE;
}

void CBtnBaseOb::RebuildLegendFont(bool nonAntialiased) {
    // The look owns the font, so a handle read from m_legendFont earlier is dead after this call.
    // The font must not be selected into a device context at this point.
    if (m_legendFont) DeleteObject(reinterpret_cast<HGDIOBJ>(m_legendFont));
    m_legendFont = nullptr;
    const CTouchCellData* cell = TouchData();
    if (!cell) return;
    // A cell that takes its fonts from the project's font table shows each
    // language in that language's face.
    model::LogFontBytes bytes{};
    // The record's bytes are copied into the buffer and from there into a LOGFONT, so all three
    // sizes have to agree.
    static_assert(sizeof bytes == TOUCHREC_LOGFONT_SIZE && sizeof(LOGFONT) == TOUCHREC_LOGFONT_SIZE);
    std::memcpy(bytes.data(), cell->GetTouchRecord().logFont, bytes.size());
    bytes = model::LanguageLogFont(bytes, cell->GetFontKind(), m_nLanguage == -1 ? EditorLanguage() : m_nLanguage);
    LOGFONT font{};
    std::memcpy(&font, bytes.data(), sizeof font);
    // The face name comes from raw record bytes that may fill the whole field, so its end is
    // forced before the font is created.
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    if (nonAntialiased) font.lfQuality = NONANTIALIASED_QUALITY;
    m_legendFont = CreateFontIndirect(&font);
}

void CBtnBaseOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    CTouchCellData* cell = TouchData();
    if (!cell) return;
    const sTOUCHREC& record = cell->GetTouchRecord();
    const int mode = record.head.paletteKind;

    m_nLegendWord = record.verticalAlign;
    // A fixed-font legend also counts as a top legend from here on.
    if (m_nLegendWord & kFixedFontLegend) m_nLegendWord |= kTopLegend;
    m_bFixedFont = (record.verticalAlign & kFixedFontLegend) != 0;
    m_bLegendTransparent = record.textBackground == TOUCHREC_TEXT_TRANSPARENT;

    m_legendTextColour = draw::GetDrawColor(record.head.colour3, mode);
    // A transparent legend on a panel without colour ignores the record's text background and
    // takes the shade that contrasts with its text.
    m_legendBackColour = m_bLegendTransparent && !ColourPanel() ? draw::GetContrastingMonoColor(m_legendTextColour)
                                                                : draw::GetDrawColor(record.head.colour4, mode);

    m_legend.SetNormalized(CString(model::RecordText(record.text).c_str()));
    RebuildLegendFont(!ColourPanel());

    const DWORD off = draw::GetDrawColor(record.head.buttonColour1, mode);
    const DWORD on = draw::GetDrawColor(record.head.buttonColour2, mode);
    // With four states, released and pressed share a colour: 0 and 1 show off, 2 and 3 show on.
    // Otherwise state 0 is off and state 1 is on.
    if (cell->GetStateCount() == 4) m_colours = {off, off, on, on, 0, 0};
    else m_colours[0] = off, m_colours[1] = on;
    m_colours[4] = draw::GetDrawColor(record.head.colour2, mode);
    m_colours[5] = draw::GetDrawColor(record.head.colour1, mode);
    if (IsLight() && IsSimpleStyle()) m_colours[5] = m_colours[4];
}

int CBtnBaseOb::DrawLegend(CDC* cdc, const model::Rect* target, int flags) {
    if (!cdc || !TouchData()) return 0;
    const HDC dc = cdc->GetSafeHdc();
    DWORD text = m_legendTextColour, back = m_legendBackColour, state = StateColour(), background = Background();
    if (HighColourPanel() && flags == 0) {
        text = Rounded(text), back = Rounded(back), state = Rounded(state), background = Rounded(background);
    }
    // The answer 0 means that no rows were used, so the caller's body starts at the top of the
    // cell.
    if (flags && m_bFixedFont && !GraphicPanel()) return 0;
    const CString legend = LegendText();
    if (legend.IsEmpty()) return 0;
    RECT r = ToRECT(DrawRect(target));

    const BYTE style = Style();
    const bool simple = IsSimpleStyle();
    const bool colour = ColourPanel();
    const bool centre = m_nLegendWord == kCentreLegend;
    bool blankRow = false;
    if (simple && colour && flags) {
        // With flags set on a colour panel DrawSimpleBody fills the face white, while the flat
        // background is black. A centred legend lies on the face and needs black; a top legend
        // lies on the background and needs white.
        text = centre ? kMaskBlack : kMaskWhite;
        back = centre ? kMaskWhite : kMaskBlack;
        // This is the member, not a local: it stays set after the call until AttachData reads the
        // record again.
        m_bLegendTransparent = TRUE;
    } else if (simple) {
        // The face of a simple look is filled with the state colour, so a centred legend in that
        // colour would vanish; it takes the background colour instead.
        if (centre) text = background;
        else if (!colour && m_bFixedFont) text = 0, blankRow = true;
        else text = state;
        m_bLegendTransparent = TRUE;
    } else if (!colour && TouchKind() == model::kTouchIlluminatedButton && style == kStyleWindows &&
               m_bLegendTransparent) {
        if (m_nState == 2 || m_nState == 3) text = kMaskWhite, back = kMaskBlack;
        else if (m_nState == 0 || m_nState == 1) text = kMaskBlack, back = kMaskWhite;
    }

    if (m_bLegendTransparent && !colour && style != kStyleWindows && style != kStyleCustom &&
        style != kStyleWindowsCustom) {
        if (centre) {
            if (IsLight() && simple && flags) {
                const int v = TwoColourPicturesDisabled() && IsZeroColour(StateColour()) ? 1 : 0;
                text = draw::GetDrawColor(v, PaletteMode());
            } else {
                text = draw::GetContrastingMonoColor(state);
            }
        } else if (!simple) {
            text = draw::GetContrastingMonoColor(background);
        } else {
            text = m_bFixedFont ? 0 : IsLight() && flags ? draw::GetDrawColor(1, PaletteMode()) : state;
        }
    }

    const int oldMode = SetBkMode(dc, m_bLegendTransparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldText = SetTextColor(dc, text & 0xFFFFFF);
    const COLORREF oldBack = SetBkColor(dc, back & 0xFFFFFF);
    // Panel legends are drawn without antialiasing, so that a monochrome
    // panel shows only its two colours and the panel image is the same
    // bytes every time.
    HFONT font = m_bFixedFont ? PanelCharFont() : 0;
    if (!m_bFixedFont) {
        // The font depends on m_nLanguage and on the flags, and both can differ from what they
        // were at the last attach or draw.
        RebuildLegendFont(!colour || flags != 0);
        font = m_legendFont;
    }
    const HGDIOBJ oldFont = font ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(font)) : 0;

    if (!centre && !m_bLegendTransparent) {
        // The rectangle starts with no height; DT_CALCRECT draws nothing and only reports the
        // height, which sizes the band filled behind an opaque top legend.
        RECT measure{r.left, r.top, r.right, r.top};
        const int height = DrawText(dc, legend, legend.GetLength(), &measure, DT_CALCRECT | DT_WORDBREAK);
        Paint(dc).Fill(RECT{r.left, r.top, r.right, r.top + height}, GetBkColor(dc));
    }
    if (blankRow) {
        // The text colour was set to 0 for this case, so the row behind it, one character cell
        // high and as wide as the cell, takes the contrasting shade.
        SetBkColor(dc, draw::GetContrastingMonoColor(0) & 0xFFFFFF);
        const RECT row{r.left, r.top, r.right, r.top + CharCell().cy};
        ExtTextOut(dc, r.left, r.top, ETO_OPAQUE, &row, "", 0, nullptr);
    }
    const int height = WrapLegendText(dc, legend, &r, (m_nLegendWord & kCentreLegend) != 0, TRUE);

    // The legend font has to leave the device context here, since the next RebuildLegendFont
    // deletes it.
    if (oldFont) SelectObject(dc, oldFont);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    return height;
}

namespace {

struct LegendLine {
    int start = 0, length = 0;
    SIZE extent{};
};

SIZE Extent(HDC dc, std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// The lines of a legend over width W: words are taken while the text from
// the line start to the end of the word measures less than W; the last
// word of the text may fill W exactly; a word wider than W stands alone.
std::vector<LegendLine> BreakLegend(HDC dc, std::string_view text, int width) {
    std::vector<LegendLine> lines;
    const int n = static_cast<int>(text.size());
    const auto wordEnd = [&](int at) {
        while (at < n && text[static_cast<std::size_t>(at)] != ' ') ++at;
        return at;
    };
    const auto spacesEnd = [&](int at) {
        while (at < n && text[static_cast<std::size_t>(at)] == ' ') ++at;
        return at;
    };
    // Leading blanks are dropped, so a text that is empty or all blanks gives no lines and a
    // height of 0.
    int i = spacesEnd(0);
    while (i < n) {
        const int start = i;
        int accepted = 0, lastEnd = start, end = start, next = start;
        // With characters 10 wide and a width of 50, "ab cd ef" breaks into "ab" and "cd ef". "ab
        // cd" measures 50, which is not less than 50, so "cd" moves down; "cd ef" also measures 50
        // but ends the text, where an exact fit is allowed.
        for (int word = start;;) {
            const int k = wordEnd(word);
            const int after = spacesEnd(k);
            if (after >= n) {
                // The last word: the rest of the text whole when it fits.
                if (Extent(dc, text.substr(static_cast<std::size_t>(start))).cx <= width) {
                    // The rest was measured with its trailing blanks, and they stay part of the
                    // line.
                    end = n, next = n;
                    break;
                }
            } else if (Extent(dc, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(k - start))).cx <
                       width) {
                ++accepted, lastEnd = k, word = after;
                continue;
            }
            if (accepted > 0) {
                end = lastEnd, next = spacesEnd(lastEnd);
            } else {
                // A single word wider than the width keeps one space that
                // follows it alone.
                end = k < n && k + 1 < n && text[static_cast<std::size_t>(k + 1)] != ' ' ? k + 1 : k;
                // A line starts on a non-blank, so k lies beyond start and the outer loop moves on
                // even when the width is zero or negative.
                next = spacesEnd(k);
            }
            break;
        }
        LegendLine line{start, end - start, {}};
        line.extent = Extent(dc, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        lines.push_back(line);
        i = next;
    }
    return lines;
}

}  // namespace

int CBtnBaseOb::WrapLegendText(HDC dc, const CString& text, RECT* rect, BOOL centred, BOOL draw) {
    if (!dc || !rect) return 0;
    const std::string_view view(text, static_cast<std::size_t>(text.GetLength()));
    const std::vector<LegendLine> lines = BreakLegend(dc, view, rect->right - rect->left);
    int total = 0;
    for (const LegendLine& line : lines) total += line.extent.cy;
    if (!draw) return total;
    // The whole block is centred in height. In a rectangle from 0 to 40, a total of 30 starts at 5
    // and a total of 60 starts at -10, where the clipping below cuts both ends.
    int y = centred ? (rect->top + rect->bottom - total) / 2 : rect->top;
    if (!centred && GetBkMode(dc) == OPAQUE) {
        const RECT band{rect->left, rect->top, rect->right, rect->top + total};
        ExtTextOut(dc, rect->left, rect->top, ETO_OPAQUE, &band, "", 0, nullptr);
    }
    for (const LegendLine& line : lines) {
        const int x = (rect->left + rect->right - line.extent.cx) / 2;
        ExtTextOut(dc, x, y, ETO_CLIPPED, rect, view.data() + line.start, static_cast<UINT>(line.length), nullptr);
        y += line.extent.cy;
    }
    // The full height is returned even when it exceeds the rectangle, so callers have to expect
    // that nothing is left below the legend.
    return total;
}

void CBtnBaseOb::DrawIndicatorLamp(CDC* cdc, const model::Rect* target) {
    if (!cdc) return;
    RECT r = ToRECT(DrawRect(target));
    const int m = std::min(r.right - r.left, r.bottom - r.top);
    const bool wide = r.right - r.left > CharCell().cx && r.bottom - r.top > CharCell().cy;
    Deflate(r, 2);
    // m was measured before the rectangle was shrunk. For a 64 by 48 area it is 48, so a wide
    // cell's lamp starts 3 + 12 left of the right edge and 3 below the top, and its diameter of 12
    // is made odd, 11. A cell no larger than a character cell in either direction has its lamp
    // near the left edge.
    const int x = wide ? r.right - m / 16 - m / 4 : r.left + m / 8;
    const int y = r.top + m / 16;
    int d = m / 4;
    if (d % 2 == 0) --d;
    Paint(cdc->GetSafeHdc()).Ellipse(RECT{x, y, x + d, y + d}, LineColour(), StateColour());
}
