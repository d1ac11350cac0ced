// A scroll view that shows its contents magnified: at a percentage between a
// lowest and a highest one (normal mode), or as large as the window holds the
// whole contents (fit mode). Painting draws the view through OnDraw. The
// scroll bars follow the magnified size; a change of magnification keeps the
// contents' point at the window's top left corner there, as far as the
// contents reach.
#pragma once

#include "afxui/CFrameWnd.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT SECZoomView : public CScrollView {
    DECLARE_DYNAMIC(SECZoomView)

public:
    enum ZoomMode { SEC_ZOOMOFF = 0, SEC_ZOOMPANOVER = 1, SEC_ZOOMNORMAL = 2, SEC_ZOOMFIT = 3 };

    void SetZoomMode(int mode);
    int GetZoomMode() const { return m_nZoomMode; }
    void SetZoomMinMaxPercent(int lowest, int highest);
    // Zooms to the percentage, held between the lowest and the highest, about
    // the point (the contents' point that stays in place).
    void ZoomPercent(int percent, CPoint about = CPoint(0, 0));
    // The magnification; in fit mode the one at which the contents fill the
    // window's smaller side.
    int GetZoomPercent() const;
    double GetZoomLevel() const { return GetZoomPercent() / 100.0; }
    // The contents' size at the magnification.
    CSize GetZoomedTotalSize() const;
    // Maps the view's logical units onto the window at the magnification
    // (MM_ANISOTROPIC); a magnification of 100 % leaves MM_TEXT.
    void OnPrepareDC(CDC* dc) override;

protected:
    int DeviceScalePercent() const override { return GetZoomPercent(); }
    // Runs the change, then brings the point that was at the top left back there.
    template <class Change>
    void keepingPosition(Change change);
    LRESULT OnPaintMessage(WPARAM, LPARAM);

    int m_nZoomMode = SEC_ZOOMOFF;
    int m_nPercent = 100;
    int m_nLowest = 1;
    int m_nHighest = 1000;

    DECLARE_MESSAGE_MAP()
};
