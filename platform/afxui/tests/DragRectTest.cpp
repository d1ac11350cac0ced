// Drag frames: drawn by inverting through the halftone brush, so drawing a
// frame again, or erasing it as the last one, gives the picture back.
#include <gtest/gtest.h>

#include "afxui/afxwin.h"
#include "win32ui/application.h"

namespace {

TEST(DragRect, FramesInvertInsideTheRectangleAndEraseTheLastOne) {
    win32::ensureGuiApplication();
    CDC dc;
    dc.Attach(CreateCompatibleDC(nullptr));
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 20);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    const RECT all{0, 0, 20, 20};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    auto changed = [&] {
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) count += GetPixel(dc, x, y) != RGB(255, 255, 255);
        return count;
    };
    const RECT first{2, 2, 12, 12};
    dc.DrawDragRect(&first, SIZE{2, 2}, nullptr, SIZE{0, 0});
    // A 2-pixel frame of a 10 x 10 rectangle covers 64 pixels, half of them inverted.
    EXPECT_EQ(changed(), 32);
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255));  // the inside stays
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));  // so does the outside
    const RECT second{4, 4, 16, 16};
    dc.DrawDragRect(&second, SIZE{1, 1}, &first, SIZE{2, 2});
    EXPECT_EQ(changed(), 22);  // 44 frame pixels of the new one, half inverted
    dc.DrawDragRect(nullptr, SIZE{0, 0}, &second, SIZE{1, 1});
    EXPECT_EQ(changed(), 0);
    DeleteDC(dc.Detach());
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

}  // namespace
