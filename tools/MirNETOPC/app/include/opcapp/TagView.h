#pragma once
// The right pane: the tags of the document's current group with their
// values while the monitor runs, sorting by column, and the tag commands
// (properties, delete, cut, copy, drag, multiply).

#include <opcserver/DocumentDialogs.h>

#include <afxui/CCtrlView.h>

#include <memory>
#include <vector>

class CCmdUI;
class CDoc;
class COleDataSource;

class CTagView : public CListView {
    DECLARE_DYNCREATE(CTagView)
public:
    CTagView();
    ~CTagView() override;

    CDoc* GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // A click on a column heading: ascending, or descending when the same
    // column was the last one sorted.
    void SortByColumn(int column);
    // Numbered copies of the current tag with the multiply dialog's values;
    // names already in the group are skipped.
    void MultiplyCurrentTag(const CString& base, UINT firstNumber, int places, int count);
    // The selected rows' tags in row order.
    std::vector<OMirNETDemoTag*> SelectedTags() const;
    // The selected tags as the clipboard and a drag carry them; null when
    // the list could not be written.
    std::unique_ptr<COleDataSource> MakeDataSource(const std::vector<OMirNETDemoTag*>& tags) const;
    // Starts dragging the selection; false when none may start (clients
    // connected, or a selected tag is an OPC item).
    bool BeginDrag();
    // Removes the selected tags from the current group.
    void DeleteSelection();

    OTag* m_pCurrentTag = nullptr;
    CMultiplyDialog m_MultiplyDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnProperties();
    void OnUpdateProperties(CCmdUI* ui);
    void OnDelete();
    void OnUpdateDelete(CCmdUI* ui);
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* ui);
    void OnMultiply();
    void OnUpdateIndicatorTags(CCmdUI* ui);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void setUpColumns();
    void setRowTexts(int row, OTag& tag);
    void showValues();
    void fillRows();
    void deleteRows();
    bool copySelection();
    bool hasTimeInformation() const;

    HIMAGELIST m_hImages = nullptr;
    bool m_bColumnsSet = false;
};
