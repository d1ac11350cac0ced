#pragma once

#include "paint/CPntCtrl.h"
#include "mpnt_export.h"

// The canvas as the editor embeds it: it reports the pointer position and
// its tool hints to its parent with the registered "UPDATE_PAINT_STATUSBAR"
// (wParam: the text or the address of the image point; lParam: 0 for a text,
// 1 for a point).
class MPNT_EXPORT CPavPntCtrl : public CPntCtrl {
    DECLARE_DYNCREATE(CPavPntCtrl)

public:
    static UINT m_nUpdatePaintStatusBar;

    void UpdateStatusBar(CPoint windowPoint);
    void OnSetStatusMessage(LPCSTR text) override;
    void OnForceSendStatusMessage();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
