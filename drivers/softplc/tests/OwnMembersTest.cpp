// The members with tables of their own (Beckhoff ADS, ProConOS) share their
// models' line defaults and the description's common part: each member's
// models, as a project names them and as the model list offers them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"

namespace {

constexpr std::size_t kProjectModelWord = offsetof(sPROJECT, targetSetup) + offsetof(sTARGSETUP, plcSetup) + 1;

class OwnMembers : public plctest::MemberFixture {
protected:
    std::string controllerString(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + kProjectModelWord, &model, sizeof model);
        char text[64] = {};
        exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(text, project.get());
        return text;
    }
    std::vector<int> listedModels() {
        const auto list = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
        const LONG packed = list(nullptr, nullptr, nullptr);
        std::vector<int> ids(packed & 0xFFFF);
        std::vector<char> names((packed >> 16) & 0xFFFF);
        list(nullptr, ids.data(), names.data());
        return ids;
    }
};

TEST_F(OwnMembers, EachMemberNamesItsModels) {
    const struct {
        unsigned short plugin;
        std::vector<int> models;
        std::vector<std::string> strings;  // by model from 1
    } members[] = {
        {167, {1, 2}, {"Beckhoff ADS ETH-BC/BX.", "Beckhoff ADS ETH-PC/CX."}},
        {219, {1}, {"ProConOS ETH-PCO"}},
    };
    for (const auto& member : members) {
        load(member.plugin);
        EXPECT_EQ(listedModels(), member.models) << member.plugin;
        for (std::size_t model = 1; model <= member.strings.size(); ++model)
            EXPECT_EQ(controllerString(static_cast<WORD>(model)), member.strings[model - 1])
                << member.plugin << " model " << model;
        // A model the member lacks names the first.
        EXPECT_EQ(controllerString(9), member.strings[0]) << member.plugin;
    }
}

}  // namespace
