/*
 * Checks that an object's embedded field reference is collected, bound to tags, rebound and
 * revalidated when the object's header marks one as present, and is passed over otherwise. The
 * fixture sets a marked object beside an unmarked one of the same construction; each test drives
 * both and then reads the logs and switches of the fakes in the model environment to see which
 * calls arrived. A separate test follows the reference text through a clone and back into the
 * original.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ModelTestSupport.h"
#include "model/pages/ShapeData.h"

namespace {

class EmbeddedReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This flag is what makes the object a referring one. The plain object does not get it and
        // serves as the counterexample in the tests.
        referring.GetRecord()->refFlags = OBHDR_REF_PRESENT;
        referring.SetRectExact({12, 16, 24, 24});  // cells (2, 2) with 6 x 8 cells
    }

    ModelEnvironment env;
    TestObject referring{2, 7};
    TestObject plain{2, 7};
};

TEST_F(EmbeddedReferenceTest, OnlyObjectsWithAReferenceGiveFields) {
    model::RefFieldList fields;
    plain.CollectFieldRefs(fields);
    EXPECT_TRUE(fields.empty());
    referring.CollectFieldRefs(fields);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(env.refFields.log.created, std::vector<tagFIELDREC*>{referring.GetFieldRef()});
    EXPECT_EQ(static_cast<void*>(referring.GetFieldRef()), static_cast<void*>(referring.GetRecord()->fieldRef));

    // Without a factory no field can be made, so the second collection adds nothing and the list
    // keeps the one entry it had.
    model::SetCurrentRefFieldFactory(nullptr);
    referring.CollectFieldRefs(fields);
    EXPECT_EQ(fields.size(), 1u);
}

TEST_F(EmbeddedReferenceTest, TagBindingsKeepTheirFieldOrDropIt) {
    model::RefTagContext context;
    referring.CollectRefTags(context);
    ASSERT_EQ(context.entries.size(), 1u);
    ASSERT_EQ(context.fields.size(), 1u);
    EXPECT_EQ(env.refFields.log.checkedAt, std::vector<model::Point>{(model::Point{2, 2})});

    // When the check reports no binding, the field made for this call is destroyed and neither
    // list grows: both stay at 1.
    env.refFields.reportBinding = false;
    referring.CollectRefTags(context);
    EXPECT_EQ(context.entries.size(), 1u);
    EXPECT_EQ(context.fields.size(), 1u);
    EXPECT_EQ(env.refFields.log.destroyed, 1);

    plain.CollectRefTags(context);
    // The two created fields come from the two collections on the referring object; the plain one
    // adds none.
    EXPECT_EQ(env.refFields.log.created.size(), 2u);
}

TEST_F(EmbeddedReferenceTest, TagRebindingUsesTheProjectTagList) {
    auto* tags = reinterpret_cast<CTagVector*>(&env);  // only passed along, never read
    env.document.tags = tags;
    plain.UpdateEmbeddedFieldRef();
    referring.UpdateEmbeddedFieldRef();
    EXPECT_EQ(env.refFields.log.rebound, std::vector<CTagVector*>{tags});
    EXPECT_EQ(env.refFields.log.destroyed, 1);
}

TEST_F(EmbeddedReferenceTest, ControllerChangeRevalidatesWhenTheDriverAsks) {
    struct Case {
        const char* name;
        bool loads;
        bool saveRequired;
        std::size_t validated;
        int freed;
    };
    const Case cases[] = {
        {"driver asks", true, true, 1, 1},
        {"driver does not ask", true, false, 0, 1},
        {"driver cannot be loaded", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        env.controllers.loads = c.loads;
        env.controllers.saveRequired = c.saveRequired;
        // The fakes keep their logs from row to row, so both are reset before each case.
        env.controllers.validated.clear();
        env.controllers.driversFreed = 0;
        plain.ValidateFieldOnPlcChange();
        EXPECT_EQ(env.controllers.driversFreed, 0) << c.name << ": no reference, no driver";
        referring.ValidateFieldOnPlcChange();
        EXPECT_EQ(env.controllers.validated.size(), c.validated) << c.name;
        EXPECT_EQ(env.controllers.driversFreed, c.freed) << c.name;
        if (c.validated) {
            EXPECT_EQ(env.controllers.validated[0], referring.GetFieldRef()) << c.name;
        }
    }
}

}  // namespace

// The panel variable that shows and hides an object is named by the
// reference text; the working copy of an edit, and the copy that replaces
// the object afterwards, must keep it.
TEST(ReferenceText, CopiesOfAnObjectKeepIt) {
    ModelEnvironment env;
    COvalData oval;
    oval.SetReferenceText("Speed");
    std::unique_ptr<CObDataChunk> copy(oval.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReferenceText(), "Speed");
    copy->SetReferenceText("Level");
    // Copies in the other direction, from the working copy back into the original, which must then
    // take over the changed text.
    oval.CopyNumbers(*copy);
    EXPECT_EQ(oval.GetReferenceText(), "Level");
}
