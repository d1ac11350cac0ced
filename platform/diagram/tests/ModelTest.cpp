#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagram/ODModel.h"

using namespace diagram;

namespace {

std::unique_ptr<CODComponent> makeBox(ODRect bounds, int32_t tag = 0) {
    auto box = std::make_unique<CODComponent>();
    box->SetBounds(bounds);
    box->Properties().Set(1, tag);
    return box;
}

struct Recorder : IMvcObserver {
    std::vector<MvcCommand*> heard;
    void OnUpdate(void*, MvcCommand* message) override { heard.push_back(message); }
};

// A command that fails, so a compound step must take back what ran before it.
struct Failing : MvcCommand {
    UINT GetTypeID() const override { return 1; }
    int IsUndoable() const override { return 1; }
    int Execute() override { return 0; }
};

TEST(DiagramProperties, KeepDefinitionOrderAndAnswerByKind) {
    CODPropertyContainer props;
    props.Set(65538, int32_t{640});
    props.Set(65537, int32_t{16});
    props.Set(65553, std::string("Keyboard"));
    props.Set(65565, ODColor{0xC0C0C0});
    props.Set(65538, int32_t{800});  // replaced in place, not moved to the end

    ASSERT_EQ(props.Items().size(), 4u);
    EXPECT_EQ(props.Items()[0].first, 65538);
    EXPECT_EQ(props.GetInt(65538), 800);
    EXPECT_EQ(props.GetInt(65565), 0xC0C0C0);
    // A text, a missing property and a font are not numbers.
    EXPECT_EQ(props.GetInt(65553), 0);
    EXPECT_EQ(props.GetInt(70000), 0);
    EXPECT_EQ(props.GetText(65553), "Keyboard");
    EXPECT_EQ(props.GetText(65537), "");
    EXPECT_FALSE(props.GetFont(65537));

    ASSERT_TRUE(props.Remove(65537));
    EXPECT_FALSE(props.Has(65537));
    EXPECT_FALSE(props.Remove(65537));
}

TEST(DiagramComponent, ChildrenMoveAndScaleWithTheirParent) {
    CODComponent group;
    group.SetBounds({10, 10, 50, 30});
    CODComponent* child = group.AppendChild(makeBox({20, 20, 30, 30}));

    group.MoveBy(5, -5);
    EXPECT_EQ(child->GetBounds(), (ODRect{25, 15, 35, 25}));

    group.Scale(2.0, 2.0);
    EXPECT_EQ(group.GetBounds(), (ODRect{15, 5, 95, 45}));
    EXPECT_EQ(child->GetBounds(), (ODRect{35, 25, 55, 45}));
}

TEST(DiagramComponent, CloneIsDeepAndIndependent) {
    CODComponent group;
    group.SetBounds({0, 0, 10, 10});
    group.AppendChild(makeBox({1, 1, 2, 2}, 7));

    std::unique_ptr<CODComponent> copy = group.Clone();
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.get());
    copy->GetChild(0)->Properties().Set(1, int32_t{8});
    copy->MoveBy(100, 0);
    EXPECT_EQ(group.GetChild(0)->Properties().GetInt(1), 7);
    EXPECT_EQ(group.GetChild(0)->GetBounds().left, 1);
}

TEST(DiagramComponent, AnswersOnlyItsOwnInterfaces) {
    CODModel model;
    CODComponent* box = model.AppendChild(makeBox({0, 0, 1, 1}));
    EXPECT_EQ(box->QueryGuid(IID_IODBounds), box);
    EXPECT_EQ(box->QueryGuid(IID_IODModel), nullptr);
    EXPECT_EQ(model.QueryGuid(IID_IODModel), &model);
    EXPECT_EQ(model.QueryGuid(IID_IODPropertyContainer), &model);
    EXPECT_EQ(model.QueryGuid(ODGuid{0x9944DAC0, 0xEAD0, 0x11D3, {0xA0, 0xE8, 0x44, 0x45, 0x53, 0x54, 0, 1}}), nullptr);
}

TEST(DiagramCommands, UndoRestoresEveryKindOfEdit) {
    CODModel model;
    CODComponent* a = model.AppendChild(makeBox({0, 0, 10, 10}, 1));
    CODComponent* b = model.AppendChild(makeBox({10, 0, 20, 10}, 2));
    CODComponent* c = model.AppendChild(makeBox({20, 0, 30, 10}, 3));
    const ODRect aBounds = a->GetBounds();
    const ODRect bBounds = b->GetBounds();

    // One property that exists on a and not on b: undo must remove it from b.
    a->Properties().Set(5, int32_t{50});
    ASSERT_TRUE(model.Do(std::make_unique<CODPropertyCommand>(std::vector<CODComponent*>{a, b}, 5, int32_t{9})));
    EXPECT_EQ(b->Properties().GetInt(5), 9);
    // A scale whose inverse does not round back: undo restores exact bounds.
    ASSERT_TRUE(model.Do(std::make_unique<CODScaleCommand>(std::vector<CODComponent*>{a, b}, 1.0 / 3, 1.0 / 3)));
    ASSERT_TRUE(model.Do(std::make_unique<CODMoveCommand>(std::vector<CODComponent*>{a}, 7, 3)));
    // Deleting the middle one must put it back between its neighbours.
    ASSERT_TRUE(model.Do(std::make_unique<CODDeleteCommand>(std::vector<CODComponent*>{b})));
    ASSERT_EQ(model.ChildCount(), 2u);
    std::vector<std::unique_ptr<CODComponent>> added;
    added.push_back(makeBox({0, 40, 5, 45}, 4));
    ASSERT_TRUE(model.Do(std::make_unique<CODInsertCommand>(&model, std::move(added))));
    EXPECT_EQ(model.ChildCount(), 3u);

    while (model.Undo()) {
    }
    ASSERT_EQ(model.ChildCount(), 3u);
    EXPECT_EQ(model.GetChild(0), a);
    EXPECT_EQ(model.GetChild(1), b);
    EXPECT_EQ(model.GetChild(2), c);
    EXPECT_EQ(a->GetBounds(), aBounds);
    EXPECT_EQ(b->GetBounds(), bBounds);
    EXPECT_EQ(a->Properties().GetInt(5), 50);
    EXPECT_FALSE(b->Properties().Has(5));

    while (model.Redo()) {
    }
    EXPECT_EQ(model.ChildCount(), 3u);
    EXPECT_EQ(model.GetChild(2)->Properties().GetInt(1), 4);
    EXPECT_EQ(a->GetBounds(), (ODRect{7, 3, 10, 6}));
}

TEST(DiagramCommands, CompoundStepTakesBackWhatRanWhenOnePartFails) {
    CODModel model;
    CODComponent* a = model.AppendChild(makeBox({0, 0, 10, 10}, 1));
    auto macro = std::make_unique<CODMacroCommand>();
    macro->Add(std::make_unique<CODPropertyCommand>(std::vector<CODComponent*>{a}, 1, int32_t{2}));
    macro->Add(std::make_unique<CODMoveCommand>(std::vector<CODComponent*>{a}, 4, 4));
    macro->Add(std::make_unique<Failing>());

    EXPECT_EQ(model.Do(std::move(macro)), 0);
    EXPECT_EQ(a->Properties().GetInt(1), 1);
    EXPECT_EQ(a->GetBounds(), (ODRect{0, 0, 10, 10}));
    EXPECT_EQ(model.GetTransactions().UndoCount(), 0u);
    EXPECT_FALSE(model.IsModified());
}

TEST(DiagramModel, ObserversHearEveryChangeButTheirOwn) {
    CODModel model;
    CODComponent* a = model.AppendChild(makeBox({0, 0, 10, 10}));
    Recorder view1;
    Recorder view2;
    model.AddObserver(&view1);
    model.AddObserver(&view2);
    model.AddObserver(&view1);

    model.Do(std::make_unique<CODMoveCommand>(std::vector<CODComponent*>{a}, 1, 1), &view1);
    model.Undo(&view2);
    EXPECT_EQ(view1.heard.size(), 1u);
    EXPECT_EQ(view2.heard.size(), 1u);
    EXPECT_TRUE(model.IsModified());

    model.RemoveObserver(&view1);
    model.NotifyObservers(nullptr, nullptr);
    EXPECT_EQ(view1.heard.size(), 1u);
    EXPECT_EQ(view2.heard.size(), 2u);
}

TEST(DiagramModel, InitializeDropsComponentsHistoryAndIdentifiers) {
    CODModel model;
    EXPECT_EQ(model.GetIdGenerator().NextId(), 1u);
    EXPECT_EQ(model.GetIdGenerator().NextId(), 2u);
    CODComponent* a = model.AppendChild(makeBox({0, 0, 10, 10}));
    model.Do(std::make_unique<CODDeleteCommand>(std::vector<CODComponent*>{a}));

    model.Initialize();
    EXPECT_EQ(model.ChildCount(), 0u);
    EXPECT_EQ(model.GetTransactions().UndoCount(), 0u);
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.GetIdGenerator().NextId(), 1u);
}

TEST(DiagramModel, IdGeneratorNeverHandsOutZero) {
    CODIdGenerator ids;
    ids.Reset(0xFFFFFFFFu);
    EXPECT_EQ(ids.NextId(), 1u);
}

}  // namespace
