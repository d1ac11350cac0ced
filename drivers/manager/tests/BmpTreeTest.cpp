// The tree with a tiled background bitmap: tiles behind the items, anchored
// at the root item, and a plain background without a bitmap.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "mec/MECBmpTreeCtrl.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"
#include "window_classes_dialog.h"

namespace {

// Sets up a visible tree with one expanded root and three children, which leaves the lower right
// part of the window free of items.
class BmpTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 240), nullptr, 0));
        ASSERT_TRUE(tree.CreateEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                  CRect(10, 10, 290, 230), &host, 9));
        const HTREEITEM root = tree.InsertItem("Controllers");
        for (const char* name : {"Alpha", "Beta", "Gamma"}) tree.InsertItem(name, root);
        tree.Expand(root, TVE_EXPAND);
    }
    // Destroying the host also destroys the tree, its child window.
    void TearDown() override { host.DestroyWindow(); }

    // Draws the tree into a PNG file and loads it again, so the test compares the pixels that were
    // really painted; the file stays behind for a look by eye.
    QImage picture(const char* name) {
        const std::string path = (testsupport::dialogPictureFolder() / name).string();
        EXPECT_TRUE(win32::renderWindowToPng(tree.m_hWnd, path));
        return QImage(QString::fromStdString(path));
    }

    CWnd host;
    MECBmpTreeCtrl tree;
};

// The tile's colour at a point of the tree, for tiles anchored at origin.
QColor tileColour(QPoint at, QPoint origin) {
    // The % operator keeps the sign of its left side, so points left of or above the origin need
    // the second step: -3 % 16 is -3, plus 16 gives 13.
    const int x = ((at.x() - origin.x()) % 16 + 16) % 16;
    const int y = ((at.y() - origin.y()) % 16 + 16) % 16;
    // A tile is 16 pixels square and made of four 8-pixel squares, each in its own colour; a shift
    // of the pattern by a few pixels therefore shows up.
    if (y < 8) return x < 8 ? QColor(40, 40, 200) : QColor(40, 200, 40);
    return x < 8 ? QColor(200, 40, 40) : QColor(40, 200, 200);
}

TEST_F(BmpTreeTest, TilesLieBehindTheItemsFromTheRootItem) {
    const QImage plain = picture("mec-tree-plain.png");
    // A point 20 pixels in from the lower right corner, clear of all items.
    const QPoint empty(plain.width() - 20, plain.height() - 20);
    const QColor background = plain.pixelColor(empty);

    tree.SetBitmap(IDB_WC_TILE);
    ASSERT_TRUE(tree.HasBitmap());
    const QImage tiled = picture("mec-tree-tiled.png");
    CRect root;
    // FALSE asks for the whole row of the item, not just its text, so root.left is where the row
    // begins.
    ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &root, FALSE));
    // Two points near the lower right corner and one at the top right, so that the pattern is
    // checked across the whole window.
    for (const QPoint at : {empty, QPoint(tiled.width() - 9, tiled.height() - 3), QPoint(tiled.width() - 30, 5)})
        EXPECT_EQ(tiled.pixelColor(at), tileColour(at, QPoint(root.left, root.top))) << at.x() << "," << at.y();
    // Makes sure the tile colour differs from the plain background; otherwise the comparison above
    // would prove little.
    EXPECT_NE(tiled.pixelColor(empty), background);

    tree.SetBitmap(9999);
    EXPECT_FALSE(tree.HasBitmap()) << "a bitmap that does not load leaves a plain tree";
    EXPECT_EQ(picture("mec-tree-plain.png").pixelColor(empty), background);
}

}  // namespace
