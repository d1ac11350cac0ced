// The bitmap touch cell renders its picture at the object's size.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "LookFixture.h"
#include "model/touch/BitmapTCData.h"
#include "touchobjects/TCBitmapOb.h"
#include "win32/memory.h"

namespace {

// Copies GlobalSize bytes while the block is locked, so the vector stays valid after the unlock
// and a snapshot taken before rendering can be compared with one taken afterwards.
std::vector<BYTE> Bytes(HGLOBAL block) {
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// Gives -1 when the block cannot be locked, so such a handle fails the comparison with 12 instead
// of being read through a null pointer.
LONG DibWidth(HGLOBAL dib) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    const LONG width = header ? header->biWidth : -1;
    GlobalUnlock(dib);
    return width;
}

TEST_F(LookTest, ABitmapCellRendersFreshCopiesForThePanelImageOnly) {
    CBitmapTCData chunk;
    // The cell is 12 x 6 and the picture 4 x 2, so a rendered width of 12 can only come from the
    // object's size.
    chunk.SetRectExact({0, 0, 12, 6});
    HGLOBAL picture = CreateDIB(4, 2, 24);
    ASSERT_TRUE(picture);
    // The picture slot follows the touch part of the record.
    reinterpret_cast<sBITMAPTCREC&>(chunk.GetTouchRecord()).dib = picture;
    const std::vector<BYTE> before = Bytes(picture);
    CTCBitmapOb object(&chunk);

    EXPECT_EQ(object.RenderToDib(0, 0, 0), 0u) << "the screen has no rendering";
    const HGLOBAL first = object.RenderToDib(0, 0, 1);
    const HGLOBAL second = object.RenderToDib(0, 0, 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_NE(first, picture);
    EXPECT_EQ(DibWidth(first), 12);
    EXPECT_EQ(Bytes(picture), before) << "the chunk's picture is untouched";
    // The first copy is freed before the second is measured; storage shared by the two would show
    // up here.
    GlobalFree(first);
    EXPECT_EQ(DibWidth(second), 12) << "each copy is the caller's own";
    GlobalFree(second);
}

}  // namespace
