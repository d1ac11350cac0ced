// The memory use check: the panel's memory, the percentages of each limit,
// the warning of the first limit passed and the size texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sPROJECT.h"
#include "transfer/MemoryUse.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

using transfer::EvaluateMemoryUse;
using transfer::MemoryArithmetic;
using transfer::MemoryCheckState;
using transfer::MemoryPanel;

// Feeds hand-built size records and panel descriptions to EvaluateMemoryUse and compares its
// percentages and warnings with worked values. The record says what a project needs and the panel
// what there is, while MemoryCheckState carries results beyond the call: the last percentage, the
// excess flag, the warning, and a ROM size override that the next evaluation uses up. Tables of
// cases therefore take a new state for each case. Integer and FloatingPoint select two ways of
// reckoning that can differ for the same project. The later tests cover size texts, the count of
// static bitmaps and the backup memory warning.
constexpr DWORD kRom = 16 * 32768;  // a ROM of 16 banks
const std::string kProjectWarning =
    "Memory limit exceeded. You must reduce project size by deleting data (SHIFT-F7 deletes project pages).";

// Everything but the two image sizes is zero, so a test adds only the extras, recipes or limits it
// is about.
sMEMORYUSE Image(DWORD size) {
    sMEMORYUSE record{};
    record.imageSize = size;
    record.countedImageSize = size;
    return record;
}

// Has no external memory, so the ROM of 524288 bytes sets the project's limit.
MemoryPanel Rom16() {
    MemoryPanel panel;
    panel.romBanks = 16;
    return panel;
}

TEST(MemoryUseTest, AnImageFillingTheRomIsOverItsLimit) {
    struct Case {
        DWORD size;
        int percent;
        bool warned;
    };
    // A full ROM works out at exactly 100 % and is reported as 101, because it is already too
    // much. One byte less gives 99 after rounding down, and twice the ROM stays at 200. At the
    // lower end 100 bytes and even 0 bytes are raised to 1 %.
    for (const Case& test : std::vector<Case>{{kRom, 101, true}, {kRom - 1, 99, false}, {kRom / 2, 50, false},
                                              {100, 1, false}, {0, 1, false}, {2 * kRom, 200, true}}) {
        SCOPED_TRACE(test.size);
        MemoryCheckState state;
        const auto result = EvaluateMemoryUse(Image(test.size), Rom16(), MemoryArithmetic::Integer, state);
        ASSERT_TRUE(result.valid);
        EXPECT_EQ(result.romSize, kRom);
        EXPECT_EQ(result.project, test.percent);
        EXPECT_EQ(state.lastProjectPercent.load(), test.percent) << "kept for the project printout";
        EXPECT_EQ(result.warning, test.warned ? kProjectWarning : "");
        EXPECT_EQ(result.projectTooLarge, test.warned);
        EXPECT_EQ(state.excess.load(), test.warned);
        // The state keeps the same text as the result, for callers that ask after the evaluation
        // is over.
        EXPECT_EQ(state.Warning(), result.warning);
    }
}

TEST(MemoryUseTest, ThePanelsMemoryComesFromTheProjectsCodes) {
    // 0 banks stands for the default of 26: 26 * 32768 = 851968.
    EXPECT_EQ(transfer::GetPanelRomSize(0), 851968u);
    EXPECT_EQ(transfer::GetPanelRomSize(26), 26u * 32768);
    // Code 1 is 2 MB, 3 is 8 MB and 11 is 2048 MB, doubling with each step. Code 12 breaks the
    // series with 4 MB, so the size cannot be reckoned by shifting alone.
    EXPECT_EQ(transfer::ExternalMemorySize(1), 2u * 1048576);
    EXPECT_EQ(transfer::ExternalMemorySize(11), 2048u * 1048576);
    EXPECT_EQ(transfer::ExternalMemorySize(12), 4u * 1048576);
    EXPECT_EQ(transfer::ExternalMemorySize(0), 0u);

    MemoryCheckState state;
    MemoryPanel none;  // neither external memory nor a ROM size
    EXPECT_FALSE(EvaluateMemoryUse(Image(10), none, MemoryArithmetic::Integer, state).valid);

    // External memory: byte 13 = 0 gives the default ROM; an override is
    // used once.
    MemoryPanel external;
    external.externalMemoryCode = 3;  // 8 MB
    auto result = EvaluateMemoryUse(Image(1000), external, MemoryArithmetic::Integer, state);
    EXPECT_EQ(result.romSize, 851968u);
    // 96 % of 8388608 is 8053063.68, cut to 8053063.
    EXPECT_EQ(result.availableMemory, static_cast<DWORD>(8 * 1048576 * 0.96));
    state.romSizeOverride = 65536;
    EXPECT_EQ(EvaluateMemoryUse(Image(1000), external, MemoryArithmetic::Integer, state).romSize, 65536u);
    // The same call again returns to the default ROM, as the evaluation before it used up the
    // override.
    EXPECT_EQ(EvaluateMemoryUse(Image(1000), external, MemoryArithmetic::Integer, state).romSize, 851968u);

    // A ROM of 32 banks or more keeps the driver apart from the project.
    MemoryPanel big = Rom16();
    big.romBanks = 32;
    big.support256ColorOnly = true;
    big.driverSize = 40000;
    sMEMORYUSE record = Image(32 * 32768 - 100);
    // The image alone is 1048476 of 1048576 bytes, which gives 99 %. Had the driver's 40000 bytes
    // been counted, the project would be over the limit.
    EXPECT_EQ(EvaluateMemoryUse(record, big, MemoryArithmetic::Integer, state).project, 99);
    big.romBanks = 31;
    record = Image(31 * 32768 - 100);
    // One bank less and the driver counts: 1015708 + 40000 bytes in a ROM of 1015808 make 103 %.
    EXPECT_EQ(EvaluateMemoryUse(record, big, MemoryArithmetic::Integer, state).project,
              static_cast<int>((31ull * 32768 - 100 + 40000) * 100 / (31 * 32768)));
}

TEST(MemoryUseTest, AnExternalMemoryProjectCountsItsExtrasAtLeastEightMegabytes) {
    MemoryCheckState state;
    MemoryPanel panel;
    panel.externalMemoryCode = 4;  // 16 MB
    panel.driverSize = 5000;
    const auto result = EvaluateMemoryUse(Image(20000), panel, MemoryArithmetic::Integer, state);
    // The record has no extras, yet 8388608 bytes are counted for them as the least amount. With
    // image and driver that is 8413608 of 16106127 bytes, or 52 %.
    EXPECT_EQ(result.usedMemory, 8388608u + 20000 + 5000);
    EXPECT_EQ(result.graphics, static_cast<int>((8388608ull + 25000) * 100 / result.availableMemory));
    EXPECT_TRUE(result.warning.empty());

    // With the MIPS files and large recipes the used memory takes them too;
    // passing the memory names the user memory.
    panel.externalMemoryCode = 3;  // 8 MB: 8388608 of extras alone pass it
    panel.mipsFiles = true;
    panel.mipsFilesSize = 300;
    panel.largeRecipeSupport = true;
    sMEMORYUSE record = Image(20000);
    record.largeRecipeSize = 700;
    // The sum is now 8414608 bytes against 8053063 available. The warning names the available size
    // as the one to get down to.
    const auto over = EvaluateMemoryUse(record, panel, MemoryArithmetic::Integer, state);
    EXPECT_EQ(over.usedMemory, 8388608u + 20000 + 5000 + 300 + 700);
    EXPECT_EQ(over.warning, "User memory size exceeded.  Please reduce the used memory size to " +
                                std::to_string(over.availableMemory) + ".");
}

TEST(MemoryUseTest, EachLimitHasItsWarningInOrder) {
    struct Case {
        const char* name;
        sMEMORYUSE record;
        MemoryPanel panel;
        int recipe;
        int graphics;
        std::string warning;
    };
    // Each of the three records builds on the one before. The last is over both its recipe limit
    // and its graphics limit, and so shows which of the two warnings comes first.
    sMEMORYUSE recipeAtLimit = Image(1000);
    recipeAtLimit.recipeSize = 4096;
    // A recipe may fill its limit exactly: 100 % gives no warning, unlike an image that fills the
    // ROM. One byte more is reported as 101.
    recipeAtLimit.recipeLimit = 4096;
    sMEMORYUSE recipeOver = recipeAtLimit;
    recipeOver.recipeSize = 4097;
    sMEMORYUSE graphicsOver = recipeOver;
    graphicsOver.extraSize = 1048577;
    MemoryPanel bitmaps = Rom16();
    bitmaps.maxNumBitmaps = 100;
    bitmaps.staticBitmaps = 101;
    MemoryPanel dynamic = Rom16();
    dynamic.dynamicBitmapsUsed = true;
    // One more than the fixed limit of 2047, which applies without any table size being set.
    dynamic.dynamicBitmaps = 2048;
    MemoryPanel index = Rom16();
    index.dynamicBitmapsUsed = true;
    index.dynamicBitmaps = 100;
    // The 100 dynamic bitmaps are far below 2047, but with three languages an index table of 100
    // has room for only 50 of them.
    index.languageCount = 3;
    index.maxBitmapsIndexTable = 100;
    const std::vector<Case> cases = {
        {"recipe at its limit", recipeAtLimit, Rom16(), 100, 0, ""},
        {"recipe one byte over", recipeOver, Rom16(), 101, 0,
         "Recipe memory limit exceeded. You must reduce recipe size to 4096 bytes."},
        {"graphics before recipes", graphicsOver, Rom16(), 101, 101,
         "Graphic memory limit exceeded. You must reduce graphic size to 1048576."},
        {"static bitmaps", Image(1000), bitmaps, 0, 0, "You have 101 static bitmaps. Only 100 bitmaps allowed."},
        {"dynamic bitmaps", Image(1000), dynamic, 0, 0, "You have 2048 dynamic bitmaps. Only 2047 bitmaps allowed."},
        {"bitmap index table", Image(1000), index, 0, 0, "You have 100 dynamic bitmaps. Only 50 bitmaps allowed."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MemoryCheckState state;
        const auto result = EvaluateMemoryUse(test.record, test.panel, MemoryArithmetic::Integer, state);
        EXPECT_EQ(result.recipe, test.recipe);
        EXPECT_EQ(result.graphics, test.graphics);
        EXPECT_EQ(result.warning, test.warning);
        // Whichever limit was passed, the excess flag goes together with a warning text.
        EXPECT_EQ(state.excess.load(), !test.warning.empty());
    }
}

TEST(MemoryUseTest, PanelsOf256ColoursCountTheImageInWholeBlocks) {
    MemoryCheckState state;
    MemoryPanel panel = Rom16();
    panel.support256ColorOnly = true;
    panel.blockSize = 3;  // blocks of 128 KB
    panel.driverSize = 1000;
    // 300 KB rounds to 384 KB; with 128 KB of extras and the driver the
    // whole passes the ROM of 512 KB by 1000 bytes: 100 % that is over.
    sMEMORYUSE record = Image(300 * 1024);
    record.extraSize = 128 * 1024;
    // 524288 + 1000 bytes are 100.19 % of the ROM, which rounds down to 100. It is raised to 101
    // so that the figure shows the excess.
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::Integer, state).project, 101);
    record.extraSize = 64 * 1024;  // 384 + 64 KB and the driver: 87 %
    // The rounded sum only decides whether the project fits. As it does, the figure reported is
    // 300 + 64 KB of 512 KB, 71 %, without rounding or driver.
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::Integer, state).project,
              static_cast<int>((300ull * 1024 + 64 * 1024) * 100 / kRom));
    // Within the ROM the plain sum counts.
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::FloatingPoint, state).project,
              static_cast<int>((300.0 * 1024 + 64 * 1024) / kRom * 100));
    // 460 KB rounds to 512 KB, which with the extras passes the ROM in whole
    // blocks; the command's dialog and a model without a block size do not
    // round.
    record = Image(460 * 1024);
    record.extraSize = 20 * 1024;
    // Here the rounded sum does not fit and is reported itself: 512 + 20 KB and the driver's 1000
    // bytes make 104 %.
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::Integer, state).project,
              static_cast<int>((512ull * 1024 + 20 * 1024 + 1000) * 100 / kRom));
    // The same project is 480 of 512 KB when nothing is rounded, 93 %, and so within its limit.
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::FloatingPoint, state).project,
              static_cast<int>((460.0 * 1024 + 20 * 1024) / kRom * 100));
    panel.blockSize = 0;
    EXPECT_EQ(EvaluateMemoryUse(record, panel, MemoryArithmetic::Integer, state).project,
              static_cast<int>((460ull * 1024 + 20 * 1024) * 100 / kRom));
}

TEST(MemoryUseTest, SizeTexts) {
    // The change to KBytes comes above 1024, not at it. 1946 / 1024 is 1.90.
    EXPECT_EQ(transfer::SmallDialogSizeText(1024), "1024 bytes");
    EXPECT_EQ(transfer::SmallDialogSizeText(1025), "1.0 KBytes");
    EXPECT_EQ(transfer::SmallDialogSizeText(1946), "1.9 KBytes");
    // The number is set flush right in eight places, so that sizes in bytes, KBytes and MBytes
    // line up below each other.
    EXPECT_EQ(transfer::SizeCellText(1024), "    1024 Bytes");
    EXPECT_EQ(transfer::SizeCellText(1025), "     1.0 KBytes");
    EXPECT_EQ(transfer::SizeCellText(3 * 1048576), "     3.0 MBytes");
    // The name is filled up to 20 characters. The last argument marks the first line of the table;
    // the others begin with a line break, so the finished text has none at its end.
    EXPECT_EQ(transfer::SizeTableLine("Project Size", 100, true), "Project Size        \t\t:          100  Bytes  ");
    EXPECT_EQ(transfer::SizeTableLine("Font Size", 2048, false), "\nFont Size           \t\t:         2.0  KBytes ");
}

TEST(MemoryUseTest, StaticBitmapsAreTheEntriesWithAPictureOfTheirOwn) {
    sPROJECT project{};
    auto* root = reinterpret_cast<BYTE*>(&project);
    // GHND clears the memory, so the palette's first word starts as 0 and the counting first sees
    // entry 2 without colours of its own.
    const HGLOBAL table = GlobalAlloc(GHND, 4 * 31);
    const HGLOBAL palette = GlobalAlloc(GHND, 2);
    auto* entries = static_cast<BYTE*>(GlobalLock(table));
    // Entries are 31 bytes long with fields at odd offsets, so the values are copied bytewise
    // instead of being written through typed pointers.
    const auto entry = [&](int i, WORD width, WORD height, WORD colours, DWORD pointer) {
        std::memcpy(entries + i * 31 + 17, &width, 2);
        std::memcpy(entries + i * 31 + 19, &height, 2);
        std::memcpy(entries + i * 31 + 21, &colours, 2);
        std::memcpy(entries + i * 31 + 23, &pointer, 4);
    };
    entry(0, 8, 8, 16, 0);                       // static
    entry(1, 8, 0, 16, 0);                       // no height
    entry(2, 8, 8, 1, static_cast<DWORD>(palette));  // a table of one whose first word is 0
    entry(3, 8, 8, 2, 0);                        // static, but past the count below
    GlobalUnlock(table);
    // The counting has to stop at the end of the table's memory and not rely on the project's
    // number alone.
    const WORD count = 9;  // more than the table holds
    std::memcpy(root + 716, &count, 2);
    const DWORD handle = table;
    std::memcpy(root + 722, &handle, 4);
    // Entries 0 and 3 count. Entry 1 has no height, and the palette of entry 2 begins with 0.
    EXPECT_EQ(transfer::CountStaticBitmaps(project), 2);
    *static_cast<WORD*>(GlobalLock(palette)) = 5;
    GlobalUnlock(palette);
    // Only the palette's first word has changed, and entry 2 now counts as well.
    EXPECT_EQ(transfer::CountStaticBitmaps(project), 3);
    GlobalFree(table);
    GlobalFree(palette);
}

}  // namespace

namespace {

TEST(BackupMemoryTest, TheWarningComesOncePerRun) {
    sPROJECT project{};
    EXPECT_FALSE(transfer::UsesBackupMemory(project));
    EXPECT_EQ(transfer::GetBackupMemorySize(project), 0u);
    // Bit 0x40 of this byte switches the backup memory on, which then has its fixed size of 131072
    // bytes.
    reinterpret_cast<BYTE*>(&project)[414] = 0x40;
    EXPECT_TRUE(transfer::UsesBackupMemory(project));
    EXPECT_EQ(transfer::GetBackupMemorySize(project), 131072u);

    std::vector<std::string> shown;
    // Catches the message instead of showing it and answers OK at once. The lambda refers to the
    // local `shown`, so the previous presenter must be back in place before the test ends.
    const auto previous = win32::setMessageBoxPresenter([&shown](const win32::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    // The result tells whether the message was shown. This holds only if nothing has given the
    // warning earlier in the same process.
    EXPECT_TRUE(transfer::WarnBackupMemoryOnce());
    EXPECT_FALSE(transfer::WarnBackupMemoryOnce());
    win32::setMessageBoxPresenter(previous);
    EXPECT_EQ(shown, std::vector<std::string>{"Recipe and Events Back up memory is not support by this panel."});
}

}  // namespace
