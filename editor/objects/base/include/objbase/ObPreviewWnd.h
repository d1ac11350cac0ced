// The small window beside an object's sheet that shows the object as the
// sheet's pages change it. Clicks reach the object, so buttons show their
// pressed look and multi-state objects step through their states.
#pragma once

#include "pavimoobjectbase_export.h"
#include "afxui/afxwin.h"
#include "modelservices/Geometry.h"

class CPavOb;

class PAVIMOOBJECTBASE_EXPORT CObPreviewWnd : public CWnd {
public:
    explicit CObPreviewWnd(CPavOb* object);

    // A visible tool window with the sheet as owner.
    BOOL Create(CWnd* sheet);
    // Each places the window beside the sheet's rectangle (screen
    // coordinates), fits it to the object and tells whether all of it is
    // on the screen.
    BOOL PlaceLeft(const CRect& sheet);
    BOOL PlaceAbove(const CRect& sheet);
    BOOL PlaceAtScreenLeft(const CRect& sheet);
    // The first of the three that fits.
    BOOL PlaceBesideSheet(const CRect& sheet);
    // Left of the sheet; when that is off the screen the sheet (the
    // window's owner) moves so that both are on it.
    BOOL PlaceLeftOnScreen(const CRect& sheet);
    // The object at least 50 x 50 plus the frame, kept at the edges the
    // placement chose.
    void FitToObject();
    void RefreshFromObject();
    void SetLanguage(int language);
    // Where the object is drawn in the client: all of it, or the object at
    // its own size centred when it is smaller.
    CRect GetPaintTarget() const;
    int GetPlacement() const { return m_nPlacement; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL place(int x, int y, int code);
    BOOL fullyVisible() const;
    void paint();

    CPavOb* m_pObject;
    model::Rect m_shown;
    int m_nPlacement = 0;
};
