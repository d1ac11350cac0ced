// The lock flag: a released flag is taken at once, a locked one is waited
// for 100 times 50 ms; the sleeps are counted, not slept.
#include <gtest/gtest.h>

#include <vector>

#include "afx/CThreadSync.h"

namespace {

// Replaces the sleep function for each test and records the requested times, so a full wait of
// five seconds runs at once.
class ThreadSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        CThreadSync::SetSleeper([this](unsigned milliseconds) { sleeps.push_back(milliseconds); });
    }
    // The sleeper is set on the class, not on one object, and its lambda holds this fixture's
    // address. It has to be taken out before the fixture is destroyed.
    void TearDown() override { CThreadSync::SetSleeper({}); }
    std::vector<unsigned> sleeps;
};

TEST_F(ThreadSyncTest, AReleasedFlagIsTakenAtOnce) {
    struct Case {
        bool relock;
        bool stateAfter;
    };
    // State() is true while the flag is released. With relock the successful wait takes the flag,
    // leaving false; without it the flag stays released.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        sleeps.clear();
        CThreadSync sync("printing", true);
        EXPECT_TRUE(sync.WaitToUnlock(c.relock));
        EXPECT_TRUE(sleeps.empty());
        EXPECT_EQ(sync.State(), c.stateAfter) << "relock " << c.relock;
        EXPECT_EQ(sync.GetName(), "printing");
    }
}

TEST_F(ThreadSyncTest, ALockedFlagIsWaitedForAHundredTimesFiftyMilliseconds) {
    CThreadSync sync(false);
    // The wait gives up after 100 * 50 = 5000 ms and answers false. A failed wait leaves the flag
    // locked, as it was.
    EXPECT_FALSE(sync.WaitToUnlock(true));
    EXPECT_EQ(sleeps, std::vector<unsigned>(100, 50u));
    EXPECT_FALSE(sync.State());
}

TEST_F(ThreadSyncTest, AFlagReleasedDuringTheWaitEndsIt) {
    CThreadSync sync(false);
    // Takes the place of the fixture's sleeper and plays the other thread: the third sleep
    // releases the flag. The wait notices this before a fourth sleep and then locks the flag again
    // because relock is true.
    CThreadSync::SetSleeper([&](unsigned milliseconds) {
        sleeps.push_back(milliseconds);
        if (sleeps.size() == 3) sync.Release();
    });
    EXPECT_TRUE(sync.WaitToUnlock(true));
    EXPECT_EQ(sleeps.size(), 3u);
    EXPECT_FALSE(sync.State()) << "taken again";
}

TEST_F(ThreadSyncTest, ACopyTakesTheStateAndTheName) {
    CThreadSync sync("card", false);
    CThreadSync copy(sync);
    EXPECT_FALSE(copy.State());
    EXPECT_EQ(copy.GetName(), "card");
    // Releasing the source must not reach the earlier copy. The assignment below comes after the
    // release, so it picks up true.
    sync.Release();
    EXPECT_FALSE(copy.State()) << "a flag of its own";
    CThreadSync assigned;
    assigned = sync;
    EXPECT_TRUE(assigned.State());
    EXPECT_EQ(assigned.GetName(), "card");
}

TEST_F(ThreadSyncTest, LockAndReleaseSetTheState) {
    CThreadSync sync;
    // A flag made without arguments starts released and unnamed.
    EXPECT_TRUE(sync.State());
    EXPECT_TRUE(sync.GetName().IsEmpty());
    sync.Lock();
    EXPECT_FALSE(sync.State());
    sync.Release();
    EXPECT_TRUE(sync.State());
}

}  // namespace
