// A fixture whose tests each start from a user of their own: an empty
// registry, home and XDG folders, shared with the programs the test starts.
// Programs keep their switches in the user's registry and read them when they
// start, so without it one test's settings are the next test's start in the
// same process. The process's own user comes back after each test.
#pragma once

#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

namespace testsupport {

class OwnUserPerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    TempFolder user_;
};

}  // namespace testsupport
