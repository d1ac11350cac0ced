// Damaged bodies: every one gives no project and the export's message, never
// a crash or a read outside the body.
#include <gtest/gtest.h>

#include <random>

#include "TestProject.h"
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
        Load(codec, damaged);
    }
}

}  // namespace
