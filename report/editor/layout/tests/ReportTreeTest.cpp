// The report tree: the skeleton of a new report, the tree control it fills,
// the section-name table, and moving sections and items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeHost.h"
#include "reportlayout/ReportTree.h"

namespace {

// An item with no node of its own, to count and order a band's items.
class PlainItem : public CBasicItem {
public:
    // The number is stored as the item's type, the one property the order checks read back.
    explicit PlainItem(int number) { SetType(number); }
};

std::vector<int> typesOf(const CElement& band) {
    std::vector<int> types;
    for (int i = 0; i < band.GetItemCount(); ++i) types.push_back(band.GetItem(i)->GetType());
    return types;
}

struct NewReport : ::testing::Test {
    // The report is declared before the graph, so it exists when the graph fills it and is
    // destroyed after the graph.
    NewReport() { graph.BuildDefaultReport(nullptr, &report); }
    CReport report;
    CReportGraph graph;
};

TEST_F(NewReport, HasTheFourSectionsAtTheirPlaces) {
    ASSERT_EQ(report.GetSectionCount(), 4);
    // The kinds do not follow the order of the sections, so both the place and the kind of each
    // section are pinned down.
    const int kinds[] = {7, 0, 8, 6};
    const char* names[] = {"Report Cover Page", "Default table set", "Report Last Page",
                           "Report Header&Footer Virtual Section"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(report.GetSection(s)->GetKind(), kinds[s]);
        EXPECT_EQ(report.GetSection(s)->GetName(), names[s]);
    }
    EXPECT_EQ(report.GetName(), "Report");
    EXPECT_EQ(graph.GetName(), "Report");

    const CSection* tables = report.GetSection(1);
    ASSERT_EQ(tables->GetPageCount(), 3);
    EXPECT_EQ(tables->GetPage(1)->GetKind(), CPage::kSectionPages);
    EXPECT_EQ(tables->GetPage(1)->GetElement(0)->GetName(), "Section Pages");
    EXPECT_EQ(tables->GetPage(2)->GetElement(1)->GetKind(), CElement::kSectionFooter);
    const CPage* headFoot = report.GetSection(3)->GetPage(0);
    EXPECT_EQ(headFoot->GetElement(0)->GetName(), "Report Header");
    EXPECT_EQ(headFoot->GetElement(1)->GetKind(), CElement::kReportFooter);
    EXPECT_EQ(report.GetSection(2)->GetPage(1)->GetElement(0)->GetName(), "Last Page - Virtual Body - Divozor");
    // Positions outside the four sections, on either side, give a null pointer.
    EXPECT_EQ(report.GetSection(5), nullptr);
    EXPECT_EQ(report.GetSection(-1), nullptr);
}

TEST_F(NewReport, FillsTheTreeAndPublishesTheSectionNames) {
    TreeHost host;
    graph.FillTree(host.tree);
    const HTREEITEM root = host.tree.GetRootItem();
    EXPECT_EQ(host.tree.GetItemText(root), "Report");
    // The holder section gets no node of its own: its header and footer hang directly below the
    // root, next to the other three sections.
    EXPECT_EQ(host.children(root), (std::vector<std::string>{"Report Cover Page", "Default table set",
                                                             "Report Last Page", "Report Header", "Report Footer"}));
    EXPECT_EQ(host.children(host.childNamed(root, "Default table set")),
              (std::vector<std::string>{"Cover Page", "Section Pages", "Section Header", "Section Footer"}));
    // One root, five nodes below it and four below the table set make ten, so the cover and last
    // page sections have no children.
    EXPECT_EQ(host.tree.GetCount(), 10u);
    EXPECT_EQ(host.tree.GetSelectedItem(), root);

    // The item data leads back to the node.
    auto* node = reinterpret_cast<ITreeItem*>(host.tree.GetItemData(host.childNamed(root, "Report Footer")));
    EXPECT_EQ(node->GetType(), kBandNode);
    EXPECT_EQ(node->GetObject(), report.GetSection(3)->GetPage(0)->GetElement(1));

    // A name changed through the interface shows at once.
    *reinterpret_cast<ITreeItem*>(host.tree.GetItemData(root))->GetName() = "Plant";
    EXPECT_EQ(host.tree.GetItemText(root), "Plant");

    EXPECT_EQ(TreeHost::notices(), 1);
    // The holder keeps its slot with an empty name, so an index in this table is the same as the
    // index of the section in the report.
    ASSERT_EQ(GetSectionNameCount(), 4);
    EXPECT_EQ(GetSectionName(0), "Report Cover Page");
    EXPECT_EQ(GetSectionName(2), "Report Last Page");
    EXPECT_EQ(GetSectionName(3), "") << "the header and footer holder is not offered";
}

TEST(ReportTree, TheSectionNameTableHoldsMoreThanThirtyTwoSections) {
    CReport report;
    CReportGraph graph;
    graph.BuildDefaultReport(nullptr, &report);
    // Each insertion at 1 pushes the later sections back by one. After 40 of them there are 44,
    // and the last page section has moved from 2 to 42.
    for (int n = 0; n < 40; ++n) report.InsertSection(1, new CSection("Extra", CSection::kOrdinary));
    graph.PublishSectionNames();
    EXPECT_EQ(GetSectionNameCount(), 44);
    EXPECT_EQ(GetSectionName(42), "Report Last Page");
}

TEST_F(NewReport, MovesSectionsBesideTheTargetButNeverOntoTheLastTwo) {
    auto* second = new CSection("Second", CSection::kOrdinary);
    auto* third = new CSection("Third", CSection::kOrdinary);
    ASSERT_TRUE(report.InsertSection(2, second));
    ASSERT_TRUE(report.InsertSection(3, third));
    // A null section is refused, and so the order noted below still holds.
    EXPECT_FALSE(report.InsertSection(0, nullptr));
    // Cover, Default, Second, Third, Last, Holder.
    const auto order = [&] {
        // The names are copied into strings, so the list taken before the refused moves does not
        // change along with the report.
        std::vector<std::string> names;
        for (int s = 0; s < report.GetSectionCount(); ++s) names.emplace_back(report.GetSection(s)->GetName().GetString());
        return names;
    };
    // Moving up, the section lands behind the target, which gives Cover, Third, Default, Second,
    // Last, Holder.
    EXPECT_TRUE(report.MoveSection(0, third));
    EXPECT_EQ(report.GetSectionIndex(third), 1) << "moved up, it lands behind the cover page section";
    // Index 3 is now Second. Moving down, the section lands in front of it, which gives Cover,
    // Default, Third, Second, Last, Holder.
    EXPECT_TRUE(report.MoveSection(3, third));
    EXPECT_EQ(report.GetSectionIndex(third), 2) << "moved down, it lands before the target";
    const auto before = order();
    // The target here is the last page section, second from the end. This and the other refused
    // calls must leave the order untouched.
    EXPECT_FALSE(report.MoveSection(report.GetSectionCount() - 2, second));
    EXPECT_FALSE(report.MoveSection(-1, second));
    EXPECT_FALSE(report.MoveSection(report.GetSectionIndex(second), second)) << "dropped on itself";
    EXPECT_FALSE(report.MoveSection(1, nullptr));
    EXPECT_EQ(order(), before);
    EXPECT_EQ(order()[0], "Report Cover Page");
}

TEST(ReportTree, InsertsAndMovesItemsByIndex) {
    struct Case {
        int index;
        std::vector<int> expected;
    };
    // An inserted item lands behind the one at the given index: at 2 that is item 3, so 9 comes
    // between 3 and 4. Index 0 puts it at the front instead. Indices past the end append, and
    // negative ones count as 0.
    const Case inserts[] = {{0, {9, 1, 2, 3, 4, 5}}, {2, {1, 2, 3, 9, 4, 5}}, {4, {1, 2, 3, 4, 5, 9}},
                            {7, {1, 2, 3, 4, 5, 9}}, {-3, {9, 1, 2, 3, 4, 5}}};
    for (const Case& c : inserts) {
        CElement band;
        for (int n = 1; n <= 5; ++n) band.AddItem(new PlainItem(n));
        EXPECT_TRUE(band.InsertItem(c.index, new PlainItem(9)));
        EXPECT_EQ(typesOf(band), c.expected) << "insert at " << c.index;
    }
    CElement band;
    EXPECT_FALSE(band.InsertItem(0, nullptr));
    for (int n = 1; n <= 5; ++n) band.AddItem(new PlainItem(n));
    CBasicItem* first = band.GetItem(0);
    // The item is taken out first and the index applies to what is left. In 2, 3, 4, 5 index 2 is
    // item 4, so item 1 lands behind it.
    EXPECT_TRUE(band.MoveItem(2, first));
    EXPECT_EQ(typesOf(band), (std::vector<int>{2, 3, 4, 1, 5}));
    // With the item out, index 4 lies past the remaining four, so it goes to the end.
    EXPECT_TRUE(band.MoveItem(4, first));
    EXPECT_EQ(typesOf(band), (std::vector<int>{2, 3, 4, 5, 1}));
    // Unlike an insertion, a move does not pull a bad index into range: 5 equals the number of
    // items and is refused.
    EXPECT_FALSE(band.MoveItem(5, first));
    EXPECT_FALSE(band.MoveItem(-1, first));
    PlainItem stranger(7);
    EXPECT_FALSE(band.MoveItem(0, &stranger));
    // TRUE asks for the item to be deleted, but this one lives on the stack and is not in the
    // band. The call must neither delete it nor take out another item.
    band.RemoveItem(&stranger, TRUE);
    EXPECT_EQ(band.GetItemCount(), 5);
    // With FALSE the item is taken out but stays alive, and the caller becomes its owner, hence
    // the delete below.
    band.RemoveItem(first, FALSE);
    EXPECT_EQ(band.GetItemCount(), 4);
    delete first;
}

TEST(ReportTree, ClearingThePrintSelectionForgetsIt) {
    CReportGraph graph;
    graph.GetPrintSelection() = {1, 0, 1};
    graph.SetPrintSelectionValid(1);
    EXPECT_EQ(graph.GetPrintSelection().size(), 3u);
    // Clearing the flag also empties the list, so an old selection cannot come back when the flag
    // is set again.
    graph.SetPrintSelectionValid(0);
    EXPECT_TRUE(graph.GetPrintSelection().empty());
    EXPECT_EQ(graph.IsPrintSelectionValid(), 0);
}

TEST(ReportTree, ABarePageHasTheDefaultMarginsAndOnlyTheReportFooter) {
    const CPage page;
    float left, top, right, bottom;
    page.GetMargins(&left, &top, &right, &bottom);
    // Left is 20 and the other three margins are 15. Putting them in a vector compares all four in
    // one check.
    EXPECT_EQ(std::vector<float>({left, top, right, bottom}), std::vector<float>({20, 15, 15, 15}));
    int header, footer;
    page.GetReportHeadFoot(&header, &footer);
    // Header comes first: 0 for the report header and 1 for its footer. The section pair below is
    // off for both.
    EXPECT_EQ(std::make_pair(header, footer), std::make_pair(0, 1));
    page.GetSectionHeadFoot(&header, &footer);
    EXPECT_EQ(std::make_pair(header, footer), std::make_pair(0, 0));
    EXPECT_EQ(CElement().GetHeight(), 15.0f);
}

}  // namespace
