// What the editor commits into the project image and the disk project codec
// writes into the data file comes back when the project is opened again: the
// pictures with their places and sizes, and the panel model's firmware.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "model/pages/BitmapData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectChunks.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

// A 1-bit picture whose pixels follow the seed.
HGLOBAL Dib(LONG width, LONG height, BYTE seed) {
    const DWORD row = (width + 31) / 32 * 4;
    const DWORD size = 40 + 8 + row * static_cast<DWORD>(height);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* bytes = win32::resolve(block).data();
    const DWORD header = 40;
    const WORD bits = 1;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    for (DWORD i = 40; i < size; ++i) bytes[i] = static_cast<BYTE>(seed * 7 + i);
    return block;
}

struct PictureView {
    int page;
    std::string name;
    model::Rect rect;
    bool operator==(const PictureView&) const = default;
};
void PrintTo(const PictureView& v, std::ostream* os) {
    *os << "{p" << v.page << " " << v.name << " " << v.rect.left << "," << v.rect.top << "," << v.rect.right << ","
        << v.rect.bottom << "}";
}

std::vector<PictureView> PicturesOf(const CDocumentChunks& chunks) {
    std::vector<PictureView> views;
    for (const CPageData* page : chunks.chunks.pages)
        for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps))
            views.push_back({page->GetPageNumber(), static_cast<CBitmapData*>(object)->GetBitmapName(),
                             object->GetRect()});
    std::sort(views.begin(), views.end(), [](const PictureView& a, const PictureView& b) {
        return std::tie(a.page, a.rect.left, a.rect.top) < std::tie(b.page, b.rect.left, b.rect.top);
    });
    return views;
}

class ProjectFileImageTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        writeIni("DISPLAYS32.INI", shelltest::shippedFile("DISPLAYS32.INI") +
                                       "\n[DTYPE0]\nNCode=0\nRows=30\nColumns=40\nCharWidth=8\nCharHeight=8\n");
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Line1");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
    }

    // Saved, closed and opened again; the reopened document.
    CPavimoDoc* SaveAndReopen() {
        const std::filesystem::path header = folder.path() / "projects" / "A.ppr";
        answer = header.string();
        doc->OnFileSaveAs();
        answer.clear();
        doc->OnCloseDocument();
        beforeOpening();
        app->OpenDocumentFile(header.string().c_str());
        return app->GetCurrentDoc();
    }

    CBitmapData* AddPicture(int page, model::Rect rect, BYTE seed) {
        auto* bitmap = new CBitmapData();
        bitmap->SetRectExact(rect);
        bitmap->SetBitmapName("LOGO");
        bitmap->SetDibHandle(Dib(rect.right - rect.left, rect.bottom - rect.top, seed));
        EXPECT_TRUE(doc->GetChunks()->chunks.pages.FindPage(page)->AddObject(doc->GetChunks(), bitmap, false, false));
        return bitmap;
    }

    std::function<void()> beforeOpening = [] {};
    CPavimoDoc* doc = nullptr;
    shelltest::FileDialogAnswer files;
    std::string& answer = files.answer;
};

// One picture shown on two pages and a second, bigger one: every place, with
// its size in cells, comes back on a character panel.
TEST_F(ProjectFileImageTest, PicturesKeepTheirPlacesAndSizes) {
    CDocumentChunks& chunks = *doc->GetChunks();
    ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
    AddPicture(1, {8, 16, 24, 40}, 1);
    AddPicture(2, {40, 0, 56, 24}, 1);
    AddPicture(2, {0, 64, 32, 72}, 2);
    for (CPageData* page : chunks.chunks.pages) page->RebuildDrawList();
    doc->SetDataChanged(TRUE);
    const std::vector<PictureView> pictures = PicturesOf(chunks);
    ASSERT_EQ(pictures.size(), 3u);

    CPavimoDoc* reopened = SaveAndReopen();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetChunks(), nullptr);
    EXPECT_EQ(PicturesOf(*reopened->GetChunks()), pictures);
}

// The firmware version lives in the panel model block; the reopened project
// has it back, whatever panel the editor worked with last.
TEST_F(ProjectFileImageTest, FirmwareVersionOfThePanelModelComesBack) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    display.firmwareMajor = 5;
    display.firmwareMinor = 12;
    doc->SetDataChanged(TRUE);
    beforeOpening = [this, &display] {
        display.firmwareMajor = display.firmwareMinor = 0;
        const std::string ini = (folder.path() / "Pavimo32.ini").string();
        ASSERT_TRUE(WritePrivateProfileString("Panel Setup", "ModelSWVersion", "310", ini.c_str()));
    };

    ASSERT_NE(SaveAndReopen(), nullptr);
    EXPECT_EQ(+model::CurrentDisplayRecord().firmwareMajor, 5);
    EXPECT_EQ(+model::CurrentDisplayRecord().firmwareMinor, 12);
}

}  // namespace
