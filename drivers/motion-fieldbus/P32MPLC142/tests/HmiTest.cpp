// The Profibus HMI plug-in through the driver manager: PLC types from the
// INI file, variable-type address texts both ways, the neutral address and
// the variable-type description of the panel image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "plcframework/PlcExports.h"
#include "testsupport/ProgramFolderFile.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;
using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kWordInv };

struct Hmi {
    WORD format = 0;
    WORD memory = 0;
    WORD number = 0;
    WORD bit = 0;
    BYTE position = 0;
    WORD varType = 1;
    WORD subRef1 = 0, subRef2 = 0;
};

uPLCADR addressOf(const Hmi& h) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &h.format, 2);
    std::memcpy(a.bytes + 3, &h.memory, 2);
    std::memcpy(a.bytes + 5, &h.number, 2);
    std::memcpy(a.bytes + 7, &h.bit, 2);
    a.bytes[9] = h.position;
    std::memcpy(a.bytes + 10, &h.varType, 2);
    std::memcpy(a.bytes + 12, &h.subRef1, 2);
    std::memcpy(a.bytes + 14, &h.subRef2, 2);
    return a;
}

Hmi readAddress(const uPLCADR& a) {
    Hmi h;
    std::memcpy(&h.format, a.bytes + 1, 2);
    std::memcpy(&h.memory, a.bytes + 3, 2);
    std::memcpy(&h.number, a.bytes + 5, 2);
    std::memcpy(&h.bit, a.bytes + 7, 2);
    h.position = a.bytes[9];
    std::memcpy(&h.varType, a.bytes + 10, 2);
    std::memcpy(&h.subRef1, a.bytes + 12, 2);
    std::memcpy(&h.subRef2, a.bytes + 14, 2);
    return h;
}

// A setup of the model whose variable types 1..6 have these memory types.
uPLCSETUP setupWith(WORD model, std::array<BYTE, 6> memory) {
    uPLCSETUP s{};
    s.common.model = model;
    for (int k = 0; k < 6; ++k) {
        s.bytes[4 + 2 * k] = memory[k];
        s.bytes[5 + 2 * k] = static_cast<BYTE>(k + 1);
    }
    return s;
}

class HmiMember : public plctest::MemberFixture {
protected:
    void loadWith(const std::string& ini) {
        if (!ini.empty()) ini_.write(ini);
        load(142);
    }
    // The plug-in's INI file of the program folder: none, or the test's, in
    // place of the shipped one.
    testsupport::ProgramFolderFile ini_{"P32MPLC142.ini"};
    std::vector<std::string> modelNames() {
        auto names = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
        const LONG size = names(nullptr, nullptr, nullptr);
        const int count = size & 0xFFFF;
        std::vector<int> ids(static_cast<std::size_t>(count) + 1);
        std::vector<char> text(static_cast<std::size_t>(size >> 16) + 1);
        names(nullptr, ids.data(), text.data());
        std::vector<std::string> out;
        for (const char* at = text.data(); out.size() < static_cast<std::size_t>(count); at += out.back().size() + 1)
            out.emplace_back(at);
        return out;
    }
};

TEST_F(HmiMember, NamesItselfAndCarriesItsPanelDriver) {
    loadWith("");
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 160u);
    EXPECT_EQ(text(1), "160.160.67");
    EXPECT_EQ(text(2), "Profibus HMI");
    EXPECT_EQ(text(3), "5.08");
    expectPanelDriver(0x90, 160, 0x43, "Profibus HMI V4.03");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"User Defined"})) << "no INI file: model 1 alone";
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 10u);
}

TEST_F(HmiMember, VariableTypeTextsWriteAndReadBack) {
    loadWith("");
    const uPLCSETUP setup = setupWith(1, {1, 2, 8, 19, 1, 1});
    const struct {
        Hmi address;
        const char* text;
    } written[] = {
        {{kByte, 1, 10}, "AB10"},
        {{kWord, 8, 12, 0, 0, 1, 3, 7}, "AW3.7.12"},
        {{kByte, 2, 5, 0, 1}, "AB5.1"},
        {{kBit, 1, 4, 3}, "AX4.02"},
        {{kWord, 2, 1, 0, 0, 7}, "?W1"},
    };
    for (const auto& c : written) EXPECT_EQ(format(addressOf(c.address), setup), c.text);
    const struct {
        const char* text;
        Hmi start;
        bool taken;
        Hmi expected;
    } read[] = {
        {"ab10", {kByte, 1}, true, {kByte, 1, 10, 0, 0, 1}},
        {"G5", {kByte, 1}, false, {}},
        {"BX4", {kBit, 2}, true, {kWord, 2, 4, 0, 0, 2}},          // no bit part: the whole word
        {"BX4.15", {kBit, 2}, true, {kBit, 2, 4, 16, 0, 2}},
        {"BX4.16", {kBit, 2, 0, 5}, true, {kBit, 2, 4, 5, 0, 2}},  // no such bit text: the bit stays
        {"BB4.1", {kByte, 2}, true, {kByte, 2, 4, 0, 1, 2}},
        {"DD16383", {kDword, 19}, true, {kDword, 19, 16383, 0, 0, 4}},
        {"DD16384", {kDword, 19}, false, {}},
        {"CW3.7.12", {kWord, 8}, true, {kWord, 8, 12, 0, 0, 3, 3, 7}},
        {"CW3.12", {kWord, 8}, false, {}},
    };
    for (const auto& c : read) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.text, address, setup), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text;
            continue;
        }
        const Hmi got = readAddress(address);
        EXPECT_EQ(got.memory, c.expected.memory) << c.text;
        EXPECT_EQ(got.number, c.expected.number) << c.text;
        EXPECT_EQ(got.format, c.expected.format) << c.text;
        EXPECT_EQ(got.bit, c.expected.bit) << c.text;
        EXPECT_EQ(got.position, c.expected.position) << c.text;
        EXPECT_EQ(got.varType, c.expected.varType) << c.text;
        EXPECT_EQ(got.subRef1, c.expected.subRef1) << c.text;
        EXPECT_EQ(got.subRef2, c.expected.subRef2) << c.text;
    }
}

TEST_F(HmiMember, IniPlcTypesTheirVariableTypesAndHexadecimalNumbers) {
    loadWith("[PLC1]\nName=Line\nNumericFormat=2\nShowDataFormat=1\nVarType1= Speed , S ,8,3\n"
             "[PLC2]\nName=Press\nDefModel=1\n[PLC4]\nName=Never\n");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"User Defined", "Line", "Press"}));
    const uPLCSETUP setup = setupWith(2, {8, 0, 0, 0, 0, 0});
    // The short name keeps its trailing blank; Sub Ref 1 26, Sub Ref 2 7 and Number 12 in hexadecimal.
    EXPECT_EQ(format(addressOf({kWord, 8, 12, 0, 0, 1, 26, 7}), setup), "S W1A.7.C");
    uPLCADR address = addressOf({kWord, 8});
    ASSERT_TRUE(parse("s w1a.7.c", address, setup)) << "typed with the blank of the short name";
    EXPECT_EQ(readAddress(address).subRef1, 26);
    EXPECT_EQ(readAddress(address).number, 12);
    uPLCADR unblanked = addressOf({kWord, 8});
    EXPECT_FALSE(parse("SW1A.7.C", unblanked, setup));
}

TEST_F(HmiMember, AMissingFirstSectionStillTakesModelTwo) {
    loadWith("[PLC2]\nName=Second\n[PLC3]\nName=Third\n");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"User Defined", "", "Second", "Third"}));
}

TEST_F(HmiMember, NeutralAddressCarriesVariableTypeAndSubReferences) {
    loadWith("");
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupWith(1, {8, 1, 1, 1, 1, 1});
    setup.common.flags = kPlcSetupNodeIdSet;
    setup.common.nodeId = 1;
    uPLCADR address = addressOf({kWord, 8, 12, 0, 0, 1, 3, 7});
    std::array<BYTE, 10> panel{};
    BYTE bit = 0;
    toPanel(panel.data(), &address, &setup, &bit, 0, 0);
    EXPECT_EQ(panel[0], 50 | 0x80) << "area code 50 and the node's low bit";
    EXPECT_EQ(panel[1] | panel[2] << 8, 24);
    EXPECT_EQ(panel[5], 1);
    EXPECT_EQ(panel[6], 3);
    EXPECT_EQ(panel[8], 7);
    uPLCADR back = addressOf({kWord, 1});
    fromPanel(&back, panel.data(), &setup, nullptr, 0, 10);
    const Hmi got = readAddress(back);
    EXPECT_EQ(got.memory, 8);
    EXPECT_EQ(got.number, 12);
    EXPECT_EQ(got.subRef1, 3);
    EXPECT_EQ(got.subRef2, 7);
}

TEST_F(HmiMember, SpecialFileDescribesTheDirectAccessModels) {
    loadWith("[PLC1]\nName=Direct\nDirectAccess=1\n");
    auto put = exportOf<decltype(&ExpPutSpecialFile)>("ExpPutSpecialFile");
    auto project = std::make_unique<sPROJECT>();
    uPLCSETUP setup = setupWith(1, {1, 2, 0, 0, 0, 0});
    setup.common.nodeId = 9;
    std::memcpy(project->targetSetup.plcSetup, &setup, sizeof setup);
    HGLOBAL block = GlobalAlloc(GHND, 4096);
    auto* image = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(put(project.get(), image, 100), 0u) << "model 1 has no direct access";
    EXPECT_EQ(image[100], 0);
    setup.common.model = 2;
    std::memcpy(project->targetSetup.plcSetup, &setup, sizeof setup);
    const DWORD end = put(project.get(), image, 100);
    EXPECT_EQ(end, 100u + 7 + 3 + 28 + 2 * 56);
    EXPECT_EQ(image[100], 1);
    EXPECT_EQ(image[101], 9);
    EXPECT_EQ(image[107], 1) << "bank 1";
    EXPECT_EQ(image[108] | image[109] << 8, 110);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image + 110), 15), "Direct         ");
    EXPECT_EQ(image[110 + 26], 2) << "two variable types";
    const BYTE* first = image + 138;
    EXPECT_EQ(first[50], 0x84) << "BYTE";
    EXPECT_EQ(first[51], 0x14);
    EXPECT_EQ(first[138 + 56 - 138 + 50], 0x88) << "WORD";
    EXPECT_EQ(put(project.get(), image, 4000), 0u) << "no room for all of it";
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(HmiMember, PageFollowsTheVariableType) {
    loadWith("");
    ReferencePage page(driver.GetHandle(), addressOf({kByte, 1, 10}), setupWith(1, {1, 8, 0, 0, 0, 0}));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(405), (std::vector<std::string>{"Variable Type A", "Variable Type B"}));
    EXPECT_FALSE(pilot.isEnabled(403));
    EXPECT_EQ(pilot.text(407), "AB10");
    ASSERT_TRUE(pilot.chooseText(405, "Variable Type B"));
    EXPECT_EQ(readAddress(page.field->address).memory, 8);
    EXPECT_TRUE(pilot.isVisible(406)) << "three address fields";
    picture(g_page, "P32MPLC142-FIELDREFPPG.png");
}

TEST_F(HmiMember, SetupConfiguresTheVariableTypesOfTheUserDefinedType) {
    loadWith("[PLC1]\nName=Fixed\nVarType1=Speed,S,19,4\n");
    uPLCSETUP setup = setupWith(1, {1, 1, 1, 1, 1, 1});
    setup.bytes[3] = 200;  // Node ID of Panel above 127
    auto target = std::make_unique<sTARGSETUP>();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Profibus HMI - Controller Setup");
        EXPECT_EQ(pilot.text(534), "127");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"User Defined", "Fixed"}));
        EXPECT_EQ(pilot.items(541).size(), 6u);
        EXPECT_EQ(pilot.text(536), "1 Field, BYTE");
        EXPECT_TRUE(pilot.isEnabled(536)) << "the user-defined type's memory types are chosen";
        pilot.choose(541, 1);
        pilot.chooseText(536, "3 Fields, WORD");
        pilot.setText(542, "9");
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(542, EN_KILLFOCUS), 0);
        pilot.setText(534, "1");
        picture(pilot.dialog(), "P32MPLC142-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[6], 8) << "variable type B on memory type 8";
    EXPECT_EQ(setup.bytes[7], 9);
    EXPECT_EQ(setup.bytes[3], 2) << "a panel node below 2 becomes 2";
    BYTE record[13] = {};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(record, &setup,
                                                                                                       nullptr);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[1], 1 | 9 << 4) << "the IDs as nibbles";
    EXPECT_EQ(record[5], 50) << "variable type B's area code";
}

TEST_F(HmiMember, ScrambledAddressesNeverCrash) {
    loadWith("[PLC1]\nName=Line\nNumericFormat=2\nVarType1=A,,3,1\n");
    std::uint32_t state = 99;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<BYTE>(state >> 16);
    };
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    for (int round = 0; round < 500; ++round) {
        uPLCADR address{};
        for (BYTE& b : address.bytes) b = next();
        uPLCSETUP setup{};
        for (BYTE& b : setup.bytes) b = next();
        setup.common.model = next() % 4;
        setup.common.nodeList = 0;
        setup.common.nodeCount = 0;
        EXPECT_LT(format(address, setup).size(), 256u);
        std::array<BYTE, 16> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, next() & 1, 0);
        for (BYTE& b : panel) b = next();
        const BYTE form[2] = {static_cast<BYTE>(next() & 0x3F), next()};
        fromPanel(&address, panel.data(), &setup, (round & 1) ? const_cast<BYTE*>(form) : nullptr, 0, 10);
        char typed[24] = {};
        for (int i = 0; i < 23; ++i) typed[i] = static_cast<char>(next() % 95 + 32);
        parse(typed, address, setup);
    }
}

}  // namespace
