// Model names and controller strings of the test plug-in: model 1
// "AG90/100/115/135" without a controller string, model 2 "AG115 CPU 945"
// ("CPU-B", the default model), model 3 "TP3" ("CPU-B2").
#include <memory>

#include "NetworkFolder.h"
#include "PluginFixture.h"

namespace {
WORD modelOf(const sPROJECT& project) {
    WORD model;
    std::memcpy(&model, project.targetSetup.plcSetup + 1, sizeof model);
    return model;
}
void setModel(sPROJECT& project, WORD model) { std::memcpy(project.targetSetup.plcSetup + 1, &model, sizeof model); }
}  // namespace

using ModelTest = PluginTest;

TEST_F(ModelTest, NameArraysAreSizedThenFilled) {
    // "AG90/100/115/135" 16, "AG115 CPU 945" 13, "TP3" 3: each with its zero.
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, nullptr, nullptr), ((17 + 14 + 4) << 16) + 3);
    int ids[3] = {};
    char names[64] = {};
    EXPECT_EQ(driver.GetModelIDandNameArrays(nullptr, ids, names), 3);
    EXPECT_EQ(ids[2], 3);
    EXPECT_STREQ(names + 17, "AG115 CPU 945");
    uPLCSETUP setup = setupOf(2);
    EXPECT_EQ(driver.GetModelIDandNameArrays(&setup, nullptr, names), (14 << 16) + 1);
    EXPECT_EQ(driver.GetModelIDandNameArrays(&setup, ids, names), 1);
    EXPECT_EQ(ids[0], 2);
    EXPECT_STREQ(names, "AG115 CPU 945");
}

TEST_F(ModelTest, ModelNameOfANode) {
    uPLCSETUP setup = setupOf(1);
    sNETNODEREC node{};
    node.nodeId = 5;
    node.ownerData[1] = 3;  // model 3
    ASSERT_TRUE(ExpRegisterNetNodeData(reinterpret_cast<sNETNODEREC*>(&setup), &node));
    setup.common.flags |= kPlcSetupMultipleControllers;
    auto* info = reinterpret_cast<sSETUPNETINFO*>(&setup);
    char name[8] = {};
    EXPECT_TRUE(driver.GetModelName(info, 5, name, sizeof name));
    EXPECT_STREQ(name, "TP3");
    EXPECT_TRUE(driver.GetModelName(info, 6, name, sizeof name));
    EXPECT_STREQ(name, "AG90/10");  // the setup's own model, cut to the buffer
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
    uPLCSETUP model2 = setupOf(1);
    driver.SetPLCModel(2, &model2);
    EXPECT_EQ(WORD{model2.common.model}, 2);
}

TEST_F(ModelTest, ControllerStringsNameTheModel) {
    auto project = std::make_unique<sPROJECT>();
    char text[64] = {};
    const struct { WORD model; const char* text; } written[] = {
        {0, "Test Family-CPU-B"}, {9, "Test Family-CPU-B"}, {3, "Test Family-CPU-B2"}, {1, "Test Family-"}};
    for (const auto& c : written) {
        setModel(*project, c.model);
        PLC_EXPORT(ExpConvertPLCStringProject2PLC)(text, project.get());
        EXPECT_STREQ(text, c.text) << c.model;
    }
    const struct { const char* stored; WORD model; bool found; } read[] = {
        {"Test Family-CPU-B", 2, true},
        {"Test Family-CPU-B2", 2, true},  // model 2's string comes first and is contained
        {"Test Family-", 2, false},       // model 1 has no string: it matches nothing
        {"something else", 2, false},
    };
    for (const auto& c : read) {
        setModel(*project, 7);
        const char* found = PLC_EXPORT(ExpConvertPLCStringPLC2Project)(c.stored, project.get());
        EXPECT_EQ(found != nullptr, c.found) << c.stored;
        EXPECT_EQ(modelOf(*project), c.model) << c.stored;
    }
}
