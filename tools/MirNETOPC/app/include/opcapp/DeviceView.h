#pragma once
// The left pane: the configuration's devices and their groups (three levels
// below a device). The selected entry is the document's current group; the
// pane carries the device and group commands, shows a tip for devices and
// takes tags dropped from the tag list.

#include <afxui/CCtrlView.h>
#include <afxui/COleDropTarget.h>

#include <vector>

class CCmdUI;
class CDoc;
class ODevice;
class OTagGroup;
class CDeviceView;

// The view's drop target hands the drag over to the view.
class CDeviceDropTarget : public COleDropTarget {
public:
    explicit CDeviceDropTarget(CDeviceView& view) : m_view(view) {}
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CDeviceView& m_view;
};

class CDeviceView : public CTreeView {
    DECLARE_DYNCREATE(CDeviceView)
public:
    CDeviceView();
    ~CDeviceView() override;

    CDoc* GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    // The drop onto a group: the tag list bytes as the clipboard carries
    // them. FALSE when nothing was dropped or the user cancelled, so a moving
    // source keeps its tags.
    BOOL DropTags(const std::vector<BYTE>& bytes, OTagGroup* target);
    // Gives every tag of the device and its groups addressed to node `from`
    // the node `to`; the number of tags changed.
    int ConvertNodes(ODevice& device, WORD from, WORD to);
    // The item of a device or group, null when it is not shown.
    HTREEITEM ItemOf(const OTagGroup* group) const;
    // The item the mouse is over during a drag (drop-highlighted).
    void SetDropItem(HTREEITEM item) { m_hDropItem = item; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnProperties();
    void OnUpdateProperties(CCmdUI* ui);
    void OnConvertNodes();
    void OnUpdateConvertNodes(CCmdUI* ui);
    void OnDelete();
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateIndicatorTags(CCmdUI* ui);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);
    void OnKeyDown(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    void OnGetInfoTip(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void rebuild();
    void clear();
    HTREEITEM insertItem(OTagGroup& group, HTREEITEM parent, HTREEITEM after);
    void insertSubGroups(OTagGroup& group, HTREEITEM parent, int levels);
    OTagGroup* groupOf(HTREEITEM item) const;
    HTREEITEM itemAt(CPoint point) const;

    HIMAGELIST m_hImages = nullptr;
    CDeviceDropTarget m_DropTarget{*this};
    BOOL m_bDropAllowed = FALSE;
    BOOL m_bRefreshing = FALSE;
    HTREEITEM m_hDropItem = nullptr;
};
