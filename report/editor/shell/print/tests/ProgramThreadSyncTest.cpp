// The report editor's one lock flag lives from start-up to exit, locked.
#include <gtest/gtest.h>

#include "reportprinting/ProgramThreadSync.h"

namespace {

TEST(ProgramThreadSyncTest, TheProgramsInstanceStartsLocked) {
    CreateProgramThreadSync();
    ASSERT_NE(GetProgramThreadSync(), nullptr);
    EXPECT_FALSE(GetProgramThreadSync()->State());
    DestroyProgramThreadSync();
    EXPECT_EQ(GetProgramThreadSync(), nullptr);
}

}  // namespace
