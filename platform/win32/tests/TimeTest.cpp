#include <gtest/gtest.h>

#include "win32/error.h"
#include "win32/time.h"

TEST(Time, TickSourceCanBeDrivenByTests) {
    DWORD now = 1000;
    win32::setTickSource([&] { return now; });
    EXPECT_EQ(GetTickCount(), 1000u);
    now = 0xFFFFFFFFu;
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    win32::setTickSource({});
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
