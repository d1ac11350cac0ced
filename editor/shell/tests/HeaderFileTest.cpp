/*
 * Writes project header files, reads them back and checks what the single readers make of good,
 * odd and damaged content. ReadHeaderFile first turns the text into a tree and decides by its
 * class id whether it is a header at all; ReadDataFileEntry, ReadLayers and LoadGridSettings then
 * each take their part from that tree and fall back to defaults. ChooseDataFilePath works on path
 * texts alone. The write tests also require that a failed write leaves the earlier file untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/project/ProjectHeaderFile.h"
#include "testsupport/CutWrite.h"
#include "testsupport/Mutations.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

// Binary mode keeps the line ends as they were written, which the byte comparisons need. A file
// that can't be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HeaderFileTest : public ::testing::Test {
protected:
    std::string path(const char* name = "Plant.ppr") { return (folder.path() / name).string(); }

    // The header file text written by a test, loaded back into `root`.
    bool load(const std::string& text) {
        // Tests call this repeatedly with the same `root`, so a read has to replace what the last
        // one left there. The grid test shows it: after 12 and 9 were loaded, a text without grid
        // sizes must give 6 and 8 again.
        folder.write("Hand.ppr", text);
        return ReadHeaderFile(path("Hand.ppr"), root, factory);
    }

    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
    SECPTNFactory factory;
    SECPersistentTreeNode root{""};
};

// The smallest text with a class id. `more` follows the CLSID line directly, so it has to open a
// section of its own unless it adds to ROOT.
std::string headerText(const std::string& classId, const std::string& more) {
    return "[Prj_Summary]\n[Prj_Summary\\ROOT]\nCLSID=" + classId + "\n" + more;
}

TEST_F(HeaderFileTest, WrittenHeaderReadsBackWhole) {
    ProjectHeader header;
    header.dataFilePath = ".\\Plant.mpr";
    header.parallelModeDisabled = true;
    // Each layer is id, name and flags. The ids have gaps, so they can't be mistaken for
    // positions, and "Valve_A" has an underscore of its own: the key Valve_A_00003 must be split
    // at its last one.
    header.layers = {{0, "Layer 1", 1}, {3, "Valve_A", 1}, {7, "Pumps", 3}};
    header.view = {6, 8, 200, 0, 1};
    ASSERT_TRUE(WriteHeaderFile(path(), header));

    const std::string text = readText(path());
    EXPECT_NE(text.find("CLSID={243A3AB1-C0F4-454A-A13C-1874FD336C96}Pavimo Project\n"), std::string::npos);
    EXPECT_NE(text.find("VERSION=6.3\n"), std::string::npos);
    EXPECT_NE(text.find("Valve_A_00003=1\n"), std::string::npos);

    ASSERT_TRUE(ReadHeaderFile(path(), root, factory));
    bool disabled = false;
    EXPECT_EQ(ReadDataFileEntry(root, disabled), ".\\Plant.mpr");
    EXPECT_TRUE(disabled);
    const std::vector<CLayerData> layers = ReadLayers(root);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].id, 3u);
    EXPECT_EQ(layers[1].name, "Valve_A");
    EXPECT_EQ(layers[1].flags, 1u);
    EXPECT_EQ(layers[2].flags, 3u);
    const HeaderViewSettings view = LoadGridSettings(root, 6, 8);
    EXPECT_EQ(view.gridSizeX, 6);
    EXPECT_EQ(view.gridSizeY, 8);
    EXPECT_EQ(view.zoom, 200);
    EXPECT_EQ(view.showAllLayers, 0);
    EXPECT_EQ(view.hideInactiveLayers, 1);
}

TEST_F(HeaderFileTest, ClassIdDecidesWhetherTheFileIsAProjectHeader) {
    // The id in braces alone isn't enough: another id followed by the project text is accepted,
    // while the current id without that text is refused. A file without the ROOT section and a
    // missing file are refused too.
    EXPECT_TRUE(load(headerText("{20F5FFE1-D5D8-11D1-BABF-9C0C3DD9DE45}Pavimo Project", "")));
    EXPECT_FALSE(load(headerText("{243A3AB1-C0F4-454A-A13C-1874FD336C96}", "")));
    EXPECT_FALSE(load("[Prj_Summary]\n[Prj_Summary\\Pavimo Binary Project]\nPATH=.\\a.mpr\n"));
    EXPECT_FALSE(ReadHeaderFile(path("Missing.ppr"), root, factory));
}

TEST_F(HeaderFileTest, ParallelModeIsDisabledOnlyByTheExactTextOne) {
    // "01" is also one when read as a number, so a numeric comparison would fail the second case.
    const struct {
        const char* lines;
        bool disabled;
    } cases[] = {{"", false}, {"DisableParallelMode=01\n", false}, {"DisableParallelMode=1\n", true}};
    for (const auto& c : cases) {
        load(headerText(GetHeaderClassId(), std::string("[Prj_Summary\\Pavimo Binary Project]\n") + c.lines));
        bool disabled = false;
        ReadDataFileEntry(root, disabled);
        EXPECT_EQ(disabled, c.disabled) << c.lines;
    }
}

TEST_F(HeaderFileTest, UnusableLayerListsGiveTheDefaultLayers) {
    // An empty list, two layers sharing id 2, and a key without a number. One bad entry discards
    // the whole list: A_00002 would be usable alone, yet it isn't kept.
    const char* lists[] = {"", "A_00002=1\nB_00002=1\n", "x=1\n"};
    for (const char* list : lists) {
        load(headerText(GetHeaderClassId(), std::string("[Prj_Summary\\Layers]\n") + list));
        const std::vector<CLayerData> layers = ReadLayers(root);
        ASSERT_EQ(layers.size(), 2u) << list;
        EXPECT_EQ(layers[0].name, "Layer 1");
        EXPECT_EQ(layers[1].name, "Background Layer");
    }
}

TEST_F(HeaderFileTest, GridValuesAreClampedAndZoomOutsideItsRangeIsOneHundred) {
    // Grid sizes are pulled to the nearest limit, 2 to 4 and 500 to 100, but a zoom out of range
    // is not: 30 becomes 100, not 50. Both ends of the zoom range, 50 and 800, are still accepted.
    const struct {
        const char* grid;
        int x, y, zoom;
    } cases[] = {{"", 6, 8, 100},
                 {"GridSizeX=2\nGridSizeY=500\nZoomSize=30\n", 4, 100, 100},
                 {"GridSizeX=12\nGridSizeY=9\nZoomSize=800\n", 12, 9, 800},
                 {"ZoomSize=801\n", 6, 8, 100},
                 {"ZoomSize=50\n", 6, 8, 50}};
    for (const auto& c : cases) {
        load(headerText(GetHeaderClassId(), std::string("[Prj_Summary\\Grid]\n") + c.grid));
        const HeaderViewSettings view = LoadGridSettings(root, 6, 8);
        EXPECT_EQ(view.gridSizeX, c.x) << c.grid;
        EXPECT_EQ(view.gridSizeY, c.y) << c.grid;
        EXPECT_EQ(view.zoom, c.zoom) << c.grid;
        EXPECT_EQ(view.showAllLayers, 1);
    }
}

TEST_F(HeaderFileTest, DataFilePathCountsOnlyInsideTheProjectFolder) {
    const std::string folderPath = "/work/projects/plant";
    // The fallback takes its name from the header: Plant.ppr gives .\Plant.mpr. An accepted entry
    // comes back exactly as written. In data\..\..\x.mpr the path goes down one folder and up two,
    // so it ends outside; the folder itself and "." name no file.
    const std::string header = "/work/projects/plant/Plant.ppr";
    const struct {
        const char* entry;
        const char* chosen;
    } cases[] = {{"", ".\\Plant.mpr"},
                 {".\\Other.mpr", ".\\Other.mpr"},
                 {"data\\Other.mpr", "data\\Other.mpr"},
                 {"/work/projects/plant/Abs.mpr", "/work/projects/plant/Abs.mpr"},
                 {"..\\Other.mpr", ".\\Plant.mpr"},
                 {"data\\..\\..\\x.mpr", ".\\Plant.mpr"},
                 {"/etc/passwd", ".\\Plant.mpr"},
                 {"/work/projects/plant", ".\\Plant.mpr"},
                 {".", ".\\Plant.mpr"}};
    for (const auto& c : cases) EXPECT_EQ(ChooseDataFilePath(folderPath, c.entry, header), c.chosen) << c.entry;
}

TEST_F(HeaderFileTest, FailedWriteKeepsThePreviousHeader) {
    ProjectHeader header;
    header.layers = MakeDefaultLayers();
    // A line break would split the entry's line in the file, so this value can't be written. The
    // layers are valid, which leaves the path as the only cause of the failure.
    header.dataFilePath = "two\nlines";
    folder.write("Plant.ppr", "old");
    EXPECT_FALSE(WriteHeaderFile(path(), header));
    EXPECT_EQ(readText(path()), "old");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Invalid SECStrategy");
    // One entry in the folder means that no temporary file was left beside the old header.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// The disk fills up while the header is written over the one saved before:
// the write fails with the strategy's message and the earlier header is
// there byte for byte, with nothing beside it.
TEST_F(HeaderFileTest, AWriteTheDiskCutsShortKeepsThePreviousHeader) {
    const std::filesystem::path saved = folder.path() / "saved";
    std::filesystem::create_directory(saved);
    testsupport::expectACutWriteKeepsTheFile(
        saved / "Plant.ppr",
        [&](const std::string& file, int round) {
            ProjectHeader header;
            header.layers = MakeDefaultLayers();
            // Later rounds write a different path, so an overwritten header can be told from the
            // kept one.
            header.dataFilePath = round == 0 ? ".\\Plant.mpr" : ".\\Plant2.mpr";
            // Cleared for each write, so the texts compared below come from this one alone.
            boxes.clear();
            if (WriteHeaderFile(file, header)) return true;
            std::vector<std::string> texts;
            for (const auto& box : boxes.shown()) texts.push_back(box.text);
            EXPECT_EQ(texts, std::vector<std::string>{"Invalid SECStrategy"});
            return false;
        },
        100);
}

TEST_F(HeaderFileTest, DamagedHeaderFilesNeverCrashTheReaders) {
    ProjectHeader header;
    header.dataFilePath = ".\\Plant.mpr";
    header.layers = {{0, "Layer 1", 1}, {3, "Valve_A", 1}};
    header.view = {6, 8, 100, 1, 1};
    ASSERT_TRUE(WriteHeaderFile(path(), header));
    const std::string valid = readText(path());
    testsupport::Mutator mutator;
    for (int i = 0; i < 300; ++i) {
        const auto bytes = mutator.mutate({valid.begin(), valid.end()});
        folder.write("Hand.ppr", std::string(bytes.begin(), bytes.end()));
        // A new factory and tree in every round keep one damaged file from influencing the next.
        SECPTNFactory f;
        SECPersistentTreeNode r("");
        // The result is ignored because a damaged file may be accepted or refused. The readers
        // have to cope with the tree in either case, and give at least the default layers and
        // values within their limits.
        ReadHeaderFile(path("Hand.ppr"), r, f);
        bool disabled = false;
        ReadDataFileEntry(r, disabled);
        EXPECT_FALSE(ReadLayers(r).empty());
        const HeaderViewSettings view = LoadGridSettings(r, 6, 8);
        EXPECT_TRUE(view.gridSizeX >= 4 && view.gridSizeX <= 100);
        EXPECT_TRUE(view.zoom >= 50 && view.zoom <= 800);
    }
}

}  // namespace
