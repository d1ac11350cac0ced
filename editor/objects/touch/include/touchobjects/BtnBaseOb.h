// The look objects of the touch cells: a touch cell on a page owns one look,
// chosen by its style, bound to the cell's own chunk and never put on a
// page's object list. The look keeps the colours, the legend and the
// pressed state; the kinds draw the body. This file holds the base and the
// window-style looks.
#pragma once

#include <array>
#include <functional>

#include "pavimotouchobjects_export.h"
#include "kernel/objects/PavOb.h"
#include "projecttext/LightMLString.h"
#include "win32ui/gdi.h"

class CTouchCellData;

namespace touch {

// Touch styles (header byte 1).
enum TouchStyle : BYTE {
    kStyleRound = 0,
    kStyle3DRound = 1,
    kStyleWindows = 2,
    kStyleRectangle = 3,
    kStyle3DRectangle = 4,
    kStyleCustom = 5,
    kStyleOldWindows = 6,
    kStyleWindowsCustom = 7,
    kStyleNoGraphics = 8,
};

// Legend word bits of the touch record.
inline constexpr DWORD kTopLegend = 0x0001;
inline constexpr DWORD kCentreLegend = 0x0002;
inline constexpr DWORD kFixedFontLegend = 0x4000;

// The panel image of a simple look is a black and white mask of these.
inline constexpr DWORD kMaskBlack = 0x02000000;
inline constexpr DWORD kMaskWhite = 0x02FFFFFF;

// The application option that clips the contents of window-style buttons
// inside their bevel; the shell installs its reader at start-up.
PAVIMOTOUCHOBJECTS_EXPORT void SetButtonShadeInsideSource(std::function<bool()> source);
bool ButtonShadeInside();

}  // namespace touch

class PAVIMOTOUCHOBJECTS_EXPORT CBtnBaseOb : public CPavOb {
public:
    CBtnBaseOb();
    ~CBtnBaseOb() override;

    // The pressed look follows the low bit of the state; lights never look
    // pressed.
    void SetState(int state) override;
    // Everything the look shows is read again from the chunk.
    void AttachData(CObDataChunk* chunk) override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override;
    // Pressing moves an even state to the odd one above it, releasing an
    // odd one back; the new state.
    virtual int SetPressed(BOOL pressed);

    // The legend into target (null: the object's rectangle): its height in
    // pixels, 0 when nothing was drawn. Nonzero flags draw the panel image.
    int DrawLegend(CDC* dc, const model::Rect* target, int flags);
    // Lays the text out in words over the rectangle's width; the total
    // height, also when it is not drawn.
    int WrapLegendText(HDC dc, const CString& text, RECT* rect, BOOL centred, BOOL draw);
    void DrawIndicatorLamp(CDC* dc, const model::Rect* target);
    BOOL IsPressed() const { return m_bPressed; }

    DWORD GetLegendWord() const { return m_nLegendWord; }
    BOOL IsLegendTransparent() const { return m_bLegendTransparent; }
    // Entries 0 to 3 the state colours, 4 the background, 5 the line.
    DWORD GetColour(int entry) const { return m_colours[static_cast<std::size_t>(entry)]; }

protected:
    CTouchCellData* TouchData() const;
    BYTE Style() const;
    BYTE TouchKind() const;
    int PaletteMode() const;
    bool IsSimpleStyle() const { return Style() == touch::kStyleRound || Style() == touch::kStyleRectangle; }
    bool IsLight() const;
    // The 3-D depth in pixels of the touch record (the word at byte 272,
    // which the record shares with other kinds' meanings).
    int ThreeDDepth() const;
    // The header asks for a transparent object (byte 32 is 1).
    bool IsTransparentObject() const;
    // The cell's transparent colour; -1 for none.
    LONG TransparentColour() const;
    // The colour of the shown state (states beyond the four slots show the last).
    DWORD StateColour() const;
    DWORD Background() const { return m_colours[4]; }
    DWORD LineColour() const { return m_colours[5]; }
    // The legend of the shown language (the editor's for language -1).
    CString LegendText() const;
    // The legend font made again for the shown language.
    void RebuildLegendFont(bool nonAntialiased);

    // The frame the oval, square and switch looks share. The background
    // (the mask's black for a flat look in a colour panel image) and the top
    // legend; the rectangle left below the legend.
    RECT DrawBackgroundAndTopLegend(CDC* dc, RECT R, int flags, bool threeD, bool switchLook);
    // The centre legend clipped to the body: its ellipse, or the rectangle
    // inside its outline.
    void DrawCentreLegend(CDC* dc, RECT R, int flags, bool oval);
    // The flat body, an ellipse or a rectangle.
    void DrawSimpleBody(HDC dc, const RECT& R, int flags, bool oval) const;
    // The font of the legend and switch labels, selected into the DC by the
    // caller.
    HFONT LegendFont(int flags);

    BOOL m_bLegendEnabled = TRUE;
    BOOL m_bFixedFont = FALSE;
    BOOL m_bLegendTransparent = TRUE;
    BOOL m_bPressed = FALSE;
    BOOL m_bIndicator = FALSE;
    BOOL m_bPictureFace = FALSE;
    DWORD m_nLegendWord = touch::kCentreLegend;
    DWORD m_legendTextColour = 0;
    DWORD m_legendBackColour = 0;
    HFONT m_legendFont = nullptr;
    CLightMLString m_legend;
    std::array<DWORD, 6> m_colours{};
};

// The bevelled button of window controls; with style 7 its face shows the
// cell's first custom picture.
class PAVIMOTOUCHOBJECTS_EXPORT CWinBtnOb : public CBtnBaseOb {
public:
    ~CWinBtnOb() override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override;
    void RectFromData() override;
    HGLOBAL GetScaledPicture() const { return m_hScaled; }

protected:
    void RebuildScaledPicture();

    BOOL m_b3D = TRUE;
    int m_nBevel = 2;
    HGLOBAL m_hPicture = 0;  // the cell's, not owned
    HGLOBAL m_hScaled = 0;   // owned
};

// The same with an indicator lamp, which a right click steps on and off.
class PAVIMOTOUCHOBJECTS_EXPORT CWinIndBtnOb : public CWinBtnOb {
public:
    void AttachData(CObDataChunk* chunk) override;
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
};

// A button without graphics: a dotted frame only.
class PAVIMOTOUCHOBJECTS_EXPORT CClearBtnOb : public CBtnBaseOb {
public:
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
};

namespace touch {
// A packed DIB of the cell's custom picture scaled to the size: resampled
// when the cell's pictures are 16-bit, else stretched to the panel's
// colours; on high-colour panels 4- and 8-bit results become 16-bit when
// `highColour` is set. Null for no picture or a failed scaling.
HGLOBAL ScaleCustomPicture(HGLOBAL picture, model::Size size, bool highColour);
// The cell's custom picture of a state (null for none).
HGLOBAL CustomPicture(const CTouchCellData* cell, int state);
// The indicator value of a generic command button (0 for other cells).
BOOL CellHasIndicator(const CTouchCellData* cell);
}  // namespace touch
