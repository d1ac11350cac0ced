/*
 * These tests check which Forth file the internal controller is started with, and what happens
 * when that file is missing. The fixture registers a stub plug-in as the controller's driver and
 * reads back the file names the stub was started with. Asking the project for a formatted value
 * makes it load the plug-in. Message boxes and file dialogs go to presenters that record them and
 * give the test's answer, so no user is needed.
 */
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "afxui/CFileDialog.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/registry.h"

namespace {

using namespace projectrecord;

// A project of the internal controller (protocol 107), served by the stub
// plug-in, whose Forth block names `forthFile`.
class ForthTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string stub = win32::joinPath(win32::programFolder(), "RPProjectForthStub.so");
        HKEY key = nullptr;
        // The driver key has to be complete before EnumDLLs below, which is expected to find
        // exactly this one driver. Its code "107" is the protocol number that formatWithForthFile
        // writes into the project.
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Quen\\Report\\PLCDrivers\\RPFORTH.DLL", &key), 0);
        RegSetValue(key, "FullPath", REG_SZ, stub.c_str(), static_cast<DWORD>(stub.size()));
        RegSetValue(key, "Project_Code", REG_SZ, "107", 3);
        RegCloseKey(key);
        // The project loads the same module by its registered path, so the calls it makes can be
        // read through this handle. They are reset first, in case an earlier test left some.
        stub_ = LoadLibrary(stub.c_str());
        ASSERT_NE(stub_, nullptr);
        calls_ = reinterpret_cast<const char* (*)()>(GetProcAddress(stub_, "StubForthCalls"));
        reinterpret_cast<void (*)()>(GetProcAddress(stub_, "StubForthReset"))();
        ASSERT_EQ(project_.GetPLCData().EnumDLLs(), 1);

        saved_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return IDOK;
        });
        // An empty answer_ stands for Cancel; any other text is returned as the chosen file. The
        // counter goes up either way.
        savedDialog_ = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            ++dialogs_;
            if (answer_.empty()) return IDCANCEL;
            dialog.m_strFileName = answer_.c_str();
            return IDOK;
        });
    }
    void TearDown() override {
        // Both presenters capture this fixture, so they must be taken out before it is destroyed.
        win32::setMessageBoxPresenter(saved_);
        AfxSetFileDialogPresenter(savedDialog_);
        if (stub_) FreeLibrary(stub_);
    }

    // Formats a value through the internal controller's plug-in, loading it.
    std::string formatWithForthFile(const std::string& forthFile) {
        // The block holds two leading bytes, the name and its closing zero: "/missing/panel.fsm"
        // has 18 characters and needs 2 + 18 + 1 = 21 bytes. The image is filled in before the
        // project receives it.
        const VADDR forth = image_.block(2 + forthFile.size() + 1);
        std::memcpy(image_.bytes(forth) + 2, forthFile.c_str(), forthFile.size() + 1);
        image_.setDword(kForthRecord, forth);
        image_.setByte(kTransferOptions, 0x02);  // the project's controller is the internal one
        image_.setWord(kProtocolNumber, 107);
        project_.setProjectHandle(image_.get());
        BYTE field[111] = {};
        return project_.GetPLCData()
            .GetValue2StringFromPLC(30, image_.get(), nullptr, reinterpret_cast<tagFIELDREC*>(field), 5, &project_)
            .GetString();
    }

    rptest::BareProject image_;
    CProject project_;
    HMODULE stub_ = nullptr;
    const char* (*calls_)() = nullptr;
    win32::MessageBoxPresenter saved_;
    FileDialogPresenter savedDialog_;
    std::vector<std::string> boxes_;
    int dialogs_ = 0;
    std::string answer_;
};

const char kNotFound[] =
    "Forth file needed to initialize Forth internal controller is not found. Please choose another file.";

TEST_F(ForthTest, WithoutAProjectTheControllerStartsWithoutAFile) {
    ASSERT_NE(project_.GetPLCData().GetHInstance(0), nullptr);
    // The stub's record puts each start in brackets, so "[]" is one start with an empty name.
    EXPECT_STREQ(calls_(), "[]");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ForthTest, AnExistingFileIsTakenAsItIs) {
    testsupport::TempFolder folder;
    const std::string file = (folder.path() / "panel.fsm").string();
    std::ofstream(file) << "forth";
    EXPECT_EQ(formatWithForthFile(file), "value 5");
    EXPECT_EQ(std::string(calls_()), "[" + file + "]");
    EXPECT_EQ(dialogs_, 0);
}

TEST_F(ForthTest, AMissingFileAsksForAnother) {
    // The chosen file does not exist either, yet it is passed on and no second dialog follows.
    answer_ = "/chosen/other.fsm";
    EXPECT_EQ(formatWithForthFile("/missing/panel.fsm"), "value 5");
    EXPECT_STREQ(calls_(), "[/missing/panel.fsm][/chosen/other.fsm]");
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(boxes_, std::vector<std::string>{kNotFound});
}

// With answer_ left empty the dialog is cancelled. The box is shown twice, but the controller gets
// just one start without a name and the value is still formatted.
TEST_F(ForthTest, CancelStartsTheControllerOnceWithoutAFile) {
    EXPECT_EQ(formatWithForthFile("/missing/panel.fsm"), "value 5");
    EXPECT_STREQ(calls_(), "[/missing/panel.fsm][]");
    EXPECT_EQ(boxes_, (std::vector<std::string>{kNotFound, kNotFound}));
}

}  // namespace
