/*
 * Checks the table in which a receiving thread leaves replies for the thread that awaits them.
 * Replies are found by their one-byte number, repeated numbers are kept in order of arrival, and
 * the oldest make room when nobody takes them.
 */
#include <opccore/MirNETStorage.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MirNETStorage, repliesAreFoundByNumberFirstOneFirst)
{
    CMirNETStorage table;
    BYTE data[60];
    for (int k = 0; k < 60; ++k)
        data[k] = static_cast<BYTE>(k);
    table.Add(7, data, 0);
    table.Add(7, nullptr, 5);  // a repeated reply
    table.Add(8, nullptr, 0);

    EXPECT_TRUE(table.Contains(7));
    EXPECT_FALSE(table.Contains(9));
    EXPECT_EQ(table.GetStatus(9), CMirNETStorage::kNoReply);
    BYTE out[60] = {};
    ASSERT_TRUE(table.GetData(7, out));
    EXPECT_EQ(out[59], 59);
    EXPECT_EQ(table.GetStatus(7), 0);
    // Removes just the first reply numbered 7, which uncovers the repeated one with status 5.
    table.Remove(7);
    EXPECT_EQ(table.GetStatus(7), 5);
    ASSERT_TRUE(table.GetData(7, out));
    EXPECT_EQ(out[59], 0);  // a reply without data reads as zeros
    EXPECT_FALSE(table.GetData(9, out));
    table.RemoveAll();
    EXPECT_FALSE(table.Contains(8));
}

TEST(MirNETStorage, aReceiveThreadAndATakerShareTheTable)
{
    CMirNETStorage table;
    std::atomic<int> taken{0};
    std::thread receiver([&] {
        for (int k = 0; k < 256; ++k) {
            // The table keeps the newest 100 replies: stay within reach of the taker.
            while (k - taken.load() > 50)
                std::this_thread::yield();
            // The status equals the number, so a mixed-up entry would show in the taker's
            // comparison.
            table.Add(static_cast<BYTE>(k), nullptr, static_cast<BYTE>(k));
        }
    });
    while (taken < 256) {
        if (table.Contains(static_cast<BYTE>(taken))) {
            EXPECT_EQ(table.GetStatus(static_cast<BYTE>(taken.load())), taken.load());
            table.Remove(static_cast<BYTE>(taken));
            ++taken;
        } else {
            std::this_thread::yield();
        }
    }
    receiver.join();
    EXPECT_FALSE(table.Contains(0));
}

TEST(MirNETStorage, repliesNobodyTakesMakeRoomOldestFirst)
{
    CMirNETStorage table;
    // Adds 102 replies. Number 100 still finds 100 held and joins them; number 101 finds 101 and
    // pushes out 0, leaving 1 to 101.
    for (int k = 0; k <= 101; ++k)
        table.Add(static_cast<BYTE>(k), nullptr, 0);
    // More than 100 held: each new one pushes the oldest out.
    EXPECT_FALSE(table.Contains(0));
    EXPECT_TRUE(table.Contains(1));
    EXPECT_TRUE(table.Contains(101));
}

}  // namespace
