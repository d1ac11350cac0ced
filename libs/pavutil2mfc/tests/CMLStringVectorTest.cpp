#include <gtest/gtest.h>

#include "CLightMLStringBasic.h"
#include "CMLStringVector.h"
#include "MLStringTestSupport.h"

using namespace mltest;

namespace {

TEST(MLStringVector, CopiesSharePointersAndCopyMakesNewStrings) {
    CMLStringVector owner;
    owner.push_back(new CLightMLStringBasic(bytes("one"), 1));
    owner.push_back(nullptr);

    const CMLStringVector shared(owner);
    EXPECT_EQ(shared, owner);

    CMLStringVector deep;
    deep.push_back(owner[0]);  // forgotten, not deleted, by copy
    deep.copy(&owner);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_NE(deep[0], owner[0]);
    EXPECT_EQ(languagesOf(*deep[0]), (Languages{"one"}));
    EXPECT_EQ(deep[1], nullptr);

    deep.deleteAll();
    EXPECT_TRUE(deep.empty());
    EXPECT_EQ(languagesOf(*owner[0]), (Languages{"one"}));
    owner.deleteAll();
}

}  // namespace
