// The property sheet that shows the current viewer's pages beside it, or a
// blank page when there is nothing to edit.
#pragma once

#include "mec_export.h"
#include "mec/CPropertySheetExt.h"
#include "mec/CWndSocket.h"

class CViewerWnd;

class MEC_EXPORT CViewerPps : public CPropertySheetExt, public CWndSocket {
    DECLARE_DYNAMIC(CViewerPps)

public:
    CViewerPps(const CStringArray* colorNames, UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CViewerPps(const CStringArray* colorNames, LPCSTR caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CViewerPps() override;

    void EnableSizeToPage(BOOL enable) { m_bSizeToPage = enable; }
    const CStringArray* GetColorArray() const { return m_pColorNames; }
    CPropertyPage* GetBlankPage() const { return m_pBlankPage; }
    CSize GetPageSize() const { return m_pageSize; }

    void AddBlankPage();
    void RemoveBlankPage();
    // Removes every page, last first; the pages stay alive.
    void RemoveAllPages();
    CSize GetDefaultSize() const;
    void SizePages(int width, int height);
    void SetCurViewer(CViewerWnd* viewer);
    void OnOpenViewer(CViewerWnd* viewer);
    void OnCloseViewer(CViewerWnd* viewer);

    BOOL OnInitDialog() override;

protected:
    void Init();
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);

    CPropertyPage* m_pBlankPage = nullptr;
    BOOL m_bSizeToPage = FALSE;
    CSize m_pageSize{0, 0};
    const CStringArray* m_pColorNames = nullptr;

    DECLARE_MESSAGE_MAP()
};
