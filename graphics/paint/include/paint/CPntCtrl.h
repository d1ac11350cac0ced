// The paint canvas: a child window that shows one image magnified and
// scrolled and lets the user paint into it with seventeen tools. It keeps a
// selection, a floating image for moves and pastes, a text box, a bounded
// undo list, a grid and a transparent colour, and tells its owner of changes
// through WM_NOTIFY with the four registered message codes.
#pragma once

#include <list>

#include "afx/TypedArrays.h"
#include "afxui/afxwin.h"
#include "paint/CDIBSection.h"
#include "paint/CPntTextFmtBar.h"
#include "mpnt_export.h"

// Turns mouse, key and scroll messages for one child window into edits of m_Image and shows the
// result magnified. WindowProc receives the messages; positions go from device to logical to image
// points before a tool can paint, and the other way for display. The virtual hooks let a derived
// canvas react to changes, and SendNotification carries the registered codes to the owner.
// Selection, floating image and undo list all relate to the current image, so code that replaces
// m_Image has to consider them too.
class CCmdUI;
class CDib;

class MPNT_EXPORT CPntCtrl : public CWnd {
    DECLARE_DYNCREATE(CPntCtrl)

public:
    // The tool modes.
    enum {
        modeNone = 0,
        modeSelectArea = 1,
        modeDragSelection = 2,
        modeMagnify = 3,
        modeFloodFill = 4,
        modeFreehandDraw = 5,
        modeFreehandErase = 6,
        modeSelectColor = 7,
        modeSelectTransparentColor = 8,
        modeLine = 9,
        modeAddText = 10,
        modeAirBrush = 11,
        modeRectangle = 12,
        modeRoundRectangle = 13,
        modeEllipse = 14,
        // Each filled shape is its outline mode plus 3: 12 becomes 15, 13 becomes 16 and 14
        // becomes 17. Keep that spacing when adding modes.
        modeFilledRectangle = 15,
        modeFilledRoundRectangle = 16,
        modeFilledEllipse = 17,
    };

    struct ColourEntries {
        COLORREF colour;
        char name[64];
    };
    static const ColourEntries ms_StdColours[16];
    static const UINT MagnificationLevels[8];
    // Registered messages get their numbers at run time, from 0xC000 up, so a WM_NOTIFY handler
    // has to compare with these variables; they cannot be case labels. One set serves all
    // canvases.
    static UINT m_nImageChangedMessage;
    static UINT m_nMagnificationChangedMessage;
    static UINT m_nColourSamplerMessage;
    static UINT m_nModeChangeMessage;

    CPntCtrl();
    ~CPntCtrl() override;

    // A dialog whose template names this window class normally fails to open unless the class is
    // registered first.
    static void RegisterWindowClass();
    // Also for the module whose dialog templates hold canvas controls.
    static void RegisterWindowClass(HINSTANCE instance);
    // A style passed here replaces the default entirely, so it must repeat WS_CHILD, and
    // WS_VISIBLE if the canvas is to show at once.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE);
    void Reset();

    // Inline accessors; the plain setters only store.
    CDIBSection& GetDIBsection() { return m_Image; }
    HBITMAP GetBitmap() const { return m_Image.GetSafeHandle(); }
    CPalette* GetPalette() { return m_Image.GetPalette(); }
    int GetToolMode() const { return m_nToolMode; }
    void SetDisplayOnly(BOOL displayOnly) { m_bDisplayOnly = displayOnly; }
    BOOL GetDisplayOnly() const { return m_bDisplayOnly; }
    COLORREF GetDrawColor() const { return m_crDraw; }
    void SetFillColor(COLORREF colour) { m_crFill = colour; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetPenWidth(int width) { m_nPenWidth = width; }
    int GetPenWidth() const { return m_nPenWidth; }
    void SetEraserWidth(int width) { m_nEraserWidth = width; }
    int GetEraserWidth() const { return m_nEraserWidth; }
    void SetEraseColor(COLORREF colour) { m_crErase = colour; }
    BOOL GetShowSelectionRect() const { return m_bShowSelectionRect; }
    BOOL GetTransparent() const { return m_bTransparent; }
    COLORREF GetTransparentColor() const { return m_crTransparent; }
    BOOL ImageCentered() const { return m_bCentred; }
    void SetOrigin(int x, int y) { SetOrigin(CPoint(x, y)); }
    // Points into the canvas itself: the values change when the origin moves, so copy the POINT to
    // remember a position.
    const POINT* GetOrigin() const { return &m_ptOrigin; }
    BOOL GetImageChanged() const { return m_bImageChanged; }
    int GetUndoListSize() const { return static_cast<int>(m_UndoList.size()); }
    // Stores the limit and trims nothing: with five steps held, setting 2 still leaves
    // GetUndoListSize at 5 when this returns.
    void SetMaxUndoSize(int size) { m_nMaxUndoSize = size; }
    BOOL GetShowGrid() const { return m_bShowGrid; }
    const CString& GetUserText() const { return m_strUserText; }
    UINT GetTextFormat() const { return m_nTextFormat; }
    CFont* GetTextFont() { return &m_TextFont; }
    void EnableTransColorPicker(BOOL enable) { m_bTransColorPicker = enable; }
    BOOL IsEnableTransColorPicker() const { return m_bTransColorPicker; }
    CPntTextFmtBar& GetTextBar() { return m_TextBar; }

    // Setters with effects.
    void SetToolMode(int mode);
    void SetDrawColor(COLORREF colour);
    void SetTransparent(BOOL transparent);
    void SetTransparentColor(COLORREF colour);
    void SetShowSelectionRect(BOOL show);
    void SetImageChanged(BOOL changed);
    // Keeps the pointer without copying the names, so the array has to outlive its use by the
    // canvas.
    void SetColorArray(const CStringArray* names) { m_pColorNames = names; }

    // Virtual hooks.
    virtual void LoadCursors();
    virtual void DestroyCursors();
    virtual CString GetStatusMessage(int mode);
    // An override of a hook with an empty body here need not call the base class. PreImageChange,
    // OnImageChanged and the others declared without a body may do work of their own, which an
    // override loses unless it calls the base.
    virtual void OnStartSelection() {}
    virtual void OnSelectionChanged() {}
    virtual void OnEndSelection() {}
    virtual void OnRightMouseButton(CPoint screenPoint) {}
    virtual void OnSetStatusMessage(LPCSTR text);
    virtual void ClearStatusMessage();
    virtual void OnBeginPaint(CDC* dc) {}
    virtual void OnEndPaint(CDC* dc);
    virtual void PreImageChange();
    virtual void OnImageChanged();
    virtual void OnMagnificationChanged();
    virtual void OnColourSampleChanged();

    // Painting with the current tool.
    BOOL DoDrawShape(POINT from, POINT to);
    void SprayAirBrush(POINT point);

    // Selection, floating image, text, clipboard and undo.
    void GetSelectionRect(RECT& rect) const { rect = m_rectSelection; }
    void SetSelectionRect(const RECT& rect, BOOL changeImage);
    void ResetSelectionRect();
    BOOL Cut();
    BOOL Copy();
    BOOL Paste();
    BOOL IsDataAvailable();
    BOOL ClearRect(const RECT* rect, BOOL undo);
    BOOL Clear();
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void ClearUndoList();
    BOOL UndoImageChange();
    BOOL SaveState();
    BOOL RestoreState(BOOL discard);
    void SetUserText(LPCSTR text);
    void SetTextFormat(UINT format);
    void SetTextFont(CFont* font);
    // Writing class in the parameter also declares CPntRectTracker at namespace scope, so this
    // header needs no include for it; code that creates a tracker does need the full definition.
    BOOL DragSelectImage(class CPntRectTracker& tracker);
    BOOL DragEditText(class CPntRectTracker& tracker);
    BOOL PrepareDragImage(const RECT& rect);
    BOOL DrawDragImage(const RECT& rect);
    void DoChangeSelectionRect(const RECT& rect);
    void DoModifyText(LPCSTR text);

    // Image exchange: adopting, creating, cropping, files, CDib objects.
    BOOL SetBitmap(const BITMAPINFO* info, const void* bits);
    BOOL SetBitmap(HBITMAP bitmap);
    BOOL SetBitmap(UINT resourceId);
    BOOL SetBitmap(LPCSTR resourceName);
    BOOL SetBitmapFromCDib(CDib* dib);
    BOOL CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits, const LOGPALETTE* palette);
    BOOL Load(LPCSTR path);
    BOOL Save(LPCSTR path);
    BOOL PromptNewBitmap(int width, int height, int bitsPerPixel);
    BOOL Resize();
    BOOL GetCDibFromBitmap(CDib* dib, BOOL flag);
    BITMAPINFO* GetBitmapInfo() { return m_Image.GetBitmapInfo(); }
    // Writes through this pointer pass by PreImageChange and OnImageChanged, so no hook runs for
    // them.
    void* GetDIBits() { return m_Image.GetDIBits(); }

    // Transparency as a mask (1 = transparent) or as a transparent colour.
    HBITMAP GetMask();
    BOOL GetCDibMask(CDib* dib);
    BOOL SetFixedTransparency(HBITMAP mask, COLORREF colour);
    BOOL SetFixedTransparency(CDib* mask, COLORREF colour);
    int SetTransparencyFromMask(HBITMAP mask);
    int SetTransparencyFromCDib(CDib* mask);

    // View: coordinates, magnification, scrolling, grid, printing.
    void IPtoLP(POINT& point) const;
    void IPtoLP(SIZE& size) const;
    void IPtoLP(RECT& rect) const;
    void LPtoIP(POINT& point) const;
    void LPtoIP(SIZE& size) const;
    void LPtoIP(RECT& rect) const;
    void LPtoDP(POINT& point) const;
    // Logical and device units have the same length and differ only by a shift, which does not
    // affect a size: 40 x 20 stays 40 x 20. Points and rectangles have a position, so their
    // overloads do convert.
    void LPtoDP(SIZE& size) const {}
    void LPtoDP(RECT& rect) const;
    void DPtoLP(POINT& point) const;
    void DPtoLP(SIZE& size) const {}
    void DPtoLP(RECT& rect) const;
    CSize ImageDisplaySize() const;
    UINT GetMagnification() const;
    void SetMagnification(UINT percent);
    BOOL SetMagnificationToFillWindow();
    int GetNextMagLevel(int percent, BOOL up) const;
    void CentreImage(BOOL centre);
    void SetOrigin(POINT origin);
    void SetShowGrid(BOOL show, UINT minimumPercent);
    void ResetScrollBars();
    void OnDraw(CDC* dc);
    void DrawGrid(CDC* dc);
    BOOL Print();
    static BOOL DrawImageTransparentlyOnImage(CDC* dc, CDIBSection& image, POINT at, COLORREF transparent,
                                              const POINT* sourceOrigin = nullptr, const SIZE* size = nullptr);
    // The scroll positions and ranges the canvas keeps for its two bars.
    int GetScrollPosition(int bar) const { return bar == SB_HORZ ? m_nHorzPos : m_nVertPos; }
    // Any value but SB_HORZ is answered for the vertical bar.
    int GetScrollRange(int bar) const { return bar == SB_HORZ ? m_nHorzRange : m_nVertRange; }
    const POINT& GetImageOffset() const { return m_ptImageOffset; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Menu and toolbar updates arrive by the same route as commands: for CN_UPDATE_COMMAND_UI the
    // extra pointer is the CCmdUI that UpdateEditCommand takes.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    void SendNotification(UINT code);
    // Mouse messages pack signed 16-bit client coordinates. While the mouse is captured the
    // pointer may be left of the window, and an x of -1 read as unsigned would become 65535.
    CPoint ImagePointFromMouse(LPARAM lParam) const;
    CRect ImageDeviceRect() const;
    BOOL InWidenedImage(CPoint devicePoint) const;
    void RedrawNow();
    static bool IsRubberBandMode(int mode);

    // Message handlers.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(UINT hitTest);
    void OnKeyDown(UINT key, UINT repeat);
    void OnChar(UINT character, UINT repeat);
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnScroll(int bar, UINT request, int thumb);
    void ApplyMagnifyClick(BOOL up);
    HCURSOR ToolCursor(int mode) const;
    void UpdateEditCommand(UINT id, CCmdUI* ui);
    void DrawUserText(const RECT& rect);
    void RememberedUndo();
    BOOL drawStroke(POINT from, POINT to, int width, COLORREF colour);
    template <typename Adopt>
    BOOL adoptImage(Adopt adopt);
    BOOL askForSize(class CPntBitmapResizeDlg& dialog);

    COLORREF m_crErase;
    CDIBSection m_Image;
    // The list holds bare pointers, and erasing from a std::list frees only its nodes: delete a
    // step's image when dropping its entry, or it leaks.
    std::list<CDIBSection*> m_UndoList;
    CDIBSection* m_pSavedState = nullptr;
    CDIBSection m_FloatingImage;
    int m_nVertRange = 0, m_nHorzRange = 0;
    int m_nVertPos = 0, m_nHorzPos = 0;
    int m_nVertPage = 0, m_nHorzPage = 0;
    BOOL m_bDisplayOnly = FALSE;
    int m_nToolMode = modeNone;
    int m_nPrevToolMode = modeNone;
    COLORREF m_crDraw = 0;
    COLORREF m_crFill = 0;
    // RGB() leaves the top byte zero, so this start value equals no colour made with it; even
    // white is 0x00FFFFFF.
    COLORREF m_crTransparent = 0xFFFFFFFF;
    int m_nEraserWidth = 4;
    int m_nPenWidth = 1;
    BOOL m_bShowSelectionRect = FALSE;
    BOOL m_bSavedShowSelectionRect = FALSE;
    BOOL m_bTransparent = FALSE;
    POINT m_ptOrigin{0, 0};
    // This and the margin have no default value here, unlike the origin, so each constructor must
    // set them before they are read.
    POINT m_ptImageOffset;
    POINT m_ptMargin;
    int m_nMaxUndoSize = 5;
    POINT m_ptStrokeStart{0, 0};
    POINT m_ptStrokeLast{0, 0};
    BOOL m_bCancelled = FALSE;
    BOOL m_bStrokeInProgress = FALSE;
    CString m_strUserText;
    UINT m_nTextFormat = 0x810;
    CFont m_TextFont;
    // Seven handles serve eighteen mode values, so a mode is no index into this array:
    // modeFilledEllipse, 17, would lie beyond its end. ToolCursor takes the mode instead.
    HCURSOR m_hCursors[7] = {};
    BOOL m_bShowGrid = TRUE;
    UINT m_nGridMinimum = 600;
    BOOL m_bGridWholeMultiples = TRUE;
    BOOL m_bCentred = FALSE;
    BOOL m_bFloating = FALSE;
    RECT m_rectFloatingSource{0, 0, 0, 0};
    BOOL m_bCutSource = FALSE;
    UINT_PTR m_nAirbrushTimer = 1;
    UINT m_nAirbrushInterval = 1;
    int m_nAirbrushRadiusFactor = 4;
    int m_nAirbrushDots = 10;
    CPntTextFmtBar m_TextBar;
    CString m_strClipboardPrompt;
    BOOL m_bTransColorPicker = TRUE;
    const CStringArray* m_pColorNames = nullptr;
    // List iterators survive insertions and the removal of other entries but not of their own, so
    // move this one before erasing the step it stands on.
    std::list<CDIBSection*>::iterator m_UndoPos;
    // A default-constructed iterator must not be compared with those of the list, so this flag,
    // not the iterator, has to tell whether a position is set.
    bool m_bUndoPosSet = false;
    // A factor, not the percent that SetMagnification takes: the initial 1.0 is 100 percent, and
    // the grid minimum of 600 percent corresponds to 6.0.
    double m_dMagnification = 1.0;
    BOOL m_bImageChanged = FALSE;
    RECT m_rectSelection{0, 0, 0, 0};
    CBitmap m_Mask;
    // Where the off-screen picture being painted starts in client pixels.
    POINT m_ptPaintOrigin{0, 0};
};
