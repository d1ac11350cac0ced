// The stock-object window: entries made from pasted data and imported .sob
// files (their labels and icons), refused data, and the export.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "CatalogueTestSupport.h"
#include "ModelTestSupport.h"
#include "catalogues/CStockObjCatMgr.h"
#include "catalogues/CStockObjCatWnd.h"
#include "model/pages/BitmapData.h"
#include "model/project/GroupData.h"
#include "model/pages/ShapeData.h"
#include "model/touch/MeterInstrumentData.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/TempFolder.h"
#include "win32/clipformat.h"
#include "win32ui/testing.h"

namespace {

using cattest::folderOf;

// The edge of an entry's square icon in pixels; the columns checked below run from 0 to 49.
constexpr int kIconSize = 50;

// Writes the chunks as one archive block, the form in which .sob files and the clipboard formats
// carry them. The callers pass addresses of local objects, so the list is emptied before it goes
// out of scope and its destruction finds none of them.
std::vector<BYTE> archiveOf(const std::vector<CObDataChunk*>& chunks, bool graphic = true) {
    CObDataChunkVector list;
    for (CObDataChunk* chunk : chunks) list.push_back(chunk);
    const auto bytes = WriteChunkArchive(list, ArchivePanel{8, 8, graphic});
    list.clear();
    return bytes;
}

// The range copy keeps zero bytes, which a conversion through a C string would cut off.
std::string textOf(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Binary mode keeps line-end bytes as they are, so the result can be compared with a block byte
// for byte. A file that cannot be opened gives an empty vector.
std::vector<BYTE> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the stock-object manager over a temporary folder with one empty catalogue, stock.pca. As
// model supplies the document for project, it has to be declared first.
class StockObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The object formats are registered before the window exists and before a test offers data
        // in them.
        RegisterObjectFormats();
        cattest::writeCatalogue(folder.path() / "stock.pca", 0);
        manager.SetAttributes(WorkspaceCatAttributes());
        ASSERT_TRUE(manager.Create("", WS_VISIBLE, CRect(0, 0, 240, 300), nullptr, 778));
        manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
        // The loaded catalogue has to count as an existing one, not as new, before a test adds to
        // it.
        ASSERT_FALSE(manager.IsNew(0));
    }
    void TearDown() override { manager.DestroyWindow(); }
    CStockObjCatWnd* window() { return dynamic_cast<CStockObjCatWnd*>(manager.GetCatWnd()); }
    CCatalogue* catalogue() { return manager.GetActiveCatalogue(); }
    // Imports the file through the window's import dialog.
    bool import(const std::string& name, const std::vector<BYTE>& bytes) {
        // The file is written to the temporary folder and its path becomes the dialog's answer. A
        // true result does not mean that an entry was added: a refused file gives it as well.
        answer.answer = folder.write(name, textOf(bytes)).string();
        return window()->Import() != FALSE;
    }
    // The expected icon is made through SetIcon, the entry class's own path, so a comparison
    // covers the same conversion and not raw resource pixels.
    std::vector<BYTE> stockIcon() {
        CCatalogueOb stock("");
        CBitmap picture;
        EXPECT_TRUE(picture.LoadBitmap(420));
        stock.SetIcon(reinterpret_cast<HBITMAP>(picture.GetSafeHandle()), nullptr);
        return stock.GetIconImage();
    }

    ModelEnvironment model;
    std::unique_ptr<TestImage> project = std::make_unique<TestImage>(model.document);
    testsupport::TempFolder folder;
    testsupport::FileDialogAnswer answer;
    win32::MessageBoxSink boxes;
    CStockObjCatMgr manager;
};

TEST_F(StockObjectsTest, ABlockOfSeveralObjectsBecomesOneEntryWithTheStockPicture) {
    CMeterInstrumentData meter;
    CRectData rect;
    COvalData oval;
    // Three objects of different kinds in one block: the entry takes none of their names but the
    // collective label and the stock picture.
    const std::vector<BYTE> block = archiveOf({&meter, &rect, &oval});
    ASSERT_TRUE(import("three.sob", block));
    ASSERT_EQ(catalogue()->GetSize(), 1);
    CCatalogueOb* entry = catalogue()->GetAt(0);
    EXPECT_STREQ(entry->GetLabel().GetString(), "Object collection");
    EXPECT_EQ(entry->GetIconImage(), stockIcon());
    EXPECT_EQ(entry->GetIconSize(), kIconSize);
    // The entry keeps the file's block unchanged, and exports it so.
    ASSERT_EQ(entry->GetAllData().size(), 1u);
    EXPECT_EQ(entry->GetAllData()[0].bytes, block);
    // The answer still holds the import path, so it is changed to a file that does not exist yet;
    // an export onto an existing one is refused.
    answer.answer = (folder.path() / "out.sob").string();
    EXPECT_TRUE(window()->Export());
    EXPECT_EQ(fileBytes(answer.answer), block);
    EXPECT_TRUE(boxes.shown().empty());
    CCatalogue reread;
    ASSERT_TRUE(reread.Open((folder.path() / "stock.pca").string().c_str()));
    EXPECT_EQ(reread.GetSize(), 1);

    // A block led by a group is named after it (groups travel only inside
    // the editor, so the entry is made from the chunk itself).
    CGroupData group;
    CCatalogueOb grouped("");
    // The count of 2 marks the block as one of several objects, yet the leading group decides the
    // label: Group object, not Object collection. The picture is still the stock one.
    window()->MakeStockObjectEntry(RegisterClipboardFormat("PavGroupOb"), &grouped, &group, 2);
    EXPECT_STREQ(grouped.GetLabel().GetString(), "Group object");
    EXPECT_EQ(grouped.GetIconImage(), stockIcon());
}

// Several chosen files come in one after the other; a refused one is
// reported and the next one follows.
TEST_F(StockObjectsTest, SeveralChosenFilesComeInOneAfterTheOther) {
    CRectData rect;
    // The refused file, two zero bytes, comes first, so the good one coming in shows that the loop
    // goes on.
    const std::string bad = folder.write("bad.sob", textOf({0, 0})).string();
    const std::string good = folder.write("good.sob", textOf(archiveOf({&rect}))).string();
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        // An EXPECT, since an ASSERT would not compile in a lambda that returns a value.
        EXPECT_NE(dialog.m_dwFlags & OFN_ALLOWMULTISELECT, 0u);
        dialog.SetChosenPaths({bad, good});
        return IDOK;
    });
    EXPECT_TRUE(window()->Import());
    AfxSetFileDialogPresenter(previous);
    ASSERT_EQ(catalogue()->GetSize(), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "This file does not contain valid project information");
}

TEST_F(StockObjectsTest, AOneObjectEntryIsNamedByItsKind) {
    CMeterInstrumentData meter;
    CRectData rect;
    COvalData oval;
    // The label depends on the clipboard format as well as on the chunk: the same rectangle
    // becomes SVG Rect under PavSVGOb and char Rect under PavCharShapeOb.
    const struct {
        CObDataChunk* chunk;
        const char* format;
        const char* label;
    } cases[] = {
        {&meter, "PavDynOb", "Meter"},
        {&rect, "PavSVGOb", "SVG Rect"},
        {&rect, "PavCharShapeOb", "char Rect"},
        {&oval, "PavSVGOb", "SVG Oval"},
    };
    for (const auto& test : cases) {
        COleDataObject data = cattest::dataWith(RegisterClipboardFormat(test.format), archiveOf({test.chunk}));
        // Each paste goes in at index 0, so the newest entry is the one at 0 and is selected, and
        // the earlier ones move down. After four cases the size is 4.
        ASSERT_TRUE(window()->DoPasteItem(&data, 0)) << test.label;
        EXPECT_STREQ(catalogue()->GetAt(0)->GetLabel().GetString(), test.label);
        EXPECT_EQ(window()->GetSelected(), 0);
    }
    EXPECT_EQ(catalogue()->GetSize(), 4);
}

TEST_F(StockObjectsTest, DataWithoutAValidPageObjectAddsNothing) {
    CMeterInstrumentData meter;
    std::vector<BYTE> foreign = archiveOf({&meter});
    // The archive names a class of its own instead of the meter's.
    const std::string name = "CMeterInstrumentData";
    auto at = std::search(foreign.begin(), foreign.end(), name.begin(), name.end());
    // The name has to be found, or the copy below would write past the end of the block.
    ASSERT_NE(at, foreign.end());
    // Both names have 20 characters, so the block keeps its length and only the class name
    // changes.
    std::copy_n("CNotAnObjectOfOurs__", name.size(), at);
    const std::vector<BYTE> empty = {0, 0};
    // The first 5 bytes alone: an archive that breaks off early.
    const std::vector<BYTE> cut(foreign.begin(), foreign.begin() + 5);

    for (const auto& file : {foreign, empty, cut}) {
        boxes.clear();
        // For a file the failure shows only in the message box; the import itself returns TRUE.
        EXPECT_TRUE(import("bad.sob", file));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "This file does not contain valid project information");
    }
    // The same three blocks through a paste: here the result is FALSE, and the message speaks of
    // the clipboard instead of a file.
    for (const auto& block : {foreign, empty, cut}) {
        boxes.clear();
        COleDataObject data = cattest::dataWith(RegisterClipboardFormat("PavDynOb"), block);
        EXPECT_FALSE(window()->DoPasteItem(&data, 0));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Cannot paste. Clipboard does not contain valid information");
    }
    // Data of no page-object format is not even read.
    boxes.clear();
    COleDataObject text = COleDataObject::WithText("meter");
    EXPECT_FALSE(window()->DoPasteItem(&text, 0));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(catalogue()->GetSize(), 0);
    // After seven refused attempts no data file may be left in the catalogue's folder either.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "stock" / "1.sob"));
}

TEST_F(StockObjectsTest, AnExportNeverOverwritesAFile) {
    CMeterInstrumentData meter;
    COleDataObject data = cattest::dataWith(RegisterClipboardFormat("PavDynOb"), archiveOf({&meter}));
    ASSERT_TRUE(window()->DoPasteItem(&data, 0));
    // A file with known content takes the export's target name, so the last check can show that
    // not only the message but also the file is right.
    const auto existing = folder.write("kept.sob", "the user's own file");
    answer.answer = existing.string();
    EXPECT_FALSE(window()->Export());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not overwrite");
    EXPECT_EQ(textOf(fileBytes(existing)), "the user's own file");
}

// A picture object whose picture the project does not hold renders as its
// framed name: a small one is enlarged to the icon less 2 pixels and centred
// (its frame on columns 1 and S - 2), a large one shrunk into the pixels
// from 0 to S - 3.
TEST_F(StockObjectsTest, AnObjectsPictureIsCentredInItsIconOrShrunkIntoIt) {
    // A pixel counts as covered when it is not white. The columns are gathered from left to right,
    // each at most once because of the break, so front() and back() are the picture's left and
    // right edges.
    auto covered = [](const CCatalogueOb& entry, int x, int y) { return cattest::iconPixel(entry, x, y) != 0xFFFFFF; };
    auto coveredColumns = [&](const CCatalogueOb& entry) {
        std::vector<int> columns;
        for (int x = 0; x < kIconSize; ++x)
            for (int y = 0; y < kIconSize; ++y)
                if (covered(entry, x, y)) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    // One side below the icon's 50 pixels and one above, to take both ways of scaling.
    for (int side : {10, 120}) {
        CBitmapData bitmap;
        const auto dib = cattest::solidDib(side, side, 0xFF0000);
        // A movable block is a handle, not an address, so it has to be resolved before the bytes
        // are copied in.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        std::copy(dib.begin(), dib.end(), win32::resolve(block, dib.size()).begin());
        bitmap.SetDibHandle(block);
        bitmap.SetBitmapName("RED");
        bitmap.SetRectExact({0, 0, side, side});
        CCatalogueOb entry("");
        window()->MakeStockObjectEntry(RegisterClipboardFormat("PavDibOb"), &entry, &bitmap, 1);
        EXPECT_STREQ(entry.GetLabel().GetString(), "Bitmap Data");
        // Rules out the stock picture first, since the column checks mean something only for a
        // rendered object.
        ASSERT_NE(entry.GetIconImage(), stockIcon()) << side;
        EXPECT_FALSE(entry.GetIconMask().empty());
        const std::vector<int> columns = coveredColumns(entry);
        ASSERT_FALSE(columns.empty()) << side;
        if (side < kIconSize) {
            // With an icon of 50 the picture of side 10 is enlarged to 48 pixels and fills columns
            // 1 to 48.
            EXPECT_EQ(columns.front(), 1);
            EXPECT_EQ(columns.back(), kIconSize - 2);
            EXPECT_TRUE(covered(entry, 1, kIconSize / 2));
            EXPECT_TRUE(covered(entry, kIconSize - 2, kIconSize / 2));
        } else {
            // For side 120 only the right limit is checked: no column beyond 47 may be covered.
            EXPECT_LE(columns.back(), kIconSize - 3);
        }
    }
    // Without a project every entry shows the stock picture.
    project.reset();
    CMeterInstrumentData meter;
    CCatalogueOb entry("");
    // The label does not need the project and is still Meter; only the picture falls back to the
    // stock one.
    window()->MakeStockObjectEntry(RegisterClipboardFormat("PavDynOb"), &entry, &meter, 1);
    EXPECT_STREQ(entry.GetLabel().GetString(), "Meter");
    EXPECT_EQ(entry.GetIconImage(), stockIcon());
}

}  // namespace
