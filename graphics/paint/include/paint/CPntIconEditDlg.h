// The icon editor: a paint canvas painting transparently, its tool palette
// and a live preview of the icon at its own size. The image and its
// transparency (a mask or a transparent colour) stay in the canvas after OK.
#pragma once

#include "paint/CPntCtrl.h"
#include "paint/CPntToolCtrl.h"
#include "mpnt_export.h"

class CDib;

class MPNT_EXPORT CPntIconEditDlg : public CDialog {
    DECLARE_DYNAMIC(CPntIconEditDlg)

public:
    explicit CPntIconEditDlg(CWnd* parent = nullptr);

    BOOL SetIconFromDIBs(CDib* image, CDib* mask);
    BOOL SetIcon(HBITMAP image, HBITMAP mask);
    HBITMAP GetBitmap() const { return m_PaintCtrl.GetBitmap(); }
    HBITMAP GetMask() { return m_PaintCtrl.GetMask(); }
    CPalette* GetPalette() { return m_PaintCtrl.GetPalette(); }
    CPntCtrl* GetPaintControl() { return &m_PaintCtrl; }
    CPntToolCtrl* GetPaintTool() { return &m_ToolCtrl; }
    void SetTransparent(BOOL on) { m_PaintCtrl.SetTransparent(on); }
    void SetTransparentColor(COLORREF colour) { m_PaintCtrl.SetTransparentColor(colour); }
    BOOL GetTransparent() const { return m_PaintCtrl.GetTransparent(); }
    COLORREF GetTransparentColor() const { return m_PaintCtrl.GetTransparentColor(); }
    void SetVGAPalette(BOOL on) { m_ToolCtrl.SetVGAPalette(on); }
    BOOL GetVGAPalette() const { return m_ToolCtrl.GetVGAPalette(); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void UpdatePreview();
    // Draws into `target`, or into the dialog's own context when null.
    void UpdatePreview(HDC target);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL ConvertToPaletteImage();
    void SizeCanvasAndPreview();
    CRect PreviewRect() const;
    void UpdatePalette();

    CStatic m_Preview;
    CPntCtrl m_PaintCtrl;
    CPntToolCtrl m_ToolCtrl;
};
