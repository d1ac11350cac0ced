// The bridge setup block handed to a first-protocol plug-in's bridge dialog,
// and what the project keeps of the dialog's answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProjectRecordOffsets.h"
#include "controllers/BridgeSetup.h"
#include "win32/memory.h"

namespace {

namespace pr = projectrecord;
using controllers::sBRIDGESETUP;

// What the dialog double saw and how it answers.
struct Dialog {
    BOOL ok = TRUE;
    DWORD changed = 1;
    // The block handle the double answers with; 0 stands for a dialog that returns no bridge data.
    HGLOBAL handBack = 0;
    sBRIDGESETUP seen{};
    std::string firstText, lastText;
};
// The dialog is a plain function without a context argument, so it finds its double through this
// pointer. SetUp sets it and TearDown clears it, which means the callback may only run inside a
// test of the fixture.
Dialog* g_dialog = nullptr;

// Gives an empty string for an address that resolves to nothing. Otherwise the text is read up to
// its terminator, which has to lie inside the block.
std::string textAt(VADDR address) {
    const std::span<BYTE> bytes = win32::resolve(address);
    return bytes.empty() ? std::string() : std::string(reinterpret_cast<const char*>(bytes.data()));
}

BOOL bridgeDialog(HWND, sBRIDGESETUP* block) {
    // The copy is taken on entry, before the answer below overwrites two of the fields it records.
    g_dialog->seen = *block;
    const std::span<BYTE> table = win32::resolve(block->settingTexts);
    VADDR entry = 0;
    std::memcpy(&entry, table.data(), sizeof entry);
    g_dialog->firstText = textAt(entry);
    // The table is a run of addresses closed by a zero entry or by the end of its block, and
    // lastText ends up as the last text before that. The entries are copied out with memcpy
    // because the table is only known as bytes.
    for (std::size_t at = 0; at + sizeof entry <= table.size(); at += sizeof entry) {
        VADDR next = 0;
        std::memcpy(&next, table.data() + at, sizeof next);
        if (next == 0) break;
        g_dialog->lastText = textAt(next);
    }
    // The answer is written whatever ok says, so a cancelled dialog can still claim a change.
    block->changed = g_dialog->changed;
    block->bridgeData = g_dialog->handBack;
    return g_dialog->ok;
}

class BridgeSetup : public ::testing::Test {
protected:
    void SetUp() override {
        g_dialog = &dialog;
        // Zeroed memory means that the project starts with the flag at 0 and no bridge data.
        image = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(sPROJECT));
        project = win32::resolveAs<sPROJECT>(image);
    }
    void TearDown() override {
        // The handle is stored inside the project image, so the data must be freed before the
        // image.
        if (const HGLOBAL held = bridgeData()) GlobalFree(held);
        GlobalFree(image);
        g_dialog = nullptr;
    }
    WORD present() const {
        WORD value = 0;
        std::memcpy(&value, reinterpret_cast<const BYTE*>(project) + pr::kListBlockFlag, sizeof value);
        return value;
    }
    HGLOBAL bridgeData() const {
        HGLOBAL value = 0;
        std::memcpy(&value, reinterpret_cast<const BYTE*>(project) + pr::kListBlock, sizeof value);
        return value;
    }
    // Sets flag and handle together and makes the project the owner: a later run or TearDown frees
    // the block, not the test.
    void hold(HGLOBAL data) {
        const WORD one = 1;
        std::memcpy(reinterpret_cast<BYTE*>(project) + pr::kListBlockFlag, &one, sizeof one);
        std::memcpy(reinterpret_cast<BYTE*>(project) + pr::kListBlock, &data, sizeof data);
    }
    int run() {
        return controllers::RunBridgeSetup(nullptr, *project, bridgeDialog, [this] { ++modified; });
    }

    Dialog dialog;
    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    int modified = 0;
};

TEST_F(BridgeSetup, TheDialogSeesTheProjectItsSetupAndItsBridgeData) {
    const HGLOBAL held = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 8);
    hold(held);
    dialog.handBack = held;
    EXPECT_EQ(run(), controllers::kBridgeDataChanged);
    EXPECT_EQ(dialog.seen.size, 100u);
    EXPECT_EQ(dialog.seen.project, image);
    // The setup address points into the project image itself, 17 bytes from its start, and not at
    // a separate block.
    EXPECT_EQ(dialog.seen.plcSetup, image + 17);
    EXPECT_EQ(dialog.seen.bridgeData, held);
    EXPECT_EQ(dialog.firstText, "150");
    EXPECT_EQ(dialog.lastText, "Even");
    // The same block handed back stays the project's.
    EXPECT_EQ(bridgeData(), held);
    EXPECT_EQ(present(), 1);
    EXPECT_EQ(modified, 1);
}

TEST_F(BridgeSetup, AnswersOfTheDialog) {
    const HGLOBAL held = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 8);
    hold(held);

    // Cancel, or OK without a change: nothing of the project changes.
    for (auto [ok, changed] : {std::pair<BOOL, DWORD>{FALSE, 1}, {TRUE, 0}}) {
        dialog.ok = ok;
        dialog.changed = changed;
        // With a null answer, a run that heeded it by mistake would clear the data and the flag,
        // and the checks below would notice.
        dialog.handBack = 0;
        EXPECT_EQ(run(), controllers::kBridgeDataKept);
        EXPECT_EQ(bridgeData(), held);
        EXPECT_EQ(present(), 1);
    }
    EXPECT_EQ(modified, 0);

    // A new block replaces the old one, which is freed.
    dialog.ok = TRUE;
    dialog.changed = 1;
    dialog.handBack = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 8);
    EXPECT_EQ(run(), controllers::kBridgeDataChanged);
    EXPECT_EQ(bridgeData(), dialog.handBack);
    EXPECT_TRUE(win32::resolve(held).empty()) << "the old bridge data are freed";

    // A null block clears the project's bridge data.
    const HGLOBAL second = bridgeData();
    dialog.handBack = 0;
    EXPECT_EQ(run(), controllers::kBridgeDataChanged);
    EXPECT_EQ(present(), 0);
    EXPECT_EQ(bridgeData(), HGLOBAL{0});
    EXPECT_TRUE(win32::resolve(second).empty());
    EXPECT_EQ(modified, 2);
}

TEST_F(BridgeSetup, WithoutAModuleOrItsExportNothingRuns) {
    // Two overloads are covered: one looks the dialog up in a module, the other is given the
    // function directly.
    EXPECT_EQ(controllers::RunBridgeSetup(nullptr, project, HMODULE{nullptr}, {}), controllers::kBridgeDataKept);
    EXPECT_EQ(controllers::RunBridgeSetup(nullptr, *project, nullptr, {}), controllers::kBridgeDataKept);
}

}  // namespace
