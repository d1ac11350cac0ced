// The setup command of the trend buffers: the project's list replaced by
// copies of the edited one, the panel variables' counts moved from the old
// buffers to the new ones, and every key-macro list told of deleted ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/PageVector.h"
#include "model/macros/MacroChangeWalks.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TrendBufferVector.h"
#include "pageview/commands/TrendBufferSetupCmd.h"

namespace {

// Two tests drive the setup command through stubs that record: Host keeps the type id of each
// broadcast command, Lists each context it is asked for. The first test builds an old list with
// its use counts and an edited list, executes the command and compares lists, counts and
// recordings. The second needs no command object and checks on a single buffer which names are
// collected.
class Host : public PavCommandHost {
public:
    void BroadcastCommand(CPavCmd* command) override { broadcast.push_back(command->GetTypeID()); }
    void NotifyObservers(void*, MvcCommand*) override {}
    void OnCommandExecuted(void*, CPavCmd*, void*, int) override {}
    std::vector<UINT> broadcast;
};

class Lists : public model::KeyMacroLists {
public:
    CMacroKeyDataVector* GetKeyMacros(int context) override {
        asked.push_back(context);
        return nullptr;
    }
    CMacroKeyDataVector* GetTouchKeyList() override { return nullptr; }
    // Matches the two pages the first test creates, and gives the contexts 1 and 2 that it expects
    // after 0.
    int PageCount() const override { return 2; }
    std::vector<int> asked;
};

// An empty name marks the sampled value as a PLC address, so Buffer(3, "") adds no use count.
CTrendBufferData* Buffer(LONG id, const std::string& sampled, WORD extraFlags = 0) {
    auto* buffer = new CTrendBufferData;
    buffer->SetId(id);
    buffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, sampled.empty());
    buffer->SetVariableName(offsetof(sTRENDBUFREC, sampledName), sampled);
    // Other bits in extraFlags are ignored. The PLC flag is cleared below so that "Trigger" counts
    // as a panel variable.
    if (extraFlags & TRENDBUF_MODE_EVENT) {
        buffer->SetSamplingMode(TRENDBUF_MODE_EVENT);
        buffer->SetFlag(TRENDBUF_EVENT_IS_PLC, false);
        buffer->SetVariableName(offsetof(sTRENDBUFREC, eventName), "Trigger");
    }
    return buffer;
}

TEST(TrendBufferSetupCmd, ReplacesTheListMovesTheCountsAndTellsTheKeyMacros) {
    ModelEnvironment environment;
    CInternalVarList variables;
    CPageVector pages;
    for (int number = 1; number <= 2; ++number) {
        auto* page = new CPageData;
        page->SetPageNumber(number);
        pages.push_back(page);
    }
    CTrendBufferVector project;
    project.Append(Buffer(1, "Old"));
    project.Append(Buffer(2, "Gone"));
    // The list is filled without access to the variables, so the old buffers' counts are entered
    // by hand; each starts at 1 and must drop to 0.
    variables.AddReference("Old");
    variables.AddReference("Gone");
    auto edited = std::make_unique<CTrendBufferVector>();
    edited->Append(Buffer(1, "New", TRENDBUF_MODE_EVENT));
    edited->Append(Buffer(3, ""));
    Host host;
    Lists lists;
    TrendBufferSetupTarget target{&project, &variables, &pages, &lists};
    // The target holds plain pointers to the locals above, which must outlive the command. The
    // edited list is handed over, and {2} names the buffer it no longer contains.
    CTrendBufferSetupCmd command(&host, target, std::move(edited), {2});

    ASSERT_EQ(command.Execute(), 1);
    EXPECT_FALSE(command.IsUndoable());
    ASSERT_EQ(project.Buffers().size(), 2u);
    EXPECT_EQ(project.Buffers()[0]->GetVariableName(offsetof(sTRENDBUFREC, sampledName)), "New");
    EXPECT_EQ(project.Buffers()[1]->GetId(), 3);
    EXPECT_EQ(variables.GetUseCount("Old"), 0);
    EXPECT_EQ(variables.GetUseCount("Gone"), 0);
    EXPECT_EQ(variables.GetUseCount("New"), 1);
    EXPECT_EQ(variables.GetUseCount("Trigger"), 1) << "the trigger of event sampling counts too";
    EXPECT_EQ(lists.asked, (std::vector<int>{0, 1, 2})) << "the keys of all pages and of each page";
    EXPECT_EQ(host.broadcast, (std::vector<UINT>{PAVCMD_TREND_BUFFER_SETUP}));
    project.DeleteAll();
}

TEST(TrendBufferSetupCmd, CountsOnlyTheNamesThatAreNotAddresses) {
    CTrendBufferData buffer;
    buffer.SetFlag(TRENDBUF_SAMPLED_IS_PLC, true);
    // A name left behind in an address field must not be collected.
    buffer.SetVariableName(offsetof(sTRENDBUFREC, sampledName), "Stale");
    buffer.SetFlag(TRENDBUF_STOP_GATED, true);
    buffer.SetFlag(TRENDBUF_STOP_IS_PLC, false);
    buffer.SetVariableName(offsetof(sTRENDBUFREC, stopName), "Gate");
    buffer.SetClearMode(TRENDBUF_CLEAR_ON_VARIABLE);
    buffer.SetFlag(TRENDBUF_CLEAR_IS_PLC, false);
    buffer.SetVariableName(offsetof(sTRENDBUFREC, clearName), "Clear");
    // The comparison also fixes the order: the stop name comes before the clear name.
    EXPECT_EQ(CTrendBufferSetupCmd::CountedVariableNames(buffer), (std::vector<std::string>{"Gate", "Clear"}));
}

}  // namespace
