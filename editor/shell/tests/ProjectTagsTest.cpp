// The project's tags in the started editor: a project bound to a tag
// database keeps the database and its tags through save and reopen.
#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "TagDatabaseFixture.h"
#include "model/network/NetNodeImp.h"
#include "model/services/TagServices.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"
#include "win32ui/testing.h"

namespace {

class ProjectTagsTest : public shelltest::EditorFixture {};

TEST_F(ProjectTagsTest, ATagDatabaseAndTheProjectsTagsComeBackAfterSaveAndReopen) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const std::string database = mdbtest::makeTagDatabase(folder);
    doc->GetChunks()->netNodes->SetTagDatabasePath(database);
    model::CurrentTagHost().SetTagDatabaseActive(true);
    uPLCADR address{};
    address.common.offset = 12;
    ASSERT_EQ(doc->GetChunks()->GetTagVector()->AddTag("Line.Pump", address, 2, 1), 1);

    win32::MessageBoxSink boxes;
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);

    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(doc->GetChunks()->netNodes->GetTagDatabasePath(), database);
    EXPECT_TRUE(model::CurrentTagHost().IsTagDatabaseActive());
    CTagVector* tags = doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags->GetCount(), 1);
    const auto tag = tags->GetTag(1);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name, "Line.Pump");
    EXPECT_EQ(int{tag->address.common.offset}, 12);
    EXPECT_EQ(int{tag->kind}, 2);
}

}  // namespace
