#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/panel/PanelFile.h"
#include "testsupport/TempFolder.h"

namespace {

class ModelFile : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return folder_.write(name, text).string(); }
    testsupport::TempFolder folder_;
};

TEST_F(ModelFile, VersionedReadsFallBackThroughTheListedVersions) {
    const std::string listed = write("Listed.dat",
                                     "[Model]\nMfgCode=5\n"
                                     "[Attributes]\nVersions=v450, 300\nBase=1\nEmpty=7\nSentinel=3\n"
                                     "[Attributes.v0300]\nOld=300\nEmpty=\n"
                                     "[Attributes.v0450]\nOwn=450\nSentinel=-777\n"
                                     "[Attributes.v0400]\nUnlisted=400\n"
                                     "[Attributes.v0500]\nNewest=500\n");
    const std::string unlisted = write("Unlisted.dat",
                                       "[Model]\nMfgCode=5\n[Attributes]\nBase=1\n"
                                       "[Attributes.v0300]\nOld=300\n[Attributes.v0450]\nOwn=450\n");
    const model::CPanelFile file(listed);
    const model::CPanelFile bare(unlisted);
    struct Case {
        const model::CPanelFile* file;
        const char* key;
        int version;
        std::optional<LONG> expected;
    } cases[] = {
        {&file, "Own", 450, 450},   {&file, "Old", 500, 300},       {&file, "Newest", 500, 500},
        {&file, "Base", 500, 1},    {&file, "Unlisted", 450, {}},   {&file, "Own", 449, {}},
        {&file, "Empty", 450, 7},   {&file, "Sentinel", 450, 3},    {&bare, "Own", 450, 450},
        {&bare, "Old", 500, {}},    {&bare, "Base", 500, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.file->GetInt(c.key, c.version), c.expected) << c.key << " " << c.version;
    EXPECT_EQ(file.Versions(), (std::vector<WORD>{0, 300, 450}));
    EXPECT_EQ(model::CPanelFile::SectionName(450), "Attributes.v0450");
    EXPECT_EQ(file.PreviousVersion(450), 300);
    EXPECT_EQ(file.NextVersion(300), 450);
    EXPECT_FALSE(file.NextVersion(450));
    EXPECT_EQ(file.LatestVersion(), 450);
    EXPECT_EQ(bare.LatestVersion(), 0);
}

TEST_F(ModelFile, ValueForms) {
    const model::CPanelFile file(write("Forms.dat",
                                       "[Model]\nMfgCode=5\n"
                                       "[Firmware]\nDownloadable=0|1:1\nTypes=55,7\nBoot055=v100,200\n"
                                       "[Attributes]\nUpper=16 KByte\nPlain=512\nVideoChannels=8,0\n"
                                       "Colors=\"a\";1|\"b\";4:2\nOne=1|2:1\n"));
    EXPECT_EQ(file.GetSize("Upper", 0), 16384);
    EXPECT_EQ(file.GetSize("Plain", 0), 512);
    EXPECT_EQ(file.GetDownloadableDefault(), 1);
    EXPECT_TRUE(file.IsDownloadableSelectable());
    EXPECT_EQ(file.FirmwareTypes(), (std::vector<WORD>{55, 7}));
    EXPECT_EQ(file.BootList(55), (std::vector<WORD>{55, 100, 200}));
    EXPECT_TRUE(file.BootList(7).empty());
    WORD boot = 9;
    EXPECT_TRUE(file.GetBootListValue(2, 55, boot));
    EXPECT_EQ(boot, 200);
    EXPECT_TRUE(file.GetBootListValue(5, 55, boot));
    EXPECT_EQ(boot, 55);
    EXPECT_FALSE(file.GetBootListValue(1, 7, boot));
    EXPECT_EQ(boot, 0);
    EXPECT_EQ(file.GetVideoChannels(0), (std::pair<int, int>{3, 1}));
    // A default index past the items has no default item.
    EXPECT_FALSE(file.GetList("Colors", 0).Default());
    EXPECT_EQ(file.GetList("One", 0).Default(), 2);
    // No "PanelMemory" at all.
    EXPECT_EQ(file.InternalProjectMemory(63, 0), 22);
}

TEST(FirmwareVersionText, FormatAndParse) {
    struct Case {
        int version;
        const char* text;
    } cases[] = {{405, "4.05"}, {450, "4.50"}, {1000, "10.00"}, {7, "0.07"}};
    for (const Case& c : cases) EXPECT_EQ(model::CPanelFile::FormatVersion(c.version), c.text);
    EXPECT_EQ(model::CPanelFile::ParseVersion("  v450"), 450);
    EXPECT_EQ(model::CPanelFile::ParseVersion("V300"), 300);
}

}  // namespace

#include "model/panel/PanelMap.h"

namespace {

using namespace panelfiles;

class ModelList : public ::testing::Test {
protected:
    ModelList() : saved_(model::DisplaysFileName()) {
        model::SetDisplaysFileName(folder_.write("DISPLAYS32.INI",
                                                 "[DTYPE3]\nExtSemiGraphics=0,0,0\n"
                                                 "[DTYPE4]\nExtSemiGraphics=1,1,1\n")
                                       .string());
        write("Panels/A.dat",
              "[Model]\nModelName=ABD\nMfgCode=10\nBrand=1\nDisplayOrder=5\n"
              "[Display]\nDisplayCode=3\nTouchscreenSupport=0|1:0\n"
              "[Firmware]\nDownloadable=0|1:1\n[Attributes]\nMemoryType=SSFDC;1\n");
        write("Panels/B.dat",
              "[Model]\nModelName=abc\nMfgCode=11\nDisplayOrder=5\n"
              "[Display]\nDisplayCode=3\n[Firmware]\nDownloadable=0\n");
        write("Panels/C.DAT",
              "[Model]\nModelName=Colour\nMfgCode=12\n[Display]\nDisplayCode=4\n[Firmware]\nDownloadable=1\n");
        write("Panels/D.dat", "[Model]\nModelName=Twin\nMfgCode=10\nBrand=2\nDisplayOrder=9\n");
        write("Panels/Generic.dat", "[Model]\nModelName=Generic\nMfgCode=-1\n");
        write("Panels/userset.dat", "[DTYPE3]\nDefaultFont=6x8\n");
        write("Panels/Unnamed.dat", "[Model]\nMfgCode=13\n");
    }
    ~ModelList() override { model::SetDisplaysFileName(saved_); }

    void write(const std::string& name, const std::string& text) { folder_.write(name, text); }
    std::string panels() const { return (folder_.path() / "Panels").string(); }
    std::string file(const std::string& name) const { return (folder_.path() / "Panels" / name).string(); }

    testsupport::TempFolder folder_;
    std::string saved_;
};

TEST_F(ModelList, ListsNamedModelsByOrderThenName) {
    CPanelMap map;
    ASSERT_TRUE(map.Load(panels()));
    std::vector<std::string> names;
    for (const PanelMapEntry& entry : map.Entries()) names.push_back(entry.modelName);
    EXPECT_EQ(names, (std::vector<std::string>{"abc", "ABD", "Twin", "Colour", "Generic"}));
    EXPECT_EQ(map.Entries().back().displayOrder, 61440);
    EXPECT_EQ(map.FindFileByName("Colour"), file("C.DAT"));
    EXPECT_FALSE(map.FindFileByName("colour"));
    EXPECT_EQ(map.FindFileByCode(10, 2), file("D.dat"));
    EXPECT_EQ(map.FindFileByCode(10, 7), file("A.dat"));
    EXPECT_FALSE(map.FindNameByCode(10, 7, true));

    CPanelMap empty;
    EXPECT_FALSE(empty.Load((folder_.path() / "Missing").string()));
}

TEST_F(ModelList, FiltersOfTheModelList) {
    CPanelMap map;
    ASSERT_TRUE(map.Load(panels()));
    // "0|1:1" offers both, so either download filter keeps the model.
    EXPECT_EQ(map.FilterDownloadable(), 2);  // A, Colour
    map.ValidateAll();
    EXPECT_EQ(map.FilterNotDownloadable(), 4);  // A, abc and the two without the key
    map.ValidateAll();
    EXPECT_EQ(map.FilterBySupport("TouchscreenSupport", true), 1);
    map.ValidateAll();
    EXPECT_EQ(map.FilterBySupport("TouchscreenSupport", false), 5);
    map.ValidateAll();
    EXPECT_EQ(map.FilterByMemoryType("Attributes", 1), 1);
    map.ValidateAll();
    EXPECT_EQ(map.FilterByDisplayFlag("ExtSemiGraphics", 2, true), 1);
    map.ValidateAll();
    EXPECT_EQ(map.ExcludeByShortKey("Model", "Brand", 1), 4);
    map.ValidateAll();
    EXPECT_EQ(map.FilterByText("Model", "ModelName", "ABC", true), 1);
}

TEST_F(ModelList, FindsTheModelFileOfAPanel) {
    struct Case {
        const char* what;
        PanelQuery query;
        int result;
        std::string file;
    } cases[] = {
        {"model code", {.modelCode = 11}, kModelFound, "B.dat"},
        {"model code and brand", {.modelCode = 10, .brand = 2}, kModelFound, "D.dat"},
        {"display code alone", {.modelCode = 99, .useDisplayCode = true, .displayCode = 4}, kModelFound, "C.DAT"},
        {"touch test",
         {.modelCode = 99, .useDisplayCode = true, .displayCode = 3, .useGraphics = true, .useTouch = true,
          .touchWanted = true},
         kModelFoundByTests, "A.dat"},
        {"several", {.modelCode = 99, .useDisplayCode = true, .displayCode = 3}, kModelFirstOfSeveral, "B.dat"},
        {"none", {.modelCode = 99, .useDisplayCode = true, .displayCode = 7}, kModelNotFound, "Generic.dat"},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(FindPanelModelFile(c.query, path, panels()), c.result) << c.what;
        EXPECT_EQ(path, file(c.file)) << c.what;
    }
    std::string generic;
    EXPECT_EQ(GetGenericPanelMfgCode(&generic, panels()), -1);
    EXPECT_EQ(generic, file("Generic.dat"));
}

}  // namespace

#include "model/panel/ModelCapabilities.h"
#include "model/panel/UserSet.h"

namespace {

using namespace panelfiles;

TEST_F(ModelList, CapabilitiesOfAModel) {
    write("Panels/Caps.dat",
          "[Model]\nModelName=" + std::string(80, 'M') + "\nMfgCode=20\n"
          "[Display]\nDisplayCode=4\nColors=\"mono\";1|plain|\"eight\";8:2\nTouchscreenSupport=0|1:1\n"
          "[Attributes]\nVersions=300\nTrendSupport=0|1:1\nRecipeSize=2 KBYTE\nMaxTrendBuffersOnPage=70000\n"
          "[Attributes.v0300]\nTrendSupport=0\n");
    write("Panels/Bad.dat", "[Model]\nMfgCode=21\n[Display]\nDisplayCode=4\nColors=a;1|b;2:5\n");
    const CPanelFile caps(file("Caps.dat"));
    std::string name;
    ASSERT_TRUE(GetPanelModelName(caps, name));
    EXPECT_EQ(name.size(), 63u);
    LONG value = -5;
    EXPECT_TRUE(GetPanelTouchscreenSupport(caps, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(GetPanelTrendSupport(caps, value, 200));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(GetPanelTrendSupport(caps, value, 310));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(GetPanelRecipeSize(caps, value, 0));
    EXPECT_EQ(value, 2048);
    EXPECT_TRUE(GetPanelMaxTrendBuffersOnPage(caps, value, 0));
    EXPECT_EQ(value, static_cast<SHORT>(70000));
    value = -5;
    EXPECT_FALSE(GetPanelGatewaySupport(caps, value, 0));
    EXPECT_EQ(value, -5);

    std::vector<std::string> names;
    GetPanelColorNames(caps, names);
    EXPECT_EQ(names, (std::vector<std::string>{"mono", "plain", "eight"}));
    EXPECT_TRUE(HasPanelColorValue(caps, 0));  // "plain" carries no number
    EXPECT_TRUE(GetPanelColorMode(caps, value));
    EXPECT_EQ(value, 8);
    value = -5;
    EXPECT_FALSE(GetPanelColorMode(CPanelFile(file("Bad.dat")), value));
    EXPECT_EQ(value, -5);
    // Without "Colors" the display type's semigraphics tell.
    EXPECT_TRUE(GetPanelColorMode(CPanelFile(file("C.DAT")), value));
    EXPECT_EQ(value, 1);
}

TEST_F(ModelList, UserSettingsOfADisplayType) {
    const CUserSet user(12, panels());
    EXPECT_EQ(user.Section(), "DTYPE12");
    EXPECT_FALSE(user.GetDefaultFont());
    EXPECT_TRUE(user.WriteDefaultFont("8x16"));
    EXPECT_EQ(user.GetDefaultFont(), "8x16");
    struct Case {
        const char* text;
        bool colour;
    } cases[] = {{"250,250,250", true}, {"1,2", false}, {"1,2,3,4", false}, {"1,2;3", false}, {"", false}};
    for (const Case& c : cases) {
        user.WriteString("ScreenTextColor", c.text);
        EXPECT_EQ(user.GetColor("ScreenTextColor").has_value(), c.colour) << c.text;
    }
}

}  // namespace

#include "model/panel/ProjectPanelModel.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// A project image whose panel model block, display code, touch objects and
// memory card are set as each case asks.
class ProjectModel : public ModelList {
protected:
    ProjectModel() {
        model::SetDisplaysFileName(folder_.write("DISPLAYS32.INI",
                                                 "[DTYPE3]\nExtSemiGraphics=0,0,0\n"
                                                 "[DTYPE4]\nExtSemiGraphics=1,1,1\n"
                                                 "[DTYPE7]\nRows=8\n")
                                       .string());
        image_ = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(sPROJECT));
        block_ = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 131);
        touch_ = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 64);
        project_ = win32::resolveAs<sPROJECT>(image_);
        put<VADDR>(963, block_);
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown_.push_back(request.text);
            return IDOK;
        });
    }
    ~ProjectModel() override {
        win32::setMessageBoxPresenter(previous_);
        GlobalFree(touch_);
        GlobalFree(block_);
        GlobalFree(image_);
    }
    template <typename T>
    void put(std::size_t at, T value) {
        std::memcpy(reinterpret_cast<BYTE*>(project_) + at, &value, sizeof value);
    }
    void panel(WORD modelCode, BYTE brand, BYTE display) {
        std::memcpy(win32::resolve(block_).data() + 4, &modelCode, sizeof modelCode);
        win32::resolve(block_).data()[125] = static_cast<BYTE>(brand << 2);
        project_->targetSetup.displayType = display;
    }

    HGLOBAL image_ = 0, block_ = 0, touch_ = 0;
    sPROJECT* project_ = nullptr;
    win32::MessageBoxPresenter previous_;
    std::vector<std::string> shown_;
};

TEST_F(ProjectModel, TheProjectsPanelCodesFindItsModelFile) {
    // The model code and brand of the panel model block.
    panel(10, 2, 3);
    std::string path;
    EXPECT_EQ(FindProjectPanelModelFile(*project_, path, panels()), kModelFound);
    EXPECT_EQ(path, file("D.dat"));

    // An unknown model on display type 3 with touch objects: the touch
    // screen model.
    panel(99, 0, 3);
    put<DWORD>(702, 0x01);
    put<VADDR>(706, touch_);
    const PanelQuery query = ProjectPanelQuery(*project_);
    EXPECT_TRUE(query.touchWanted);
    EXPECT_FALSE(query.graphicsWanted);
    EXPECT_FALSE(query.memoryCardWanted);
    EXPECT_EQ(FindProjectPanelModelFile(*project_, path, panels()), kModelFoundByTests);
    EXPECT_EQ(path, file("A.dat"));

    // Touch flags without the touch object block do not ask for touch; the
    // memory card code does ask for a card.
    put<VADDR>(706, 0);
    project_->targetSetup.memoryCardCode = 3;
    EXPECT_FALSE(ProjectPanelQuery(*project_).touchWanted);
    EXPECT_TRUE(ProjectPanelQuery(*project_).memoryCardWanted);
    EXPECT_EQ(FindProjectPanelModelFile(*project_, path, panels()), kModelFoundByTests);
    EXPECT_EQ(path, file("A.dat"));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectModel, WithoutAModelTheGenericFileMustDescribeTheDisplayType) {
    // Display type 7 has a description: the generic model serves.
    panel(99, 0, 7);
    std::string path;
    EXPECT_EQ(FindProjectPanelModelFile(*project_, path, panels()), kModelFound);
    EXPECT_EQ(path, file("Generic.dat"));
    EXPECT_TRUE(shown_.empty());

    // Display type 3 has models, but none without a memory card and touch
    // screen; its description has no rows.
    panel(99, 0, 3);
    EXPECT_EQ(FindProjectPanelModelFile(*project_, path, panels()), kModelNotFound);
    EXPECT_EQ(path, file("Generic.dat"));
    EXPECT_EQ(shown_, (std::vector<std::string>{"Error - This project has an display type (3)."}));
}

}  // namespace

namespace {

using namespace panelfiles;

// A colour choice of a shipped model carries the colour depth in bits its
// name promises (the display record keeps the depth, not the count).
TEST(ShippedModelFiles, EachColourChoiceCarriesTheDepthItNames) {
    const auto depthNamed = [](const std::string& name) -> LONG {
        if (name == "Monochrome") return 1;
        const long count = std::strtol(name.c_str(), nullptr, 10);
        LONG bits = 0;
        while (count > 1 && (1L << bits) < count) ++bits;
        return (1L << bits) == count ? bits : -1;
    };
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PAV_SHIPPED_PANELS)) {
        if (entry.path().extension() != ".dat" || entry.path().filename() == "userset.dat") continue;
        ++models;
        const model::CPanelFile file(entry.path().string());
        std::vector<std::string> names;
        GetPanelColorNames(file, names);
        const model::NumberList depths = file.GetList("Colors", model::CPanelFile::kDisplay);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(depths.At(static_cast<int>(i)), depthNamed(names[i]))
                << entry.path().filename() << ": " << names[i];
    }
    EXPECT_EQ(models, 4);
}

}  // namespace
