// The record window: a child of a frame that holds one view, made from the
// frame's creation context with the first pane's id, above a record beam, the
// strip at its bottom left that shows the current record between four arrows
// (first, previous, next, last record). An arrow sends its record command to
// the view; the view tells the window where it stands. Made with a horizontal
// scroll bar, the window keeps it beside the beam, in the beam's row, and the
// view scrolls through it: the view has no horizontal bar of its own.
#pragma once

#include "afxui/CFrameWnd.h"

#include "platform_grid_export.h"

#ifndef ID_RECORD_FIRST
#define ID_RECORD_FIRST 59648
#define ID_RECORD_LAST 59649
#define ID_RECORD_NEXT 59650
#define ID_RECORD_PREV 59651
#endif

class CGXRecordWnd;

class PLATFORM_GRID_EXPORT CGXRecordInfoBeam : public CWnd {
    DECLARE_DYNCREATE(CGXRecordInfoBeam)

public:
    BOOL Create(CGXRecordWnd* parent, const RECT& rect);
    // The current record (from 1; 0 for none) and the number of records.
    void SetRecordInfo(long current, long count);
    long GetCurrentRecord() const { return m_nCurrent; }
    long GetRecordCount() const { return m_nCount; }
    // The text between the arrows: the current record's number, empty for none.
    CString GetText() const;
    // The record command of the arrow at a point of the beam, 0 elsewhere.
    UINT CommandAt(CPoint point) const;
    static int GetBeamWidth();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();

    CGXRecordWnd* m_pRecordWnd = nullptr;
    long m_nCurrent = 0;
    long m_nCount = 0;
};

class PLATFORM_GRID_EXPORT CGXRecordWnd : public CWnd {
    DECLARE_DYNAMIC(CGXRecordWnd)

public:
    ~CGXRecordWnd() override;

    // Makes the window in the parent frame's client area, the view of the
    // context's class inside it and a beam of the beam class (a kind of
    // CGXRecordInfoBeam). The window owns the view.
    BOOL Create(DWORD style, const RECT& rect, CFrameWnd* parent, UINT id, CCreateContext* context,
                CRuntimeClass* beamClass = RUNTIME_CLASS(CGXRecordInfoBeam));
    CView* GetView() const { return m_pView; }
    CGXRecordInfoBeam* GetBeam() const { return m_pBeam; }
    // The horizontal scroll bar beside the beam; null when made without one.
    HWND GetScrollBar() const { return m_hScrollBar; }
    // The view above, the beam along the bottom at the left, the scroll bar
    // to its right.
    void RecalcLayout();
    // An arrow of the beam: the view takes the command.
    void OnBeamCommand(UINT command);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CView* m_pView = nullptr;
    CGXRecordInfoBeam* m_pBeam = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hScrollBar = nullptr;
};
