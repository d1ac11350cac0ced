// The image replacement's list: one picture per project bitmap, captioned
// with its name. A right click selects the item under it and offers
// "Replace Image", "Replace All Images" and "Edit Image" to the dialog.
#pragma once

#include "pavimoimagereplace_export.h"
#include "controls/CImageListBox.h"

class PAVIMOIMAGEREPLACE_EXPORT CReplaceImageListBox : public CImageListBox {
public:
    // Selects the item under the client point and shows the pop-up menu
    // there with the parent as the command target.
    void ShowContextMenu(CPoint client);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
