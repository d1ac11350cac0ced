// A picture of a page. The object keeps copies of its chunk's picture that
// are brought to its size and to the panel's colours, so the page view
// redraws quickly; the bitmap editor makes and changes the picture.
#pragma once

#include "pavimographicobjects_export.h"
#include "mec/CPropertySheetExt.h"
#include "objbase/ObPps.h"
#include "kernel/objects/PavOb.h"

class CBitmapData;

#define IDD_BITMAP_DISPLAY 384
#define IDC_BITMAP_NAME 1257
#define IDC_BITMAP_WIDTH 1259
#define IDC_BITMAP_HEIGHT 1260
#define IDC_BITMAP_BITS 1261
#define IDC_BITMAP_COLOURS 1262
#define IDC_BITMAP_RESAMPLE 1277

// Attribute bit of the chunk: resample rather than stretch when sizing.
inline constexpr WORD kBitmapResampleWhenSizing = 0x10;

class PAVIMOGRAPHICOBJECTS_EXPORT CBitmapOb : public CPavOb {
public:
    CBitmapOb();
    ~CBitmapOb() override;

    UINT GetKind() const override { return 33037; }
    // 8 by 4 character cells.
    model::Size GetDefaultSize() const override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override;
    void RectFromData() override;
    void OnZoomChanged() override {}
    // The bitmap editor on a new picture of the object's size; cancelling
    // it cancels the insertion.
    BOOL InitNew(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    // The bitmap editor on the shown picture; the result goes into the copy.
    int EditContents(CWnd* parent, CObDataChunk* copy) override;
    BOOL OffersEdit() const override { return TRUE; }
    // A picture has no line, text or background colour.
    BOOL CanApplyCommand(UINT command) const override;
    // Only a rectangle meeting the strip one cell wide along the left edge.
    BOOL IntersectsRect(const model::Rect& panelRect) const override;

    CBitmapData* GetData() const;
    // The picture whose size and depth the object reports; the picture the
    // screen shows (its 16-bit copy on high-colour panels).
    HGLOBAL GetDisplayDib() const;
    HGLOBAL GetScreenDib() const;
    // Whether the screen leaves the transparent colour out, and which.
    BOOL HasTransparentColour() const { return m_bTransparent; }
    COLORREF GetTransparentColour() const { return m_crTransparent; }

private:
    void BuildPictures();
    void FreePictures();

    HGLOBAL m_hRendered = 0;
    HGLOBAL m_h16Bit = 0;
    // Graphic panels: the chunk's transparent colour, left out on screen.
    BOOL m_bTransparent = FALSE;
    COLORREF m_crTransparent = 0;
};

// The sheet of a bitmap object: its caption given as text, Help opening
// the bitmap topic.
class CBmpPropPps : public CPropertySheetExt, public SheetOrigin {
public:
    CBmpPropPps(UINT captionId, CWnd* parent);
    CBmpPropPps(const char* caption, CWnd* parent);
    CWnd* GetOpenedFrom() const override { return m_pParentWnd; }
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

class CBmpPpg : public CPropertyPageExt {
public:
    CBmpPpg();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

    CString m_strName, m_strWidth, m_strHeight, m_strBits, m_strColours;
    BOOL m_bResample = FALSE;
};
