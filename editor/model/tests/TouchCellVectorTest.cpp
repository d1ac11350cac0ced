/*
 * Fills a touch cell list with five heap objects, purges it and checks what is counted, what goes
 * and what the list deletes at the end.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/touch/TouchCellVector.h"

namespace {

TEST(TouchCellVector, PurgesObjectsOutOfUseAndOwnsTheRest) {
    ModelEnvironment env;
    auto list = std::make_unique<CTouchCellVector>();
    EXPECT_EQ(list->GetListTag(), 0x54530047u);
    for (BYTE kind : {1, 2, 3, 4, 5}) {
        auto* object = new TestObject(kind, 7);
        object->bitmaps = kind == 3 ? 2 : 0;
        // Odd kinds are marked invalid, so 1, 3 and 5 go while 2 and 4 stay in order.
        object->SetValid(kind % 2 == 0);
        list->push_back(object);
    }
    EXPECT_EQ(list->CountBitmaps(), 2);
    EXPECT_EQ(list->RemoveInvalid(&env.document), 3);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->GetKindCode(), 2);
    EXPECT_TRUE(list->HasKind(4));
    EXPECT_FALSE(list->HasKind(3));
    EXPECT_EQ(env.document.released.size(), 1u);  // the object with bitmaps let them go
    list.reset();  // deletes the two left (the sanitizer watches)
}

}  // namespace
