// The imaging viewer: the picture as loaded ("Original") and as the operator
// panel will show it ("Panel"): resized, filtered, adjusted and reduced to the
// panel's colour depth and palette with a chosen dither method.
#pragma once

#include "mec_export.h"
#include "mec/CLeadFrame.h"
#include "mec/CViewerWnd.h"

// These are held only as pointers below, so a declaration is enough here; code that calls into a
// page or the tab window must include its header.
class CTabWnd;
class CLeadViewerPpg;
class CViewerPanelPpg;
class CViewerGeneralPpg;

// Child ids inside the viewer.
#define LEAD_VIEWER_SOURCE_ID 7000
#define LEAD_VIEWER_PANEL_ID 7001
#define LEAD_VIEWER_ORIGINAL_ID 7002
#define LEAD_VIEWER_TABS_ID 7003

// Texts of the Image page's dither list, by dither index.
extern const char* const g_ditherMethodNames[8];

// Settings live in plain fields of this window. A setter goes through setSetting, which stores the
// value, marks the viewer modified and, on request, calls UpdatePanelImage; the getters only read
// the fields.
class MEC_EXPORT CLeadViewerWnd : public CViewerWnd {
    DECLARE_DYNAMIC(CLeadViewerWnd)

public:
    // Explicit, so a bare number is not silently taken for a viewer, while the default still
    // allows construction without arguments.
    explicit CLeadViewerWnd(DWORD style = 0);
    ~CLeadViewerWnd() override;

    // The clipboard format of sPAVDIBINFO, registered once per process.
    static UINT m_nPavDibInfoClipFormat;
    // The kit's dither value of a dither index (0 for one out of range).
    static int KitDitherOf(int index);

    void SetColorInfo(int bits, const COLORREF* palette16, const COLORREF* palette256, const COLORREF* alternative,
                      const COLORREF* palette8) override;
    // Answers a copy of the stored size, which is 0 by 0 until a picture's size has been stored.
    CSize GetImageSize() override { return m_imageSize; }
    HGLOBAL GetPanelImage() override;
    HGLOBAL GetOriginalImage() override;
    HGLOBAL GetSourceImage();
    BOOL SetImage(HGLOBAL dib) override;
    BOOL LoadFile(LPCSTR path) override;
    BOOL CacheData(COleDataSource* source) override;
    void Refresh() override;
    BOOL HasPropertyPages() override { return TRUE; }
    BOOL AddPropertyPages(CPropertySheet* sheet) override;
    BOOL RemovePropertyPages(CPropertySheet* sheet) override;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context = nullptr) override;

    // Added by this viewer, in this order.
    virtual void SetImageColorBits(int bits, BOOL redraw);
    // The null default for size comes from the class the call is made through, not from the
    // override that runs, so an override should repeat it.
    virtual void UpdatePanelImage(BOOL redraw, const SIZE* size = nullptr);
    virtual void UpdateOriginalImage(BOOL redraw);
    virtual void UpdatePropertyPages();
    virtual void ResetPropertySettings();
    virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
    virtual BOOL Init();

    // Pass FALSE for redraw while changing several settings and TRUE with the last:
    // EnableSmooth(TRUE, FALSE) followed by SetContrast(20, TRUE) stores both but calls
    // UpdatePanelImage once.
    void EnableSmooth(BOOL on, BOOL redraw) { setSetting(m_bSmooth, on, redraw); }
    void EnableInvert(BOOL on, BOOL redraw) { setSetting(m_bInvert, on, redraw); }
    void EnableBlur(BOOL on, BOOL redraw) { setSetting(m_bBlur, on, redraw); }
    void EnableSharpen(BOOL on, BOOL redraw) { setSetting(m_bSharpen, on, redraw); }
    void EnableFlip(BOOL on, BOOL redraw) { setSetting(m_bFlip, on, redraw); }
    void EnableMirror(BOOL on, BOOL redraw) { setSetting(m_bMirror, on, redraw); }
    // The index is stored unchecked, so GetDither gives back even one outside 0 to 7; KitDitherOf
    // answers 0 for such an index.
    void SetDither(int index, BOOL redraw) { setSetting(m_nDither, index, redraw); }
    void SetContrast(int value, BOOL redraw) { setSetting(m_nContrast, value, redraw); }
    void SetBrightness(int value, BOOL redraw) { setSetting(m_nBrightness, value, redraw); }
    void EnablePav508Mode(BOOL on, BOOL redraw) { setSetting(m_bPav508Mode, on, redraw); }
    BOOL GetSmooth() const { return m_bSmooth; }
    BOOL GetInvert() const { return m_bInvert; }
    BOOL GetBlur() const { return m_bBlur; }
    BOOL GetSharpen() const { return m_bSharpen; }
    BOOL GetFlip() const { return m_bFlip; }
    BOOL GetMirror() const { return m_bMirror; }
    int GetDither() const { return m_nDither; }
    int GetContrast() const { return m_nContrast; }
    int GetBrightness() const { return m_nBrightness; }
    BOOL GetPav508Mode() const { return m_bPav508Mode; }
    int GetImageColorBits() const { return m_nImageColorBits; }
    BOOL IsSizeToFitEnabled() const { return m_bSizeToFit; }
    // Takes no redraw flag, unlike the setters above that go through setSetting.
    void EnableSizeToFit(BOOL on);
    BOOL HasAlternativePalette() const { return m_pAltPalette != nullptr; }

    void ShowSizeToPage(BOOL show);
    void ShowPav508CompatibilityCtrl(BOOL show);
    // A fixed answer: nothing is loaded, and callers get FALSE in any state.
    BOOL LoadLeadTool() { return FALSE; }
    BOOL OnTabSelect() { return TRUE; }

    // This and the pointer getters below can answer null, since the fields start null; check
    // before use.
    CKitImageCtrl* GetPanelCtrl() const { return m_pPanelCtrl; }
    CKitImageCtrl* GetOriginalCtrl() const { return m_pOriginalCtrl; }
    CKitImageCtrl* GetSourceCtrl() const { return m_pSourceCtrl; }
    CLeadFrame* GetPanelFrame() const { return m_pPanelFrame; }
    CTabWnd* GetTabWnd() const { return m_pTabWnd; }
    CLeadViewerPpg* GetImagePage() const { return m_pImagePage; }
    CViewerPanelPpg* GetPanelPage() const { return m_pPanelPage; }
    CViewerGeneralPpg* GetGeneralPage() const { return m_pGeneralPage; }
    CSize GetFitSize() const { return m_fitSize; }

protected:
    // Field and value types are deduced separately, so a value of another type compiles and is
    // converted to the field's type.
    template <typename T, typename V>
    void setSetting(T& field, V value, BOOL redraw) {
        // Stored before the redraw, so that UpdatePanelImage already sees the new value.
        field = T(value);
        // Marks the viewer modified even when the value equals the old one or no redraw is asked
        // for.
        SetModified(TRUE);
        // Leaves size at its null default; the call is virtual, so a derived viewer's override
        // runs.
        if (redraw) UpdatePanelImage(TRUE);
    }
    // Gives the panel control the palette that fits the depth.
    void setPaletteFor(int depth);
    void setPalette(const COLORREF* palette, int depth);
    void computeFitSize();
    void applyRendering(int depth, const SIZE* size);
    void destroyControls();
    LRESULT OnSize(WPARAM, LPARAM);

    CLeadFrame* m_pPanelFrame = nullptr;
    CLeadFrame* m_pOriginalFrame = nullptr;
    CKitImageCtrl* m_pSourceCtrl = nullptr;
    CKitImageCtrl* m_pPanelCtrl = nullptr;
    CKitImageCtrl* m_pOriginalCtrl = nullptr;
    CTabWnd* m_pTabWnd = nullptr;
    CLeadViewerPpg* m_pImagePage = nullptr;
    CViewerPanelPpg* m_pPanelPage = nullptr;
    CViewerGeneralPpg* m_pGeneralPage = nullptr;
    CSize m_imageSize{0, 0};
    // These initializers bypass setSetting, so the starting values by themselves neither mark the
    // viewer modified nor redraw.
    BOOL m_bSmooth = FALSE;
    BOOL m_bInvert = FALSE;
    BOOL m_bBlur = FALSE;
    BOOL m_bSharpen = FALSE;
    BOOL m_bFlip = FALSE;
    BOOL m_bMirror = FALSE;
    // An index into the eight dither names, not the kit's own value; KitDitherOf translates
    // between them.
    int m_nDither = 2;
    int m_nContrast = 0;
    int m_nBrightness = 0;
    int m_nImageColorBits = 2;
    BOOL m_bSizeToFit = TRUE;
    // Negative, so the starting value cannot be mistaken for a real size, not even an empty one.
    CSize m_fitSize{-1, -1};
    BOOL m_bPav508Mode = FALSE;

    DECLARE_MESSAGE_MAP()
};
