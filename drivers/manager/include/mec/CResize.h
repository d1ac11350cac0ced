// The layout engine of resizable windows: registered controls move and
// stretch by fixed fractions of the owner's change of size; the engine also
// draws a size grip, bounds the owner's size and keeps its placement in the
// application's profile.
#pragma once

#include <vector>

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CPropertySheetExt.h"

// How much of the owner's change of width (left, right) or height (top,
// bottom) each edge of a control follows: 0 stays, 1 the full change.
struct REALRECT {
    float left;
    float top;
    float right;
    float bottom;
};

struct SIZING {
    UINT id;
    REALRECT rect;
};

class CRealRect : public REALRECT {
public:
    CRealRect() : REALRECT{0, 0, 0, 0} {}
    CRealRect(float l, float t, float r, float b) : REALRECT{l, t, r, b} {}
    CRealRect(const REALRECT& r) : REALRECT(r) {}
};

// The id the size grip has among the owner's controls.
#define MEC_SIZE_GRIP_ID 0x7FFF

class MEC_EXPORT CResize {
public:
    enum EFlags : UINT {
        SZ_NOSIZEICON = 0x01,       // no size grip
        SZ_NOHORISONTAL = 0x02,     // the width stays as it was at initialisation
        SZ_NOVERTICAL = 0x04,       // the height stays as it was
        SZ_NOMINSIZE = 0x08,        // the first size is no minimum
        SZ_NOCLIPCHILDREN = 0x10,   // the owner keeps its clip-children style as it is
        SZ_NOTRANSPARENTGROUP = 0x20  // group boxes are not made transparent
    };

    // One registered control.
    struct CItem {
        CWnd* m_pWnd = nullptr;
        CRealRect m_rcFactors;
        float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;  // in the owner's client coordinates
        BOOL m_bOwned = FALSE;  // the engine made the window object
    };

    CResize(CWnd* owner, UINT flags);
    ~CResize();
    CResize(const CResize&) = delete;
    CResize& operator=(const CResize&) = delete;

    // Registers the control, or adds the factors to those it has.
    void SetResize(UINT id, const REALRECT& factors);
    void SetResize(UINT id, float left, float top, float right, float bottom);
    // Registers the first four entries of the array.
    void SetResize(SIZING* entries);
    void SetMinSize(CSize& size) { m_minSize = size; }
    void SetMaxSize(CSize& size) { m_maxSize = size; }
    BOOL HasFlag(EFlags flag) const { return (m_flags & flag) != 0; }

    // Profile value "WindowPlacement" of the section (44 raw bytes).
    void LoadPlacement(const char* section);
    void SavePlacement(const char* section);

    // For the host windows.
    void Init();
    void Size();
    void GetMinMaxInfo(MINMAXINFO* info);
    // Appends an item for a window object the engine does not own.
    void SetResize(CWnd* window, const CRealRect& factors, CRect rect);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const CItem* GetItem(int index) const { return m_items[static_cast<std::size_t>(index)]; }

private:
    CItem* findItem(UINT id) const;
    void makeGroupTransparent(HWND control) const;
    void createSizeGrip();

    CWnd* m_pOwner;
    UINT m_flags;
    std::vector<CItem*> m_items;
    CRect m_lastRect;
    CSize m_minSize;
    CSize m_maxSize;
    CStatic m_grip;
    CBitmap m_gripBitmap;
};

// The four window kinds with an engine of their own; each sends its size
// changes and size-bound queries to the engine.
class MEC_EXPORT CResizeDialog : public CDialog {
public:
    CResizeDialog(UINT templateId, CWnd* parent = nullptr, UINT flags = 0);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);

    CResize m_resize;
    DECLARE_MESSAGE_MAP()
};

class MEC_EXPORT CResizePropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CResizePropertyPage)

public:
    CResizePropertyPage();
    CResizePropertyPage(UINT templateId, UINT captionId = 0, UINT flags = 0);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);

    CResize m_resize;
    DECLARE_MESSAGE_MAP()
};

class MEC_EXPORT CResizePropertySheet : public CPropertySheetExt {
public:
    CResizePropertySheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0, UINT flags = 0);
    CResizePropertySheet(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0, UINT flags = 0);

    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void extendSystemMenu();

    CResize m_resize;
    DWORD m_dwAddStyle = 0;     // styles a derived sheet adds at initialisation
    DWORD m_dwRemoveStyle = 0;  // and those it removes
    DECLARE_MESSAGE_MAP()
};

class MEC_EXPORT CResizeFormView : public CFormView {
    DECLARE_DYNCREATE(CResizeFormView)

public:
    CResizeFormView();
    explicit CResizeFormView(UINT templateId, UINT flags = 0);

    void OnInitialUpdate() override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);

    CResize m_resize;
    DECLARE_MESSAGE_MAP()
};
