// The abstract image viewer window: the kind of viewer, the files it opens,
// the loaded file and the panel's colour depth and palettes. Concrete viewers
// render the picture for the panel and supply property pages.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "afxui/COleDataSource.h"
#include "afxui/CPropertySheet.h"

// Viewer style bits.
#define VIEWER_STYLE_TABS 0x1000000     // "Panel" and "Original" on two tabs
#define VIEWER_STYLE_GENERAL 0x2000000  // adds the General page

// Viewer kinds.
#define VIEWER_TYPE_LEAD 1

class MEC_EXPORT CViewerWnd : public CWnd {
    DECLARE_DYNAMIC(CViewerWnd)

public:
    CViewerWnd(DWORD type, DWORD style);

    LPCSTR GetExt() const { return m_strExt; }
    LPCSTR GetFilter() const { return m_strFilter; }
    LPCSTR GetFileName() const { return m_strFileName; }
    void SetFileName(LPCSTR name) { m_strFileName = name; }
    LPCSTR GetImageName() const { return m_strImageName; }
    void SetImageName(LPCSTR name) { m_strImageName = name; }
    int GetPanelColorBits() const { return m_nPanelColorBits; }
    void SetPanelColorBits(int bits) { m_nPanelColorBits = bits; }
    void SetViewerStyle(DWORD style) { m_dwViewerStyle = style; }
    DWORD GetViewerStyle() const { return m_dwViewerStyle; }
    DWORD GetType() const { return m_dwType; }
    void SetImageSize(CSize size) { m_targetSize = size; }
    CSize GetTargetSize() const { return m_targetSize; }

    // Added after the window's own virtual operations, in this order.
    virtual void SetModified(BOOL modified);
    virtual BOOL IsModified();
    virtual void SetColorInfo(int bits, const COLORREF* palette16, const COLORREF* palette256,
                              const COLORREF* alternative, const COLORREF* palette8) = 0;
    virtual CSize GetImageSize() = 0;
    virtual HGLOBAL GetPanelImage() = 0;
    virtual HGLOBAL GetOriginalImage() = 0;
    virtual BOOL SetImage(HGLOBAL dib) = 0;
    // Text up to the first "|" is the patterns, the rest the description.
    virtual BOOL SetFileInfo(LPCSTR info);
    virtual BOOL LoadFile(LPCSTR path) = 0;
    virtual BOOL CacheData(COleDataSource* source) = 0;
    virtual void Refresh() = 0;
    virtual BOOL HasPropertyPages() = 0;
    virtual BOOL AddPropertyPages(CPropertySheet* sheet) = 0;
    virtual BOOL RemovePropertyPages(CPropertySheet* sheet) = 0;
    // The window with the style ORed with the viewer style.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context = nullptr);

protected:
    void PostNcDestroy() override;

    DWORD m_dwType;
    DWORD m_dwViewerStyle;
    CString m_strExt;
    CString m_strFilter;
    CString m_strFileName;
    CString m_strImageName;
    int m_nPanelColorBits = 1;
    const COLORREF* m_pPalette16 = nullptr;
    const COLORREF* m_pPalette256 = nullptr;
    const COLORREF* m_pAltPalette = nullptr;
    const COLORREF* m_pPalette8 = nullptr;
    CSize m_targetSize{0, 0};
    BOOL m_bModified = FALSE;
};
