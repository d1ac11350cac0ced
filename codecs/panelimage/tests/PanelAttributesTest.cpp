// The panel model's attribute file: the version sections, the walk down the
// listed versions, the model name's rule and the read-message limits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CodecMessages.h"
#include "PanelAttributes.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"

namespace saveget {
namespace {

class Attributes : public testing::Test {
public:
    Attributes() { std::filesystem::create_directories(dir); }
    ~Attributes() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& text) {
        const std::string path = dir + "/model.dat";
        std::ofstream(path) << text;
        return path;
    }
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("panel-attributes-" + std::to_string(getpid()))).string();
};

TEST_F(Attributes, OwnSectionThenLowerListedVersionsThenDefault) {
    const std::string file = write(
        "[Attributes]\nVersions= v0300, v0350,v0400\n"
        "[Attributes.v0380]\nOther=1\n"
        "[Attributes.v0350]\nB=35\n"
        "[Attributes.v0300]\nA=30\nB=30\n"
        "[Attributes.v0400]\nC=40\nD=notanumber\n");
    struct Case {
        int version;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {380, "Other", 1},   // its own section
        {380, "B", 35},      // 350 first
        {380, "A", 30},      // then 300
        {380, "C", -5},      // 400 lies above: never tried
        {380, "Missing", -5},
        {300, "B", 30},
        {250, "A", -5},      // below every listed version
        {500, "A", -5},      // above every listed version: no lower entry is looked for
        {400, "C", 40},
        {400, "D", -5},      // an unreadable number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.key);
        EXPECT_EQ(PanelAttributeFromFile(file, c.version, c.key, -5), c.expected);
    }
}

TEST_F(Attributes, WithoutVersionsOnlyTheOwnSectionCounts) {
    const std::string file = write("[Attributes.v0380]\nA=7\n[Attributes.v0300]\nB=1\n");
    EXPECT_EQ(PanelAttributeFromFile(file, 380, "A", 0), 7);
    EXPECT_EQ(PanelAttributeFromFile(file, 380, "B", 0), 0);
    EXPECT_EQ(PanelAttributeFromFile(dir + "/none.dat", 380, "A", 9), 9);
}

TEST(PanelAttributeFile, ModelNameIsAPlainFileName) {
    EXPECT_EQ(PanelAttributeFile("/lib/", "MK40"), "/lib/Panels/MK40.dat");
    for (const char* model : {"", "../x", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(PanelAttributeFile("/lib/", model), "");
    }
}

class ModelLimits : public testing::Test {
public:
    ModelLimits() {
        info = root.keep(panelinfo::kSize);
        writeField<VADDR>(&root.project(), projectrecord::kPanelInfo, info);
        BYTE* record = win32::resolve(info).data();
        record[panelinfo::kVersionMajor] = 3;
        record[panelinfo::kVersionMinor] = 80;
        folder = CodecModuleFolder() + "Panels/";
        std::filesystem::create_directories(folder);
    }
    ~ModelLimits() override {
        for (const std::string& f : files) std::remove(f.c_str());
    }
    void model(const std::string& name, const std::string& text) {
        std::memcpy(win32::resolve(info).data() + 20, name.c_str(), name.size() + 1);
        if (text.empty()) return;
        files.push_back(folder + name + ".dat");
        std::ofstream(files.back()) << text;
    }
    testsupport::ProjectRoot root;
    VADDR info = 0;
    std::string folder;
    std::vector<std::string> files;
};

TEST_F(ModelLimits, LimitsFromTheModelFileUnlessInNetworkMode) {
    model("LimitsTestModel",
          "[Attributes.v0380]\nMaxNumberOptimizedMessages=4\nMaxLengthOfOptimizedMessages=120\n");
    const ReadOptimisationLimits limits = OptimisationLimits(root.project());
    EXPECT_EQ(limits.maxMessages, 4);
    EXPECT_EQ(limits.maxLength, 120);
    EXPECT_EQ(GetPanelAttribute(root.project(), "Absent", 17), 17);
}

TEST_F(ModelLimits, ModelNameLeavingThePanelsFolderReadsNoFile) {
    // a file one folder up that the name would reach
    files.push_back(CodecModuleFolder() + "x.dat");
    std::ofstream(files.back()) << "[Attributes.v0380]\nMaxNumberOptimizedMessages=4\n";
    model("../x", "");
    EXPECT_EQ(OptimisationLimits(root.project()).maxMessages, kDefaultMaxMessages);
}

TEST(GetPanelAttribute, ProjectWithoutPanelInformationGivesTheDefault) {
    testsupport::ProjectRoot root;
    EXPECT_EQ(GetPanelAttribute(root.project(), "MaxNumberOptimizedMessages", 10), 10);
}

}  // namespace
}  // namespace saveget
