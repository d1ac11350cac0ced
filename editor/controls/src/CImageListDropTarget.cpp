/*
 * Passes OLE drag events on to the CImageListBox under the cursor, and answers with no effect or
 * FALSE for a window of another class.
 */
#include "controls/CImageListDropTarget.h"

#include "controls/CImageListBox.h"

DROPEFFECT CImageListDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    auto* list = dynamic_cast<CImageListBox*>(window);
    return list ? list->DragEnterItem(data, keyState, point) : DROPEFFECT_NONE;
}

// Calls OnDragOverItem directly: DragEnterItem would set the scroll timer again on each move.
DROPEFFECT CImageListDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    auto* list = dynamic_cast<CImageListBox*>(window);
    return list ? list->OnDragOverItem(data, keyState, point) : DROPEFFECT_NONE;
}

void CImageListDropTarget::OnDragLeave(CWnd* window) {
    if (auto* list = dynamic_cast<CImageListBox*>(window)) list->OnDragLeaveItem();
}

BOOL CImageListDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    auto* list = dynamic_cast<CImageListBox*>(window);
    return list ? list->DropItem(data, effect, point) : FALSE;
}
