// Damaged bodies: every one gives no project and the export's message, never
// a crash or a read outside the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "TestProject.h"
#include "UtilityFrame.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace mprjtest;
using win32::MessageBoxRequest;
using win32::setMessageBoxPresenter;

namespace {

class DiskProjectHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageBoxPresenter([this](const MessageBoxRequest& request) {
            shown.push_back(request.text);
            return 1;
        });
    }
    void TearDown() override { setMessageBoxPresenter({}); }
    Codec codec;
    std::vector<std::string> shown;
};

TEST_F(DiskProjectHostileTest, EveryTruncationIsRefused) {
    const auto body = Save(codec, BuildProject({2, 2, true, true}));
    ASSERT_FALSE(body.empty());
    const std::size_t before = win32::liveBlockCount();
    for (std::size_t length = 0; length < body.size(); length += 7) {
        const std::vector<BYTE> cut(body.begin(), body.begin() + length);
        ASSERT_EQ(Load(codec, cut), 0u) << length;
    }
    EXPECT_EQ(win32::liveBlockCount(), before);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Exception in geting project...");
}

TEST_F(DiskProjectHostileTest, FlippedBytesNeverCrash) {
    const auto body = Save(codec, BuildProject({2, 2, true, true}));
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        auto damaged = body;
        for (int i = 0; i < 4; ++i) damaged[random() % damaged.size()] = static_cast<BYTE>(random());
        // A newer format version is refused without a word (its own test says
        // so); here the damage is to what the version describes.
        damaged[47] = body[47];
        const std::size_t blocksBefore = win32::liveBlockCount();
        const std::size_t messagesBefore = shown.size();
        const HGLOBAL project = Load(codec, damaged);
        if (project != 0) {
            EXPECT_GT(GlobalSize(project), 0u) << "round " << round;
            continue;
        }
        // A refusal says so once and leaves nothing of what it began to build.
        ASSERT_EQ(shown.size(), messagesBefore + 1) << "round " << round;
        EXPECT_EQ(shown.back(), "Exception in geting project...") << "round " << round;
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore) << "round " << round;
    }
}

}  // namespace

namespace {

TEST_F(DiskProjectHostileTest, BitmapSizesThatOverflowAreRefused) {
    const auto body = Save(codec, BuildProject({1, 1, true, false}));
    const BYTE name[] = {'L', 'O', 'G', 'O', 0};
    const auto at = std::search(body.begin() + 48 + 627, body.end(), name, name + 5) - body.begin();
    ASSERT_LT(static_cast<std::size_t>(at), body.size());
    const struct {
        const char* name;
        LONG width;
        LONG height;
        WORD bits;
    } cases[] = {
        {"rows past any block", 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF},
        {"negative width", -2, 2, 1},
        {"bitmap past the body", 2, 0x100000, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = body;
        BYTE* header = damaged.data() + at + 19;
        std::memcpy(header + 4, &c.width, 4);
        std::memcpy(header + 8, &c.height, 4);
        std::memcpy(header + 14, &c.bits, 2);
        EXPECT_EQ(Load(codec, damaged), 0u);
    }
}

}  // namespace

namespace {

// The largest block the codec asked the application's allocator for.
std::size_t largestRequest = 0;
VADDR recordingAllocator(DWORD size) {
    largestRequest = std::max<std::size_t>(largestRequest, size);
    return AppFmallocExport(size);
}

// A stored count is checked against the bytes after it before its records are
// allocated and zero-filled: a damaged count is refused at the cost of the
// body, not of the megabytes it names.
TEST_F(DiskProjectHostileTest, CountsTheBodyCannotHoldAreRefusedBeforeTheirBlocksAreMade) {
    const auto body = Save(codec, BuildProject({1, 1, false, false}));
    constexpr std::size_t head = 48, firstPage = head + 627;
    // The first page record follows the root record when there are no
    // passwords and no alarms.
    ASSERT_EQ(body[head + 427], 0);
    ASSERT_EQ(body[head + 448] | body[head + 449], 0);
    ASSERT_EQ(body[head + 454], 0);
    const struct {
        const char* name;
        std::size_t at;
    } cases[] = {
        {"page count", head + 470},
        {"field count of the first page", firstPage + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = body;
        damaged[c.at] = damaged[c.at + 1] = 0xFF;
        largestRequest = 0;
        const APPFMALLOCPROC previous = SetAppFmalloc(&recordingAllocator);
        const HGLOBAL project = Load(codec, damaged);
        SetAppFmalloc(previous);
        EXPECT_EQ(project, 0u);
        EXPECT_LT(largestRequest, body.size());
    }
}

}  // namespace
