// The tag commands over a project double and a tag database made with the
// library's script.
#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "controllers/TagCommands.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCNetNodeItem.h"
#include "modelservices/TagServices.h"

namespace {

using namespace controllers;

const char* const kContent = R"sql(
INSERT INTO DictionaryTable VALUES ('Line A', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3);
INSERT INTO DictionaryTable VALUES ('Line B', 'Other', 'P32MPLC031.dll', 'Other', 1);
)sql";

class Validation : public TagValidation {
public:
    void BuildFieldList() override { calls += "build "; }
    bool Compare() override {
        calls += "compare ";
        return match;
    }
    std::optional<Options> RunOptionDialog() override {
        calls += "options ";
        return options;
    }
    bool ApplyMismatches() override {
        calls += "apply ";
        return applies;
    }
    void RunReportSheet() override { calls += "sheet "; }

    bool match = true;
    std::optional<Options> options;
    bool applies = true;
    std::string calls;
};

class Project : public TagProject {
public:
    bool IsOpen() const override { return open; }
    MDCDbMgr* Database() override { return database; }
    std::vector<MDCNetNodeItem*> NodeItems() override { return items; }
    std::string TagDatabasePath() const override { return path; }
    int ProjectTagCount() const override { return tags; }
    WORD KeptDriverProjectCode() const override { return keptCode; }
    TagValidation& Validation() override { return validation; }
    void ClearDefaultFieldTagIndex() override { ++cleared; }
    void UpdateDerivedData() override { ++derived; }
    void SetModified() override { ++modified; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool open = true;
    MDCDbMgr* database = nullptr;
    std::vector<MDCNetNodeItem*> items;
    std::string path = "tags.mdb";
    int tags = 1;
    WORD keptCode = 30;
    ::Validation validation;
    int cleared = 0, derived = 0, modified = 0;
    std::vector<std::string> messages;
};

MDCNetNodeItem Item(const char* dictionary, BYTE used) {
    MDCNetNodeItem item;
    item.m_strDictionary = dictionary;
    item.m_bDictionarySet = used;
    return item;
}

class TagCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = mdbtest::makeTagDatabase(folder_);
        mdbtest::runSql(path, kContent);
        ASSERT_TRUE(database_.Init(path.c_str()));
        project.database = &database_;
    }

    testsupport::TempFolder folder_;
    mdbtest::MessageLog messages_;
    MDCDbMgr database_;
    Project project;
    TagDictionaries dictionaries;
};

TEST_F(TagCommandsTest, RefreshOpensTheDictionariesInUseAndValidates) {
    MDCNetNodeItem a = Item("Line A", 1), b = Item("Line B", 0);
    dictionaries.AddTagMgr(&database_, "Line B");
    project.items = {&a, &b};
    EXPECT_EQ(RefreshTagDictionaries(dictionaries, project, false), 1);
    EXPECT_NE(dictionaries.FindTagMgr("Line A"), nullptr);
    EXPECT_EQ(dictionaries.FindTagMgr("Line B"), nullptr);
    EXPECT_EQ(project.validation.calls, "build compare ");
    EXPECT_EQ(project.cleared, 1);
    EXPECT_EQ(project.derived, 1);
    EXPECT_EQ(project.modified, 1);

    struct Case {
        WORD kept;
        const char* path;
        int tags;
        const char* calls;
        int cleared;
    } cases[] = {
        {kNoTagValidationDriver, "tags.mdb", 1, "", 0},
        {30, "", 1, "", 0},
        {30, "tags.mdb", 0, "build ", 1},
    };
    for (const Case& c : cases) {
        project.keptCode = c.kept;
        project.path = c.path;
        project.tags = c.tags;
        project.validation.calls.clear();
        project.cleared = 0;
        RefreshTagDictionaries(dictionaries, project, true);
        EXPECT_EQ(project.validation.calls, c.calls) << c.kept << " " << c.path << " " << c.tags;
        EXPECT_EQ(project.cleared, c.cleared);
    }
}

TEST_F(TagCommandsTest, ValidationOutcomes) {
    using Options = TagValidation::Options;
    struct Case {
        bool match, show;
        std::optional<Options> options;
        bool applies;
        bool result;
        const char* calls;
        const char* message;
    } cases[] = {
        {true, true, std::nullopt, true, true, "compare ", "All the tags match with the field address values"},
        {true, false, std::nullopt, true, true, "compare ", nullptr},
        {false, true, std::nullopt, true, false, "compare options ", nullptr},
        {false, true, Options{true}, true, true, "compare options apply ", nullptr},
        {false, true, Options{true}, false, false, "compare options apply sheet ",
         "Can not update some fields. The tag data format is incompatible with field formats\n"},
        {false, true, Options{false}, true, false, "compare options sheet ", nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Validation validation;
        validation.match = c.match;
        validation.options = c.options;
        validation.applies = c.applies;
        project.messages.clear();
        EXPECT_EQ(RunTagValidation(validation, project, c.show), c.result) << i;
        EXPECT_EQ(validation.calls, c.calls) << i;
        if (c.message)
            EXPECT_EQ(project.messages, std::vector<std::string>{c.message}) << i;
        else
            EXPECT_TRUE(project.messages.empty()) << i;
    }
}

TEST_F(TagCommandsTest, CommandsAreOfferedByTheProjectsState) {
    struct Case {
        bool open;
        int tags;
        bool configured, managerOpen;
        bool validate, connect;
    } cases[] = {
        {true, 1, true, true, true, false},   {true, 0, true, true, false, false},
        {true, 1, false, true, false, true},  {true, 1, true, false, false, true},
        {false, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        TagDictionaries open;
        if (c.managerOpen) open.AddTagMgr(&database_, "Line A");
        project.open = c.open;
        project.tags = c.tags;
        EXPECT_EQ(CanValidateTags(open, project, c.configured), c.validate);
        EXPECT_EQ(CanConnectToTags(open, project, c.configured), c.connect);
    }
}

// Tags by name, numbered from 1 in the order they were added.
class Tags : public CTagVector {
public:
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR&, BYTE) override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i + 1);
        names.push_back(name);
        return static_cast<int>(names.size());
    }
    std::string GetItemName(int index) const override { return {}; }
    void DeleteAll() override { names.clear(); }
    int AddTag(const std::string& name, const uPLCADR&, WORD, BYTE) override { return 0; }
    int GetCount() const override { return static_cast<int>(names.size()); }
    std::optional<Tag> GetTag(int) const override { return std::nullopt; }

    std::vector<std::string> names;
};

TEST(ReservedAreaTags, AddressesWithATagNameTakeItsIndex) {
    sTARGSETUP setup{};
    // The address's first byte says which tag it has; 0 none.
    setup.keysArea.bytes[0] = 1;
    setup.controllerArea.bytes[0] = 2;
    setup.panelOutputArea.bytes[0] = 1;
    setup.panelArea.bytes[30] = 0x77;  // an index that stays
    uPLCADR mailbox{}, job{};
    mailbox.bytes[0] = 3;
    job.bytes[0] = 2;
    Tags tags;
    std::vector<int> order;
    ConnectReservedAreaTags(setup, {&mailbox, nullptr, &job},
                            [&order](const uPLCADR& address) -> std::string {
                                order.push_back(address.bytes[0]);
                                return address.bytes[0] == 0 ? "" : "G.T" + std::to_string(address.bytes[0]);
                            },
                            tags);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 0, 0, 1, 3, 2}));
    EXPECT_EQ(tags.names, (std::vector<std::string>{"G.T1", "G.T2", "G.T3"}));
    auto index = [](const auto& area) { return area.bytes[30] | area.bytes[31] << 8; };
    EXPECT_EQ(index(setup.keysArea), 1);
    EXPECT_EQ(index(setup.panelArea), 0x77);
    EXPECT_EQ(index(setup.controllerArea), 2);
    EXPECT_EQ(index(setup.panelOutputArea), 1);
    EXPECT_EQ(index(mailbox), 3);
    EXPECT_EQ(index(job), 2);
}

}  // namespace
