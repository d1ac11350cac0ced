// Pictures of the main frame and the dialogs, for a person to check the
// layouts; each dialog is also checked for controls that overlap.
#include "TagBenchFixture.h"
#include "tagbench/resource.h"
#include "tagbench/Dialogs.h"
#include "testsupport/DialogPictures.h"

namespace tagbenchtest {
namespace {

// Opens the main frame and the dialogs one after another on the sample database and writes each as
// a PNG. Each dialog's script is queued right before the call that opens it, since a script goes
// to the next dialog that comes up.
class PicturesTest : public TagBenchFixture {
protected:
    std::string picture(const char* name) const {
        return (testsupport::dialogPictureFolder() / (std::string("TagBench-") + name + ".png")).string();
    }
    // Renders the next dialog and closes it.
    // A sheet's pages lie on its tab control, so only dialogs are checked.
    void renderNext(const char* name, bool checkLayout = true) {
        // The name is captured as a pointer and used when the dialog opens, so it must live until
        // then; the callers pass string literals.
        win32::scriptNextDialog([this, name, checkLayout](win32::DialogPilot& dialog) {
            EXPECT_TRUE(win32::renderWindowToPng(dialog.dialog(), picture(name))) << name;
            if (checkLayout)
                for (const std::string& problem : win32::findLayoutProblems(dialog.dialog()))
                    ADD_FAILURE() << name << ": " << problem;
            dialog.press(IDCANCEL);
        }, IDCANCEL);
    }
};

TEST_F(PicturesTest, TheMainFrameAndTheDialogs) {
    const std::string database = sampleDatabase();
    ASSERT_TRUE(start({"/nosplash", database, "/D", "D1", "/P", "P32MPLC014.dll", "/M", "2"}));
    // An open group window gives the main frame picture some content.
    g_pDicMgr->FindGroupManager("D1")->OpenGroup(nullptr);
    EXPECT_TRUE(win32::renderWindowToPng(app->m_pMainWnd->m_hWnd, picture("MainFrame")));

    renderNext("1001-About");
    CAboutDlg().DoModal();
    renderNext("1009-NewTagDatabase");
    CNewDbDlg().DoModal();
    MDCDicItem record;
    renderNext("1011-NewTagDictionary");
    CNewDictionaryDlg(&record, "P32MPLC014.dll", 2, "New Dictionary 1").DoModal();
    CCommentDlg comment;
    // The comment dialog runs twice on one object: Cancel must leave "kept" in the member, and OK
    // must replace it with "changed".
    comment.m_strComment = "kept";
    renderNext("1002-Comment");
    EXPECT_EQ(comment.DoModal(), IDCANCEL);
    EXPECT_STREQ(comment.m_strComment.GetString(), "kept");
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.setText(IDC_COMMENT, "changed");
        dialog.press(IDOK);
    });
    EXPECT_EQ(comment.DoModal(), IDOK);
    EXPECT_STREQ(comment.m_strComment.GetString(), "changed");

    // The sheet is given the page's address, so the page is declared first and outlives it.
    CColorPage colours(FALSE);
    COptionsSheet options(IDS_OPTIONS, app->m_pMainWnd, &colours);
    renderNext("1014-Colors", false);
    options.DoModal();

    CPlcMgr plc;
    // The driver has to be loaded and the address initialised for model 2 before the address can
    // be edited.
    ASSERT_NE(plc.LoadDriver(CString("P32MPLC014.dll")), 0);
    uPLCADR address{};
    plc.InitPLCDriver(&address, 2);
    win32::scriptNextDialog([this](win32::DialogPilot& sheet) {
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(), picture("1008-Reference-P32MPLC014")));
        sheet.press(IDCANCEL);
    }, IDCANCEL);
    // The script cancels the sheet, and 0 is the result expected for an edit that was not
    // confirmed.
    EXPECT_EQ(plc.EditAddress(&address), 0);
}

}  // namespace
}  // namespace tagbenchtest
