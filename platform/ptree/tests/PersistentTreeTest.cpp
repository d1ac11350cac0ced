/*
 * Exercises the tree and its file strategy together, storing to files in a temporary folder and
 * loading into separate nodes. One test takes a tree through a full round trip, one offers trees
 * that must be refused, and one loads absent, unrelated and mutated files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ptree/PTNFileStrategy.h"
#include "ptree/PersistentTree.h"
#include "testsupport/Mutations.h"
#include "testsupport/TempFolder.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PersistentTreeTest : public ::testing::Test {
protected:
    std::string file(const char* name = "tree.ini") { return (folder.path() / name).string(); }
    testsupport::TempFolder folder;
};

TEST_F(PersistentTreeTest, TreeReadsBackWithItsOrderAndValues) {
    SECPTNFactory factory;
    SECPersistentTreeNode* root = factory.CreateNode("Top", nullptr);
    SECPersistentTreeNode* a = factory.CreateNode("A", root);
    SECPersistentTreeNode* b = factory.CreateNode("B", root);
    SECPersistentTreeNode* inner = factory.CreateNode("Inner", b);
    a->SetStringEntry("Zeta", "1");
    // The blanks at the ends make the writer add quotes, which the profile reader strips again on
    // loading.
    a->SetStringEntry("Alpha", " padded ");
    // Written with a second pair of quotes around it, since the reader removes one pair and must
    // leave the value's own.
    a->SetStringEntry("Quoted", "\"q\"");
    a->SetStringEntry("Empty", "");
    a->SetStringEntry("zeta", "2");  // replaces Zeta, keeps its place
    inner->SetStringEntry("Deep", "x=y;z");
    ASSERT_TRUE(SECPTNFileStrategy(file()).StoreTree(*root));

    // A second factory and root, so that what is checked below can only have come from the file.
    SECPTNFactory loadFactory;
    SECPersistentTreeNode loaded("Top");
    ASSERT_TRUE(SECPTNFileStrategy(file()).LoadTree(loaded, loadFactory));
    ASSERT_EQ(loaded.GetChildren().size(), 2u);
    EXPECT_EQ(loaded.GetChildren()[0]->GetNodeName(), "A");
    const SECPersistentTreeNode* la = loaded.FindChildNode("A");
    // Five calls set entries on A but four remain, because zeta reused the entry of Zeta.
    ASSERT_EQ(la->GetEntries().size(), 4u);
    EXPECT_EQ(la->GetEntries()[0], (SECPersistentTreeNode::Entry{"Zeta", "2"}));
    EXPECT_EQ(la->GetStringEntry("Alpha"), " padded ");
    EXPECT_EQ(la->GetStringEntry("Quoted"), "\"q\"");
    EXPECT_TRUE(la->HasEntry("Empty"));
    EXPECT_EQ(la->GetIntEntry("zeta", -1), 2);
    // The text after the leading blank has no digits, so the number falls back to the default.
    EXPECT_EQ(la->GetIntEntry("Alpha", -1), -1);
    EXPECT_EQ(la->GetIntEntry("Missing", 7), 7);
    EXPECT_EQ(loaded.FindChildNode("B")->FindChildNode("Inner")->GetStringEntry("Deep"), "x=y;z");
    EXPECT_NE(readText(file()).find("[Top\\B\\Inner]"), std::string::npos);
}

TEST_F(PersistentTreeTest, TreesTheProfileCannotHoldAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* node;
        const char* key;
        const char* value;
    };
    // Each case breaks one rule: the first two in the node name, the next four in the key, the
    // last in the value.
    const Case cases[] = {{"Bad\\Name", "k", "v"}, {"Bad]", "k", "v"},       {"Ok", "a=b", "v"},
                          {"Ok", ";comment", "v"}, {"Ok", " blank", "v"},    {"Ok", "[x", "v"},
                          {"Ok", "k", "two\nlines"}};
    for (const Case& c : cases) {
        SECPTNFactory factory;
        SECPersistentTreeNode* root = factory.CreateNode("Top", nullptr);
        factory.CreateNode(c.node, root)->SetStringEntry(c.key, c.value);
        EXPECT_FALSE(SECPTNFileStrategy(file("refused.ini")).StoreTree(*root)) << c.node << " " << c.key;
        // StoreTree builds and checks the whole text in memory first, so a refusal comes before
        // the file is created.
        EXPECT_FALSE(std::filesystem::exists(file("refused.ini")));
    }
}

TEST_F(PersistentTreeTest, LoadFailsWithoutFileOrRootAndSurvivesDamagedFiles) {
    SECPTNFactory factory;
    SECPersistentTreeNode root("Top");
    EXPECT_FALSE(SECPTNFileStrategy(file("missing.ini")).LoadTree(root, factory));
    // This file can be read but has no section under Top, which must count as a failed load too.
    folder.write("other.ini", "[Elsewhere]\nk=v\n");
    EXPECT_FALSE(SECPTNFileStrategy(file("other.ini")).LoadTree(root, factory));

    // The last section has an empty name between its two separators; LoadTree skips such a path
    // instead of creating a nameless node.
    const std::string valid = "[Top]\n[Top\\A]\nk=v\n[Top\\A\\B]\nx=1\n[Top\\\\C]\n";
    testsupport::Mutator mutator;
    for (int i = 0; i < 300; ++i) {
        const auto bytes = mutator.mutate({valid.begin(), valid.end()});
        folder.write("damaged.ini", std::string(bytes.begin(), bytes.end()));
        SECPTNFactory f;
        SECPersistentTreeNode r("Top");
        // The result is ignored, since a mutated file may or may not still hold a section of the
        // root; the loop only asks that loading returns.
        SECPTNFileStrategy(file("damaged.ini")).LoadTree(r, f);
    }
}

}  // namespace
