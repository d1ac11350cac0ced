// The library as its callers meet it: loaded by name, its exports looked up
// by name (and by number), its string table read as a resource module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PavAbout.h"
#include "pavabout/resource.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// Holds the library loaded for one test at a time and offers typed export lookup and string
// loading. Function pointers from find are valid only until TearDown frees the module, so tests
// must not keep them.
class PavAboutLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibrary("PavAbout.dll");
        ASSERT_NE(module_, nullptr) << "PavAbout.so must lie in the program folder";
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }
    // The cast is unchecked: Proc must match the export's real signature, and a name that is not
    // found gives a null pointer, which callers test before calling.
    template <class Proc>
    Proc find(const char* name) const {
        return reinterpret_cast<Proc>(GetProcAddress(module_, name));
    }
    std::string loadString(UINT id) const {
        // LoadString cuts a text that does not fit, so the buffer must stay longer than the
        // longest string compared below, terminator included.
        char text[512] = {};
        const int length = LoadString(module_, id, text, sizeof text);
        // A missing string comes back as an empty one, so comparing it with a table entry fails
        // instead of reading stale text.
        return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    }

    HMODULE module_ = nullptr;
};

TEST_F(PavAboutLibrary, EveryExportIsFoundByNameAndByItsNumber) {
    const struct {
        WORD ordinal;
        const char* name;
    } exports[] = {{1, "GetPavFeatureFlag"}, {2, "GetPanelKeysMap"}, {3, "ShowAboutBox"},
                   {4, "ShowSplashWnd"},     {5, "GetDemoDLL"}};
    for (const auto& entry : exports) {
        const FARPROC byName = GetProcAddress(module_, entry.name);
        ASSERT_NE(byName, nullptr) << entry.name;
        // MAKEINTRESOURCE puts the number where the name pointer would go, which GetProcAddress
        // takes as an ordinal. Equal addresses prove that number and name lead to the same
        // function; renumbering the export table breaks this.
        EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(entry.ordinal)), byName) << entry.name;
    }
}

TEST_F(PavAboutLibrary, FeatureMaskOffersThePanelFeaturesOnly) {
    const auto featureFlag = find<PavFeatureFlagProc>("GetPavFeatureFlag");
    ASSERT_NE(featureFlag, nullptr);
    const int mask = featureFlag();
    // 31 is 0x1F, the five lowest bits together. The table below then checks the bits one by one,
    // including 0x20 and 0x100, which must stay clear.
    EXPECT_EQ(mask, 31);
    const struct {
        int bit;
        bool set;
    } bits[] = {{0x01, true}, {0x02, true}, {0x04, true}, {0x08, true}, {0x10, true}, {0x20, false}, {0x100, false}};
    for (const auto& bit : bits) EXPECT_EQ((mask & bit.bit) != 0, bit.set) << "bit " << bit.bit;
}

TEST_F(PavAboutLibrary, KeyMapIsTheStandardOneAndTheDemoAnswerIsFixed) {
    const auto keysMap = find<PavPanelKeysMapProc>("GetPanelKeysMap");
    const auto demo = find<PavDemoDllProc>("GetDemoDLL");
    // Both pointers are checked before either is called, since a null one would crash the test run
    // rather than fail it.
    ASSERT_TRUE(keysMap && demo);
    EXPECT_EQ(keysMap(), PAV_PANEL_KEYS_STANDARD);
    EXPECT_EQ(demo(), 48);
}

TEST_F(PavAboutLibrary, EveryStringOfTheTableLoads) {
    const struct {
        UINT id;
        const char* text;
    } strings[] = {
        {101, "Pavimo"},
        {140, "\n\n%s\n%s\n%s\n"},
        {141, "Pavimo\n\nProject\nPavimo 5.0x Projects (*.prj)\n.prj\nPavimo5.0x.Document\nPavimo5.0x Document"},
        {142, "Pavimo\n\nRom File\nPavimo ROM Files (*.rom)\n.rom\nPavRom.Document\nPavimo Rom"},
        {143, "Pavimo\n\nXSG File\nPavimo XSG Files (*.xsg)\n.xsg\nPavXsg.Document\nPavimo XSG"},
        {334, "Internal PAVIMO error...\n"},
        {1012, "Network files cannot be Imported while the MirNET network is enabled. To Import a network file "
               "you must first disable the MirNET network in the Panel Setup dialog."},
        {1202, "About Pavimo"},
        {1228, "Pavimo Tag file(*.utg)\t*.utg\t"},
        {1229, "Pavimo Tag file(*.utg)\t*.utg\tExternal Tag file(*.*)\t*.*\t"},
        {2000, "MIRNET NETWORK CONFIGURATION:"},
        {2004, "MirNET Network:     %s"},
        {2006, "Panel MirNET Node:  %s"},
        {2007, "MirNET Node:        %s"},
        {2022, "                 | Mir|PLC           PLC         Data |                    Format                  "
               "|      Scaling "},
        {9636, "Pavimo Project\n"},
        {10298, "Pavimo\n\nProject\nPavimo Projects (*.ppr)\n.ppr\nPavimo.Document\nPavimo Document"},
        {22409, "Quen\\"},
        {57344, "Pavimo"},
    };
    // Texts are compared whole, with their tabs, line breaks and trailing spaces, so a change of
    // spacing in the table counts as a failure too.
    for (const auto& entry : strings) EXPECT_EQ(loadString(entry.id), entry.text) << "string " << entry.id;
    // The maker's notice lines are the build's own text: present, one line each.
    for (const UINT id : {1203u, 1204u, 22407u}) {
        const std::string notice = loadString(id);
        // loadString turns a missing string into an empty one, so this also catches an id that is
        // absent from the table.
        EXPECT_FALSE(notice.empty()) << "string " << id;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << "string " << id;
    }
}

// Reads the picture headers straight from the resource bytes, without creating bitmaps. The sizes
// matter elsewhere: 440 by 315 is also the client area the about box is tested for, and 480 by 350
// that of the splash window.
TEST_F(PavAboutLibrary, PicturesHaveTheirSizesAndDepth) {
    const struct {
        UINT id;
        LONG width;
        LONG height;
    } pictures[] = {{IDB_ABOUT_PICTURE, 440, 315}, {IDB_SPLASH_PICTURE, 480, 350}};
    for (const auto& picture : pictures) {
        HRSRC found = FindResource(module_, MAKEINTRESOURCE(picture.id), RT_BITMAP);
        ASSERT_NE(found, nullptr) << picture.id;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
        // The fields read below end at byte 16, the two-byte depth at offset 14 being the last, so
        // a shorter resource must stop the test here.
        ASSERT_GE(SizeofResource(module_, found), 16u);
        LONG width = 0;
        LONG height = 0;
        WORD bitsPerPixel = 0;
        // A bitmap resource has no file header and begins with the info header: width at offset 4,
        // height at 8, bits per pixel at 14. Copying the bytes avoids relying on the alignment of
        // the resource data.
        std::memcpy(&width, bytes + 4, 4);
        std::memcpy(&height, bytes + 8, 4);
        std::memcpy(&bitsPerPixel, bytes + 14, 2);
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        EXPECT_EQ(bitsPerPixel, 24);
    }
}

}  // namespace
