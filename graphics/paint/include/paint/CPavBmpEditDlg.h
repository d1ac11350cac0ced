// The bitmap editor as the editor uses it: with a status bar (tool hint,
// pointer position, image size), the editor's colour sets and its
// transparency settings.
#pragma once

#include "afxui/CStatusBar.h"
#include "paint/CPntBitmapEditDlg.h"
#include "mpnt_export.h"

// Passes the editor's settings on to the canvas and the tool palette inherited from
// CPntBitmapEditDlg, and shows in its status bar what the canvas reports while the user works.
// Pop-up colours go to the palette control, the erase colour and the colour names to the canvas.
class MPNT_EXPORT CPavBmpEditDlg : public CPntBitmapEditDlg {
    DECLARE_DYNAMIC(CPavBmpEditDlg)

public:
    explicit CPavBmpEditDlg(const CStringArray* colourNames, CWnd* parent = nullptr);

    void SetColorArray(const CStringArray* names) { m_PaintCtrl.SetColorArray(names); }
    void SetPopupColors(const COLORREF* colours, int count, const COLORREF* extra) {
        m_ToolCtrl.SetPopupColors(colours, count, extra);
    }
    void SetTransPopupColors(const COLORREF* colours, int count, const COLORREF* extra) {
        m_ToolCtrl.SetTransPopupColors(colours, count, extra);
    }
    void SetHighColorMode() { m_ToolCtrl.SetHighColorMode(); }
    void SetTransparent(BOOL on, COLORREF colour);
    void EnableTransColorPicker(BOOL on) { m_PaintCtrl.EnableTransColorPicker(on); }
    void SetEraseColor(COLORREF colour) { m_PaintCtrl.SetEraseColor(colour); }
    // The parameter is an address in both cases, of a text for kind 0 and of an image point for
    // kind 1, so its target must stay valid until the call returns.
    LRESULT OnUpdateStatusBar(WPARAM parameter, LPARAM kind);
    CStatusBar& GetStatusBar() { return m_StatusBar; }

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const CStringArray* m_pColourNames;
    CStatusBar m_StatusBar;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
};
