// The host window of the viewers: picks the viewer for a file by its
// extension, shows one viewer at a time, hands it the panel's colour depth,
// palettes and target size, and tells its parent which viewer shows.
#pragma once

#include "mec_export.h"
#include "mec/CViewerList.h"
#include "mec/CWndSocket.h"

// Notification codes of the host.
#define VIEWER_NOTIFY_OPENED 1001
#define VIEWER_NOTIFY_CLOSED 1002
#define VIEWER_NOTIFY_CONTEXT_MENU 1003

// Notifications 1001 and 1002.
struct NMVIEWER {
    NMHDR hdr;
    CViewerWnd* viewer;
};

// Notification 1003: the screen point of the context-menu message.
struct NMVIEWERPOINT {
    NMHDR hdr;
    POINT point;
};

class MEC_EXPORT CMainViewerWnd : public CWnd, public CWndSocket {
    DECLARE_DYNAMIC(CMainViewerWnd)

public:
    // The child id of the next viewer window any host creates.
    static UINT m_nChildId;

    CMainViewerWnd() = default;
    ~CMainViewerWnd() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context = nullptr);
    void AddViewerList(const CViewerList& list);
    void InsertViewer(CViewerWnd* viewer);
    // Empties the host's list; deletes nothing.
    void Reset();
    int GetViewerCount() const { return int(m_viewers.GetCount()); }

    CViewerWnd* GetViewer(DWORD type);
    CViewerWnd* FindViewer(LPCSTR path);
    BOOL LoadFile(LPCSTR path);
    BOOL SetViewer(CViewerWnd* viewer);
    CViewerWnd* GetCurViewer() const { return m_pCurViewer; }
    BOOL GetCurFileName(CString& name) const;
    BOOL GetImageSize(CSize& size) const;
    BOOL IsModified() const;
    HGLOBAL GetPanelImage();
    HGLOBAL GetOriginalImage();
    BOOL SetImage(HGLOBAL dib);
    void Refresh();
    void SetColorInfo(int bits, const COLORREF* palette16, const COLORREF* palette256, const COLORREF* alternative,
                      const COLORREF* palette8);
    void SetImageSize(CSize size);
    int GetPanelColorBits() const { return m_nPanelColorBits; }
    BOOL HasFocus(CWnd* window) const;
    BOOL CacheData(COleDataSource* source, LPCSTR path);

protected:
    // Makes the viewer's window as a child filling the client area.
    BOOL ensureWindow(CViewerWnd* viewer);
    void notify(UINT code, CViewerWnd* viewer);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    CViewerList m_viewers;
    CViewerWnd* m_pCurViewer = nullptr;
    int m_nPanelColorBits = 1;
    const COLORREF* m_pPalette256 = nullptr;
    const COLORREF* m_pPalette16 = nullptr;
    const COLORREF* m_pAltPalette = nullptr;
    const COLORREF* m_pPalette8 = nullptr;
    CSize m_targetSize{0, 0};

    DECLARE_MESSAGE_MAP()
};
