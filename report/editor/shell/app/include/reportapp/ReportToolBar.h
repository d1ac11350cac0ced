// The report editor's tool bar: flat buttons with hot tracking under the
// mouse, embossed pictures of disabled buttons, etched separators and a
// double gripper, custom-draw notices to its owner, and combo boxes or check
// boxes in place of buttons.
#pragma once

#include "reportapp_export.h"
#include "afxui/CToolBar.h"
#include "afxui/Controls.h"

class REPORTAPP_EXPORT CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)

public:
    static constexpr UINT kHotTimer = 0x4854;
    static constexpr UINT kHotDelay = 250;
    // Separators wider than this hold a control and are not drawn.
    static constexpr int kWidestDrawnSeparator = 8;

    CToolBarEx();
    ~CToolBarEx() override;

    // The button of the command becomes a separator as wide as the control,
    // which is made on it with the bar's font; FALSE when it cannot be made.
    BOOL CreateComboBox(DWORD style, CComboBox& combo, UINT id, int width, int dropHeight);
    BOOL CreateCheckBox(LPCSTR text, DWORD style, CButton& button, UINT id, int width, int height);

    bool IsFlat() const { return m_bFlat; }
    int GetHotButton() const { return m_nHotButton; }
    CPoint GetImageOffset() const { return m_imageOffset; }
    COLORREF GetFaceColour() const { return m_clrFace; }
    COLORREF GetLightColour() const { return m_clrLight; }
    // The background of a button: the light colour for a pressed one that is not hot.
    COLORREF ButtonBackground(bool pressed, bool hot) const { return pressed && !hot ? m_clrLight : m_clrFace; }
    // Whether a separator of this width is painted.
    static bool DrawsSeparator(int width) { return width <= kWidestDrawnSeparator; }
    // Reloads the four colours (the highlight stands for a light equal to the face).
    void LoadColours();
    void RecomputeImageOffset();

    void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) override;
    // Paints the bar flat into a device context (what WM_PAINT does).
    void PaintFlat(HDC dc, const RECT& update) { paintFlat(dc, update); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onMouseMove(CPoint point);
    void onHotTimer();
    void invalidateButton(int index);
    void paintFlat(HDC dc, const RECT& update);
    void drawSeparator(HDC dc, const RECT& rect) const;
    void drawButton(HDC dc, int index, const RECT& rect, LRESULT ownerAnswer);
    void drawEmbossed(HDC dc, const RECT& rect, int image);
    void drawGripper(HDC dc) const;
    LRESULT notifyOwner(HDC dc, DWORD stage, const RECT& rect, UINT command, UINT state);
    bool isHorizontal() const;

    bool m_bFlat = true;
    CPoint m_imageOffset;
    COLORREF m_clrFace = 0, m_clrHighlight = 0, m_clrShadow = 0, m_clrLight = 0;
    int m_nHotButton = -1;
    UINT_PTR m_nHotTimer = 0;
    std::vector<UINT> m_buttonStates;
    HFONT m_hFont = nullptr;
};
