// The catalogue managers of the workspace's "Graphics" page: the catalogues
// (".pca" files) of one folder in a drop-down list above the catalogue window.
#pragma once

#include "pavimocatalogues_export.h"
#include "afxui/Controls.h"
#include "mcat/CCatManager.h"

#define IDC_GRAPHLIB_CATALOGUES 32974

// The attributes the workspace gives both managers before creating them:
// 50-pixel icons on white.
PAVIMOCATALOGUES_EXPORT CCatAttributes WorkspaceCatAttributes();

class PAVIMOCATALOGUES_EXPORT CGraphLibCatMgr : public CCatManager {
public:
    CGraphLibCatMgr();
    ~CGraphLibCatMgr() override;

    // Lists the folder's catalogue files and opens the first; TRUE when at
    // least one was found.
    BOOL LoadCatalogueFolder(LPCSTR folder);
    // The catalogues' titles into the combo box, in list order; their number.
    int FillCatalogueCombo();
    // Every catalogue deleted; one new, empty catalogue left.
    void ResetCatalogueList();
    // Asks for an existing catalogue file: 0 when chosen, -1 when cancelled.
    int BrowseCatalogueFile(CCatalogue* catalogue);

    BOOL CanEditIcons() override { return TRUE; }
    BOOL EditIcon(CCatalogue* catalogue, int index, int unused) override;
    BOOL Activate(int index) override;
    BOOL NewCatalogue() override;
    BOOL OpenCatalogue(LPCSTR path) override;
    BOOL Close(int index) override;
    BOOL CanPaste(COleDataObject* data) override;
    std::vector<UINT> GetPasteFormats() const override;
    int GetObjectCommand(int, int) override { return -1; }

    const CString& GetFolder() const { return m_strFolder; }
    CComboBox* GetCombo() const { return m_pCombo; }
    CCatalogue* GetOpenCatalogue() const { return m_pOpenCatalogue; }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The catalogue window of the kind; the combo box's id.
    virtual CCatWnd* MakeCatWnd();
    virtual UINT GetComboId() const { return IDC_GRAPHLIB_CATALOGUES; }
    // Takes out every catalogue never stored in a file.
    void RemoveNewCatalogues();

    CComboBox* m_pCombo = nullptr;
    CString m_strFolder;
    CCatalogue* m_pOpenCatalogue = nullptr;
};
