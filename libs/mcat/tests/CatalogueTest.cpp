// Catalogue files and their data folders, read back and damaged; the
// manager's undo over the active catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mcat/CCatManager.h"
#include "mcat/CCatWnd.h"
#include "mcat/CCatalogue.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestDibs.h"
#include "win32/clipformat.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/clipboard.h"

namespace {

std::vector<BYTE> bytesOf(HGLOBAL block) {
    const auto span = win32::resolve(block, GlobalSize(block));
    return {span.begin(), span.end()};
}

std::vector<BYTE> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A catalogue "a.pca" in the folder with a picture object and a private-format object.
struct TwoObjectCatalogue {
    // InsertAt takes over both objects created here, while the DIB handle stays with the fixture,
    // because CopyGlobalData only copies its bytes.
    explicit TwoObjectCatalogue(const testsupport::TempFolder& folder) {
        path = (folder.path() / "a.pca").string();
        catalogue.m_strPath = path.c_str();
        dib = testsupport::SeededDib(3);
        auto* picture = new CCatalogueOb(catalogue.m_strPath);
        picture->SetLabel("Lamp");
        // The same DIB serves as icon and as data block, so the tests can compare both with one
        // handle. The mask is left empty.
        picture->SetIconBytes(bytesOf(dib), {}, 50);
        picture->CopyGlobalData(CF_DIB, dib);
        catalogue.InsertAt(0, picture);
        auto* other = new CCatalogueOb(catalogue.m_strPath);
        other->SetLabel("Meter");
        privateFormat = RegisterClipboardFormat("CatalogueTestFormat");
        const HGLOBAL block = GlobalAlloc(GHND, 5);
        std::copy_n("abcde", 5, win32::resolve(block, 5).begin());
        other->CopyGlobalData(privateFormat, block, "sob");
        // Can be freed at once, since the object already holds its own copy.
        GlobalFree(block);
        catalogue.InsertAt(1, other);
    }
    ~TwoObjectCatalogue() { GlobalFree(dib); }
    std::string path;
    CCatalogue catalogue;
    HGLOBAL dib = 0;
    UINT privateFormat = 0;
};

// Checks the files on disk first and then a second catalogue opened from them, so an error made
// alike in writing and reading would still show in the raw bytes.
TEST(CatalogueFile, ObjectsAndTheirDataComeBackAfterSaveAndOpen) {
    testsupport::TempFolder folder;
    TwoObjectCatalogue written(folder);
    ASSERT_TRUE(written.catalogue.Save());
    EXPECT_FALSE(written.catalogue.IsNew());
    // A picture's data file is a .bmp file: the file header, then the packed DIB.
    const CString pictureFile = written.catalogue.GetAt(0)->GetDataFileName(0);
    const auto stored = fileBytes(win32::resolvePath(pictureFile.GetString()));
    ASSERT_GT(stored.size(), 14u);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 2), "BM");
    // Behind the 14 bytes of file header the packed DIB has to follow unchanged.
    EXPECT_EQ(std::vector<BYTE>(stored.begin() + 14, stored.end()), bytesOf(written.dib));
    // Other data is stored as it is, with the extension it was given.
    const CString otherFile = written.catalogue.GetAt(1)->GetDataFileName(0);
    EXPECT_EQ(win32::extensionOf(otherFile.GetString()), ".sob");
    EXPECT_EQ(fileBytes(win32::resolvePath(otherFile.GetString())), (std::vector<BYTE>{'a', 'b', 'c', 'd', 'e'}));

    // Starts from an empty catalogue, so what it holds after Open can only come from the files.
    CCatalogue read;
    ASSERT_TRUE(read.Open(written.path.c_str()));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_STREQ(read.GetAt(0)->GetLabel().GetString(), "Lamp");
    EXPECT_EQ(read.GetAt(0)->GetIconSize(), 50);
    EXPECT_EQ(read.GetAt(0)->GetIconImage(), bytesOf(written.dib));
    ASSERT_NE(read.GetAt(0)->GetData(CF_DIB), nullptr);
    // Equality with the packed DIB shows that the file header added by Save was taken off again.
    EXPECT_EQ(*read.GetAt(0)->GetData(CF_DIB), bytesOf(written.dib));
    // The list stores the private format by name, and registering the same name again gives the
    // same number, so the lookup by privateFormat works.
    ASSERT_NE(read.GetAt(1)->GetData(written.privateFormat), nullptr);
    EXPECT_EQ(read.GetAt(1)->GetData(written.privateFormat)->size(), 5u);
}

// Every damaged form is refused whole: nothing of it stays in memory.
TEST(CatalogueFile, DamagedFilesAreRefusedWithoutObjects) {
    testsupport::TempFolder folder;
    TwoObjectCatalogue written(folder);
    ASSERT_TRUE(written.catalogue.Save());
    const auto good = fileBytes(written.path);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // The lengths stop the reader at different places: 0 and 3 inside the four-byte magic, 12
    // inside the object count, which occupies bytes 10 to 13, and the last two further on, down to
    // a single missing byte.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(12), good.size() / 2, good.size() - 1})
        cases.push_back({"cut short", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(cut))});
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"foreign magic", magic});
    auto count = good;
    // The count follows magic (4), version (2) and next number (4), hence offset 10. These bytes
    // read as 0x7FFFFFFF, far above the limit of 100000, so Decode refuses before it reads an
    // object.
    count[10] = 0xFF, count[11] = 0xFF, count[12] = 0xFF, count[13] = 0x7F;
    cases.push_back({"object count past the file", count});
    auto trailing = good;
    // All objects still decode here; only the final check for the end of the bytes refuses the
    // file.
    trailing.push_back(0);
    cases.push_back({"bytes after the last object", trailing});
    // A data file name that climbs out of the data folder.
    std::vector<std::unique_ptr<CCatalogueOb>> objects;
    auto climbing = std::make_unique<CCatalogueOb>(written.path.c_str());
    CCatalogueOb::Data data;
    data.format = CF_DIB;
    data.formatName = "#8";
    // Encode writes file names unchecked, so this one reaches the list; the backslashes make
    // readObject refuse it.
    data.fileName = "..\\..\\secret";
    climbing->SetData(data);
    objects.push_back(std::move(climbing));
    cases.push_back({"data file outside the folder", CCatalogue::Encode(objects, 1)});

    for (const Case& test : cases) {
        const auto path = folder.write("damaged.pca", std::string(test.bytes.begin(), test.bytes.end()));
        CCatalogue read;
        // Puts an object in beforehand, so that a size of 0 afterwards proves Open emptied the
        // catalogue and did not merely add nothing.
        read.InsertAt(0, new CCatalogueOb(""));
        EXPECT_FALSE(read.Open(path.string().c_str())) << test.name;
        EXPECT_EQ(read.GetSize(), 0) << test.name;
    }
}

// Compares the list file byte for byte around a save that has to fail.
TEST(CatalogueFile, AFailedSaveLeavesTheStoredFileAsItWas) {
    testsupport::TempFolder folder;
    TwoObjectCatalogue written(folder);
    ASSERT_TRUE(written.catalogue.Save());
    const auto before = fileBytes(written.path);
    // The data folder cannot be made: a plain file stands in its place.
    std::filesystem::remove_all(folder.path() / "a");
    folder.write("a", "in the way");
    // The cleared name and the removed object make the catalogue in memory differ from the stored
    // list, so a list written in spite of the failure would not match the earlier bytes.
    written.catalogue.GetAt(0)->GetAllData()[0].fileName.clear();
    written.catalogue.RemoveAt(1);
    // Save gives up at the folder check, before it names a block or writes the new list.
    EXPECT_FALSE(written.catalogue.Save());
    EXPECT_EQ(fileBytes(written.path), before);
}

// Follows one catalogue through the manager: a change undone, a save refused while locked, then a
// save that succeeds.
TEST(CatalogueManager, UndoReturnsTheActiveCatalogueToItsObjectsBeforeTheChange) {
    testsupport::TempFolder folder;
    CCatManager manager;
    ASSERT_TRUE(manager.Create("", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 1));
    // No "b.pca" exists yet; opening it still has to succeed and give a catalogue that counts as
    // new.
    ASSERT_TRUE(manager.OpenCatalogue((folder.path() / "b.pca").string().c_str()));
    CCatalogue* active = manager.GetActiveCatalogue();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(manager.IsNew(0));
    // Has to come before the change, since it records the state that Undo brings back.
    manager.PrepareForUndo();
    active->InsertAt(0, new CCatalogueOb(active->m_strPath));
    EXPECT_TRUE(manager.Undo());
    // The pointer fetched before Undo is used again, so Undo has to restore the objects inside the
    // same catalogue and not put another in its place.
    EXPECT_EQ(active->GetSize(), 0);
    // One prepared state allows one undo; the second call has nothing left to restore.
    EXPECT_FALSE(manager.Undo());
    // A locked catalogue is never written.
    active->m_bLocked = TRUE;
    // A negative result reports the refusal and 0 a successful save. The check for the file below
    // makes sure that nothing was written despite the error.
    EXPECT_LT(manager.Save(-1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "b.pca"));
    active->m_bLocked = FALSE;
    EXPECT_EQ(manager.Save(-1), 0);
    // The successful save has created the list file, so the catalogue no longer counts as new.
    EXPECT_FALSE(manager.IsNew(0));
    manager.DestroyWindow();
}

}  // namespace
