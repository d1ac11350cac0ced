// An image list box with two pictures per item side by side (before and
// after); the item data points to a pair of DIB handles that the host owns.
#pragma once

#include <utility>

#include "pavimocontrols_export.h"
#include "controls/CImageListBox.h"

class PAVIMOCONTROLS_EXPORT CCustomImageListBox : public CImageListBox {
public:
    using PicturePair = std::pair<HGLOBAL, HGLOBAL>;  // left, right

    int InsertItem(int index, LPCSTR caption, PicturePair* pictures);
    void MeasureItem(MEASUREITEMSTRUCT* measure) override;

protected:
    void DrawPictureArea(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area) override;
};
