// The bitmap editor: a paint canvas, its tool palette and a zoom slider in a
// dialog that opens where it was last left.
#pragma once

#include "paint/CPavPntCtrl.h"
#include "paint/CPavPntToolCtrl.h"
#include "paint/CPntDlg.h"
#include "mpnt_export.h"

class CDib;

class MPNT_EXPORT CPntBitmapEditDlg : public CPntDlg {
    DECLARE_DYNAMIC(CPntBitmapEditDlg)

public:
    explicit CPntBitmapEditDlg(CWnd* parent = nullptr);

    BOOL SetBitmap(HBITMAP bitmap) { return m_PaintCtrl.SetBitmap(bitmap); }
    HBITMAP GetBitmap() const { return m_PaintCtrl.GetBitmap(); }
    BOOL GetCDibFromBitmap(CDib* dib) { return m_PaintCtrl.GetCDibFromBitmap(dib, 0); }
    BOOL SetBitmapFromCDib(CDib* dib) { return m_PaintCtrl.SetBitmapFromCDib(dib); }
    CPntCtrl* GetPaintControl() { return &m_PaintCtrl; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnVScroll(UINT code);
    void SetUpZoomSlider();
    void UpdatePalette();

    CSliderCtrl m_ZoomSlider;
    CPavPntCtrl m_PaintCtrl;
    CPavPntToolCtrl m_ToolCtrl;
};
