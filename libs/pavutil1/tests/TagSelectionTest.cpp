// The tag selection dialog, driven headlessly over a real tag folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FolderTestSupport.h"
#include "TagFolder.h"
#include "pavutil1/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

constexpr std::size_t kFieldRecordSize = 111;

uPLCADR addressOf(BYTE offset) {
    uPLCADR address{};
    address.common.offset = offset;
    return address;
}

std::vector<uPLCADR> applied;

void applyAddress(BYTE* fieldAddress, const uPLCADR* tagAddress, sNETNODEREC*) {
    std::memcpy(fieldAddress, tagAddress, sizeof *tagAddress);
    applied.push_back(*tagAddress);
}

// Offers only tags at even offsets.
DWORD evenOffsets(const sTAGSELECT*, const uPLCADR* address) { return address->common.offset % 2 == 0; }

class TagSelection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void SetUp() override { applied.clear(); }
    void TearDown() override { DeleteTagFolder(&folder_, host_.get()); }

    WORD add(const char* name, BYTE offset, WORD parent = 0, bool isFolder = false) {
        const uPLCADR address = addressOf(offset);
        return AddTagElement(&folder_, host_.get(), name, &address, SHORT(parent), isFolder, nullptr);
    }
    // box (folder) holding level and inner (folder) holding deep; speed at the top.
    void buildTree() {
        box_ = add("box", 0, 0, true);
        level_ = add("level", 2, box_);
        inner_ = add("inner", 0, box_, true);
        deep_ = add("deep", 3, inner_);
        speed_ = add("speed", 4);
    }
    int run(const std::function<void(win32::DialogPilot&)>& script) {
        win32::scriptNextDialog([&](win32::DialogPilot& p) { script(p); });
        return ExecTagSelDlg(nullptr, &record_);
    }
    WORD targetTag() const {
        WORD id = 0;
        std::memcpy(&id, field_ + kFieldTagIdOffset, sizeof id);
        return id;
    }
    int lineOf(win32::DialogPilot& p, const std::string& name) {
        const auto lines = p.items(IDC_TAG_LIST);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == name) return static_cast<int>(i);
        return -1;
    }

    pavutil1test::HostProject host_;
    sTAGFOLDER folder_{};
    BYTE field_[kFieldRecordSize] = {};
    sTAGSELECT record_{0, 0, {}, field_, host_.get(), nullptr, &folder_, 0, nullptr, applyAddress};
    WORD box_ = 0, level_ = 0, inner_ = 0, deep_ = 0, speed_ = 0;
};

TEST_F(TagSelection, AnEmptyListEndsAtOnce) {
    EXPECT_EQ(ExecTagSelDlg(nullptr, &record_), kTagListEmpty);
    buildTree();
    record_.filter = [](const sTAGSELECT*, const uPLCADR*) -> DWORD { return 0; };
    EXPECT_EQ(ExecTagSelDlg(nullptr, &record_), kTagListEmpty);
}

TEST_F(TagSelection, ADoubleClickedTagIsAppliedToTheField) {
    buildTree();
    EXPECT_EQ(run([&](win32::DialogPilot& p) {
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "speed"}));
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "speed")));
        EXPECT_EQ(p.text(IDC_TAG_SELECTED), "speed");
        p.doubleClick(IDC_TAG_LIST);
    }), kTagApplied);
    EXPECT_EQ(targetTag(), speed_);
    EXPECT_EQ(field_[kFieldFlagsOffset] & kFieldHasTag, kFieldHasTag);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(+applied[0].common.offset, 4);
    EXPECT_EQ(field_[kFieldAddressOffset + offsetof(sPLCADRCOMMON, offset)], 4);
}

TEST_F(TagSelection, AFolderIsNeverApplied) {
    buildTree();
    EXPECT_EQ(run([&](win32::DialogPilot& p) {
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "box")));
        p.press(IDOK);
    }), kTagCancelled);
    EXPECT_EQ(targetTag(), 0);
    EXPECT_EQ(field_[kFieldFlagsOffset], 0);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(record_.highlightedTag, box_);
}

TEST_F(TagSelection, DoubleClickingAFolderOpensAndClosesIt) {
    buildTree();
    run([&](win32::DialogPilot& p) {
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "box")));
        p.doubleClick(IDC_TAG_LIST);
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "level", "inner", "speed"}));
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "inner")));
        p.doubleClick(IDC_TAG_LIST);
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "level", "inner", "deep", "speed"}));
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "box")));
        p.doubleClick(IDC_TAG_LIST);  // closing box closes inner too
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "speed"}));
        EXPECT_EQ(record_.draw.openCount, 0);
        p.press(IDCANCEL);
    });
}

TEST_F(TagSelection, TheFieldsTagIsShownInsideItsOpenedFolders) {
    buildTree();
    std::memcpy(field_ + kFieldTagIdOffset, &deep_, sizeof deep_);
    run([&](win32::DialogPilot& p) {
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "level", "inner", "deep", "speed"}));
        EXPECT_EQ(p.selection(IDC_TAG_LIST), 3);
        EXPECT_EQ(p.text(IDC_TAG_SELECTED), "deep");
        p.press(IDOK);
    });
    EXPECT_EQ(targetTag(), deep_);
}

TEST_F(TagSelection, TheFilterHidesTagsAndFoldersWithoutOfferedTags) {
    buildTree();
    record_.filter = evenOffsets;
    run([&](win32::DialogPilot& p) {
        ASSERT_TRUE(p.choose(IDC_TAG_LIST, lineOf(p, "box")));
        p.doubleClick(IDC_TAG_LIST);
        // inner holds only deep, at an odd offset.
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"box", "level", "speed"}));
        p.press(IDCANCEL);
    });
}

TEST_F(TagSelection, WithNetworkNodesTheFilterOffersTheFieldsNodeOnly) {
    host_.get()->targetSetup.networkKind = 1;
    const auto addOnNode = [&](const char* name, BYTE offset, WORD node) {
        uPLCADR address = addressOf(offset);
        address.record.protocolCode = node;
        return AddTagElement(&folder_, host_.get(), name, &address, 0, 0, nullptr);
    };
    addOnNode("here", 2, 5);
    addOnNode("there", 2, 6);
    sNETNODEREC node{};
    node.nodeId = 5;
    record_.node = &node;
    record_.filter = evenOffsets;
    run([&](win32::DialogPilot& p) {
        EXPECT_EQ(p.items(IDC_TAG_LIST), (std::vector<std::string>{"here"}));
        p.press(IDCANCEL);
    });
}

TEST_F(TagSelection, RendersToAPictureWithItsControlsInsideAndApart) {
    buildTree();
    std::memcpy(field_ + kFieldTagIdOffset, &deep_, sizeof deep_);
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    run([&](win32::DialogPilot& p) {
        const auto problems = win32::findLayoutProblems(p.dialog());
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(p.caption(), "Tag Selection");
        EXPECT_TRUE(win32::renderWindowToPng(p.dialog(), (folder / "P32PAVUTIL1-TagSelDlg.png").string()));
        p.press(IDCANCEL);
    });
    EXPECT_TRUE(std::filesystem::exists(folder / "P32PAVUTIL1-TagSelDlg.png"));
}

}  // namespace
