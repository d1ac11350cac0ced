// Dropping onto the page view: which data the page takes (with the copy
// effect, whatever keys are held) and the drop target that hands drags over
// a page view to it.
#pragma once

#include <functional>
#include <vector>

#include "pavimopageview_export.h"
#include "afxui/COleDropTarget.h"
#include "pageview/views/PanelCapabilities.h"

// The effect a drag of data holding the formats gets over a page of the
// panel: copy for what a paste could take, none otherwise. A file list is
// accepted but a drop of it pastes nothing.
PAVIMOPAGEVIEW_EXPORT DROPEFFECT PageDropEffect(const std::function<bool(UINT)>& available,
                                                const PanelCapabilities& panel, WORD panelCapabilityWord);

// What a paste reads: the clipboard or the data of a drop.
struct PasteSource {
    std::function<bool(UINT)> available;
    // The format's bytes; empty when it cannot be read.
    std::function<std::vector<BYTE>(UINT)> bytes;
};
PasteSource PasteSourceOf(const COleDataObject& data);

// The drop target of a page view: drags over any other window get no effect.
class PAVIMOPAGEVIEW_EXPORT CPageDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
};
