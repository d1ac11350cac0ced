// The modeless Layers dialog: the project's layers in a list with their
// shown and locked flags, a tool bar to add, delete and reorder them, and
// the only-active-layer switch. Every change goes to the project at once as
// a command.
#pragma once

#include "pavimopageview_export.h"
#include "afxui/CDialog.h"
#include "afxui/CToolBar.h"
#include "afxui/Controls.h"
#include "mvc/MvcCommand.h"
#include "pageview/commands/PageEditHost.h"

class CPageView;

// Columns of the list.
enum LayerColumn : int { LAYER_COLUMN_NAME = 0, LAYER_COLUMN_SHOW = 1, LAYER_COLUMN_LOCK = 2 };

class CLayersListCtrl : public CListCtrl {
public:
    void Bind(CLayerList* layers) { m_pLayers = layers; }
    // The text of a cell: the name; "-" for Show in only-active mode, else
    // "X" or one blank; "X" or one blank for Lock.
    static CString CellText(const CLayerData& layer, int column, bool onlyActive);
    // Toggles the flag of a Show or Lock cell (Show not in only-active
    // mode); false when nothing toggled.
    bool ToggleFlag(int row, int column);
    // Puts the working layers into the rows.
    void ShowLayers();

private:
    CLayerList* m_pLayers = nullptr;
};

class PAVIMOPAGEVIEW_EXPORT CLayersDlg : public CDialog, public IMvcObserver {
public:
    CLayersDlg(PageEditHost* document, CWnd* parent = nullptr);
    ~CLayersDlg() override;

    // Creates the window (modeless).
    BOOL Create();
    const CLayerList& GetWorkingLayers() const { return m_layers; }
    CLayersListCtrl& GetList() { return m_list; }
    CToolBar& GetToolBar() { return m_toolBar; }
    DWORD GetCurrentLayer() const { return m_currentLayer; }

    // The tool bar's commands and the check box.
    void OnInsertLayer();
    void OnDeleteLayer();
    void OnMoveLayerUp() { moveSelected(-1); }
    void OnMoveLayerDown() { moveSelected(+1); }
    void OnOnlyActiveLayer();
    // A click or double click on a cell of the list.
    void OnCellClick(int row, int column);
    // A new name typed for a row (in place, in the list); an empty one keeps
    // the old name.
    void RenameLayer(int row, const CString& name);

    void OnUpdate(void* sender, MvcCommand* message) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;

private:
    void createToolBar();
    void createColumns();
    int selectedRow() const;
    void selectRow(int row);
    void moveSelected(int step);
    void applyLayers();
    // The first view of the document when it is a page view; null otherwise.
    CPageView* firstPageView() const;

    PageEditHost* m_pDoc;
    CLayerList m_layers;
    CLayersListCtrl m_list;
    CToolBar m_toolBar;
    DWORD m_currentLayer;
    bool m_bObserving = false;
};
