// The graphics library manager: images of the project, of the library
// folder "Symbols" and of the disk in three tabs, the selected one shown as
// the panel will show it. Modeless (the editor's command) its Import puts
// the image on the current page as a bitmap object; modal (the bitmap
// pages of objects) OK hands the image in panel colours and its name back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pavimographlib_export.h"
#include "afxui/afxwin.h"
#include "controls/CDlgToolBar.h"
#include "model/pages/PictureServices.h"
#include "mvc/MvcCommand.h"

class SECMenuImages;

class CBitmapDB;
class CFileListTree;
class CMainViewerWnd;
class CProjBmpList;
class CTabWnd;
class CViewerList;
class CViewerPps;
class CViewerWnd;
class PageEditHost;
namespace model {
class PanelDescription;
}

class PAVIMOGRAPHLIB_EXPORT CGraphLibDlg : public CDialog, public IMvcObserver {
public:
    static constexpr UINT kTemplateId = 1820;
    static constexpr std::size_t kNameLength = 8;
    // Where the image came from.
    enum Source { kFromProject = 0, kFromLibrary = 1, kFromDisk = 2 };
    // Puts the image (taken over) with its name on the current page; TRUE
    // when an object was inserted. The editor's default finds the active
    // page view.
    using Importer = std::function<BOOL(HGLOBAL dib, const std::string& name)>;

    // project: the document whose bitmaps the Project tab lists (may be
    // null); panel: the panel whose colours the images take.
    CGraphLibDlg(PageEditHost* project, const model::PanelDescription* panel, UINT templateId = kTemplateId,
                 CWnd* parent = nullptr);
    ~CGraphLibDlg() override;

    INT_PTR DoModal() override;
    // After IDOK of DoModal.
    CString GetImageName() const { return m_strImageName; }
    // The image OK kept; the caller frees it.
    HGLOBAL DetachImage();
    // The viewer's image in panel colours, a new block.
    HGLOBAL GetPanelImage();

    virtual void UpdateSelectionInfo();
    void OnUpdate(void* sender, MvcCommand* message) override;

    static void SetImporter(Importer importer);
    // The position the property sheet opens at in this program run.
    static CPoint GetSheetPosition();
    static void ResetSheetPosition();

    // For tests and the derived dialog.
    CProjBmpList* GetProjectList() const { return m_pProjectList; }
    CFileListTree* GetLibraryTree() const { return m_pLibraryTree; }
    CFileListTree* GetDiskTree() const { return m_pDiskTree; }
    CMainViewerWnd* GetViewerWnd() const { return m_pViewerWnd; }
    CViewerPps* GetPropertySheet() const { return m_pPropSheet; }
    CTabWnd* GetTabWnd() const { return m_pTabWnd; }
    SECMenuImages* GetMenuImages() const { return m_pMenuImages; }
    int GetSource() const { return m_nSource; }
    BOOL IsModal() const { return m_bModal; }
    // The folder the library tab shows: "Symbols" in the folder given here
    // (the editor gives its program folder), else in the help file's folder,
    // else in the program's.
    static CString LibraryFolder();
    static void SetLibraryBase(const CString& folder);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void PostNcDestroy() override;

    void CreateViewer();
    void CreateTabs();
    CString ViewerFilter() const;
    void GiveViewerPanelColours();
    const CBitmapDB* ProjectBitmaps() const;
    void TakeFile(CFileListTree* tree, const CString& path);
    void CloseDialog();
    void StopObserving();
    void KeepSheetPosition();
    void DestroyParts();
    // The tree that has the focus, or null.
    CFileListTree* FocusedTree() const;
    HTREEITEM SelectedFileItem(CFileListTree* tree) const;
    BOOL ClipboardCanPaste() const;
    void ShowTreeMenu(CFileListTree* tree, const NMHDR* header, LRESULT* result);
    void ShowPopup(UINT menuId, int index, POINT screen);
    void StartDrag(CFileListTree* tree, const NMHDR* header);

    void OnImport();
    void OnExit();
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    LRESULT OnIdleUpdate(WPARAM, LPARAM);
    void OnNameChange();
    void OnProjectSelChanged(NMHDR* header, LRESULT* result);
    void OnLibraryFileSelected(NMHDR* header, LRESULT* result);
    void OnDiskFileSelected(NMHDR* header, LRESULT* result);
    void OnLibraryBeginDrag(NMHDR* header, LRESULT* result);
    void OnDiskBeginDrag(NMHDR* header, LRESULT* result);
    void OnLibraryRClick(NMHDR* header, LRESULT* result);
    void OnDiskRClick(NMHDR* header, LRESULT* result);
    void OnViewerOpened(NMHDR* header, LRESULT* result);
    void OnViewerClosed(NMHDR* header, LRESULT* result);
    void OnViewerContextMenu(NMHDR* header, LRESULT* result);
    // Every pop-up the dialog opens shows the tool bar's pictures.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);

    void OnProperties();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnRename();
    void OnDelete();
    void OnInsertFolder();
    void OnUpdateProperties(CCmdUI* ui);
    void OnUpdateCopy(CCmdUI* ui);
    void OnUpdateCut(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateRenameDelete(CCmdUI* ui);
    void OnUpdateInsertFolder(CCmdUI* ui);

    PageEditHost* m_pProject = nullptr;
    const model::PanelDescription* m_pPanel = nullptr;
    BOOL m_bModal = FALSE;
    CViewerList* m_pViewers = nullptr;
    CProjBmpList* m_pProjectList = nullptr;
    CFileListTree* m_pLibraryTree = nullptr;
    CFileListTree* m_pDiskTree = nullptr;
    CMainViewerWnd* m_pViewerWnd = nullptr;
    CViewerWnd* m_pCurViewer = nullptr;
    CViewerPps* m_pPropSheet = nullptr;
    HGLOBAL m_hPanelImage = 0;
    BOOL m_bOwnsImage = FALSE;
    int m_nSource = kFromLibrary;
    CTabWnd* m_pTabWnd = nullptr;
    CDlgToolBar m_toolBar;
    SECMenuImages* m_pMenuImages = nullptr;
    CStringArray m_colourNames;
    CString m_strImageName;
    HTREEITEM m_hCutItem = nullptr;
    BOOL m_bCut = FALSE;
    BOOL m_bObserving = FALSE;
    // The viewer's colour tables live as long as the dialog.
    model::ColourTable m_colours16, m_colours256, m_alternative, m_greys;

    static CPoint ms_sheetPosition;

    DECLARE_MESSAGE_MAP()
};
