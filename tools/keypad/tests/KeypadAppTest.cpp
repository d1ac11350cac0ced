// The program started as its main starts it: a new keypad, a keypad file
// from the command line, and saving through the File menu's command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afxui/CDocument.h"
#include "afxui/CFileDialog.h"
#include "afxui/CommandIds.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyApp.h"
#include "keypad/MirKeyDoc.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

using namespace keypad;

namespace {

class KeypadAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("keypad-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (app) {
            if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
            app->ExitInstance();
            app.reset();
        }
        std::filesystem::remove_all(folder);
    }

    BOOL start(std::vector<std::string> arguments) {
        args = std::move(arguments);
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        app = std::make_unique<CMirKeyApp>();
        app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
        return app->InitInstance();
    }
    std::vector<CDocument*> documents() const {
        return app->m_pDocManager ? app->m_pDocManager->GetTemplates().at(0)->GetDocuments()
                                  : std::vector<CDocument*>{};
    }

    // A keypad file of one key.
    static bool saveKeypadWithAKey(const std::filesystem::path& path) {
        CMirKeyDoc source;
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        key->SetBounds({16, 32, 64, 64});
        source.GetModel().AppendChild(std::move(key));
        return source.OnSaveDocument(path.string().c_str()) != FALSE;
    }

    std::filesystem::path folder;
    std::vector<std::string> args;
    std::unique_ptr<CMirKeyApp> app;
    win32::MessageBoxSink boxes;
};

TEST_F(KeypadAppTest, withoutAFileTheProgramStartsOnANewKeypad) {
    ASSERT_TRUE(start({}));
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* doc = dynamic_cast<CMirKeyDoc*>(docs[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetModel().GetIntProperty(CMirKeyModel::NumColors), 16);
    EXPECT_EQ(doc->GetModel().ChildCount(), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(KeypadAppTest, aKeypadFileOnTheCommandLineOpensAndSavesThroughTheFileMenu) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));
    ASSERT_TRUE(start({path.string()}));
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* doc = dynamic_cast<CMirKeyDoc*>(docs[0]);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetModel().ChildCount(), 1u);
    EXPECT_STREQ(doc->GetTitle().GetString(), "pad.kbd");

    doc->GetModel().Properties().Set(CMirKeyModel::KeyboardName, std::string("Saved"));
    doc->GetModel().SetModified(true);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(doc->IsModified());

    CMirKeyDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.string().c_str()));
    EXPECT_EQ(reopened.GetModel().Properties().GetText(CMirKeyModel::KeyboardName), "Saved");
    EXPECT_EQ(reopened.GetModel().ChildCount(), 1u);
}

TEST_F(KeypadAppTest, aFileThatIsNoKeypadEndsTheStartAfterTheFrameworkMessage) {
    const auto path = folder / "bad.kbd";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fputs("not a keypad", file);
    std::fclose(file);
    EXPECT_FALSE(start({path.string()}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Unexpected file format.");
}

TEST_F(KeypadAppTest, exportToRomFileWritesTheImageWhereTheUserChose) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));
    ASSERT_TRUE(start({path.string()}));
    const auto image = folder / "chosen.rom";
    std::vector<std::string> asked;
    bool cancel = true;
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        asked.push_back(std::string(dialog.m_strFileName.GetString()) + "." + dialog.m_strDefExt.GetString());
        if (cancel) return IDCANCEL;
        dialog.m_strFileName = image.string().c_str();
        return IDOK;
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EXPORT_ROM, 0);
    EXPECT_FALSE(std::filesystem::exists(image));
    cancel = false;
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EXPORT_ROM, 0);
    AfxSetFileDialogPresenter(previous);

    EXPECT_EQ(asked, (std::vector<std::string>{"MirKeyboard.rom", "MirKeyboard.rom"}));
    ASSERT_TRUE(std::filesystem::exists(image));
    std::ifstream in(image, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The image carries the document's title as its name.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 20), "pad.kbd");
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
